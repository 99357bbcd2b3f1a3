// Not yet built: the tasks end the run with an error until they land.
#include "editor/headerchange.h"
#include "runctl/errtext.h"

namespace zv {

void TVCH(HeadMod&, int, ChRef err) {
    raise(err, "E-Command not available in this build", "TVCH");
}

void TVELN(HeadMod&, int, ChRef err) {
    raise(err, "E-Command not available in this build", "TVELN");
}

void TVCLN(HeadMod&, int, ChRef err) {
    raise(err, "E-Command not available in this build", "TVCLN");
}

}  // namespace zv
