/*
 * Tests GRVADE, which reads a real array by header from a header array file. It returns the
 * array's sizes, long name, set data, element names and values, and reports on the console. The
 * fixture writes five arrays in SetUp and rewinds the unit. It clears the console so each test
 * sees only what its own reads print. The `read` helper fills the value buffer with -1 before each
 * call and passes the capacity under the parameter name "MAXRSZ". The tests check successful
 * reads, refusals with their error text, and reading without detail.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "hafile/array7.h"
#include "hafile/matrix.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/unitpool.h"
#include "support/testenv.h"
#include "support/unitfixture.h"
#include "viewer/realread.h"

using namespace zv;
using zvtest::trim;

namespace {

using Sizes = std::array<int, 7>;
const Sizes ONES{1, 1, 1, 1, 1, 1, 1};

// Builds a table of the given character width with one row per string, in order.
CharTable table(std::size_t width, const std::vector<std::string>& v) {
    CharTable t(width, v.size());
    for (std::size_t i = 0; i < v.size(); ++i) t[i] = ChView(v[i]);
    return t;
}

class RealRead : public zvtest::UnitTest {
protected:
    // A file with a 2I, a 3 x 4 2R, an RE over COM x REG x COM x one
    // element of TIME, an RL with a size of 0 and a real array "xxab".
    void SetUp() override {
        UnitTest::SetUp();
        bool opened = false;
        int used = 0;
        // The array file is created unformatted under the name r.har on the fixture's unit.
        OPSEQ(unit, "r.har", "new", "unformatted", 0, used, opened, err);
        std::vector<float> v(24);
        // Value i is i + 0.5, so index 17 holds 17.5 and index 0 holds 0.5.
        for (std::size_t i = 0; i < v.size(); ++i) v[i] = float(i) + 0.5f;
        // Six integers, all 3, are written as a 2 x 3 integer array.
        std::vector<int> iv(6, 3);
        PUTIV(unit, "INTS", iv, 6, 1, 2, 3, "ints", err);
        PUTRV(unit, "ABCD", v, 24, 1, 3, 4, "reals", err);
        // 3 x 2 x 3 uses the first 18 of the 24 values.
        const Sizes flow{3, 2, 3, 1, 1, 1, 1};
        // The third set name, "com", differs from "COM" only in case; the test below expects it to
        // share that set. TIME has kind "e" and one element.
        const CharTable sets = table(12, {"COM", "REG", "com", "TIME"}), kinds = table(1, {"k", "k", "k", "e"});
        const CharTable stel = table(12, {"agric", "manuf", "servs", "north", "south", "y2000"});
        // elad gives each set's start among the element names. COM starts at 1 (agric, manuf,
        // servs), REG at 4 (north, south), and TIME at 6 (y2000).
        const std::array<int, 7> elnum{0, 0, 0, 1, 0, 0, 0}, elad{1, 4, 1, 6, 0, 0, 0};
        PUT7RE(unit, "FLOW", v, flow, ONES, flow, true, true, 4, "FLOWS", true, 7, sets.view(), kinds.view(), elnum,
               elad, 6, stel.view(), "flows", 8000, false, err);
        // A middle size of 0 gives an array with no elements.
        const Sizes zero{2, 0, 3, 1, 1, 1, 1};
        PUT7R(unit, "ZERO", v, zero, ONES, zero, "zero", 8000, false, err);
        const Sizes two{2, 1, 1, 1, 1, 1, 1};
        PUT7R(unit, "xxab", v, two, ONES, two, "reserved", 8000, false, err);
        // One check after all the writes covers every write.
        ASSERT_TRUE(err.blank()) << trim(err);
        // Rewinding lets each test read from the start. Clearing the console hides the messages
        // from writing.
        QVREW(unit, err);
        env.con.clear();
    }

    struct Result {
        Sizes sizes{};
        Chars<70> longName;
        SetData sets;
        // Room for 8 element names of width 12, enough for the six written.
        CharTable stel{12, 8};
        std::vector<float> values;
    };
    void read(ChView header, int capacity, Result& r, int detail = 1) {
        // The -1 fill shows which slots the read left untouched. At least one slot is kept so a
        // capacity of 0 still has a buffer.
        r.values.assign(std::size_t(std::max(capacity, 1)), -1.0f);
        GRVADE(unit, header, r.values, capacity, "MAXRSZ", 1, r.sizes, 7, r.longName, detail, r.sets, 7, 8, "MMEL",
               r.stel, 1, err);
    }
    bool shows(const std::string& s) const { return env.con.text().find(s) != std::string::npos; }
};

TEST_F(RealRead, SharedSetAndSingleElement) {
    Result r;
    // The lowercase header "flow" is expected to find the array written as "FLOW".
    read("flow", 18, r);
    ASSERT_TRUE(err.blank()) << trim(err) << env.con.text();
    EXPECT_EQ(r.sizes, (Sizes{3, 2, 3, 1, 1, 1, 1}));
    EXPECT_EQ(r.sets.acdim, 4);
    EXPECT_TRUE(r.sets.hasElementSets());
    EXPECT_EQ(r.sets.setno[2], 1) << "dimension 3 shares the set of dimension 1 (case ignored)";
    EXPECT_EQ(r.sets.elad[2], r.sets.elad[0]);
    EXPECT_EQ(trim(r.stel[std::size_t(r.sets.elad[3] - 1)]), "y2000");
    EXPECT_EQ(trim(r.stel[5]), "y2000") << "the set's names stored once, then the single element";
    // Index 17 is the last of the 18 values, so the whole array was read.
    EXPECT_EQ(r.values[17], 17.5f);
    EXPECT_TRUE(shows("(Read real array, size 3x2x3, header 'flow'.)"));
}

TEST_F(RealRead, ChecksAndRefusals) {
    const struct {
        const char* header;
        int capacity;
        const char* error;
        const char* shown;
    } cases[] = {
        {"ABCD", 11, "E-Parameter value problem", "(Parameter problem with 'MAXRSZ'.)"},
        {"INTS", 10, "E--UNEXPECTED DATA TYPE", "Expected real data, found integer data"},
        {"NONE", 10, "E-HEADER NOT FOUND", "There is no header 'NONE' on the file."},
        {"ZERO", 0, "", ""},
        {"ABCD", 12, "", "(Read real array, size 3x4, header 'ABCD'.)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        env.con.clear();
        // Each case starts with a blank error so the comparison sees only that case's error.
        err = " ";
        Result r;
        // The header is passed as a fixed four-character view.
        read(ChView(c.header, 4), c.capacity, r);
        EXPECT_EQ(trim(err), c.error);
        EXPECT_TRUE(shows(c.shown)) << env.con.text();
    }
    Result r;
    err = " ";
    read("INTS", 10, r);
    // A type refusal also names the header on the console.
    EXPECT_TRUE(shows("  at header 'INTS'."));
    // An "RL" array carries no set information; a reserved header is read
    // without a report line.
    err = " ";
    env.con.clear();
    read("XXAB", 2, r);
    EXPECT_TRUE(err.blank());
    EXPECT_EQ(r.sets.dimflag + r.sets.acdim + r.sets.elflag, 0);
    EXPECT_FALSE(shows("Read real array"));
}

TEST_F(RealRead, WithoutDetailNoNamesAreStored) {
    Result r;
    // With a detail of 0 the values are still read; only the element names are left blank.
    read("FLOW", 18, r, 0);
    ASSERT_TRUE(err.blank()) << trim(err);
    EXPECT_TRUE(r.stel[0].blank());
    EXPECT_EQ(r.values[0], 0.5f);
}

}  // namespace
