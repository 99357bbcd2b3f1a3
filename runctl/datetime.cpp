#include "runctl/datetime.h"

#include <array>
#include <string_view>

#include "platform/clock.h"
#include "platform/numedit.h"
#include "runctl/errtext.h"
#include "runctl/runstate.h"
#include "runctl/textutil.h"

namespace zv {

namespace {

constexpr std::array<std::string_view, 12> MONTHS{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Days of the months before each month in a common year.
constexpr std::array<int, 12> DAYS_BEFORE{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// n as exactly `w` digits with leading zeros (the last w digits).
void putDigits(int n, int w, char* out) {
    if (n < 0) n = -n;
    for (int i = w - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + n % 10);
        n /= 10;
    }
}

// Routines that must still work while a run ends note on entry whether an
// error was pending or the end of the run was reached; either makes their
// own failures quiet.
bool quietEnd(ChView err) {
    bool ended = false;
    QVEND(ended);
    return isErr(err) || ended;
}

}  // namespace

void QVTDC(ChRef stamp, ChRef err) {
    const bool quiet = quietEnd(err);
    Chars<9> date;
    QVDATE(date, err);
    if (!quiet && passOn(err, "QVTDC")) return;
    Chars<8> time;
    QVTIME(time, err);
    if (!quiet && passOn(err, "QVTDC")) return;
    Chars<24> s;
    s.sub(0, 3) = "at ";
    s.sub(3, 8) = time;
    s.sub(11, 4) = " on ";
    s.sub(15, 9) = date;
    stamp = s;
}

void QVDATE(ChRef date, ChRef err) {
    const bool quiet = quietEnd(err);
    date = "?\?-?\?\?-?\?";
    const plat::LocalTime now = plat::localNow();
    char ymd[8];  // YYYYMMDD
    putDigits(now.year, 4, ymd);
    putDigits(now.month, 2, ymd + 4);
    putDigits(now.day, 2, ymd + 6);
    Chars<3> month;
    QVMNTH(ChView(ymd + 4, 2), month, err);
    if (!quiet && passOn(err, "QVDATE")) return;
    Chars<9> d;
    d[0] = ymd[6];
    d[1] = ymd[7];
    d[2] = '-';
    d.sub(3, 3) = month;
    d[6] = '-';
    d[7] = ymd[2];
    d[8] = ymd[3];
    if (d[0] == ' ') d[0] = '0';
    if (d[7] == ' ') d[7] = '0';
    TBTRCS(d.sub(3, 3), "UPPER", err);
    if (!quiet && passOn(err, "QVDATE")) return;
    date = d;
}

void QVTIME(ChRef time, ChRef /*err*/) {
    const plat::LocalTime now = plat::localNow();
    Chars<8> t;
    putDigits(now.hour, 2, t.data());
    t[2] = ':';
    putDigits(now.minute, 2, t.data() + 3);
    t[5] = ':';
    putDigits(now.second, 2, t.data() + 6);
    time = t;
}

void QVMNTH(ChView mm, ChRef month, ChRef err) {
    if (mm.size() == 2 && mm[0] >= '0' && mm[0] <= '1' && mm[1] >= '0' && mm[1] <= '9') {
        const int m = (mm[0] - '0') * 10 + (mm[1] - '0');
        if (m >= 1 && m <= 12) {
            month = ChView(MONTHS[static_cast<std::size_t>(m - 1)]);
            return;
        }
    }
    month = "???";
    if (!isErr(err)) raiseInternal(err, "E-Unexpected MM", "QVMNTH");
}

void QVMNUM(ChView name, int& number, bool& found, ChRef /*err*/) {
    found = false;
    const std::string_view n = name.trimmed().sv();
    for (std::size_t i = 0; i < MONTHS.size(); ++i) {
        if (MONTHS[i] == n) {
            number = static_cast<int>(i) + 1;
            found = true;
            return;
        }
    }
}

int QVFYR(int yy) { return yy < 90 ? 2000 + yy : 1900 + yy; }

int QVDOY(int month, int day, int year) {
    // A month outside 1 to 12 adds nothing to the day.
    if (month < 1 || month > 12) return day;
    int doy = day + DAYS_BEFORE[static_cast<std::size_t>(month - 1)];
    if (month >= 3 && year % 4 == 0) ++doy;
    return doy;
}

}  // namespace zv
