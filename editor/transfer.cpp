#include "editor/transfer.h"
#include "runctl/errtext.h"

namespace zv {

void TVEX(EditorRun&, ChRef err) {
    raise(err, "E-Command not available in this build", "TVEX");
}

}  // namespace zv
