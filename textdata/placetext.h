// Placing a string into a field of fixed width: left-aligned, right-aligned
// or centred, with a string too long for the field cut and marked "..".
// Serves the labels of value lines and of labelled tables.
#pragma once

#include "runctl/fixtext.h"

namespace zv {

// poscode "l", "r" or "c"; the field's declared length is its width (at
// least 3).  The string counts up to its last non-blank character.
void QVPTCS(ChView poscode, ChView string, ChRef field, ChRef err);

}  // namespace zv
