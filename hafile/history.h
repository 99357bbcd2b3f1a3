// The history of a header array file: lines of 60 characters stored as the
// character array "XXHS" (long name "HISTORY OF THIS HEADER ARRAY FILE").
//
// A run of the editor builds the history of its new file in a buffer: the
// lines the user types about the run (USERHS), its own lines, and the history
// of the old file (RDHIST); WRHIST writes them last.  When lines have to be
// left out for want of room, HSLOST marks the place.  RWHIST shows the
// history of a file as comment lines.
//
// Lists: `lines` holds the caller's cells, which must be 60 characters wide
// ("E-UNEXPECTED LENGTH OF HISTORY RECORDS" otherwise); `capacity` is the
// number of cells the routine may use (at most lines.count()); `held` lines
// are in use on entry and newCount receives the number in use on return.
#pragma once

#include "runctl/fixtext.h"

namespace zv {

// The end-of-run dialogue: the user types a name and the history of this
// run, which go after the held lines.  result (2 characters) receives
//   "ao"  this run's lines, then the old history
//   "io"  this run's lines only ("-" typed before the name)
//   "jo"  the old history only, no lines added ("=")
//   "nh"  no history on the new file ("0")
// A buffer too full for the user and date lines gives the warning
// "W-No room to enter history"; one with room for no typed line
// "W-No more room to enter history".
void USERHS(int capacity, ChList lines, int held, int& newCount, ChRef result, ChRef err);

// Appends the history of the header array file on the unit after the held
// lines.  hasHistory: the file has "XXHS".  read: the history, or the line
// saying the file has none, was added in full.  A history that cannot be
// read, or a full buffer, adds a marker line and leaves the warning
// "W-Some of the history has been lost".
void RDHIST(int unit, int capacity, ChList lines, int held, int& newCount, bool& hasHistory, bool& read,
            ChRef err);

// Adds the lost-history marker after the held lines, or over the last line
// when the buffer is full, and leaves "W-Some of the history has been lost".
void HSLOST(int capacity, ChList lines, int held, int& newCount, ChRef err);

// Writes lines 1 to count as the array "XXHS" (count 0: an empty array).
void WRHIST(int unit, int capacity, ChListView lines, int count, ChRef err);

// Shows the history of the header array file on the unit (up to 1000 lines)
// as "!" comment lines on the output unit, 0 meaning the terminal and log.
void RWHIST(int unit, int outputUnit, ChRef err);

}  // namespace zv
