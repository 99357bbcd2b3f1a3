// The exit and quit sequences, with the history that exit writes on the new
// file.
#include "editor/exitquit.h"

#include <string>

#include "editor/listings.h"
#include "editor/transfer.h"
#include "hafile/closefile.h"
#include "hafile/history.h"
#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/logfile.h"
#include "runctl/maxdim.h"
#include "runctl/runend.h"
#include "runctl/runstate.h"

namespace zv {

// When QVREC reports non-recovery mode, quit is set at once with no question. Otherwise the
// warning is written and the answer read: blank or y quits, and only n keeps the run going.
void TVQ(bool& quit, ChRef err) {
    bool recov = true;
    QVREC(recov, err);
    if (passOn(err, "TVQ")) return;
    if (!recov) {
        quit = true;
        QVTO("\\n (QUITTING)", err);
        passOn(err, "TVQ");
        return;
    }
    QVTO1("\\n *** WARNING.  If you QUIT, all of the changes\\n%s", "                you have made will be lost.", 0,
          err);
    // The question is asked only if the warning was written without error.
    if (!isErr(err)) QVTO("\\n Do you still want to QUIT?  [Y/n]", err);
    if (passOn(err, "TVQ")) return;
    Chars<1> answer;
    ANSCK(answer, " yn", err);
    if (passOn(err, "TVQ")) return;
    quit = answer[0] != 'n';
    QVTO(quit ? ChView("\\n (QUITTING)") : ChView("\\n (NOT quitting)"), err);
    passOn(err, "TVQ");
}

namespace {

// Appends a line to the history buffer (the caller has checked the room).
void addHistoryLine(EditorRun& run, ChView line) {
    // No bound is checked here. Callers first make sure MMHIST has room for every line they add.
    run.history[run.historyCount] = line;
    ++run.historyCount;
}

// The lines that say how the new file was made, or the lost-history marker
// when they do not fit.
void creationLines(EditorRun& run, ChRef err) {
    // With an old file, four lines are added, the last one its quoted name from the unit. Without
    // one, three lines are added. When the lines do not fit, HSLOST handles the buffer instead.
    if (run.OLDOPN) {
        if (run.historyCount + 4 <= MMHIST) {
            std::string name;
            plat::inquireName(run.OLDUN, name);
            addHistoryLine(run, "  ");
            addHistoryLine(run, " The present file was created by running TALVEK");
            addHistoryLine(run, " The file modified was:");
            addHistoryLine(run, ChView("'" + name + "'"));
            return;
        }
    } else if (run.historyCount + 3 <= MMHIST) {
        addHistoryLine(run, "  ");
        addHistoryLine(run, " The present file was created by running TALVEK");
        addHistoryLine(run, " It was not based on an old file.");
        return;
    }
    HSLOST(MMHIST, run.history.list(), run.historyCount, run.historyCount, err);
}

void oldHistory(EditorRun& run, ChRef err) {
    // The five banner lines and the old file's history must follow them. With fewer than five free
    // lines, HSLOST is called and no old history is read.
    if (run.historyCount + 5 > MMHIST) {
        HSLOST(MMHIST, run.history.list(), run.historyCount, run.historyCount, err);
        return;
    }
    addHistoryLine(run, "  ");
    addHistoryLine(run, "++++ History from the old Header Array file ");
    addHistoryLine(run, "  modified using the program TALVEK");
    addHistoryLine(run, "  is given below. +++++++++++++++++++++++++");
    addHistoryLine(run, "  ");
    bool found = false, read = false;
    // RDHIST appends after the banner, starting at the current count and updating it.
    RDHIST(run.OLDUN, MMHIST, run.history.list(), run.historyCount, run.historyCount, found, read, err);
}

}  // namespace

void exitSequence(EditorRun& run, ChView, ChRef err) {
    // The steps run in order: transfer the rest of the old file, list the headers, gather the
    // user's history, add the creation and old-file lines, write the history, report the name and
    // close. After each step a warning is moved into lastWarning, so only errors stop the
    // sequence.
    TVEX(run, err);
    run.setAsideWarning(err);
    if (passOn(err, "TALVEK")) return;
    TVLH(run.headmod, run.headmod.NHDTAB, MAXDIM, "a", err);
    if (passOn(err, "TALVEK")) return;
    Chars<2> result;
    run.historyCount = 0;
    USERHS(MMHIST, run.history.list(), 0, run.historyCount, result, err);
    run.setAsideWarning(err);
    if (passOn(err, "TALVEK")) return;
    const ChView code = result.view();
    // "nh" means no history at all: no creation lines and no history write. "ao" and "jo" also add
    // the old file's history when it is open. "io" keeps only the user and creation lines.
    if (code.sv() != "nh") {
        creationLines(run, err);
        run.setAsideWarning(err);
        if (passOn(err, "TALVEK")) return;
    }
    if (code.sv() == "ao" || code.sv() == "jo") {
        if (run.OLDOPN) oldHistory(run, err);
    } else if (code.sv() != "io" && code.sv() != "nh") {
        raiseInternal(err, "E-Unexpected RESULT", "TALVEK");
        return;
    }
    run.setAsideWarning(err);
    if (passOn(err, "TALVEK")) return;
    if (code.sv() != "nh") {
        WRHIST(run.NEWUN, MMHIST, run.history.view(), run.historyCount, err);
        if (passOn(err, "TALVEK")) return;
    }
    markRunOutputNaming();
    QVIEFN(0, run.NEWUN, "New Header Array file is", err);
    if (passOn(err, "TALVEK")) return;
    QVFNRP("Output HA file", run.NEWUN, err);
    if (passOn(err, "TALVEK")) return;
    CLNWHF(run.NEWUN, "keep", err);
    // The file is marked closed before err is checked, so it counts as closed even when the close
    // reports an error.
    run.NEWOPN = false;
    if (passOn(err, "TALVEK")) return;
    // The run ends here, reporting the last warning set aside.
    QVENDR(run.lastWarning);
}

void quitSequence(EditorRun& run, ChView, ChRef err) {
    bool quit = false;
    TVQ(quit, err);
    if (passOn(err, "TALVEK")) return;
    if (!quit) return;
    // The deletion goes by the file's identity: a file that someone else put
    // under its name meanwhile stays, and is not said to be deleted.
    closeDeletingAndSay(run.NEWUN, CLNWHF, NEW_FILE_DELETED, true, err);
    // As in exit, the new file counts as closed whether or not the deletion reported an error.
    run.NEWOPN = false;
    if (passOn(err, "TALVEK")) return;
    QVENDR(run.lastWarning);
}

}  // namespace zv
