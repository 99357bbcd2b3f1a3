// The GAMS set list: the sets already declared by SET statements in this
// output file, so that each is declared once.  Kept by the main program for
// the whole run; only the writer of one array changes it.
#pragma once

#include "runctl/fixtext.h"
#include "runctl/maxdim.h"

namespace zv {

struct GamsSetList {
    static constexpr int CAPACITY = 500;
    CharTable names{SET_NAME_LENGTH, CAPACITY};
    int count = 0;
};

}  // namespace zv
