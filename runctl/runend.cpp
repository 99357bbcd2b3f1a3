#include "runctl/runend.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filehold.h"
#include "platform/filesys.h"
#include "platform/iostat.h"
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

// A step of the end of run that failed on a file (a close, a cut back):
// said on the screen, and the run fails.
void sayFileFailure(std::string_view step, const std::string& name, int status, ChRef err) {
    endLine("");
    endLine(" ** ERROR " + std::string(step) + " file '" + name + "' at the end of the run.");
    endLine("    (IOSTAT value is " + std::to_string(status) + ".)");
    const std::string text = plat::ioMessage(status);
    if (!text.empty()) endLine("    (" + text + ")");
    if (!isErr(err)) err = ChView("E-Error " + std::string(step) + " file at the end of the run");
}

// The units of the files that take the run's last lines: 0 for none.
struct EndUnits {
    int log = 0;
    int report = 0;
};

// A log that failed during the run is off, but still open: when it took
// the line naming the output, it is the log whose ending is cut back.  (A
// log is closed only at the end of run, so its unit still holds it.)
EndUnits endUnits(const RunOutput& out, ChRef err) {
    EndUnits units;
    Chars<1> state;
    int unit = 0;
    QVLOG(state, unit, err);
    if (state[0] == 'l' || state[0] == 'b')
        units.log = unit;
    else if (out.logMark != UINT64_MAX && plat::textFile(out.logUnit) != nullptr)
        units.log = out.logUnit;
    bool report = false;
    QVRPT(report, unit, err);
    if (report) units.report = unit;
    return units;
}

// Every other file still open (the old file an editor read, an output the
// program left open) is closed before any line says how the run ended: a
// close that fails fails the run.  The lines saying so reach the log too.
void closeOtherFiles(const EndUnits& units, ChRef err) {
    for (const plat::CloseFailure& f : plat::closeAllUnits({units.log, units.report}))
        sayFileFailure("closing", f.name, f.status, err);
}

// The log as the run leaves it: from here on the terminal lines reach the
// screen only, and the log takes its last lines directly.
struct EndingLog {
    bool on = false;
    int unit = 0;
    std::string name;  // empty when the unit holds no file
    bool took = true;  // the log holds its last lines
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

// The last lines of a log or report, which say how the run ended: where
// they begin in the file, whether they say it went well, and whether the
// file took them and closed.  `hold` keeps the file, once closed, to cut it
// back.  A unit without a text file gives a place no file reaches, so that
// nothing is ever cut from it.
struct Ending {
    int unit = 0;  // 0: no such file
    std::string name;
    std::uint64_t start = UINT64_MAX;
    std::uint64_t named = UINT64_MAX;  // where a line naming the output began
    bool claims = false;
    bool whole = true;
    bool cut = false;
    plat::FileHold hold;
};

Ending beginEnding(int unit, ChView err) {
    Ending e;
    e.unit = unit;
    plat::inquireName(unit, e.name);
    if (const plat::TextFile* file = plat::textFile(unit)) e.start = file->tell();
    e.claims = !isErr(err);
    return e;
}

// The final lines, a blank line and the run-end stamp, written out (not yet
// closed) so that the end of run knows whether the log holds them.
Ending writeLogEnding(int unit, ChRef err) {
    Ending e = beginEnding(unit, err);
    for (const std::string& line : finalLines(err)) QVTOL("f", unit, "x", ChView(line));
    Chars<24> stamp;
    QVTDC(stamp, err);
    std::string line = " This run ended " + stamp.str();
    if (line.size() > 75) line.resize(75);
    QVTOL("f", unit, "x", "");
    QVTOL("f", unit, "x", ChView(line));
    e.whole = writeOutUnit(unit, err);
    return e;
}

// A log that failed during the run takes no ending: it holds only part of
// what it was given, and is cut back.
Ending failedLogEnding(int unit, ChView err) {
    if (unit == 0) return Ending{};
    Ending e = beginEnding(unit, err);
    e.whole = false;
    return e;
}

// The report's status, written out (not yet closed).  A failed run removes
// its output, so the report first loses the line that named it as kept
// (`named`: where that line began); a later cut back goes there too.
Ending writeReportEnding(int unit, std::uint64_t named, ChRef err) {
    if (isErr(err) && named != UINT64_MAX) {
        const int status = plat::cutUnit(unit, named);
        if (status > 0) {
            std::string name;
            plat::inquireName(unit, name);
            sayFileFailure("cutting back", name, status, err);
        }
    }
    Ending e = beginEnding(unit, err);
    e.named = named;
    if (e.claims) {
        QVTOL("f", unit, "a", "Status = ok");
    } else {
        QVTOL("f", unit, "a", "Status = error");
        QVTOL("f", unit, "a", ChView("Error = " + err.str()));
    }
    e.whole = writeOutUnit(unit, err);
    return e;
}

void closeEnding(Ending& e, ChRef err) {
    if (e.unit == 0) return;
    const int status = plat::closeUnit(e.unit, e.hold);
    if (status <= 0) return;
    e.whole = false;
    sayFileFailure("closing", e.name, status, err);
}

// A file that did not take its last lines whole, or whose last lines claim
// a success (such as "completed without error" or "Status = ok") that the
// run did not keep, is cut back through its hold to where they began: it
// ends with the lines it holds whole, and claims nothing.  A cut back
// happens only in a failed run, which leaves no output: so it also goes to
// before a line that named the output as kept, with whatever followed it.
// Its name is never used for it: it may stand for another file by now.
void cutBackEnding(Ending& e, ChRef err) {
    if (e.unit == 0 || e.cut || (e.whole && !(e.claims && isErr(err)))) return;
    e.whole = false;
    e.cut = true;
    const int status = e.hold.cut(std::min(e.start, e.named));
    if (status > 0) sayFileFailure("cutting back", e.name, status, err);
}

// Removes the run's output file: the program may have closed and kept it
// before the end of run met its error.  Only the very file the program
// opened goes; a file gone already, or one of that name that is another file
// now, is left alone.  A removal that fails (the folder no longer writable,
// say) is said: the failed run leaves its output after all.  Returns whether
// it removed it.
bool removeOutput(const RunOutput& out, ChRef err) {
    bool removed = false;
    if (out.name.empty()) return false;
    const int status = plat::deleteIfSame(out.name, out.id, removed);
    if (status > 0) sayFileFailure("deleting", out.name, status, err);
    return removed;
}

// The screen may have named the output as kept; it says when it is gone.
// The output is forgotten (and its hold let go) only after the removal.
void removeOutputAndSay(ChRef err) {
    const RunOutput out = runOutput();
    const bool removed = removeOutput(out, err);
    clearRunOutput();
    if (removed) sayFileDeleted(out.name, ChView(out.note), out.named);
}

// The log took an ending that a later step (the report) took back: it is
// cut back to where that ending began, still open, and takes the lines the
// screen shows instead: the output's removal and the failed end.
void rewriteLogEnding(const EndingLog& log, Ending& e, ChRef err) {
    if (plat::cutUnit(e.unit, e.start) > 0) {
        e.whole = false;
        return;
    }
    QVSLOG(true, log.unit, "b", err);
    removeOutputAndSay(err);
    QVSLOG(false, log.unit, " ", err);
    const Ending again = writeLogEnding(e.unit, err);
    e.claims = again.claims;
    e.whole = again.whole;
}

void showEnd(const EndingLog& log, ChRef err) {
    for (const std::string& line : finalLines(err)) endLine(line);
    // A log that does not hold its last lines does not hold the output.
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
    const RunOutput output = runOutput();
    const EndUnits units = endUnits(output, err);
    closeOtherFiles(units, err);

    // The log and the report take their last lines, and are closed, before
    // the screen says how the run ended.  Whatever fails among these steps
    // fails the run (the error text turns from blank or "W" to "E"), and
    // nothing says the run went well unless every step of it did.  A claim
    // of success is taken by the log ("completed without error") and the
    // report ("Status = ok") as each writes its ending, from the error text
    // of that moment; each later step that can fail has a step after it that
    // takes back every claim made before it:
    //
    //   step that fails            claims it takes back       taken back by
    //   -------------------------  -------------------------  ------------------------------
    //   closes and write-outs      none (no claim made yet)   -
    //   above, input, other files
    //   the log's ending           the log's own              the log's cut back
    //   the report's status        the log's; its own         the log's rewrite; the report's cut back
    //   the report's close         the log's; its own         the log's rewrite; the report's cut back
    //   the log's rewrite          the log's                  the log's cut back
    //   the log's close            the log's; the report's    the log's cut back; the report's
    //                                                         second cut back
    //   a cut back                 none (made only in a run   -
    //                              failed already)
    //
    // A log or report cut back also loses the line that named the output as
    // kept, and so does the report of a run already failed, before its
    // status.  A step added here keeps the rule: a step that can fail after
    // a claim comes before a step that takes that claim back.  A failed run
    // leaves no output behind, whichever step failed, and says so after the
    // removal: while the log is still the log of the terminal lines, when the
    // run failed before its closing steps, else on the screen at the end.
    if (isErr(err)) removeOutputAndSay(err);
    EndingLog log = takeOverLog(err);
    Ending logEnding = log.on ? writeLogEnding(log.unit, err) : failedLogEnding(units.log, err);
    logEnding.named = output.logMark;
    const std::uint64_t reportNamed = output.reportUnit == units.report ? output.reportMark : UINT64_MAX;
    Ending report = units.report != 0 ? writeReportEnding(units.report, reportNamed, err) : Ending{};
    closeEnding(report, err);
    cutBackEnding(report, err);
    if (isErr(err) && logEnding.claims && logEnding.whole) rewriteLogEnding(log, logEnding, err);
    closeEnding(logEnding, err);
    cutBackEnding(logEnding, err);
    cutBackEnding(report, err);
    log.took = logEnding.whole;
    if (isErr(err)) removeOutputAndSay(err);
    showEnd(log, err);
    plat::stopProcess(isErr(err) ? 1 : 0);
}

}  // namespace zv
