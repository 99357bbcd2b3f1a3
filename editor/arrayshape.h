// What the sub-commands need to know of the array in memory before they touch
// it: how many entries its sizes make, and how its integers scale.  The main
// work array that holds it is named by the kind letter of its data type
// (`kindLetter`, runctl/datatype.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "runctl/fixtext.h"

namespace zv {

// A position or count of the sub-commands (64 bits, never negative where it
// is used) as an index.
inline std::size_t at(std::int64_t k) {
    return static_cast<std::size_t>(k);
}

// The product of the first n sizes (negative sizes count as 0), held at
// 2**50 so that sizes that promise more than any work array never overflow.
inline std::int64_t entryCount(std::span<const int> sizes, int n) {
    constexpr std::int64_t LIMIT = std::int64_t{1} << 50;
    std::int64_t total = 1;
    for (int d = 0; d < n && d < static_cast<int>(sizes.size()); ++d) {
        const std::int64_t m = std::max(sizes[static_cast<std::size_t>(d)], 0);
        total = m != 0 && total > LIMIT / m ? LIMIT : std::min(total * m, LIMIT);
    }
    return total;
}

// The 4-byte integer product of a scaled integer entry, wrapping as the
// integer type of the files does.
inline int wrapProduct(int a, int b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace zv
