#include "editor/optionmenu.h"

#include "runctl/errtext.h"

namespace zv {

void TVCOP(bool& dodbg, int&, ChView, ChRef err) {
    dodbg = false;
    (void)err;
}

void TVDOP(bool, bool, ChView, bool, bool, bool, ChRef) {}

void TVHOP(ChView, int, ChRef, ChRef) {}

}  // namespace zv
