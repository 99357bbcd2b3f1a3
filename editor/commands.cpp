// The command table, the adapters that hand each task what it takes, and
// the command list.
#include "editor/commands.h"

#include "editor/addheader.h"
#include "editor/addtext.h"
#include "editor/definesets.h"
#include "editor/deleterestore.h"
#include "editor/exitquit.h"
#include "editor/headerchange.h"
#include "editor/listings.h"
#include "editor/modifywrite.h"
#include "runctl/errtext.h"

namespace zv {

namespace {

// Each adapter fits its task to CommandTask, so the table holds one pointer type for every
// command; tasks that need no code simply drop the matched code.
void runAH(EditorRun& run, ChView, ChRef err) {
    TVAH(run, err);
}
void runDS(EditorRun& run, ChView, ChRef err) {
    TVDS(run, err);
}
void runAT(EditorRun& run, ChView, ChRef err) {
    TVAT(run, err);
}
// Shared by da and ra: the matched code is passed on, and TVDARA tells delete from restore by its
// first two letters.
void runDARA(EditorRun& run, ChView code, ChRef err) {
    TVDARA(run, code, err);
}
// Shared by mw and aw, with the matched code passed on in the same way so the task can tell them
// apart.
void runMWAW(EditorRun& run, ChView code, ChRef err) {
    TVMWAW(run, code, err);
}
// lh and oh call the same listing on the header table, with its count NHDTAB and MAXDIM; only the
// letter "a" or "o" differs.
void runLHA(EditorRun& run, ChView, ChRef err) {
    TVLH(run.headmod, run.headmod.NHDTAB, MAXDIM, "a", err);
}
void runLHO(EditorRun& run, ChView, ChRef err) {
    TVLH(run.headmod, run.headmod.NHDTAB, MAXDIM, "o", err);
}
void runCH(EditorRun& run, ChView, ChRef err) {
    TVCH(run.headmod, run.headmod.NHDTAB, err);
}
void runELN(EditorRun& run, ChView, ChRef err) {
    TVELN(run.headmod, run.headmod.NHDTAB, err);
}
void runCLN(EditorRun& run, ChView, ChRef err) {
    TVCLN(run.headmod, run.headmod.NHDTAB, err);
}
// Help ignores the run state and writes the same command list the command loop shows.
void runHelp(EditorRun&, ChView, ChRef err) {
    listCommands(err);
}

// Codes are padded with blanks to four characters, as in "eln ". Exit and quit use their sequences
// directly, since these already have the CommandTask form.
const std::array<Command, NCOMMANDS> TABLE{{
    {"ah  ", "ADD one or more arrays from HEADER array file", runAH, AfterTask::Prompt},
    {"ds  ", "DEFINE SETS for adding arrays from text file", runDS, AfterTask::Prompt},
    {"at  ", "ADD one or more arrays from TEXT file", runAT, AfterTask::Prompt},
    {"da  ", "DELETE one or more ARRAYS from old file", runDARA, AfterTask::Prompt},
    {"ra  ", "RESTORE one or more deleted ARRAYS on old file", runDARA, AfterTask::Prompt},
    {"mw  ", "MODIFY data from the old file and WRITE it on the new file", runMWAW, AfterTask::ShowList},
    {"aw  ", "ADD new data and WRITE it on the new file", runMWAW, AfterTask::ShowList},
    {"ex  ", "EXIT, saving the new header array file", exitSequence, AfterTask::EndsRun},
    {"q   ", "QUIT, without saving the new header array file", quitSequence, AfterTask::EndsRun},
    {"lh  ", "LIST the HEADERS, their status and size of associated arrays", runLHA, AfterTask::Prompt},
    {"oh  ", "show ONE HEADER, its status and size of associated array", runLHO, AfterTask::Prompt},
    {"ch  ", "CHANGE a HEADER name", runCH, AfterTask::Prompt},
    {"eln ", "EXAMINE a LONG NAME", runELN, AfterTask::Prompt},
    {"cln ", "CHANGE the LONG NAME associated with a header", runCLN, AfterTask::Prompt},
    {"?   ", "HELP", runHelp, AfterTask::Prompt},
    {"    ", "", nullptr, AfterTask::Prompt},
}};

}  // namespace

// Returns the one table by reference, so callers see exactly the entries that listCommands writes.
const std::array<Command, NCOMMANDS>& TVCMDS() {
    return TABLE;
}

void listCommands(ChRef err) {
    // Gathers the codes and meanings of the table into the two lists TVLCOM takes, with the count
    // NCOMMANDS.
    const CodeLists lists(TABLE);
    TVLCOM(NCOMMANDS, lists.codes.view(), lists.meanings.view(), false, "Command    ", err);
}

}  // namespace zv
