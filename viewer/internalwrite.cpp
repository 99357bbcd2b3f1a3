/*
 * Reports a failed internal write and its status at the terminal under a local error text, then
 * sets the internal write error.
 */
#include "viewer/internalwrite.h"

#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/formatter.h"

namespace zv {

void QVIWER(int status, ChRef err) {
    ErrText local;
    QVTO2("\\n  ** ERROR during internal write.", "\\n     (IOSTAT value is %i.) ", " ", " ", status, 0, local);
    QVIOSM(status);
    err = "E-Internal write error";
}

}  // namespace zv
