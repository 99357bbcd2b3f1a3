// Argument lists of set and element names, as they follow a coefficient name
// on an amount-of-data line:  "(" argument { "," argument } ")".  An argument
// is a set name (starting with a letter, one of the caller's sets) or an
// element name in double quotes followed by ":" and its set.  Where ":" is a
// word of its own (colonok), it also parts the arguments after a set, as the
// viewer writes them in spreadsheet files with the separator ",":
// (COM:REG:"e1":IND).
#pragma once

#include <span>

#include "runctl/fixtext.h"

namespace zv {

// What CLAS keeps between a call that starts a list ("s") and the calls that
// continue it ("c"): the parse state and the last complaint.
//   state 1 expecting "(", 2 a set or an element, 3 "," (or ":") or ")",
//   4 ":" after an element.
struct ClasState {
    int state = 1;
    Chars<80> complaint;
};

// Analyses the argument list in `text`.
//   action   "w" the whole list is in text; "s" starts a list that may go on
//            in later calls, "c" continues it (with the same state)
//   setlist  entries 1 to nsets are the defined sets; setdim (at most the
//            list's entries) is its declared size
//   elemok   element names are allowed; colonok: each needs ":" and its set
//   maxargs  room in argnums and argnames; nargs never exceeds it
//   argnums  per argument the set's position, or its negative for an element
//            (the element's name then in argnames); 0 for an element without
//            its set
//   ok       the syntax is sound; namesok: every name is acceptable
//   closed   the closing ")" was reached, at position closepos of text
// A complaint shows the text, a "?" under the place and one line saying what
// is wrong.  A bad name is shown and the list goes on; a syntax error ends it.
void CLAS(ClasState& st, ChView action, ChView text, int setdim, int nsets, ChListView setlist, int elemok,
          int maxargs, int& nargs, std::span<int> argnums, ChList argnames, int& ok, int& namesok, int& closed,
          int& closepos, int colonok, ChRef err);

// isletter becomes 1 when c is one of a to z or A to Z, else 0.
void QVISLT(char c, int& isletter);

}  // namespace zv
