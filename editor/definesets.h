// Defined sets (command ds).
#pragma once

#include "editor/editorrun.h"
#include "runctl/fixtext.h"

namespace zv {

void TVDS(EditorRun& run, ChRef err);

}  // namespace zv
