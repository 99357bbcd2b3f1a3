// The block of comment lines that names an array in the text and
// spreadsheet forms of the output file.
#pragma once

#include <span>

#include "runctl/fixtext.h"
#include "runctl/maxdim.h"

namespace zv {

void QBTCTX(int unit, ChView header, std::span<const int, MAXDIM> sizes, ChView dataType, ChView longName,
            ChView coefficientText, ChRef err);

}  // namespace zv
