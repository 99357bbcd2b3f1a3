/*
 * Writes the page-level records of the labelled print file and builds the page and number options
 * its tables take. printRecord writes a line directly when it fits the unit's width and hands it
 * to the formatter otherwise. QBLNPG uses printRecord for the break record, then raises the
 * caller's page number and resets its line count.
 */
#include "viewer/printpage.h"

#include <algorithm>

#include "platform/units.h"
#include "runctl/constants.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/fileops.h"
#include "runctl/formatter.h"
#include "runctl/lineout.h"

namespace zv {

void pageBreakChar(char& ff, ChRef err) {
    // 12, the form-feed code in ASCII, is the value the lookup of "ff" starts from.
    int code = 12;
    QVBNF1("ff", code, err);
    ff = static_cast<char>(code);
}

void writePageBreak(int unit, char ff, ChRef err) {
    QVTOG("u", unit, "%s", "\\x", "\\x", ChView(&ff, 1), " ", " ", 0, 0, 0.0f, 0.0f, err);
}

void writeLine(int unit, ChView text, ChRef err) {
    QVTOG("u", unit, "%t", "\\x", "\\x", text, " ", " ", 0, 0, 0.0f, 0.0f, err);
}

bool printRecord(int unit, ChView text, ChRef err) {
    const ChView t = text.trimmed();
    ErrText local;
    // Width -1 sends terminal output through the formatter. Errors of the width query stay in
    // `local` and never reach `err`.
    const int width = unit == 0 ? -1 : unitLineWidth(unit, local);
    // The terminal, and a line wider than the file's lines, go through the
    // formatter, which breaks the line at a blank.
    if (width < 1 || t.size() > static_cast<std::size_t>(width)) {
        writeLine(unit, text, err);
        return !isErr(err);
    }
    const int status = plat::writeLine(unit, t.size() > 0 ? t.sv() : std::string_view(" "));
    if (status == 0) return true;
    QVWERR(unit, status, err);
    return false;
}

std::string ruleLine(char c, int pageWidth) {
    // Page width 80 gives 76 characters, and any width of 4 or less gives an empty string.
    return std::string(static_cast<std::size_t>(std::clamp(pageWidth - 4, 0, 196)), c);
}

void QBLNPG(ChView ff, int unit, int& pageNumber, int& linesUsed, ChView rule, ChRef err) {
    // An empty `ff` falls back to the form-feed character, so the break record is never empty.
    const char c = ff.size() > 0 ? ff[0] : '\f';
    if (!printRecord(unit, ChView(&c, 1), err)) {
        PERETM("QBLNPG", err);
        return;
    }
    ++pageNumber;
    QVTOG("u", unit, " Page number %i of this QUIBEL output file.\\n%t", "\\x", "\\x", rule, " ", " ", pageNumber, 0,
          0.0f, 0.0f, err);
    if (passOn(err, "QBLNPG")) return;
    // The two lines are the page-number line and the rule.
    linesUsed = 2;
}

PageOptions tablePages(int length, int width, bool continues, int pageNumber, int linesUsed, int keep) {
    PageOptions page;
    page.length = length;
    page.width = width;
    page.number = continues ? pageNumber : 0;
    page.used = continues ? linesUsed : 0;
    page.control = continues ? 0 : 3;
    page.keep = keep;
    return page;
}

NumberFormat tableNumbers(int width, int decimals, int identical) {
    NumberFormat format;
    format.width = width;
    format.decimals = decimals;
    format.oneOrTwo = 1;
    format.identical = identical;
    format.zeroOrOne = 1;
    return format;
}

}  // namespace zv
