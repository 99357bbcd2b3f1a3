// Lines of integers taken from an array with a stride, five to a line,
// optionally under label lines: the body of integer text data files.
#pragma once

#include <span>

#include "runctl/fixtext.h"

namespace zv {

// dest "t", "f", "b" or "u" (the unit, 0 meaning the terminal).  Values
// values(first), values(first + stride), ... (count of them, 1-based).
// labels: wider fields and label lines; names: the array has element sets;
// always: a label line even for a short run.  fixcode/labcode: the codes of
// the fixed and the labelling dimension; fixset/fixpos the first-dimension
// number and position of the fixed dimension; labset that of the labelling
// dimension; kinds and elad (nst entries) indexed by first-dimension number;
// stel the element table of elemCapacity names.
void QVOAIE(ChView dest, int unit, int capacity, std::span<const int> values, int first, int count, int stride,
            bool labels, bool names, bool always, ChView fixcode, ChView labcode, int fixset, int fixpos,
            int labset, int nst, ChListView kinds, std::span<const int> elad, int elemCapacity, ChListView stel,
            ChRef err);

}  // namespace zv
