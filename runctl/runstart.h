// Run start: the first call of every program of the family.
#pragma once

#include "fixtext.h"

namespace zv {

// banner: the program line (70 characters); program: "TALVEK", "QUIBEL";
// menu: show the shared options menu at run start.
void QVSTRT(ChView banner, bool menu, ChView program, ChRef err);
void ECHPRV(ChView banner, ChRef err);

}  // namespace zv
