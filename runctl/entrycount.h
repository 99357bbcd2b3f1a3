// The number of entries an array's sizes make, counted the one way every
// layer needs it: with a limit, so that sizes that promise more than any
// memory or file never overflow the count; or, where the count is only
// shown, exactly in decimal digits.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zv {

// The entries of an array with these sizes: 0 when any size is 0, whatever
// the other sizes and their order (the sizes after a 0 included); else their
// product, or cap + 1 once that exceeds cap (cap >= 0).  A negative size
// (sizes of no array: a damaged file) gives cap + 1, so that such sizes never
// fit anywhere.  Used alike for declared extents and the blocks of a record
// plan.
std::int64_t entriesUpTo(std::span<const int> sizes, std::int64_t cap);
std::int64_t entriesUpTo(std::span<const std::int64_t> sizes, std::int64_t cap);

// The steps between neighbouring entries along each dimension of an array
// of these sizes in full storage, dimension 1 fastest: strides[k] is the
// entries of sizes 1 to k (entriesUpTo with cap), so 1 for the first.  Only
// an array that has entries and fits its storage uses them, and there each
// is exact.  strides holds as many as sizes.
void entryStrides(std::span<const int> sizes, std::int64_t cap, std::span<std::int64_t> strides);
void entryStrides(std::span<const std::int64_t> sizes, std::int64_t cap, std::span<std::int64_t> strides);

// The entries of these sizes in plain decimal digits, exact however many
// (seven sizes of 2147483647 make 66 digits): "0" when any size is 0, "1"
// for no sizes, and "" for a negative size (sizes of no array).
std::string entriesText(std::span<const int> sizes);

}  // namespace zv
