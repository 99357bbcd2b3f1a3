// Character arrays in the labelled print file: a numbered list of strings,
// each broken into lines of page width - 10 characters, under page heads
// (WCVECT), and the measure of one string (DETLIN).
#pragma once

#include "runctl/fixtext.h"

namespace zv {

// Writes strings first .. first + count - 1 (1-based) of the nrow strings of
// `length` characters.  heading and longNameLine: the lines of the page
// heads.  newPageWhenNeeded: continue on the page state (pageNumber,
// linesUsed) and update it; otherwise the list numbers its own pages from 1.
void WCVECT(ChListView strings, int nrow, int length, int first, int count, ChView heading, ChView longNameLine,
            int unit, int pageWidth, int pageLength, int newPageWhenNeeded, int& pageNumber, int& linesUsed, ChRef err);

// trimmed: the position of the string's last non-blank character (1 for an
// all-blank string); lines: the lines of perLine characters it needs.
void DETLIN(ChView string, int perLine, int& trimmed, int& lines, ChRef err);

}  // namespace zv
