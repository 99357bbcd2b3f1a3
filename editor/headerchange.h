// Header and long-name changes (commands and sub-commands ch, eln, cln):
// entries 1 to nent of the header table take part.
#pragma once

#include "editor/headtable.h"
#include "runctl/fixtext.h"

namespace zv {

void TVCH(HeadMod& hm, int nent, ChRef err);
void TVELN(HeadMod& hm, int nent, ChRef err);
void TVCLN(HeadMod& hm, int nent, ChRef err);

}  // namespace zv
