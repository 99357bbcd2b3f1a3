// The modify-and-write task (commands mw and aw).
#pragma once

#include "editor/editorrun.h"
#include "runctl/fixtext.h"

namespace zv {

void TVMWAW(EditorRun& run, ChView code, ChRef err);

}  // namespace zv
