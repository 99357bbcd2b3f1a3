// The checks of the sub-commands that change the array in memory: positions
// named entry by entry (few entries), the values' moves of a size increase;
// and the parts that writing a part refuses.
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "editor/increase.h"
#include "editor/modifyfew.h"
#include "editor/workarrays.h"
#include "editor/writepart.h"
#include "runctl/errtext.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"
#include "support/testenv.h"

using namespace zv;
using zvtest::trim;

namespace {

using Sizes7 = std::array<std::int64_t, 7>;

Sizes7 sizes7(std::initializer_list<std::int64_t> v) {
    Sizes7 s;
    s.fill(1);
    std::copy(v.begin(), v.end(), s.begin());
    return s;
}

// The value at 1-based position p under sizes s, dimension 1 fastest.
std::int64_t offsetOf(const Sizes7& p, const Sizes7& s) {
    std::int64_t off = 0, stride = 1;
    for (int d = 0; d < 7; ++d) {
        off += (p[d] - 1) * stride;
        stride *= s[d];
    }
    return off;
}

// ---------------------------------------------------------------------------
// The move of a size increase.

TEST(SpreadToNewSizes, MatrixGainsARowAndAColumn) {
    std::vector<int> v{11, 21, 12, 22, -1, -1, -1, -1, -1};
    spreadToNewSizes(std::span<int>(v), sizes7({2, 2}), sizes7({3, 3}));
    EXPECT_EQ(v, (std::vector<int>{11, 21, 0, 12, 22, 0, 0, 0, 0}));
}

TEST(SpreadToNewSizes, ExtraColumnsLeaveValuesInPlace) {
    std::vector<int> v{1, 2, 3, 4, 9, 9};
    spreadToNewSizes(std::span<int>(v), sizes7({2, 2}), sizes7({2, 3}));
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3, 4, 0, 0}));
}

// Every old value lands at its position under the new sizes and every other
// entry is 0, for increases in any dimensions (including from and to a size
// of 0 in a dimension, which leaves nothing to move).
TEST(SpreadToNewSizes, EveryValueKeepsItsPosition) {
    struct Case {
        Sizes7 from, to;
    };
    const Case cases[] = {
        {sizes7({2, 3, 2}), sizes7({2, 4, 2})},
        {sizes7({3, 1, 2}), sizes7({4, 2, 3})},
        {sizes7({2, 2, 2, 2, 2, 2, 2}), sizes7({3, 2, 3, 2, 3, 2, 3})},
        {sizes7({1, 1, 1, 1, 1, 1, 2}), sizes7({2, 1, 1, 1, 1, 1, 3})},
        {sizes7({0, 3}), sizes7({2, 3})},
        {sizes7({4}), sizes7({4})},
    };
    for (const Case& c : cases) {
        std::int64_t oldN = 1, newN = 1;
        for (int d = 0; d < 7; ++d) {
            oldN *= c.from[d];
            newN *= c.to[d];
        }
        std::vector<float> v(static_cast<std::size_t>(newN), -7.0f);
        for (std::int64_t k = 0; k < oldN; ++k) v[static_cast<std::size_t>(k)] = static_cast<float>(k + 1);
        spreadToNewSizes(std::span<float>(v), c.from, c.to);
        std::vector<float> want(static_cast<std::size_t>(newN), 0.0f);
        Sizes7 p;
        p.fill(1);
        for (std::int64_t k = 0; k < oldN; ++k) {
            want[static_cast<std::size_t>(offsetOf(p, c.to))] = static_cast<float>(k + 1);
            for (int d = 0; d < 7 && ++p[d] > c.from[d]; ++d) p[d] = 1;
        }
        EXPECT_EQ(v, want) << "from " << c.from[0] << "x" << c.from[1] << "x" << c.from[2];
    }
}

// An increase that cannot be made leaves sizes and values as they were: new
// sizes beyond the 4-byte sizes of the files, a total (for 1C a number of
// strings) past the last position the file routines address, strings longer
// than their 200 characters, or a work array that cannot grow.  Only the
// last asks for memory.  In a stored-input run the sub-command then ends
// with the non-recovery error.
TEST(IncreaseRefused, SizesAndValuesUnchanged) {
    struct Case {
        const char* type;
        int nd;
        std::array<int, 7> sizes;
        std::vector<const char*> answers;
        std::int64_t budget;
        bool growthTried;  // the memory message shows that growth was asked for
    };
    const Case cases[] = {
        {"2I", 2, {2, 2, 1, 1, 1, 1, 1}, {"2147483647 0"}, 0, false},
        {"2I", 2, {2, 2, 1, 1, 1, 1, 1}, {"0 1000"}, 3000, true},
        {"1C", 2, {2, 6, 1, 1, 1, 1, 1}, {"0 195"}, 0, false},
        {"RL", 3, {2, 3, 2, 1, 1, 1, 1}, {"3 2147483647", "end"}, 0, false},
        {"RL", 3, {2, 3, 2, 1, 1, 1, 1}, {"1 2000000000", "2 2000000000", "3 2000000000", "end"}, 0, false},
        // At the last position the file routines address (2^31 - 3) growth is
        // asked for (and refused by the budget); one entry more never is.
        {"2I", 2, {2, 2, 1, 1, 1, 1, 1}, {"46340 46340"}, 1000000, false},
        {"RL", 1, {2, 1, 1, 1, 1, 1, 1}, {"1 2147483643", "end"}, 1000000, true},
        {"RL", 1, {2, 1, 1, 1, 1, 1, 1}, {"1 2147483644", "end"}, 1000000, false},
        {"RL", 3, {3, 2, 2, 1, 1, 1, 1}, {"3 357913940", "end"}, 1000000, false},
        {"1C", 2, {2, 6, 1, 1, 1, 1, 1}, {"2147483643 0"}, 1000000, true},
        {"1C", 2, {2, 6, 1, 1, 1, 1, 1}, {"2147483644 0"}, 1000000, false},
    };
    for (const Case& c : cases) {
        zvtest::TestEnv env;
        env.startState();
        QVSREC(false);
        ArrayMod am;
        bool ok = false;
        allocateWorkArrays(am, 100, ok);
        ASSERT_TRUE(ok);
        am.budgetBytes = c.budget;
        std::iota(am.intar.begin(), am.intar.end(), 1);
        std::iota(am.WKREAL.begin(), am.WKREAL.end(), 1.0f);
        am.wkchar()[0] = ChView("abcdef");
        for (const char* a : c.answers) env.con.input.emplace_back(a);
        std::array<int, 7> sizes = c.sizes;
        ErrText err;
        bool increased = true;
        TVIS(am, 7, c.nd, sizes, ChView(c.type, 2), increased, err);
        EXPECT_EQ(trim(err), "E-INVALID INPUT IN NON-RECOVERY MODE") << c.answers[0];
        EXPECT_FALSE(increased) << c.answers[0];
        EXPECT_EQ(sizes, c.sizes) << c.answers[0];
        EXPECT_EQ(env.con.text().find("Unable to allocate sufficient memory.") != std::string::npos, c.growthTried)
            << c.answers[0];
        // A failed growth shrinks the other kinds to make room.
        if (c.growthTried && std::string(c.type) == "RL") {
            EXPECT_EQ(am.WKREAL[1], 2.0f);
            continue;
        }
        if (c.growthTried && std::string(c.type) == "1C") {
            EXPECT_EQ(trim(am.wkchar()[0]), "abcdef");
            continue;
        }
        EXPECT_EQ(am.intar[3], 4);
        // A failed growth shrinks the other kinds to make room; the kind
        // being grown keeps the entries of the array in memory.
        if (c.budget > 0) continue;
        EXPECT_EQ(am.intar[5], 6);
        EXPECT_EQ(am.WKREAL[11], 12.0f);
        EXPECT_EQ(trim(am.wkchar()[0]), "abcdef");
    }
}

// ---------------------------------------------------------------------------
// Writing a part: a part that cannot be written writes nothing and leaves
// the sizes; recovery mode goes on, a stored-input run ends with the error.

TEST(WritePartRefused, NothingWrittenAndSizesKept) {
    struct Case {
        const char* type;
        std::vector<const char*> answers;
        bool recovery;
        const char* err;
        const char* message;
    };
    const Case cases[] = {
        // Characters 2 to 3 of strings 2 and 3 need 4 + 2 entries; 5 are there.
        {"1C", {"y", "2 3", "o", "2 3"}, true, "", "'MMCHAR'   to at least 6.)"},
        {"1C", {"y", "2 3", "o", "2 3"}, false, "E-INVALID INPUT IN NON-RECOVERY MODE", "to at least 6.)"},
        {"2I", {"n", "2 3"}, false, "E-INVALID INPUT IN NON-RECOVERY MODE", "Both numbers input are greater than"},
    };
    for (const Case& c : cases) {
        zvtest::TestEnv env;
        env.startState();
        QVSREC(c.recovery);
        for (const char* a : c.answers) env.con.input.emplace_back(a);
        std::array<int, 7> sizes{4, 6, 1, 1, 1, 1, 1};
        std::vector<int> ints(24, 7);
        std::vector<float> reals(24, 7.0f);
        CharTable strings(200, 5);
        for (int k = 0; k < 5; ++k) strings[static_cast<std::size_t>(k)] = ChView("abcdef");
        bool written = true;
        ErrText err;
        TVWRP(0, "PART", ChView(c.type, 2), "a part", 7, 2, sizes, ints, reals, strings.list(), "MMCHAR", written, 8000,
              err);
        EXPECT_EQ(trim(err), c.err) << c.type;
        EXPECT_FALSE(written) << c.type;
        EXPECT_EQ(sizes, (std::array<int, 7>{4, 6, 1, 1, 1, 1, 1})) << c.type;
        EXPECT_EQ(trim(strings[4]), "abcdef") << c.type;
        const std::string text = env.con.text();
        EXPECT_NE(text.find(c.message), std::string::npos) << c.type;
        EXPECT_NE(text.find("(Unable to write the data.)"), std::string::npos) << c.type;
        EXPECT_TRUE(env.con.input.empty()) << c.type;
    }
}

// ---------------------------------------------------------------------------
// Few entries: every position typed or read is checked before anything is
// stored; the 0 that ends a list names no entry anywhere else.

class FewEntriesTest : public ::testing::Test {
protected:
    zvtest::TestEnv env;
    ErrText err;
    Chars<128> name;
    int unit = 0;

    std::array<int, 7> sizes{2, 3, 1, 1, 1, 1, 1};
    std::vector<int> ints{1, 2, 3, 4, 5, 6, 99};  // 2 x 3, then a spare entry
    std::vector<float> reals{1, 2, 3, 4, 5, 6, 99};
    CharTable strings{200, 4};

    void SetUp() override {
        env.startState();
        QVUNIT("new", unit, err);
        for (int s = 0; s < 3; ++s) strings[static_cast<std::size_t>(s)] = ChView("abcdef");
        strings[3] = ChView("spare");
    }
    void answer(std::initializer_list<const char*> lines) {
        for (const char* l : lines) env.con.input.emplace_back(l);
    }
    bool said(const std::string& s) const { return env.con.text().find(s) != std::string::npos; }
    void run(char tmod, ChView type, int nd, int firstChar = 1, int lastChar = 6) {
        TVMFEW(tmod, 'f', ints, reals, strings.list(), 7, nd, sizes, type, firstChar, lastChar, unit, name, err);
    }
};

TEST_F(FewEntriesTest, IntegerColumnZeroIsAskedAgainAtTheTerminal) {
    answer({"t", "1 2 9", "2 0 5", "2 3 -7", "0 0 0"});
    run('r', "2I", 2);
    EXPECT_EQ(trim(err), "");
    EXPECT_EQ(ints, (std::vector<int>{1, 2, 9, 4, 5, -7, 99}));
    EXPECT_TRUE(said("Your second input 0 is lower than expected."));
    EXPECT_TRUE(said("(Number of modifications made is 2.)"));
}

TEST_F(FewEntriesTest, RealZeroAfterTheFirstPlaceIsAskedAgain) {
    answer({"t", "2 0 5.5", "2 3 2.5", "end"});
    run('s', "2R", 2);
    EXPECT_EQ(trim(err), "");
    EXPECT_EQ(reals, (std::vector<float>{1, 2, 3, 4, 5, 15, 99}));
    EXPECT_TRUE(said("Your input 0 for dimension 2 is lower than expected."));
}

// A file that names no entry stops the list: a warning in recovery mode, the
// few-entries routine's own error text otherwise; nothing is stored for the
// bad line and the lines before it stay changed.
TEST_F(FewEntriesTest, BadPositionsInAFileStopTheList) {
    struct Case {
        const char* type;
        const char* file;
        bool recovery;
        const char* err;
        const char* message;
    };
    const Case cases[] = {
        {"2I", "1 1 50\n2 0 4\n", true, "W-Some of the modifications have not been done",
         "The number of columns number read is not in"},
        {"2I", "1 1 50\n3 1 4\n", true, "W-Some of the modifications have not been done",
         "The number of rows read is not in the expected range."},
        {"2I", "1 1 50\n1 4 4\n", false, "E-INVALID INPUT IN NONRECOVERY MODE", "there are only 3 columns."},
        {"2I", "1 1 50\n-1 2 4\n", false, "E-INVALID INPUT IN NONRECOVERY MODE", "There are only 2 rows."},
        {"1C", "1\nzzz\n4\nyyy\n", true, "W-Some of the modifications have not been done",
         "String number read is not in the expected range."},
        {"1C", "1\nzzz\n2\n", true, "W-Some of the modifications have not been done",
         "Error reading character string from file."},
    };
    for (const Case& c : cases) {
        SetUp();
        ints = {1, 2, 3, 4, 5, 6, 99};
        env.con.clear();
        env.writeFile("few.txt", c.file);
        QVSREC(c.recovery);
        answer({"f", "few.txt"});
        run('r', ChView(c.type, 2), 2, 1, 3);
        EXPECT_EQ(trim(err), c.err) << c.file;
        EXPECT_TRUE(said(c.message)) << c.file;
        if (ChView(c.type, 2).sameAs("2I"))
            EXPECT_EQ(ints, (std::vector<int>{50, 2, 3, 4, 5, 6, 99})) << c.file;
        else
            EXPECT_EQ(trim(strings[0]), "zzzdef");
        EXPECT_EQ(trim(strings[3]), "spare");
        int warnings = 0;
        QVWCNT("hm", warnings);
        EXPECT_EQ(warnings, c.recovery ? 1 : 0) << c.file;
        QVWCNT("st", warnings = 0);
    }
}

// Past the end, or a 0 after the first place: the line names no entry.
TEST_F(FewEntriesTest, RealPositionOutsideTheArrayInAFileAborts) {
    for (const char* file : {"1 1 8.5\n1 4 2.0\n2 1 3\n", "1 1 8.5\n1 0 2.0\n2 1 3\n"}) {
        SetUp();
        reals = {1, 2, 3, 4, 5, 6, 99};
        env.con.clear();
        env.writeFile("few.txt", file);
        answer({"f", "few.txt"});
        run('r', "RL", 2);
        EXPECT_EQ(trim(err), "") << file;
        EXPECT_EQ(reals, (std::vector<float>{8.5f, 2, 3, 4, 5, 6, 99})) << file;
        EXPECT_TRUE(said("(Aborting modification due to an error.)")) << file;
    }
}

TEST_F(FewEntriesTest, ArgumentFaults) {
    TVMFEW('s', 'f', ints, reals, strings.list(), 7, 2, sizes, "1C", 1, 6, unit, name, err);
    EXPECT_EQ(trim(err), "E-UNEXPECTED COMBINATION OF DATTP AND TMOD");
    TVMFEW('r', 'o', ints, reals, strings.list(), 6, 2, sizes, "2I", 1, 6, unit, name, err);
    EXPECT_EQ(trim(err), "E-Mismatch in MAXDIM and LMDIM parameter values");
    // Sizes that promise more than the work array holds.
    sizes[1] = 4;
    TVMFEW('r', 'o', ints, reals, strings.list(), 7, 2, sizes, "2I", 1, 6, unit, name, err);
    EXPECT_EQ(ints, (std::vector<int>{1, 2, 3, 4, 5, 6, 99}));
    EXPECT_EQ(err[0], 'E');
}

}  // namespace
