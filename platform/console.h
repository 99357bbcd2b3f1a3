// The terminal: line output to the screen and line input from the keyboard.
// The default console uses standard output and standard input; tests install
// their own.
#pragma once

#include <string>
#include <string_view>

namespace zv::plat {

class Console {
public:
    virtual ~Console() = default;
    // Writes one line (a line end is added).  Returns an I/O status.
    virtual int writeLine(std::string_view line) = 0;
    // Reads one line without its line end; -1 at the end of input.
    virtual int readLine(std::string& line) = 0;
    virtual void flush() {}
};

Console& console();
// Installs another console (nullptr restores the standard one).  The caller
// keeps ownership and must keep it alive while installed.
void setConsole(Console* c);

// Console over standard output and standard input.
class StdConsole : public Console {
public:
    int writeLine(std::string_view line) override;
    int readLine(std::string& line) override;
    void flush() override;
};

// Writes one diagnostic line to the standard error stream.
void writeErrorLine(std::string_view line);

}  // namespace zv::plat
