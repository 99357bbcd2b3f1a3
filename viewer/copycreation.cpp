/*
 * Passes the creation information of inUnit's file to RCREPW for outUnit and traces errors under
 * RWCRE2.
 */
#include "viewer/copycreation.h"

#include "hafile/creation.h"
#include "runctl/errtext.h"

namespace zv {

void RWCRE2(int inUnit, int outUnit, ChView fileType, ChRef err) {
    RCREPW(inUnit, fileType, true, outUnit, err);
    passOn(err, "RWCRE2");
}

}  // namespace zv
