// Date and time: the date-time stamp "at hh:mm:ss on DD-MON-YY" and month,
// year and day-of-year conversions.
#pragma once

#include "fixtext.h"

namespace zv {

void QVTDC(ChRef stamp, ChRef err);
void QVDATE(ChRef date, ChRef err);
void QVTIME(ChRef time, ChRef err);
void QVMNTH(ChView mm, ChRef month, ChRef err);
void QVMNUM(ChView name, int& number, bool& found, ChRef err);
int QVFYR(int yy);
int QVDOY(int month, int day, int year);

}  // namespace zv
