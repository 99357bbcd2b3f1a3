// Help pages of the shared start-up options: "?code" shows one page, "??"
// all of them in turn.
#pragma once

#include "fixtext.h"

namespace zv {

void QVIBOP(ChView line, int maxlen, ChRef code, bool& shared, bool& all, ChRef err);
void QVHOP(ChView line, int maxlen, ChRef code, ChRef err);
void QVBHOP(ChView code, bool all, ChRef err);
// lines: three lines of `width` characters (out).
void QVHBOX(ChView code, ChView title, int width, ChList lines, ChRef err);
void QVBBM(bool& stop, ChRef err);

}  // namespace zv
