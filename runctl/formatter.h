// The message formatter: every message of both programs passes through
// QVTOG, which interprets the message text codes (\n \f \t \b \\ \% \x and
// the value codes %s %t %i %r), breaks the message into lines no wider than
// the destination allows and hands each line to the line writer.
#pragma once

#include "fixtext.h"

namespace zv {

void QVTOG(ChView dest, int unit, ChView t1, ChView t2, ChView t3, ChView s1, ChView s2, ChView s3,
           int i1, int i2, float r1, float r2, ChRef err);
void QVTO(ChView text, ChRef err);
void QVTO1(ChView text, ChView s, int i, ChRef err);
void QVTO2(ChView t1, ChView t2, ChView s1, ChView s2, int i1, int i2, ChRef err);
void QVTOAC(ChView dest, int unit, int nlines, ChListView lines, int first, int count, ChRef err);

}  // namespace zv
