/*
 * Implements the error steps: passOn traces only on an "E" text, and both raise forms set the text
 * before tracing so the trace shows it.
 */
#include "runctl/errtext.h"

#include "runctl/errtrace.h"

namespace zv {

bool passOn(ChView err, ChView routine) {
    if (!isErr(err)) return false;
    PERET(routine);
    return true;
}

void raise(ChRef err, ChView text, ChView routine) {
    err = text;
    PERETM(routine, err);
}

void raiseInternal(ChRef err, ChView text, ChView routine) {
    err = text;
    QVIERR(0, err);
    PERETM(routine, err);
}

}  // namespace zv
