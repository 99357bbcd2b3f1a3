// Process stop.  Stopping writes out and closes every file still connected,
// then ends the process with the exit code.  Tests can install a hook that is
// called in place of the real exit (it must not return).
#pragma once

#include <functional>
#include <string>

namespace zv::plat {

// `onCloseFailure`, when given, is called when a file that cannot be closed
// turns the exit code to 1, after the report of it.
[[noreturn]] void stopProcess(int exitCode, const std::function<void()>& onCloseFailure = {});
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
