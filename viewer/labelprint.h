// The labelled print of arrays without element sets: real and integer arrays
// as paged tables, character arrays as numbered strings, empty arrays as a
// notice.
#pragma once

#include <span>

#include "runctl/fixtext.h"
#include "runctl/maxdim.h"

namespace zv {

// strings: the caller's strings of 800 characters.  pageNumber/linesUsed:
// the page state, read and updated with newPageWhenNeeded.
void OUTHAR(int unit, ChView header, ChView longName, ChView dataType, std::span<const int, MAXDIM> sizes, int maxdim,
            int decimals, int pageWidth, int pageLength, std::span<const float> reals, int realCapacity,
            std::span<const int> ints, int intCapacity, ChListView strings, int stringCapacity, int terminalFlag,
            ChRef pageAnswer, int oneDimAsRows, int newPageWhenNeeded, int& pageNumber, int& linesUsed, ChRef err);

}  // namespace zv
