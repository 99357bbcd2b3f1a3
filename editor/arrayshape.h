// What the sub-commands need to know of the array in memory before they touch
// it: the kind of its data type, which names the main work array that holds
// it, and how many entries its sizes make.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "runctl/fixtext.h"

namespace zv {

// 'i' for "2I" (intar), 'r' for "2R", "RL" and "RE" (WKREAL), 'c' for "1C"
// (WKCHAR); a blank for any other type.
inline char dataKind(ChView dattp) {
    if (dattp.sameAs("2I")) return 'i';
    if (dattp.sameAs("2R") || dattp.sameAs("RL") || dattp.sameAs("RE")) return 'r';
    if (dattp.sameAs("1C")) return 'c';
    return ' ';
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

}  // namespace zv
