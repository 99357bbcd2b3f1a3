// The summary table of all arrays of the input file: in the print-file head
// and at the terminal.
#pragma once

#include "runctl/fixtext.h"
#include "viewer/headtables.h"

namespace zv {

// unit: the output unit, or 0 for the terminal (with the output column);
// maxdim: the dimension bound of the sizes table (7); recordLength: of the
// output file as opened.
void WSUMHA(int unit, const HeaderTables& tables, int maxdim, int recordLength, ChRef err);

}  // namespace zv
