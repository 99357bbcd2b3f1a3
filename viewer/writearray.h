// Writing one array of the input file to the output file in the chosen
// output form.
#pragma once

#include "runctl/fixtext.h"

namespace zv {

struct ViewerRun;

// Reads entry k (1-based) of the per-header tables from the input file into
// work storage of its own, hands it to the writer of the data format and
// data type, and frees the storage.  Updates the GAMS set list, the page
// state and the entry's element count.  Does not mark the entry as output.
void QBTHTX(ViewerRun& run, int k, ChRef err);

}  // namespace zv
