#include "textdata/valueread.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/maxdim.h"
#include "runctl/numinput.h"
#include "runctl/numtext.h"
#include "textdata/dataorder.h"
#include "textdata/freeread.h"
#include "textdata/runread.h"

namespace zv {

namespace {

constexpr std::int64_t HUGE_COUNT = std::numeric_limits<std::int64_t>::max() / 4;

// A product of sizes (each at least 0) that stops growing at HUGE_COUNT.
std::int64_t product(std::span<const int> sizes) {
    std::int64_t p = 1;
    for (int s : sizes) {
        if (s == 0) return 0;
        p = p > HUGE_COUNT / s ? HUGE_COUNT : p * s;
    }
    return p;
}

// The report of a free-format read that did not deliver.
void freeReadFailed(textdata::FreeRead r, ChRef err) {
    QVTO1(r == textdata::FreeRead::End ? ChView("\\n  End of file reached unexpectedly while reading %s")
                                       : ChView("\\n  There was an error reading %s"),
          "data from a text file.", 0, err);
}

}  // namespace

void R2IVTX(int unit, int dim, std::span<int> array, int start, int ndims, int nrows, int ncols, ChView dftopt,
            int& done, ChRef err) {
    done = 0;
    const DataOrder order = dataOrderOf(dftopt);
    const bool col = order == DataOrder::Col, row = order == DataOrder::Row, sso = order == DataOrder::Sheet;
    if (!col && !row && !sso) {
        raiseInternal(err, "E-Unexpected DFTOPT", "R2IVTX");
        return;
    }
    if (start < 1 || nrows < 0 || ncols < 0) {
        raiseInternal(err, "E-Invalid variable value", "R2IVTX");
        return;
    }
    const std::int64_t n = std::int64_t{nrows} * ncols;
    if (start - 1 + n > dim || static_cast<std::uint64_t>(dim) > array.size()) {
        raiseInternal(err, "E-Not enough room in array", "R2IVTX");
        return;
    }
    const int total = static_cast<int>(n);  // within dim, so within int
    int got = 0;

    if (unit == 0) {
        if (nrows > 1 && ncols > 1 && col) {
            for (int j = 1; j <= ncols; ++j) {
                QVTO2("\\n Please input the %i entries in", " column %i of this matrix.", " ", " ", nrows, j, err);
                if (passOn(err, "R2IVTX")) return;
                QVINI2(0, "qv", dim, array, start + (j - 1) * nrows, nrows, 1, got, err);
                if (passOn(err, "R2IVTX")) return;
                if (got == 0) return;
            }
        } else if (nrows > 1 && ncols > 1) {
            for (int i = 1; i <= nrows; ++i) {
                QVTO2("\\n Please input the %i entries in", " row %i of this matrix.", " ", " ", ncols, i, err);
                if (passOn(err, "R2IVTX")) return;
                QVINI2(0, "qv", dim, array, start - 1 + i, ncols, nrows, got, err);
                if (passOn(err, "R2IVTX")) return;
                if (got == 0) return;
            }
        } else {
            QVTO1("\\n Please input %i entries ", " ", total, err);
            if (passOn(err, "R2IVTX")) return;
            QVINI2(0, "qv", dim, array, start, total, 1, got, err);
            if (passOn(err, "R2IVTX")) return;
            if (got == 0) return;
        }
        done = 1;
        return;
    }

    if (ndims == 2) {
        if (col) {
            for (int j = 1; j <= ncols; ++j) {
                QVINI2(unit, "qv", dim, array, start + (j - 1) * nrows, nrows, 1, got, err);
                if (passOn(err, "R2IVTX")) return;
                if (got == 0) return;
            }
        } else {
            for (int i = 1; i <= nrows; ++i) {
                if (sso) {
                    const auto r = textdata::freeReadInts(unit, array, static_cast<std::size_t>(start - 2 + i),
                                                          static_cast<std::size_t>(ncols),
                                                          static_cast<std::size_t>(nrows));
                    if (r != textdata::FreeRead::Ok) {
                        freeReadFailed(r, err);
                        passOn(err, "R2IVTX");
                        return;
                    }
                } else {
                    QVINI2(unit, "qv", dim, array, start - 1 + i, ncols, nrows, got, err);
                    if (passOn(err, "R2IVTX")) return;
                    if (got == 0) return;
                }
            }
        }
    } else if (sso) {
        const auto r = textdata::freeReadInts(unit, array, static_cast<std::size_t>(start - 1),
                                              static_cast<std::size_t>(total), 1);
        if (r != textdata::FreeRead::Ok) {
            freeReadFailed(r, err);
            passOn(err, "R2IVTX");
            return;
        }
    } else {
        QVINI2(unit, "qv", dim, array, start, total, 1, got, err);
        if (passOn(err, "R2IVTX")) return;
        if (got == 0) return;
    }
    done = 1;
}

namespace {

constexpr ChView RVTX = "R7RVTX";
using Sizes = std::array<int, MAXDIM>;

std::size_t at(std::int64_t k) { return static_cast<std::size_t>(k); }

// The sizes s1 to s7 from RDSZ; none may be negative.
bool takeSizes(std::span<const int> rdsz, int ndims, int start, Sizes& s, ChRef err) {
    if (ndims < 1 || ndims > MAXDIM || rdsz.size() < at(MAXDIM) || start < 1) {
        raiseInternal(err, "E-Invalid variable value", RVTX);
        return false;
    }
    for (int d = 0; d < MAXDIM; ++d) {
        s[at(d)] = rdsz[at(d)];
        if (s[at(d)] < 0) {
            raiseInternal(err, "E-Invalid variable value", RVTX);
            return false;
        }
    }
    return true;
}

// A file vector is one run, whatever the order, so its sizes beyond the
// first must be 1; everything else needs one of the three orders.
bool orderFits(bool vector, const Sizes& s, ChView dftopt, ChRef err) {
    if (vector) {
        for (int d = 1; d < MAXDIM; ++d) {
            if (s[at(d)] != 1) {
                raiseInternal(err, "E-Unexpected RDSZ(2..7)", RVTX);
                return false;
            }
        }
        return true;
    }
    const DataOrder order = dataOrderOf(dftopt);
    if (order == DataOrder::Col || order == DataOrder::Sheet || order == DataOrder::Row) return true;
    raiseInternal(err, "E- Bad value of data format option DFTOPT on file", RVTX);
    return false;
}

// Every entry the loops reach lies within the room.
bool roomFor(int start, const Sizes& s, int dim, std::span<const float> array, ChRef err) {
    if (start - 1 + product(s) <= dim && static_cast<std::uint64_t>(dim) <= array.size()) return true;
    raiseInternal(err, "E-Not enough room in array", RVTX);
    return false;
}

// One free-format read of n values, stride apart from array index first;
// false (reported) when the file did not deliver them.
bool freeRead(int unit, std::span<float> array, std::int64_t first, int n, int stride, ChRef err) {
    const auto r = textdata::freeReadReals(unit, array, at(first), at(n), at(stride));
    if (r == textdata::FreeRead::Ok) return true;
    freeReadFailed(r, err);
    passOn(err, RVTX);
    return false;
}

void readFileVector(int unit, bool sso, std::span<float> array, int dim, int start, int n, int& done, ChRef err) {
    if (sso) {
        if (freeRead(unit, array, start - 1, n, 1, err)) done = 1;
        return;
    }
    textdata::readRealRun(unit, dim, array, start, n, 1, done, err);
    passOn(err, RVTX);
}

// The runs of an array read as columns or rows, one run for each
// combination of the higher indices (the lowest of them fastest), each run
// prompted for at the terminal.  A run that is not read stops the reading.
class RunReader {
public:
    RunReader(int unit, int ndims, const Sizes& s, std::span<float> array, int dim, int start, ChRef err)
        : unit_(unit), ndims_(ndims), s_(s), array_(array), dim_(dim), base_(start - 1), err_(err) {}

    // Column order: i2 to i7 step, i2 fastest; a column holds s1 values.
    bool readColumns() {
        if (anyEmpty(1)) return true;
        do {
            if (unit_ == 0 && !promptColumn()) return false;
            if (!readRun(base_ + 1, s_[0], 1)) return false;
            base_ += s_[0];
        } while (advance(1));
        return true;
    }

    // Row order and spreadsheet form: i3 to i7 step, and within each of
    // their combinations the s1 rows of s2 values, s1 apart.
    bool readRows(bool sso) {
        if (anyEmpty(2)) return true;
        const int s1 = s_[0], s2 = s_[1];
        do {
            for (int i1 = 1; i1 <= s1; ++i1) {
                const std::int64_t p = base_ + i1;
                if (unit_ == 0 && !promptRow(i1)) return false;
                // A spreadsheet row comes in the free form, which may go on
                // over line ends; the terminal keeps to the run reader.
                const bool ok = sso && unit_ != 0 ? freeRead(unit_, array_, p - 1, s2, s1, err_) : readRun(p, s2, s1);
                if (!ok) return false;
            }
            base_ += std::int64_t{s1} * s2;
        } while (advance(2));
        return true;
    }

private:
    // A size of 0 beyond ndims leaves nothing to read.
    bool anyEmpty(int from) const {
        for (int d = from; d < MAXDIM; ++d)
            if (s_[at(d)] == 0) return true;
        return false;
    }

    // Steps the indices of dimensions `from` to 7 (the first fastest); false
    // after the last combination.
    bool advance(int from) {
        for (int d = from; d < MAXDIM; ++d) {
            if (++idx_[at(d)] <= s_[at(d)]) return true;
            idx_[at(d)] = 1;
        }
        return false;
    }

    bool readRun(std::int64_t first, int n, int stride) {
        int got = 0;
        textdata::readRealRun(unit_, dim_, array_, static_cast<int>(first), n, stride, got, err_);
        return !passOn(err_, RVTX) && got != 0;
    }

    bool promptColumn() {
        counts_[0] = s_[0];
        for (int d = 1; d < MAXDIM; ++d) firstPos_[at(d)] = idx_[at(d)];
        return prompt();
    }

    bool promptRow(int i1) {
        firstPos_[0] = i1;
        counts_[1] = s_[1];
        for (int d = 2; d < MAXDIM; ++d) firstPos_[at(d)] = idx_[at(d)];
        return prompt();
    }

    bool prompt() {
        Chars<200> where;
        int len = 0;
        QVCPSZ(ndims_, firstPos_, counts_, where, len, err_);
        if (!isErr(err_)) {
            const std::string text = " Please input the " + std::string(where.sub(0, at(len)).sv()) + " entries.";
            QVTO1("\\n%s", ChView(text), 0, err_);
        }
        return !passOn(err_, RVTX);
    }

    const int unit_;
    const int ndims_;
    const Sizes& s_;
    const std::span<float> array_;
    const int dim_;
    std::int64_t base_;
    ChRef err_;
    Sizes idx_{1, 1, 1, 1, 1, 1, 1};
    Sizes firstPos_{1, 1, 1, 1, 1, 1, 1};
    Sizes counts_{1, 1, 1, 1, 1, 1, 1};
};

}  // namespace

void R7RVTX(int unit, ChView dftopt, std::span<const int> rdsz, int ndims, std::span<float> array, int dim, int start,
            int& done, ChRef err) {
    done = 0;
    Sizes s{};
    if (!takeSizes(rdsz, ndims, start, s, err)) return;
    if (product(std::span<const int>(s).first(at(ndims))) == 0) {
        done = 1;
        return;
    }
    const bool vector = unit != 0 && ndims == 1;
    if (!orderFits(vector, s, dftopt, err) || !roomFor(start, s, dim, array, err)) return;
    const DataOrder order = dataOrderOf(dftopt);
    const bool sso = order == DataOrder::Sheet;
    if (vector) return readFileVector(unit, sso, array, dim, start, s[0], done, err);
    RunReader runs(unit, ndims, s, array, dim, start, err);
    if (order == DataOrder::Col ? runs.readColumns() : runs.readRows(sso)) done = 1;
}

}  // namespace zv
