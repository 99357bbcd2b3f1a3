// Comparison of blank-padded texts of any kind (views, owned texts, list
// entries): trailing blanks do not count.
#pragma once

#include "runctl/fixtext.h"

namespace zv {

inline bool sameText(ChView a, ChView b) noexcept { return a.sameAs(b); }

}  // namespace zv
