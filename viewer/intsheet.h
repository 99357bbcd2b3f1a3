// Spreadsheet lines of integers: each value in 10 columns followed by the
// data separator, as many to a line as the record length allows.
#pragma once

#include <span>

#include "runctl/fixtext.h"

namespace zv {

// success is 1 after the lines were written, 0 after a failed write.
void TXWISS(int unit, int capacity, std::span<const int> values, int first, int count, int stride, int recl,
            ChView sep, int& success, ChRef err);

}  // namespace zv
