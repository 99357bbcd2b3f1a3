#include "textdata/amountwrite.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>

#include "runctl/entrycount.h"
#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/maxdim.h"
#include "runctl/numtext.h"
#include "runctl/textutil.h"
#include "textdata/amount.h"
#include "textdata/dataorder.h"

namespace zv {

namespace {

constexpr ChView NAME("TXPHMD");
constexpr int MAXSIZES = MAXDIM;

void appendNumber(std::string& s, std::int64_t v) {
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    s.append(digits, r.ptr);
}

// One message to the unit, or to the terminal when the unit is 0.
bool put(int unit, ChView text, ChView value, ChRef err) {
    QVTOG("u", unit, text, "\\x", "\\x", value, " ", " ", 0, 0, 0.0f, 0.0f, err);
    return !passOn(err, NAME);
}

// The same for a comment, which stays one however many lines it takes.
bool putComment(int unit, ChView text, ChView value, ChRef err) {
    writeComment("u", unit, text, "\\x", "\\x", value, " ", " ", err);
    return !passOn(err, NAME);
}

// Reads the next amount-of-data line and checks it against the sizes
// expected (when known).
void readAndCheck(int unit, ChView rqdtp, int knowsz, ChRef dftopt, std::span<const int> sizes,
                  std::span<int> rsizes, int& nrsizes, int& exact, int& done, ChRef err) {
    std::array<int, MAXSIZES> found{};
    std::array<int, MAXSIZES> argnums{};
    CharTable argnames(SET_NAME_LENGTH, MAXSIZES);
    Chars<1> type(rqdtp);
    Chars<3> order;
    Chars<4> header;
    Chars<70> longname;
    Chars<SET_NAME_LENGTH> coefname;
    int nfound = 0, nothing = 0, ok = 0, hdrfound = 0, lnfound = 0, coeffound = 0;
    TXHMDF(unit, found, nfound, 1, type, order, nothing, ok, hdrfound, header, lnfound, longname, 0, coeffound, 0, 0,
           ChListView("", SET_NAME_LENGTH, 0), coefname, argnums, argnames, err);
    if (passOn(err, NAME)) return;
    std::copy(found.begin(), found.end(), rsizes.begin());
    nrsizes = nfound;
    if (nothing != 0) {
        QVTO("\\n There is no \"how much data\" information on the file.", err);
        if (passOn(err, NAME)) return;
        done = 0;
        return;
    }
    dftopt = order;
    if (ok == 0) {
        done = 0;
        return;
    }
    if (knowsz == 0) return;
    bool agree = false, agreeExactly = false;
    QVCHMD(sizes.first(MAXSIZES), nrsizes, rsizes.first(MAXSIZES), agree, agreeExactly, err);
    if (passOn(err, NAME)) return;
    if (!agree) {
        done = 0;
        return;
    }
    exact = agreeExactly ? 1 : 0;
}

// The kind of layout asked for by the order word.
struct Layout {
    char kind = 'r';  // "r", "i" or "c"
    DataOrder order = DataOrder::Bad;
};

// The comment line on how the values are laid out; empty when there is none.
std::string layoutComment(const Layout& lay, int solution, char perLine) {
    std::string s;
    if (lay.order == DataOrder::Col) {
        if (solution == 0)
            (s = " ! (Entries are written one \"column\" at a time - maximum of ") += perLine, s += " per line.)";
        else
            (s = " ! Solutions in rows, each column is a different component (max of ") += perLine, s += "/line),";
    } else if (lay.order == DataOrder::Row) {
        if (solution == 0)
            (s = " ! (Entries are written one \"row\" at a time - maximum of ") += perLine, s += " per line.)";
        else
            (s = " ! Solutions in columns (max of ") += perLine, s += "/line) - each row is a different component";
    } else if (lay.order == DataOrder::Sheet && solution != 0) {  // none for "sse"
        s = " ! Solutions in columns - each row is a different component";
    }
    return s;
}

// Checks the caller's arguments and sets the mode flags.  The order to
// write is checked before anything is written.
bool checkArguments(ChView acttp, int unit, ChView rqdtp, int knowsz, ChView order, std::span<const int> sizes,
                    std::span<int> rsizes, std::span<int> rpos, int& readmode, int& writemode, int& terminal,
                    Layout& lay, ChRef err) {
    const char act = acttp.size() == 1 ? acttp[0] : ' ';
    if (act != 'r' && act != 'w') {
        raiseInternal(err, "E-Unexpected ACTTP", NAME);
        return false;
    }
    readmode = act == 'r' ? 1 : 0;
    writemode = act == 'w' ? 1 : 0;
    terminal = unit == 0 ? 1 : 0;
    lay.kind = rqdtp.size() == 1 ? rqdtp[0] : ' ';
    if (lay.kind != 'r' && lay.kind != 'i' && lay.kind != 'c') {
        raiseInternal(err, "E-Unexpected RQDTP", NAME);
        return false;
    }
    if (knowsz == 0 && (writemode != 0 || terminal != 0)) {
        raiseInternal(err, "E-Unexpected KNOWSZ", NAME);
        return false;
    }
    if (sizes.size() < MAXSIZES || rsizes.size() < MAXSIZES || rpos.size() < MAXSIZES) {
        raiseInternal(err, "E-Argument arrays too short", NAME);
        return false;
    }
    lay.order = dataOrderOf(order);
    if (writemode != 0 && lay.order == DataOrder::Bad) {
        raiseInternal(err, "E-Unexpected DFTOPT", NAME);
        return false;
    }
    if (knowsz != 0 && std::any_of(sizes.begin(), sizes.begin() + MAXSIZES, [](int s) { return s < 0; })) {
        raiseInternal(err, "E-Unexpected negative size", NAME);
        return false;
    }
    return true;
}

// The reduced shape: sizes other than 1 (0 included) with their positions,
// packed (allsizes 0) or in place up to the last of them.
void reduceShape(int allsizes, std::span<const int> sizes, std::span<int> rsizes, std::span<int> rpos,
                 int& nrsizes) {
    if (allsizes == 0) {
        std::fill(rsizes.begin(), rsizes.begin() + MAXSIZES, 1);
        std::fill(rpos.begin(), rpos.begin() + MAXSIZES, 0);
        int n = 0;
        for (int i = 0; i < MAXSIZES; ++i) {
            const int s = sizes[static_cast<std::size_t>(i)];
            if (s > 1 || s == 0) {
                rsizes[static_cast<std::size_t>(n)] = s;
                rpos[static_cast<std::size_t>(n)] = i + 1;
                ++n;
            }
        }
        nrsizes = std::max(n, 1);
        return;
    }
    nrsizes = 1;
    for (int i = 0; i < MAXSIZES; ++i) {
        const int s = sizes[static_cast<std::size_t>(i)];
        rsizes[static_cast<std::size_t>(i)] = s;
        rpos[static_cast<std::size_t>(i)] = i + 1;
        if (s > 1 || s == 0) nrsizes = i + 1;
    }
}

// The size of the array: a comment on the file when writing (if asked
// for), a note at the terminal when reading from it.
bool announceSize(int unit, bool writing, int nrsizes, std::span<const int> rsizes, ChRef err) {
    const std::string text = sizeString(nrsizes, rsizes, err);
    if (passOn(err, NAME)) return false;
    if (writing) return putComment(unit, "\\n%s", ChView(" ! Showing this as an array of size " + text), err);
    QVTO1("\\n%s", ChView(" Expecting input of an array of size " + text), 0, err);
    return !passOn(err, NAME);
}

// Comment lines on the layout of the values (not for strings, which are
// written one to a line).
bool writeLayoutComments(int unit, const Layout& lay, int solution, int labels, int nrsizes,
                         std::span<const int> rsizes, ChRef err) {
    if (lay.kind == 'c') return true;
    if (nrsizes > 1) {
        const char perLine = lay.kind == 'r' && labels != 0 ? '4' : '5';
        const std::string comment = layoutComment(lay, solution, perLine);
        if (!comment.empty() && !putComment(unit, "\\n%t", ChView(comment), err)) return false;
    }
    if ((lay.order == DataOrder::Sheet || lay.order == DataOrder::SheetLabels) && nrsizes > 2 && solution == 0) {
        const std::string text = sizeString(2, rsizes, err);
        if (passOn(err, NAME)) return false;
        const std::string line = " ! (The next array is shown as " +
                                 entriesText(rsizes.subspan(2, static_cast<std::size_t>(nrsizes - 2))) +
                                 " matrices - each of size " + text + ".)";
        if (!putComment(unit, "\\n%t", ChView(line), err)) return false;
    }
    return true;
}

// The amount-of-data line up to its order word.  It is not cut: large
// sizes may need more than a line of the file, which the reader accepts.
std::string amountLine(const Layout& lay, ChView sep, std::span<const int> sizes, std::span<const int> rsizes,
                       int nrsizes) {
    std::string line = " ";
    if (lay.kind == 'c') {
        // Strings are written in the form the reader takes for them.
        appendNumber(line, sizes[0]);
        line += " strings length ";
        appendNumber(line, sizes[1]);
        line += ' ';
        return line;
    }
    const char after = lay.order == DataOrder::Sheet ? (sep.size() > 0 ? sep[0] : ' ') : ' ';
    for (int i = 0; i < nrsizes; ++i) {
        appendNumber(line, rsizes[static_cast<std::size_t>(i)]);
        line += after;
    }
    line += ' ';
    line += lay.kind == 'r' ? "real " : "integer ";
    if (lay.order == DataOrder::Sheet)
        line += "spreadsheet";
    else if (nrsizes > 1)
        line += lay.order == DataOrder::Row ? "row_order" : "col_order";
    return line;
}

// The line ended by ";", or followed by the header and long name, the ";"
// then on a line of its own.
void writeAmountLine(int unit, std::string line, int withname, ChView header, ChView longname, ChRef err) {
    if (withname == 0) {
        if (!put(unit, "\\n", " ", err)) return;
        line += ';';
        put(unit, "%t\\n", ChView(line), err);
        return;
    }
    line += "  header \"";
    line.append(header.sv());
    line += "\" longname";
    if (!put(unit, "\\n%t", ChView(line), err)) return;
    // A blank long name keeps one blank between its quotes, so that the
    // line reads back.
    const ChView name = longname.size() > 0 ? longname.sub(0, static_cast<std::size_t>(std::max(lennb(longname), 1)))
                                            : ChView(" ");
    std::string second = " \"";
    second.append(name.sv());
    second += "\" ;";
    put(unit, "%t\\n", ChView(second), err);
}

}  // namespace

void TXPHMD(ChView acttp, int unit, ChView rqdtp, int knowsz, int allsizes, ChRef dftopt, ChView sep, int solution,
            int show, std::span<const int> sizes, int& readmode, int& writemode, int& terminal,
            std::span<int> rsizes, int& nrsizes, std::span<int> rpos, int labels, int& exact, int& done,
            int withname, ChView header, ChView longname, ChRef err) {
    done = 1;
    Layout lay;
    if (!checkArguments(acttp, unit, rqdtp, knowsz, dftopt.view(), sizes, rsizes, rpos, readmode, writemode,
                        terminal, lay, err))
        return;
    if (knowsz != 0) {
        reduceShape(allsizes, sizes, rsizes, rpos, nrsizes);
        const bool announce = writemode != 0 ? show != 0 : terminal != 0;
        if (announce && !announceSize(unit, writemode != 0, nrsizes, rsizes, err)) return;
    }
    if (readmode != 0) {
        if (terminal == 0) readAndCheck(unit, rqdtp, knowsz, dftopt, sizes, rsizes, nrsizes, exact, done, err);
        return;
    }
    if (!writeLayoutComments(unit, lay, solution, labels, nrsizes, rsizes, err)) return;
    if (lay.order == DataOrder::SheetLabels) return;
    writeAmountLine(unit, amountLine(lay, sep, sizes, rsizes, nrsizes), withname, header, longname, err);
}

}  // namespace zv
