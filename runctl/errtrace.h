// Error-return trace, internal-error banner, consistency checks, program
// parameter report and the standard allocation and read failure messages.
#pragma once

#include "fixtext.h"

namespace zv {

void PERET(ChView name);
void PERETM(ChView name, ChView err);
void QVIERR(int unit, ChView err);

void TSTEQI(int a, int b, ChView code, ChRef err);
void TSTLEI(int a, int b, ChView code, ChRef err);
void TSTEQC(ChView s1, ChView s2, ChView code, ChRef err);
void ERCODX(ChView code, ChRef err);
void INCPAR(int needed, int current, ChView name, ChRef err);

void QVAERR(int status, ChRef err);
void QVDERR(int status, ChRef err);
void RDERRM(int unit, int status, ChRef err);
void EOFERM(int unit, ChRef err);

}  // namespace zv
