// End of run: closes the run's own files, writes the final status lines, the
// end of the log and of the report file, and stops the process.
#pragma once

#include "fixtext.h"

namespace zv {

[[noreturn]] void QVENDR(ChView err);

}  // namespace zv
