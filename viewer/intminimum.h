// An integer answer that must not be below a minimum.
#pragma once

#include "runctl/fixtext.h"

namespace zv {

void QVINIM(int& value, int minimum, ChRef err);

}  // namespace zv
