// Increasing the size of the array in memory (sub-command "is").
#pragma once

#include <cstdint>
#include <span>

#include "editor/workarrays.h"
#include "runctl/fixtext.h"
#include "runctl/maxdim.h"

namespace zv {

// TVIS: asks for extra rows and columns (2I), extra strings and characters
// (1C) or extra elements per dimension (2R, RL, RE), grows the work array
// when the larger array does not fit, moves every value to its position
// under the new sizes and stores the new sizes of dimensions 1..nd into
// `sizes` (the entry's own sizes).  New entries are 0, new characters blank.
// increased: the increase was carried out, also one of 0 in every
// dimension; false when the user gave up after the larger array found no
// room.
void TVIS(ArrayMod& am, int lmdim, int nd, std::span<int> sizes, ChView dattp, bool& increased, ChRef err);

// The move of an increase: the values of an array of oldSizes, held from
// the start of `data` (dimension 1 fastest), go to their positions under
// newSizes (each at least the old one), and every new entry becomes 0.
// `data` holds at least the product of the new sizes.
void spreadToNewSizes(std::span<float> data, std::span<const std::int64_t, MAXDIM> oldSizes,
                      std::span<const std::int64_t, MAXDIM> newSizes);
void spreadToNewSizes(std::span<int> data, std::span<const std::int64_t, MAXDIM> oldSizes,
                      std::span<const std::int64_t, MAXDIM> newSizes);

}  // namespace zv
