// End of run: closes the run's own files, writes the final status lines, the
// end of the log and of the report file, and stops the process.
#pragma once

#include "fixtext.h"

namespace zv {

// The one place a run stops: closes the files of the run, says whether `err`
// (the final error text) ended it in error, and exits with code 1 after an
// error, else 0.
[[noreturn]] void QVENDR(ChView err);

}  // namespace zv
