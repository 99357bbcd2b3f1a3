// The argument text of an array: "(" and one item per dimension joined by a
// separator, then ")".  An item is the set's name (element number 0), "%"
// and a running count (negative element number), the element's name in
// double quotes (positive number, set of kind "k") or the element number.
#pragma once

#include <span>

#include "runctl/fixtext.h"

namespace zv {

// nd: dimensions 1 to nd (0 to 7); setnos, elemnos: one entry per dimension.
// nsets bounds the set tables (names, kinds, offsets); nelems bounds the
// element names, element p of set s being elements(offsets(s) + p - 1).
// Every set number must lie from 1 to nsets, and every element name used
// within the element names.  length: the text's length up to its ")".
void QVSES2(int nd, ChView sep, std::span<const int> setnos, std::span<const int> elemnos, int nsets,
            ChListView setNames, ChListView kinds, std::span<const int> offsets, int nelems, ChListView elements,
            ChRef text, int& length, ChRef err);

// QVSES2 with the separator ",".
void QVSESZ(int nd, std::span<const int> setnos, std::span<const int> elemnos, int nsets, ChListView setNames,
            ChListView kinds, std::span<const int> offsets, int nelems, ChListView elements, ChRef text, int& length,
            ChRef err);

}  // namespace zv
