// Date and time: the date-time stamp "at hh:mm:ss on DD-MON-YY" and month,
// year and day-of-year conversions.
#pragma once

#include "fixtext.h"

namespace zv {

// stamp := "at hh:mm:ss on DD-MON-YY" of now; while the run ends, or with an
// error pending, it still delivers and writes no trace.
void QVTDC(ChRef stamp, ChRef err);
// date := today as DD-MON-YY ("??-???-??" when it cannot be built).
void QVDATE(ChRef date, ChRef err);
// time := now as hh:mm:ss (24-hour clock); never fails.
void QVTIME(ChRef time, ChRef err);
// month := "JAN".."DEC" for mm "01".."12"; another mm gives "???" and an
// internal error unless one is pending.
void QVMNTH(ChView mm, ChRef month, ChRef err);
// number := 1..12 for "JAN".."DEC" (capitals only), found says so.
void QVMNUM(ChView name, int& number, bool& found, ChRef err);
// The four-digit year of a two-digit one: 2000 + yy below 90, else 1900 + yy.
int QVFYR(int yy);
// The day of the year of month/day; a year divisible by 4 is a leap year.
int QVDOY(int month, int day, int year);

}  // namespace zv
