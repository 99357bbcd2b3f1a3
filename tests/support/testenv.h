// Test environment: a console that records what is written and answers from
// a script, a fixed clock, a process stop that throws, the shared run areas
// reset, and a scratch folder as the working directory.
#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/console.h"
#include "runctl/fixtext.h"

namespace zvtest {

class CaptureConsole : public zv::plat::Console {
public:
    int writeLine(std::string_view line) override;
    int readLine(std::string& line) override;

    std::vector<std::string> lines;  // every line written, in order
    std::deque<std::string> input;   // answers still to be read
    int failWrites = 0;              // > 0: that many next writes fail
    std::string text() const;        // all lines joined with "\n" (each ended by one)
    void clear() { lines.clear(); }
};

// Thrown by the installed stop hook in place of ending the process.
struct StopCalled {
    int code;
};

// Installs the test environment for its lifetime and restores the standard
// one afterwards.
class TestEnv {
public:
    TestEnv();
    ~TestEnv();
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    CaptureConsole con;
    std::filesystem::path dir;  // scratch folder, the working directory

    // Gives the run-control string and run state their values after a run
    // start (program name "TESTER"), without a log.
    void startState();
    std::string readFile(const std::string& name) const;
    void writeFile(const std::string& name, const std::string& bytes) const;
    bool exists(const std::string& name) const;

private:
    std::filesystem::path oldDir_;
};

// Error text helper: the text without trailing blanks.
inline std::string trim(zv::ChView v) { return std::string(v.trimmed().sv()); }

}  // namespace zvtest
