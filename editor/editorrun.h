// The editor's run state: everything the main program owns for the whole run
// and hands to the tasks.  One object per run; the tasks receive it and reach
// the shared areas (header table, work arrays, set tables) through it.
#pragma once

#include "editor/examinedisplay.h"
#include "editor/headtable.h"
#include "editor/settables.h"
#include "editor/workarrays.h"
#include "runctl/errtext.h"
#include "runctl/fixtext.h"

namespace zv {

constexpr int MMHIST = 100;  // lines of the history buffer
constexpr int HISTORY_LINE = 60;

struct EditorRun {
    // Units taken from the pool at start.
    int OLDUN = 0;  // the old header array file
    int NEWUN = 0;  // the new header array file
    int EXTUN = 0;  // further input files opened by the tasks
    bool OLDOPN = false;
    bool NEWOPN = false;
    Chars<128> OLDNAM;  // as the old-file dialogue returned it
    Chars<128> NEWNAM;  // as typed for the new file
    Chars<128> EXTNAM;  // set by the tasks that open the extra file

    int MMRLR = 0;  // values per record of real arrays written
    int DBGUN = 0;
    bool DODBG = false;  // always false once the option menu has returned

    // Read once from the control string after the option menu.
    bool fullPrompts = true;
    bool PAUSES = false;
    bool RECOV = true;

    HeadMod headmod;
    ArrayMod arraymod;
    SetTables tvdsmod;
    ExamineDisplay display;

    // The history buffer, filled at exit.
    CharTable history{HISTORY_LINE, 0};
    int historyCount = 0;

    // The last warning of the commands, reported at the end of the run.
    Chars<70> lastWarning;

    // A warning does not stop the run: it is set aside here and err cleared.
    void setAsideWarning(ChRef err) {
        if (isWarn(err)) {
            lastWarning = err;
            err = " ";
        }
    }
};

}  // namespace zv
