// File names: legal file-name characters, the suffix of each file kind and
// names of temporary files.
#pragma once

#include "fixtext.h"

namespace zv {

int FNLEGL(ChView name, int maxlen, ChRef err);
void QVSUF(ChView code, ChRef suffix, int& length, ChRef err);
void QVTMPN(ChView suffix, ChRef name, ChRef err);

}  // namespace zv
