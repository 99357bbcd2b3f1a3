// The library's limit on the number of dimensions of an array.  Arrays of
// sizes and positions hold this many entries throughout the library and the
// programs.
#pragma once

namespace zv {

inline constexpr int MAXDIM = 7;

}  // namespace zv
