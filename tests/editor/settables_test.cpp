// The defined sets: the tables' growth and their checked lookups, and the
// capacities after sets are added from character arrays.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "editor/definesets.h"
#include "editor/settables.h"
#include "hafile/chararray.h"
#include "hafile/layout.h"
#include "hafile/lookup.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/unitpool.h"
#include "support/testenv.h"

namespace {

using namespace zv;

// Each test starts the run state, allocates the set tables (asserting success) and takes a new
// unit. The helpers share `sets` and reuse `unit`: writeFile opens it "new", writes, closes and
// reopens it "old" for reading.
struct DefinedSets : ::testing::Test {
    zvtest::TestEnv env;
    ErrText err;
    SetTables sets;
    int unit = 0;

    void SetUp() override {
        env.startState();
        bool ok = false;
        allocateSetTables(sets, ok);
        ASSERT_TRUE(ok);
        QVUNIT("new", unit, err);
    }

    void open(ChView status) {
        bool opened = false;
        int used = 0;
        OPSEQ(unit, "sets.har", status, "unformatted", 0, used, opened, err);
        ASSERT_TRUE(opened);
    }

    // A file of character arrays: header -> strings (of length 5).
    void writeFile(const std::vector<std::pair<const char*, std::vector<const char*>>>& arrays) {
        open("new");
        for (const auto& [header, strings] : arrays) {
            // The table has at least one row, so an empty list still gives a table to view, while
            // PUTCV is given the true count (0 for an empty list).
            CharTable t(5, std::max<std::size_t>(1, strings.size()));
            for (std::size_t k = 0; k < strings.size(); ++k) t[k] = ChView(strings[k], std::strlen(strings[k]));
            PUTCV(unit, ChView(header, 4), t.view(), int(t.count()), 1, int(strings.size()), 5, "SET", err);
        }
        // Closing before reopening "old" lets the arrays just written be read back from the start.
        CLSEQ(unit, "keep", err);
        open("old");
    }

    // Positions the file after the description record of `header`.
    void find(const char* header) {
        bool found = false;
        // PS4BFS finds the header and RDR2HA reads its description record, leaving the file at the
        // strings that addDefinedSet reads; the type, sizes and long name read here are discarded.
        PS4BFS(unit, ChView(header, 4), found, err);
        ASSERT_TRUE(found);
        Chars<2> type;
        Chars<4> storage;
        Chars<70> longName;
        std::array<int, 7> sizes{};
        int ndim = 0;
        RDR2HA(unit, type, storage, 7, ndim, sizes, longName, err);
    }

    void add(const char* name, const char* header, int number) {
        find(header);
        bool added = false;
        // The strings are read as length 5, the length writeFile gives them; the test stops on an
        // error text or a refused add.
        addDefinedSet(sets, unit, ChView(name, std::strlen(name)), ChView(header, 4), number, 5, added, err);
        ASSERT_FALSE(isErr(err)) << zvtest::trim(err);
        ASSERT_TRUE(added);
    }
};

TEST_F(DefinedSets, FirstSetGivesRoomForTenSetsAndItsNamesPlusTen) {
    // For n = 0 the names still get room for 10 + max(0, 1) = 11 entries.
    for (int n : {3, 0}) {
        SetTables fresh;
        bool ok = false;
        allocateSetTables(fresh, ok);
        // Fresh tables replace those of the previous pass, so each pass starts with no sets.
        sets = fresh;
        writeFile({{"REGS", n == 3 ? std::vector<const char*>{"north", "south", "west"} : std::vector<const char*>{}}});
        add("REG", "REGS", n);
        EXPECT_EQ(sets.mxdset(), 10);
        EXPECT_EQ(sets.mxdsel(), 10 + std::max(n, 1));
        EXPECT_EQ(sets.setSize(1), n);
        // Closing lets the next pass's writeFile open sets.har "new" again.
        CLSEQ(unit, "keep", err);
    }
}

TEST_F(DefinedSets, GrowthKeepsEverySetAndItsNames) {
    writeFile({{"REGS", {"north", "south", "west"}}, {"COMS", {"agric", "manuf"}}});
    add("REG", "REGS", 3);
    add("COM", "COMS", 2);
    bool ok = false;
    // Each need is one past the current capacity, so both tables must grow; the grown tables must
    // still hold both sets.
    DSMINC(sets, sets.mxdsel() + 1, 1000, ok, err);
    ASSERT_TRUE(ok);
    DSTINC(sets, sets.mxdset() + 1, 500, ok, err);
    ASSERT_TRUE(ok);
    EXPECT_EQ(sets.mxdsel(), 1000);
    EXPECT_EQ(sets.mxdset(), 500);
    ASSERT_EQ(sets.ndset(), 2);
    EXPECT_EQ(std::string(sets.setName(2).trimmed().sv()), "COM");
    // REG's three names take element positions 1 to 3, so COM starts after 3 and its second name
    // "manuf" is at 3 + 2 = 5.
    EXPECT_EQ(sets.firstBefore(2), 3);
    EXPECT_EQ(sets.setSize(2), 2);
    EXPECT_EQ(std::string(sets.element(5).trimmed().sv()), "manuf");
    // A need already met changes nothing.
    DSTINC(sets, 1, 3, ok, err);
    EXPECT_TRUE(ok);
    EXPECT_EQ(sets.mxdset(), 500);
}

TEST_F(DefinedSets, ASetReadsItsOwnArrayWhenALaterOneHasAnEqualHeader) {
    // "regs" differs from "REGS" only in case; REG must still get north and south, not east.
    writeFile({{"REGS", {"north", "south"}}, {"regs", {"east"}}});
    add("REG", "REGS", 2);
    EXPECT_EQ(std::string(sets.element(1).trimmed().sv()), "north");
    EXPECT_EQ(std::string(sets.element(2).trimmed().sv()), "south");
}

TEST_F(DefinedSets, LookupsOutsideTheSetsInUseFindNothing) {
    writeFile({{"REGS", {"north"}}});
    add("REG", "REGS", 1);
    // With one set in use, 0, -1, 2 and 10 all name no set: each gives a blank name and a size of
    // 0.
    for (int s : {0, -1, 2, 10}) {
        EXPECT_FALSE(sets.validSet(s)) << s;
        EXPECT_TRUE(sets.setName(s).blank()) << s;
        EXPECT_EQ(sets.setSize(s), 0) << s;
    }
    for (int p : {0, 2, sets.mxdsel()}) EXPECT_TRUE(sets.element(p).blank()) << p;
}

TEST_F(DefinedSets, ANameDefinedBeforeIsRefusedWhateverItsCase) {
    writeFile({{"REGS", {"north"}}, {"REG2", {"east"}}});
    add("REG", "REGS", 1);
    bool added = true;
    find("REG2");
    // "reg" matches "REG" whatever its case: refused with a console message and no error text; the
    // counts stay at one set and one name.
    addDefinedSet(sets, unit, "reg", "REG2", 1, 5, added, err);
    EXPECT_FALSE(isErr(err));
    EXPECT_FALSE(added);
    EXPECT_EQ(sets.ndset(), 1);
    EXPECT_EQ(sets.ndsel(), 1);
    EXPECT_NE(env.con.text().find("There already is a set named reg"), std::string::npos);
}

}  // namespace
