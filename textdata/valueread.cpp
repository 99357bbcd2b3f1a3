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
    const bool col = dftopt.sameAs("col"), row = dftopt.sameAs("row"), sso = dftopt.sameAs("sso");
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

void R7RVTX(int unit, ChView dftopt, std::span<const int> rdsz, int ndims, std::span<float> array, int dim,
            int start, int& done, ChRef err) {
    done = 0;
    if (ndims < 1 || ndims > MAXDIM || rdsz.size() < static_cast<std::size_t>(MAXDIM) || start < 1) {
        raiseInternal(err, "E-Invalid variable value", "R7RVTX");
        return;
    }
    std::array<int, MAXDIM> s{};
    for (int d = 0; d < MAXDIM; ++d) {
        s[static_cast<std::size_t>(d)] = rdsz[static_cast<std::size_t>(d)];
        if (s[static_cast<std::size_t>(d)] < 0) {
            raiseInternal(err, "E-Invalid variable value", "R7RVTX");
            return;
        }
    }
    if (product(std::span<const int>(s).first(static_cast<std::size_t>(ndims))) == 0) {
        done = 1;
        return;
    }
    const bool col = dftopt.sameAs("col"), sso = dftopt.sameAs("sso");
    const bool vector = unit != 0 && ndims == 1;
    if (vector) {
        for (int d = 1; d < MAXDIM; ++d) {
            if (s[static_cast<std::size_t>(d)] != 1) {
                raiseInternal(err, "E-Unexpected RDSZ(2..7)", "R7RVTX");
                return;
            }
        }
    } else if (!col && !sso && !dftopt.sameAs("row")) {
        raiseInternal(err, "E- Bad value of data format option DFTOPT on file", "R7RVTX");
        return;
    }
    // Every entry the loops reach lies within the room.
    if (start - 1 + product(s) > dim || static_cast<std::uint64_t>(dim) > array.size()) {
        raiseInternal(err, "E-Not enough room in array", "R7RVTX");
        return;
    }
    const int s1 = s[0], s2 = s[1];

    if (vector) {
        if (sso) {
            const auto r = textdata::freeReadReals(unit, array, static_cast<std::size_t>(start - 1),
                                                   static_cast<std::size_t>(s1), 1);
            if (r != textdata::FreeRead::Ok) {
                freeReadFailed(r, err);
                passOn(err, "R7RVTX");
                return;
            }
            done = 1;
            return;
        }
        textdata::readRealRun(unit, dim, array, start, s1, 1, done, err);
        passOn(err, "R7RVTX");
        return;
    }

    // The prompt of one row or column at the terminal.
    std::array<int, MAXDIM> firstPos{1, 1, 1, 1, 1, 1, 1};
    std::array<int, MAXDIM> counts{1, 1, 1, 1, 1, 1, 1};
    auto prompt = [&]() {
        Chars<200> where;
        int len = 0;
        QVCPSZ(ndims, firstPos, counts, where, len, err);
        if (isErr(err)) return;
        const std::string text =
            " Please input the " + std::string(where.sub(0, static_cast<std::size_t>(len)).sv()) + " entries.";
        QVTO1("\\n%s", ChView(text), 0, err);
    };
    // Steps the indices of dimensions `from` to 7 (the first fastest); false
    // after the last combination.
    std::array<int, MAXDIM> idx{1, 1, 1, 1, 1, 1, 1};
    auto next = [&](int from) {
        for (int d = from; d < MAXDIM; ++d) {
            const auto k = static_cast<std::size_t>(d);
            if (++idx[k] <= s[k]) return true;
            idx[k] = 1;
        }
        return false;
    };
    auto anyEmpty = [&](int from) {
        for (int d = from; d < MAXDIM; ++d)
            if (s[static_cast<std::size_t>(d)] == 0) return true;
        return false;
    };

    int got = 0;
    std::int64_t base = start - 1;
    if (col) {
        if (!anyEmpty(1)) {
            do {
                if (unit == 0) {
                    counts[0] = s1;
                    for (int d = 1; d < MAXDIM; ++d) firstPos[static_cast<std::size_t>(d)] = idx[static_cast<std::size_t>(d)];
                    prompt();
                    if (passOn(err, "R7RVTX")) return;
                }
                textdata::readRealRun(unit, dim, array, static_cast<int>(base + 1), s1, 1, got, err);
                if (passOn(err, "R7RVTX")) return;
                if (got == 0) return;
                base += s1;
            } while (next(1));
        }
    } else if (!anyEmpty(2)) {
        do {
            for (int i1 = 1; i1 <= s1; ++i1) {
                const std::int64_t p = base + i1;
                if (unit == 0) {
                    firstPos[0] = i1;
                    counts[1] = s2;
                    for (int d = 2; d < MAXDIM; ++d) firstPos[static_cast<std::size_t>(d)] = idx[static_cast<std::size_t>(d)];
                    prompt();
                    if (passOn(err, "R7RVTX")) return;
                }
                if (sso && unit != 0) {
                    const auto r = textdata::freeReadReals(unit, array, static_cast<std::size_t>(p - 1),
                                                           static_cast<std::size_t>(s2), static_cast<std::size_t>(s1));
                    if (r != textdata::FreeRead::Ok) {
                        freeReadFailed(r, err);
                        passOn(err, "R7RVTX");
                        return;
                    }
                } else {
                    textdata::readRealRun(unit, dim, array, static_cast<int>(p), s2, s1, got, err);
                    if (passOn(err, "R7RVTX")) return;
                    if (got == 0) return;
                }
            }
            base += std::int64_t{s1} * s2;
        } while (next(2));
    }
    done = 1;
}

}  // namespace zv
