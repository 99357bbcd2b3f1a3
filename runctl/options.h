// The shared start-up options of every program of the family: BAT, BPR,
// STI, SIF, LOG and ASI (shown), RPT and KLG (accepted, never shown).  The
// programs run their own menus with these routines; QVCBOP is the library's
// own loop that applies the command-line options at run start.
#pragma once

#include "fixtext.h"

namespace zv {

// shared := `code` is one of the shared option codes (bat, bpr, asi, sti,
// sif, log, rpt, klg); never sets err.
void QVISBO(ChView code, bool& shared, ChRef err);
// Writes the top ("top") or bottom ("bot") part of an options menu with the
// state of the shared options.
void QVDBOP(ChView title, ChView part, bool batch, bool brief, ChView stiState, bool storing, bool log, ChRef err);
// Selects ("+") or deselects ("-") the shared option `code`: updates the
// state, opens or closes its files and returns a one-line confirmation.
void QVPBOP(ChView onoff, ChView code, bool& batch, bool& brief, ChRef stiState, bool& storing, bool& log,
            ChRef message, ChView programLine, bool& tempLog, bool& report, bool& keepLog, ChRef err);
// End of option selection: batch switches recovery off, brief full prompts
// off; neither switches anything back on.
void QVSBOP(bool batch, bool brief, ChRef err);
// Settles the temporary log (deleted unless keepLog) and writes the run's
// first report lines.
void QVTLG(bool& tempLog, bool keepLog, ChRef err);
// The library's own options loop, run by the run start when the program
// asks for the menu or the command line names a stored-input or log file.
void QVCBOP(ChView programLine, bool noMenu, ChRef err);

namespace options {
// Forgets the units and log channel that QVPBOP keeps between calls.  For tests.
void reset();
}  // namespace options

}  // namespace zv
