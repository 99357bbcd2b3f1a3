// One word as a number: the one number test of the library, which the
// dialogue's reals (QVCHTR) and the readers of text data files (runs of row
// and column order, the free form of spreadsheet rows) share, so that a word
// is a number to all of them or to none.
//
// A real is an optional sign, digits with at most one point, and an
// optional exponent (E or e, an optional sign and digits), with at least one
// digit before the exponent.  Nothing else is a real: not the words that a
// C library reads as non-finite values.  The conversion is exact (the
// nearest float).  An integer is a run of digits, optionally after "-".
#pragma once

#include <string_view>

namespace zv {

enum class WordValue {
    Ok,
    Bad,       // not a number of the form
    TooLarge,  // of the form, beyond the largest real or integer
    TooSmall,  // of the form, below the smallest real: v holds the nearest
               // value (a subnormal or zero with the word's sign)
    Unconverted,  // of the form, yet the conversion gave no value
};

WordValue realWord(std::string_view w, float& v);
WordValue intWord(std::string_view w, int& v);

}  // namespace zv
