// Deleting and restoring old-file arrays (commands da and ra).
#pragma once

#include "editor/editorrun.h"
#include "runctl/fixtext.h"

namespace zv {

void TVDARA(EditorRun& run, ChView code, ChRef err);

}  // namespace zv
