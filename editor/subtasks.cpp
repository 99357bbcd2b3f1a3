// Not yet built: these sub-commands end the run with an error until they land.
#include "editor/subcommands.h"
#include "runctl/errtext.h"

namespace zv {

void subModify(EditorRun&, MemArray&, SubOutcome&, ChRef err) {
    raise(err, "E-Command not available in this build", "TVMA");
}

void subExamine(EditorRun&, MemArray&, SubOutcome&, ChRef err) {
    raise(err, "E-Command not available in this build", "TVED");
}

void subIncrease(EditorRun&, MemArray&, SubOutcome&, ChRef err) {
    raise(err, "E-Command not available in this build", "TVIS");
}

void subWritePart(EditorRun&, MemArray&, SubOutcome&, ChRef err) {
    raise(err, "E-Command not available in this build", "TVWRP");
}

}  // namespace zv
