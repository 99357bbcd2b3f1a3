// Integer and real matrices (data types "2I" and "2R") and their 2-D data
// records.
//
// A matrix of N1 rows and N2 columns runs column by column.  On the file it
// is the header record, the description record and one or more 2-D data
// records, each (4-byte length prefix)
//     code (4 characters), records still to come (this one included),
//     N1, N2, first row, last row, first column, last column,
//     then the values of rows first..last of each column first..last.
// With P = record length - 9 values per record, a matrix whose columns fit
// (N1 <= P) goes in whole columns, P / N1 to a record; a longer column is cut
// into pieces of P rows; an empty matrix is one record without values.
//
// Memory forms:
//   vector      `vector` of `dim` usable elements (dim <= vector.size());
//               element (r, c) is vector[start - 1 + (c - 1) * N1 + r - 1].
//   sub-matrix  declared array of d1 rows and d2 columns, column by column
//               (d1 * d2 <= matrix.size()); the matrix's element (r, c) is
//               element (sr - 1 + r, sc - 1 + c) of the declared array.
// Positions, rows and columns are 1-based.  Every routine takes the error
// text last.
#pragma once

#include <span>

#include "runctl/errtext.h"
#include "runctl/fixtext.h"

namespace zv {

// --- whole arrays: writers ---------------------------------------------------
// Writes the header, description and data records of the integer matrix held
// in the vector from `start` on, and echoes the report line.
void PUTIV(int unit, ChView header, std::span<const int> vector, int dim, int start, int nrows, int ncols,
           ChView longName, ChRef err);
// PUTIV for a real matrix ("2R").
void PUTRV(int unit, ChView header, std::span<const float> vector, int dim, int start, int nrows, int ncols,
           ChView longName, ChRef err);
// Writes the nrows x ncols integer sub-matrix whose first element is (sr, sc)
// of the declared d1 x d2 array, as PUTIV.
void PUTIS(int unit, ChView header, std::span<const int> matrix, int d1, int d2, int sr, int sc, int nrows,
           int ncols, ChView longName, ChRef err);
// PUTIS for a real matrix ("2R").
void PUTRS(int unit, ChView header, std::span<const float> matrix, int d1, int d2, int sr, int sc, int nrows,
           int ncols, ChView longName, ChRef err);
// PUTIS with sr = sc = 1: the matrix from the start of the declared array.
void PUTIM(int unit, ChView header, std::span<const int> matrix, int d1, int d2, int nrows, int ncols,
           ChView longName, ChRef err);

// --- whole arrays: readers ---------------------------------------------------
// Find `header`, read the matrix into the vector from `start` on and return
// its sizes and its long name (70 characters).
void GETIVN(int unit, ChView header, std::span<int> vector, int dim, int start, int& nrows, int& ncols,
            ChRef longName, ChRef err);
// GETIVN for a real matrix ("2R").
void GETRVN(int unit, ChView header, std::span<float> vector, int dim, int start, int& nrows, int& ncols,
            ChRef longName, ChRef err);

// --- data records: writers (file positioned after the description record) ----
// Writes the data records of the integer matrix held in the vector from
// `start` on, `mmrecl` - 9 values a record at most, `code` heading each.
void XW1I2B(int unit, int dim, std::span<const int> vector, int start, int nrows, int ncols, int mmrecl,
            ChView code, ChRef err);
// XW1I2B for reals.
void XW1R2B(int unit, int dim, std::span<const float> vector, int start, int nrows, int ncols, int mmrecl,
            ChView code, ChRef err);
// Writes the data records of the sub-matrix from (sr, sc) of a declared
// d1 x d2 integer array, as XW1I2B.
void XW2I2B(int unit, int d1, int d2, std::span<const int> matrix, int sr, int sc, int nrows, int ncols,
            int mmrecl, ChView code, ChRef err);
// XW2I2B for reals.
void XW2R2B(int unit, int d1, int d2, std::span<const float> matrix, int sr, int sc, int nrows, int ncols,
            int mmrecl, ChView code, ChRef err);

// --- data records: readers (file positioned after the description record) ----
// `code` is the code every record must carry; `codeBuffer` (of the same
// declared length) receives each record's code.  nrows and ncols are set from
// the first record.
// After the first record, records laid out as the writer's plan gives are
// taken in large transfers that compare only their framing and record heads
// (ExpectedRecords in matrix.cpp): a new check of the data records must be
// made there too.  The test `fuzz_both_paths` (tests/fuzz/bothpaths.cpp)
// holds this: it reads damaged files with the large transfers on and off and
// requires the same result.
// XR2I1B reads an integer matrix into the vector from `start` on.
void XR2I1B(int unit, int dim, std::span<int> vector, int start, int& nrows, int& ncols, ChView code,
            ChRef codeBuffer, ChRef err);
// XR2I1B for reals.
void XR2R1B(int unit, int dim, std::span<float> vector, int start, int& nrows, int& ncols, ChView code,
            ChRef codeBuffer, ChRef err);
// Reads a real matrix into the declared d1 x d2 array from (sr, sc) on.
void XR2R2B(int unit, int d1, int d2, std::span<float> matrix, int sr, int sc, int& nrows, int& ncols,
            ChView code, ChRef codeBuffer, ChRef err);

}  // namespace zv
