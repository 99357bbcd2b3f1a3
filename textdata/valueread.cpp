#include "textdata/valueread.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "runctl/entrycount.h"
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

constexpr ChView IVTX = "R2IVTX";
constexpr ChView RVTX = "R7RVTX";
constexpr std::int64_t HUGE_COUNT = std::numeric_limits<std::int64_t>::max() / 4;
using Sizes = std::array<int, MAXDIM>;

std::size_t at(std::int64_t k) { return static_cast<std::size_t>(k); }

// The entries of these sizes, at most HUGE_COUNT + 1.
std::int64_t product(std::span<const int> sizes) { return entriesUpTo(sizes, HUGE_COUNT); }

// Every entry the reads reach, up to position last, lies within the room.
bool roomFor(std::int64_t last, int dim, std::size_t room, ChView name, ChRef err) {
    if (last <= dim && static_cast<std::uint64_t>(dim) <= room) return true;
    raiseInternal(err, "E-Not enough room in array", name);
    return false;
}

// One run of n values from position first on, stride apart, by the numeric
// readers; false when it was not read (an error, or done 0).
bool readRun(int unit, int dim, std::span<int> array, std::int64_t first, int n, int stride, ChView name,
             ChRef err) {
    int got = 0;
    QVINI2(unit, "qv", dim, array, static_cast<int>(first), n, stride, got, err);
    return !passOn(err, name) && got != 0;
}

bool readRun(int unit, int dim, std::span<float> array, std::int64_t first, int n, int stride, ChView name,
             ChRef err) {
    int got = 0;
    textdata::readRealRun(unit, dim, array, static_cast<int>(first), n, stride, got, err);
    return !passOn(err, name) && got != 0;
}

textdata::FreeRead freeReadValues(int unit, std::span<int> array, std::int64_t first, int n, int stride) {
    return textdata::freeReadInts(unit, array, at(first), at(n), at(stride));
}

textdata::FreeRead freeReadValues(int unit, std::span<float> array, std::int64_t first, int n, int stride) {
    return textdata::freeReadReals(unit, array, at(first), at(n), at(stride));
}

// One free-format read of n values, stride apart from array index first;
// false (reported) when the file did not deliver them.
template <class T>
bool freeRead(int unit, std::span<T> array, std::int64_t first, int n, int stride, ChView name, ChRef err) {
    const auto r = freeReadValues(unit, array, first, n, stride);
    if (r == textdata::FreeRead::Ok) return true;
    QVTO1(r == textdata::FreeRead::End ? ChView("\\n  End of file reached unexpectedly while reading %s")
                                       : ChView("\\n  There was an error reading %s"),
          "data from a text file.", 0, err);
    passOn(err, name);
    return false;
}

// All n values as one run from position start on: from a file in the
// spreadsheet form one free-format read, else the numeric readers, which
// at the terminal ask for them with one prompt.
template <class T>
void readVector(int unit, bool sso, std::span<T> array, int dim, int start, int n, ChView name, int& done,
                ChRef err) {
    if (unit == 0) {
        QVTO1("\\n Please input %i entries ", " ", n, err);
        if (passOn(err, name)) return;
    }
    const bool ok = sso && unit != 0 ? freeRead(unit, array, start - 1, n, 1, name, err)
                                     : readRun(unit, dim, array, start, n, 1, name, err);
    if (ok) done = 1;
}

// How the runs are asked for at the terminal: by their positions in the
// array ("(1-5, 2, 3)"), or as the columns and rows of a matrix.
enum class Prompts { Positions, Matrix };

// The runs of an array read as columns or rows, one run for each
// combination of the higher indices (the lowest of them fastest), each run
// prompted for at the terminal.  A run that is not read stops the reading.
template <class T>
class RunReader {
public:
    RunReader(int unit, int ndims, const Sizes& s, std::span<T> array, int dim, int start, ChView name,
              Prompts prompts, ChRef err)
        : unit_(unit), ndims_(ndims), s_(s), array_(array), dim_(dim), base_(start - 1), name_(name),
          prompts_(prompts), err_(err) {}

    // Column order: i2 to i7 step, i2 fastest; a column holds s1 values.
    bool readColumns() {
        if (anyEmpty(1)) return true;
        do {
            if (unit_ == 0 && !promptColumn()) return false;
            if (!readRun(unit_, dim_, array_, base_ + 1, s_[0], 1, name_, err_)) return false;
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
                const bool ok = sso && unit_ != 0 ? freeRead(unit_, array_, p - 1, s2, s1, name_, err_)
                                                  : readRun(unit_, dim_, array_, p, s2, s1, name_, err_);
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

    bool promptColumn() {
        if (prompts_ == Prompts::Matrix) return matrixPrompt(" column %i of this matrix.", s_[0], idx_[1]);
        counts_[0] = s_[0];
        for (int d = 1; d < MAXDIM; ++d) firstPos_[at(d)] = idx_[at(d)];
        return positionPrompt();
    }

    bool promptRow(int i1) {
        if (prompts_ == Prompts::Matrix) return matrixPrompt(" row %i of this matrix.", s_[1], i1);
        firstPos_[0] = i1;
        counts_[1] = s_[1];
        for (int d = 2; d < MAXDIM; ++d) firstPos_[at(d)] = idx_[at(d)];
        return positionPrompt();
    }

    bool matrixPrompt(ChView which, int n, int k) {
        QVTO2("\\n Please input the %i entries in", which, " ", " ", n, k, err_);
        return !passOn(err_, name_);
    }

    bool positionPrompt() {
        Chars<200> where;
        int len = 0;
        QVCPSZ(ndims_, firstPos_, counts_, where, len, err_);
        if (!isErr(err_)) {
            const std::string text = " Please input the " + std::string(where.sub(0, at(len)).sv()) + " entries.";
            QVTO1("\\n%s", ChView(text), 0, err_);
        }
        return !passOn(err_, name_);
    }

    const int unit_;
    const int ndims_;
    const Sizes& s_;
    const std::span<T> array_;
    const int dim_;
    std::int64_t base_;
    const ChView name_;
    const Prompts prompts_;
    ChRef err_;
    Sizes idx_ = ALL_ONES;
    Sizes firstPos_ = ALL_ONES;
    Sizes counts_ = ALL_ONES;
};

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

// The order, the start and the sizes of an integer matrix.
bool matrixFits(ChView dftopt, int start, int nrows, int ncols, ChRef err) {
    const DataOrder order = dataOrderOf(dftopt);
    if (order != DataOrder::Col && order != DataOrder::Row && order != DataOrder::Sheet) {
        raiseInternal(err, "E-Unexpected DFTOPT", IVTX);
        return false;
    }
    if (start < 1 || nrows < 0 || ncols < 0) {
        raiseInternal(err, "E-Invalid variable value", IVTX);
        return false;
    }
    return true;
}

}  // namespace

void R2IVTX(int unit, int dim, std::span<int> array, int start, int ndims, int nrows, int ncols, ChView dftopt,
            int& done, ChRef err) {
    done = 0;
    if (!matrixFits(dftopt, start, nrows, ncols, err)) return;
    if (!roomFor(start - 1 + std::int64_t{nrows} * ncols, dim, array.size(), IVTX, err)) return;
    // A file holds no value of a matrix with no entries, however many rows
    // or columns of none it has; the terminal still asks for its 0 entries.
    if (unit != 0 && (nrows == 0 || ncols == 0)) {
        done = 1;
        return;
    }
    const DataOrder order = dataOrderOf(dftopt);
    const bool sso = order == DataOrder::Sheet;
    // The terminal asks for a single row or column as for a vector.
    const bool matrix = unit == 0 ? nrows > 1 && ncols > 1 : ndims == 2;
    if (!matrix) return readVector(unit, sso, array, dim, start, nrows * ncols, IVTX, done, err);
    const Sizes s{nrows, ncols, 1, 1, 1, 1, 1};
    RunReader<int> runs(unit, 2, s, array, dim, start, IVTX, Prompts::Matrix, err);
    if (order == DataOrder::Col ? runs.readColumns() : runs.readRows(sso)) done = 1;
}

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
    if (!orderFits(vector, s, dftopt, err)) return;
    if (!roomFor(start - 1 + product(s), dim, array.size(), RVTX, err)) return;
    const DataOrder order = dataOrderOf(dftopt);
    const bool sso = order == DataOrder::Sheet;
    if (vector) return readVector(unit, sso, array, dim, start, s[0], RVTX, done, err);
    RunReader<float> runs(unit, ndims, s, array, dim, start, RVTX, Prompts::Positions, err);
    if (order == DataOrder::Col ? runs.readColumns() : runs.readRows(sso)) done = 1;
}

}  // namespace zv
