// Line input: every answer read from the user, from the stored-input file or
// from a named text file passes through QVINC2, which applies the comment
// rule, echoes dialogue answers to the terminal and log and copies them to
// the input-storing file.  The small answer readers are built on it.
#pragma once

#include <cstddef>
#include <string_view>

#include "fixtext.h"

namespace zv {

// unit 0: the dialogue source (stored-input file or terminal); otherwise an
// open text file.  done is 1 when a line was delivered, 0 when none was.
void QVINC2(int unit, ChRef line, int& done, ChRef err);
// QVINC2 from an open text file that also tells whether the line, without
// its comment, ran past the length of `line`: what lies beyond is not
// delivered, and a reader of values must not take such a line for complete.
void QVINC2(int unit, ChRef line, int& done, bool& overLong, ChRef err);
// line := the next answer from the dialogue source, without its comment.
void QVINCS(ChRef line, ChRef err);
// QVINCS that also tells whether the answer, without its comment, went on
// past the 80 characters an answer is read in (or past `line`): it is
// delivered cut, and a file name cut so must not be used.
void QVINCS(ChRef line, bool& cut, ChRef err);
// line := the user's response after a pause message the caller has written.
void QVPAUS(ChRef line, ChRef err);
// Reads a one-character answer until it is one of `allowed` (either case,
// returned in the case listed); in non-recovery mode a bad one is an error.
// allowed: each character is one permitted answer.
void ANSCK(ChRef answer, ChView allowed, ChRef err);
// Reads a file name: name := the answer, length := its leading legal
// file-name characters within maxlen.
void LFNAM(ChRef name, int& length, int maxlen, ChRef err);
// Reads a file name whole: name := the answer, cut := whether it went on past
// what an answer is read in (QVINCS's `cut`): a file name cut so must not be
// used.
void LFNAM(ChRef name, bool& cut, ChRef err);
// Strips a comment in place; length receives the length that remains.
void QVCMNT(ChRef line, int& length, ChRef err);
// The length of a whole line of a file without its comment, up to its last
// non-blank character: what the comment rule leaves of it, however long.
std::size_t keptLength(std::string_view line, ChRef err);

}  // namespace zv
