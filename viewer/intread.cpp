#include "viewer/intread.h"

#include <cstdint>
#include <vector>

#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/numinput.h"
#include "textdata/dataorder.h"
#include "textdata/valueread.h"
#include "viewer/workstore.h"

namespace zv {

namespace {

constexpr ChView NAME = "R2IATX";

// The shape of the file's values must fit the part: one effective dimension
// of the part's rows or columns, or the part itself.
bool fileShapeFits(int fileNdim, int fileSize1, int fileSize2, int nrows, int ncols, ChRef err) {
    if (fileNdim > 1) return true;
    if (fileSize2 != 1) {
        raiseInternal(err, "E-Unexpected FLSZ2", NAME);
        return false;
    }
    if (fileSize1 != nrows && fileSize1 != ncols) {
        raiseInternal(err, "E-FLSZ1 problem", NAME);
        return false;
    }
    return true;
}

}  // namespace

// The values are read by the library's integer matrix reader (its prompts at
// the terminal, its order rules and its messages for a file that ends early
// or holds a bad item) into a vector of the part, which is then placed into
// the declared matrix.
void R2IATX(int unit, int d1, int d2, std::span<int> matrix, int sr, int sc, int nrows, int ncols, int fileNdim,
            int fileSize1, int fileSize2, ChView order, int& success, ChRef err) {
    success = 1;
    const DataOrder o = dataOrderOf(order);
    if (o != DataOrder::Row && o != DataOrder::Col && o != DataOrder::Sheet) {
        raiseInternal(err, "E-Unexpected DFTOPT", NAME);
        return;
    }
    if (sr < 1 || sc < 1 || nrows < 0 || ncols < 0 || d1 < sr - 1 + nrows || d2 < sc - 1 + ncols ||
        std::int64_t{d1} * d2 > std::int64_t(matrix.size())) {
        raiseInternal(err, "E-Not enough room in array", NAME);
        return;
    }
    if (unit != 0 && !fileShapeFits(fileNdim, fileSize1, fileSize2, nrows, ncols, err)) return;
    const std::int64_t n = std::int64_t{nrows} * ncols;
    if (n == 0) return;
    std::vector<int> part;
    if (work::allocate(part, n) != 0) {
        raise(err, "E-Insufficient memory", NAME);
        return;
    }
    int done = 0;
    if (unit == 0 && (nrows < 2 || ncols < 2)) {
        // One run at the terminal: the row, or the column.
        QVTO1("\\n Please input the %i integers.", " ", int(n), err);
        if (!isErr(err)) QVINI2(0, "qv", int(n), part, 1, int(n), 1, done, err);
    } else {
        R2IVTX(unit, int(n), part, 1, unit == 0 ? 2 : fileNdim, nrows, ncols, order, done, err);
    }
    if (passOn(err, NAME)) return;
    if (done == 0) {
        success = 0;
        return;
    }
    for (int c = 0; c < ncols; ++c)
        for (int r = 0; r < nrows; ++r)
            matrix[std::size_t(std::int64_t{sc - 1 + c} * d1 + (sr - 1 + r))] = part[std::size_t(std::int64_t{c} * nrows + r)];
}

}  // namespace zv
