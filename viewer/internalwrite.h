// The report of a line that could not be built in memory.
#pragma once

#include "runctl/fixtext.h"

namespace zv {

// Writes the report with the status and sets "E-Internal write error"; the
// caller writes the trace line.
void QVIWER(int status, ChRef err);

}  // namespace zv
