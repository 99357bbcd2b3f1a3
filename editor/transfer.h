// Transfer at exit: copies the chosen remaining old-file arrays to the new
// file (the first half of the command ex).
#pragma once

#include "editor/editorrun.h"
#include "runctl/fixtext.h"

namespace zv {

void TVEX(EditorRun& run, ChRef err);

// Copies the array of header-table entry i from the header array file on
// `unit` (read by its old header, of its exact type, with its set
// information) to the new file under its new header and new long name.
// Returns true when it was written; false when the file has no such header
// (found false) or the reader refused the array (recovery mode).  Errors
// climb with the trace naming `routine`.
bool copyArrayEntry(EditorRun& run, int unit, int i, bool& found, ChView routine, ChRef err);

// The warning after a transfer in which `failed` chosen arrays could not be
// copied: counted, "W-One or more arrays not transferred", and in recovery
// mode a pause.
void notTransferredWarning(bool recov, int failed, ChView routine, ChRef err);

}  // namespace zv
