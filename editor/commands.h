// The command table of the editor: 16 entries of a 4-character code, a
// 60-character meaning and the task that carries it out.  The 16th entry is
// blank: it is never listed, an empty answer matches it and does nothing.
#pragma once

#include <array>

#include "editor/editorrun.h"
#include "runctl/fixtext.h"

namespace zv {

// Every task of the command loop: the run state, the code as matched and
// the error text.
using CommandTask = void (*)(EditorRun& run, ChView code, ChRef err);

struct Command {
    ChView code;
    ChView meaning;
    CommandTask task;  // nullptr: nothing to do
};

constexpr int NCOMMANDS = 16;

const std::array<Command, NCOMMANDS>& TVCMDS();

// The codes (4 characters) and meanings (60 characters) as character lists.
struct CommandLists {
    CharTable codes{4, NCOMMANDS};
    CharTable meanings{60, NCOMMANDS};
};
void commandLists(CommandLists& lists);

}  // namespace zv
