// Pages of labelled tables: the page check made before every table row
// (CHKNPG: page end with padding, footer or pause, page start with form feed
// and page heading, block heading with the column-number lines), and the
// template writer WRPARL that expands alignment groups and value codes in
// page heading, footer and block heading lines.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <span>

#include "runctl/fixtext.h"

namespace zv {

// A count of lines on a page, computed wide and kept within an int: a page
// length may be as large as an int holds, and a count past the largest means
// what the largest means (the page is full).
inline int pageLines(std::int64_t n) { return static_cast<int>(std::clamp<std::int64_t>(n, INT_MIN, INT_MAX)); }

// One array of template lines: the caller's lines (the list's count is the
// room) and the number of them in use.
struct TemplateLines {
    ChList lines{nullptr, 0, 0};
    int used = 0;
};

// The three template arrays of a table: page heading (written after every
// page start), footer (written at the end of a begun page; at the terminal
// it is the pause prompt) and block heading (written at the head of every
// block of columns and after every page break inside a block).
struct TableTemplates {
    TemplateLines page;
    TemplateLines footer;
    TemplateLines block;
};

// The dialogue side of a table listing, read and written by the writers.
struct TableRun {
    int unit = 0;        // 0: the terminal
    int pause = 0;       // pause at page ends on the terminal; cleared by "n"
    char answer = 'c';   // 'c' go on, 'f' finish the listing, 'n' no more pauses
    int firstBlock = 0;  // set: block heading lines 1..onceOnly are written too
    int onceOnly = 0;    // block heading lines written only before the first block
};

// The page bookkeeping of one table, kept by the table writer and updated by
// the page check.
struct PageCheck {
    int avail = 0;      // page length - page heading lines - footer lines - 2
    int width = 80;     // page width
    int keep = 2;       // lines kept together at a page end
    int number = 0;     // page number
    int used = 0;       // lines used on the current page
    bool begun = false; // the current page was begun
    int state = 0;      // 0 none, 1 start a new page now, 2 finish the page
    char ff = '\f';     // the form-feed character
    int firstBlock = 0; // the table writer's own copy of the first-block flag
};

// The block of columns whose rows are being written.
struct BlockHeading {
    int startRow = 1;      // first and last row of the table (array positions)
    int lastRow = 1;
    int rowOffset = 0;     // printed row number = row + rowOffset
    int firstColumn = 0;   // printed numbers of the block's first and last column
    int lastColumn = 0;
    ChView columns1;       // the two column-number lines of the block
    ChView columns2;
    ChView names;          // the element-name line (blank: none)
};

// Called before the table row `row`.  `started` tells whether a new page was
// begun for it.  With state 2 the page is finished (padded and its footer
// written) and nothing else happens.
void CHKNPG(int row, PageCheck& pc, const BlockHeading& block, TableTemplates& tpl, TableRun& run, bool& started,
            ChRef err);

// Writes template lines first to last (1-based; none when first > last) to
// the unit (the terminal for 0).  values: the value texts of the codes %1,
// %2, ...; lengths: how many characters of each are used.  Each line is cut
// to width - 1 characters.
void WRPARL(int unit, ChListView lines, int first, int last, ChListView values, int nvalues,
            std::span<const int> lengths, int width, ChRef err);

}  // namespace zv
