// The value readers: the values of one array, once its shape and order are
// known, from the terminal (one prompt per row or column) or from a text
// data file, where they follow the amount-of-data line.
//
// Orders (3 characters): "row", "col" and "sso" (spreadsheet: rows, each
// row read by one free-format read).  Values are stored with dimension 1
// varying fastest from position start on (1-based).  done is 1 when all
// values were read, 0 when a text file failed to supply them in recovery
// mode (after the problem was shown).  Every position is checked against
// the array's room (dim, and the entries the array really holds) before
// anything is read.
#pragma once

#include <span>

#include "runctl/fixtext.h"

namespace zv {

// An integer matrix of nrows rows and ncols columns (unit 0: the terminal).
// From a file, ndims other than 2 reads the values as one run.
void R2IVTX(int unit, int dim, std::span<int> array, int start, int ndims, int nrows, int ncols, ChView dftopt,
            int& done, ChRef err);

// A real array of up to 7 dimensions with sizes rdsz (7 entries; sizes
// beyond ndims 1).  From a file a one-dimensional array is one run.
void R7RVTX(int unit, ChView dftopt, std::span<const int> rdsz, int ndims, std::span<float> array, int dim,
            int start, int& done, ChRef err);

}  // namespace zv
