// The messages of one routine of the editor, as a base for the classes that
// carry out a sub-command step by step: each message goes through the
// formatter to the terminal and log, and returns false when it (or the call
// before `said`) left an error, the routine's trace line then written, so a
// step reads as a chain of messages and calls.
#pragma once

#include "runctl/errtext.h"
#include "runctl/fixtext.h"
#include "runctl/formatter.h"

namespace zv {

class Talk {
protected:
    Talk(ChRef err, ChView routine) : err_(err), me_(routine) {}

    bool say(ChView text) {
        QVTO(text, err_);
        return said();
    }
    // One string (for the first %s or %t) and one integer (the first %i).
    bool say(ChView text, ChView s, int i = 0) {
        QVTO1(text, s, i, err_);
        return said();
    }
    // Two texts run together, with their strings and integers in order.
    bool say2(ChView t1, ChView t2, ChView s1, ChView s2, int i1 = 0, int i2 = 0) {
        QVTO2(t1, t2, s1, s2, i1, i2, err_);
        return said();
    }
    bool sayInts(ChView t1, ChView t2, int i1, int i2) { return say2(t1, t2, " ", " ", i1, i2); }
    // After a call that takes the error text: false when it left an error.
    bool said() { return !passOn(err_, me_); }

    ChRef err_;
    ChView me_;
};

}  // namespace zv
