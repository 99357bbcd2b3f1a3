// The number of entries an array's sizes make, counted the one way every
// layer needs it: with a limit, so that sizes that promise more than any
// memory or file never overflow the count.
#pragma once

#include <cstdint>
#include <span>

namespace zv {

// The entries of an array with these sizes: 0 when any size is 0, whatever
// the other sizes and their order (the sizes after a 0 included); else their
// product, or cap + 1 once that exceeds cap (cap >= 0).  A negative size
// (sizes of no array: a damaged file) gives cap + 1, so that such sizes never
// fit anywhere.  Used alike for declared extents and the blocks of a record
// plan.
std::int64_t entriesUpTo(std::span<const int> sizes, std::int64_t cap);
std::int64_t entriesUpTo(std::span<const std::int64_t> sizes, std::int64_t cap);

}  // namespace zv
