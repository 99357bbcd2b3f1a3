// The choice tables of the editor's menus under full prompts: the heading
// "CHOICE  MEANING", then one line for each choice of 5 blanks, the letter,
// 8 blanks and the meaning.
#pragma once

#include <span>

#include "runctl/fixtext.h"

namespace zv {

struct Choice {
    char letter;
    ChView meaning;
};

// Writes the heading and the choice lines, one message each, or two lines to
// a message when `paired` (an odd last line alone).  Stops at the first
// error, leaving the trace line of the routine to the caller.
void writeChoiceTable(std::span<const Choice> choices, bool paired, ChRef err);

}  // namespace zv
