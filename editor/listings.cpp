// Header listings (lh, oh, and the extra-file listing of ah) and command
// lists.
#include "editor/listings.h"

#include <string>

#include "platform/numedit.h"
#include "runctl/datatype.h"
#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/maxdim.h"
#include "runctl/numtext.h"
#include "runctl/runstate.h"
#include "runctl/textutil.h"

namespace zv {

namespace {

// Width of each size column. Longer size text is split onto a continuation line, and
// character-array text is cut to this width.
constexpr std::size_t SIZE_COLUMN = 19;
// Once the printed line count passes 20 and screen pauses are on, the user is asked to continue or
// finish.
constexpr int LINES_BEFORE_PAUSE = 20;

// Unknown letters give an empty text, which shows as a blank status column.
ChView statusText(char s) {
    switch (s) {
        case 'o': return "On old file";
        case 'n': return "ON NEW FILE";
        case 'm': return "IN MEMORY";
        case 'e': return "Extra file";
        case 't': return "To transfer";
        case 'x': return "To delete";
        case 'd': return "Deleted";
        default: return "";
    }
}

// Any type other than integer matrix or strings is shown as real.
ChView typeWord(ChView type) {
    if (dataTypeOf(type) == DataType::IntMatrix) return "int";
    if (dataTypeOf(type) == DataType::Strings) return "char";
    return "real";
}

// One size column: the part shown on the entry line and the rest for the
// continuation line.
struct SizeColumn {
    std::string shown;
    std::string rest;
    // Starts at -1 before QVCXSZ; sameSizes compares it for the old and new sizes.
    int ndim = 0;
};

// The size text of an entry's sizes, split for the column.  Character arrays
// show "n strs,len L"; their text must fit the column.
void sizeColumn(std::span<const int, MAXDIM> sizes, bool chars, bool oldSizes, SizeColumn& col, ChRef err) {
    Chars<40> text;
    int length = 0;
    col.ndim = -1;
    // length is how much of text QVCXSZ filled, so only that part is used.
    QVCXSZ(col.ndim, sizes, text, length, err);
    if (passOn(err, "TVLH")) return;
    std::string s(text.sv().substr(0, static_cast<std::size_t>(length)));
    if (chars) {
        // Both sizes of a character array are always shown, also a string
        // length of 1, which the size text alone would leave out.
        s = std::to_string(sizes[0]) + "x" + std::to_string(sizes[1]);
        if (s.size() >= 20) {
            // The message depends on whether the old or the new sizes are being formatted.
            raiseInternal(err, oldSizes ? ChView("E-Number of char strings too large")
                                        : ChView("E-Length of char strings too large"),
                          "TVLH");
            return;
        }
        const std::size_t x = s.find('x');
        // Sizes 300 and 12 become "300x12", then "300 strs,len 12".
        s = s.substr(0, x) + " strs,len " + s.substr(x + 1);
        if (s.size() > SIZE_COLUMN) s.resize(SIZE_COLUMN);
    }
    col.shown = s;
    col.rest.clear();
    // Splits after the last 'x' at or before column 17, so the shown part ends with 'x'.
    // "100000x200000x300000" shows "100000x200000x" and carries "300000" to the next line. Without
    // an 'x' the cut falls at the full width.
    if (s.size() > SIZE_COLUMN) {
        const std::size_t x = s.rfind('x', SIZE_COLUMN - 2);
        const std::size_t cut = x == std::string::npos ? SIZE_COLUMN : x + 1;
        col.shown = s.substr(0, cut);
        col.rest = s.substr(cut);
    }
}

// resize also truncates, so the result always has exactly width characters.
std::string padded(std::string s, std::size_t width) {
    s.resize(width, ' ');
    return s;
}

// Sizes with different dimension counts always differ; only the first na entries are compared.
bool sameSizes(std::span<const int, MAXDIM> a, int na, std::span<const int, MAXDIM> b, int nb) {
    if (na != nb) return false;
    for (int k = 0; k < na; ++k)
        if (a[k] != b[k]) return false;
    return true;
}

// i is 1-based. A size error stops before anything is printed; a continuation line follows only
// when either column was split.
void entryLines(const HeadMod& hm, int i, ChRef err) {
    const bool chars = dataTypeOf(hm.HDTYPE[i - 1]) == DataType::Strings;
    SizeColumn oldCol, newCol;
    sizeColumn(hm.oldSizes(i), chars, true, oldCol, err);
    if (isErr(err)) return;
    sizeColumn(hm.newSizes(i), chars, false, newCol, err);
    if (isErr(err)) return;
    std::string line = " " + plat::editInt(i, 3) + " " + std::string(hm.OLDHDR[i - 1].sv()) + " " +
                       std::string(hm.NEWHDR[i - 1].sv()) + " " + padded(std::string(statusText(hm.status(i)).sv()), 11) +
                       " " + padded(std::string(typeWord(hm.HDTYPE[i - 1]).sv()), 4) + "  " +
                       padded(oldCol.shown, SIZE_COLUMN) + "  " + padded(newCol.shown, SIZE_COLUMN) + "  " +
                       (sameSizes(hm.oldSizes(i), oldCol.ndim, hm.newSizes(i), newCol.ndim) ? "no " : "YES");
    QVTO1("%t", ChView(line), 0, err);
    if (passOn(err, "TVLH")) return;
    if (oldCol.rest.empty() && newCol.rest.empty()) return;
    // 33 blanks equal the width of the number, headers, status and type fields, so the rest lines
    // up under the size columns.
    line = std::string(33, ' ') + padded(oldCol.rest, SIZE_COLUMN) + "  " + padded(newCol.rest, SIZE_COLUMN);
    QVTO1("%t", ChView(line), 0, err);
    passOn(err, "TVLH");
}

// Prints two heading lines and a blank line, and restarts the screen count at those 3 lines.
void heading(int& count, ChRef err) {
    const std::string b4(4, ' ');
    const std::string line1 = " NO" + b4 + "HEADER" + b4 + "STATUS" + b4 + "DATA" + "  " +
                              "<-------------- SIZE -------------->" + std::string(5, ' ') + "SIZE";
    const std::string line2 = std::string(6, ' ') + "OLD" + "  " + "NEW" + std::string(13, ' ') + "TYPE" +
                              std::string(8, ' ') + "OLD" + std::string(19, ' ') + "NEW" + std::string(8, ' ') +
                              "CHANGE?";
    QVTO2("%t", "\\n%t", ChView(line1), ChView(line2), 0, 0, err);
    if (!isErr(err)) QVTO(" ", err);
    passOn(err, "TVLH");
    count = 3;
}

// o: the header asked for and its last entry among the first nent; false
// when the listing ends here (no such header, or an error).
bool oneHeader(HeadMod& hm, int nent, bool recov, Chars<4>& header, int& last, ChRef err) {
    QVTO("\\n Enter the (new) header about which you want information.", err);
    if (!isErr(err)) QVINCS(header, err);
    if (passOn(err, "TVLH")) return false;
    HeaderMatches found;
    // Searches the new headers of entries 1 to nent; the match position IPOS becomes the last
    // entry the listing scans.
    TVFHS(header, hm.MMHEAD, hm.NEWHDR.view(), 1, nent, hm.HDSTAT.view(), true, found, err);
    if (passOn(err, "TVLH")) return false;
    if (found.NMATCH > 0) {
        last = found.IPOS;
        return true;
    }
    // With recovery on, the user is only told; without it the listing ends with a non-recovery
    // error.
    if (recov) {
        QVTO("\\n (Return for another command.)", err);
        passOn(err, "TVLH");
    } else {
        raise(err, NONRECOVERY_ERROR, "TVLH");
    }
    return false;
}

// The pause after a screenful; finish: the user ends the display.  False
// after an error.
bool screenPause(bool& finish, ChRef err) {
    QVTO("\\n          --->      Carriage_Return to continue", err);
    if (!isErr(err)) QVTO1("\\n          ---> (or   f   and Carriage_Return to FINISH %s", " display)", 0, err);
    if (passOn(err, "TVLH")) return false;
    Chars<1> answer;
    QVPAUS(answer, err);
    if (passOn(err, "TVLH")) return false;
    // Any answer other than f or F continues the display.
    finish = answer[0] == 'f' || answer[0] == 'F';
    return true;
}

}  // namespace

void TVLH(HeadMod& hm, int nent, int maxdim, ChView mode, ChRef err) {
    bool recov = true, pauses = false;
    QVREC(recov, err);
    if (!isErr(err)) QVSCON(pauses, err);
    if (passOn(err, "TVLH")) return;
    if (!lmdimIsMaxdim(maxdim, err, "TVLH")) return;
    if (nent < 1) {
        QVTO("\\n There are no headers.\\n", err);
        passOn(err, "TVLH");
        return;
    }
    // Only the first character of mode matters; an empty mode counts as invalid.
    const char m = mode.size() > 0 ? mode[0] : ' ';
    if (m != 'a' && m != 'o' && m != 'e') {
        raiseInternal(err, "E-Invalid MODE value", "TVLH");
        return;
    }
    int last = nent;
    Chars<4> header;
    // For mode o an unknown header ends the listing before the heading is printed.
    if (m == 'o' && !oneHeader(hm, nent, recov, header, last, err)) return;

    int count = 0;
    heading(count, err);
    if (isErr(err)) return;
    bool addedPartStarted = false;
    for (int i = 1; i <= last; ++i) {
        if (m == 'o' && !sameHeaderText(hm.NEWHDR[i - 1], header)) continue;
        if (m == 'e' && hm.status(i) != 'e') continue;
        // One blank line, printed once, separates entries beyond NOLDHD from the old ones, and it
        // counts as a line.
        if (i > hm.NOLDHD && !addedPartStarted) {
            addedPartStarted = true;
            QVTO(" ", err);
            if (passOn(err, "TVLH")) return;
            ++count;
        }
        entryLines(hm, i, err);
        if (isErr(err)) return;
        ++count;
        if (count > LINES_BEFORE_PAUSE && pauses) {
            bool finish = false;
            if (!screenPause(finish, err) || finish) return;
            // The heading is printed again only when entries remain to scan; heading also resets
            // count to 3.
            if (i < last) {
                heading(count, err);
                if (isErr(err)) return;
            }
        }
    }
    QVTO(" ", err);
    passOn(err, "TVLH");
}

void TVLCOM(int n, ChListView codes, ChListView meanings, bool all, ChView title, ChRef err) {
    QVTO2("\\n Available tasks are:", "\\n\\n %s           Meaning", title, " ", 0, 0, err);
    if (passOn(err, "TVLCOM")) return;
    // With all false the last table entry is left out.
    const int shown = all ? n : n - 1;
    for (int k = 0; k < shown; ++k) {
        QVTO2("    %s          %s", "\\x", codes[k], meanings[k], 0, 0, err);
        if (passOn(err, "TVLCOM")) return;
    }
    QVTO(" ", err);
    passOn(err, "TVLCOM");
}

void CodeLists::readCode(int& pos, ChRef err) const {
    // pos stays 0 on an error or when ICFD does not return "ok".
    pos = 0;
    Chars<4> answer;
    QVINCS(answer, err);
    if (isErr(err)) return;
    int found = 0;
    Chars<2> code;
    ICFD(answer, static_cast<int>(codes.count()), codes.view(), found, code, err);
    if (!isErr(err) && code.sv() == "ok") pos = found;
}

}  // namespace zv
