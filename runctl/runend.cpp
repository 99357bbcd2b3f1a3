#include "runctl/runend.h"

#include <algorithm>
#include <string>

#include "platform/numedit.h"
#include "platform/process.h"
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

}  // namespace

void QVENDR(ChView finalErr) {
    // The final error text is also the error text of the closing steps, so an
    // error met while closing turns a successful end into a failed one.
    Text fin(std::max<std::size_t>(finalErr.size(), 70), finalErr);
    ChRef err = fin.ref();

    QVSEND(true);

    // Stored-input file.
    Chars<1> sti;
    int stiUnit = 0;
    QVSTI(sti, stiUnit, err);
    if (sti[0] == 'u' || sti[0] == 'a') CLSEQ(stiUnit, "keep", err);

    // Input-storing file.
    bool sif = false;
    int sifUnit = 0;
    QVSIF(sif, sifUnit, err);
    if (sif) {
        QVIEFN(0, sifUnit, "Inputs are stored on file", err);
        CLSEQ(sifUnit, "keep", err);
    }

    // Every file still open must have its data on disk before the final
    // status is decided: a file that could not be written fails the run.
    for (const int unit : plat::connectedUnits()) writeOutUnit(unit, err);

    // Log: the final lines reach the screen too.
    Chars<1> logState;
    int logUnit = 0;
    QVLOG(logState, logUnit, err);
    const char logWas = logState[0];
    if (logWas == 'l') QVSLOG(true, logUnit, "b", err);

    endLine("");
    endLine(isErr(err) ? " (The program terminated with an error.)" : " (The program has completed without error.)");

    int warnings = 0;
    QVWCNT("hm", warnings);
    if (warnings > 0) {
        std::string line = " (There were " + plat::editInt(warnings, 9) + " warnings.)";
        if (line.size() > 60) line.resize(60);
        endLine(line);
        endLine(" (If you have a LOG file, search for '%%W' to see them.)");
        Chars<1> pch;
        QVPCH(pch);
        if (pch[0] == 'T') endLine(" (Alternatively, search the Information file for '%%W'.)");
        if (isWarn(err)) {
            endLine(" (The last was:");
            const std::size_t last = std::max<std::size_t>(err.trimmedSize(), 3);
            endLine("  '" + std::string(err.view().sub(2, last - 2).sv()) + "')");
        }
    }
    endLine("");

    if (logWas == 'l' || logWas == 'b') {
        QVSLOG(false, logUnit, " ", err);
        QVIEFN(0, logUnit, "Output has also been written to log file", err);
        Chars<24> stamp;
        QVTDC(stamp, err);
        std::string line = " This run ended " + stamp.str();
        if (line.size() > 75) line.resize(75);
        QVTOL("f", logUnit, "x", "");
        QVTOL("f", logUnit, "x", ChView(line));
        CLSEQ(logUnit, "keep", err);
    }

    bool report = false;
    int reportUnit = 0;
    QVRPT(report, reportUnit, err);
    if (report) {
        if (!isErr(err)) {
            QVTOL("f", reportUnit, "a", "Status = ok");
        } else {
            QVTOL("f", reportUnit, "a", "Status = error");
            QVTOL("f", reportUnit, "a", ChView("Error = " + err.str()));
        }
    }

    plat::stopProcess(isErr(err) ? 1 : 0);
}

}  // namespace zv
