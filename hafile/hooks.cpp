/*
 * Hands RCREPW to the file-opening layer as its creation reader.
 */
#include "hafile/hooks.h"

#include "hafile/creation.h"
#include "runctl/fileopen.h"

namespace zv {

void installHafileHooks() { setCreationReader(&RCREPW); }

}  // namespace zv
