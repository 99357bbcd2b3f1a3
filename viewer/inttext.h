// Integer matrices as text data (row or column order) and spreadsheet
// lines, written or read.
#pragma once

#include <span>

#include "runctl/fixtext.h"

namespace zv {

// The matrix is held column by column with d1 declared rows and d2 declared
// columns; the part of nrows x ncols from row sr, column sc is written (or
// read).  setno: first-dimension numbers of dimensions 1 and 2 (entries 0
// and 1 read); nst the length of the set lists (kinds, elad); stel the
// element table of elemCapacity names.  Other arguments as for RWR7TX.
void RWI2TX(ChView acttp, int unit, ChRef dftopt, int lastLong, std::span<int> matrix, ChView sep, int recl,
            int d1, int d2, int sr, int sc, int nrows, int ncols, int noLabels, int hasSets, ChView coef,
            std::span<const int> setno, int nst, ChListView setnames, ChListView kinds, std::span<const int> elad,
            int elemCapacity, ChListView stel, int report, int& success, int withName, ChView header,
            ChView longName, ChRef err);

}  // namespace zv
