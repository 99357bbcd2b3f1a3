/*
 * Drives the unit pool through QVUNIT, whose first argument is an action text and whose second is
 * the unit it reads or sets: "new" hands out a unit, "end" frees one, "begin" frees all, "w" with
 * digits sets a unit's width tag and "w?" reads the tag back into the action text. The fixture
 * keeps one error text across calls, so tests that expect a message from a single call clear it
 * first. Each test starts from the pool state its environment resets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runctl/errtext.h"
#include "runctl/unitpool.h"
#include "support/testenv.h"

using namespace zv;
using zvtest::trim;

namespace {

class UnitPoolTest : public ::testing::Test {
protected:
    zvtest::TestEnv env;
    ErrText err;

    void SetUp() override { env.startState(); }

    // Returns -1 when no unit is handed out, since a failed "new" leaves u unchanged.
    int take() {
        int u = -1;
        QVUNIT("new", u, err);
        return u;
    }
    // The call overwrites the 4-character "w?" buffer with the unit's tag padded with blanks, e.g.
    // "w80 ".
    std::string tagOf(int unit) {
        Chars<4> a("w?");
        QVUNIT(a.ref(), unit, err);
        return a.str();
    }
    void act(ChView action, int unit) { QVUNIT(action, unit, err); }
};

TEST_F(UnitPoolTest, HandsOutUnitsLowestFirstAndReportsExhaustion) {
    std::vector<int> got;
    for (int i = 0; i < 40; ++i) got.push_back(take());
    std::vector<int> want{1, 2, 3, 4};
    // Units 5 and 6 are never handed out, so 40 takes yield 1 to 4 and then 7 to 42; a fresh
    // unit's tag is "w80 ".
    for (int u = 7; u <= 42; ++u) want.push_back(u);
    EXPECT_EQ(got, want);
    EXPECT_TRUE(err.blank());
    EXPECT_EQ(tagOf(42), "w80 ");

    int u = 99;
    QVUNIT("new", u, err);
    EXPECT_EQ(trim(err), "E - No unit numbers left");
    EXPECT_EQ(u, 99);
    // Trace line only, no message line.
    ASSERT_FALSE(env.con.lines.empty());
    EXPECT_NE(env.con.lines.back().find("(ERROR RETURN FROM ROUTINE: QVUNIT)"), std::string::npos);
}

TEST_F(UnitPoolTest, FreedUnitIsReusedAndKeepsItsTagUntilHandedOut) {
    for (int i = 0; i < 40; ++i) take();
    // Freeing keeps the tag and a second "end" is silent; the lowest free unit, 3, is handed out
    // next with its tag back at "w80 ".
    act("w132", 3);
    act("end", 3);
    EXPECT_EQ(tagOf(3), "w132");  // freeing leaves the tag
    act("end", 3);                // already free: accepted silently
    EXPECT_TRUE(err.blank());
    EXPECT_EQ(take(), 3);
    EXPECT_EQ(tagOf(3), "w80 ");
    EXPECT_TRUE(env.con.lines.empty());
}

TEST_F(UnitPoolTest, BeginFreesEveryUnit) {
    take();
    take();
    // The unit number is not used by "begin"; afterwards unit 1 is free again.
    act("begin", 0);
    EXPECT_EQ(take(), 1);
}

TEST_F(UnitPoolTest, WidthActionsSetTheTag) {
    struct Case {
        const char* action;
        const char* tag;
    };
    const Case cases[] = {
        {"w132", "w132"}, {"w5", "w5  "},     {"w1000", "w999"}, {"w99999", "w999"},
        {"w", "w   "},    {"w999  ", "w999"}, {"w0080", "w80 "},  // leading zeros do not shift digits out
    };
    const int u = take();
    for (const Case& c : cases) {
        act(ChView(c.action, std::char_traits<char>::length(c.action)), u);
        EXPECT_TRUE(err.blank()) << c.action;
        EXPECT_EQ(tagOf(u), c.tag) << c.action;
    }
}

TEST_F(UnitPoolTest, TagQueryBlanksTheWholeAction) {
    const int u = take();
    // The tag is written to the first four characters and the rest of the action is blanked,
    // giving "w80" followed by five blanks.
    Chars<8> a("w?xxxxxx");
    int unit = u;
    QVUNIT(a.ref(), unit, err);
    EXPECT_EQ(a.str(), "w80     ");
}

TEST_F(UnitPoolTest, UnitsOutsideThePoolAreRefused) {
    const int u = take();
    act("w120", u);
    // 0, 5, 6, 43 and -1 are all refused for both freeing and width, and unit u keeps its "w120"
    // tag throughout.
    for (int bad : {0, 5, 6, 43, -1}) {
        for (const char* action : {"end", "w200"}) {
            err = "";
            act(ChView(action, std::char_traits<char>::length(action)), bad);
            EXPECT_EQ(trim(err), "E - LUNIT does not exist") << bad << action;
        }
    }
    err = "";
    EXPECT_EQ(tagOf(u), "w120");
}

TEST_F(UnitPoolTest, NonDigitWidthLeavesTheTag) {
    const int u = take();
    // An embedded blank is not a digit, so the width is refused and the tag stays "w80 ".
    act("w1 2", u);
    EXPECT_EQ(trim(err), "E-Character is not a digit");
    err = "";
    EXPECT_EQ(tagOf(u), "w80 ");
}

TEST_F(UnitPoolTest, UnknownActionsDoNothing) {
    int u = 0;
    // Actions are case-sensitive and a leading blank is not skipped, so none of these is
    // recognised and u and err stay untouched.
    for (const char* action : {"NEW", "End", "x", " new"}) {
        QVUNIT(ChView(action, std::char_traits<char>::length(action)), u, err);
    }
    EXPECT_EQ(u, 0);
    EXPECT_TRUE(err.blank());
    EXPECT_EQ(take(), 1);  // nothing was handed out
}

}  // namespace
