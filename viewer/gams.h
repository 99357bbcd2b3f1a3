// GAMS output: SET statements for the sets not yet declared and one
// PARAMETER statement with the array's nonzero values.
#pragma once

#include <span>

#include "runctl/fixtext.h"
#include "runctl/maxdim.h"

namespace zv {

// kind "r" real values, "i" integer values; sizes also the declared sizes of
// the values; setno: first-dimension numbers; set lists (nst entries)
// indexed by first-dimension number: setnames, setSizes, kinds, elad; stel
// the element table.  setsToWrite: write SET statements for dimensions
// marked "n" (marks: nmarks entries, turned to "w" when written); setArgs:
// show the set arguments; title: 100 characters.
void KVWRIG(int unit, ChView kind, int acdim, std::span<const int, MAXDIM> sizes, std::span<const float> reals,
            std::span<const int> ints, ChView coef, std::span<const int, MAXDIM> setno, int nst, ChListView setnames,
            std::span<const int> setSizes, ChListView kinds, std::span<const int> elad, int elemCapacity,
            ChListView stel, int report, int setsToWrite, int nmarks, ChList marks, int setArgs, ChView title,
            ChRef err);

// The SET statement of the set at first-dimension number f.
void KVWSEG(int unit, int f, int nst, ChListView setnames, std::span<const int> setSizes, ChListView kinds,
            std::span<const int> elad, int elemCapacity, ChListView stel, ChRef err);

}  // namespace zv
