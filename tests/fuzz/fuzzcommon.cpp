/*
 * Supplies what the fuzz targets share: a console that drops or collects its lines, a stop hook
 * that throws Stopped, a per-process scratch folder removed at exit, the Broken throw and opening
 * a file on a fresh pool unit. setUp must run before each input, since it closes every unit and
 * resets the shared run areas.
 */
#include "fuzzcommon.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "hafile/hooks.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/units.h"
#include "runctl/cmdline.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/options.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"

namespace zvfuzz {

namespace {

class NullConsole : public zv::plat::Console {
public:
    int writeLine(std::string_view line) override {
        // append returns the string, so each line ends with a newline; with no string given,
        // output is dropped.
        if (lines != nullptr) lines->append(line).push_back('\n');
        return 0;
    }
    // Every read fails, so no input is ever offered.
    int readLine(std::string&) override { return -1; }
    std::string* lines = nullptr;
};

const std::filesystem::path& scratchDir() {
    // Built once on first use; the process id keeps parallel fuzz processes apart, and /tmp serves
    // when no temporary path is found.
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        std::filesystem::path d = std::filesystem::temp_directory_path(ec);
        if (ec) d = "/tmp";
        d /= "zvfuzz-" + std::to_string(::getpid());
        std::filesystem::create_directories(d, ec);
        // The atexit callback cannot capture, so it reads the path from this static.
        static const std::string keep = d.string();
        std::atexit([] {
            std::error_code e;
            std::filesystem::remove_all(keep, e);
        });
        return d;
    }();
    return dir;
}

}  // namespace

void broken(const char* what) { throw Broken(std::string("broken contract: ") + what); }

void checkText(zv::ChView err) {
    // An empty text counts as blank.
    const char c = err.size() > 0 ? err[0] : ' ';
    expect(c == ' ' || c == 'E' || c == 'W', "error text of neither kind");
}

void setUp(std::string* lines) {
    using namespace zv;
    // Static because the console given to setConsole must outlive every call; later calls only
    // swap its lines.
    static NullConsole console;
    console.lines = lines;
    plat::setConsole(&console);
    plat::setStopHook([](int code) { throw Stopped{code}; });
    installHafileHooks();
    plat::closeAllUnits();
    runstate::reset();
    unitpool::reset();
    cmdline::reset();
    options::reset();
}

int openUnit(const std::string& name, zv::ChView status, zv::ChView form) {
    using namespace zv;
    ErrText err;
    int unit = 0;
    QVUNIT("new", unit, err);
    if (isErr(err)) return 0;
    bool opened = false;
    int used = 0;
    OPSEQ(unit, ChView(name), status, form, 0, used, opened, err);
    checkText(err);
    return opened && !isErr(err) ? unit : 0;
}

std::string scratchFile(const std::string& name) { return (scratchDir() / name).string(); }

bool writeScratch(const std::string& file, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) return false;
    // An empty input counts as written; a failed close fails too.
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

}  // namespace zvfuzz
