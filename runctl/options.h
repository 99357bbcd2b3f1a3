// The shared start-up options of every program of the family: BAT, BPR,
// STI, SIF, LOG and ASI (shown), RPT and KLG (accepted, never shown).  The
// programs run their own menus with these routines; QVCBOP is the library's
// own loop that applies the command-line options at run start.
#pragma once

#include "fixtext.h"

namespace zv {

void QVISBO(ChView code, bool& shared, ChRef err);
void QVDBOP(ChView title, ChView part, bool batch, bool brief, ChView stiState, bool storing, bool log, ChRef err);
void QVPBOP(ChView onoff, ChView code, bool& batch, bool& brief, ChRef stiState, bool& storing, bool& log,
            ChRef message, ChView programLine, bool& tempLog, bool& report, bool& keepLog, ChRef err);
void QVSBOP(bool batch, bool brief, ChRef err);
void QVTLG(bool& tempLog, bool keepLog, ChRef err);
void QVCBOP(ChView programLine, bool noMenu, ChRef err);

namespace options {
// Forgets the units and log channel that QVPBOP keeps between calls.  For tests.
void reset();
}  // namespace options

}  // namespace zv
