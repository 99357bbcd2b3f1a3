// The viewer's main program and its menu.
#pragma once

#include "runctl/fixtext.h"

namespace zv {

struct ViewerRun;

// The main program: starts the run, settles the options, opens the input
// header array file and the output file, writes the print-file head and
// serves the menu.  It ends only through QVENDR.
[[noreturn]] void QUIBEL();

// Writes the menu to the terminal.  A failed write (a log that cannot be
// written) is traced naming MENU and returned, so that the run ends there.
void MENU(ChRef err);

// The head that starts every output file: notes about the output file, the
// creation information and history of the input file and the summary table.
void writePrintHead(ViewerRun& run, ChRef err);

}  // namespace zv
