// The library's limits of the array model, each defined here once: the
// number of dimensions of an array and the length of a set or element name.
#pragma once

#include <array>

#include "fixtext.h"

namespace zv {

// The number of dimensions of an array.  Arrays of sizes and positions hold
// this many entries throughout the library and the programs.
inline constexpr int MAXDIM = 7;

// A size or position of 1 in every dimension: the sizes of an array before
// its own are known (a size of 1 adds no dimension), the first position of
// a whole array.
inline constexpr std::array<int, MAXDIM> ALL_ONES = [] {
    std::array<int, MAXDIM> ones{};
    ones.fill(1);
    return ones;
}();

// The characters of a set name or an element name, wherever one is held:
// the set record and element blocks of a file, the amount-of-data line and
// its argument list, labels of text data, the editor's set tables.  Names
// are padded with blanks to this length.
inline constexpr int SET_NAME_LENGTH = 12;

// The check of a routine's `lmdim` argument (the length its caller gives to
// every sizes and positions argument): false, with the internal error
// "E-Mismatch in MAXDIM and LMDIM parameter values" traced to `routine`,
// unless it is MAXDIM.
bool lmdimIsMaxdim(int lmdim, ChRef err, ChView routine);

}  // namespace zv
