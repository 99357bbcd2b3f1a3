// A scripted program of the family for end-of-run checks.  It takes the run
// state a main program has after its start, opens a log file on a pool unit,
// writes a few lines through the formatter and ends the run with a given
// final error text.
//
//   zv_endrun_probe [--clock YYYYMMDDhhmmss] [--log NAME] [--log-state b|l]
//                   [--report NAME] [--warnings N] [--pch C]
//                   [--line TEXT]... [--error TEXT]
//
// Every --line is written to the terminal destination (screen and log by the
// log state).  The exit code is the end of run's: 0, or 1 for an "E" text.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "hafile/hooks.h"
#include "platform/clock.h"
#include "probeclock.h"
#include "platform/process.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/formatter.h"
#include "runctl/lineout.h"
#include "runctl/runend.h"
#include "runctl/runstart.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"

namespace {

using namespace zv;

struct Options {
    std::string log;
    std::string logState = "b";
    std::string report;
    std::string pch = " ";
    std::string error;
    std::vector<std::string> lines;
    int warnings = 0;
};

[[noreturn]] void usage(std::string_view why) {
    std::fprintf(stderr, "zv_endrun_probe: %.*s\n", int(why.size()), why.data());
    std::exit(2);
}

using zvprobe::fixClock;

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (i + 1 >= argc) usage("missing value after " + key);
        const std::string value = argv[++i];
        if (key == "--clock") {
            if (!fixClock(value)) usage("--clock takes YYYYMMDDhhmmss");
        } else if (key == "--log") {
            o.log = value;
        } else if (key == "--log-state") {
            if (value != "b" && value != "l") usage("--log-state takes b or l");
            o.logState = value;
        } else if (key == "--report") {
            o.report = value;
        } else if (key == "--warnings") {
            o.warnings = std::atoi(value.c_str());
        } else if (key == "--pch") {
            o.pch = value;
        } else if (key == "--line") {
            o.lines.push_back(value);
        } else if (key == "--error") {
            o.error = value;
        } else {
            usage("unknown option " + key);
        }
    }
    return o;
}

// The run-control string and run state as the run start leaves them.
void startState(const Options& o, ChRef err) {
    setStartValues("PROBE", err);
    QVSPCH(ChView(o.pch));
}

// Opens a new formatted file on a unit from the pool; 0 when it fails.
int openNew(const std::string& name, ChRef err) {
    int unit = 0;
    QVUNIT("new", unit, err);
    if (isErr(err)) return 0;
    bool opened = false;
    int used = 0;
    OPSEQ(unit, ChView(name), "nwk", "formatted", 0, used, opened, err);
    return opened ? unit : 0;
}

}  // namespace

int main(int argc, char** argv) {
    plat::reportFileSizeLimit();
    plat::setArguments(argc, argv);
    zv::installHafileHooks();
    const Options o = parse(argc, argv);
    ErrText err;

    startState(o, err);
    if (!o.log.empty()) {
        const int unit = openNew(o.log, err);
        if (unit == 0) {
            if (!isErr(err)) err = "E-Unable to open the log file";
            QVENDR(err);
        }
        QVSLOG(true, unit, ChView(o.logState), err);
    }
    if (!o.report.empty()) {
        const int unit = openNew(o.report, err);
        if (unit == 0) {
            if (!isErr(err)) err = "E-Unable to open the report file";
            QVENDR(err);
        }
        QVSRPT(true, unit);
        QVTOL("f", unit, "a", "[Result]");
    }
    for (const std::string& line : o.lines) {
        QVTO(ChView(line), err);
        if (isErr(err)) QVENDR(err);
    }
    int warnings = o.warnings;
    QVWCNT("st", warnings);

    err = ChView(o.error);
    QVENDR(err);
}
