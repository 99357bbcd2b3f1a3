// The editor's start-up option menu: the shared options with CSO (control
// screen output) and the hidden DEB (debug file).
#pragma once

#include "runctl/fixtext.h"

namespace zv {

void TVCOP(bool& dodbg, int& dbgun, ChView programLine, ChRef err);
void TVDOP(bool batch, bool brief, ChView stiState, bool storing, bool log, bool cso, ChRef err);
void TVHOP(ChView rest, int codeLength, ChRef code, ChRef err);

}  // namespace zv
