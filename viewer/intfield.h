// An integer right-aligned in a field of fixed width for the text forms.
// A value with more digits than the field holds (below -999999999 in 10
// columns) widens its field instead of turning into asterisks, so that no
// value of the file is lost; the lines still read back, since values are
// separated by blanks or the data separator.
#pragma once

#include <charconv>
#include <string>

namespace zv {

inline void appendIntField(std::string& line, int v, int width) {
    char digits[16];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    const auto n = static_cast<int>(r.ptr - digits);
    if (n < width) line.append(static_cast<std::size_t>(width - n), ' ');
    line.append(digits, r.ptr);
}

}  // namespace zv
