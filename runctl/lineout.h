// Line output to the terminal, the log file and files on units.
//   QVTOW  the checked writer behind the formatter (routes terminal lines by
//          the log state, checks widths, reports failed writes)
//   QVTOL  the plain writer that never fails (trace lines, banners, end lines)
//   qvcpmt the two blank lines shown before an answer is read
#pragma once

#include "fixtext.h"

namespace zv {

void QVTOW(ChView act, int unit, ChView space, ChView line, ChRef err);
void QVTOL(ChView act, int unit, ChView space, ChView line);
void qvcpmt(ChRef err);

}  // namespace zv

namespace zv {
// Line width of a unit from its width tag ("w80 " gives 80).  Returns -1
// when the tag holds no positive number; err is set only by the unit pool.
int unitLineWidth(int unit, ChRef err);
}  // namespace zv
