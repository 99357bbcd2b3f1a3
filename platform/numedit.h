// Number editing: the fixed edit forms in which numbers appear in text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zv::plat {

// Iw: the integer right-aligned in w columns; a value that does not fit
// fills the field with asterisks.  Writes exactly w characters to out.
void editInt(std::int64_t v, int w, char* out);
std::string editInt(std::int64_t v, int w);

// 1PG15.6E2: the real in a field of 15 characters.  Magnitudes that round
// (to six significant digits) to at least 0.1 and below 1000000 are shown in
// fixed point with six significant digits followed by four blanks; zero as
// "0.00000"; everything else in exponent form d.ddddddE+dd.  Right-aligned.
// Non-finite values fill the field with 15 asterisks.
constexpr int G15_WIDTH = 15;
void editG15(float v, char* out);
std::string editG15(float v);
// The same field without its leading and trailing blanks.
std::string editG15Trimmed(float v);

}  // namespace zv::plat
