// Writing a part of the array in memory to the new file (sub-command "wp").
#pragma once

#include <span>

#include "runctl/fixtext.h"

namespace zv {

// TVWRP: asks which part of the array in memory to write (a range of
// strings and of character positions, a range of rows and columns or an
// empty matrix, or a sub-array) and writes it on newun under `header` with
// the long name `lname`; a part of an "RE" array is written as "RL".  The
// array is held from the start of the work array of its type; copied string
// pieces take the entries of wkchar after the array's strings.  On success
// `written` is true and sizes 1..nd hold the sizes of the part written; with
// too little room for the pieces nothing is written and `written` is false.
void TVWRP(int newun, ChView header, ChView dattp, ChView lname, int lmdim, int nd, std::span<int> sizes,
           std::span<const int> intar, std::span<const float> wkreal, ChList wkchar, ChView capnam, bool& written,
           int mmrlr, ChRef err);

}  // namespace zv
