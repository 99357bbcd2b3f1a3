#include "textdata/table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/numedit.h"
#include "runctl/constants.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/formatter.h"
#include "runctl/numtext.h"
#include "textdata/placetext.h"

namespace zv {

namespace {

constexpr int LABEL = 17;       // row label width
constexpr int LINE = 200;       // longest table line
constexpr int VALBUF = MMNCE + 1;

void putLine(int unit, ChView text, ChRef err) {
    QVTOG("u", unit, "%t", "\\x", "\\x", text, " ", " ", 0, 0, 0.0f, 0.0f, err);
}

// ---------------------------------------------------------------------------
// Real edits.

// Right-aligns `s` in w columns of out, or fills them with asterisks.
void rightAlign(const char* s, int n, int w, char* out) {
    if (n > w) {
        std::memset(out, '*', static_cast<std::size_t>(w));
        return;
    }
    std::memset(out, ' ', static_cast<std::size_t>(w - n));
    std::memcpy(out + (w - n), s, static_cast<std::size_t>(n));
}

// Fixed notation with d decimals in w columns; the zero before the decimal
// point of a magnitude below 1 goes when there is no column for it.
void fixedField(float v, int w, int d, char* out) {
    char buf[64];
    int n;
    if (v == 0.0f)
        n = std::snprintf(buf, sizeof buf, "%#.*f", d, 0.0);
    else
        n = std::snprintf(buf, sizeof buf, "%#.*f", d, static_cast<double>(v));
    if (n < 0 || n >= static_cast<int>(sizeof buf)) {
        std::memset(out, '*', static_cast<std::size_t>(w));
        return;
    }
    char* s = buf;
    if (n > w) {
        // "-0.5" -> "-.5", "0.5" -> ".5"
        if (s[0] == '0' && s[1] == '.') {
            ++s;
            --n;
        } else if (s[0] == '-' && s[1] == '0' && s[2] == '.') {
            s[1] = '-';
            ++s;
            --n;
        }
    }
    rightAlign(s, n, w, out);
}

// The general form of width w and d decimals.
void generalField(float v, int w, int d, char* out) {
    const int sig = std::max(d, 1);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", sig - 1, std::fabs(static_cast<double>(v)));
    const char* ep = std::strchr(buf, 'e');
    const int x = ep != nullptr ? std::atoi(ep + 1) : 0;  // rounded value is m.mmm * 10**x
    const int k = x + 1;                                  // digits before the decimal point
    if (d >= 1 && k >= 0 && k <= d && w > 4) {
        fixedField(v, w - 4, d - k, out);
        std::memset(out + (w - 4), ' ', 4);
        return;
    }
    // 0.dddE+ee
    char t[64];
    int n = 0;
    if (v < 0) t[n++] = '-';
    const int zero = n;
    t[n++] = '0';
    t[n++] = '.';
    for (const char* p = buf; p != ep && *p != '\0' && n < 48; ++p)
        if (*p != '.') t[n++] = *p;
    const int e = x + 1;
    const int ae = std::abs(e);
    t[n++] = 'E';
    t[n++] = e < 0 ? '-' : '+';
    if (ae > 99) t[n++] = static_cast<char>('0' + ae / 100);
    t[n++] = static_cast<char>('0' + (ae / 10) % 10);
    t[n++] = static_cast<char>('0' + ae % 10);
    const char* s = t;
    if (n > w) {
        // Without the optional zero: "-.ddd" or ".ddd".
        std::memmove(t + zero, t + zero + 1, static_cast<std::size_t>(n - zero - 1));
        --n;
    }
    rightAlign(s, n, w, out);
}

// ---------------------------------------------------------------------------
// Sets and element names.

int setRoom(const SetTable& st) {
    return static_cast<int>(std::min<std::size_t>(
        {static_cast<std::size_t>(std::max(st.nsets, 0)), st.kinds.count(), st.offsets.size()}));
}

int elementRoom(const SetTable& st) {
    return static_cast<int>(
        std::min<std::size_t>(static_cast<std::size_t>(std::max(st.nelems, 0)), st.elements.count()));
}

// Whether a dimension of set s and element number p is labelled; false with
// an error raised when s lies outside the set tables.
bool labelled(bool on, int s, int p, const SetTable& st, bool& result, ChView routine, ChRef err) {
    result = false;
    if (!on || s <= 0) return true;
    if (s > setRoom(st)) {
        raiseInternal(err, "E-Bad SETNO", routine);
        return false;
    }
    const ChView kind = st.kinds[static_cast<std::size_t>(s - 1)];
    result = p == 0 && kind.size() > 0 && kind[0] == 'k';
    return true;
}

// The position (1-based) in the element names of element p of set s, or 0
// when that lies outside the names.  s must be a valid set.
long long elementIndex(const SetTable& st, int s, long long p) {
    const long long e = static_cast<long long>(st.offsets[static_cast<std::size_t>(s - 1)]) + p - 1;
    return (e >= 1 && e <= elementRoom(st)) ? e : 0;
}

// Elements first..last of set s must all have names.
bool namesCover(const SetTable& st, int s, long long first, long long last, ChView routine, ChRef err) {
    if (elementIndex(st, s, first) == 0 || elementIndex(st, s, last) == 0) {
        raiseInternal(err, "E-Bad element position", routine);
        return false;
    }
    return true;
}

bool checkTemplates(const TableTemplates& tpl, ChRef err) {
    for (const TemplateLines* t : {&tpl.page, &tpl.footer, &tpl.block}) {
        if (t->used < 0 || t->used > static_cast<int>(t->lines.count())) {
            raiseInternal(err, "E-Template lines outside their array", "WR2DMT");
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// One table.

// A running total in the table's arithmetic: reals in 4-byte precision,
// integers in 64 bits.
struct Total {
    float r = 0.0f;
    std::int64_t i = 0;
    bool operator==(const Total& o) const { return r == o.r && i == o.i; }
};

// The part of the matrix being printed; the matrix is stored column by
// column.
struct MatrixPart {
    bool real;
    std::span<const float> reals;
    std::span<const std::int32_t> ints;
    int dim1;
    int startRow, lastRow;
    int startColumn, lastColumn;
    int rowOffset, columnOffset;  // printed number = position + offset

    std::size_t at(int r, int c) const {
        return static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(dim1) + static_cast<std::size_t>(r - 1);
    }
    void add(Total& t, int r, int c) const {
        if (real)
            t.r += reals[at(r, c)];
        else
            t.i += ints[at(r, c)];
    }
    bool sameValues(int r1, int r2, int c1, int c2) const {
        for (int c = c1; c <= c2; ++c) {
            if (real) {
                if (!(reals[at(r1, c)] == reals[at(r2, c)])) return false;
            } else if (ints[at(r1, c)] != ints[at(r2, c)]) {
                return false;
            }
        }
        return true;
    }
    Total columnSum(int c) const {
        Total t;
        for (int r = startRow; r <= lastRow; ++r) add(t, r, c);
        return t;
    }
    // All values of the part, added column by column.
    Total wholeSum() const {
        Total t;
        for (int c = startColumn; c <= lastColumn; ++c)
            for (int r = startRow; r <= lastRow; ++r) add(t, r, c);
        return t;
    }
};

}  // namespace

void editTableReal(float v, int w, int decimals, char* out) {
    if (w <= 0) return;
    const int d = std::max(decimals, 0);
    if (!std::isfinite(v)) {
        const char* t = std::isnan(v) ? "NaN" : (v > 0 ? "Inf" : "-Inf");
        rightAlign(t, static_cast<int>(std::strlen(t)), w, out);
        return;
    }
    const int e = w - d - 1;
    float big = 1.0f;
    for (int k = 0; k < e; ++k) big *= 10.0f;
    big -= 1.0f;
    const float small = -big * 0.1f;
    if (v > small && v < big)
        fixedField(v, w, d, out);
    else
        generalField(v, w, d, out);
}

bool tableDataType(ChView dtype, bool& real, ChView routine, ChRef err) {
    real = dtype.sameAs("r");
    if (real || dtype.sameAs("i")) return true;
    raiseInternal(err, "E-Unexpected DTYPE", routine);
    return false;
}

void writeNoDataNote(int unit, ChRef err) {
    QVTOG("u", unit, "\\n\\n %s%s\\n", "\\x", "\\x", "This array has a zero dimension and hence", " contains no data.",
          " ", 0, 0, 0.0f, 0.0f, err);
}

void WR2D1R(ChView dtype, int unit, int decimals, int w, ChView label, std::span<const float> reals,
            std::span<const std::int64_t> ints, int n, ChRef err) {
    if (w + 1 > 40) {
        raiseInternal(err, "E-VALWID problem", "WR2D1R");
        return;
    }
    if (w < 1 || n < 0 || LABEL + n * (w + 1) > LINE) {
        raiseInternal(err, "E-TMPLIN too short", "WR2D1R");
        return;
    }
    bool real = false;
    if (!tableDataType(dtype, real, "WR2D1R", err)) return;
    if (static_cast<std::size_t>(n) > (real ? reals.size() : ints.size())) {
        raiseInternal(err, "E-Line values outside their buffer", "WR2D1R");
        return;
    }
    char line[LINE];
    std::memset(line, ' ', sizeof line);
    ChRef(line, LABEL).assign(label);
    const int d = std::max(decimals, 0);
    for (int k = 0; k < n; ++k) {
        char* f = line + LABEL + k * (w + 1);
        if (!real) {
            plat::editInt(ints[static_cast<std::size_t>(k)], w, f);
            continue;
        }
        const float v = reals[static_cast<std::size_t>(k)];
        editTableReal(v, w, d, f);
        if (v == 0.0f) {
            // An exact zero is marked.
            char& mark = d >= 1 ? f[w - 1] : f[w];
            if (d >= 1 && mark != '0') {
                raiseInternal(err, "E-Expect 0", "WR2D1R");
                return;
            }
            if (d == 0 && mark != ' ') {
                raiseInternal(err, "E-Expect blank", "WR2D1R");
                return;
            }
            mark = '*';
        }
    }
    putLine(unit, ChView(line, static_cast<std::size_t>(LABEL + n * (w + 1))), err);
    passOn(err, "WR2D1R");
}

void WR2DRS(ChRef label, int row, int rowSet, int rowElement, bool labels, const SetTable& sets, ChRef err) {
    if (row < 1) {
        raiseInternal(err, "E-ROWINT problem", "WR2DRS");
        return;
    }
    label.fill();
    bool named = false;
    if (!labelled(labels, rowSet, rowElement, sets, named, "WR2DRS", err)) return;
    if (!named) {
        char num[5];
        plat::editInt(row, 5, num);
        label.sub(5, 5).assign(ChView(num, 5));
        return;
    }
    const long long e = elementIndex(sets, rowSet, row);
    if (e == 0) {
        raiseInternal(err, "E-Bad element position", "WR2DRS");
        return;
    }
    int k = 3;
    if (row < 1000) {
        char num[3];
        plat::editInt(row, 3, num);
        label.sub(1, 3).assign(ChView(num, 3));
    } else {
        QVPITC(row, label.sub(1, 11), k, err);
        if (passOn(err, "WR2DRS")) return;
        label.sub(1 + static_cast<std::size_t>(k)).fill();
    }
    ChRef field = label.sub(static_cast<std::size_t>(k + 2), static_cast<std::size_t>(15 - k));
    QVPTCS("l", sets.elements[static_cast<std::size_t>(e - 1)], field, err);
    passOn(err, "WR2DRS");
}
namespace {

// ---------------------------------------------------------------------------
// The steps of one table.

// The caller's part must lie within the matrix.
bool checkPart(int dim1, int dim2, int nr, int nc, int startRow, int startColumn, ChRef err) {
    if (dim1 < 1 || dim2 < 1) {
        raise(err, "E - Array dimensions non positive", "WR2DMT");
        return false;
    }
    if (nr < 0 || nc < 0) {
        raise(err, "E - Sub array dimensions non positive", "WR2DMT");
        return false;
    }
    if (startRow < 1 || startColumn < 1) {
        raise(err, "E - Start positions non positive", "WR2DMT");
        return false;
    }
    if (static_cast<long long>(startRow) + nr - 1 > dim1 || static_cast<long long>(startColumn) + nc - 1 > dim2) {
        raise(err, "E - End positions outside array bounds", "WR2DMT");
        return false;
    }
    return true;
}

// Brings the options into their ranges and fixes the totals mode for the
// part's shape (a single row or column has no totals of its own kind).
// Answers the caller's mode, which goes back at the end.
int normaliseOptions(int nr, int nc, PageOptions& page, TotalsOptions& totals, NumberFormat& format) {
    page.length = std::max(page.length, 15);
    page.width = std::max(page.width, 40);
    page.number = std::max(page.number, 0);
    if (page.control < 0 || page.control > 3) page.control = 0;
    page.used = std::clamp(page.used, 0, page.length);
    page.keep = std::max(page.keep, 2);
    if (totals.mode < 1 || totals.mode > 5) totals.mode = 1;
    const int callerMode = totals.mode;
    int mode = totals.mode;
    if (nr == 1) {
        if (mode == 1) mode = 5;
        if (mode == 4) mode = 2;
    }
    if (nc == 1) {
        if (mode == 1) mode = 4;
        if (mode == 5) mode = 2;
    }
    totals.mode = mode;
    totals.firstRow = std::max(totals.firstRow, 1);
    totals.firstColumn = std::max(totals.firstColumn, 1);
    totals.one = 1;
    format.width = std::max(format.width, 3);
    format.decimals = std::max(format.decimals, 0);
    if (format.oneOrTwo != 1 && format.oneOrTwo != 2) format.oneOrTwo = 1;
    if (format.identical < 0) format.identical = 2;
    if (format.zeroOrOne != 0 && format.zeroOrOne != 1) format.zeroOrOne = 1;
    return callerMode;
}

// The page bookkeeping at the table's start: the lines a page has room for
// (a block head and the lines kept together must fit one page), the form
// feed, and the caller's page as it stands.
bool startPages(const PageOptions& page, const TableTemplates& tpl, const TableRun& run, PageCheck& pc,
                ChRef message, ChRef err) {
    pc.avail = page.length - tpl.page.used - tpl.footer.used - 2;
    if (page.keep + tpl.block.used > pc.avail) {
        message = "E-Page length too small";
        raise(err, "E-Page length too small", "WR2DMT");
        return false;
    }
    int ff = 12;
    QVBNF1("ff", ff, err);
    if (passOn(err, "WR2DMT")) return false;
    pc.ff = static_cast<char>(ff);
    pc.width = page.width;
    pc.keep = page.keep;
    pc.number = page.number;
    pc.used = page.used;
    pc.begun = page.control == 0 || page.control == 2;
    pc.state = (page.control == 1 || page.control == 3) ? 1 : 0;
    pc.firstBlock = run.firstBlock;
    return true;
}

// The widths of a table: value field, columns per block, the blanks around
// a column number.
struct TableLayout {
    int mode = 1;
    bool rowTotalsColumn = false;  // modes 1, 3 and 5 show the row totals
    int w = 11;
    int decimals = 0;
    int perBlock = 1;
    int threshold = 2;  // identical rows that become one line
    int lpad = 0, rpad = 0;
};

bool fixLayout(bool real, int nc, const PageOptions& page, const TotalsOptions& totals, const NumberFormat& format,
               TableLayout& lay, ChRef message, ChRef err) {
    lay.mode = totals.mode;
    lay.decimals = format.decimals;
    lay.threshold = format.identical;
    // A field wider than the table allows is refused by WR2D1R at the first
    // line of values.
    lay.w = real ? std::max({6, format.width, lay.decimals + 6}) : 11;
    // The lines are at most 200 characters, whatever the page width.
    const int fit = (std::min(page.width, LINE) - LABEL) / (lay.w + 1);
    lay.rowTotalsColumn = lay.mode == 1 || lay.mode == 3 || lay.mode == 5;
    lay.perBlock = std::min(fit, lay.rowTotalsColumn ? nc + 1 : nc);
    INCPAR(lay.perBlock, MMNCE, "MMNCE", err);
    if (passOn(err, "WR2DMT")) return false;
    if (lay.perBlock < 1) {
        message = "E-Page width too small";
        raise(err, "E-Page width too small", "WR2DMT");
        return false;
    }
    lay.lpad = (lay.w - 3) / 2;
    lay.rpad = lay.w - 3 - lay.lpad;
    return true;
}

// Which dimensions carry element names; the names must cover the part.
bool checkLabels(const MatrixLabels& labels, const SetTable& sets, const TotalsOptions& totals, int nr, int nc,
                 bool& rowNamed, bool& colNamed, ChRef err) {
    if (!labelled(labels.on, labels.rowSet, labels.rowElement, sets, rowNamed, "WR2DMT", err)) return false;
    if (!labelled(labels.on, labels.columnSet, labels.columnElement, sets, colNamed, "WR2DMT", err)) return false;
    if (rowNamed && !namesCover(sets, labels.rowSet, totals.firstRow, totals.firstRow + static_cast<long long>(nr) - 1,
                                "WR2DMT", err))
        return false;
    if (colNamed && !namesCover(sets, labels.columnSet, totals.firstColumn,
                                totals.firstColumn + static_cast<long long>(nc) - 1, "WR2DMT", err))
        return false;
    return true;
}

// One block of columns: value columns c1..c2 (none in a block of row totals
// alone) and perhaps the row-totals column.
struct Block {
    int c1 = 0, c2 = 0;
    bool totalsOnly = false;
    bool withTotals = false;
    int ncols = 0;
    bool needsRowTotals() const { return totalsOnly || withTotals; }
};

// The table from its first block to its last, with the working state of
// the block being written.
class TableWriter {
public:
    TableWriter(ChView dtype, const MatrixPart& part, const TableLayout& lay, const MatrixLabels& labels,
                bool rowNamed, bool colNamed, const SetTable& sets, TableTemplates& tpl, TableRun& run, PageCheck& pc)
        : dtype_(dtype), part_(part), lay_(lay), labels_(labels), rowNamed_(rowNamed), colNamed_(colNamed),
          sets_(sets), tpl_(tpl), run_(run), pc_(pc) {
        cols1_.reserve(LINE);
        cols2_.reserve(LINE);
        names_.reserve(LINE);
    }

    // False on an error or when the user asked to finish (stopped()).
    bool writeBlocks(ChRef err) {
        for (int c1 = part_.startColumn; moreBlocks(c1); c1 += lay_.perBlock) {
            const Block b = blockAt(c1);
            if (b.needsRowTotals()) computeRowTotals();
            if (!setUpHeading(b, err)) return false;
            if (!writeRows(b, err)) return false;
            if (!writeTotalsRows(b, err)) return false;
        }
        return true;
    }
    bool stopped() const { return stopped_; }

private:
    // Mode 3 has its one block of row totals; modes 1 and 5 count the row
    // totals as one more column.
    bool moreBlocks(int c1) const {
        if (lay_.mode == 3) return c1 == part_.startColumn;
        return c1 <= (lay_.rowTotalsColumn ? part_.lastColumn + 1 : part_.lastColumn);
    }

    Block blockAt(int c1) const {
        Block b;
        b.c1 = c1;
        b.totalsOnly = lay_.mode == 3 || c1 > part_.lastColumn;
        b.c2 = b.totalsOnly ? c1 - 1 : std::min(c1 + lay_.perBlock - 1, part_.lastColumn);
        b.withTotals = !b.totalsOnly && lay_.rowTotalsColumn && c1 + lay_.perBlock - 1 > part_.lastColumn;
        b.ncols = b.c2 - b.c1 + 1 > 0 ? b.c2 - b.c1 + 1 : 0;
        return b;
    }

    // Row totals over the whole part (not only the block), summed column by
    // column; made once, at the first block that shows them.
    void computeRowTotals() {
        if (!rowTotal_.empty()) return;
        rowTotal_.assign(static_cast<std::size_t>(part_.lastRow - part_.startRow + 1), Total{});
        for (int c = part_.startColumn; c <= part_.lastColumn; ++c)
            for (int r = part_.startRow; r <= part_.lastRow; ++r)
                part_.add(rowTotal_[static_cast<std::size_t>(r - part_.startRow)], r, c);
    }
    const Total& rowTotal(int r) const { return rowTotal_[static_cast<std::size_t>(r - part_.startRow)]; }

    bool setUpHeading(const Block& b, ChRef err) {
        columnNumberLines(b);
        if (!elementNameLine(b, err)) return false;
        head_.startRow = part_.startRow;
        head_.lastRow = part_.lastRow;
        head_.rowOffset = part_.rowOffset;
        head_.firstColumn = (b.totalsOnly ? part_.startColumn : b.c1) + part_.columnOffset;
        head_.lastColumn = (b.totalsOnly ? part_.lastColumn : b.c2) + part_.columnOffset;
        head_.columns1 = ChView(cols1_);
        head_.columns2 = ChView(cols2_);
        head_.names = ChView(names_);
        return true;
    }

    // The two column-number lines in the layout that fits the block.
    void columnNumberLines(const Block& b) {
        const auto lpad = static_cast<std::size_t>(lay_.lpad);
        if (b.totalsOnly) {
            cols1_.assign(LABEL + lpad, ' ');
            cols1_ += "ROW";
            cols2_ = "  ROW";
            cols2_.append(12 + lpad, ' ');
            cols2_ += "TOTALS";
            return;
        }
        cols1_ = "  COLUMN         ";
        for (int c = b.c1; c <= b.c2; ++c) {
            cols1_.append(lpad, ' ');
            cols1_ += plat::editInt(c + part_.columnOffset, 4);
            cols1_.append(static_cast<std::size_t>(lay_.rpad), ' ');
        }
        cols2_ = "  ROW";
        if (b.withTotals) {
            cols1_.append(lpad, ' ');
            cols1_ += "ROW";
            cols2_.append(static_cast<std::size_t>(12 + b.ncols * (lay_.w + 1)) + lpad, ' ');
            cols2_ += "TOTALS";
        }
    }

    // The names of the block's columns, centred over them; empty when the
    // columns have no names.
    bool elementNameLine(const Block& b, ChRef err) {
        names_.clear();
        if (b.totalsOnly || !colNamed_) return true;
        names_ = rowNamed_ ? " No. Name" : " No.";
        names_.resize(LABEL, ' ');
        Text field(static_cast<std::size_t>(lay_.w + 1));
        for (int c = b.c1; c <= b.c2; ++c) {
            const long long e = elementIndex(sets_, labels_.columnSet, c + part_.columnOffset);
            QVPTCS("c", sets_.elements[static_cast<std::size_t>(e - 1)], field, err);
            if (passOn(err, "WR2DMT")) return false;
            names_ += field.str();
        }
        return true;
    }

    // The rows of the block, each after its page check; runs of rows equal
    // to the last one printed are held back until a different row or the
    // block's end shows how long they are.
    bool writeRows(const Block& b, ChRef err) {
        started_ = false;
        lastPrinted_ = 0;
        runLength_ = 0;
        for (int r = part_.startRow; r <= part_.lastRow; ++r) {
            if (!checkPage(r, err)) return false;
            if (!differsFromLast(b, r)) {
                ++runLength_;
                continue;
            }
            if (!reportRun(b, r, err)) return false;
            if (!printRow(b, r, err)) return false;
            lastPrinted_ = r;
        }
        return reportRun(b, part_.lastRow, err);
    }

    // The page check before a row; false also when the user asked to finish.
    bool checkPage(int r, ChRef err) {
        CHKNPG(r, pc_, head_, tpl_, run_, started_, err);
        if (passOn(err, "WR2DMT")) return false;
        stopped_ = run_.answer == 'f' && run_.pause != 0;
        return !stopped_;
    }

    // Whether row r must be printed rather than join the run: always at the
    // block's first row, on a new page and without compression.
    bool differsFromLast(const Block& b, int r) const {
        if (r == part_.startRow || lay_.threshold == 0 || started_) return true;
        if (b.totalsOnly) return !(rowTotal(r) == rowTotal(r - 1));
        return (b.withTotals && !(rowTotal(r) == rowTotal(r - 1))) || !part_.sameValues(r, r - 1, b.c1, b.c2);
    }

    // The pending run of identical rows: shown in full when shorter than the
    // threshold (with a page check between its rows, for the row `next`),
    // else as one line.
    bool reportRun(const Block& b, int next, ChRef err) {
        if (runLength_ == 0) return true;
        const int n = runLength_;
        runLength_ = 0;
        if (n < lay_.threshold) {
            for (int k = 1; k <= n; ++k) {
                if (!printRow(b, lastPrinted_ + 1, err)) return false;
                ++lastPrinted_;
                if (k < n && !checkPage(next, err)) return false;
            }
            return true;
        }
        QVTOG("u", run_.unit, "%s %i %s %i.", "\\x", "\\x", "                      NEXT",
              "ROWS ARE IDENTICAL WITH ROW", " ", n, lastPrinted_ + part_.rowOffset, 0.0f, 0.0f, err);
        if (passOn(err, "WR2DMT")) return false;
        ++pc_.used;
        lastPrinted_ += n;
        return true;
    }

    // One row: its label, the block's values and its total.
    bool printRow(const Block& b, int r, ChRef err) {
        WR2DRS(label_, r + part_.rowOffset, labels_.rowSet, labels_.rowElement, labels_.on, sets_, err);
        if (passOn(err, "WR2DMT")) return false;
        int n = 0;
        for (int c = b.c1; c <= b.c2; ++c, ++n) {
            if (part_.real)
                rbuf_[static_cast<std::size_t>(n)] = part_.reals[part_.at(r, c)];
            else
                ibuf_[static_cast<std::size_t>(n)] = part_.ints[part_.at(r, c)];
        }
        if (b.needsRowTotals()) putValue(n++, rowTotal(r));
        return writeLine(label_, n, 1, err);
    }

    // The totals rows under the block: the matrix total under a block of
    // row totals (mode 1) or under mode 3's one column; column totals in
    // modes 1 and 4.  Mode 5 has none.
    bool writeTotalsRows(const Block& b, ChRef err) {
        const int mode = lay_.mode;
        if (mode == 3 || (mode == 1 && b.totalsOnly)) {
            const Total t = mode == 3 ? part_.wholeSum() : matrixTotal_;
            putLine(run_.unit, "   MATRIX", err);
            if (passOn(err, "WR2DMT")) return false;
            putValue(0, t);
            // The section counts one line more than it writes.
            return writeLine("   TOTAL", 1, 3, err);
        }
        if (mode != 1 && mode != 4) return true;
        int n = 0;
        for (int c = b.c1; c <= b.c2; ++c, ++n) {
            const Total t = part_.columnSum(c);
            matrixTotal_.r += t.r;
            matrixTotal_.i += t.i;
            putValue(n, t);
        }
        if (b.withTotals) putValue(n++, matrixTotal_);
        putLine(run_.unit, "   COLUMN", err);
        if (passOn(err, "WR2DMT")) return false;
        return writeLine("   TOTALS", n, 3, err);
    }

    void putValue(int k, const Total& t) {
        rbuf_[static_cast<std::size_t>(k)] = t.r;
        ibuf_[static_cast<std::size_t>(k)] = t.i;
    }

    // The line of n values from the buffers; `counted` lines go to the page.
    bool writeLine(ChView label, int n, int counted, ChRef err) {
        WR2D1R(dtype_, run_.unit, lay_.decimals, lay_.w, label, rbuf_, ibuf_, n, err);
        if (passOn(err, "WR2DMT")) return false;
        pc_.used += counted;
        return true;
    }

    ChView dtype_;
    const MatrixPart& part_;
    const TableLayout& lay_;
    const MatrixLabels& labels_;
    bool rowNamed_, colNamed_;
    const SetTable& sets_;
    TableTemplates& tpl_;
    TableRun& run_;
    PageCheck& pc_;

    std::vector<Total> rowTotal_;
    Total matrixTotal_;
    std::string cols1_, cols2_, names_;
    BlockHeading head_;
    bool started_ = false;  // the page check began a new page for the row
    bool stopped_ = false;
    int lastPrinted_ = 0, runLength_ = 0;
    std::array<float, VALBUF> rbuf_{};
    std::array<std::int64_t, VALBUF> ibuf_{};
    Chars<LABEL> label_;
};

// Page control 2 and 3: the last page is padded and gets its footer.
bool finishTable(const PageOptions& page, const TotalsOptions& totals, const MatrixPart& part, PageCheck& pc,
                 TableTemplates& tpl, TableRun& run, ChRef err) {
    if (page.control != 2 && page.control != 3) return true;
    pc.state = 2;
    BlockHeading none;
    none.startRow = part.startRow;
    none.lastRow = part.lastRow;
    none.rowOffset = part.rowOffset;
    none.firstColumn = totals.firstColumn;
    none.lastColumn = part.lastColumn + part.columnOffset;
    bool started = false;
    CHKNPG(part.lastRow, pc, none, tpl, run, started, err);
    return !passOn(err, "WR2DMT");
}

}  // namespace

void WR2DMT(ChView dtype, std::span<const float> reals, std::span<const std::int32_t> ints, int dim1, int dim2,
            int nr, int nc, int startRow, int startColumn, PageOptions& page, TotalsOptions& totals,
            NumberFormat& format, TableTemplates& tpl, TableRun& run, ChRef message, const MatrixLabels& labels,
            const SetTable& sets, ChRef err) {
    if (!checkPart(dim1, dim2, nr, nc, startRow, startColumn, err)) return;
    if (nr == 0 || nc == 0) {
        writeNoDataNote(run.unit, err);
        passOn(err, "WR2DMT");
        return;
    }
    const int callerMode = normaliseOptions(nr, nc, page, totals, format);
    if (!checkTemplates(tpl, err)) return;
    PageCheck pc;
    if (!startPages(page, tpl, run, pc, message, err)) return;
    bool real = false;
    if (!tableDataType(dtype, real, "WR2DMT", err)) return;
    const std::size_t room = real ? reals.size() : ints.size();
    if (static_cast<unsigned long long>(dim1) * static_cast<unsigned long long>(dim2) > room) {
        raise(err, "E - Array dimensions exceed the values given", "WR2DMT");
        return;
    }
    TableLayout lay;
    if (!fixLayout(real, nc, page, totals, format, lay, message, err)) return;
    bool rowNamed = false, colNamed = false;
    if (!checkLabels(labels, sets, totals, nr, nc, rowNamed, colNamed, err)) return;

    const MatrixPart part{real, reals, ints, dim1, startRow, startRow + nr - 1, startColumn,
                          startColumn + nc - 1, totals.firstRow - startRow, totals.firstColumn - startColumn};
    // The page number and lines used go back to the caller on a normal end
    // and when the user finishes early, not after an error.
    auto handBack = [&] {
        page.number = pc.number;
        page.used = pc.used;
        totals.mode = callerMode;
    };
    TableWriter table(dtype, part, lay, labels, rowNamed, colNamed, sets, tpl, run, pc);
    if (!table.writeBlocks(err)) {
        if (table.stopped()) handBack();
        return;
    }
    if (!finishTable(page, totals, part, pc, tpl, run, err)) return;
    handBack();
}

}  // namespace zv
