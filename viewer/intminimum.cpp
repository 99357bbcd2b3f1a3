/*
 * Asks for integers at the terminal until one reaches the minimum, stating the limit after each
 * answer below it. QVREC decides whether another try is allowed. If it is not, the non-recovery
 * input error is raised; otherwise the prompt is repeated. Any error from reading or writing ends
 * the loop.
 */
#include "viewer/intminimum.h"

#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/formatter.h"
#include "runctl/numinput.h"
#include "runctl/runstate.h"

namespace zv {

void QVINIM(int& value, int minimum, ChRef err) {
    const ChView name = "QVINIM";
    while (true) {
        int v = 0;
        QVINNT(v, err);
        if (passOn(err, name)) return;
        if (v >= minimum) {
            value = v;
            return;
        }
        QVTOG("t", 0, "\\n Your response must be greater than or equal to %i.", "\\x", "\\x", " ", " ", " ", minimum,
              0, 0.0f, 0.0f, err);
        if (passOn(err, name)) return;
        bool recovery = true;
        QVREC(recovery, err);
        if (passOn(err, name)) return;
        if (!recovery) {
            raise(err, NONRECOVERY_INPUT_ERROR, name);
            return;
        }
        QVTO(" Please enter your response again.", err);
        if (passOn(err, name)) return;
    }
}

}  // namespace zv
