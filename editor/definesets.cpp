// Not yet built: the task ends the run with an error until it lands.
#include "editor/definesets.h"
#include "runctl/errtext.h"

namespace zv {

void TVDS(EditorRun&, ChRef err) {
    raise(err, "E-Command not available in this build", "TVDS");
}

}  // namespace zv
