// Reading one real array ("2R", "RL" or "RE") by its header together with
// what describes it: sizes, long name and, for "RE", the set and element
// information with the element names of its sets.
#pragma once

#include <span>

#include "runctl/fixtext.h"
#include "runctl/maxdim.h"
#include "viewer/setdata.h"

namespace zv {

// What the first step finds and the second needs.
struct RealArrayDetails {
    Chars<2> dataType;
    Chars<4> storage;
    int nblk = 0;    // element blocks that follow the set record
    int neltrd = 0;  // dimensions of kind "e"
    CharTable enames{SET_NAME_LENGTH, MAXDIM};
    int tpstel = 0;  // names the element table must receive
};

// values: filled from position start (1-based), dimension 1 fastest; at most
// capacity values (reported as capName).  sizes: the seven sizes.  ndimUsed:
// the sizes that count for the room and are checked against the data
// records (7 and more mean 7).  detail: read the set and element
// information; maxdim the declared bound of the set lists (7).  stel: the
// element table of elemCapacity names (reported as elemCapName).  report:
// write the read report line.
void GRVADE(int unit, ChView header, std::span<float> values, int capacity, ChView capName, int start,
            std::span<int, MAXDIM> sizes, int ndimUsed, ChRef longName, int detail, SetData& sets, int maxdim,
            int elemCapacity, ChView elemCapName, ChList stel, int report, ChRef err);

// Finds the array and reads its description and set record.
void GRVDET(int unit, ChView header, std::span<int, MAXDIM> sizes, ChRef longName, int detail, SetData& sets,
            int maxdim, RealArrayDetails& det, ChRef err);

// Checks the room, reads the element names and the values.
void GRVDEB(int unit, ChView header, std::span<float> values, int capacity, ChView capName, int start,
            std::span<const int, MAXDIM> sizes, int ndimUsed, int detail, SetData& sets, int maxdim, int elemCapacity,
            ChView elemCapName, ChList stel, int report, RealArrayDetails& det, ChRef err);

}  // namespace zv
