#include "textdata/table7d.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <climits>
#include <string>

#include "runctl/entrycount.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/formatter.h"
#include "runctl/maxdim.h"
#include "runctl/numtext.h"
#include "textdata/argtext.h"

namespace zv {

namespace {

// Puts the numbers of template lines in use back as the caller had them.
class KeepCounts {
public:
    KeepCounts(TableTemplates& tpl, TableRun& run)
        : tpl_(tpl), run_(run), page_(tpl.page.used), footer_(tpl.footer.used), block_(tpl.block.used),
          firstBlock_(run.firstBlock) {}
    ~KeepCounts() {
        tpl_.page.used = page_;
        tpl_.footer.used = footer_;
        tpl_.block.used = block_;
        run_.firstBlock = firstBlock_;
    }
    KeepCounts(const KeepCounts&) = delete;
    KeepCounts& operator=(const KeepCounts&) = delete;

private:
    TableTemplates& tpl_;
    TableRun& run_;
    int page_, footer_, block_, firstBlock_;
};

bool digits(int v, std::string& out, ChRef err) {
    Chars<12> t;
    int k = 0;
    QVPITC(v, t, k, err);
    if (isErr(err)) return false;
    out.append(t.sub(0, static_cast<std::size_t>(k)).sv());
    return true;
}

// The page control of one table of a listing, from the caller's value.
int tableControl(int caller, bool first, bool last) {
    static constexpr int only[4] = {0, 1, 3, 3};
    static constexpr int firstOf[4] = {0, 1, 0, 1};
    static constexpr int lastOf[4] = {0, 0, 2, 2};
    if (caller < 0 || caller > 3) caller = 0;
    if (first && last) return only[caller];
    if (first) return firstOf[caller];
    if (last) return lastOf[caller];
    return 0;
}

// The caller's part must lie within the array and the values given.
bool checkArrayPart(std::size_t room, const std::array<int, MAXDIM>& dims, const std::array<int, MAXDIM>& sizes,
                    const std::array<int, MAXDIM>& starts, int nd, ChRef err) {
    bool sound = nd <= MAXDIM;
    for (int d = 0; d < MAXDIM && sound; ++d)
        sound = dims[d] >= 1 && sizes[d] >= 0 && starts[d] >= 1 &&
                static_cast<long long>(starts[d]) + sizes[d] - 1 <= dims[d];
    const auto cap = static_cast<std::int64_t>(std::min<std::size_t>(room, INT64_MAX / 2));
    sound = sound && entriesUpTo(dims, cap) <= cap;
    if (!sound) raise(err, "E-Check failure on inputs", "WR7DMT");
    return sound;
}

// The dimensions the submatrix lines name: the caller's number, or up to
// the last one whose size or start exceeds 1.
int namedDimensions(int nd, const std::array<int, MAXDIM>& sizes, const std::array<int, MAXDIM>& starts) {
    if (nd >= 1) return nd;
    nd = 0;
    for (int d = 0; d < MAXDIM; ++d)
        if (sizes[d] > 1 || starts[d] > 1) nd = d + 1;
    return nd;
}

// The array cut into tables: the running dimensions (size 2 or more), the
// first two of which are the rows and columns of every table, and the
// position reached in the others.
class ArrayListing {
public:
    ArrayListing(bool real, std::span<const float> reals, std::span<const std::int32_t> ints,
                 const std::array<int, MAXDIM>& dims, const std::array<int, MAXDIM>& sizes,
                 const std::array<int, MAXDIM>& starts, int nd, const TableWork& work, const ArrayLabels& labels,
                 const SetTable& sets)
        : real_(real),
          reals_(reals),
          ints_(ints),
          dims_(dims),
          sizes_(sizes),
          starts_(starts),
          nd_(nd),
          work_(work),
          labels_(labels),
          sets_(sets) {
        for (int d = 0; d < MAXDIM; ++d)
            if (sizes[d] >= 2) rd_[nrun_++] = d;
        for (int j = 0; j < nrun_; ++j) rank_[rd_[j]] = j + 1;
        r1_ = nrun_ >= 1 ? rd_[0] : -1;
        r2_ = nrun_ >= 2 ? rd_[1] : -1;
        nr_ = r1_ >= 0 ? sizes[r1_] : 1;
        nc_ = r2_ >= 0 ? sizes[r2_] : 1;
        entryStrides(dims, INT64_MAX / 2, stride_);
        for (int d = 0; d < MAXDIM; ++d) pos_[d] = starts[d];
    }

    // The argument text of the whole array, for the second submatrix line.
    bool wholeArgument(ChRef err) {
        if (!labels_.on) return true;
        const std::array<int, MAXDIM> zero{};
        QVSESZ(nd_, labels_.sets, zero, sets_.nsets, sets_.setNames, sets_.kinds, sets_.offsets, sets_.nelems,
               sets_.elements, wholeArg_, wholeLen_, err);
        return !passOn(err, "WR7DMT");
    }

    // The submatrix lines go after the caller's block heading lines.
    bool reserveSubmatrixLines(TableTemplates& tpl, ChRef message, ChRef err) {
        callerBlock_ = tpl.block.used;
        if (nd_ < 1) return true;
        const int extra = labels_.on ? 2 : 1;
        if (tpl.block.lines.entryLength() < 70) {
            message = "E-Matrix headers too short";
            raise(err, "E-Matrix headers too short", "WR7DMT");
            return false;
        }
        if (callerBlock_ < 0 || callerBlock_ + extra > static_cast<int>(tpl.block.lines.count())) {
            message = "E-Too many matrix headers already defined";
            raise(err, "E-Too many matrix headers already defined", "WR7DMT");
            return false;
        }
        tpl.block.used = callerBlock_ + extra;
        return true;
    }

    // Without work storage the caller's part is the whole array, read in
    // place; with it, one table must fit the storage.
    bool checkWork(ChRef err) const {
        if (!work_.use) {
            for (int d = 0; d < MAXDIM; ++d)
                if (sizes_[d] != dims_[d] || starts_[d] != 1) {
                    raiseInternal(err, "E-USEWK problem", "WR7DMT");
                    return false;
                }
            return true;
        }
        const long long need = static_cast<long long>(nr_) * nc_;
        const std::size_t have = real_ ? work_.reals.size() : work_.ints.size();
        INCPAR(static_cast<int>(std::min<long long>(need, INT_MAX)),
               static_cast<int>(std::min<std::size_t>(have, INT_MAX)), real_ ? work_.realName : work_.intName, err);
        return !passOn(err, "WR7DMT");
    }

    // One table for every combination of the dimensions after the first
    // two; the first and last tables open and close the listing's pages.
    void writeTables(ChView dtype, bool oneRow, PageOptions& page, TotalsOptions& totals, NumberFormat& format,
                     TableTemplates& tpl, TableRun& run, ChRef message, ChRef err) {
        const bool asRow = oneRow && nrun_ == 1;
        const int callerControl = page.control;
        const int callerFirstBlock = run.firstBlock;
        for (bool first = true;; first = false) {
            const bool last = lastCombination();
            std::span<const float> tr;
            std::span<const std::int32_t> ti;
            tableValues(tr, ti);
            if (!writeSubmatrixLines(tpl, err)) return;
            page.control = tableControl(callerControl, first, last);
            totals.firstRow = r1_ >= 0 ? starts_[r1_] : 1;
            totals.firstColumn = r2_ >= 0 ? starts_[r2_] : 1;
            MatrixLabels ml = matrixLabels();
            run.firstBlock = first ? callerFirstBlock : 0;
            if (asRow) {
                std::swap(ml.rowSet, ml.columnSet);
                std::swap(ml.rowElement, ml.columnElement);
                WR2DMT(dtype, tr, ti, 1, nr_, 1, nr_, 1, 1, page, totals, format, tpl, run, message, ml, sets_, err);
            } else {
                WR2DMT(dtype, tr, ti, nr_, nc_, nr_, nc_, 1, 1, page, totals, format, tpl, run, message, ml, sets_,
                       err);
            }
            if (passOn(err, "WR7DMT")) return;
            if (run.answer == 'f' && run.pause != 0) return;
            if (last) return;
            nextCombination();
        }
    }

private:
    bool lastCombination() const {
        for (int j = 2; j < nrun_; ++j)
            if (pos_[rd_[j]] < starts_[rd_[j]] + sizes_[rd_[j]] - 1) return false;
        return true;
    }

    // Counts the dimensions after the first two on, the earliest fastest.
    void nextCombination() {
        for (int j = 2; j < nrun_; ++j) {
            const int d = rd_[j];
            if (pos_[d] < starts_[d] + sizes_[d] - 1) {
                ++pos_[d];
                return;
            }
            pos_[d] = starts_[d];
        }
    }

    // The values of the current table, column by column: gathered into the
    // work storage, or the array itself when it is the whole table.
    void tableValues(std::span<const float>& tr, std::span<const std::int32_t>& ti) const {
        long long base = 0;
        for (int d = 0; d < MAXDIM; ++d) base += static_cast<long long>(pos_[d] - 1) * stride_[d];
        const auto n = static_cast<std::size_t>(nr_) * static_cast<std::size_t>(nc_);
        if (!work_.use) {
            const auto b = static_cast<std::size_t>(base);
            if (real_)
                tr = reals_.subspan(b, n);
            else
                ti = ints_.subspan(b, n);
            return;
        }
        const long long s1 = r1_ >= 0 ? stride_[r1_] : 0;
        const long long s2 = r2_ >= 0 ? stride_[r2_] : 0;
        for (int j = 0; j < nc_; ++j)
            for (int i = 0; i < nr_; ++i) {
                const auto from = static_cast<std::size_t>(base + i * s1 + j * s2);
                const auto to = static_cast<std::size_t>(j) * static_cast<std::size_t>(nr_) + i;
                if (real_)
                    work_.reals[to] = reals_[from];
                else
                    work_.ints[to] = ints_[from];
            }
        tr = std::span<const float>(work_.reals.data(), real_ ? n : 0);
        ti = std::span<const std::int32_t>(work_.ints.data(), real_ ? 0 : n);
    }

    // The positions of the table in the named dimensions: a range for the
    // rows and columns, a number for the others; with labels an element
    // number stands in place of the position.
    bool positionList(std::string& list, ChRef err) const {
        for (int d = 0; d < nd_; ++d) {
            const int el = labels_.on ? labels_.elements[d] : 0;
            const bool range = rank_[d] == 1 || rank_[d] == 2;
            const int from = el != 0 ? el : (range ? starts_[d] : pos_[d]);
            bool ok = digits(from, list, err);
            if (ok && range) {
                list += '-';
                ok = digits(from + sizes_[d] - 1, list, err);
            }
            if (!ok) {
                passOn(err, "WR7DMT");
                return false;
            }
            list += d + 1 < nd_ ? ", " : ")";
        }
        return true;
    }

    bool writeSubmatrixLines(TableTemplates& tpl, ChRef err) {
        if (nd_ < 1) return true;
        std::string list;
        if (!positionList(list, err)) return false;
        const auto slot = static_cast<std::size_t>(callerBlock_);
        if (!labels_.on) {
            line_ = "Next submatrix contains numbers from (" + list;
            tpl.block.lines[slot].assign(ChView(line_));
            return true;
        }
        std::array<int, MAXDIM> el = labels_.elements;
        for (int j = 2; j < nrun_; ++j) el[static_cast<std::size_t>(rd_[j])] = pos_[rd_[j]];
        Chars<80> arg;
        int argLen = 0;
        QVSESZ(nd_, labels_.sets, el, sets_.nsets, sets_.setNames, sets_.kinds, sets_.offsets, sets_.nelems,
               sets_.elements, arg, argLen, err);
        if (passOn(err, "WR7DMT")) return false;
        const std::string coef(labels_.coefficient.trimmed().sv());
        line_ = " Next submatrix contains numbers from " + coef +
                std::string(arg.sub(0, static_cast<std::size_t>(argLen)).sv()) + " part, which are";
        tpl.block.lines[slot].assign(ChView(line_));
        line_ = "  positions (" + list + " of " + coef +
                std::string(wholeArg_.sub(0, static_cast<std::size_t>(wholeLen_)).sv()) + ".";
        tpl.block.lines[slot + 1].assign(ChView(line_));
        return true;
    }

    // The sets and elements of the table's rows and columns.
    MatrixLabels matrixLabels() const {
        MatrixLabels ml;
        ml.on = labels_.on;
        if (r1_ >= 0) {
            ml.rowSet = labels_.sets[static_cast<std::size_t>(r1_)];
            ml.rowElement = labels_.elements[static_cast<std::size_t>(r1_)];
        }
        if (r2_ >= 0) {
            ml.columnSet = labels_.sets[static_cast<std::size_t>(r2_)];
            ml.columnElement = labels_.elements[static_cast<std::size_t>(r2_)];
        }
        return ml;
    }

    bool real_;
    std::span<const float> reals_;
    std::span<const std::int32_t> ints_;
    const std::array<int, MAXDIM>& dims_;
    const std::array<int, MAXDIM>& sizes_;
    const std::array<int, MAXDIM>& starts_;
    int nd_;
    const TableWork& work_;
    const ArrayLabels& labels_;
    const SetTable& sets_;

    int rd_[MAXDIM] = {};    // the running dimensions (0-based)
    int nrun_ = 0;
    int rank_[MAXDIM] = {};  // running rank of each dimension; 0: it does not run
    int r1_ = -1, r2_ = -1;  // the dimensions of the rows and columns
    int nr_ = 1, nc_ = 1;
    std::array<std::int64_t, MAXDIM> stride_{};
    int pos_[MAXDIM] = {};
    int callerBlock_ = 0;
    Chars<80> wholeArg_;
    int wholeLen_ = 0;
    std::string line_;
};

}  // namespace

void WR7DMT(ChView dtype, std::span<const float> reals, std::span<const std::int32_t> ints,
            const std::array<int, MAXDIM>& dims, const std::array<int, MAXDIM>& sizes,
            const std::array<int, MAXDIM>& starts, int nd, const TableWork& work, PageOptions& page,
            TotalsOptions& totals, NumberFormat& format, TableTemplates& tpl, TableRun& run, ChRef message,
            const ArrayLabels& labels, const SetTable& sets, bool oneRow, ChRef err) {
    bool real = false;
    if (!tableDataType(dtype, real, "WR7DMT", err)) return;
    KeepCounts keep(tpl, run);
    if (!checkArrayPart(real ? reals.size() : ints.size(), dims, sizes, starts, nd, err)) return;
    if (std::any_of(sizes.begin(), sizes.end(), [](int s) { return s == 0; })) {
        writeNoDataNote(run.unit, err);
        passOn(err, "WR7DMT");
        return;
    }
    ArrayListing listing(real, reals, ints, dims, sizes, starts, namedDimensions(nd, sizes, starts), work, labels,
                         sets);
    if (!listing.wholeArgument(err)) return;
    if (!listing.reserveSubmatrixLines(tpl, message, err)) return;
    if (!listing.checkWork(err)) return;
    listing.writeTables(dtype, oneRow, page, totals, format, tpl, run, message, err);
}

}  // namespace zv
