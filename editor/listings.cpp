#include "editor/listings.h"
#include "runctl/errtext.h"

namespace zv {

void TVLH(HeadMod&, int, int, ChView, ChRef err) {
    raise(err, "E-Command not available in this build", "TVLH");
}

}  // namespace zv

namespace zv {

void TVLCOM(int n, ChListView codes, ChListView meanings, bool all, ChView title, ChRef err) {
    (void)n; (void)codes; (void)meanings; (void)all; (void)title;
    raise(err, "E-Command not available in this build", "TVLCOM");
}

}  // namespace zv
