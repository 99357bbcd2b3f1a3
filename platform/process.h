// Process stop.  The end of run has closed every file before it says how
// the run ended, and said what failed; stopping writes out and closes
// whatever is still connected (nothing, after the end of run: a close that
// fails here only turns an exit code 0 into 1), then ends the process with
// the exit code.  Tests can install a hook that is called in place of the
// real exit (it must not return).
#pragma once

#include <functional>
#include <string>

namespace zv::plat {

[[noreturn]] void stopProcess(int exitCode);
// The hook receives the exit code after the files have been closed.  An empty
// function restores the real exit.
void setStopHook(std::function<void(int)> hook);

// A write past the file-size limit of the process fails as a full disk
// does, with an I/O status that the run reports, instead of ending the
// process by the system's signal with the file half written.  Each program
// calls it first.
void reportFileSizeLimit();

// The command-line arguments as given to main (without the program name).
void setArguments(int argc, char** argv);
const std::string& argumentText();

}  // namespace zv::plat
