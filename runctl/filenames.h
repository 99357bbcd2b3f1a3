// File names: legal file-name characters, the suffix of each file kind and
// names of temporary files.
#pragma once

#include "fixtext.h"

namespace zv {

// The length of the leading run of legal file-name characters of `name`
// within maxlen (0 when the first is not legal); never sets err.
int FNLEGL(ChView name, int maxlen, ChRef err);
// The position (from 0) of the character that keeps `name` from being the
// name of a file: the first one outside the legal set, when anything but
// blanks follows the leading legal run.  -1 for a name of legal characters
// with only blanks after them, and for a name wholly blank.
int illegalNameCharAt(ChView name);
// suffix := the 4-character suffix of a lower-case code word ("log" gives
// ".log"), length := 4; an unknown word is an error.
void QVSUF(ChView code, ChRef suffix, int& length, ChRef err);
// name := a file name that does not exist yet, the stem "qvxxx" numbered,
// with `suffix` after it.
void QVTMPN(ChView suffix, ChRef name, ChRef err);

}  // namespace zv
