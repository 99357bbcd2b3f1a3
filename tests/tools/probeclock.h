// The test programs' fixed clock: "--clock YYYYMMDDhhmmss".
#pragma once

#include <string>

#include "platform/clock.h"

namespace zvprobe {

// Fixes the platform clock at the time given as 14 digits; false when the
// text is not 14 digits.
inline bool fixClock(const std::string& s) {
    if (s.size() != 14 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    auto num = [&](std::size_t pos, std::size_t len) { return std::stoi(s.substr(pos, len)); };
    const zv::plat::LocalTime t{num(0, 4), num(4, 2), num(6, 2), num(8, 2), num(10, 2), num(12, 2)};
    zv::plat::setClock([t] { return t; });
    return true;
}

}  // namespace zvprobe
