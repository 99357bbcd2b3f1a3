// The sub-command table of the modify-and-write task: 13 entries of a
// 4-character code, a 60-character meaning and the routine that carries it
// out on the array in memory.  The last entry ("dump") is listed and carried
// out only with debugging on, which this program never has.
#pragma once

#include <array>

#include "editor/editorrun.h"
#include "editor/memarray.h"
#include "runctl/fixtext.h"

namespace zv {

// What the task does after a sub-command.
enum class SubOutcome {
    Continue,  // back to the sub-command prompt
    Written,   // the array (or a part of it) is on the new file
    Abandon,   // the array is abandoned
};

// Every sub-command: the run state, the array in memory, the outcome
// (Continue on entry) and the error text.
using SubCommandTask = void (*)(EditorRun& run, MemArray& mem, SubOutcome& outcome, ChRef err);

struct SubCommand {
    ChView code;
    ChView meaning;
    SubCommandTask task;
};

constexpr int NSUBCOMMANDS = 13;

const std::array<SubCommand, NSUBCOMMANDS>& SUBCMD();

// The sub-command list, for the sub-command loop and the sub-command "?"; the
// last entry only with debugging on.
void listSubCommands(const EditorRun& run, ChRef err);

// The sub-commands that change, show or partly write the array in memory.
// Each receives the array's header-table entry mem.MEMENT.
//   m   modifies the data only (sizes, type and table unchanged); it works
//       on a copy of NEWSIZ.
//   ed  shows a part of the array; changes nothing.
//   is  may change NEWSIZ of MEMENT and the data; after an increase carried
//       out, even by nothing, mem.SETINF is cleared; a refused one keeps it.
//   wp  first sets mem.SIZES := NEWSIZ and mem.DATTP := HDTYPE of MEMENT;
//       when a part was written, outcome Written (TVWRP has set NEWSIZ of
//       MEMENT to the part's sizes); otherwise "\n (Continue with the same
//       data.)" and outcome Continue.
void subModify(EditorRun& run, MemArray& mem, SubOutcome& outcome, ChRef err);
void subExamine(EditorRun& run, MemArray& mem, SubOutcome& outcome, ChRef err);
void subIncrease(EditorRun& run, MemArray& mem, SubOutcome& outcome, ChRef err);
void subWritePart(EditorRun& run, MemArray& mem, SubOutcome& outcome, ChRef err);

// The sub-command w: writes the whole array in memory to the new file under
// its new header and long name.  Defined with the task, in modifywrite.cpp,
// which includes this table and is never included by it.
void writeWholeArray(EditorRun& run, MemArray& mem, SubOutcome& outcome, ChRef err);

}  // namespace zv
