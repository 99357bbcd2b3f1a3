// The smallest modifications of the array in memory: one entry, or a few
// entries named one at a time at the terminal or listed in a text file.
#pragma once

#include <span>

#include "runctl/fixtext.h"

namespace zv {

// TVMFEW: tmod 'r' replaces, 's' scales; smod 'o' one entry, 'f' a few.
// The array in memory is the first entries of the work array of its type
// (intar for "2I", wkreal for "2R", "RL", "RE", wkchar for "1C"); nd and
// sizes describe it.  For "1C" characters firstChar..lastChar of a string
// are replaced.  A text file is opened on extun (its name into extnam) and
// closed again.  A list from a file that stops early leaves the warning
// "W-Some of the modifications have not been done".
void TVMFEW(char tmod, char smod, std::span<int> intar, std::span<float> wkreal, ChList wkchar, int lmdim, int nd,
            std::span<const int> sizes, ChView dattp, int firstChar, int lastChar, int extun, ChRef extnam, ChRef err);

}  // namespace zv
