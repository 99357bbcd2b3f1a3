// The per-header tables of the viewer: one entry for each array of the input
// file, in header order, filled once by the header listing and owned by the
// main program for the whole run.
#pragma once

#include <span>
#include <vector>

#include "runctl/fixtext.h"
#include "runctl/maxdim.h"

namespace zv {

struct HeaderTables {
    // Entries 1 to mmhead exist (at least 1); entries 1 to nhead are filled.
    explicit HeaderTables(int capacity = 1);

    int mmhead;
    int nhead = 0;
    CharTable headers;        // 4 characters
    CharTable dataTypes;      // 2 characters
    CharTable longNames;      // 70 characters
    std::vector<int> sizes;   // mmhead rows of 7: entry first, then dimension
    std::vector<int> stringLengths;  // "1C": the string length
    CharTable outputFlags;    // "YES" or "NO"
    CharTable coefficients;   // 120 characters: coefficient text of "RE"
    std::vector<int> elementCounts;

    // The seven sizes of entry k (1-based).
    std::span<int, MAXDIM> sizesOf(int k) {
        return std::span<int, MAXDIM>(sizes.data() + std::size_t(k - 1) * MAXDIM, MAXDIM);
    }
    std::span<const int, MAXDIM> sizesOf(int k) const {
        return std::span<const int, MAXDIM>(sizes.data() + std::size_t(k - 1) * MAXDIM, MAXDIM);
    }
    bool output(int k) const { return ChView(outputFlags[std::size_t(k - 1)]).sameAs("YES"); }
};

// Width of a coefficient text in the tables.
inline constexpr std::size_t COEFFICIENT_TEXT = 120;

}  // namespace zv
