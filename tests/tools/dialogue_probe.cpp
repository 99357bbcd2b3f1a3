// A scripted program of the family for the answer dialogue.  It takes the run
// state a main program has after its start, optionally logs, takes answers
// from a stored-input file (taking or adding) or the terminal, optionally
// stores them, runs the dialogue steps given and ends the run.
//
//   zv_dialogue_probe [--clock YYYYMMDDhhmmss] [--log NAME] [--log-state b|l]
//                     [--sti NAME u|a] [--sif NAME] [--batch] STEP...
//
// Steps, in the order given:
//   --choose CHOICES   one character out of CHOICES (ANSCK)
//   --answer           one answer line
//   --read-file N      asks for a text file, opens it "old" and shows its
//                      first N lines after the comment rule
//   --write-file DEF   asks for a new file with the default name DEF, and
//                      writes one answer line into it
// The exit code is the end of run's: 0, or 1 for an error.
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
#include "runctl/fileopen.h"
#include "runctl/fileops.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/runend.h"
#include "runctl/runstart.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"

namespace {

using namespace zv;

struct Step {
    std::string kind;
    std::string a, b;
};

struct Options {
    std::string log;
    std::string logState = "b";
    std::string sti;
    std::string stiMode;
    std::string sif;
    bool batch = false;
    std::vector<Step> steps;
};

[[noreturn]] void usage(std::string_view why) {
    std::fprintf(stderr, "zv_dialogue_probe: %.*s\n", int(why.size()), why.data());
    std::exit(2);
}

using zvprobe::fixClock;

Options parse(int argc, char** argv) {
    Options o;
    auto next = [&](int& i, const std::string& key) -> std::string {
        if (i + 1 >= argc) usage("missing value after " + key);
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (key == "--clock") {
            if (!fixClock(next(i, key))) usage("--clock takes YYYYMMDDhhmmss");
        } else if (key == "--log") {
            o.log = next(i, key);
        } else if (key == "--log-state") {
            o.logState = next(i, key);
            if (o.logState != "b" && o.logState != "l") usage("--log-state takes b or l");
        } else if (key == "--sti") {
            o.sti = next(i, key);
            o.stiMode = next(i, key);
            if (o.stiMode != "u" && o.stiMode != "a") usage("--sti takes a name and u or a");
        } else if (key == "--sif") {
            o.sif = next(i, key);
        } else if (key == "--batch") {
            o.batch = true;
        } else if (key == "--choose") {
            o.steps.push_back({key, next(i, key), ""});
        } else if (key == "--answer") {
            o.steps.push_back({key, "", ""});
        } else if (key == "--read-file") {
            o.steps.push_back({key, next(i, key), ""});
        } else if (key == "--write-file") {
            o.steps.push_back({key, next(i, key), ""});
        } else {
            usage("unknown option " + key);
        }
    }
    return o;
}

// The run-control string and run state as the run start leaves them.
void startState(ChRef err) { setStartValues("PROBE", err); }

int newUnit(ChRef err) {
    int unit = 0;
    QVUNIT("new", unit, err);
    return unit;
}

// Opens a file of a known name on a new unit; stops the run when it fails.
int openKnown(const std::string& name, ChView status, ChRef err) {
    const int unit = newUnit(err);
    if (isErr(err)) QVENDR(err);
    bool opened = false;
    OPFLPN(unit, ChView(name), status, "formatted", opened, err);
    if (isErr(err)) QVENDR(err);
    if (!opened) {
        err = ChView("E-Unable to open " + name);
        QVENDR(err);
    }
    return unit;
}

void choose(const std::string& choices, ChRef err) {
    QVTO1("\\n Choose one of '%t'.", ChView(choices), 0, err);
    if (passOn(err, "PROBE")) return;
    Chars<1> answer;
    ANSCK(answer, ChView(choices), err);
    if (passOn(err, "PROBE")) return;
    QVTO1(" (Choice '%t'.)", answer, 0, err);
    passOn(err, "PROBE");
}

void answer(ChRef err) {
    QVTO("\\n Type a line.", err);
    if (passOn(err, "PROBE")) return;
    Chars<40> line;
    QVINCS(line, err);
    if (passOn(err, "PROBE")) return;
    QVTO1(" (Answer '%t'.)", line, 0, err);
    passOn(err, "PROBE");
}

void readFile(int lines, ChRef err) {
    const int unit = newUnit(err);
    if (passOn(err, "PROBE")) return;
    Chars<40> name;
    bool opened = false;
    OPFILE(unit, "old", "formatted", name, opened, err);
    if (passOn(err, "PROBE")) return;
    if (!opened) {
        QVTO(" (No file read.)", err);
        passOn(err, "PROBE");
        return;
    }
    for (int i = 0; i < lines; ++i) {
        Chars<60> line;
        int done = 0;
        QVINC2(unit, line, done, err);
        if (passOn(err, "PROBE")) return;
        if (done == 0) break;
        QVTO1(" (Data '%t'.)", line, 0, err);
        if (passOn(err, "PROBE")) return;
    }
    CLSEQ(unit, "keep", err);
    passOn(err, "PROBE");
}

void writeFile(const Step& s, ChRef err) {
    const int unit = newUnit(err);
    if (passOn(err, "PROBE")) return;
    Chars<40> name;
    int length = 0;
    int reclUsed = 0;
    bool opened = false;
    OPSFL(unit, "new", "formatted", true, ChView(s.a), 0, reclUsed, name, length, false, opened, err);
    if (passOn(err, "PROBE")) return;
    if (!opened) {
        QVTO(" (No file written.)", err);
        passOn(err, "PROBE");
        return;
    }
    QVTO("\\n Type the line to write.", err);
    if (passOn(err, "PROBE")) return;
    Chars<80> line;
    QVINCS(line, err);
    if (passOn(err, "PROBE")) return;
    QVTOG("f", unit, "%t", "\\x", "\\x", line, " ", " ", 0, 0, 0.0f, 0.0f, err);
    if (passOn(err, "PROBE")) return;
    CLSEQ(unit, "keep", err);
    passOn(err, "PROBE");
}

}  // namespace

int main(int argc, char** argv) {
    plat::setArguments(argc, argv);
    zv::installHafileHooks();
    const Options o = parse(argc, argv);
    ErrText err;

    startState(err);
    if (!o.log.empty()) {
        const int unit = openKnown(o.log, "nwk", err);
        QVSLOG(true, unit, ChView(o.logState), err);
    }
    if (!o.sti.empty()) {
        const int unit = openKnown(o.sti, o.stiMode == "u" ? ChView("old") : ChView("wro"), err);
        QVSSTI(ChView(o.stiMode), unit, err);
    }
    if (!o.sif.empty()) QVSSIF(true, openKnown(o.sif, "nwk", err));
    if (o.batch) QVSREC(false);

    for (const Step& s : o.steps) {
        if (s.kind == "--choose")
            choose(s.a, err);
        else if (s.kind == "--answer")
            answer(err);
        else if (s.kind == "--read-file")
            readFile(std::atoi(s.a.c_str()), err);
        else
            writeFile(s, err);
        if (isErr(err)) break;
    }
    QVENDR(err);
}
