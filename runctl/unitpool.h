// The unit pool QVUTAB: the 40 unit numbers (1 to 4, 7 to 42) handed out to
// files, each with a width tag ("w80 " to "w999") that sets the line width of
// text written to it.
#pragma once

#include "fixtext.h"

namespace zv {

// The widest line a width tag sets: a wider width asked for gives "w999".
constexpr int WIDEST_LINE = 999;

// The unit pool: "begin" frees all units; "new" hands out a free unit (tag
// "w80 "); "end" frees `unit`; "w?" returns its width tag in `action`, "wN"
// sets it.  A unit not in the pool is an error; other words do nothing.
void QVUNIT(ChRef action, int& unit, ChRef err);
// Convenience for a read-only action word ("new", "end", "begin", "w132").
void QVUNIT(ChView action, int& unit, ChRef err);

namespace unitpool {
// Back to the state at program start: all units free, tags empty.  For tests.
void reset();
}  // namespace unitpool

}  // namespace zv
