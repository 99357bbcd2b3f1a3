// Test support for the viewer's writers: a text file on a unit of the pool,
// written by the routine under test and read back line by line.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/unitpool.h"
#include "support/testenv.h"

namespace vwtest {

class TextFileTest : public ::testing::Test {
protected:
    zvtest::TestEnv env;
    zv::ErrText err;
    int unit = 0;

    void SetUp() override {
        env.startState();
        zv::QVUNIT(zv::ChView("new"), unit, err);
    }
    // Opens out.txt on the unit with the record length (the unit's width).
    void openOut(int recl = 80) {
        int used = 0;
        bool opened = false;
        zv::OPSEQ(unit, "out.txt", "new", "formatted", recl, used, opened, err);
        ASSERT_TRUE(opened);
        zv::QVUNIT(zv::ChView("w" + std::to_string(recl)), unit, err);
    }
    // Closes the file and returns its lines (ends of line removed).
    std::vector<std::string> lines() {
        zv::plat::closeUnit(unit, false);
        std::string text = env.readFile("out.txt"), line;
        std::vector<std::string> out;
        std::istringstream in(text);
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            out.push_back(line);
        }
        return out;
    }
    // Opens out.txt again for reading on the unit.
    void reopenForReading() {
        zv::plat::closeUnit(unit, false);
        ASSERT_EQ(zv::plat::openUnit(unit, "out.txt", zv::plat::Access::Read, zv::plat::Form::Formatted, 0), 0);
    }
    bool shows(const std::string& s) const { return env.con.text().find(s) != std::string::npos; }
};

// The lines that are not comments or blank.
inline std::vector<std::string> dataLines(const std::vector<std::string>& all) {
    std::vector<std::string> out;
    for (const std::string& l : all) {
        const auto p = l.find_first_not_of(' ');
        if (p != std::string::npos && l[p] != '!') out.push_back(l);
    }
    return out;
}

}  // namespace vwtest
