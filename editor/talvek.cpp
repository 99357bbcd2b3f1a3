// The editor's main program: the run start, the old and new files, the
// header table and work arrays, the command loop and the error end (exit and
// quit, the ends the user chooses, are rows of the command table).
#include "editor/talvek.h"

#include <algorithm>
#include <new>

#include "editor/commands.h"
#include "editor/exitquit.h"
#include "editor/listings.h"
#include "editor/optionmenu.h"
#include "hafile/creation.h"
#include "hafile/headers.h"
#include "hafile/history.h"
#include "hafile/layout.h"
#include "platform/iostat.h"
#include "runctl/constants.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/fileopen.h"
#include "runctl/fileops.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/logfile.h"
#include "runctl/runend.h"
#include "runctl/runstart.h"
#include "runctl/runstate.h"
#include "runctl/textutil.h"
#include "runctl/unitpool.h"

namespace zv {

const ChView TALVEK_PROGRAM_LINE =
    "<TALVEK   Version 5.2   Header array file editor        January 1998>";

namespace {

constexpr int START_ENTRIES = 100;  // work arrays at start

void introduction(ChRef err) {
    static const ChView texts[6][2] = {
        {"\\n This program can be used it two ways.\\n\\n%s",
         " 1. Usually it is used to modify some or all of the data on"},
        {"     on an existing Header Array file.\\n%s", "      In this case, the existing file is not actually"},
        {"       changed, but a copy of it is made and modified.\\n%s",
         "      Existing data can be modified and new data (read from"},
        {"       existing files and/or the terminal) can be added.\\n\\n%s",
         " 2. It can be used to create a new Header Array file from"},
        {"     scratch. In this case the new data can be read from\\n%s", "     existing files and/or the terminal."},
        {"\\n This program is easy to run interactively. It is partly\\n%s",
         "  command-driven and partly menu-driven. Help is available."},
    };
    for (const auto& t : texts) {
        QVTO1(t[0], t[1], 0, err);
        if (isErr(err)) return;
    }
}

void openOldFile(EditorRun& run, ChRef err) {
    QVTO1("\\n HEADER ARRAY FILE TO BE MODIFIED\\n%s", " --------------------------------", 0, err);
    if (passOn(err, "TALVEK")) return;
    bool opened = false;
    OPFILE(run.OLDUN, "old", "header", run.OLDNAM, opened, err);
    if (passOn(err, "TALVEK")) return;
    if (!opened) {
        raise(err, "E-UNABLE TO OPEN OLD HEADER ARRAY FILE", "TALVEK");
        return;
    }
    run.OLDOPN = true;
    RWHIST(run.OLDUN, 0, err);
    if (passOn(err, "TALVEK")) return;
    int count = 0;
    HAHMA(run.OLDUN, count, err);
    if (passOn(err, "TALVEK")) return;

    // Room for every array of the file: the reserved ones are left out, but a
    // file need not hold them.
    HeadMod& hm = run.headmod;
    allocateHeadTable(hm, std::max(1, count), err);
    if (isErr(err)) return;
    int last = 0;
    LSTHDS(run.OLDUN, hm.MMHEAD, "MMHEAD", hm.OLDHDR.list(), 1, last, hm.HDTYPE.list(), hm.LSTSIZ, MAXDIM,
           hm.OLDLNM.list(), true, false, true, hm.HDCNAM.list(), hm.HDCINT, ",", err);
    if (passOn(err, "TALVEK")) return;
    hm.NOLDHD = last;
    for (int i = 1; i <= hm.NOLDHD; ++i) completeListedEntry(hm, i, 'o');
    hm.NHDTAB = hm.NOLDHD;
}

void openNewFile(EditorRun& run, ChRef err) {
    QVTO1("\\n NEW HEADER ARRAY FILE TO BE CREATED\\n%s", " -----------------------------------", 0, err);
    if (passOn(err, "TALVEK")) return;
    bool cut = false;
    LFNAM(run.NEWNAM, cut, err);
    if (passOn(err, "TALVEK")) return;
    // The name goes whole to the opener: one cut at its legal part, or at
    // the end of what an answer is read in, could replace another file.  A
    // blank answer names nothing.
    const ChView name = run.NEWNAM.blank() ? ChView() : run.NEWNAM.view();
    bool opened = false;
    // Exit keeps it, but a run that still fails after that must not: it is
    // the run's output, held from its open on.
    setRunOutput(run.NEWUN, NEW_FILE_DELETED, true);
    if (cut) {
        refuseOpen(name.trimmed(), plat::IOS_NAME_CUT, err);
    } else {
        OPFLPN(run.NEWUN, name, "new", "header", opened, err);
    }
    if (passOn(err, "TALVEK")) return;
    if (!opened) {
        raise(err, "E-UNABLE TO OPEN NEW HEADER ARRAY FILE", "TALVEK");
        return;
    }
    run.NEWOPN = true;
    WRCREF(run.NEWUN, TALVEK_PROGRAM_LINE, "header", err);
    passOn(err, "TALVEK");
}

void allocateArrays(EditorRun& run, ChRef err) {
    bool ok = false;
    allocateWorkArrays(run.arraymod, START_ENTRIES, ok);
    if (ok) {
        try {
            run.history = CharTable(HISTORY_LINE, MMHIST);
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    if (!ok) raise(err, "Error allocating arrays - intar etc", "TALVEK");
}

}  // namespace

void startEditor(EditorRun& run, ChRef err) {
    QVSTRT(TALVEK_PROGRAM_LINE, false, "TALVEK", err);
    if (passOn(err, "TALVEK")) return;
    for (int* unit : {&run.OLDUN, &run.NEWUN, &run.EXTUN}) {
        QVUNIT("new", *unit, err);
        if (passOn(err, "TALVEK")) return;
    }
    QVBNF1("mmrlr", run.MMRLR, err);
    if (passOn(err, "TALVEK")) return;
    TVCOP(run.DODBG, run.DBGUN, TALVEK_PROGRAM_LINE, err);
    if (passOn(err, "TALVEK")) return;
    run.OLDOPN = run.NEWOPN = run.DODBG = false;
    QVFPRT(run.fullPrompts, err);
    if (!isErr(err)) QVSCON(run.PAUSES, err);
    if (!isErr(err)) QVREC(run.RECOV, err);
    if (passOn(err, "TALVEK")) return;
    setExamineDisplay(run.display, run.PAUSES);

    bool ok = false;
    allocateSetTables(run.tvdsmod, ok);
    if (!ok) {
        memoryMessage(true, ALLOCATION_FAILED, err);
        if (passOn(err, "TALVEK")) return;
        raise(err, "E-Insufficient memory", "TALVEK");
        return;
    }
    if (run.fullPrompts) {
        introduction(err);
        if (passOn(err, "TALVEK")) return;
    }

    QVTO("\\n Is this based on an old HEADER ARRAY file?   [Y/n]", err);
    if (passOn(err, "TALVEK")) return;
    Chars<1> answer;
    ANSCK(answer, " yn", err);
    if (passOn(err, "TALVEK")) return;
    if (answer[0] != 'n') {
        openOldFile(run, err);
    } else {
        run.headmod = HeadMod{};
        allocateHeadTable(run.headmod, 10, err);
    }
    if (isErr(err)) return;
    openNewFile(run, err);
    if (isErr(err)) return;
    allocateArrays(run, err);
}

void commandLoop(EditorRun& run, ChRef err) {
    const CodeLists lists(TVCMDS());
    const auto& table = TVCMDS();
    bool showList = true;
    while (true) {
        if (showList) {
            listCommands(err);
            if (passOn(err, "TALVEK")) return;
            showList = false;
        }
        QVTO("\\n > Next Command:  (or '?' for help)", err);
        if (passOn(err, "TALVEK")) return;
        int pos = 0;
        lists.readCode(pos, err);
        if (passOn(err, "TALVEK")) return;
        if (pos == 0) {
            QVTO("\\n This is not one of the expected commands.", err);
            if (passOn(err, "TALVEK")) return;
            if (!run.RECOV) {
                raise(err, NONRECOVERY_ERROR, "TALVEK");
                return;
            }
            QVTO(" Try again.  Enter a '?' for a list of valid commands.", err);
            if (passOn(err, "TALVEK")) return;
            continue;
        }
        const Command& c = table[pos - 1];
        if (!c.task) continue;
        c.task(run, c.code, err);
        run.setAsideWarning(err);
        // Exit and quit are steps of this routine and have written its trace
        // line already.
        if (c.after == AfterTask::EndsRun ? isErr(err) : passOn(err, "TALVEK")) return;
        if (c.after == AfterTask::ShowList) showList = true;
    }
}

void errorEnd(EditorRun& run, ChView err) {
    // A closing error must not stop the other closing steps, nor replace the
    // error that ends the run.
    if (run.NEWOPN) {
        ErrText local;
        closeDeletingAndSay(run.NEWUN, CLSEQ, NEW_FILE_DELETED, true, local);
        run.NEWOPN = false;
    }
    if (run.OLDOPN) {
        ErrText local;
        CLSEQ(run.OLDUN, "keep", local);
        run.OLDOPN = false;
    }
    QVENDR(err);
}

void TALVEK() {
    EditorRun run;
    ErrText err;
    startEditor(run, err);
    if (!isErr(err)) commandLoop(run, err);
    errorEnd(run, err);
}

}  // namespace zv
