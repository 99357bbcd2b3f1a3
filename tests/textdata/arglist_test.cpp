/*
 * Checks CLAS, which parses a bracketed argument list of set names and "element":set pairs against
 * a table of sets. It gives, for each argument, the set's 1-based row, which is negative when an
 * element is given with the set, along with the element names. It also reports whether the list
 * closed and at which column. A list may be given whole ("w") or started ("s") and continued ("c")
 * over several calls, with its progress kept in a ClasState between them. Faults are echoed with a
 * "?" marker under the place, followed by the complaint.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "runctl/errtext.h"
#include "support/testenv.h"
#include "textdata/arglist.h"

using namespace zv;
using zvtest::trim;

namespace {

class ArgListTest : public ::testing::Test {
protected:
    zvtest::TestEnv env;
    // Three set names of up to 12 characters. clas passes 3 as both the table's size and the
    // number of sets.
    CharTable sets{12, 3};
    ClasState st;
    // The outputs start at -1 so an output CLAS leaves unset shows.
    int nargs = -1, ok = -1, namesok = -1, closed = -1, closepos = -1;
    std::array<int, 7> nums{};
    CharTable names{12, 7};
    ErrText err;

    void SetUp() override {
        env.startState();
        sets[0] = "COM";
        sets[1] = "IND";
        sets[2] = "REG";
    }
    // elemok allows element names, colonok makes ":" a separator of its own, and maxargs limits
    // the count to at most 7.
    void clas(ChView action, const std::string& text, int maxargs = 7, int elemok = 1, int colonok = 1) {
        CLAS(st, action, ChView(text), 3, 3, sets, elemok, maxargs, nargs, nums, names, ok, namesok, closed,
             closepos, colonok, err);
    }
};

// Set names match in any case. closepos is the 1-based column of ")" in the text, for example 9
// for "(COM,IND)" and 13 for "( reg , com )  rest".
TEST_F(ArgListTest, GoodLists) {
    struct Case {
        std::string text;
        std::vector<int> nums;
        std::vector<std::string> names;
        int closepos;
    };
    const Case cases[] = {
        {"(COM,IND)", {1, 2}, {"", ""}, 9},
        {"( reg , com )  rest", {3, 1}, {"", ""}, 13},
        {"(\"e1\":IND,COM,\"twelve_chars\":reg)", {-2, 1, -3}, {"e1", "", "twelve_chars"}, 33},
        {"(COM,COM,COM,COM,COM,COM,COM)", {1, 1, 1, 1, 1, 1, 1}, {"", "", "", "", "", "", ""}, 29},
        // ":" after a set parts the arguments as "," does (the viewer's
        // spreadsheets with the separator ","), also after an element's set
        {"(COM:IND)", {1, 2}, {"", ""}, 9},
        {"(COM:REG:COM:\"y2000\":IND,REG)", {1, 3, 1, -2, 3}, {"", "", "", "y2000", ""}, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A stale name past the last argument must be blanked by the call, as checked below.
        names[3] = "old";
        clas("w", c.text);
        EXPECT_TRUE(err.blank());
        EXPECT_EQ(ok, 1);
        EXPECT_EQ(namesok, 1);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(closepos, c.closepos);
        ASSERT_EQ(nargs, static_cast<int>(c.nums.size()));
        for (int k = 0; k < nargs; ++k) {
            EXPECT_EQ(nums[k], c.nums[k]);
            EXPECT_EQ(trim(names[k]), c.names[k]);
        }
        for (int k = nargs; k < 7; ++k) EXPECT_TRUE(names[k].blank());
        EXPECT_TRUE(env.con.lines.empty());
    }
}

// Where ":" is no word of its own, it parts nothing.
TEST_F(ArgListTest, ColonIsNoSeparatorWhenColonsAreNotAsked) {
    // With colonok 0, "COM:IND" stays one word and is refused as an unknown set.
    clas("w", "(COM:IND)", 7, 1, 0);
    EXPECT_EQ(namesok, 0);
    EXPECT_TRUE(std::find(env.con.lines.begin(), env.con.lines.end(), " Unknown set name 'COM:IND'.") !=
                env.con.lines.end())
        << env.con.text();
}

TEST_F(ArgListTest, ElementWithoutItsSetWhenColonsAreNotAsked) {
    // Without colons an element stands on its own, so it gets set number 0.
    clas("w", "(\"e1\",COM)", 7, 1, 0);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(closed, 1);
    ASSERT_EQ(nargs, 2);
    EXPECT_EQ(nums[0], 0);
    EXPECT_EQ(trim(names[0]), "e1");
    EXPECT_EQ(nums[1], 1);
}

// The screen starts with the text after one space. Under it, the "?" sits at the column of the
// offending character, then comes the complaint. Bad names set namesok to 0. A bad name before a
// space leaves ok at 1, while one that is followed by a further fault sets ok to 0.
TEST_F(ArgListTest, BadListsShowTheirComplaintUnderThePlace) {
    struct Case {
        std::string text;
        int maxargs, elemok;
        std::vector<std::string> screen;  // after the text line: marker, complaint, ...
        int ok, namesok;
    };
    const Case cases[] = {
        {"COM)", 7, 1, {" ?", " Expecting '('."}, 0, 1},
        {"(COM IND)", 7, 1, {"      ?", " Expected ',' or ')'."}, 0, 1},
        // not after an element, nor twice
        {"(\"e1\"::COM)", 7, 1, {"       ?", " Expecting a set name"}, 0, 1},
        {"(COM::IND)", 7, 1, {"      ?", " Expecting a set name"}, 0, 1},
        {"(1COM)", 7, 1, {"  ?", " Expecting a set name"}, 0, 1},
        {"(\"e1\")", 7, 1, {"      ?", " Expected ':' and setname."}, 0, 1},
        {"(\"e 1\":COM)", 7, 1, {"  ?", " Element name must begin and end with \" and contain no spaces."}, 0, 0},
        {"(\"\":COM)", 7, 1, {"  ?", " Element name must begin and end with \" and contain no spaces."}, 0, 0},
        {"(COM,", 7, 1, {"     ?", " Expecting set/element followed by ')' to end arguments"}, 0, 1},
        {"(COM,", 7, 0, {"     ?", " Expecting set followed by ')' to end arguments"}, 0, 1},
        {"(COM", 7, 1, {"  ?", " Expecting ')' to end arguments"}, 0, 1},
        // bad names: shown, and the list goes on in the same state
        {"(BAD,IND)", 7, 1,
         {"  ?", " Unknown set name 'BAD'.", " (BAD,IND)", "     ?", " Expecting a set name"}, 0, 0},
        {"(BAD IND)", 7, 1, {"  ?", " Unknown set name 'BAD'."}, 1, 0},
        {"(\"e1\" IND)", 7, 0, {"  ?", " Element names not allowed here"}, 1, 0},
        {"( \"thirteen_chrs\" COM)", 7, 1, {"   ?", " Element names are restricted to 12 characters."}, 1, 0},
        {"(COM,IND,REG", 2, 1,
         {"          ?", " Too many arguments. At most 2 are allowed.", " (COM,IND,REG", "          ?",
          " Expecting set/element followed by ')' to end arguments"},
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        env.con.clear();
        clas("w", c.text, c.maxargs, c.elemok);
        EXPECT_TRUE(err.blank()) << trim(err);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(namesok, c.namesok);
        std::vector<std::string> want{" " + c.text};
        want.insert(want.end(), c.screen.begin(), c.screen.end());
        ASSERT_GE(env.con.lines.size(), want.size());
        EXPECT_EQ(std::vector<std::string>(env.con.lines.begin(), env.con.lines.begin() + want.size()), want);
        // The count never goes past maxargs, even when more arguments are given.
        EXPECT_LE(nargs, c.maxargs);
    }
}

TEST_F(ArgListTest, MarkerKeepsTabs) {
    // Tabs are copied into the marker line so the "?" lines up under the text, here under the X.
    clas("w", "(\tCOM\tX)");
    EXPECT_EQ(env.con.lines.at(1), "  \t   \t?");
}

TEST_F(ArgListTest, MarkerBeyondColumn200FailsAfterTheText) {
    // The "1" lies past column 200, so the marker cannot be drawn. CLAS ends in an error from
    // TSTLEI after echoing the text, with no "?" line.
    clas("w", "(" + std::string(210, ' ') + "1)");
    EXPECT_TRUE(isErr(err));
    ASSERT_FALSE(env.con.lines.empty());
    EXPECT_EQ(env.con.lines.front(), " (");
    const std::string all = env.con.text();
    EXPECT_NE(all.find("TSTLEI"), std::string::npos) << all;
    EXPECT_EQ(all.find('?'), std::string::npos) << all;
}

// "s" starts a list and "c" continues it across texts, keeping the arguments found so far.
// closepos counts in the latest text, so ") rest" gives 1.
TEST_F(ArgListTest, ListContinuedOverCalls) {
    clas("s", "(COM,");
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(ok, 1);
    clas("c", "\"e1\":REG");
    EXPECT_EQ(closed, 0);
    clas("c", ") rest");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(closepos, 1);
    ASSERT_EQ(nargs, 2);
    EXPECT_EQ(nums[0], 1);
    EXPECT_EQ(nums[1], -3);
    EXPECT_EQ(trim(names[1]), "e1");
    EXPECT_TRUE(env.con.lines.empty());
}

// An unknown action, a maxargs over 7, or a set count that differs from the table's size is
// refused, as is a saved state CLAS does not know.
TEST_F(ArgListTest, BadCallsAreInternalErrors) {
    struct Case {
        const char* action;
        int setdim, nsets, maxargs;
        const char* error;
    };
    const Case cases[] = {
        {"x", 3, 3, 7, "E-Unexpected ACTION"},
        {"w", 3, 3, 8, "E-Unexpected MAXARGS"},
        {"w", 3, 4, 7, "E-Unexpected NSETS"},
        {"w", 4, 3, 7, "E-Unexpected NSETS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        err.fill();
        CLAS(st, ChView(c.action, 1), "(COM)", c.setdim, c.nsets, sets, 1, c.maxargs, nargs, nums, names, ok,
             namesok, closed, closepos, 1, err);
        EXPECT_EQ(trim(err), c.error);
    }
    err.fill();
    // A state that cannot occur, placed by hand before a continuing call.
    st.state = 9;
    nargs = 0;
    CLAS(st, "c", "(COM)", 3, 3, sets, 1, 7, nargs, nums, names, ok, namesok, closed, closepos, 1, err);
    EXPECT_EQ(trim(err), "E-Unexpected state");
}

// QVISLT gives 1 for ASCII letters of either case, and 0 for digits, "_", a quote, the characters
// next to the letter ranges and a space.
TEST(Letters, QVISLT) {
    for (const char c : std::string("azAZm")) {
        int is = -1;
        QVISLT(c, is);
        EXPECT_EQ(is, 1) << c;
    }
    for (const char c : std::string("09_\"@[`{ ")) {
        int is = -1;
        QVISLT(c, is);
        EXPECT_EQ(is, 0) << c;
    }
}

}  // namespace
