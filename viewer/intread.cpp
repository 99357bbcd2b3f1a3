#include "viewer/intread.h"

#include <cstdint>

#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/numinput.h"
#include "viewer/textcmp.h"

namespace zv {

namespace {

constexpr ChView NAME = "R2IATX";

struct Target {
    int unit;
    int d1, d2;
    std::span<int> matrix;
    int sr, sc;
    bool sso;
    // 1-based index of element (r, c) of the part.
    int at(int r, int c) const { return int(std::int64_t{sc - 1 + c - 1} * d1 + (sr - 1 + r)); }
    int capacity() const { return d1 * d2; }
};

// One run of n values with the stride; done 0 after a read problem.
void readRun(const Target& t, int first, int n, int stride, int& done, ChRef err) {
    QVINI2(t.unit, t.sso && t.unit != 0 ? ChView("ft") : ChView("qv"), t.capacity(), t.matrix, first, n, stride, done,
           err);
}

void askRun(const Target& t, int count, ChView which, int number, ChRef err) {
    if (t.unit != 0) return;
    QVTOG("t", 0, "\\n Please input the %i entries in", which, "\\x", " ", " ", " ", count, number, 0.0f, 0.0f, err);
}

void readMatrix(const Target& t, int nrows, int ncols, bool byColumn, int& success, ChRef err) {
    const int n = byColumn ? ncols : nrows;
    for (int j = 1; j <= n; ++j) {
        askRun(t, byColumn ? nrows : ncols, byColumn ? ChView(" column %i of this matrix.") : ChView(" row %i of this matrix."),
               j, err);
        if (passOn(err, NAME)) return;
        int done = 0;
        if (byColumn)
            readRun(t, t.at(1, j), nrows, 1, done, err);
        else
            readRun(t, t.at(j, 1), ncols, t.d1, done, err);
        if (passOn(err, NAME)) return;
        if (done == 0) {
            success = 0;
            return;
        }
    }
}

}  // namespace

void R2IATX(int unit, int d1, int d2, std::span<int> matrix, int sr, int sc, int nrows, int ncols, int fileNdim,
            int fileSize1, int fileSize2, ChView order, int& success, ChRef err) {
    success = 1;
    if (!sameText(order, "row") && !sameText(order, "col") && !sameText(order, "sso")) {
        raiseInternal(err, "E-Unexpected DFTOPT", NAME);
        return;
    }
    if (sr < 1 || sc < 1 || d1 < sr - 1 + nrows || d2 < sc - 1 + ncols ||
        std::int64_t{d1} * d2 > std::int64_t(matrix.size())) {
        raiseInternal(err, "E-Not enough room in array", NAME);
        return;
    }
    const Target t{unit, d1, d2, matrix, sr, sc, sameText(order, "sso")};
    const bool byColumn = sameText(order, "col");
    const bool matrixMode = unit == 0 ? nrows >= 2 && ncols >= 2
                                      : fileNdim == 2 && fileSize1 == nrows && fileSize2 == ncols;
    if (matrixMode) {
        readMatrix(t, nrows, ncols, byColumn, success, err);
        return;
    }
    int done = 1;
    if (unit == 0) {
        QVTO1("\\n Please input the %i integers.", " ", nrows * ncols, err);
        if (passOn(err, NAME)) return;
        if (nrows < 2)
            readRun(t, t.at(1, 1), ncols, d1, done, err);
        else
            readRun(t, t.at(1, 1), nrows, 1, done, err);
    } else if (fileNdim <= 1) {
        if (fileSize2 != 1) {
            raiseInternal(err, "E-Unexpected FLSZ2", NAME);
            return;
        }
        if (fileSize1 == nrows)
            readRun(t, t.at(1, 1), nrows, 1, done, err);
        else if (fileSize1 == ncols)
            readRun(t, t.at(1, 1), ncols, d1, done, err);
        else {
            raiseInternal(err, "E-FLSZ1 problem", NAME);
            return;
        }
    } else if (nrows == 1) {
        readRun(t, t.at(1, 1), ncols, d1, done, err);
    } else if (ncols == 1) {
        readRun(t, t.at(1, 1), nrows, 1, done, err);
    }
    if (passOn(err, NAME)) return;
    if (done == 0) success = 0;
}

}  // namespace zv
