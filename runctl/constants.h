// Installation constants and the release line of the library.
#pragma once

#include "fixtext.h"

namespace zv {

// value := the installation constant named `key` ("mxrecl", "tab", ...; exact
// case, trailing blanks aside); an unknown key is an internal error.
void QVBNF1(ChView key, int& value, ChRef err);
// release := the library's release line; never fails.
void QVRELS(ChRef release, ChRef err);

}  // namespace zv
