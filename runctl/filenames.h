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
// name := the name of a temporary file that did not exist, the stem "qvxxx"
// numbered 1 to 99 with `suffix` after it, and the file created exclusively
// on `unit` (formatted, no record length), which holds it from then on
// (`opened`).  When all 99 names are taken, or the file system cannot make
// them: name := the plain stem with the suffix, and nothing opened.
void QVTMPN(ChView suffix, int unit, ChRef name, bool& opened, ChRef err);

}  // namespace zv
