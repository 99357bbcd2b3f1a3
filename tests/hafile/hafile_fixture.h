// Test support for header array files: raw record bytes built by hand (so
// that damaged and foreign files can be made), and a fixture with one unit.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hafile/layout.h"
#include "hafile/lookup.h"
#include "platform/recfile.h"
#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/unitpool.h"
#include "support/testenv.h"
#include "support/unitfixture.h"

namespace hatest {

// A record in the length form, prefix and trailer in the shortest form.
inline std::string rec(std::string_view data) {
    const std::uint64_t n = data.size();
    const int nb = zv::plat::lengthCodeSize(n);
    std::string s;
    const std::uint64_t c = n * 4 + std::uint64_t(nb - 1);
    for (int i = 0; i < nb; ++i) s += char(c >> (8 * i));
    s += data;
    const std::uint64_t t = n + std::uint64_t(nb);
    const int tb = zv::plat::lengthCodeSize(t);
    const std::uint64_t tc = t * 4 + std::uint64_t(tb - 1);
    for (int i = tb - 1; i >= 0; --i) s += char(tc >> (8 * i));
    return s;
}

// A record in the escaped form (file mark 0xFC).
inline std::string escRec(std::string_view data) {
    std::string s;
    for (char c : data) {
        if (c == char(0xFC) || c == char(0xFE)) s += char(0xFC);
        s += c;
    }
    return s + char(0xFE);
}

inline std::string int4(std::int32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += char(std::uint32_t(v) >> (8 * i));
    return s;
}

// Description record data: head, type, storage, long name, n, then the sizes
// given (which need not be n of them).
inline std::string desc(std::string_view type, std::int32_t n, const std::vector<std::int32_t>& sizes,
                        std::string_view storage = "FULL", std::string_view longName = "a long name",
                        std::string_view head = "    ") {
    std::string s(head);
    s += type;
    s += storage;
    std::string ln(longName);
    ln.resize(70, ' ');
    s += ln;
    s += int4(n);
    for (auto v : sizes) s += int4(v);
    return s;
}

// A 2-dimensional array: header record, description record, one data record
// starting with four blanks.
inline std::string array2(std::string_view header, std::string_view type, std::int32_t s1 = 1,
                          std::int32_t s2 = 1) {
    return rec(header) + rec(desc(type, 2, {s1, s2})) + rec("    " + int4(1) + std::string(8, 'x'));
}

inline const std::string MARK(1, char(0xFD));

// Members are public so that test helpers outside the fixture can use them.
class HaFileTest : public zvtest::UnitTest {
public:
    // Opens an existing file (status "old") or a new one on the unit.
    bool open(const std::string& name, zv::ChView status = "old", zv::ChView form = "unformatted") {
        bool opened = false;
        int used = 0;
        zv::OPSEQ(unit, zv::ChView(name), status, form, 0, used, opened, err);
        return opened;
    }
    bool openBytes(const std::string& name, const std::string& bytes) {
        env.writeFile(name, bytes);
        return open(name);
    }
    void close() { zv::CLFILE(unit, "keep", err); }
    zv::plat::RecordFile& file() { return *zv::plat::recordFile(unit); }
    std::uint64_t pos() { return file().tell(); }
    // The first 4 bytes of the next record ("EOF" at the end of the file).
    std::string next4() {
        char b[4];
        auto& f = file();
        if (f.beginRead() != 0) return "EOF";
        if (f.get(b, 4) != 0) return "ERR";
        f.endRead();
        return std::string(b, 4);
    }
    bool screenHas(const std::string& s) const {
        return std::any_of(env.con.lines.begin(), env.con.lines.end(),
                           [&](const std::string& l) { return l.find(s) != std::string::npos; });
    }
    std::string errText() const { return zvtest::trim(err); }
    // Finds `header` and reads its description record: the unit then stands
    // at the array's first record after it.
    void toDataOf(zv::ChView header) {
        bool found = false;
        zv::PS4BFS(unit, header, found, err);
        zv::Chars<2> type;
        zv::Chars<4> storage;
        zv::Chars<70> longName;
        int ndim = 0;
        std::array<int, 7> sizes{};
        zv::RDR2HA(unit, type, storage, 7, ndim, sizes, longName, err);
    }

    // A writer call that must be refused: the error text and the routine
    // that found the error (named in a trace line).
    struct RefusedWrite {
        const char* name;
        std::function<void(int, zv::ChRef)> call;
        const char* err;
        const char* routine;
    };
    // Runs each call on a new file: it is refused with its text and trace
    // line, and the file holds nothing but its mark.
    void expectRefusedWrites(std::span<const RefusedWrite> cases) {
        for (const RefusedWrite& c : cases) {
            SCOPED_TRACE(c.name);
            env.con.clear();
            err = "";
            ASSERT_TRUE(open("w.har", "new"));
            c.call(unit, err);
            EXPECT_EQ(errText(), c.err);
            EXPECT_TRUE(screenHas(std::string("(ERROR RETURN FROM ROUTINE: ") + c.routine));
            close();
            EXPECT_EQ(env.readFile("w.har"), MARK);
        }
    }
};

}  // namespace hatest
