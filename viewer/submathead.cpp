/*
 * TXSMHD writes the comment head of one 2-dimensional submatrix of text output, as one or two
 * lines through writeComment. It first marks the row and column dimensions as running (-1) in the
 * caller's positions. Without sets, QVCPSZ gives the submatrix's position and the effective sizes
 * are printed as ranges. With sets, QVSES2 builds the coefficient's argument list, and the sets of
 * the row and column dimensions are named. withPluses pads each finished line with "+" up to
 * column 78.
 */
#include "viewer/submathead.h"

#include <string>

#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/maxdim.h"
#include "runctl/numtext.h"
#include "textdata/argtext.h"

namespace zv {

namespace {

constexpr ChView NAME = "TXSMHD";
// Heads are filled with "+" up to this column.
constexpr std::size_t HEAD_END = 78;

void putLine(int unit, const std::string& line, ChRef err) {
    writeComment("u", unit, "%t", "\\x", "\\x", ChView(line), " ", " ", err);
}

// The blank is always added, and the padding only fills short lines: a 70-character line becomes
// 71 with the blank, then gets 7 "+" signs. A line of 78 or more characters keeps its length plus
// the blank.
std::string withPluses(std::string line) {
    line += ' ';
    if (line.size() < HEAD_END) line.resize(HEAD_END, '+');
    return line;
}

// A set number outside 1..count, including 0 for "no dimension", gives an empty name instead of an
// out-of-range index.
std::string setName(ChListView setnames, int dim) {
    if (dim < 1 || std::size_t(dim) > setnames.count()) return "";
    return std::string(setnames[std::size_t(dim - 1)].trimmed().sv());
}

}  // namespace

void TXSMHD(int unit, int lastLong, int hasSets, ChView coef, ChView argSep, std::span<const int, MAXDIM + 1> setno,
            std::span<int, MAXDIM + 1> positions, std::span<const int> map, std::span<const int> effSizes, int nst,
            ChListView setnames, ChListView kinds, std::span<const int> elad, int elemCapacity, ChListView stel,
            ChRef err) {
    // A missing map entry gives 0, which the range checks below skip, so positions is then left
    // unchanged for that dimension.
    const int rowDim = map.size() > 0 ? map[0] : 0;
    const int colDim = map.size() > 1 ? map[1] : 0;
    if (rowDim >= 1 && rowDim <= MAXDIM) positions[std::size_t(rowDim)] = -1;
    if (colDim >= 1 && colDim <= MAXDIM) positions[std::size_t(colDim)] = -1;
    // A missing effective size is printed as 1, as in "%1=1-1".
    const std::string rows = std::to_string(effSizes.size() > 0 ? effSizes[0] : 1);
    const std::string cols = std::to_string(effSizes.size() > 1 ? effSizes[1] : 1);

    if (hasSets == 0) {
        const std::array<int, MAXDIM> counts = ALL_ONES;
        Chars<80> p;
        int plen = 0;
        // With all counts 1, the text names the single position of every non-running dimension, up
        // to the last long dimension (at least 1).
        QVCPSZ(std::max(lastLong, 1), positions.subspan(1), counts, p, plen, err);
        if (passOn(err, NAME)) return;
        const std::string head = " ! The " + std::string(p.view().sub(0, std::size_t(plen)).sv()) +
                                 " submatrix with %1=1-" + rows + ", %2=1-" + cols + ".";
        // The head must leave room for the blank added by withPluses.
        if (head.size() > 71) {
            raiseInternal(err, "E-Line too long", NAME);
            return;
        }
        putLine(unit, withPluses(head), err);
        passOn(err, NAME);
        return;
    }

    Chars<200> a;
    int alen = 0;
    QVSES2(std::min(std::max(lastLong, 1), MAXDIM), argSep, setno.subspan(1), positions.subspan(1), nst, setnames,
           kinds, elad, elemCapacity, stel, a, alen, err);
    if (passOn(err, NAME)) return;
    const std::string first = " ! The matrix " + std::string(coef.trimmed().sv()) +
                              std::string(a.view().sub(0, std::size_t(alen)).sv());
    // setno is indexed by the array dimension numbers; a row or column dimension of 0 uses
    // setno[0], and setName turns that into an empty name.
    const std::string rest = " with %1 in " + setName(setnames, setno[std::size_t(rowDim)]) + " and %2 in " +
                             setName(setnames, setno[std::size_t(colDim)]) + ".";
    // A combined head over 72 characters is split: the coefficient line goes out unpadded, and the
    // "with ..." part goes on a second comment line padded with pluses.
    if (first.size() + rest.size() > 72) {
        putLine(unit, first, err);
        if (!isErr(err)) putLine(unit, withPluses(" ! " + rest), err);
    } else {
        putLine(unit, withPluses(first + rest), err);
    }
    passOn(err, NAME);
}

}  // namespace zv
