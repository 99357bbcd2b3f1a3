#include "textdata/table7d.h"

#include <algorithm>
#include <climits>
#include <string>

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

}  // namespace

void WR7DMT(ChView dtype, std::span<const float> reals, std::span<const std::int32_t> ints,
            const std::array<int, 7>& dims, const std::array<int, 7>& sizes, const std::array<int, 7>& starts, int nd,
            const TableWork& work, PageOptions& page, TotalsOptions& totals, NumberFormat& format,
            TableTemplates& tpl, TableRun& run, ChRef message, const ArrayLabels& labels, const SetTable& sets,
            bool oneRow, ChRef err) {
    const bool real = dtype.sameAs("r");
    if (!real && !dtype.sameAs("i")) {
        raiseInternal(err, "E-Unexpected DTYPE", "WR7DMT");
        return;
    }
    KeepCounts keep(tpl, run);

    // The caller's part of the array.
    unsigned long long count = 1;
    bool sound = nd <= MAXDIM;
    for (int d = 0; d < MAXDIM && sound; ++d) {
        sound = dims[d] >= 1 && sizes[d] >= 0 && starts[d] >= 1 &&
                static_cast<long long>(starts[d]) + sizes[d] - 1 <= dims[d];
        count *= static_cast<unsigned long long>(std::max(dims[d], 1));
        sound = sound && count <= (real ? reals.size() : ints.size());
    }
    if (!sound) {
        raise(err, "E-Check failure on inputs", "WR7DMT");
        return;
    }
    if (std::any_of(sizes.begin(), sizes.end(), [](int s) { return s == 0; })) {
        QVTOG("u", run.unit, "\\n\\n %s%s\\n", "\\x", "\\x", "This array has a zero dimension and hence",
              " contains no data.", " ", 0, 0, 0.0f, 0.0f, err);
        passOn(err, "WR7DMT");
        return;
    }

    // Running dimensions (0-based dimension numbers) and the dimensions shown.
    int rd[MAXDIM];
    int nrun = 0;
    for (int d = 0; d < MAXDIM; ++d)
        if (sizes[d] >= 2) rd[nrun++] = d;
    if (nd < 1) {
        nd = 0;
        for (int d = 0; d < MAXDIM; ++d)
            if (sizes[d] > 1 || starts[d] > 1) nd = d + 1;
    }
    // Running rank of each dimension: 0 for one that does not run.
    int rank[MAXDIM] = {};
    for (int j = 0; j < nrun; ++j) rank[rd[j]] = j + 1;

    // The argument text of the whole array.
    Chars<80> wholeArg;
    int wholeLen = 0;
    if (labels.on) {
        const std::array<int, 7> zero{};
        QVSESZ(nd, labels.sets, zero, sets.nsets, sets.setNames, sets.kinds, sets.offsets, sets.nelems,
               sets.elements, wholeArg, wholeLen, err);
        if (passOn(err, "WR7DMT")) return;
    }

    // Room for the submatrix lines.
    const int callerBlock = tpl.block.used;
    const int extra = labels.on ? 2 : 1;
    if (nd >= 1) {
        if (tpl.block.lines.entryLength() < 70) {
            message = "E-Matrix headers too short";
            raise(err, "E-Matrix headers too short", "WR7DMT");
            return;
        }
        if (callerBlock < 0 || callerBlock + extra > static_cast<int>(tpl.block.lines.count())) {
            message = "E-Too many matrix headers already defined";
            raise(err, "E-Too many matrix headers already defined", "WR7DMT");
            return;
        }
        tpl.block.used = callerBlock + extra;
    }

    // The table's shape and where its values come from.
    const int r1 = nrun >= 1 ? rd[0] : -1;
    const int r2 = nrun >= 2 ? rd[1] : -1;
    const int nr = r1 >= 0 ? sizes[r1] : 1;
    const int nc = r2 >= 0 ? sizes[r2] : 1;
    long long stride[MAXDIM];
    stride[0] = 1;
    for (int d = 1; d < MAXDIM; ++d) stride[d] = stride[d - 1] * dims[d - 1];
    if (!work.use) {
        for (int d = 0; d < MAXDIM; ++d)
            if (sizes[d] != dims[d] || starts[d] != 1) {
                raiseInternal(err, "E-USEWK problem", "WR7DMT");
                return;
            }
    } else {
        const long long need = static_cast<long long>(nr) * nc;
        const std::size_t have = real ? work.reals.size() : work.ints.size();
        INCPAR(static_cast<int>(std::min<long long>(need, INT_MAX)),
               static_cast<int>(std::min<std::size_t>(have, INT_MAX)), real ? work.realName : work.intName, err);
        if (passOn(err, "WR7DMT")) return;
    }
    const bool asRow = oneRow && nrun == 1;

    // The loops over running dimensions 3 onward, innermost first.
    int pos[MAXDIM];
    for (int d = 0; d < MAXDIM; ++d) pos[d] = starts[d];
    const int callerControl = page.control;
    const int callerFirstBlock = run.firstBlock;
    std::string line;
    bool first = true;
    for (;;) {
        bool last = true;
        for (int j = 2; j < nrun; ++j)
            if (pos[rd[j]] < starts[rd[j]] + sizes[rd[j]] - 1) last = false;

        // Where the table starts in the array.
        long long base = 0;
        for (int d = 0; d < MAXDIM; ++d) base += static_cast<long long>(pos[d] - 1) * stride[d];
        std::span<const float> tr;
        std::span<const std::int32_t> ti;
        if (work.use) {
            const long long s1 = r1 >= 0 ? stride[r1] : 0;
            const long long s2 = r2 >= 0 ? stride[r2] : 0;
            for (int j = 0; j < nc; ++j)
                for (int i = 0; i < nr; ++i) {
                    const auto from = static_cast<std::size_t>(base + i * s1 + j * s2);
                    const auto to = static_cast<std::size_t>(j) * static_cast<std::size_t>(nr) + i;
                    if (real)
                        work.reals[to] = reals[from];
                    else
                        work.ints[to] = ints[from];
                }
            tr = std::span<const float>(work.reals.data(), real ? static_cast<std::size_t>(nr) * nc : 0);
            ti = std::span<const std::int32_t>(work.ints.data(), real ? 0 : static_cast<std::size_t>(nr) * nc);
        } else {
            const auto b = static_cast<std::size_t>(base);
            const auto n = static_cast<std::size_t>(nr) * static_cast<std::size_t>(nc);
            if (real)
                tr = reals.subspan(b, n);
            else
                ti = ints.subspan(b, n);
        }

        // The submatrix lines.
        if (nd >= 1) {
            std::string list;
            for (int d = 0; d < nd; ++d) {
                // Its number or range; with labels an element number stands
                // in place of the position.
                const int el = labels.on ? labels.elements[d] : 0;
                const bool range = rank[d] == 1 || rank[d] == 2;
                const int from = el != 0 ? el : (range ? starts[d] : pos[d]);
                bool ok = digits(from, list, err);
                if (ok && range) {
                    list += '-';
                    ok = digits(from + sizes[d] - 1, list, err);
                }
                if (!ok) {
                    passOn(err, "WR7DMT");
                    return;
                }
                list += d + 1 < nd ? ", " : ")";
            }
            const auto slot = static_cast<std::size_t>(callerBlock);
            if (!labels.on) {
                line = "Next submatrix contains numbers from (" + list;
                tpl.block.lines[slot].assign(ChView(line));
            } else {
                std::array<int, 7> el = labels.elements;
                for (int j = 2; j < nrun; ++j) el[static_cast<std::size_t>(rd[j])] = pos[rd[j]];
                Chars<80> arg;
                int argLen = 0;
                QVSESZ(nd, labels.sets, el, sets.nsets, sets.setNames, sets.kinds, sets.offsets, sets.nelems,
                       sets.elements, arg, argLen, err);
                if (passOn(err, "WR7DMT")) return;
                const std::string coef(labels.coefficient.trimmed().sv());
                line = " Next submatrix contains numbers from " + coef +
                       std::string(arg.sub(0, static_cast<std::size_t>(argLen)).sv()) + " part, which are";
                tpl.block.lines[slot].assign(ChView(line));
                line = "  positions (" + list + " of " + coef +
                       std::string(wholeArg.sub(0, static_cast<std::size_t>(wholeLen)).sv()) + ".";
                tpl.block.lines[slot + 1].assign(ChView(line));
            }
        }

        page.control = tableControl(callerControl, first, last);
        totals.firstRow = r1 >= 0 ? starts[r1] : 1;
        totals.firstColumn = r2 >= 0 ? starts[r2] : 1;
        MatrixLabels ml;
        ml.on = labels.on;
        if (r1 >= 0) {
            ml.rowSet = labels.sets[static_cast<std::size_t>(r1)];
            ml.rowElement = labels.elements[static_cast<std::size_t>(r1)];
        }
        if (r2 >= 0) {
            ml.columnSet = labels.sets[static_cast<std::size_t>(r2)];
            ml.columnElement = labels.elements[static_cast<std::size_t>(r2)];
        }
        run.firstBlock = first ? callerFirstBlock : 0;
        if (asRow) {
            std::swap(ml.rowSet, ml.columnSet);
            std::swap(ml.rowElement, ml.columnElement);
            WR2DMT(dtype, tr, ti, 1, nr, 1, nr, 1, 1, page, totals, format, tpl, run, message, ml, sets, err);
        } else {
            WR2DMT(dtype, tr, ti, nr, nc, nr, nc, 1, 1, page, totals, format, tpl, run, message, ml, sets, err);
        }
        if (passOn(err, "WR7DMT")) return;
        if (run.answer == 'f' && run.pause != 0) return;

        // The next combination.
        if (last) break;
        first = false;
        for (int j = 2; j < nrun; ++j) {
            const int d = rd[j];
            if (pos[d] < starts[d] + sizes[d] - 1) {
                ++pos[d];
                break;
            }
            pos[d] = starts[d];
        }
    }
}

}  // namespace zv
