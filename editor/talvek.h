// The editor's main program and its command loop.
#pragma once

#include "editor/editorrun.h"
#include "runctl/fixtext.h"

namespace zv {

// The program line of the editor.
extern const ChView TALVEK_PROGRAM_LINE;

// Runs the editor from its run start to its end; never returns.
[[noreturn]] void TALVEK();

// The start of the run up to the command loop (run start, option menu, old
// file, header table, new file, work arrays).
void startEditor(EditorRun& run, ChRef err);

// The command loop; returns only with an error text.
void commandLoop(EditorRun& run, ChRef err);

// The error end: the new file deleted, the old one closed, the run ended.
[[noreturn]] void errorEnd(EditorRun& run, ChView err);

}  // namespace zv
