// The creation information of one file copied, in printed form, to another.
#pragma once

#include "runctl/fixtext.h"

namespace zv {

// Reads the creation information of the file of type fileType on inUnit and
// writes it as comment lines to outUnit.
void RWCRE2(int inUnit, int outUnit, ChView fileType, ChRef err);

}  // namespace zv
