// Reading an integer matrix, or a part of one, from the terminal or a text
// data file whose amount-of-data line has been read.
#pragma once

#include <span>

#include "runctl/fixtext.h"

namespace zv {

// fileNdim, fileSize1, fileSize2: the effective dimensions of the file's
// amount-of-data line; order "row", "col" or "sso".  success 0 after a read
// error or an early end of the file.
void R2IATX(int unit, int d1, int d2, std::span<int> matrix, int sr, int sc, int nrows, int ncols, int fileNdim,
            int fileSize1, int fileSize2, ChView order, int& success, ChRef err);

}  // namespace zv
