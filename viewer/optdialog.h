// The viewer's start-up options dialogue: the shared options of the family
// beside the viewer's own (data format, layout and page options).
#pragma once

#include "runctl/fixtext.h"
#include "viewer/optionmarks.h"
#include "viewer/options.h"

namespace zv {

// Runs the dialogue until a blank answer and returns the options.
void QBLCOP(ViewerOptions& opt, ChView programLine, ChRef err);

// Writes the options screen.
void QBLDOP(const OptionScreenState& s, ChRef err);

// Help of the viewer's codes: rest is the answer after its "?" (lower case);
// code (3 characters) receives the code asked for.
void QBLOP(ChView rest, int maxlen, ChRef code, ChRef err);

}  // namespace zv
