// Transfer at exit: copies the chosen remaining old-file arrays to the new
// file (the first half of the command ex).
#pragma once

#include "editor/editorrun.h"
#include "runctl/fixtext.h"

namespace zv {

void TVEX(EditorRun& run, ChRef err);

}  // namespace zv
