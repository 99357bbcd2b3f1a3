// Size, range and position dialogues: the answers that give an array's shape
// or a part of an array, each checked against the caller's bounds.  A refused
// answer is explained; recovery mode asks again, non-recovery mode ends with
// "E-INVALID INPUT IN NON-RECOVERY MODE".  Beside them QVBD7D copies the
// first and last few values of a selected sub-array.
//
// Arrays of positions and sizes have MAXDIM (7) entries; entries beyond the
// number of dimensions are 1.  Positions are 1-based.  Every array argument
// must hold at least the length the call declares for it: a shorter one, or a
// position that would reach outside the caller's array, is an internal error
// and nothing is read or written.
#pragma once

#include <span>

#include "fixtext.h"
#include "maxdim.h"

namespace zv {

// Two integers, the first at least min1 and the second at least min2.  The
// values are stored before they are tested.
void QVMSZE(int min1, int min2, int& value1, int& value2, ChRef err);

// Two integers with low <= first <= second <= high.
void QVRNGE(int low, int high, int& first, int& second, ChRef err);

// The sizes of the ndim dimensions of a new array of data type dattp ("2I",
// "2R", "WR", "RL", "RE" or "1C"), each at least its minimum.  minSizes and
// sizes are declared with arrayLength entries (more than 1); ndim runs from
// 1 to arrayLength and at most MAXDIM.
void QVMTSZ(int arrayLength, std::span<const int> minSizes, std::span<int> sizes, int ndim, ChView dattp, ChRef err);

// Extra elements per dimension for a size increase, in a table dialogue.
// lmdim must be MAXDIM.  show: the table is written before every prompt
// (otherwise only after "default").  accepted is false after "abort".
void QVMTDS(int lmdim, int ndim, std::span<const int> oldSizes, bool show, std::span<int> extra, bool& accepted,
            ChRef err);

// A sub-array, one range or position per dimension, in a table dialogue.
// first/last start from the caller's values (normally all 1, as the entry
// count and the ranging count); the entry count and the number of ranging
// dimensions (at least 1) are kept up to date.  purpose is the word shown in
// the table ("EXAMINE", "MODIFY", "WRITE").
void QVSMSZ(int lmdim, int ndim, std::span<const int> sizes, bool show, std::span<int> first, std::span<int> last,
            int& entries, int& ranging, bool& accepted, ChView purpose, ChRef err);

// One array position within lower..upper, optionally followed by one real.
//   unit    0 for the dialogue source, else an open text file read line by
//           line under the comment rule (no prompts; no second chance in
//           recovery mode)
//   echo    write " Value of ... at array position ..." after a value
//   posLength  the declared length of lower, upper and pos
//   value   0.0 on entry: read a value too (returned here); -1.0: position only
//   status  0 a position read; 1 the end of the input (pos[0] is then 0);
//           2 a bad line on a file in recovery mode
//   mode    "f": a first word "0" or "end" ends the input; "o": it may not
void QVSP7R(int unit, bool echo, int posLength, int numdim, std::span<const int> lower, std::span<const int> upper,
            std::span<int> pos, float& value, int& status, ChView mode, ChRef err);

// Row, column and an integer value of one entry of an integer matrix; the
// value itself is not tested.
void QVSPIE(int lowRow, int lowCol, int highRow, int highCol, int& row, int& col, int& value, ChRef err);

// The first and last values of a selected sub-array of a real array of up to
// seven dimensions, stored with dimension 1 varying fastest over the given
// sizes.  nsels, sbst, sbend: the selected count, first and last position in
// each dimension.  The leading run starts at sbst and steps along the first
// dimension with more than one selected position; the trailing run ends at
// sbend and steps along the last such dimension.  Both go to bndels from
// position bndsta on (bndels declared with vectorLength entries), the
// trailing run after the leading one.  lastStart/firstEnd receive the
// positions where the trailing run starts and the leading run ends.
void QVBD7D(int lmdim, std::span<const float> array, int numdim, std::span<const int> sizes, std::span<const int> nsels,
            std::span<const int> sbst, std::span<const int> sbend, int blockLength, int vectorLength,
            std::span<float> bndels, int bndsta, std::span<int> lastStart, std::span<int> firstEnd, int& firstCount,
            int& lastCount, ChRef err);

}  // namespace zv
