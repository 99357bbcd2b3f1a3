#include "runctl/runend.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/filesys.h"
#include "platform/numedit.h"
#include "platform/process.h"
#include "platform/textfile.h"
#include "platform/units.h"
#include "runctl/datetime.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/lineout.h"
#include "runctl/logfile.h"
#include "runctl/runstate.h"

namespace zv {

namespace {

// Every line of the end of run goes through the plain writer: nothing here
// may enter the formatter, whose fatal entry would come back to this routine.
void endLine(std::string_view line) { QVTOL("t", 0, "x", ChView(line)); }

using Lines = std::vector<std::string>;

constexpr ChView LOG_LABEL = "Output has also been written to log file";

// The lines that say how the run ended, as the screen and the log show them.
Lines finalLines(ChView err) {
    Lines lines{"", isErr(err) ? " (The program terminated with an error.)"
                               : " (The program has completed without error.)"};
    int warnings = 0;
    QVWCNT("hm", warnings);
    if (warnings > 0) {
        std::string count = " (There were " + plat::editInt(warnings, 9) + " warnings.)";
        if (count.size() > 60) count.resize(60);
        lines.push_back(std::move(count));
        lines.emplace_back(" (If you have a LOG file, search for '%%W' to see them.)");
        Chars<1> pch;
        QVPCH(pch);
        if (pch[0] == 'T') lines.emplace_back(" (Alternatively, search the Information file for '%%W'.)");
        if (isWarn(err)) {
            lines.emplace_back(" (The last was:");
            const std::size_t last = std::max<std::size_t>(err.trimmedSize(), 3);
            lines.push_back("  '" + std::string(err.sub(2, last - 2).sv()) + "')");
        }
    }
    lines.emplace_back("");
    return lines;
}

void closeInputFiles(ChRef err) {
    Chars<1> sti;
    int stiUnit = 0;
    QVSTI(sti, stiUnit, err);
    if (sti[0] == 'u' || sti[0] == 'a') CLSEQ(stiUnit, "keep", err);

    bool sif = false;
    int sifUnit = 0;
    QVSIF(sif, sifUnit, err);
    if (sif) {
        QVIEFN(0, sifUnit, "Inputs are stored on file", err);
        CLSEQ(sifUnit, "keep", err);
    }
}

// The log as the run leaves it: from here on the terminal lines reach the
// screen only, and the log takes its last lines directly.
struct EndingLog {
    bool on = false;
    int unit = 0;
    std::string name;  // empty when the unit holds no file
    bool took = true;  // the log took its last lines
};

EndingLog takeOverLog(ChRef err) {
    Chars<1> state;
    EndingLog log;
    QVLOG(state, log.unit, err);
    log.on = state[0] == 'l' || state[0] == 'b';
    if (!log.on) return log;
    QVSLOG(false, log.unit, " ", err);
    plat::inquireName(log.unit, log.name);
    return log;
}

// Where the last lines written to a unit will begin.  A unit without a text
// file gives a place no file reaches, so that nothing is ever cut from it.
std::uint64_t lastLinesStart(int unit) {
    const plat::TextFile* file = plat::textFile(unit);
    return file != nullptr ? file->tell() : UINT64_MAX;
}

// Writes out the last lines of a log or report, which say how the run ended.
// When they cannot all reach the file (a disk that runs full in them), the
// file is closed and cut back to where they began: it then ends with the
// lines it holds whole, and never with a claim about the run's end (such as
// "completed without error" or "Status = ok") that the run did not keep.
// Returns whether they reached the file; the unit is still open then.
bool lastLinesWhole(int unit, std::uint64_t start, ChRef err) {
    if (writeOutUnit(unit, err)) return true;
    std::string name;
    plat::inquireName(unit, name);
    CLSEQ(unit, "keep", err);
    (void)plat::cutFile(name, start);
    return false;
}

// The final lines, a blank line and the run-end stamp, then the close.  The
// lines are written out before the close so that the end of run knows
// whether the log holds them, whatever error the run had already.
void endLog(EndingLog& log, ChRef err) {
    const std::uint64_t start = lastLinesStart(log.unit);
    for (const std::string& line : finalLines(err)) QVTOL("f", log.unit, "x", ChView(line));
    Chars<24> stamp;
    QVTDC(stamp, err);
    std::string line = " This run ended " + stamp.str();
    if (line.size() > 75) line.resize(75);
    QVTOL("f", log.unit, "x", "");
    QVTOL("f", log.unit, "x", ChView(line));
    log.took = lastLinesWhole(log.unit, start, err);
    if (log.took) CLSEQ(log.unit, "keep", err);
}

// The report says "Status = ok" only when it holds that line whole: what
// fitted of it ("Status = ok" without its line end, for one) would make a
// program reading the report take the failed run for a good one.
void endReport(ChRef err) {
    bool report = false;
    int unit = 0;
    QVRPT(report, unit, err);
    if (!report) return;
    if (!isErr(err)) {
        const std::uint64_t start = lastLinesStart(unit);
        QVTOL("f", unit, "a", "Status = ok");
        if (!lastLinesWhole(unit, start, err)) return;
    } else {
        QVTOL("f", unit, "a", "Status = error");
        QVTOL("f", unit, "a", ChView("Error = " + err.str()));
    }
    CLSEQ(unit, "keep", err);
}

// Removes the run's output file: the program may have closed and kept it
// before the end of run met its error.  Only the very file the program
// opened goes; a file gone already, or one of that name that is another file
// now, is left alone.  Returns whether it removed it.
bool removeOutput(const RunOutput& out) {
    auto there = [&out] { return plat::sameFile(plat::fileId(out.name), out.id); };
    if (out.name.empty() || !there()) return false;
    if (plat::unitOfFile(out.name) == out.unit) (void)plat::closeUnit(out.unit, true);
    if (there()) (void)plat::deleteFile(out.name);
    return !there();
}

// The screen may have named the output as kept; it says when it is gone.
void removeOutputAndSay() {
    const RunOutput out = runOutput();
    clearRunOutput();
    if (!removeOutput(out)) return;
    if (out.named)
        echoFileName(0, out.name, ChView(out.note));
    else
        endLine(out.note);
}

void showEnd(const EndingLog& log, ChRef err) {
    for (const std::string& line : finalLines(err)) endLine(line);
    // A log that could not take its last lines does not hold the output.
    if (!log.on || !log.took) return;
    if (log.name.empty())
        QVIEFN(0, log.unit, LOG_LABEL, err);
    else
        echoFileName(0, log.name, LOG_LABEL);
}

}  // namespace

void QVENDR(ChView finalErr) {
    // The final error text is also the error text of the closing steps, so an
    // error met while closing turns a successful end into a failed one.
    Text fin(std::max<std::size_t>(finalErr.size(), 70), finalErr);
    ChRef err = fin.ref();

    QVSEND(true);
    closeInputFiles(err);

    // Every file still open must have its data on disk before the final
    // status is decided: a file that could not be written fails the run.
    for (const int unit : plat::connectedUnits()) writeOutUnit(unit, err);

    // The log and the report take their last lines, and are closed, before
    // the screen says how the run ended: a file that cannot take them fails
    // the run, and the screen never claims a success that did not happen.
    EndingLog log = takeOverLog(err);
    if (log.on) endLog(log, err);
    endReport(err);
    // A failed run leaves no output behind, whichever step failed.
    if (isErr(err)) removeOutputAndSay();
    showEnd(log, err);

    // The process stop can still fail the run (a file that cannot be
    // closed); the output then goes too.
    plat::stopProcess(isErr(err) ? 1 : 0, removeOutputAndSay);
}

}  // namespace zv
