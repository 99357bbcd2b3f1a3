// Installation constants and the release line of the library.
#pragma once

#include "fixtext.h"

namespace zv {

void QVBNF1(ChView key, int& value, ChRef err);
void QVRELS(ChRef release, ChRef err);

}  // namespace zv
