// What the sub-commands need to know of the array in memory before they touch
// it: how many entries its sizes make, and how its integers scale.  The main
// work array that holds it is named by the kind letter of its data type
// (`kindLetter`, runctl/datatype.h).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "runctl/entrycount.h"
#include "runctl/fixtext.h"
#include "runctl/maxdim.h"

namespace zv {

// A position or count of the sub-commands (64 bits, never negative where it
// is used) as an index.
inline std::size_t at(std::int64_t k) {
    return static_cast<std::size_t>(k);
}

// The entries of the first n sizes, by the one rule of entriesUpTo: 0 when
// any of them is 0, wherever it stands; past 2**50, or with a negative size
// (sizes of no array), 2**50 + 1, more than any work array holds, so that
// such sizes never pass a check of room.
inline constexpr std::int64_t ENTRY_LIMIT = std::int64_t{1} << 50;
inline std::int64_t entryCount(std::span<const int> sizes, int n) {
    return entriesUpTo(sizes.first(std::min(static_cast<std::size_t>(std::max(n, 0)), sizes.size())), ENTRY_LIMIT);
}

// The 0-based offset of the entry at the 1-based positions `pos` of the
// first n dimensions of an array of these sizes, dimension 1 fastest.  Its
// strides come from entryStrides: exact, since the array fits its work
// array and the positions lie within its sizes.
inline std::int64_t entryOffset(std::span<const int> sizes, std::span<const int> pos, int n) {
    const std::size_t d = std::min({static_cast<std::size_t>(std::max(n, 0)), sizes.size(), pos.size()});
    std::array<std::int64_t, MAXDIM> strides{};
    entryStrides(sizes.first(std::min<std::size_t>(d, MAXDIM)), ENTRY_LIMIT, strides);
    std::int64_t offset = 0;
    for (std::size_t k = 0; k < std::min<std::size_t>(d, MAXDIM); ++k) offset += std::int64_t{pos[k] - 1} * strides[k];
    return offset;
}

// The 4-byte integer product of a scaled integer entry, wrapping as the
// integer type of the files does.
inline int wrapProduct(int a, int b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace zv
