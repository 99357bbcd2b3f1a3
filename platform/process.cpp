#include "platform/process.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/console.h"
#include "platform/iostat.h"
#include "platform/units.h"

namespace zv::plat {

namespace {
std::function<void(int)> stopHook;
std::string argText;
}  // namespace

void stopProcess(int exitCode, const std::function<void()>& onCloseFailure) {
    // A file whose data did not all reach the disk fails the run, whatever
    // it said before.
    const std::vector<CloseFailure> failures = closeAllUnits();
    for (const CloseFailure& f : failures) {
        console().writeLine("");
        console().writeLine("  ** ERROR closing file '" + f.name + "' at the end of the run.");
        console().writeLine("     (IOSTAT value is " + std::to_string(f.status) + ".)");
        const std::string text = ioMessage(f.status);
        if (!text.empty()) console().writeLine("     (" + text + ")");
    }
    if (!failures.empty() && exitCode == 0) {
        exitCode = 1;
        if (onCloseFailure) onCloseFailure();
    }
    console().flush();
    if (stopHook) {
        stopHook(exitCode);
        std::abort();  // a hook must not return
    }
    std::fflush(nullptr);
    std::exit(exitCode);
}

void setStopHook(std::function<void(int)> hook) { stopHook = std::move(hook); }

void reportFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

void setArguments(int argc, char** argv) {
    argText.clear();
    for (int i = 1; i < argc; ++i) {
        if (!argText.empty()) argText += ' ';
        argText += argv[i];
    }
}

const std::string& argumentText() { return argText; }

}  // namespace zv::plat
