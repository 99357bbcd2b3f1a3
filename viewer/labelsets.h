// The labelled display of a real array with set and element information:
// paged tables whose rows and columns carry element names.
#pragma once

#include <span>

#include "runctl/fixtext.h"
#include "runctl/maxdim.h"

namespace zv {

// caller "ql" (the viewer) or "kv"; typeLetter "r"; extents, first, counts,
// full: seven entries each; setnoWhole/setnoPart: first-dimension numbers
// of the coefficient and of the part; elnum: element numbers of the part;
// setnames, kinds, elad: maxdim entries; stel the element table; titles:
// ntitles lines of 80 characters; decimals is clamped to 0..10 in place.
void KVDSP(ChView caller, int unit, ChView typeLetter, std::span<const float> reals, std::span<const int> ints,
           ChView coef, int acdim, std::span<const int, MAXDIM> extents, std::span<const int, MAXDIM> first,
           std::span<const int, MAXDIM> counts, std::span<const int, MAXDIM> full,
           std::span<const int, MAXDIM> setnoWhole, std::span<const int, MAXDIM> setnoPart,
           std::span<const int, MAXDIM> elnum, int maxdim, ChListView setnames, ChListView kinds,
           std::span<const int> elad, int elemCapacity, ChListView stel, int ntitles, ChListView titles, int newPage,
           int noCompression, int oneDimAsRows, int& pageNumber, int& linesUsed, int pageWidth, int pageLength,
           int& decimals, int workFlag, int realWorkCapacity, ChView realWorkName, std::span<float> realWork,
           int intWorkCapacity, ChView intWorkName, std::span<int> intWork, ChRef err);

}  // namespace zv
