// The terminal data dialogue: how much data an array typed at the terminal
// holds, and whether its values come in row or column order.
#pragma once

#include <span>

#include "runctl/fixtext.h"

namespace zv {

// Asks for the shape of an array of kind dattp ("i", "c" or "r"): for
// integers the rows and columns, for strings their number and length, for
// reals the number of dimensions (1 to 7) and then each size.  ndims and the
// 7 sizes (1 beyond ndims) are out.
void QVHMDT(ChView dattp, int& ndims, std::span<int> sizes, ChRef err);

// order becomes "row" or "col".  With fewer than 2 dimensions it is "col"
// without a question; otherwise the user chooses, row order by default.
void TXORTR(int ndims, ChRef order, ChRef err);

}  // namespace zv
