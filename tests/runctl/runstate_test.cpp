/*
 * Exercises the run-state readers (QVREC, QVLOG and the like) and their QVS setters through a test
 * environment whose console records every printed line. Before env.startState() no position holds
 * a valid value, so readers report which QVRCON position they found unexpected. After it, each
 * reader yields a start value until a setter changes it. Setters given values they refuse fill the
 * error text and print a fatal-error banner, and some readers reset a bad position to "n" and
 * report only once.
 */
#include <gtest/gtest.h>

#include "runctl/errtext.h"
#include "runctl/runstate.h"
#include "support/testenv.h"

using namespace zv;
using zvtest::trim;

namespace {

// Two blanks then 56 '%' signs; the expected banner rule checked later has one more leading blank,
// taken from this string's own first character.
const std::string BANNER_FIRST = "  " + std::string(56, '%');

TEST(RunState, ReadersBeforeRunStartReportErrors) {
    zvtest::TestEnv env;
    bool reached = true;
    // reached starts true so that QVEND clearing it is visible; without a run start it reads
    // false.
    QVEND(reached);
    EXPECT_FALSE(reached);
    struct Case {
        void (*reader)(bool&, ChRef);
        const char* text;
    } cases[] = {
        {QVREC, "E-UNEXPECTED VALUE OF QVRCON(1:1)"},   {QVSCON, "E-UNEXPECTED VALUE OF QVRCON(3:3)"},
        {QVFPRT, "E-UNEXPECTED VALUE OF QVRCON(5:5)"},  {QVCMDF, "E-UNEXPECTED VALUE OF QVRCON(7:7)"},
        {QVEFO, "E-UNEXPECTED VALUE OF QVRCON(15:15)"}, {QVECI, "E-UNEXPECTED VALUE OF QVRCON(17:17)"},
    };
    for (const auto& c : cases) {
        // A fresh ErrText per case keeps one reader's message from being masked, since some
        // readers keep a pending error instead of writing their own.
        ErrText err;
        bool r = false;
        c.reader(r, err);
        EXPECT_EQ(trim(err), c.text);
    }
}

TEST(RunState, StartValuesAndSetters) {
    zvtest::TestEnv env;
    env.startState();
    ErrText err;
    bool b = false;
    QVREC(b, err);
    EXPECT_TRUE(b);
    QVSCON(b, err);
    EXPECT_FALSE(b);
    QVFPRT(b, err);
    EXPECT_TRUE(b);
    QVEFO(b, err);
    EXPECT_TRUE(b);
    Chars<5> echo;
    QVEHA(echo, err);
    EXPECT_EQ(echo.sv(), "on   ");
    int unit = -1;
    Chars<1> st;
    QVSTI(st, unit, err);
    EXPECT_EQ(st.sv(), "n");
    EXPECT_EQ(unit, -1);  // left unchanged for "n"
    QVLOG(st, unit, err);
    EXPECT_EQ(st.sv(), "n");
    int w = 7;
    QVWCNT("hm", w);
    // After the run start the "hm" count reads 0, overwriting the 7.
    EXPECT_EQ(w, 0);
    // The start name is padded with blanks to eight characters.
    EXPECT_EQ(runstate::programName().sv(), "TESTER  ");

    QVSREC(false);
    QVSFPR(false);
    QVSSTI("a", 12, err);
    QVSSIF(true, 13);
    QVSLOG(true, 14, "l", err);
    QVSRPT(true, 15);
    QVSEHA("local", err);
    EXPECT_TRUE(trim(err).empty());
    QVREC(b, err);
    EXPECT_FALSE(b);
    QVFPRT(b, err);
    EXPECT_FALSE(b);
    QVSTI(st, unit, err);
    EXPECT_EQ(st.sv(), "a");
    EXPECT_EQ(unit, 12);
    QVSIF(b, unit, err);
    EXPECT_TRUE(b);
    EXPECT_EQ(unit, 13);
    QVLOG(st, unit, err);
    EXPECT_EQ(st.sv(), "l");
    EXPECT_EQ(unit, 14);
    QVRPT(b, unit, err);
    EXPECT_TRUE(b);
    EXPECT_EQ(unit, 15);
    QVEHA(echo, err);
    EXPECT_EQ(echo.sv(), "local");
    // Switching off leaves the unit cell as it was.
    QVSLOG(false, 99, " ", err);
    QVSLOG(true, 14, "b", err);
    QVLOG(st, unit, err);
    EXPECT_EQ(st.sv(), "b");

    int v = 3;
    QVWCNT("st", v);
    v = 2;
    QVWCNT("in", v);
    v = 100;
    QVWCNT("xx", v);
    QVWCNT("hm", v);
    // 5 is the 3 given under "st" plus the 2 under "in"; the 100 given under "xx" adds nothing to
    // "hm".
    EXPECT_EQ(v, 5);
    EXPECT_TRUE(trim(err).empty());
    // None of the accepted setter calls printed anything.
    EXPECT_TRUE(env.con.lines.empty());
}

TEST(RunState, ProgramNameIsUpperCasedAndCut) {
    zvtest::TestEnv env;
    ErrText err;
    QVSPRN("talvek", err);
    EXPECT_EQ(runstate::programName().sv(), "TALVEK  ");
    QVSPRN("averylongname", err);
    // Names are upper-cased and then padded or cut to eight characters, so "averylongname" keeps
    // "AVERYLON".
    EXPECT_EQ(runstate::programName().sv(), "AVERYLON");
    QVSPCH("T");
    Chars<3> c;
    QVPCH(c);
    // A one-character setting read into three characters comes back blank-padded.
    EXPECT_EQ(c.sv(), "T  ");
}

TEST(RunState, SetterErrors) {
    zvtest::TestEnv env;
    env.startState();
    ErrText err;
    QVSSTI("x", 3, err);
    // "x" is not an accepted state for this setter, so the error names ISSTI and the console gets
    // the banner, ending with the error in parentheses.
    EXPECT_EQ(trim(err), "E-Unexpected ISSTI");
    ASSERT_GE(env.con.lines.size(), 13u);
    EXPECT_EQ(env.con.lines[1], BANNER_FIRST.substr(0, 1) + BANNER_FIRST);  // banner first rule
    EXPECT_EQ(env.con.lines.back(), "   (E-Unexpected ISSTI)");
    // The following reader resets position 9 and reports.
    env.con.clear();
    ErrText err2;
    // st starts as "?" so that the reset to "n" is visible.
    Chars<1> st("?");
    int unit = 0;
    QVSTI(st, unit, err2);
    EXPECT_EQ(st.sv(), "n");
    EXPECT_EQ(trim(err2), "E-Unexpected STI info in QVRCON(9:9)");
    QVSTI(st, unit, err2);  // now "n" again: no further report
    EXPECT_EQ(trim(err2), "E-Unexpected STI info in QVRCON(9:9)");

    ErrText e3;
    QVSLOG(true, 7, "q", e3);
    EXPECT_EQ(trim(e3), "E-Unexpected OUTCH");
    // The refused state still stores the unit 7, while the state stays 'n'.
    EXPECT_EQ(runstate::logUnitRaw(), 7);
    EXPECT_EQ(runstate::logStateRaw(), 'n');

    ErrText e4;
    // The setter takes "local" but refuses upper-case "ON".
    QVSEHA("ON", e4);
    EXPECT_EQ(trim(e4), "E-Unexpected EHA");
}

TEST(RunState, PendingErrorIsKeptByGroupsAAndD) {
    zvtest::TestEnv env;  // no run start: every position is invalid
    ErrText err("E-Earlier");
    bool b = true;
    QVREC(b, err);
    // b is forced false although it entered true.
    EXPECT_FALSE(b);
    Chars<1> st;
    int unit = 5;
    QVLOG(st, unit, err);
    EXPECT_EQ(st.sv(), "n");
    EXPECT_EQ(unit, 5);
    // Group A and D readers leave the earlier error text in place rather than writing their own.
    EXPECT_EQ(trim(err), "E-Earlier");
    EXPECT_TRUE(env.con.lines.empty());
    // After the reset both positions read "n" without complaint.
    ErrText blank;
    QVREC(b, blank);
    QVLOG(st, unit, blank);
    EXPECT_TRUE(trim(blank).empty());
    // Group B overwrites a pending error.
    QVSCON(b, err);
    EXPECT_EQ(trim(err), "E-UNEXPECTED VALUE OF QVRCON(3:3)");
}

}  // namespace
