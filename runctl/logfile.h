// Log file and report file services.
#pragma once

#include "fixtext.h"

namespace zv {

// Writes a label and the name of the file open on `unit`, to the terminal
// (outUnit 0) or into the file on outUnit.
void QVIEFN(int outUnit, int unit, ChView label, ChRef err);

}  // namespace zv
