#include "editor/arrayshape.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <vector>

using namespace zv;

namespace {

// The editor counts by the one rule of entriesUpTo: a 0 anywhere makes none,
// and a negative size or a count past the limit is more than any work array
// holds, so that such sizes never pass a check of room.
TEST(ArrayShape, EntryCountByTheOneRule) {
    struct Case {
        std::vector<int> sizes;
        int n;
        std::int64_t want;
    } cases[] = {
        {{3, 4, 5}, 3, 60},
        {{3, 4, 5}, 2, 12},
        {{3, 4, 5}, 9, 60},
        {{3, 4, 5}, -1, 1},
        {{46341, 46341, 0}, 3, 0},
        {{2147483647, 2147483647, 2147483647, 0}, 4, 0},
        {{2147483647, 2147483647, 2147483647}, 3, ENTRY_LIMIT + 1},
        {{3, -2, 5}, 3, ENTRY_LIMIT + 1},
        {{0, -1}, 2, ENTRY_LIMIT + 1},
        {{3, -2, 5}, 1, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(entryCount(c.sizes, c.n), c.want) << ::testing::PrintToString(c.sizes);
}

// The offset of an entry counts its positions by the strides of the sizes
// before them, exactly where the sizes before pass 32 bits.
TEST(ArrayShape, EntryOffsetDimensionOneFastest) {
    struct Case {
        std::vector<int> sizes, pos;
        int n;
        std::int64_t want;
    } cases[] = {
        {{3, 4, 5}, {1, 1, 1}, 3, 0},
        {{3, 4, 5}, {3, 4, 5}, 3, 59},
        {{3, 4, 5}, {2, 3, 4}, 3, 1 + 2 * 3 + 3 * 12},
        {{3, 4, 5}, {2, 3, 4}, 2, 1 + 2 * 3},
        {{46341, 46341, 2}, {1, 1, 2}, 3, std::int64_t{46341} * 46341},
        {{5, 1, 1, 1, 1, 1, 7}, {5, 1, 1, 1, 1, 1, 7}, 7, 34},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entryOffset(c.sizes, c.pos, c.n), c.want) << ::testing::PrintToString(c.pos);
}

}  // namespace
