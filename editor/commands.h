// The command table of the editor: 16 entries of a 4-character code, a
// 60-character meaning, the task that carries it out and what the command
// loop does once the task has returned.  The 16th entry is blank: it is never
// listed, an empty answer matches it and does nothing.
#pragma once

#include <array>

#include "editor/editorrun.h"
#include "runctl/fixtext.h"

namespace zv {

// Every task of the command loop: the run state, the code as matched and
// the error text.
using CommandTask = void (*)(EditorRun& run, ChView code, ChRef err);

// What the command loop does after a task.
enum class AfterTask {
    Prompt,    // the prompt again
    ShowList,  // the list flag is set: the command list comes before the prompt
    // The task is a step of the main program that ends the run (exit, quit):
    // on success it does not return, and when it fails it has written the
    // main program's trace line already.  When it returns without an error
    // (quit not confirmed) the prompt comes again.
    EndsRun,
};

struct Command {
    ChView code;
    ChView meaning;
    CommandTask task;  // nullptr: nothing to do
    AfterTask after;
};

constexpr int NCOMMANDS = 16;

const std::array<Command, NCOMMANDS>& TVCMDS();

// The command list: entries 1 to 15 of the table, for the command loop and
// the command "?".
void listCommands(ChRef err);

}  // namespace zv
