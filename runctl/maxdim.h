// The library's limit on the number of dimensions of an array.  Arrays of
// sizes and positions hold this many entries throughout the library and the
// programs.
#pragma once

#include "fixtext.h"

namespace zv {

inline constexpr int MAXDIM = 7;

// The check of a routine's `lmdim` argument (the length its caller gives to
// every sizes and positions argument): false, with the internal error
// "E-Mismatch in MAXDIM and LMDIM parameter values" traced to `routine`,
// unless it is MAXDIM.
bool lmdimIsMaxdim(int lmdim, ChRef err, ChView routine);

}  // namespace zv
