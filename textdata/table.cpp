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

class Table {
public:
    Table(bool real, std::span<const float> reals, std::span<const std::int32_t> ints, int dim1)
        : real_(real), reals_(reals), ints_(ints), dim1_(dim1) {}

    std::size_t at(int r, int c) const {
        return static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(dim1_) + static_cast<std::size_t>(r - 1);
    }
    bool sameValues(int r1, int r2, int c1, int c2) const {
        for (int c = c1; c <= c2; ++c) {
            if (real_) {
                if (!(reals_[at(r1, c)] == reals_[at(r2, c)])) return false;
            } else if (ints_[at(r1, c)] != ints_[at(r2, c)]) {
                return false;
            }
        }
        return true;
    }

    bool real_;
    std::span<const float> reals_;
    std::span<const std::int32_t> ints_;
    int dim1_;
};

// A running total in the table's arithmetic: reals in 4-byte precision,
// integers in 64 bits.
struct Total {
    float r = 0.0f;
    std::int64_t i = 0;
    bool operator==(const Total& o) const { return r == o.r && i == o.i; }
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
    const bool real = dtype.sameAs("r");
    if (!real && !dtype.sameAs("i")) {
        raiseInternal(err, "E-Unexpected DTYPE", "WR2D1R");
        return;
    }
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

void WR2DMT(ChView dtype, std::span<const float> reals, std::span<const std::int32_t> ints, int dim1, int dim2,
            int nr, int nc, int startRow, int startColumn, PageOptions& page, TotalsOptions& totals,
            NumberFormat& format, TableTemplates& tpl, TableRun& run, ChRef message, const MatrixLabels& labels,
            const SetTable& sets, ChRef err) {
    // The caller's arguments.
    if (dim1 < 1 || dim2 < 1) {
        raise(err, "E - Array dimensions non positive", "WR2DMT");
        return;
    }
    if (nr < 0 || nc < 0) {
        raise(err, "E - Sub array dimensions non positive", "WR2DMT");
        return;
    }
    if (startRow < 1 || startColumn < 1) {
        raise(err, "E - Start positions non positive", "WR2DMT");
        return;
    }
    if (static_cast<long long>(startRow) + nr - 1 > dim1 || static_cast<long long>(startColumn) + nc - 1 > dim2) {
        raise(err, "E - End positions outside array bounds", "WR2DMT");
        return;
    }
    if (nr == 0 || nc == 0) {
        QVTOG("u", run.unit, "\\n\\n %s%s\\n", "\\x", "\\x", "This array has a zero dimension and hence",
              " contains no data.", " ", 0, 0, 0.0f, 0.0f, err);
        passOn(err, "WR2DMT");
        return;
    }

    // Options.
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
    if (!checkTemplates(tpl, err)) return;

    PageCheck pc;
    pc.avail = page.length - tpl.page.used - tpl.footer.used - 2;
    if (page.keep + tpl.block.used > pc.avail) {
        message = "E-Page length too small";
        raise(err, "E-Page length too small", "WR2DMT");
        return;
    }
    int ff = 12;
    QVBNF1("ff", ff, err);
    if (passOn(err, "WR2DMT")) return;
    pc.ff = static_cast<char>(ff);

    const bool real = dtype.sameAs("r");
    if (!real && !dtype.sameAs("i")) {
        raiseInternal(err, "E-Unexpected DTYPE", "WR2DMT");
        return;
    }
    const std::size_t room = real ? reals.size() : ints.size();
    if (static_cast<unsigned long long>(dim1) * static_cast<unsigned long long>(dim2) > room) {
        raise(err, "E - Array dimensions exceed the values given", "WR2DMT");
        return;
    }
    pc.width = page.width;
    pc.keep = page.keep;
    pc.number = page.number;
    pc.used = page.used;
    pc.begun = page.control == 0 || page.control == 2;
    pc.state = (page.control == 1 || page.control == 3) ? 1 : 0;
    pc.firstBlock = run.firstBlock;

    // Field width and blocks of columns.
    const int decimals = format.decimals;
    // A field wider than the table allows is refused by WR2D1R at the first
    // line of values.
    const int w = real ? std::max({6, format.width, decimals + 6}) : 11;
    // The lines are at most 200 characters, whatever the page width.
    const int fit = (std::min(page.width, LINE) - LABEL) / (w + 1);
    const bool rowTotalsCol = mode == 1 || mode == 3 || mode == 5;
    const int perBlock = std::min(fit, rowTotalsCol ? nc + 1 : nc);
    INCPAR(perBlock, MMNCE, "MMNCE", err);
    if (passOn(err, "WR2DMT")) return;
    if (perBlock < 1) {
        message = "E-Page width too small";
        raise(err, "E-Page width too small", "WR2DMT");
        return;
    }

    // Labels.
    bool rowNamed = false, colNamed = false;
    if (!labelled(labels.on, labels.rowSet, labels.rowElement, sets, rowNamed, "WR2DMT", err)) return;
    if (!labelled(labels.on, labels.columnSet, labels.columnElement, sets, colNamed, "WR2DMT", err)) return;
    if (rowNamed && !namesCover(sets, labels.rowSet, totals.firstRow, totals.firstRow + static_cast<long long>(nr) - 1,
                                "WR2DMT", err))
        return;
    if (colNamed && !namesCover(sets, labels.columnSet, totals.firstColumn,
                                totals.firstColumn + static_cast<long long>(nc) - 1, "WR2DMT", err))
        return;

    const Table tab(real, reals, ints, dim1);
    const int lastRow = startRow + nr - 1;
    const int lastCol = startColumn + nc - 1;
    const int rowOff = totals.firstRow - startRow;
    const int colOff = totals.firstColumn - startColumn;
    const int threshold = format.identical;
    const int lpad = (w - 3) / 2;
    const int rpad = w - 3 - lpad;

    // Row totals over the whole part, summed column by column.
    std::vector<Total> rowTotal;
    auto needRowTotals = [&] {
        if (!rowTotal.empty()) return;
        rowTotal.assign(static_cast<std::size_t>(nr), Total{});
        for (int c = startColumn; c <= lastCol; ++c)
            for (int r = startRow; r <= lastRow; ++r) {
                Total& t = rowTotal[static_cast<std::size_t>(r - startRow)];
                if (real)
                    t.r += reals[tab.at(r, c)];
                else
                    t.i += ints[tab.at(r, c)];
            }
    };

    Total matrixTotal;
    std::string cols1, cols2, names;
    cols1.reserve(LINE);
    cols2.reserve(LINE);
    names.reserve(LINE);
    std::array<float, VALBUF> rbuf{};
    std::array<std::int64_t, VALBUF> ibuf{};
    Chars<LABEL> label;

    auto restore = [&] {
        page.number = pc.number;
        page.used = pc.used;
        totals.mode = callerMode;
    };

    for (int c1 = startColumn; mode == 3 ? c1 == startColumn : c1 <= (rowTotalsCol ? lastCol + 1 : lastCol);
         c1 += perBlock) {
        // The block: value columns c1..c2 and perhaps the row totals.
        const bool totalsOnly = mode == 3 || c1 > lastCol;
        const int c2 = totalsOnly ? c1 - 1 : std::min(c1 + perBlock - 1, lastCol);
        const bool withTotals = !totalsOnly && rowTotalsCol && c1 + perBlock - 1 > lastCol;
        const int ncols = c2 - c1 + 1 > 0 ? c2 - c1 + 1 : 0;
        if (totalsOnly || withTotals) needRowTotals();

        // Column-number lines and the element-name line.
        if (totalsOnly) {
            cols1.assign(static_cast<std::size_t>(LABEL + lpad), ' ');
            cols1 += "ROW";
            cols2 = "  ROW";
            cols2.append(static_cast<std::size_t>(12 + lpad), ' ');
            cols2 += "TOTALS";
        } else {
            cols1 = "  COLUMN         ";
            for (int c = c1; c <= c2; ++c) {
                cols1.append(static_cast<std::size_t>(lpad), ' ');
                cols1 += plat::editInt(c + colOff, 4);
                cols1.append(static_cast<std::size_t>(rpad), ' ');
            }
            cols2 = "  ROW";
            if (withTotals) {
                cols1.append(static_cast<std::size_t>(lpad), ' ');
                cols1 += "ROW";
                cols2.append(static_cast<std::size_t>(12 + ncols * (w + 1) + lpad), ' ');
                cols2 += "TOTALS";
            }
        }
        names.clear();
        if (!totalsOnly && colNamed) {
            names = rowNamed ? " No. Name" : " No.";
            names.resize(LABEL, ' ');
            Text field(static_cast<std::size_t>(w + 1));
            for (int c = c1; c <= c2; ++c) {
                const long long e = elementIndex(sets, labels.columnSet, c + colOff);
                QVPTCS("c", sets.elements[static_cast<std::size_t>(e - 1)], field, err);
                if (passOn(err, "WR2DMT")) return;
                names += field.str();
            }
        }
        BlockHeading head;
        head.startRow = startRow;
        head.lastRow = lastRow;
        head.rowOffset = rowOff;
        head.firstColumn = (totalsOnly ? startColumn : c1) + colOff;
        head.lastColumn = (totalsOnly ? lastCol : c2) + colOff;
        head.columns1 = ChView(cols1);
        head.columns2 = ChView(cols2);
        head.names = ChView(names);

        // One row: its label, the block's values and its total.
        auto printRow = [&](int r) {
            WR2DRS(label, r + rowOff, labels.rowSet, labels.rowElement, labels.on, sets, err);
            if (passOn(err, "WR2DMT")) return false;
            int n = 0;
            for (int c = c1; c <= c2; ++c, ++n) {
                if (real)
                    rbuf[static_cast<std::size_t>(n)] = reals[tab.at(r, c)];
                else
                    ibuf[static_cast<std::size_t>(n)] = ints[tab.at(r, c)];
            }
            if (totalsOnly || withTotals) {
                const Total& t = rowTotal[static_cast<std::size_t>(r - startRow)];
                rbuf[static_cast<std::size_t>(n)] = t.r;
                ibuf[static_cast<std::size_t>(n)] = t.i;
                ++n;
            }
            WR2D1R(dtype, run.unit, decimals, w, label, rbuf, ibuf, n, err);
            if (passOn(err, "WR2DMT")) return false;
            ++pc.used;
            return true;
        };

        bool started = false;
        auto check = [&](int r, bool& stop) {
            CHKNPG(r, pc, head, tpl, run, started, err);
            if (passOn(err, "WR2DMT")) return false;
            stop = run.answer == 'f' && run.pause != 0;
            return true;
        };

        // The run of rows identical to the last printed row: shown in full
        // when shorter than the threshold, else as one line.
        int lastPrinted = 0, runLength = 0;
        auto reportRun = [&](int next, bool& stop) {
            stop = false;
            if (runLength == 0) return true;
            const int n = runLength;
            runLength = 0;
            if (n < threshold) {
                for (int k = 1; k <= n; ++k) {
                    if (!printRow(lastPrinted + 1)) return false;
                    ++lastPrinted;
                    if (k < n) {
                        if (!check(next, stop)) return false;
                        if (stop) return true;
                    }
                }
                return true;
            }
            QVTOG("u", run.unit, "%s %i %s %i.", "\\x", "\\x", "                      NEXT",
                  "ROWS ARE IDENTICAL WITH ROW", " ", n, lastPrinted + rowOff, 0.0f, 0.0f, err);
            if (passOn(err, "WR2DMT")) return false;
            ++pc.used;
            lastPrinted += n;
            return true;
        };

        bool stop = false;
        for (int r = startRow; r <= lastRow; ++r) {
            if (!check(r, stop)) return;
            if (stop) {
                restore();
                return;
            }
            bool different = r == startRow || threshold == 0 || started;
            if (!different) {
                if (totalsOnly) {
                    different = !(rowTotal[static_cast<std::size_t>(r - startRow)] ==
                                  rowTotal[static_cast<std::size_t>(r - 1 - startRow)]);
                } else {
                    different = (withTotals && !(rowTotal[static_cast<std::size_t>(r - startRow)] ==
                                                 rowTotal[static_cast<std::size_t>(r - 1 - startRow)])) ||
                                !tab.sameValues(r, r - 1, c1, c2);
                }
            }
            if (!different) {
                ++runLength;
                continue;
            }
            if (!reportRun(r, stop)) return;
            if (stop) {
                restore();
                return;
            }
            if (!printRow(r)) return;
            lastPrinted = r;
        }
        if (!reportRun(lastRow, stop)) return;
        if (stop) {
            restore();
            return;
        }

        // Totals rows.
        if (mode == 3 || (mode == 1 && totalsOnly)) {
            Total t = matrixTotal;
            if (mode == 3) {
                t = Total{};
                for (int c = startColumn; c <= lastCol; ++c)
                    for (int r = startRow; r <= lastRow; ++r) {
                        if (real)
                            t.r += reals[tab.at(r, c)];
                        else
                            t.i += ints[tab.at(r, c)];
                    }
            }
            putLine(run.unit, "   MATRIX", err);
            if (passOn(err, "WR2DMT")) return;
            rbuf[0] = t.r;
            ibuf[0] = t.i;
            WR2D1R(dtype, run.unit, decimals, w, "   TOTAL", rbuf, ibuf, 1, err);
            if (passOn(err, "WR2DMT")) return;
            pc.used += 3;
        } else if (mode == 1 || mode == 4) {
            int n = 0;
            for (int c = c1; c <= c2; ++c, ++n) {
                Total t;
                for (int r = startRow; r <= lastRow; ++r) {
                    if (real)
                        t.r += reals[tab.at(r, c)];
                    else
                        t.i += ints[tab.at(r, c)];
                }
                matrixTotal.r += t.r;
                matrixTotal.i += t.i;
                rbuf[static_cast<std::size_t>(n)] = t.r;
                ibuf[static_cast<std::size_t>(n)] = t.i;
            }
            if (withTotals) {
                rbuf[static_cast<std::size_t>(n)] = matrixTotal.r;
                ibuf[static_cast<std::size_t>(n)] = matrixTotal.i;
                ++n;
            }
            putLine(run.unit, "   COLUMN", err);
            if (passOn(err, "WR2DMT")) return;
            WR2D1R(dtype, run.unit, decimals, w, "   TOTALS", rbuf, ibuf, n, err);
            if (passOn(err, "WR2DMT")) return;
            pc.used += 3;
        }
    }

    // The end of the table: pad the page and write its footer.
    if (page.control == 2 || page.control == 3) {
        pc.state = 2;
        BlockHeading none;
        none.startRow = startRow;
        none.lastRow = lastRow;
        none.rowOffset = rowOff;
        none.firstColumn = totals.firstColumn;
        none.lastColumn = lastCol + colOff;
        bool started = false;
        CHKNPG(lastRow, pc, none, tpl, run, started, err);
        if (passOn(err, "WR2DMT")) return;
    }
    restore();
}

}  // namespace zv
