// Value lines: a run of reals taken from an array with a stride, written as
// lines of 15-character fields (1PG15.6E2) one blank apart, five to a line,
// or four to a line under comment lines of element labels.  They are the
// body of row-order and column-order text data files and the display of a
// vector at the terminal.
#pragma once

#include <span>

#include "runctl/fixtext.h"

namespace zv {

// Writes values(first), values(first + stride), ... (count of them, 1-based
// positions within the dim declared entries of values).
//   dest      "t" terminal, "f" the file on unit, "b" both, "u" the file on
//             unit or the terminal when unit is 0; file lines begin with one
//             added blank, so that they have the columns of terminal lines
//   labels    four values to a line, label lines and the note on the first
//             line; otherwise five to a line and nothing else
//   names     element names are available in kinds, pointers and elements
//   always    write the label line even when the run fits on one line
//   notetag, labtag  one character each (a blank labtag: untagged label line)
//   setno, elemno    the set and element the note names (setno 0: no note)
//   labset    the set whose elements label the values (0: no label lines)
//   setdim    the declared size of kinds and pointers; kinds(s) "k" when the
//             element names of set s are known, pointers(s) the position in
//             elements of its first name; elemdim the declared size of
//             elements
// Every position handed over is checked against the room it refers to
// before anything is written.
void QVOARE(ChView dest, int unit, int dim, std::span<const float> values, int first, int count, int stride,
            bool labels, bool names, bool always, ChView notetag, ChView labtag, int setno, int elemno, int labset,
            int setdim, ChListView kinds, std::span<const int> pointers, int elemdim, ChListView elements,
            ChRef err);

// The plain form of QVOARE (five values to a line, no labels): the display
// of array entries.
void QVTOAR(ChView dest, int unit, int dim, std::span<const float> values, int first, int count, int stride,
            ChRef err);

}  // namespace zv
