// The kind of a data type of the array in memory, which names the main work
// array that holds it.
#pragma once

#include "runctl/fixtext.h"

namespace zv {

// 'i' for "2I" (intar), 'r' for "2R", "RL" and "RE" (WKREAL), 'c' for "1C"
// (WKCHAR); a blank for any other type.
inline char dataKind(ChView dattp) {
    if (dattp.sameAs("2I")) return 'i';
    if (dattp.sameAs("2R") || dattp.sameAs("RL") || dattp.sameAs("RE")) return 'r';
    if (dattp.sameAs("1C")) return 'c';
    return ' ';
}

}  // namespace zv
