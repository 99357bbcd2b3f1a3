#include "editor/deleterestore.h"
#include "runctl/errtext.h"

namespace zv {

void TVDARA(EditorRun&, ChView, ChRef err) {
    raise(err, "E-Command not available in this build", "TVDARA");
}

}  // namespace zv
