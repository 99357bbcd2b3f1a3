// Examining the array in memory (sub-command "ed").
#pragma once

#include <span>

#include "editor/examinedisplay.h"
#include "editor/workarrays.h"
#include "runctl/fixtext.h"

namespace zv {

// TVED: asks which part of the array in memory to show (the whole array, a
// part, one entry or a few entries; for strings the whole list, a run of
// strings, one or a few) and shows it at the terminal.  Integer matrices and
// strings are laid out here, pausing between screens while the run's pauses
// are on; real arrays go to the table writer with the display settings and
// the task's pause flag `pauses`, which is the same again on return.  The
// array is never changed.
void TVED(ArrayMod& am, ExamineDisplay& display, ChView dattp, int lmdim, int nd, std::span<const int> sizes,
          bool& pauses, ChRef err);

}  // namespace zv
