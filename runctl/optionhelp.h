// Help pages of the shared start-up options: "?code" shows one page, "??"
// all of them in turn.
#pragma once

#include "fixtext.h"

namespace zv {

// Reads the help request after "?": code := its first word (cut to maxlen),
// all := it was "?", shared := code has a shared help page; asks when empty.
void QVIBOP(ChView line, int maxlen, ChRef code, bool& shared, bool& all, ChRef err);
// Shows the help page asked for in `line`, or says there is none.
void QVHOP(ChView line, int maxlen, ChRef code, ChRef err);
// Writes the help page of `code`, or every page (with a pause between) when
// `all` is set.
void QVBHOP(ChView code, bool all, ChRef err);
// Builds the title box of a help page: a rule with the code and title in it
// between two blank lines.
// lines: three lines of `width` characters (out).
void QVHBOX(ChView code, ChView title, int width, ChList lines, ChRef err);
// The pause between help pages: stop := the answer was not blank.
void QVBBM(bool& stop, ChRef err);

}  // namespace zv
