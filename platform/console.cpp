/*
 * Sends line input and output through a replaceable console, which defaults to one over the C
 * standard streams, while diagnostics go straight to standard error.
 */
#include "platform/console.h"

#include <cerrno>
#include <cstdio>
#include <iostream>

namespace zv::plat {

namespace {
StdConsole stdConsole;
Console* current = &stdConsole;
}  // namespace

Console& console() { return *current; }
void setConsole(Console* c) { current = c ? c : &stdConsole; }

int StdConsole::writeLine(std::string_view line) {
    // If errno is unset after a failed write, 5 is returned, so that a failure never comes back as
    // 0.
    if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size() || std::fputc('\n', stdout) == EOF)
        return errno ? errno : 5;
    return 0;
}

int StdConsole::readLine(std::string& line) {
    // Pending output such as a prompt is shown before the read waits for input.
    std::fflush(stdout);
    line.clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(stdin)) != EOF) {
        any = true;
        if (c == '\n') break;
        line.push_back(static_cast<char>(c));
    }
    // When not even a line end was read, end of input gives -1 and a stream error gives its errno
    // or 5.
    if (!any) return std::ferror(stdin) ? (errno ? errno : 5) : -1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return 0;
}

void StdConsole::flush() { std::fflush(stdout); }

void writeErrorLine(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace zv::plat
