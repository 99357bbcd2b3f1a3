// The default name of the output file: the input file's name with its
// suffix replaced.
#pragma once

#include "runctl/fixtext.h"

namespace zv {

// name (128 characters); newSuffix (20 characters, beginning "."); made is 1
// when defaultName (128 characters) received a name, else 0.
void QVDFLN(ChView name, ChView newSuffix, int& made, ChRef defaultName, ChRef err);

}  // namespace zv
