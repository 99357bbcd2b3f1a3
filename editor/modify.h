// Modifying the array in memory (sub-command "m").
#pragma once

#include <span>

#include "editor/workarrays.h"
#include "runctl/fixtext.h"

namespace zv {

// TVMA: replaces or scales values of the array in memory (the first entries
// of the work array of type `dattp`, nd dimensions of `sizes`): the whole
// array, a submatrix (a run of strings), one entry or a few entries, with
// modifying data from the terminal, a text file, the old header array file
// (offered when oldopn) or another header array file opened on extun.  The
// modifying data live in the modifying-data array of the type for this one
// call.  Sizes, type and header table are never changed.
void TVMA(ArrayMod& am, int lmdim, int nd, std::span<const int> sizes, ChView dattp, int oldun, bool oldopn, int& extun,
          ChRef extnam, ChRef err);

}  // namespace zv
