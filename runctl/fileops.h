// Opening, positioning and closing files on units (the low layer): the open
// itself, close with keep or delete, rewind, backspace, positioning at the
// end, and the reports of failed writes and of I/O status texts.
#pragma once

#include "fixtext.h"

namespace zv {

void OPSEQ(int unit, ChView name, ChView status, ChView form, int reclAsked, int& reclUsed, bool& opened,
           ChRef err);
void OPSEQN(int unit, ChView name, ChView status, ChView form, int reclAsked, int& reclUsed, bool& opened,
            bool quiet, ChRef err);
void CLSEQ(int unit, ChView status, ChRef err);
void CLFILE(int unit, ChView status, ChRef err);
// Closes (keep) a unit on the way out of `routine`: a failed close is
// reported in full; its error becomes err, traced to `routine`, only when err
// holds no error already.
void closeKeepingError(int unit, ChView routine, ChRef err);
void QVREW(int unit, ChRef err);
void QVBSP(int unit, int count, ChRef err);
void ENDSEQ(int unit, ChView type, bool& done, ChRef err);
void QVWERR(int unit, int iostat, ChRef err);
void QVIOSM(int iostat);

}  // namespace zv
