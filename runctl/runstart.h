// Run start: the first call of every program of the family.
#pragma once

#include "fixtext.h"

namespace zv {

// banner: the program line (70 characters); program: "TALVEK", "QUIBEL";
// menu: show the shared options menu at run start.
void QVSTRT(ChView banner, bool menu, ChView program, ChRef err);
// Writes the identification lines: the program line and the release line.
void ECHPRV(ChView banner, ChRef err);

// The first steps of the run start: the error text blanked, the run-control
// string, the run state and the unit pool given their start values (no log
// yet).  Test programs that start a run without its temporary log use it too.
void setStartValues(ChView program, ChRef err);

}  // namespace zv
