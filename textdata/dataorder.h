// The order words of text data (3 characters): how the values of an array
// follow one another in a text file.
//   "row"  row order                   Row
//   "col"  column order                Col
//   "sso"  spreadsheet form, with an amount-of-data line   Sheet
//   "sse"  spreadsheet form with element labels, without   SheetLabels
// A word is matched with its exact characters; trailing blanks do not count.
// Each routine that takes an order keeps its own refusal of a bad one.
#pragma once

#include "runctl/fixtext.h"

namespace zv {

enum class DataOrder { Row, Col, Sheet, SheetLabels, Bad };

DataOrder dataOrderOf(ChView word);

// The word of an order ("   " for Bad).
ChView orderWord(DataOrder o);

}  // namespace zv
