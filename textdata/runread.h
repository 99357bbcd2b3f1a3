// A run of reals read from a text data file the way QVINRA reads it in its
// own free form ("qv"), fast: whole lines are scanned in place and the
// numbers converted exactly, and only a line that needs more than that (a
// bad word, too many values, too long a line, the end of the file) is left
// to QVINRA, which reads it again and says what is wrong in its own words.
// A word is a number here exactly when it is one to QVINRA: both take the
// library's one number test (realWord), so the scan never keeps a value
// that QVINRA would refuse.
#pragma once

#include <span>

#include "runctl/fixtext.h"

namespace zv::textdata {

// The arguments and results of QVINRA(unit, "qv", ...).  With unit 0 (the
// dialogue source), a stride below 1 or arguments QVINRA refuses, QVINRA
// itself does the whole work.
void readRealRun(int unit, int dim, std::span<float> array, int start, int n, int stride, int& done, ChRef err);

}  // namespace zv::textdata
