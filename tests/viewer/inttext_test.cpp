#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "runctl/errtext.h"
#include "viewer/inttext.h"
#include "viewertest.h"

using namespace zv;
using zvtest::trim;

namespace {

class IntText : public vwtest::TextFileTest {
protected:
    CharTable names{12, 1}, kinds{1, 1}, stel{12, 1};
    std::array<int, 4> setno{};
    std::array<int, 1> elad{};

    int call(const char* act, const char* order, std::vector<int>& m, int rows, int cols, int nel = 0,
             int recl = 80) {
        Chars<3> dftopt(ChView(order, 3));
        const int lastLong = cols > 1 ? 2 : (rows > 1 ? 1 : 0);
        int success = -1;
        RWI2TX(ChView(act, 1), unit, dftopt, lastLong, m, ",", recl, rows, cols, 1, 1, rows, cols, nel, 0, " ",
               setno, 1, names.view(), kinds.view(), elad, 1, stel.view(), 1, success, 1, "INTS", "integers", err);
        return success;
    }
};

// Row, column and "sso" files read back; values that need more than the
// ten columns of a field keep every digit.
TEST_F(IntText, WrittenFilesReadBack) {
    const std::array<std::array<int, 2>, 4> shapes{{{3, 4}, {1, 7}, {5, 1}, {6, 6}}};
    for (const auto& [rows, cols] : shapes) {
        for (const char* order : {"row", "col", "sso"}) {
            for (int nel : {0, 1}) {
                SCOPED_TRACE(std::string(order) + " " + std::to_string(rows) + "x" + std::to_string(cols));
                openOut();
                std::vector<int> m(std::size_t(rows * cols));
                for (std::size_t i = 0; i < m.size(); ++i) m[i] = int(i * 7919) - 20;
                m[0] = -2147483647 - 1;
                ASSERT_EQ(call("w", order, m, rows, cols, nel), 1);
                reopenForReading();
                std::vector<int> back(m.size(), -1);
                ASSERT_EQ(call("r", order, back, rows, cols), 1) << env.con.text();
                EXPECT_EQ(back, m);
                plat::closeUnit(unit, true);
            }
        }
    }
}

// A 3 x 4 matrix in row order: the head, then one line a row, four blanks
// and fields of 11 under labels, or fields of 10 with NEL.
TEST_F(IntText, RowOrderLines) {
    for (int nel : {0, 1}) {
        openOut();
        std::vector<int> m(12);
        std::iota(m.begin(), m.end(), 1);
        ASSERT_EQ(call("w", "row", m, 3, 4, nel), 1);
        const std::vector<std::string> all = lines();
        EXPECT_NE(std::find(all.begin(), all.end(), " 3 4  integer row_order  header \"INTS\" longname"), all.end());
        EXPECT_NE(std::find(all.begin(), all.end(),
                            " ! (Entries are written one \"row\" at a time - maximum of 5 per line.)"),
                  all.end());
        EXPECT_NE(std::find(all.begin(), all.end(),
                            " ! The (%1, %2) submatrix with %1=1-3, %2=1-4. +++++++++++++++++++++++++++++++"),
                  all.end());
        const auto data = vwtest::dataLines(all);
        ASSERT_EQ(data.size(), 5u);
        EXPECT_EQ(data[2], nel ? "           1          4          7         10"
                               : "               1           4           7          10");
        plat::closeUnit(unit, true);
    }
}

// One row of 7 is one run on two lines with no head; spreadsheet rows fit
// (record length - 1) / 12 integers a line; a column of 5 is one line.
TEST_F(IntText, RunsAndSpreadsheetLines) {
    const struct {
        const char* order;
        int rows, cols;
        std::vector<std::string> data;
    } cases[] = {
        {"row", 1, 7, {"           1          2          3          4          5", "           6          7"}},
        {"col", 1, 7, {"           1          2          3          4          5", "           6          7"}},
        {"sso", 3, 4, {"          1,         4,         7,        10,", "          2,         5,         8,        11,",
                       "          3,         6,         9,        12,"}},
        {"sso", 5, 1, {"          1,         2,         3,         4,         5,"}},
        {"sse", 2, 2, {"          1,         3,", "          2,         4,"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        openOut();
        std::vector<int> m(std::size_t(c.rows * c.cols));
        std::iota(m.begin(), m.end(), 1);
        ASSERT_EQ(call("w", c.order, m, c.rows, c.cols, 1), 1);
        const std::vector<std::string> all = lines();
        auto data = vwtest::dataLines(all);
        const std::size_t amount = std::string(c.order) == "sse" ? 0 : 2;
        ASSERT_EQ(data.size(), c.data.size() + amount);
        data.erase(data.begin(), data.begin() + std::ptrdiff_t(amount));
        EXPECT_EQ(data, c.data);
        EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const std::string& l) { return l.find("submatrix") != std::string::npos; }), 0);
        plat::closeUnit(unit, true);
    }
}

TEST_F(IntText, RefusesAPartOutsideTheMatrix) {
    openOut();
    std::vector<int> m(4);
    Chars<3> dftopt("row");
    int success = -1;
    RWI2TX("w", unit, dftopt, 2, m, ",", 80, 2, 2, 2, 1, 2, 2, 0, 0, " ", setno, 1, names.view(), kinds.view(), elad,
           1, stel.view(), 1, success, 1, "INTS", " ", err);
    EXPECT_EQ(trim(err), "E-End pos error");
    err = " ";
    RWI2TX("w", unit, dftopt, 2, m, ",", 80, 2, 2, 0, 1, 2, 2, 0, 0, " ", setno, 1, names.view(), kinds.view(), elad,
           1, stel.view(), 1, success, 1, "INTS", " ", err);
    EXPECT_EQ(trim(err), "E-Start pos error");
}

}  // namespace

namespace {

// A file that ends early or holds a bad item: the read gives success 0 and
// no error text (recovery mode), after saying what is wrong (row and column
// order through the numeric input reader, spreadsheet records with the
// messages of a record read).
TEST_F(IntText, ReadProblemsAreNoErrors) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {" 2 2 integer row_order ;\n 1 2\n", "Error reading from file."},
        {" 2 2 integer row_order ;\n 1 2\n 3 x\n", "Expecting an integer."},
        {" 2,2, integer spreadsheet ;\n 1,2,\n", "End of file reached unexpectedly while reading data from a text file."},
        {" 2,2, integer spreadsheet ;\n 1,2,\n 3,x,\n", "There was an error reading data from a text file."},
        {" 3 integer ;\n 1 2\n", "Expecting data of size 2x2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        env.con.clear();
        env.writeFile("out.txt", c.text);
        reopenForReading();
        std::vector<int> m(4, -1);
        EXPECT_EQ(call("r", "row", m, 2, 2), 0);
        EXPECT_TRUE(err.blank()) << trim(err);
        EXPECT_TRUE(shows(c.shown)) << env.con.text();
    }
}

// At the terminal a single row or column is asked for as one run of
// integers, a larger matrix one row (or column) at a time.
TEST_F(IntText, TerminalReadAsksForTheRunOrEachRow) {
    const struct {
        int rows, cols;
        const char* asked;
        std::vector<std::string> typed;
        std::vector<int> want;
    } cases[] = {
        {1, 3, "Please input the 3 integers.", {"row", "4 5 6"}, {4, 5, 6}},
        {3, 1, "Please input the 3 integers.", {"row", "4 5 6"}, {4, 5, 6}},
        {2, 2, "Please input the 2 entries in row 2 of this matrix.", {"row", "1 2", "3 4"}, {1, 3, 2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.cols));
        env.con.clear();
        env.con.input.assign(c.typed.begin(), c.typed.end());
        std::vector<int> m(c.want.size(), -1);
        const int saved = unit;
        unit = 0;
        EXPECT_EQ(call("r", "row", m, c.rows, c.cols), 1) << env.con.text();
        unit = saved;
        EXPECT_TRUE(err.blank()) << trim(err);
        EXPECT_TRUE(shows(c.asked)) << env.con.text();
        EXPECT_EQ(m, c.want);
    }
}

}  // namespace
