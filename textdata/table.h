// The labelled table writer: one rectangular part of a real or integer
// matrix as a paged table.  The columns are cut into blocks that fit the page
// width; every row carries a 17-character label, every block its column
// numbers (and the element names of labelled columns).  Row, column and
// matrix totals can be added, and runs of identical rows are replaced by one
// line.  Pages are decided and written by CHKNPG (tablepage.h).
//
//   WR2DMT  the table
//   WR2D1R  one table line: a row label and values in the table's edit
//   WR2DRS  the label of one row
#pragma once

#include <cstdint>
#include <span>

#include "runctl/fixtext.h"
#include "textdata/tablepage.h"

namespace zv {

// Most columns in one block of a table.
inline constexpr int MMNCE = 100;

// Page options, read and written back (normalised on entry).
struct PageOptions {
    int length = 60;  // page length in lines (at least 15)
    int width = 80;   // page width in columns (at least 40)
    int number = 0;   // page number of the current page
    int control = 0;  // 0 continue; 1 new page first; 2 continue, pad the page at
                      // the end and write its footer; 3 new page first and pad
    int used = 0;     // lines already used on the current page
    int keep = 2;     // lines kept together at a page end (at least 2)
};

struct TotalsOptions {
    int mode = 1;         // 1 row, column and matrix totals; 2 none; 3 row totals
                          // only; 4 column totals; 5 row totals
    int firstRow = 1;     // number printed for the first row
    int firstColumn = 1;  // number printed for the first column
    int one = 1;          // always 1
};

struct NumberFormat {
    int width = 11;     // field width option (at least 3)
    int decimals = 3;   // decimals of reals
    int oneOrTwo = 1;   // kept 1 or 2, no effect on the table
    int identical = 2;  // runs of identical rows this long or longer become one
                        // line; 0: no compression
    int zeroOrOne = 1;  // kept 0 or 1, no effect on the table
};

// The sets of an array and the names of their elements.  Element p of set s
// is elements(offsets(s) + p - 1) (1-based); every set number and element
// position is checked against the room the lists have.
struct SetTable {
    int nsets = 0;
    ChListView setNames{nullptr, 0, 0};  // 12 characters each
    ChListView kinds{nullptr, 0, 0};     // one letter per set; "k": named elements
    std::span<const int> offsets;
    int nelems = 0;
    ChListView elements{nullptr, 0, 0};  // 12 characters each
};

// The labels of a matrix: a dimension is labelled when `on` is set, its set
// is above 0, its element number is 0 and its set's kind is "k".
struct MatrixLabels {
    bool on = false;
    int rowSet = 0;
    int columnSet = 0;
    int rowElement = 0;
    int columnElement = 0;
};

// Writes NR rows and NC columns from (startRow, startColumn) of the DIM1 by
// DIM2 matrix (column by column) as a table to run.unit.  dtype "r" reads
// `reals`, "i" reads `ints`; the matrix must lie within the values given.
// Page number and lines used are written back into `page`; the options are
// left normalised, the caller's totals mode is put back.  tpl.footer.used and
// run.pause may be cleared and run.answer set by the pause dialogue.
// `message` receives the page-size complaints.
void WR2DMT(ChView dtype, std::span<const float> reals, std::span<const std::int32_t> ints, int dim1, int dim2,
            int nr, int nc, int startRow, int startColumn, PageOptions& page, TotalsOptions& totals,
            NumberFormat& format, TableTemplates& tpl, TableRun& run, ChRef message, const MatrixLabels& labels,
            const SetTable& sets, ChRef err);

// One table line: the 17-character row label and n values, each in a field
// of w characters followed by a blank (reals with `decimals` decimals;
// integers, w 11, from `ints`).
void WR2D1R(ChView dtype, int unit, int decimals, int w, ChView label, std::span<const float> reals,
            std::span<const std::int64_t> ints, int n, ChRef err);

// The label of row `row` (its printed number).
void WR2DRS(ChRef label, int row, int rowSet, int rowElement, bool labels, const SetTable& sets, ChRef err);

// The data type of a table: "r" (real is set) or "i"; anything else is an
// internal error raised for `routine`.
bool tableDataType(ChView dtype, bool& real, ChView routine, ChRef err);

// The note written in place of a table whose part has no values.
void writeNoDataNote(int unit, ChRef err);

// The field of one real in the table's edit, w characters, right-aligned:
// fixed notation inside the range that w and decimals allow, else the
// general form (fixed with four trailing blanks, or 0.ddddE+ee); "NaN",
// "Inf" and "-Inf" for values that are not finite; asterisks when nothing
// fits.  Exact zeros are written unmarked ("0." and the decimals).
void editTableReal(float v, int w, int decimals, char* out);

}  // namespace zv
