// talvekcon: the header array editor.  Everything but the entry lives in the
// editor library.
#include "editor/talvek.h"
#include "hafile/hooks.h"
#include "platform/process.h"

int main(int argc, char** argv) {
    zv::plat::reportFileSizeLimit();
    zv::plat::setArguments(argc, argv);
    zv::installHafileHooks();
    zv::TALVEK();
}
