// The message formatter: every message of both programs passes through
// QVTOG, which interprets the message text codes (\n \f \t \b \\ \% \x and
// the value codes %s %t %i %r), breaks the message into lines no wider than
// the destination allows and hands each line to the line writer.
#pragma once

#include "fixtext.h"

namespace zv {

// Writes one message: t1, t2, t3 read as one text in the message codes; the
// %s/%t codes take s1, s2, s3 in turn, %i takes i1 then i2, %r r1 then r2.
// dest "t" terminal (and log), "f" the file on `unit`, "b" both, "u" `unit`
// or the terminal when it is 0; lines are broken at the width of each.
// Entered with an "E" text it does not return: it ends the run.
void QVTOG(ChView dest, int unit, ChView t1, ChView t2, ChView t3, ChView s1, ChView s2, ChView s3,
           int i1, int i2, float r1, float r2, ChRef err);
// As QVTOG, for a message of comment lines of a text file (each begins with
// the comment mark "!"): a line too wide for its destination goes on in a
// line that begins " !" (and a blank before text that has none), so that a
// reader of text data files skips every line the comment takes.
void writeComment(ChView dest, int unit, ChView t1, ChView t2, ChView t3, ChView s1, ChView s2, ChView s3,
                  ChRef err);
// One message to the terminal: QVTOG("t", 0, text, "\x", "\x", blanks, 0s).
void QVTO(ChView text, ChRef err);
// As QVTO, with `s` for the %s/%t code and `i` for the %i code.
void QVTO1(ChView text, ChView s, int i, ChRef err);
// Two texts to the terminal: s1, s2 feed the %s/%t codes and i1, i2 the %i
// codes, in the order they appear across t1 then t2.
void QVTO2(ChView t1, ChView t2, ChView s1, ChView s2, int i1, int i2, ChRef err);
// Writes lines first..first+count-1 of `lines` (nlines held), one "%t"
// message each, to dest/unit as QVTOG; bounds checked with TSTLEI.
void QVTOAC(ChView dest, int unit, int nlines, ChListView lines, int first, int count, ChRef err);

}  // namespace zv
