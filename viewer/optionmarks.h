// The marks of the viewer's options screen: which codes are in effect.  The
// dialogue keeps them as it goes, the screen shows them, and each row of the
// option table names the mark it sets, so they stand apart from all three.
#pragma once

#include "runctl/fixtext.h"

namespace zv {

struct OptionScreenState {
    bool batch = false, brief = false;
    Chars<1> sti{"n"};
    bool storing = false, log = false;
    bool col = false, row = false, ss = false, sse = false, gms = false;
    bool w1c = false, nel = false, fnp = false;
    bool decChanged = false, widthChanged = false, lengthChanged = false;
};

}  // namespace zv
