/*
 * Checks a routine's lmdim argument against MAXDIM, raising an internal error traced to the
 * routine otherwise.
 */
#include "runctl/maxdim.h"

#include "runctl/errtext.h"

namespace zv {

bool lmdimIsMaxdim(int lmdim, ChRef err, ChView routine) {
    if (lmdim == MAXDIM) return true;
    raiseInternal(err, "E-Mismatch in MAXDIM and LMDIM parameter values", routine);
    return false;
}

}  // namespace zv
