// Text utilities over fixed-length, blank-padded strings.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "fixtext.h"

namespace zv {

// length := the position of the last non-blank character; 1 when all blank,
// 0 for a text of length 0.
void LENNB(ChView s, int& length);
// Same as LENNB, as a value.
int lennb(ChView s);
// Turns s to upper or lower case in place; type must be "UPPER" or "LOWER".
void TBTRCS(ChRef s, ChView type, ChRef err);
// The text with its small letters made capitals; digits and every other
// character stay as they are (option codes such as "w1c" hold digits).
std::string capitals(std::string_view text);
// out := `in` with the case of every letter swapped (out at least as long).
void CHCS(ChView in, ChRef out, ChRef err);
// result := c with its case swapped; other characters unchanged.
void CHCS1(char c, char& result, ChRef err);
// equal := same declared length and the same letters, case aside.
void ICCHEQ(ChView a, ChView b, bool& equal, ChRef err);
// The two texts are equal without regard to the case of letters, in their
// full declared lengths: a word padded with blanks differs from the bare
// word.  Status, type and key words are compared with it.
bool sameWord(ChView a, ChView b);
// Positions are 1-based as in the rest of the library; `array` holds `size`
// entries.
// found, pos := the first of positions start..start+count-1 that holds value
// (pos 0 when none); a stretch past `size` is an internal error.
void IARFD(int value, int size, std::span<const int> array, int start, int count, bool& found, int& pos,
           ChRef err);
// pos := the first of list entries 1..n equal to name, case aside and short
// ends read as blanks; code "ok" or "no" (pos then unchanged).  A name of
// another length than the entries is searched for all the same, with a warning.
void ICFD(ChView name, int n, ChListView list, int& pos, ChRef code, ChRef err);
// pos := the first of entries start..start+count-1 that holds name (its
// trailing blanks aside), case aside, and only blanks after it; found says so.
void GICFD(ChView name, int size, ChListView list, int start, int count, bool& found, int& pos, ChRef err);

}  // namespace zv
