// The amount-of-data line of a text data file: the words in front of an
// array's values that give its sizes, kind of data and order, and optionally
// its header, long name and a coefficient with an argument list.
//
//   <sizes> [real|integer] [row_order|col_order|spreadsheet]
//           [header "HEAD"] [longname "long name"] [coefficient NAME(args)] ;
//   <n> strings length <m> [header "..."] [longname "..."] ;
//
// The words may run over several lines; "!" starts a comment.  The values
// start on the line after the one holding the ";".
#pragma once

#include <span>

#include "runctl/fixtext.h"

namespace zv {

// Reads the next amount-of-data line from the text file open on `actun`.
//   sizes     7 entries: the sizes given, 1 beyond them; for strings the
//             number of strings and their length (nsizes 2)
//   checktype 0: the kind found goes to `type`; otherwise `type` holds the
//             expected kind ("r", "i" or "c") and a different kind is refused
//   type      "r", "i", "c" (or "x" after a refused line when not checking)
//   order     "row", "col", "sso" (spreadsheet), "xxx" after a refused line
//   nothing   1 when the file ended before any word (no complaint, ok 1)
//   ok        0 when the line was refused (recovery mode; in non-recovery
//             mode a refusal is the error "E-Unexpected input in
//             non-recovery mode")
//   header, longname  the values found (blank when none), their declared
//             lengths being the longest values accepted
//   parse     analyse the coefficient's argument list against the sets:
//             setlist entries 1 to nsets (setdim its declared size)
//   argnums, argnames  7 entries each: per argument the set's position, or
//             its negative with the element's name; 0 and blank beyond
void TXHMDF(int actun, std::span<int> sizes, int& nsizes, int checktype, ChRef type, ChRef order, int& nothing,
            int& ok, int& hdrfound, ChRef header, int& lnfound, ChRef longname, int parse, int& coeffound,
            int setdim, int nsets, ChListView setlist, ChRef coefname, std::span<int> argnums, ChList argnames,
            ChRef err);

// Compares the expected kind of data with the kind found ("r", "i" or "c").
// ok is 0, after a message naming both, when they differ.
void QVCDT(ChView extp, ChView newtp, int& ok, ChRef err);

}  // namespace zv
