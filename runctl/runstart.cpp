/*
 * Starts a run: gives the run state and unit pool their start values, writes the temporary log's
 * banner and the identification lines, reads the command line, then runs the shared options loop
 * when asked. Each step runs only if the steps before it left no error.
 */
#include "runctl/runstart.h"

#include "runctl/cmdline.h"
#include "runctl/constants.h"
#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/logfile.h"
#include "runctl/options.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"

namespace zv {

// The error text is blanked first, so later isErr checks see only this routine's failures. A bad
// program name or unit-pool start stops it before the log state and flags are set.
void setStartValues(ChView program, ChRef err) {
    err.fill();
    QVSPCH(" ");
    QVSPRN(program, err);
    if (isErr(err)) return;
    QVSEND(false);
    int zero = 0;
    QVWCNT("st", zero);
    int unit = 0;
    QVUNIT(ChView("begin"), unit, err);
    if (isErr(err)) return;
    QVSLOG(false, 0, " ", err);
    QVSREC(true);
    QVSSCN(false);
    QVSFPR(true);
    QVSCMD(false);
    QVSSTI("n", 0, err);
    QVSSIF(false, 0);
    QVSEHA("on", err);
    QVSEFO(true);
    QVSECI(true);
    QVSRPT(false, 0);
    // A run has no output of its own until its program opens one.
    clearRunOutput();
}

void QVSTRT(ChView banner, bool menu, ChView program, ChRef err) {
    setStartValues(program, err);
    if (passOn(err, "QVSTRT")) return;

    QVTLOG(banner, err);
    if (passOn(err, "QVSTRT")) return;
    ECHPRV(banner, err);
    if (passOn(err, "QVSTRT")) return;

    CommandLineBlock& cl = QVCLOP();
    QVPCML(program, cl.logGiven, cl.lonGiven, cl.logName, cl.stiGiven, cl.stiName, cl.cmfGiven, cl.cmfName, err);
    if (passOn(err, "QVSTRT")) return;
    // Without the menu, QVCBOP still runs, with noMenu true, when the command line names a
    // stored-input or log file.
    if (menu || cl.stiGiven || cl.logGiven || cl.lonGiven) {
        QVCBOP(banner, !menu, err);
        if (passOn(err, "QVSTRT")) return;
    }
}

void ECHPRV(ChView banner, ChRef err) {
    Chars<70> release;
    QVRELS(release, err);
    QVTO1("\\n%t", banner, 0, err);
    if (!isErr(err)) QVTO1("  This program accesses some of the routines in the %s", "ZORVANT software release", 0, err);
    if (!isErr(err)) QVTO1("%t\\n", release, 0, err);
    passOn(err, "ECHPRV");
}

}  // namespace zv
