/*
 * Implements the test environment: the capturing console records written lines and serves scripted
 * input, and TestEnv installs console, fixed clock, throwing stop hook and hafile hooks, resets
 * the shared run areas both when built and when destroyed, and runs each test inside a fresh
 * scratch folder made the working directory and removed afterwards.
 */
#include "support/testenv.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "hafile/hooks.h"
#include "hafile/recordbatch.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "platform/units.h"
#include "runctl/cmdline.h"
#include "runctl/errtext.h"
#include "runctl/options.h"
#include "runctl/runstart.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"

namespace zvtest {

int CaptureConsole::writeLine(std::string_view line) {
    if (failWrites > 0) {
        --failWrites;
        // A failed write returns a nonzero code and the line is not recorded.
        return 5;  // EIO
    }
    lines.emplace_back(line);
    return 0;
}

int CaptureConsole::readLine(std::string& line) {
    // Returns -1 once the script is used up, leaving line untouched.
    if (input.empty()) return -1;
    line = input.front();
    input.pop_front();
    return 0;
}

std::string CaptureConsole::text() const {
    std::string s;
    for (const auto& l : lines) {
        s += l;
        s += '\n';
    }
    return s;
}

namespace {
// Numbers the folders within one process; the process id keeps concurrent test runs apart.
std::atomic<int> counter{0};
}

TestEnv::TestEnv() {
    oldDir_ = std::filesystem::current_path();
    dir = std::filesystem::temp_directory_path() /
          ("zvtest-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clears any folder left under the same name so each test starts empty.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    zv::plat::setConsole(&con);
    zv::plat::setClock([] { return zv::plat::LocalTime{1998, 7, 9, 14, 5, 3}; });
    // Throwing StopCalled lets a test catch the stop code instead of the process ending.
    zv::plat::setStopHook([](int code) { throw StopCalled{code}; });
    zv::installHafileHooks();
    zv::runstate::reset();
    zv::unitpool::reset();
    zv::cmdline::reset();
    zv::options::reset();
    zv::ha::recordbatch::reset();
}

TestEnv::~TestEnv() {
    zv::plat::closeAllUnits();
    zv::plat::setConsole(nullptr);
    zv::plat::setClock({});
    zv::plat::setStopHook({});
    zv::runstate::reset();
    zv::unitpool::reset();
    zv::cmdline::reset();
    zv::options::reset();
    zv::ha::recordbatch::reset();
    std::error_code ec;
    // The error_code forms keep the destructor from throwing; the old directory is restored first,
    // since the scratch folder is still the working directory.
    std::filesystem::current_path(oldDir_, ec);
    std::filesystem::remove_all(dir, ec);
}

void TestEnv::startState() {
    zv::ErrText err;
    // Any error text from the start is discarded.
    zv::setStartValues("TESTER", err);
}

std::string TestEnv::readFile(const std::string& name) const {
    std::ifstream f(dir / name, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void TestEnv::writeFile(const std::string& name, const std::string& bytes) const {
    std::ofstream f(dir / name, std::ios::binary);
    f << bytes;
}

bool TestEnv::exists(const std::string& name) const { return std::filesystem::exists(dir / name); }

}  // namespace zvtest
