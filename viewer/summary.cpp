/*
 * WSUMHA writes the summary table of all arrays, one row per header from 1 to nhead. Unit 0 is the
 * terminal and gets the output-flag column through QVTO routines; any other unit gets "!" comment
 * lines through QVTOG. The counts are checked first, then the column heads are written, then each
 * row: number, header, type, the 20-column size text and the name column. An "RE" array with both
 * a long name and a coefficient gets a second line carrying the coefficient. Every line is cut to
 * the output width.
 */
#include "viewer/summary.h"

#include <algorithm>
#include <string>

#include "platform/numedit.h"
#include "runctl/datatype.h"
#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/maxdim.h"
#include "runctl/numtext.h"

namespace zv {

namespace {

constexpr ChView NAME = "WSUMHA";
constexpr std::size_t SIZE_TEXT = 20;
constexpr std::size_t NAME_COLUMN = 120;
constexpr std::size_t LINE_BUFFER = 200;

std::string digits(int v) { return std::to_string(v); }

// The size column: strings and their length, or the sizes up to the last
// that is not 1.
std::string sizeText(ChView dataType, std::span<const int, MAXDIM> listed, int stringLength, ChRef err) {
    std::string text;
    // String arrays show their count and length, for example "3 str, len 12". Other types show
    // their sizes through QVCXSZ.
    if (dataTypeOf(dataType) == DataType::Strings) {
        text = digits(listed[0]) + " str, len " + digits(stringLength);
    } else {
        std::array<int, MAXDIM> sizes = ALL_ONES;
        // Only seven-dimensional types pass all listed sizes; the others pass the first two, and
        // the remaining sizes stay 1.
        const bool all = isSevenD(dataTypeOf(dataType));
        std::copy_n(listed.begin(), all ? MAXDIM : 2, sizes.begin());
        int nd = -1;
        Chars<40> buf;
        int length = 0;
        QVCXSZ(nd, sizes, buf, length, err);
        // A negative length from QVCXSZ is taken as an empty text.
        text = std::string(buf.view().sub(0, std::size_t(std::max(length, 0))).sv());
    }
    // Padded or cut to exactly 20 characters, so the columns after it line up.
    text.resize(SIZE_TEXT, ' ');
    return text;
}

std::string field(ChView v, std::size_t width) {
    // Cuts to width and pads with blanks, so each field has exactly `width` characters.
    std::string s(v.sv().substr(0, std::min(v.size(), width)));
    s.resize(width, ' ');
    return s;
}

void heading(int unit, ChRef err) {
    // The file form puts "!" before each head line and has no OUTPUT? column, because that column
    // exists only at the terminal.
    if (unit != 0) {
        QVTOG("u", unit, " %s NO  NAME  TYPE  ARRAY DIMENSIONS     ", "\\x", "LONG NAME or COEFFICIENT NAME", "!", " ",
              " ", 0, 0, 0.0f, 0.0f, err);
        if (!isErr(err))
            QVTOG("u", unit, " %s --  ----  ----  ----------------", "     -----------------------------", "\\n", "!",
                  " ", " ", 0, 0, 0.0f, 0.0f, err);
        return;
    }
    QVTO2(" %s NO  NAME TYPE  ARRAY DIMENSIONS%s", "\\x", "!", "  OUTPUT?  LONG NAME or COEFFICIENT NAME", 0, 0, err);
    if (!isErr(err)) QVTO2(" %s --  ---- ----  ----------------  %s", "\\x", "!", "-------  ----------------------------", 0, 0, err);
    if (!isErr(err)) QVTO("\\n", err);
}

void writeLine(int unit, const std::string& line, ChRef err) {
    if (unit == 0)
        QVTO1("%t", ChView(line), 0, err);
    else
        QVTOG("u", unit, "%t", "\\x", "\\x", ChView(line), " ", " ", 0, 0, 0.0f, 0.0f, err);
}

}  // namespace

void WSUMHA(int unit, const HeaderTables& t, int maxdim, int recordLength, ChRef err) {
    if (t.mmhead < 1) {
        raise(err, "E--Input variable MMHEAD is not positive", NAME);
        return;
    }
    if (t.nhead < 1) {
        raise(err, "E--Input variable NHEAD is not positive", NAME);
        return;
    }
    if (t.nhead > t.mmhead) {
        raise(err, "E--Input variable NHEAD > MMHEAD", NAME);
        return;
    }
    if (!lmdimIsMaxdim(maxdim, err, NAME)) return;
    // The width is 78 at the terminal, and otherwise two less than the file's record length, kept
    // within 1..199: a record length of 80 gives 78, and one of 500 gives 199.
    const std::size_t width = std::size_t(std::clamp(unit == 0 ? 78 : recordLength - 2, 1, 199));
    heading(unit, err);
    if (passOn(err, NAME)) return;
    for (int k = 1; k <= t.nhead; ++k) {
        const auto i = std::size_t(k - 1);
        const ChView type = t.dataTypes[i];
        const std::string size = sizeText(type, t.sizesOf(k), t.stringLengths[i], err);
        if (passOn(err, NAME)) return;
        const ChView coef = t.coefficients[i];
        const bool re = dataTypeOf(type) == DataType::RealSets;
        // An "RE" array with a blank long name shows its coefficient name in this column instead.
        const ChView nameColumn = re && t.longNames[i].blank() ? coef : t.longNames[i];
        std::string line = " ";
        if (unit != 0) line += "!";
        line += plat::editInt(k, 3) + "  " + field(t.headers[i], 4) + (unit != 0 ? "    " : "  ") + field(type, 2) +
                "  " + size;
        // Only the terminal table has the 3-character output-flag column.
        line += unit != 0 ? " " : "  " + field(t.outputFlags[i], 3) + "   ";
        line += field(nameColumn, NAME_COLUMN);
        if (line.size() > LINE_BUFFER) line.resize(LINE_BUFFER);
        writeLine(unit, line.substr(0, width), err);
        if (passOn(err, NAME)) return;
        // When the long name took the name column, an "RE" array's non-blank coefficient goes on
        // its own indented line below it.
        if (re && !t.longNames[i].blank() && !coef.blank()) {
            std::string more = unit == 0 ? std::string(30, ' ') : " !" + std::string(27, ' ');
            more += field(coef, NAME_COLUMN);
            writeLine(unit, more.substr(0, width), err);
            if (passOn(err, NAME)) return;
        }
    }
}

}  // namespace zv
