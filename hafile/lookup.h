// Finding arrays on a header array file by their header.
#pragma once

#include "runctl/fixtext.h"

namespace zv {

// Positions the file just after the header record of `header` (4 characters,
// compared without regard to case), searching from the current position to
// the end and then once from the start.  Not found: found is false and the
// file is left rewound.
void PS4BFS(int unit, ChView header, bool& found, ChRef err);

// Finds the 2-dimensional array ("1C", "2I" or "2R") of `header`, reads its
// description record and returns its data type (2 characters), sizes and long
// name (70 characters).  Found: the file stands at the array's header record.
// Not found: only `found` is set (false) and the file is left rewound.
void FNDARR(int unit, ChView header, ChRef dataType, int& size1, int& size2, ChRef longName, bool& found,
            ChRef err);

}  // namespace zv
