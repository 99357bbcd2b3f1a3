// One word of a text data file as a number.
//
// A real is the library's number form: an optional sign, digits with at
// most one point, and an optional exponent (E or e, an optional sign and
// digits), with at least one digit before the exponent; or one of the words
// "NaN", "Inf" and "-Inf" in any case, for the values that the 15-character
// field shows as asterisks.  The conversion is exact (the nearest float).
// An integer is a run of digits, optionally after "-".
#pragma once

#include <string_view>

namespace zv::textdata {

enum class WordValue {
    Ok,
    Bad,       // not a number of the form
    TooLarge,  // of the form, beyond the largest real or integer
    TooSmall,  // of the form, below the smallest real: v holds the nearest
               // value (a subnormal or zero with the word's sign)
};

WordValue realWord(std::string_view w, float& v);
WordValue intWord(std::string_view w, int& v);

}  // namespace zv::textdata
