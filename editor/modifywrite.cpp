// Not yet built: the task ends the run with an error until it lands.
#include "editor/modifywrite.h"
#include "runctl/errtext.h"

namespace zv {

void TVMWAW(EditorRun&, ChView, ChRef err) {
    raise(err, "E-Command not available in this build", "TVMWAW");
}

void writeWholeArray(EditorRun&, MemArray&, SubOutcome&, ChRef err) {
    raise(err, "E-Command not available in this build", "TVMWAW");
}

}  // namespace zv
