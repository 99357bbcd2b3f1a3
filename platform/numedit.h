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

// Ew.d: the value in exponent form, right-aligned in w columns: a minus sign
// for negative values, "0.", d digits (the mantissa from 0.1 up to 1,
// rounded as the exact binary value is), "E", the exponent's sign and two
// digits (three digits without the "E" beyond 99).  The leading 0 is left
// out when the field has no room for it; a field too narrow for the rest
// fills with asterisks.  Non-finite values show as "NaN", "Inf" or "-Inf".
// Writes exactly w characters to out.
void editE(double v, int w, int d, char* out);
std::string editE(double v, int w, int d);

}  // namespace zv::plat
