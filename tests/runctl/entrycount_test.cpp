#include "runctl/entrycount.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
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

}  // namespace
