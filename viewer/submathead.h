// The comment head of one 2-dimensional submatrix in text data output.
#pragma once

#include <span>

#include "runctl/fixtext.h"
#include "runctl/maxdim.h"

namespace zv {

// setno, positions: index 0 (no dimension, 0) to MAXDIM; the positions of the
// row and column dimensions become -1 (running).  map: the array dimension
// of each effective dimension (entries 0 and 1 give the row and column
// dimensions); effSizes: the effective sizes.  Set lists (nst entries)
// indexed by first-dimension number; stel the element table.
void TXSMHD(int unit, int lastLong, int hasSets, ChView coef, ChView argSep, std::span<const int, MAXDIM + 1> setno,
            std::span<int, MAXDIM + 1> positions, std::span<const int> map, std::span<const int> effSizes, int nst,
            ChListView setnames, ChListView kinds, std::span<const int> elad, int elemCapacity, ChListView stel,
            ChRef err);

}  // namespace zv
