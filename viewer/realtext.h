// Real arrays of up to 7 dimensions as text data (row or column order) and
// spreadsheet lines, written or read.
#pragma once

#include <span>

#include "runctl/fixtext.h"
#include "runctl/maxdim.h"
#include "viewer/setdata.h"

namespace zv {

// acttp   "r" read, "w" write; unit 0 is the terminal.
// avch    "a": the array is the declared 7-dimensional array `array7` of
//         extents `declared`, placed from the 1-based positions `starts`;
//         "v": the array is `vector` from index `first` on (capacity values,
//         reported as capName), dimension 1 fastest.
// knowsz  the sizes are known (read action); allsizes keeps dimensions of
//         size 1 in the amount-of-data line; lastLong the largest dimension
//         whose size is above 1 (0 if none).
// sizes   the array's sizes (replaced by the sizes read when not known).
// dftopt  "col", "row", "sso" or "sse" (read action: the order read).
// sep     data separator; wording the wording flag of the entries comment;
//         recl the record length of the output file.
// noLabels  option NEL; hasSets the array has element sets, with `sets`
//         (first-dimension numbers, element numbers, set names, kinds and
//         element addresses) and the element table `stel`.
// success 1 on return unless the room was too small, a write failed or the
//         read found no data (then 0 and no error text).
// withName  the header and long name go into the amount-of-data line.
void RWR7TX(ChView acttp, int unit, ChView avch, int knowsz, int allsizes, int lastLong,
            std::span<const int, MAXDIM> declared, std::span<float> array7, std::span<const int, MAXDIM> starts,
            int capacity, ChView capName, std::span<float> vector, int first, std::span<int, MAXDIM> sizes,
            ChRef dftopt, ChView sep, int wording, int recl, int noLabels, int hasSets, const SetData& sets,
            int elemCapacity, ChListView stel, int report, int& success, int withName, ChView header, ChView longName,
            ChRef err);

}  // namespace zv
