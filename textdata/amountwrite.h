// Writing the amount-of-data line of an array, with the "!" comment lines in
// front of it, and reading one back to check it against the shape expected.
#pragma once

#include <span>

#include "runctl/fixtext.h"

namespace zv {

// acttp     "r": read the next amount-of-data line and check it (from the
//           terminal, unit 0: only announce the expected size); "w": write
// rqdtp     kind of data, "r", "i" or "c": expected, or to write
// knowsz    the sizes are known (required for writing and at the terminal)
// allsizes  0: the reduced shape leaves out every size of 1; otherwise it
//           holds all sizes up to the last that is not 1
// dftopt    order, 3 characters: "row", "col", "sso" (spreadsheet with an
//           amount-of-data line), "sse" (spreadsheet without); written in
//           write mode, received from the file in read mode
// sep       data separator of spreadsheet form; solution: the wording of
//           the comment lines for arrays of solutions; show: a comment gives
//           the array's size
// sizes     7 sizes, expected or to write
// rsizes, nrsizes, rpos  the reduced shape, its length and each reduced
//           size's position among the 7 (0 when all sizes are 1); in read
//           mode from a file rsizes and nrsizes receive the sizes found
// labels    real values are written 4 to a line under labels
// exact     the sizes on the file agree exactly (read mode, known sizes)
// done      0 when the line was missing, refused or did not agree
// withname  write the header and long name with the line
void TXPHMD(ChView acttp, int unit, ChView rqdtp, int knowsz, int allsizes, ChRef dftopt, ChView sep, int solution,
            int show, std::span<const int> sizes, int& readmode, int& writemode, int& terminal,
            std::span<int> rsizes, int& nrsizes, std::span<int> rpos, int labels, int& exact, int& done,
            int withname, ChView header, ChView longname, ChRef err);

}  // namespace zv
