// The free-format read of spreadsheet rows: n numbers from a text file,
// starting at its next line and running over as many lines as needed; the
// rest of the line that holds the last number is not used.
//
// Numbers are separated by blanks, tabs or commas and may carry a repeat
// factor (k*v).  A number is what the library's one number test
// (runctl/numword.h) takes, word for word as the runs of row and column
// order take it: a word with anything after its digits ("1;") is a read
// failure, and so are the words that a C library reads as values that are
// not finite ("nan", "inf", "infinity", in any case and with any sign).
// Between two numbers stands at most one comma; an empty value (a comma at
// the start of the read or two in a row) is a read failure, since it would
// leave an entry without a value.  Comments follow the
// comment rule of answers: a line whose first character is a single "!" is
// passed over, and a "!" that is not doubled ends the line's data.
#pragma once

#include <cstddef>
#include <span>

namespace zv::textdata {

enum class FreeRead {
    Ok,
    End,     // the file ended first
    Failed,  // a word that is not a number, or a failed read
};

// The k-th number (0-based) goes to array[first + k * stride]; the caller
// has checked that every such entry lies within the array.
FreeRead freeReadReals(int unit, std::span<float> array, std::size_t first, std::size_t n, std::size_t stride);
FreeRead freeReadInts(int unit, std::span<int> array, std::size_t first, std::size_t n, std::size_t stride);

}  // namespace zv::textdata
