// The defined sets (shared area tvdsmod): named sets of element names that
// the command ds defines and at uses to label real arrays read from text.
// Set k's names are DSMMEL(MDSTPT(k)+1) to DSMMEL(MDSTPT(k+1)); MDSTPT(1) is 0.
#pragma once

#include <vector>

#include "runctl/fixtext.h"

namespace zv {

struct SetTables {
    int NDSET = 0;   // sets defined
    int MXDSET = 0;  // capacity of MDSTNM (MDSTPT holds MXDSET + 1)
    int NDSEL = 0;   // element names stored
    int MXDSEL = 0;  // capacity of DSMMEL
    CharTable MDSTNM{12, 0};
    std::vector<int> MDSTPT;
    CharTable DSMMEL{12, 0};
};

// The main program's allocation at start: one entry each, no set defined.
// ok is false when memory could not be had.
void allocateSetTables(SetTables& st, bool& ok);

}  // namespace zv
