/*
 * Writes a real array of up to seven dimensions as text data or spreadsheet lines, or reads one
 * back from text data, with RWR7TX as the single entry point. RWR7TX checks its arguments and
 * gathers them into a Storage (where the values are), an AmountLine (the amount-of-data line) and,
 * for writing, a Writer. Both actions first write or read the amount-of-data line, which gives the
 * effective shape, and then check the room in the vector. The values pass through the vector,
 * copied to or from the declared array when avch is "a". Writing splits the shape into
 * rows×columns submatrices, which follow one another in the vector and are each followed by a
 * blank line.
 */
#include "viewer/realtext.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "hafile/array7.h"
#include "platform/numedit.h"
#include "platform/units.h"
#include "runctl/entrycount.h"
#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/maxdim.h"
#include "runctl/numtext.h"
#include "textdata/amountwrite.h"
#include "textdata/datadialog.h"
#include "textdata/valueread.h"
#include "textdata/valuewrite.h"
#include "viewer/outforms.h"
#include "viewer/submathead.h"

namespace zv {

namespace {

// Used for tracing errors and as the routine name in the room messages.
constexpr ChView NAME = "RWR7TX";
constexpr int G15 = plat::G15_WIDTH;

using Sizes = std::array<int, MAXDIM>;

// The entries of these sizes, 0 when any is 0 (held beyond every vector:
// sizes that promise more never fit).
std::int64_t product(std::span<const int> sizes) { return entriesUpTo(sizes, INT64_MAX / 2); }

// The shape of the array as the amount-of-data line shows it: the effective
// sizes, their count and the array dimension of each (index 0: none).
struct Shape {
    // Until the amount-of-data line fills it, the shape is a single effective dimension of size 1.
    Sizes eff = ALL_ONES;
    int neff = 1;
    std::array<int, MAXDIM> map{};
    int dim(int e) const { return e < neff ? map[std::size_t(e)] : 0; }
    int rows() const { return eff[0]; }
    int cols() const { return neff > 1 ? eff[1] : 1; }
    // The submatrices the further effective dimensions make (0 when one of
    // them is 0, however large the others).
    std::int64_t matrices() const {
        return entriesUpTo(std::span<const int>(eff).subspan(2, std::size_t(std::max(neff - 2, 0))), INT64_MAX / 2);
    }
};

// Where the values are: the part of the declared 7-dimensional array
// `array7` of extents `declared` at the 1-based positions `starts`, passed
// through the vector (avch "a"), or the vector alone (avch "v"), from index
// `first` on (capacity values, reported as capName).
struct Storage {
    bool inArray7;
    std::span<const int, MAXDIM> declared;
    std::span<float> array7;
    std::span<const int, MAXDIM> starts;
    int capacity;
    ChView capName;
    std::span<float> vector;
    int first;
};

// What the amount-of-data line says and how, as TXPHMD writes or reads it.
struct AmountLine {
    int knowsz, allsizes;
    ChRef dftopt;
    ChView sep;
    int wording, size1, labels, withName;
    ChView header, longName;
};

// Everything the loops over the submatrices need.
struct Writer {
    int unit;
    std::span<const float> vector;
    int capacity;
    int first;
    Shape shape;
    std::span<const int, MAXDIM> starts;
    const OutputForm* form;  // of the data format; nullptr for an unknown one
    char separator;
    int recl;
    bool labels;      // label lines and four values to a line
    bool hasSets;
    const SetData& sets;
    int elemCapacity;
    ChListView stel;
    ChView argSep;
    int lastLong;
    bool columnOrder = true;  // vectors are columns
    // Both arrays are indexed by array dimension 1..7, so a lookup through dim() for a missing
    // dimension lands on index 0.
    std::array<int, MAXDIM + 1> setno{};      // index 0: no dimension
    std::array<int, MAXDIM + 1> positions{};  // index 0: no dimension
};

bool roomTooSmall(int capacity, ChView capName, std::int64_t needed, ChRef err) {
    // Writes three lines, each only while err is still clear. The needed count is clamped to the
    // int range for printing. Returns true when the message was written without error, and only
    // then does the caller set success to 0.
    QVTO2("\\n The vector array in subroutine '%s' is not large ", "\\n  enough to complete this read/write.", NAME,
          " ", 0, 0, err);
    if (!isErr(err))
        QVTO2("\\n For this to succeed, the value of the parameter '%s' %s", "\\x", capName, "would need to", 0, 0,
              err);
    if (!isErr(err))
        QVTO2("  be increased from its present value of %i %s %i.", "\\x", "to at least", " ", capacity,
              int(std::min<std::int64_t>(needed, INT32_MAX)), err);
    return !passOn(err, NAME);
}

bool arrayTooSmall(ChRef err) {
    // Like roomTooSmall, but for the declared array, and with no sizes to quote.
    QVTO2("\\n The array in subroutine '%s' is not large ", "\\n  enough to complete this read/write.", NAME, " ", 0,
          0, err);
    if (!isErr(err))
        QVTO2("\\n For this to succeed, at least one of its %s", "\\x", "dimesnions would need to be increased.", " ",
              0, 0, err);
    return !passOn(err, NAME);
}

// Index of element (i1..i7), 1-based, of an array with these strides.
std::int64_t declaredIndex(const std::array<std::int64_t, MAXDIM>& strides, const Sizes& at) {
    // The result is a 0-based offset into array7 and is used as it is.
    std::int64_t idx = 0;
    for (int k = 0; k < MAXDIM; ++k) idx += std::int64_t{at[std::size_t(k)] - 1} * strides[std::size_t(k)];
    return idx;
}

// Copies between the part of the declared array at `starts` and the vector
// from `first` on (toVector: array to vector).
void copyPart(const Storage& st, std::span<const int, MAXDIM> sizes, bool toVector) {
    // n is 0 when any size is 0, so the loop below never takes a remainder by 0.
    const std::int64_t n = product(sizes);
    std::array<std::int64_t, MAXDIM> strides{};
    entryStrides(st.declared, INT64_MAX / 2, strides);
    Sizes at{};
    std::int64_t v = st.first - 1;
    // Each m is split into digits with dimension 1 fastest. For example, with sizes 2×3 and starts
    // (2,1,…), m = 3 gives 3 % 2 = 1 (position 3), and then 1 % 3 = 1 (position 2). Vector entry
    // first - 1 + 3 pairs with element (3,2,1,…) of the declared array.
    for (std::int64_t m = 0; m < n; ++m, ++v) {
        std::int64_t rest = m;
        for (int k = 0; k < MAXDIM; ++k) {
            at[std::size_t(k)] = st.starts[std::size_t(k)] + int(rest % sizes[std::size_t(k)]);
            rest /= sizes[std::size_t(k)];
        }
        float& a = st.array7[std::size_t(declaredIndex(strides, at))];
        float& x = st.vector[std::size_t(v)];
        if (toVector)
            x = a;
        else
            a = x;
    }
}

bool declaredHoldsPart(const Storage& st, std::span<const int, MAXDIM> sizes) {
    // The last position of each dimension, start + size - 1, must lie inside its declared extent.
    // For example, start 3 with size 2 needs an extent of at least 4.
    for (int k = 0; k < MAXDIM; ++k)
        if (st.declared[std::size_t(k)] < st.starts[std::size_t(k)] + sizes[std::size_t(k)] - 1) return false;
    // array7 must also hold every declared entry, or the offsets computed from the strides could
    // run past its end.
    return entriesUpTo(st.declared, INT64_MAX / 2) <= std::int64_t(st.array7.size());
}

// Room for the values in the vector and, for the declared array, the part
// inside it.  Otherwise said, with success 0, and false.
bool roomFor(const Storage& st, std::span<const int, MAXDIM> sizes, int& success, ChRef err) {
    // For example, first 10 and sizes 2×3 need 9 + 6 = 15 values, so a capacity of 14 fails. A
    // capacity larger than the vector actually passed is reported the same way.
    const std::int64_t needed = std::int64_t{st.first} - 1 + product(sizes);
    if (needed > st.capacity || std::size_t(std::max(st.capacity, 0)) > st.vector.size()) {
        if (roomTooSmall(st.capacity, st.capName, needed, err)) success = 0;
        return false;
    }
    if (st.inArray7 && !declaredHoldsPart(st, sizes)) {
        if (arrayTooSmall(err)) success = 0;
        return false;
    }
    return true;
}

// One blank line, as the formatter writes it.
void blankLine(int unit, ChRef err) { QVTOG("u", unit, " ", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, err); }

// --- set data for the labels --------------------------------------------------

void labelSetData(Writer& w, std::span<const int, MAXDIM> sizes, ChRef err) {
    // Fills setno and positions for array dimensions 1..7, which the heads and labels read.
    for (int k = 1; k <= MAXDIM; ++k) {
        const auto i = std::size_t(k);
        if (!w.hasSets) {
            // Without sets, every dimension up to lastLong counts as set 1. A dimension of size 1
            // is labelled by its fixed start position, and any other dimension keeps position 0.
            w.setno[i] = k <= w.lastLong ? 1 : 0;
            w.positions[i] = k <= w.lastLong && sizes[i - 1] == 1 ? w.starts[i - 1] : 0;
            continue;
        }
        w.setno[i] = w.sets.setno[i - 1];
        w.positions[i] = 0;
        if (k > w.lastLong) continue;
        const int elnum = w.sets.elnum[i - 1];
        // Element number 0 shows the whole set, which needs a start at 1. A positive element
        // number fixes the dimension at that element, which needs size 1. A negative one leaves
        // the position at 0.
        if (elnum == 0) {
            if (w.starts[i - 1] != 1) {
                raiseInternal(err, "E-Expect ORST=1", NAME);
                return;
            }
        } else if (elnum > 0) {
            if (sizes[i - 1] != 1) {
                raiseInternal(err, "E-Expect ORSZ=1", NAME);
                return;
            }
            w.positions[i] = elnum;
        }
    }
}

// --- text data ---------------------------------------------------------------

void head(Writer& w, ChRef err) {
    // The head of each submatrix uses the positions current at the time of the call, so
    // writeValues sets the positions of the further dimensions first.
    TXSMHD(w.unit, w.lastLong, w.hasSets ? 1 : 0, w.sets.coef, w.argSep, w.setno, w.positions, w.shape.map, w.shape.eff,
           MAXDIM, w.sets.setnames.view(), w.sets.kinds.view(), w.sets.elad, w.elemCapacity, w.stel, err);
}

void writeVectors(Writer& w, std::int64_t start, bool byColumn, ChRef err) {
    const int r = w.shape.rows(), c = w.shape.cols();
    const int rowDim = w.shape.dim(0), colDim = w.shape.dim(1);
    // A single effective dimension gets no submatrix head.
    const bool single = w.shape.neff == 1;
    if (!single) {
        head(w, err);
        if (passOn(err, NAME)) return;
    }
    const int n = byColumn ? c : r;
    for (int j = 1; j <= n; ++j) {
        const int fixDim = byColumn ? colDim : rowDim;
        const int labDim = byColumn ? rowDim : colDim;
        // The fixed dimension's position follows the vector being written, shifted by its start.
        // For example, start 3 and j = 2 give position 4.
        if (fixDim > 0) w.positions[std::size_t(fixDim)] = j + w.starts[std::size_t(fixDim - 1)] - 1;
        // With r = 3 and c = 4, column j = 2 starts at start + 3 and takes 3 values, 1 apart. Row
        // j = 2 starts at start + 1 and takes 4 values, 3 apart, because dimension 1 runs fastest.
        const std::int64_t at = byColumn ? start + std::int64_t{j - 1} * r : start + (j - 1);
        QVOARE("u", w.unit, w.capacity, w.vector, int(at), byColumn ? r : c, byColumn ? 1 : r, w.labels, w.hasSets,
               j == 1, byColumn ? "2" : "1", single ? " " : (byColumn ? "1" : "2"), w.setno[std::size_t(fixDim)],
               fixDim > 0 ? w.positions[std::size_t(fixDim)] : 0, w.setno[std::size_t(labDim)], MAXDIM,
               w.sets.kinds.view(), w.sets.elad, w.elemCapacity, w.stel, err);
        if (passOn(err, NAME)) return;
    }
}

// --- spreadsheet lines --------------------------------------------------------

bool kindK(const Writer& w, int dim) {
    const int f = dim > 0 ? w.setno[std::size_t(dim)] : 0;
    // True only with sets, when the dimension has a set whose kind starts with 'k'.
    return w.hasSets && f > 0 && w.sets.kinds[std::size_t(f - 1)][0] == 'k';
}

// The name of element m of the dimension's set; a position outside the
// element table (a set record that disagrees with the sizes) shows blank.
ChView elementName(const Writer& w, int dim, int m) {
    const int f = w.setno[std::size_t(dim)];
    // elad gives the 1-based place of the set's first name in stel. For example, elad 5 and m = 3
    // give name 7, which is stel[6].
    const std::int64_t e = std::int64_t{w.sets.elad[std::size_t(f - 1)]} + m - 1;
    const std::int64_t room = std::min<std::int64_t>(w.elemCapacity, std::int64_t(w.stel.count()));
    return e >= 1 && e <= room ? w.stel[std::size_t(e - 1)] : ChView("            ");
}

bool writeSheetLine(const Writer& w, const std::string& line, int& success, ChRef err) {
    std::string_view out(line);
    while (!out.empty() && out.back() == ' ') out.remove_suffix(1);
    // A writeLine result of 0 counts as success. Anything else writes the message and sets success
    // to 0.
    if (plat::writeLine(w.unit, out) == 0) return true;
    QVTO("\\n Error writing data to a text file.", err);
    passOn(err, NAME);
    success = 0;
    return false;
}

bool rowLabelsUsed(const Writer& w) {
    if (!w.form->elementLabels || !w.hasSets) return false;
    // A single effective dimension of size 0 or 1 gets no row label unless its set is of kind 'k'.
    return !(w.shape.neff == 1 && w.shape.eff[0] < 2 && !kindK(w, w.shape.dim(0)));
}

void writeSheet(Writer& w, std::int64_t start, int& success, ChRef err) {
    const bool sse = w.form->elementLabels;
    const bool rowLabels = rowLabelsUsed(w);
    // The leading blank takes 1 character, and a row label with its separator takes 14 characters
    // in all. Each value takes G15 characters plus a separator. Wider arrays continue on further
    // lines, always with at least one value per line.
    const int perLine = std::max(1, (w.recl - (rowLabels ? 14 : 1)) / (G15 + 1));
    const int r = w.shape.rows(), c = w.shape.cols();
    const int rowDim = w.shape.dim(0), colDim = w.shape.dim(1);
    // A submatrix head is written only for a spreadsheet with element labels, with sets and with
    // more than two effective dimensions.
    if (sse && w.hasSets && w.shape.neff > 2) {
        head(w, err);
        if (passOn(err, NAME)) return;
    }
    std::string line;
    line.reserve(std::size_t(w.recl) + SET_NAME_LENGTH + 2);
    // Column headings of element names are written only for a set of kind 'k'. They are split into
    // the same chunks of perLine columns as the values, so each heading sits above its value.
    if (sse && w.hasSets && colDim > 0 && kindK(w, colDim)) {
        for (int j0 = 0; j0 < c; j0 += perLine) {
            line.assign(1, ' ');
            if (rowLabels) (line += std::string(SET_NAME_LENGTH, ' ')) += w.separator;
            for (int j = j0; j < std::min(c, j0 + perLine); ++j) {
                line += elementName(w, colDim, j + 1).sv();
                (line += "   ") += w.separator;
            }
            if (!writeSheetLine(w, line, success, err)) return;
        }
    }
    char field[G15];
    for (int i = 1; i <= r; ++i) {
        // Row i starts at start + i - 1, and each further column lies r entries on. For example,
        // with r = 3, row 2 reads start + 1, start + 4 and start + 7.
        std::int64_t at = start + (i - 1);
        for (int j0 = 0; j0 < c; j0 += perLine) {
            line.assign(1, ' ');
            if (rowLabels) {
                std::string label(SET_NAME_LENGTH, ' ');
                // Only the first line of a wrapped row carries the label, which is the element
                // name for a 'k' set or else "#i". Continuation lines get a blank label of the
                // same width.
                if (j0 == 0) {
                    label = kindK(w, rowDim) ? std::string(elementName(w, rowDim, i).sv()) : "#" + std::to_string(i);
                    label.resize(SET_NAME_LENGTH, ' ');
                }
                (line += label) += w.separator;
            }
            for (int j = j0; j < std::min(c, j0 + perLine); ++j, at += r) {
                plat::editG15(w.vector[std::size_t(at - 1)], field);
                line.append(field, G15);
                line += w.separator;
            }
            if (!writeSheetLine(w, line, success, err)) return;
        }
    }
}

// --- the loops over submatrices --------------------------------------------------

void writeValues(Writer& w, int& success, ChRef err) {
    const bool sheet = w.form != nullptr && w.form->sheet;
    // Only the spreadsheet and text-data forms can be written. A null or other form is an internal
    // error.
    if (!sheet && (w.form == nullptr || !w.form->textData)) {
        raiseInternal(err, "E-Bad value of data format option DFTOPT", NAME);
        return;
    }
    const Shape& s = w.shape;
    const std::int64_t matrices = s.matrices();
    const std::int64_t block = std::int64_t{s.rows()} * s.cols();
    // An array with no entries has no submatrix to show, however large its
    // other sizes: nothing follows its amount-of-data information.
    if (matrices == 0 || block == 0) return;
    // An odometer over the effective dimensions from the third onward, each starting at 1.
    std::array<int, MAXDIM> index = ALL_ONES;  // of effective dimensions 3 onward
    for (std::int64_t m = 0; m < matrices; ++m) {
        for (int e = 2; e < s.neff; ++e) {
            const int d = s.dim(e);
            if (d > 0) w.positions[std::size_t(d)] = index[std::size_t(e)] + w.starts[std::size_t(d - 1)] - 1;
        }
        // Submatrices lie one after another in the vector, each rows×cols long. With 3×4
        // submatrices, the second one starts at first + 12.
        const std::int64_t start = w.first + m * block;
        if (sheet)
            writeSheet(w, start, success, err);
        else
            writeVectors(w, start, w.columnOrder, err);
        // An error or a failed line stops the loop before the blank line.
        if (isErr(err) || success == 0) return;
        blankLine(w.unit, err);
        if (passOn(err, NAME)) return;
        // Counts with the third effective dimension fastest, carrying into the next one when it
        // passes its size. Extra sizes 2 and 5 give (1,1), (2,1), (1,2) and so on to (2,5), which
        // is 10 submatrices.
        for (int e = 2; e < s.neff; ++e) {
            if (++index[std::size_t(e)] <= s.eff[std::size_t(e)]) break;
            index[std::size_t(e)] = 1;
        }
    }
}

// The count is the exact one, however far past 64 bits the further sizes
// of an array with no entries take it.
void matricesComment(int unit, const Shape& s, ChRef err) {
    // Called only when there are more than two effective dimensions, so the subspan is never empty
    // or of negative length.
    const std::string line = " ! (This array is shown as " +
                             entriesText(std::span<const int>(s.eff).subspan(2, std::size_t(s.neff - 2))) +
                             " matrices - each of size " + std::to_string(s.eff[0]) + "x" + std::to_string(s.eff[1]) +
                             ".)";
    writeComment("u", unit, "%t\\n", "\\x", "\\x", ChView(line), " ", " ", err);
}

void reportWritten(int unit, int report, const Shape& s, ChRef err) {
    // The terminal and a zero report flag get no report line.
    if (unit == 0 || report == 0) return;
    RPRWHS("w", "r", s.neff, s.eff, false, "    ", 78, err);
}

// --- the two actions -----------------------------------------------------------

// The amount-of-data line, written (action "w") or read ("r"), into the
// shape; false, with success 0 when it was not done.
bool amountLine(ChView action, int unit, const AmountLine& a, std::span<const int, MAXDIM> sizes, Shape& s,
                int& success, ChRef err) {
    int readmode = 0, writemode = 0, terminal = 0, exact = 0, done = 0;
    // TXPHMD fills the effective sizes, their count and their dimension map into the Shape.
    TXPHMD(action, unit, "r", a.knowsz, a.allsizes, a.dftopt, a.sep, a.wording, a.size1, sizes, readmode, writemode,
           terminal, s.eff, s.neff, s.map, a.labels, exact, done, a.withName, a.header, a.longName, err);
    if (passOn(err, NAME)) return false;
    // An error returns false without changing success. Only a line that was not done sets success
    // to 0.
    if (done == 0) success = 0;
    return done != 0;
}

void readAction(int unit, const Storage& st, const AmountLine& line, std::span<int, MAXDIM> sizes, int report,
                int& success, ChRef err) {
    Shape s;
    if (!amountLine("r", unit, line, sizes, s, success, err)) return;
    // Sizes not known beforehand become the effective sizes read, in order, with the rest set to
    // 1. The room check and the copy to the declared array then use them.
    if (line.knowsz == 0) {
        std::fill(sizes.begin(), sizes.end(), 1);
        for (int e = 0; e < s.neff && e < MAXDIM; ++e) sizes[std::size_t(e)] = s.eff[std::size_t(e)];
    }
    if (unit == 0) {
        TXORTR(s.neff, line.dftopt, err);
        if (passOn(err, NAME)) return;
    }
    // Room is checked before any value is read into the vector.
    if (!roomFor(st, sizes, success, err)) return;
    int done = 0;
    R7RVTX(unit, line.dftopt, s.eff, s.neff, st.vector, st.capacity, st.first, done, err);
    if (passOn(err, NAME)) return;
    if (done == 0) {
        success = 0;
        return;
    }
    // The declared array receives the values only after the vector has been read in full.
    if (st.inArray7) copyPart(st, sizes, false);
    if (unit != 0 && report != 0) {
        RPRWHS("r", "r", s.neff, s.eff, false, "    ", 78, err);
        passOn(err, NAME);
    }
}

void writeAction(Writer& w, const Storage& st, const AmountLine& line, std::span<const int, MAXDIM> sizes, int report,
                 int& success, ChRef err) {
    if (!amountLine("w", w.unit, line, sizes, w.shape, success, err)) return;
    if (!roomFor(st, sizes, success, err)) return;
    // The values are copied into the vector first, so every writer below reads from the vector
    // alone.
    if (st.inArray7) copyPart(st, sizes, true);
    const OutputForm* form = w.form;
    const bool textData = form != nullptr && form->textData;
    const bool sheetHeads = form != nullptr && form->elementLabels && w.hasSets;
    // The matrices comment goes out once, before the first submatrix, for text data or for
    // spreadsheet output with element labels and sets.
    if ((textData || sheetHeads) && w.shape.neff > 2) {
        matricesComment(w.unit, w.shape, err);
        if (passOn(err, NAME)) return;
    }
    // Column order comes from the form, or is used for a single effective dimension when size-1
    // dimensions are left out of the amount-of-data line.
    w.columnOrder = (form != nullptr && form->columnOrder) || (w.shape.neff == 1 && line.allsizes == 0);
    // The set numbers and fixed positions must be in place before any head or label is written. An
    // inconsistency ends the write as an internal error.
    labelSetData(w, sizes, err);
    if (isErr(err)) return;
    writeValues(w, success, err);
    if (isErr(err) || success == 0) return;
    reportWritten(w.unit, report, w.shape, err);
    passOn(err, NAME);
}

}  // namespace

void RWR7TX(ChView acttp, int unit, ChView avch, int knowsz, int allsizes, int lastLong,
            std::span<const int, MAXDIM> declared, std::span<float> array7, std::span<const int, MAXDIM> starts,
            int capacity, ChView capName, std::span<float> vector, int first, std::span<int, MAXDIM> sizes,
            ChRef dftopt, ChView sep, int wording, int recl, int noLabels, int hasSets, const SetData& sets,
            int elemCapacity, ChListView stel, int report, int& success, int withName, ChView header, ChView longName,
            ChRef err) {
    // success stays 1 unless the room is too small, a line fails or the read finds no data.
    success = 1;
    if (avch.size() != 1 || (avch[0] != 'a' && avch[0] != 'v')) {
        raiseInternal(err, "E-Unexpected AVCH", NAME);
        return;
    }
    if (acttp.size() != 1 || (acttp[0] != 'r' && acttp[0] != 'w')) {
        raiseInternal(err, "E-Unexpected ACTTP", NAME);
        return;
    }
    // Start positions are checked only when the declared array is used.
    if (avch[0] == 'a' && std::any_of(starts.begin(), starts.end(), [](int s) { return s < 1; })) {
        raiseInternal(err, "E-Start pos error", NAME);
        return;
    }
    if (first < 1) {
        raiseInternal(err, "E-Start pos error", NAME);
        return;
    }
    const OutputForm* form = outputForm(dftopt);
    const bool sheet = form != nullptr && form->sheet;
    // A spreadsheet whose data separator is a comma gets ':' as argSep, so the two characters
    // differ. Any other output uses ','.
    const char argSep = sheet && sep.size() > 0 && sep[0] == ',' ? ':' : ',';
    int size1 = 0;
    // size1 is 1 when any of the first lastLong sizes is 1. For example, sizes 4×1×3 with lastLong
    // 3 give size1 = 1.
    for (int d = 0; d < lastLong && d < MAXDIM; ++d)
        if (sizes[std::size_t(d)] == 1) size1 = 1;
    // Labels need at least one dimension above size 1 and must not be switched off by noLabels.
    const int labels = lastLong > 0 && noLabels == 0 ? 1 : 0;
    const bool reading = acttp[0] == 'r';

    const Storage st{avch[0] == 'a', declared, array7, starts, capacity, capName, vector, first};
    // A writer knows its sizes.
    const AmountLine line{reading ? knowsz : 1, allsizes, dftopt, sep, wording, size1, labels, withName, header,
                          longName};
    if (reading) {
        readAction(unit, st, line, sizes, report, success, err);
        return;
    }
    // An empty sep leaves ',' as the data separator between values.
    Writer w{unit, vector, capacity, first, {}, starts, form, sep.size() > 0 ? sep[0] : ',', recl, labels != 0,
             hasSets != 0, sets, elemCapacity, stel, ChView(&argSep, 1), lastLong};
    writeAction(w, st, line, sizes, report, success, err);
}

}  // namespace zv
