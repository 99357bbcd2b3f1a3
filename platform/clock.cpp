/*
 * Reads the local date and time from the installed clock function when one is set, or else from
 * the system clock.
 */
#include "platform/clock.h"

#include <ctime>

namespace zv::plat {

namespace {
std::function<LocalTime()> clockFn;
}

LocalTime localNow() {
    if (clockFn) return clockFn();
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The tm struct counts years from 1900 and months from 0, so both are shifted here.
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void setClock(std::function<LocalTime()> clock) { clockFn = std::move(clock); }

}  // namespace zv::plat
