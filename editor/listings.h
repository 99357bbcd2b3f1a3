// Header listings and command lists.
#pragma once

#include "editor/headtable.h"
#include "runctl/fixtext.h"

namespace zv {

// Lists entries of the header table: mode "a" entries 1 to nent, "o" the
// entries of one header asked for here, "e" the entries with status e.
// nent is the number of entries shown (NHDTAB, or one more while an array is
// being added).
void TVLH(HeadMod& hm, int nent, int maxdim, ChView mode, ChRef err);

// Lists a command table in two columns under `title` (11 characters):
// entries 1 to n when all is true, else 1 to n - 1.
void TVLCOM(int n, ChListView codes, ChListView meanings, bool all, ChView title, ChRef err);

}  // namespace zv
