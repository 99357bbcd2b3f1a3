// Process stop: ends the process with the exit code, the console written
// out.  It closes no file: the end of run, its only caller, has closed
// every file before it said how the run ended, and a close that failed
// there has decided the exit code already.  Tests can install a hook that
// is called in place of the real exit (it must not return).
#pragma once

#include <functional>
#include <string>

namespace zv::plat {

[[noreturn]] void stopProcess(int exitCode);
// The hook receives the exit code.  An empty function restores the real exit.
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
