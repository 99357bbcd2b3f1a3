// quibelcon: the header array viewer.
#include "hafile/hooks.h"
#include "platform/process.h"
#include "viewer/quibel.h"

int main(int argc, char** argv) {
    zv::plat::reportFileSizeLimit();
    zv::plat::setArguments(argc, argv);
    zv::installHafileHooks();
    zv::QUIBEL();
}
