// Error-return trace, internal-error banner, consistency checks, program
// parameter report and the standard allocation and read failure messages.
#pragma once

#include "fixtext.h"

namespace zv {

// Writes the trace line "(ERROR RETURN FROM ROUTINE: name)": each caller
// on the way back.
void PERET(ChView name);
// Writes a blank line, the trace line and the error text in parentheses:
// the report of the routine that found the error.
void PERETM(ChView name, ChView err);
// Writes the internal-error banner to `unit` (0: the terminal); does not
// stop the run.
void QVIERR(int unit, ChView err);

// Checks a == b; on failure writes the trace and the values and sets err
// from the coded `code` ("E 1 110") through ERCODX.
void TSTEQI(int a, int b, ChView code, ChRef err);
// Checks a <= b, as TSTEQI.
void TSTLEI(int a, int b, ChView code, ChRef err);
// Checks s1 == s2 ignoring trailing blanks, as TSTEQI; first warns (a "W"
// text) when their declared lengths differ.
void TSTEQC(ChView s1, ChView s2, ChView code, ChRef err);
// err := the readable form of a check code ("E--TYPE: 1  POSITION: 110").
void ERCODX(ChView code, ChRef err);
// Reports a fixed program parameter `name` smaller than `needed` as an
// internal error; nothing when current >= needed.
void INCPAR(int needed, int current, ChView name, ChRef err);

// Reports a failed allocation of IOSTAT `status`: "E-Insufficient memory".
void QVAERR(int status, ChRef err);
// Reports a failed deallocation of IOSTAT `status`: "E-Deallocation error".
void QVDERR(int status, ChRef err);
// Reports a read error on `unit` with IOSTAT `status`: "E-Read error".
void RDERRM(int unit, int status, ChRef err);
// Reports an end of file met inside a read from `unit`.  These four set the
// text and write no trace line: the caller writes it.
void EOFERM(int unit, ChRef err);

}  // namespace zv
