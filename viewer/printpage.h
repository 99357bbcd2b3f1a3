// Pages of the labelled print file: the page-break record, rule lines, one
// plain line, and the start of a new page with its page-number line
// (QBLNPG).  The labelled writers share the page state (pagestate.h) when
// new pages start only when needed.
#pragma once

#include <string>

#include "runctl/fixtext.h"
#include "textdata/table.h"
#include "textdata/tablepage.h"

namespace zv {

// The page-break character: the installation constant "ff".
void pageBreakChar(char& ff, ChRef err);

// One record holding only the page-break character.
void writePageBreak(int unit, char ff, ChRef err);

// One line to the unit (the terminal for 0), without its trailing blanks.
void writeLine(int unit, ChView text, ChRef err);

// One record of the print file as it stands, without its trailing blanks
// (a blank record as one blank).  A failed write is reported by QVWERR
// ("E-WRITE ERROR") and left to the caller to name itself in the trace.
// The terminal (unit 0) and a line wider than the file's width go through
// the formatter (writeLine) instead.  False after any error.
bool printRecord(int unit, ChView text, ChRef err);

// `c` repeated page width - 4 times, at most 196: "-" gives the rule, "+"
// the emphasis line.
std::string ruleLine(char c, int pageWidth);

// Starts a new page: the page-break record (printRecord), the page number
// raised by one, " Page number N of this QUIBEL output file." and the rule;
// lines used becomes 2 (the page-break record does not count).
void QBLNPG(ChView ff, int unit, int& pageNumber, int& linesUsed, ChView rule, ChRef err);

// The page options of a labelled table: on the page state (continues) with
// page control 0, or on pages of its own numbered from 1 with page control 3
// (new page first, last page padded and given its footer).
PageOptions tablePages(int length, int width, bool continues, int pageNumber, int linesUsed, int keep);

// The number format of a labelled table: field width, decimals and the
// identical-rows threshold.
NumberFormat tableNumbers(int width, int decimals, int identical);

// One group of the 200-character template lines of a table (page heading,
// footer or first lines), filled from the front.
struct TemplateGroup {
    static constexpr std::size_t LINE = 200;
    CharTable lines;
    int used = 0;
    explicit TemplateGroup(std::size_t capacity) : lines(LINE, capacity) {}
    void add(const std::string& s) { lines[static_cast<std::size_t>(used++)].assign(ChView(s)); }
    // The group as the table writer takes it.
    TemplateLines templates() { return {lines.list(), used}; }
};

}  // namespace zv
