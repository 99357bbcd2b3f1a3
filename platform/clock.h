// The local date and time.
#pragma once

#include <functional>

namespace zv::plat {

struct LocalTime {
    int year = 2000;  // four digits
    int month = 1;    // 1 to 12
    int day = 1;      // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

LocalTime localNow();
// Replaces the clock (an empty function restores the system clock).
void setClock(std::function<LocalTime()> clock);

}  // namespace zv::plat
