// The run-control string QVRCON and the run state QVRSTA beside it: every
// setting that changes how the library talks to the user during a run.  Only
// the routines declared here touch them (the plain line writer QVTOL reads
// the log state and log unit through logStateRaw/logUnitRaw).
#pragma once

#include "fixtext.h"

namespace zv {

// Two-valued setters.
void QVSREC(bool on);  // 1: r / n
void QVSSCN(bool on);  // 3: c / n
void QVSFPR(bool on);  // 5: f / b
void QVSCMD(bool on);  // 7: y / n
void QVSEFO(bool on);  // 15: y / n
void QVSECI(bool on);  // 17: y / n
void QVSEND(bool on);  // 21: y / n

void QVSPCH(ChView c);
void QVSPRN(ChView name, ChRef err);
void QVSSTI(ChView state, int unit, ChRef err);
void QVSSIF(bool on, int unit);
void QVSEHA(ChView action, ChRef err);
void QVSLOG(bool on, int unit, ChView channel, ChRef err);
void QVSRPT(bool on, int unit);
void QVWCNT(ChView action, int& value);

// Readers.
void QVREC(bool& result, ChRef err);
void QVSCON(bool& result, ChRef err);
void QVFPRT(bool& result, ChRef err);
void QVCMDF(bool& result, ChRef err);
void QVEFO(bool& result, ChRef err);
void QVECI(bool& result, ChRef err);
void QVSTI(ChRef state, int& unit, ChRef err);
void QVSIF(bool& on, int& unit, ChRef err);
void QVLOG(ChRef state, int& unit, ChRef err);
void QVRPT(bool& open, int& unit, ChRef err);
void QVEHA(ChRef echo, ChRef err);
void QVEND(bool& reached);
void QVPCH(ChRef c);

namespace runstate {
// Raw access for the plain line writer (no checks).
char logStateRaw();
int logUnitRaw();
// Positions 31 to 38: the program name.
ChView programName();
// Puts the string and the cells back into their state before the run start
// (every position an unaccepted character, every cell 0).  For tests.
void reset();
}  // namespace runstate

}  // namespace zv
