// The sub-command table, the adapters that hand each sub-command what it
// takes of the run and of the array in memory, and the sub-command list.
#include "editor/subcommands.h"

#include "editor/headerchange.h"
#include "editor/listings.h"
#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/sizedialog.h"

namespace zv {

namespace {

// Only sets the outcome; the task then abandons the array.
void subAbort(EditorRun&, MemArray&, SubOutcome& outcome, ChRef) {
    outcome = SubOutcome::Abandon;
}
// lh and oh share TVLH, the mode letter a or o choosing all headers or one.
void subListAll(EditorRun& run, MemArray& mem, SubOutcome&, ChRef err) {
    TVLH(run.headmod, mem.NHDSUB, MAXDIM, "a", err);
}
void subListOne(EditorRun& run, MemArray& mem, SubOutcome&, ChRef err) {
    TVLH(run.headmod, mem.NHDSUB, MAXDIM, "o", err);
}
// The header and long-name sub-commands get only the header table and mem.NHDSUB, nothing of the
// work arrays.
void subChangeHeader(EditorRun& run, MemArray& mem, SubOutcome&, ChRef err) {
    TVCH(run.headmod, mem.NHDSUB, err);
}
void subExamineLongName(EditorRun& run, MemArray& mem, SubOutcome&, ChRef err) {
    TVELN(run.headmod, mem.NHDSUB, err);
}
void subChangeLongName(EditorRun& run, MemArray& mem, SubOutcome&, ChRef err) {
    TVCLN(run.headmod, mem.NHDSUB, err);
}
void subHelp(EditorRun& run, MemArray&, SubOutcome&, ChRef err) {
    listSubCommands(run, err);
}
// Debugging output is never written by this program (see EditorRun::DODBG).
void subDump(EditorRun& run, MemArray&, SubOutcome&, ChRef err) {
    // With debugging off the only effect is the message; with it on, nothing is done here.
    if (!run.DODBG) QVTO("   DEBUGGING not enabled.", err);
}

// Codes are blank-padded to 4 characters; dump stays last, since the listing treats the last entry
// as the debugging one.
const std::array<SubCommand, NSUBCOMMANDS> TABLE{{
    {"m   ", "MODIFY the data (before writing it)", subModify},
    {"ed  ", "EXAMINE part of the DATA (held in memory)", subExamine},
    {"is  ", "INCREASE the SIZE of the array", subIncrease},
    {"w   ", "WRITE (all of) the array to the new file", writeWholeArray},
    {"wp  ", "WRITE PART of the array to the new file", subWritePart},
    {"a   ", "ABORT this Sub-command, and go to the Command menu", subAbort},
    {"lh  ", "LIST the HEADERS, their status and sizes", subListAll},
    {"oh  ", "show ONE HEADER, its status and size", subListOne},
    {"ch  ", "CHANGE a HEADER name", subChangeHeader},
    {"eln ", "EXAMINE a LONG NAME", subExamineLongName},
    {"cln ", "CHANGE the LONG NAME associated with a header", subChangeLongName},
    {"?   ", "HELP", subHelp},
    {"dump", "DUMP current array to Debugging file", subDump},
}};

}  // namespace

// Every caller gets the one table defined here.
const std::array<SubCommand, NSUBCOMMANDS>& SUBCMD() {
    return TABLE;
}

void listSubCommands(const EditorRun& run, ChRef err) {
    // The codes and meanings are gathered into lists on each call, so the listing always follows
    // the table; DODBG decides whether dump is shown.
    const CodeLists lists(TABLE);
    TVLCOM(NSUBCOMMANDS, lists.codes.view(), lists.meanings.view(), run.DODBG, "Sub-command", err);
}

}  // namespace zv
