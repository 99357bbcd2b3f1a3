// Number and size texts: digits to integer, text to real, integer to digits,
// the next word of a line, size texts ("3x4x2") and position texts
// ("(1-5, 2, %1)"), and the comparison of an expected with a found shape.
#pragma once

#include <span>
#include <string>

#include "fixtext.h"

namespace zv {

// value := the decimal value of `digits` (length 0 gives 0); a non-digit
// or a value beyond int is an internal error.
void QVCHTI(ChView digits, int& value, ChRef err);
// Is `text` (trailing blanks aside) all digits?  If so, value := its value;
// otherwise value is left alone.
void QVCTIP(ChView text, bool& isInt, int& value, ChRef err);
// Is `text` a number (sign, digits, point, exponent)?  If so, value := it,
// converted exactly; the same word test as the fast readers (numword.h).
void QVCHTR(ChView text, bool& isReal, float& value, ChRef err);
// isDigit := c is one of 0-9; never sets err.
void QVISDG(char c, bool& isDigit, ChRef err);
// text := the digits of value >= 0, left-aligned, count := how many (a short
// text gets the leading ones); a negative value is an internal error.
void QVPITC(int value, ChRef text, int& count, ChRef err);
// QVPITC for any sign: a negative value gets "-" first and count one more.
void QVAITC(int value, ChRef text, int& count, ChRef err);
// The first word of `line` from `start` (1-based): words end at a blank or a
// tab, and each character of `separators` (when used) is a word of its own;
// found false (start and end untouched) when none.
void QVGNW2(ChView line, int start, bool useSeparators, ChView separators, bool& found, int& wordStart,
            int& wordEnd, ChRef err);
// QVGNW2 without separators.
void QVGNWL(ChView line, int start, bool& found, int& wordStart, int& wordEnd, ChRef err);
// sizes/first/counts: seven entries each.
// text := the size text "3x4x2" of the first ndim sizes, length := its length;
// ndim < 0 becomes the last size that is 0 or above 1, and ndim 0 gives "1"
// with ndim := 1.
void QVCXSZ(int& ndim, std::span<const int> sizes, ChRef text, int& length, ChRef err);
// The size text of QVCXSZ as a string, of the first ndim sizes (ndim < 0: up
// to the last size that is 0 or above 1); empty after an error, which QVCXSZ
// has reported.
std::string sizeString(int ndim, std::span<const int> sizes, ChRef err);
// text := the position text "(1-5, 2, %1)" of a block (first, counts) of ndim
// dimensions, length := its length; a negative first is a free dimension.
void QVCPSZ(int ndim, std::span<const int> first, std::span<const int> counts, ChRef text, int& length, ChRef err);
// Compares an expected shape with the file's: agreeExactly when equal but for
// trailing 1s, agree when equal without the sizes of 1; a disagreement writes
// the "Expecting data of size" message but sets no error: the caller decides.
void QVCHMD(std::span<const int> expected, int& fileNdim, std::span<const int> fileSizes, bool& agree,
            bool& agreeExactly, ChRef err);

}  // namespace zv
