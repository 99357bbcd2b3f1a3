// How wide the comment heads of submatrices in row-order and column-order
// output become, so that the output file's record length can hold them: a
// head broken by the formatter would not be a comment on its second line,
// and the file would no longer read back.
#pragma once

#include "runctl/fixtext.h"

namespace zv {

struct ViewerRun;

// The longest line of a submatrix head among the "RE" arrays with element
// sets not yet output, 0 when there is none.  Reads each such array's set
// and element information from the input file (the values are not read).
int longestSubmatrixHead(const ViewerRun& run, ChRef err);

}  // namespace zv
