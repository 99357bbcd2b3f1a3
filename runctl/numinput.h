// Numeric input dialogues: runs of integers or reals read into chosen
// positions of an array, from the dialogue source (stored-input file or
// terminal, unit 0) or from a text file on a unit, and the small dialogues
// built on them (one integer, one real, one integer within bounds).
//
// Style "qv" is the library's own free form: values separated by blanks,
// tabs or commas, over as many lines as needed, each optionally with a
// repeat factor (k*v).  A bad item is shown under its line with a "?"
// marker and a complaint; then the values are asked for again (dialogue
// source, recovery mode), the reader gives up on the file (done 0), or the
// run ends with an error (non-recovery mode).  Style "ft" is a plain
// free-format read of a text file.
#pragma once

#include <span>

#include "fixtext.h"

namespace zv {

// Reads n values into array positions start, start + stride, ...,
// start + (n - 1) * stride (1-based) of an array declared with dim entries;
// `array` must hold at least dim entries.  done is 1 when all n values were
// stored, 0 when a text file failed to give them (recovery mode only, after
// the problem was shown).  Every position must lie inside the array: a call
// that would reach outside it is an internal error and stores nothing.
void QVINI2(int unit, ChView style, int dim, std::span<int> array, int start, int n, int stride, int& done,
            ChRef err);
// QVINI2 for reals.
void QVINRA(int unit, ChView style, int dim, std::span<float> array, int start, int n, int stride, int& done,
            ChRef err);

// n integers from the dialogue source (QVINI2 with unit 0, style "qv").
void QVINIA(int dim, std::span<int> array, int start, int n, int stride, ChRef err);
// One integer / one real from the dialogue source; value is set only on
// success.
void QVINNT(int& value, ChRef err);
// One real from the dialogue source (QVINRA with unit 0, style "qv").
void QVINRL(float& value, ChRef err);
// One integer, asked for until it lies within low to high.
void QVBET(int low, int high, int& value, ChRef err);

// The whole of `text` as an integer: digits, or "-" and digits.  ok is false
// for any other form; err is set only by a failed conversion.
void QVCTAI(ChView text, bool& ok, int& value, ChRef err);
// One item of a real run: "v" or "k*v" with k a run of digits.  On a bad
// item ok is false, message (80 characters) says what was expected and
// position (within the token, 1-based) where.
void QVCTMR(ChView token, bool& ok, int& repeat, float& value, ChRef message, int& position, ChRef err);

}  // namespace zv
