// Text utilities over fixed-length, blank-padded strings.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "fixtext.h"

namespace zv {

void LENNB(ChView s, int& length);
// Same as LENNB, as a value.
int lennb(ChView s);
void TBTRCS(ChRef s, ChView type, ChRef err);
// The text with its small letters made capitals; digits and every other
// character stay as they are (option codes such as "w1c" hold digits).
std::string capitals(std::string_view text);
void CHCS(ChView in, ChRef out, ChRef err);
void CHCS1(char c, char& result, ChRef err);
void ICCHEQ(ChView a, ChView b, bool& equal, ChRef err);
// The two texts are equal without regard to the case of letters, in their
// full declared lengths: a word padded with blanks differs from the bare
// word.  Status, type and key words are compared with it.
bool sameWord(ChView a, ChView b);
// Positions are 1-based as in the rest of the library; `array` holds `size`
// entries.
void IARFD(int value, int size, std::span<const int> array, int start, int count, bool& found, int& pos,
           ChRef err);
void ICFD(ChView name, int n, ChListView list, int& pos, ChRef code, ChRef err);
void GICFD(ChView name, int size, ChListView list, int start, int count, bool& found, int& pos, ChRef err);

}  // namespace zv
