// The modify-and-write task (commands mw and aw).
#pragma once

#include "editor/editorrun.h"
#include "editor/memarray.h"
#include "runctl/fixtext.h"

namespace zv {

// TVMWAW: puts one array into memory (mw: an array of the old file; aw: new
// data from the terminal, a text file, the old file or another header array
// file), runs the sub-command loop on it and writes it to the new file.
void TVMWAW(EditorRun& run, ChView code, ChRef err);

}  // namespace zv
