// The command `ds`: defines sets of element names from the character arrays
// of a header array file, for labelling the real arrays that `at` reads.
#pragma once

#include "editor/editorrun.h"
#include "editor/settables.h"
#include "runctl/fixtext.h"

namespace zv {

// Opens a header array file on the extra unit (its name goes to EXTNAM),
// offers the character arrays whose long name reads "SET <name> ..." and
// adds the sets the user chooses, or names, to the set tables.  Returns with
// the error text blank or an error ("E..."), which ends the run.
void TVDS(EditorRun& run, ChRef err);

// Adds the set `name` from the character array `header` of the open file
// (number strings of `length` characters), which stands just after the
// array's description record: grows the tables, refuses a name already
// defined or strings longer than an element name, reads the names.
// `added` says whether the set was defined; a refusal has written why.
void addDefinedSet(SetTables& sets, int unit, ChView name, ChView header, int number, int length, bool& added,
                   ChRef err);

}  // namespace zv
