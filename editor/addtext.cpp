// Not yet built: the task ends the run with an error until it lands.
#include "editor/addtext.h"
#include "runctl/errtext.h"

namespace zv {

void TVAT(EditorRun&, ChRef err) {
    raise(err, "E-Command not available in this build", "TVAT");
}

}  // namespace zv
