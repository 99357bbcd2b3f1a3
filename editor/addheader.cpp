// Not yet built: the task ends the run with an error until it lands.
#include "editor/addheader.h"
#include "runctl/errtext.h"

namespace zv {

void TVAH(EditorRun&, ChRef err) {
    raise(err, "E-Command not available in this build", "TVAH");
}

}  // namespace zv
