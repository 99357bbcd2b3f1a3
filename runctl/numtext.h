// Number and size texts: digits to integer, text to real, integer to digits,
// the next word of a line, size texts ("3x4x2") and position texts
// ("(1-5, 2, %1)"), and the comparison of an expected with a found shape.
#pragma once

#include <span>
#include <string>

#include "fixtext.h"

namespace zv {

void QVCHTI(ChView digits, int& value, ChRef err);
void QVCTIP(ChView text, bool& isInt, int& value, ChRef err);
void QVCHTR(ChView text, bool& isReal, float& value, ChRef err);
void QVISDG(char c, bool& isDigit, ChRef err);
void QVPITC(int value, ChRef text, int& count, ChRef err);
void QVAITC(int value, ChRef text, int& count, ChRef err);
void QVGNW2(ChView line, int start, bool useSeparators, ChView separators, bool& found, int& wordStart,
            int& wordEnd, ChRef err);
void QVGNWL(ChView line, int start, bool& found, int& wordStart, int& wordEnd, ChRef err);
// sizes/first/counts: seven entries each.
void QVCXSZ(int& ndim, std::span<const int> sizes, ChRef text, int& length, ChRef err);
// The size text of QVCXSZ as a string, of the first ndim sizes (ndim < 0: up
// to the last size that is 0 or above 1); empty after an error, which QVCXSZ
// has reported.
std::string sizeString(int ndim, std::span<const int> sizes, ChRef err);
void QVCPSZ(int ndim, std::span<const int> first, std::span<const int> counts, ChRef text, int& length, ChRef err);
void QVCHMD(std::span<const int> expected, int& fileNdim, std::span<const int> fileSizes, bool& agree,
            bool& agreeExactly, ChRef err);

}  // namespace zv
