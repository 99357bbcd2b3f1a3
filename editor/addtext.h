// Adding arrays from a text file (command at).
#pragma once

#include "editor/editorrun.h"
#include "runctl/fixtext.h"

namespace zv {

void TVAT(EditorRun& run, ChRef err);

}  // namespace zv
