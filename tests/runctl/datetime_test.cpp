/*
 * Tests the date, clock and installation routines: constant lookup by key, the release line, the
 * date, time and stamp drawn from a clock the test sets, month name and number conversion,
 * two-digit years and the day of the year. The routines share one error rule. An empty ErrText
 * gets the error plus a fatal banner and a trace line on the console. An ErrText that already
 * holds an error is left as it is, and nothing is written. After QVSEND(true) the trace line is no
 * longer written.
 */
#include "runctl/datetime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "runctl/constants.h"
#include "runctl/errtext.h"
#include "runctl/runstate.h"
#include "support/testenv.h"

using namespace zv;
using zvtest::trim;

namespace {

class DateTime : public ::testing::Test {
protected:
    void SetUp() override { env.startState(); }
    // The lambda captures the values by copy, so every reading of the clock returns the same
    // moment.
    void setClock(int y, int mo, int d, int h, int mi, int s) {
        plat::setClock([=] { return plat::LocalTime{y, mo, d, h, mi, s}; });
    }
    // Checks whether the fatal-error banner reached the console.
    bool bannerWritten() const {
        for (const auto& l : env.con.lines)
            if (l.find("A fatal error has occurred") != std::string::npos) return true;
        return false;
    }
    zvtest::TestEnv env;
};

TEST_F(DateTime, InstallationConstants) {
    struct Case {
        ChView key;
        int value;
    } cases[] = {
        {"ff", 12},          {"mmrli", 8000},          {"mmrlr", 8000},      {"mmrlch", 30000},
        {"mmrdr", 200},      {"tab   ", 9},            {"page width", 80},   {"page length", 58},
        {"chprl", 4},        {"chpi", 4},              {"machf", 6},         {"mxrecl", 32000},
        {"max read length", 512}, {"case-sensitive file names", 0},
    };
    // Every known key gives its value with no error and nothing on the console.
    for (const Case& c : cases) {
        int v = -1;
        ErrText err;
        QVBNF1(c.key, v, err);
        EXPECT_EQ(v, c.value) << c.key.sv();
        EXPECT_TRUE(trim(err).empty());
    }
    EXPECT_TRUE(env.con.lines.empty());

    // Keys match exactly: "tab   " with trailing blanks is found, but a change of case, a leading
    // blank, an empty key or a prefix such as "mmrl" is refused.
    for (ChView bad : {ChView("Page width"), ChView(" tab"), ChView(""), ChView("mmrl")}) {
        env.con.clear();
        int v = -1;
        ErrText err;
        QVBNF1(bad, v, err);
        EXPECT_EQ(trim(err), "E-Unexpected key") << bad.sv();
        // A refused key leaves v as it was.
        EXPECT_EQ(v, -1);
        EXPECT_TRUE(bannerWritten());
        EXPECT_EQ(env.con.lines.back(), "   (E-Unexpected key)");
    }
}

TEST_F(DateTime, ReleaseLine) {
    Chars<70> rel;
    ErrText err;
    QVRELS(rel, err);
    // The release text is padded with blanks to the 70-character field.
    EXPECT_EQ(rel.sv(), "<ZORVANT  Release 5.9.6 (test for Release 6)  21 June 1998>" + std::string(11, ' '));
    Chars<8> cut;
    // A field shorter than the text keeps only its first eight characters.
    QVRELS(cut, err);
    EXPECT_EQ(cut.sv(), "<ZORVANT");
}

TEST_F(DateTime, StampDateAndTime) {
    struct Case {
        int y, mo, d, h, mi, s;
        const char* date;
        const char* time;
    } cases[] = {
        {1998, 7, 9, 14, 5, 3, "09-JUL-98", "14:05:03"},
        {2000, 1, 31, 0, 0, 0, "31-JAN-00", "00:00:00"},
        {2023, 12, 1, 23, 59, 59, "01-DEC-23", "23:59:59"},
    };
    for (const Case& c : cases) {
        setClock(c.y, c.mo, c.d, c.h, c.mi, c.s);
        Chars<9> date;
        Chars<8> time;
        // stamp starts as "old" to show that QVTDC overwrites it.
        Chars<30> stamp("old");
        ErrText err;
        QVDATE(date, err);
        QVTIME(time, err);
        QVTDC(stamp, err);
        EXPECT_EQ(date.sv(), c.date);
        EXPECT_EQ(time.sv(), c.time);
        // The stamp is "at " (3), the time (8), " on " (4) and the date (9), which makes 24
        // characters, so 6 blanks fill the 30-character field.
        EXPECT_EQ(stamp.sv(), "at " + std::string(c.time) + " on " + c.date + "      ");
        EXPECT_TRUE(trim(err).empty());
    }
    EXPECT_TRUE(env.con.lines.empty());
}

TEST_F(DateTime, BadClockMonth) {
    // A month the clock should never give: the month reads "???".
    setClock(1998, 13, 9, 14, 5, 3);
    Chars<9> date;
    ErrText err;
    QVDATE(date, err);
    EXPECT_EQ(date.sv(), "?\?-?\?\?-?\?");
    EXPECT_EQ(trim(err), "E-Unexpected MM");
    EXPECT_EQ(env.con.lines.back(), "   (ERROR RETURN FROM ROUTINE: QVDATE)");

    // With an empty error text, a failed stamp leaves the field unchanged and the trace names
    // QVTDC padded to six characters.
    Chars<24> stamp("unchanged");
    ErrText err2;
    QVTDC(stamp, err2);
    EXPECT_EQ(trim(stamp), "unchanged");
    EXPECT_EQ(env.con.lines.back(), "   (ERROR RETURN FROM ROUTINE: QVTDC )");

    // With an error pending, or at the end of the run, a stamp is still
    // delivered and no trace line is written.
    env.con.clear();
    ErrText pending("E-Earlier failure");
    QVTDC(stamp, pending);
    EXPECT_EQ(stamp.sv(), "at 14:05:03 on 09-?\?\?-98");
    EXPECT_EQ(trim(pending), "E-Earlier failure");
    EXPECT_TRUE(env.con.lines.empty());

    // QVSEND(true) marks the end of the run: the stamp is delivered and the error set, but no
    // trace line is written.
    QVSEND(true);
    Chars<24> stamp2;
    ErrText err3;
    QVTDC(stamp2, err3);
    EXPECT_EQ(stamp2.sv(), "at 14:05:03 on 09-?\?\?-98");
    EXPECT_EQ(trim(err3), "E-Unexpected MM");
    for (const auto& l : env.con.lines) EXPECT_EQ(l.find("ERROR RETURN FROM ROUTINE: QVTDC"), std::string::npos);
}

TEST_F(DateTime, MonthNamesAndNumbers) {
    const char* names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (int m = 1; m <= 12; ++m) {
        // Months are given as two digits, from "01" to "12".
        const std::string mm = (m < 10 ? "0" : "") + std::to_string(m);
        Chars<3> month;
        ErrText err;
        QVMNTH(ChView(mm), month, err);
        EXPECT_EQ(month.sv(), names[m - 1]);
        int n = 0;
        bool found = false;
        QVMNUM(ChView(std::string(names[m - 1])), n, found, err);
        EXPECT_TRUE(found);
        EXPECT_EQ(n, m);
        EXPECT_TRUE(trim(err).empty());
    }
    for (ChView bad : {ChView("13"), ChView(" 1"), ChView("00"), ChView("1"), ChView("011")}) {
        env.con.clear();
        Chars<3> month;
        ErrText err;
        QVMNTH(bad, month, err);
        EXPECT_EQ(month.sv(), "???");
        EXPECT_EQ(trim(err), "E-Unexpected MM") << bad.sv();
        EXPECT_TRUE(bannerWritten());
    }
    // An error already pending is kept, and nothing is written.
    env.con.clear();
    Chars<3> month;
    ErrText pending("E-Pending");
    QVMNTH("13", month, pending);
    EXPECT_EQ(trim(pending), "E-Pending");
    EXPECT_TRUE(env.con.lines.empty());

    // QVMNUM matches upper-case names only; on a miss found is false and n keeps its value.
    for (ChView bad : {ChView("Jan"), ChView("jan"), ChView("XYZ")}) {
        int n = 99;
        bool found = true;
        ErrText err;
        QVMNUM(bad, n, found, err);
        EXPECT_FALSE(found);
        EXPECT_EQ(n, 99);
    }
}

TEST_F(DateTime, YearsAndDaysOfYear) {
    // Years 0 to 89 map to 20xx and 90 to 99 map to 19xx: 89 gives 2089 and 90 gives 1990.
    EXPECT_EQ(QVFYR(89), 2089);
    EXPECT_EQ(QVFYR(90), 1990);
    EXPECT_EQ(QVFYR(0), 2000);
    EXPECT_EQ(QVFYR(99), 1999);
    struct Case {
        int month, day, year, want;
    } cases[] = {
        {3, 1, 96, 61}, {3, 1, 97, 60}, {2, 29, 96, 60}, {12, 31, 97, 365}, {12, 31, 2000, 366},
        {1, 1, 1996, 1}, {13, 5, 96, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(QVDOY(c.month, c.day, c.year), c.want) << c.month << "/" << c.day;
}

}  // namespace
