// Arrays of up to 7 dimensions as a series of labelled tables: the first two
// dimensions that vary give the rows and columns of each table (WR2DMT), and
// every combination of the others gets a table of its own, headed by a line
// that says which part of the array it shows.  The successive tables share
// one paged listing.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "runctl/fixtext.h"
#include "runctl/maxdim.h"
#include "textdata/table.h"

namespace zv {

// Work storage for one table at a time.  Without it the values are read in
// place, which needs the whole array.
struct TableWork {
    bool use = false;
    std::span<float> reals;
    ChView realName;  // name of the program parameter that sizes `reals`
    std::span<std::int32_t> ints;
    ChView intName;
};

// The labels of an array: per dimension its set and element number (0: the
// dimension runs over its set; above 0: one element; below 0: a placeholder).
struct ArrayLabels {
    bool on = false;
    ChView coefficient;
    std::array<int, MAXDIM> sets{};
    std::array<int, MAXDIM> elements{};
};

// Writes the part of the array given by `sizes` (0 or more) from `starts`
// (1 or more) per dimension.  nd: the dimensions named in the submatrix
// lines; 0 or less takes the highest dimension whose size or start exceeds 1.
// The options, templates and run go to every table (see WR2DMT); the
// submatrix lines are written into tpl.block after the caller's lines, and
// the numbers of template lines in use are the caller's again on return.
// oneRow: an array with one running dimension is shown as one row.
void WR7DMT(ChView dtype, std::span<const float> reals, std::span<const std::int32_t> ints,
            const std::array<int, MAXDIM>& dims, const std::array<int, MAXDIM>& sizes,
            const std::array<int, MAXDIM>& starts, int nd, const TableWork& work, PageOptions& page,
            TotalsOptions& totals, NumberFormat& format, TableTemplates& tpl, TableRun& run, ChRef message,
            const ArrayLabels& labels, const SetTable& sets, bool oneRow, ChRef err);

}  // namespace zv
