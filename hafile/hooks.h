// The calls of the layers below that this layer answers.  Every program (and
// test program) installs them once at its start, before it opens a file, as
// it installs its console.
#pragma once

namespace zv {

// Opening an existing file reads its creation information through RCREPW.
void installHafileHooks();

}  // namespace zv
