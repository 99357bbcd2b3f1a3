#include "runctl/entrycount.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

using namespace zv;

namespace {

// A 0 makes no entries wherever it stands, also after sizes whose product
// has passed the limit or 64 bits; a negative size never fits, 0 or not.
TEST(EntryCount, ZeroWhereverItStandsAndNeverOverflows) {
    constexpr std::int64_t MAX4 = INT_MAX;
    struct Case {
        std::vector<int> sizes;
        std::int64_t cap;
        std::int64_t want;
    } cases[] = {
        {{46341, 46341, 0}, MAX4, 0},
        {{0, 46341, 46341}, MAX4, 0},
        {{2147483647, 2, 0}, MAX4, 0},
        {{1000, 1000, 1000, 1000, 1000, 1000, 0}, MAX4, 0},
        {{2147483647, 2147483647, 2147483647, 0}, INT64_MAX / 2, 0},
        {{46340, 46340}, MAX4, 2147395600},
        {{46341, 46341}, MAX4, MAX4 + 1},
        {{2147483647, 2147483647, 2147483647}, INT64_MAX / 2, INT64_MAX / 2 + 1},
        {{2147483647}, MAX4, MAX4},
        {{}, MAX4, 1},
        {{3, -2, 0}, MAX4, MAX4 + 1},
        {{0, -1}, 10, 11},
    };
    for (const Case& c : cases) EXPECT_EQ(entriesUpTo(c.sizes, c.cap), c.want) << ::testing::PrintToString(c.sizes);
    const std::vector<std::int64_t> wide{std::int64_t{1} << 40, std::int64_t{1} << 40, 0};
    EXPECT_EQ(entriesUpTo(wide, INT64_MAX / 2), 0);
}

// The count a text shows is exact past 64 bits, and keeps the zeros inside
// the groups it is worked in.
TEST(EntryCount, TextIsExactWhateverTheSizes) {
    constexpr int M = 2147483647;
    struct Case {
        std::vector<int> sizes;
        std::string want;
    } cases[] = {
        {{}, "1"},
        {{7}, "7"},
        {{M, M}, "4611686014132420609"},
        {{M, M, 2}, "9223372028264841218"},
        {{M, M, 3}, "13835058042397261827"},
        {{M, M, M}, "9903520300447984150353281023"},
        {{M, M, M, M, M}, "45671926060252476630107084286792841360213803007"},
        {{M, M, M, M, M, M, M}, "210624582650556372047028295576838759252690170086892944262392971263"},
        {{1000000000, 1000000000}, "1000000000000000000"},
        {{999999999, 1000000001}, "999999999999999999"},
        {{M, M, 0, M}, "0"},
        {{0, -1}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(entriesText(c.sizes), c.want) << ::testing::PrintToString(c.sizes);
}

// A stride is the entries of the sizes before it, by the same rule.
TEST(EntryCount, StridesAreTheEntriesBefore) {
    struct Case {
        std::vector<int> sizes;
        std::int64_t cap;
        std::vector<std::int64_t> want;
    } cases[] = {
        {{3, 4, 5}, INT_MAX, {1, 3, 12}},
        {{3, 0, 5, 2}, INT_MAX, {1, 3, 0, 0}},
        {{46341, 46341, 2}, INT_MAX, {1, 46341, std::int64_t{INT_MAX} + 1}},
        {{2, -1, 2}, 100, {1, 2, 101}},
        {{}, INT_MAX, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::int64_t> got(c.sizes.size(), -7);
        entryStrides(c.sizes, c.cap, got);
        EXPECT_EQ(got, c.want) << ::testing::PrintToString(c.sizes);
    }
    const std::array<std::int64_t, 3> wide{std::int64_t{1} << 40, 3, 2};
    std::array<std::int64_t, 3> got{};
    entryStrides(wide, INT64_MAX / 2, got);
    EXPECT_EQ(got, (std::array<std::int64_t, 3>{1, std::int64_t{1} << 40, std::int64_t{3} << 40}));
}

}  // namespace
