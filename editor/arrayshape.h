// What the sub-commands need to know of the array in memory before they touch
// it: how many entries its sizes make, and how its integers scale.  The main
// work array that holds it is named by the kind letter of its data type
// (`kindLetter`, runctl/datatype.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "runctl/entrycount.h"
#include "runctl/fixtext.h"

namespace zv {

// A position or count of the sub-commands (64 bits, never negative where it
// is used) as an index.
inline std::size_t at(std::int64_t k) {
    return static_cast<std::size_t>(k);
}

// The product of the first n sizes (negative sizes count as 0, and a 0
// makes it 0 wherever it stands), held at 2**50 so that sizes that promise
// more than any work array never overflow.
inline std::int64_t entryCount(std::span<const int> sizes, int n) {
    constexpr std::int64_t LIMIT = std::int64_t{1} << 50;
    const auto first = sizes.first(std::min(static_cast<std::size_t>(std::max(n, 0)), sizes.size()));
    if (std::any_of(first.begin(), first.end(), [](int s) { return s < 0; })) return 0;
    return std::min(entriesUpTo(first, LIMIT), LIMIT);
}

// The 4-byte integer product of a scaled integer entry, wrapping as the
// integer type of the files does.
inline int wrapProduct(int a, int b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace zv
