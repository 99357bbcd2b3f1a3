/*
 * Holds the stop hook and the joined argument text for the process: stopProcess flushes the
 * console, then runs the hook if one is set, or else flushes C streams and exits; argumentText
 * returns what setArguments last built.
 */
#include "platform/process.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/console.h"

namespace zv::plat {

namespace {
std::function<void(int)> stopHook;
std::string argText;
}  // namespace

void stopProcess(int exitCode) {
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
        // A blank goes between arguments and none before the first, so arguments a and b give "a
        // b".
        if (!argText.empty()) argText += ' ';
        argText += argv[i];
    }
}

const std::string& argumentText() { return argText; }

}  // namespace zv::plat
