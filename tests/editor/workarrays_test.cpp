// The growth routines of the work arrays: when they grow, what they keep,
// and the fallback that shrinks the two other main arrays.
#include <gtest/gtest.h>

#include "editor/workarrays.h"
#include "runctl/errtext.h"
#include "support/testenv.h"

namespace {

using namespace zv;

struct WorkArrays : ::testing::Test {
    zvtest::TestEnv env;
    ErrText err;
    ArrayMod am;
    bool ok = false;
    void SetUp() override {
        env.startState();
        allocateWorkArrays(am, 100, ok);
        ASSERT_TRUE(ok);
    }
};

TEST_F(WorkArrays, GrowsOnlyBeyondTheCapacityAndKeepsTheEntriesBeforeTheFirstFree) {
    RLINC(am, 1, 100, ok, err);  // equal to the capacity: nothing happens
    EXPECT_TRUE(ok);
    EXPECT_EQ(am.MMREAL, 100);
    for (int i = 0; i < 4; ++i) am.WKREAL[i] = float(i + 1);
    RLINC(am, 5, 1000, ok, err);
    EXPECT_TRUE(ok);
    EXPECT_EQ(am.MMREAL, 1100);
    EXPECT_EQ(am.WKREAL.size(), 1100u);
    EXPECT_EQ(std::vector<float>(am.WKREAL.begin(), am.WKREAL.begin() + 4), (std::vector<float>{1, 2, 3, 4}));
    CHRINC(am, 1, 101, ok, err);
    EXPECT_EQ(am.MMCHAR, 201);
    EXPECT_EQ(am.wkchar().count(), 201u);
    EXPECT_TRUE(env.con.text().empty());
    EXPECT_TRUE(err.blank());
}

// Each routine's fallback: memory for the grown array is had only once the
// two other arrays it names have shrunk to one entry; the third keeps its
// size.  No message is written when the fallback succeeds.
TEST_F(WorkArrays, FallbackShrinksTheTwoOtherArraysItNames) {
    struct Case {
        void (*grow)(ArrayMod&, std::int64_t, std::int64_t, bool&, ChRef);
        std::int64_t ArrayMod::*grown;
        std::int64_t ArrayMod::*shrunk1;
        std::int64_t ArrayMod::*shrunk2;
        std::int64_t ArrayMod::*kept;
        std::int64_t grownBytes, shrunkBytes, keptBytes;  // of one entry
    };
    const Case cases[] = {
        {INTINC, &ArrayMod::MMINT, &ArrayMod::MMREAL, &ArrayMod::MMCHAR, &ArrayMod::MMELE, 4, 4 + 200, 12},
        {RLINC, &ArrayMod::MMREAL, &ArrayMod::MMINT, &ArrayMod::MMCHAR, &ArrayMod::MMELE, 4, 4 + 200, 12},
        {CHRINC, &ArrayMod::MMCHAR, &ArrayMod::MMINT, &ArrayMod::MMREAL, &ArrayMod::MMELE, 200, 4 + 4, 12},
        {INCST, &ArrayMod::MMELE, &ArrayMod::MMINT, &ArrayMod::MMCHAR, &ArrayMod::MMREAL, 12, 4 + 200, 4},
    };
    for (const Case& c : cases) {
        ArrayMod a;
        allocateWorkArrays(a, 100, ok);
        // Room for 2100 entries of the grown array only when the two others
        // hold one entry each.
        a.budgetBytes = 100 * c.keptBytes + 2100 * c.grownBytes + c.shrunkBytes;
        c.grow(a, 1, 2000, ok, err);
        EXPECT_TRUE(ok);
        EXPECT_EQ(a.*c.grown, 2100);
        EXPECT_EQ(a.*c.shrunk1, 1);
        EXPECT_EQ(a.*c.shrunk2, 1);
        EXPECT_EQ(a.*c.kept, 100);
    }
    EXPECT_TRUE(env.con.text().empty());
}

TEST_F(WorkArrays, NoMemoryAtAllLeavesEveryCapacityBackedAndWritesTheMessage) {
    am.budgetBytes = 1;
    RLINC(am, 1, 5000, ok, err);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(err.blank());
    EXPECT_NE(env.con.text().find("Unable to allocate sufficient memory."), std::string::npos);
    EXPECT_NE(env.con.text().find("(STAT is 1.)"), std::string::npos);
    EXPECT_NE(env.con.text().find("(ERROR RETURN FROM ROUTINE: RLINC )"), std::string::npos);
    EXPECT_EQ(am.WKREAL.size(), std::size_t(am.MMREAL));
    EXPECT_EQ(am.intar.size(), std::size_t(am.MMINT));
    EXPECT_EQ(am.WKCHAR.size(), std::size_t(am.MMCHAR) * WKCHAR_LENGTH);
}

TEST_F(WorkArrays, RefusedGrowthKeepsTheEntriesInUse) {
    for (int i = 0; i < 4; ++i) am.WKREAL[i] = float(i + 1);
    // Room for what is held now, not for 6100 reals even with the others shrunk.
    am.budgetBytes = 100 * (4 + 4 + 200 + 12);
    RLINC(am, 5, 6000, ok, err);
    EXPECT_FALSE(ok);
    EXPECT_NE(env.con.text().find("Unable to allocate sufficient memory."), std::string::npos);
    EXPECT_EQ(am.MMREAL, 100);
    ASSERT_EQ(am.WKREAL.size(), 100u);
    EXPECT_EQ(std::vector<float>(am.WKREAL.begin(), am.WKREAL.begin() + 4), (std::vector<float>{1, 2, 3, 4}));
}

}  // namespace
