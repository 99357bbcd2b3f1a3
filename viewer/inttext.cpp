/*
 * Reads or writes a part of a column-major integer matrix in the text data and spreadsheet forms.
 * RWI2TX checks the action and the part's bounds and lets TXPHMD settle the form and the amount of
 * data. It then reads through R2IATX or writes through writeText or writeSheet, and reports the
 * transfer to a file when asked. writeText puts a row or a column out as one run of QVOAIE lines,
 * and a true matrix as a submatrix head from TXSMHD followed by one run per column or per row.
 * Part carries the matrix and the part's bounds, and Labels carries the set information handed to
 * every run.
 */
#include "viewer/inttext.h"

#include <array>
#include <cstdint>

#include "hafile/array7.h"
#include "runctl/errtext.h"
#include "runctl/maxdim.h"
#include "textdata/amountwrite.h"
#include "textdata/datadialog.h"
#include "viewer/intlines.h"
#include "viewer/intread.h"
#include "viewer/intsheet.h"
#include "viewer/outforms.h"
#include "viewer/submathead.h"

namespace zv {

namespace {

constexpr ChView NAME = "RWI2TX";

// The integer matrix and the part of it in hand.
struct Part {
    std::span<int> matrix;
    int d1, d2, sr, sc, nrows, ncols;
    // 1-based index of element (r, c) of the part.
    int at(int r, int c) const { return int(std::int64_t{sc - 1 + c - 1} * d1 + (sr - 1 + r)); }
    // No row or column to write, however many of the other it has.
    bool noEntries() const { return nrows == 0 || ncols == 0; }
    // The declared element count d1 * d2, no more than the span holds.
    int capacity() const { return int(std::min<std::int64_t>(std::int64_t{d1} * d2, std::int64_t(matrix.size()))); }
};

struct Labels {
    bool on;
    bool names;
    std::span<const int> setno;  // dimensions 1 and 2
    int nst;
    ChListView kinds;
    std::span<const int> elad;
    int elemCapacity;
    ChListView stel;
    // The set number of dimension 1 or 2, or 0 when setno is shorter; dim must be at least 1.
    int set(int dim) const { return std::size_t(dim) <= setno.size() ? setno[std::size_t(dim - 1)] : 0; }
};

void run(int unit, const Part& p, const Labels& l, int first, int count, int stride, bool always, ChView fixcode,
         ChView labcode, int fixset, int fixpos, int labset, ChRef err) {
    // Destination "u" lets unit 0 stand for the terminal.
    QVOAIE("u", unit, p.capacity(), p.matrix, first, count, stride, l.on, l.names, always, fixcode, labcode, fixset,
           fixpos, labset, l.nst, l.kinds, l.elad, l.elemCapacity, l.stel, err);
}

void head(int unit, int lastLong, const Labels& l, ChView coef, ChView argSep, const Part& p, ChListView setnames,
          ChRef err) {
    // Index 0 of setno stays 0, with dimensions 1 and 2 after it. No positions are fixed, the two
    // dimensions map in order, and the part's row and column counts are their effective sizes.
    std::array<int, MAXDIM + 1> setno{0, l.set(1), l.set(2)};
    std::array<int, MAXDIM + 1> positions{};
    const std::array<int, 2> map{1, 2};
    const std::array<int, 2> eff{p.nrows, p.ncols};
    TXSMHD(unit, lastLong, l.names ? 1 : 0, coef, argSep, setno, positions, map, eff, l.nst, setnames, l.kinds,
           l.elad, l.elemCapacity, l.stel, err);
}

void writeText(int unit, bool col, int lastLong, const Part& p, const Labels& l, ChView coef, ChView argSep,
               ChListView setnames, ChRef err) {
    // A part with no rows or no columns writes nothing, not even a head.
    if (p.noEntries()) return;
    if (p.nrows == 1) {
        // A single row runs along the columns with stride d1 and always gets a label line,
        // labelled by dimension 2's set. The exception is a single element, where labset 0 drops
        // the label lines.
        run(unit, p, l, p.at(1, 1), p.ncols, p.d1, true, " ", " ", 0, 0, p.ncols == 1 ? 0 : l.set(2), err);
        return;
    }
    if (p.ncols == 1) {
        // A single column runs down with stride 1 and is labelled by dimension 1's set.
        run(unit, p, l, p.at(1, 1), p.nrows, 1, true, " ", " ", 0, 0, l.set(1), err);
        return;
    }
    head(unit, lastLong, l, coef, argSep, p, setnames, err);
    if (passOn(err, NAME)) return;
    const int n = col ? p.ncols : p.nrows;
    // Each run is labelled by the other dimension. Only the first run has always set, so later
    // runs get label lines only when they are longer than five. The fixed position is counted in
    // the whole matrix: sc 3 and j 2 give column 4.
    for (int j = 1; j <= n && !isErr(err); ++j) {
        if (col)
            run(unit, p, l, p.at(1, j), p.nrows, 1, j == 1, "2", "1", l.set(2), p.sc + j - 1, l.set(1), err);
        else
            run(unit, p, l, p.at(j, 1), p.ncols, p.d1, j == 1, "1", "2", l.set(1), p.sr + j - 1, l.set(2), err);
    }
}

void writeSheet(int unit, const Part& p, ChView sep, int recl, int& success, ChRef err) {
    // Spreadsheet lines can only go to a file.
    if (unit == 0) {
        raiseInternal(err, "E-Spreadsheet to terminal not allowed", NAME);
        return;
    }
    if (p.noEntries()) return;
    if (p.nrows == 1) {
        TXWISS(unit, p.capacity(), p.matrix, p.at(1, 1), p.ncols, p.d1, recl, sep, success, err);
        return;
    }
    if (p.ncols == 1) {
        TXWISS(unit, p.capacity(), p.matrix, p.at(1, 1), p.nrows, 1, recl, sep, success, err);
        return;
    }
    success = 1;
    // One TXWISS call per row, stopping at the first failed write or error; success starts at 1,
    // so rows that all succeed leave it at 1.
    for (int i = 1; i <= p.nrows && success != 0 && !isErr(err); ++i)
        TXWISS(unit, p.capacity(), p.matrix, p.at(i, 1), p.ncols, p.d1, recl, sep, success, err);
}

}  // namespace

void RWI2TX(ChView acttp, int unit, ChRef dftopt, int lastLong, std::span<int> matrix, ChView sep, int recl,
            int d1, int d2, int sr, int sc, int nrows, int ncols, int noLabels, int hasSets, ChView coef,
            std::span<const int> setno, int nst, ChListView setnames, ChListView kinds, std::span<const int> elad,
            int elemCapacity, ChListView stel, int report, int& success, int withName, ChView header,
            ChView longName, ChRef err) {
    success = 1;
    // ACTTP must be exactly "r" or "w".
    const bool read = acttp.size() == 1 && acttp[0] == 'r';
    if (!read && !(acttp.size() == 1 && acttp[0] == 'w')) {
        raiseInternal(err, "E-Unexpected ACTTP", NAME);
        return;
    }
    if (sr < 1 || sc < 1) {
        raiseInternal(err, "E-Start pos error", NAME);
        return;
    }
    // The part must end within the declared sizes, and d1 * d2, reckoned in 64 bits, must fit in
    // the span.
    if (d1 < sr - 1 + nrows || d2 < sc - 1 + ncols || nrows < 0 || ncols < 0 ||
        std::int64_t{d1} * d2 > std::int64_t(matrix.size())) {
        raise(err, "E-End pos error", NAME);
        return;
    }
    const OutputForm* form = outputForm(dftopt);
    const bool sheet = form != nullptr && form->sheet;
    // When the spreadsheet form uses a comma as its data separator, heads separate their arguments
    // with ':' so the two do not clash.
    const char argSep = sheet && sep.size() > 0 && sep[0] == ',' ? ':' : ',';
    const std::array<int, MAXDIM> sizes{nrows, ncols, 1, 1, 1, 1, 1};
    int size1 = 0;
    // size1 turns 1 when one of the first lastLong sizes (at most two) is 1: nrows 1 with ncols 4
    // and lastLong 2 gives 1.
    for (int d = 0; d < lastLong && d < 2; ++d)
        if (sizes[std::size_t(d)] == 1) size1 = 1;
    // Labels are used only when lastLong is positive and noLabels is 0.
    const int labelFlag = lastLong > 0 && noLabels == 0 ? 1 : 0;

    std::array<int, MAXDIM> eff{}, map{};
    int neff = 0, readmode = 0, writemode = 0, terminal = 0, exact = 0, done = 0;
    TXPHMD(acttp, unit, "i", 1, 0, dftopt, sep, 0, size1, sizes, readmode, writemode, terminal, eff, neff, map,
           hasSets, exact, done, withName, header, longName, err);
    if (passOn(err, NAME)) return;
    // When TXPHMD returns done 0, the routine ends with success 0 before anything is read or
    // written.
    if (done == 0) {
        success = 0;
        return;
    }
    const Part p{matrix, d1, d2, sr, sc, nrows, ncols};
    if (read) {
        if (unit == 0) {
            // At the terminal, TXORTR is called with the effective dimension count and the order
            // before the values are read.
            TXORTR(neff, dftopt, err);
            if (passOn(err, NAME)) return;
        }
        // The first two effective sizes serve as the file's amount-of-data sizes.
        R2IATX(unit, d1, d2, matrix, sr, sc, nrows, ncols, neff, eff[0], eff[1], dftopt, success, err);
        if (passOn(err, NAME) || success == 0) return;
    } else if (form != nullptr && form->textData) {
        const Labels l{labelFlag != 0, hasSets != 0, setno, nst, kinds, elad, elemCapacity, stel};
        writeText(unit, form->columnOrder, lastLong, p, l, coef, ChView(&argSep, 1), setnames, err);
        if (passOn(err, NAME)) return;
    } else {
        writeSheet(unit, p, sep, recl, success, err);
        if (passOn(err, NAME) || success == 0) return;
    }
    // The transfer is reported only after it succeeded, only for a file, and only when report is
    // set.
    if (unit != 0 && report != 0) {
        RPRWHS(read ? "r" : "w", "i", neff, eff, false, "    ", 78, err);
        passOn(err, NAME);
    }
}

}  // namespace zv
