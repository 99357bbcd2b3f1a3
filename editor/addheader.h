// Adding arrays from another header array file (command ah).
#pragma once

#include "editor/editorrun.h"
#include "runctl/fixtext.h"

namespace zv {

void TVAH(EditorRun& run, ChRef err);

}  // namespace zv
