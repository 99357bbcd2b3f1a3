// Line output to the terminal, the log file and files on units.
//   QVTOW  the checked writer behind the formatter (routes terminal lines by
//          the log state, checks widths, reports failed writes)
//   QVTOL  the plain writer that never fails (trace lines, banners, end lines)
//   qvcpmt the two blank lines shown before an answer is read
#pragma once

#include "fixtext.h"

namespace zv {

// Writes one line: act "t" terminal (screen and/or log by the log state),
// "f" the file on `unit`, "b" both, "u" `unit` or the terminal when 0; space
// "x" puts one blank first, "a" nothing.  Longer than the width tag: error.
void QVTOW(ChView act, int unit, ChView space, ChView line, ChRef err);
// QVTOW without checks or errors ("b" writes nothing): for output that must
// not fail, such as trace lines, the banner and the end of run.
void QVTOL(ChView act, int unit, ChView space, ChView line);
// Two blank lines on the terminal before an answer is read.
void qvcpmt(ChRef err);

}  // namespace zv

namespace zv {
// Line width of a unit from its width tag ("w80 " gives 80).  Returns -1
// when the tag holds no positive number; err is set only by the unit pool.
int unitLineWidth(int unit, ChRef err);
}  // namespace zv
