/*
 * Covers the log and report files. QVTLOG opens a temporary log with a heading, QVLOG reports the
 * log state and unit, and QVPLOG copies the temporary log into a permanent file. QVSRPT names a
 * report file that QVLFRP and QVFNRP add lines to. Further tests check that a file that stops
 * taking lines fails at the first refused line, and that a failing heading stamp traces each
 * routine on the way up once.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/logfile.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"
#include "runctl/formatter.h"
#include "support/faildisk.h"
#include "support/testenv.h"

using namespace zv;
using zvtest::trim;

namespace {

TEST(LogFile, TemporaryLogIsCopiedIntoThePermanentOne) {
    zvtest::TestEnv env;
    env.startState();
    ErrText err;
    // QVTLOG creates qvxx1.log; QVLOG then gives the log state "b" and the temporary unit.
    QVTLOG("<PROG  a program line>", err);
    ASSERT_EQ(trim(err), "");
    ASSERT_TRUE(env.exists("qvxx1.log"));
    Chars<1> state;
    int tmp = 0;
    QVLOG(state, tmp, err);
    EXPECT_EQ(state.sv(), "b");
    // A long line is cut to 100 characters; an empty line becomes one blank.
    plat::writeLine(tmp, std::string(150, 'x'));
    plat::writeLine(tmp, "");

    int unit = 0;
    QVUNIT(ChView("new"), unit, err);
    int recl = 0;
    bool opened = false;
    OPSEQ(unit, "run.log", "nwk", "formatted", 0, recl, opened, err);
    ASSERT_TRUE(opened);
    // QVPLOG copies the temporary lines into run.log and deletes qvxx1.log.
    QVPLOG(unit, err);
    EXPECT_EQ(trim(err), "");
    EXPECT_FALSE(env.exists("qvxx1.log"));
    plat::closeUnit(unit, false);
    // The copy starts with the heading from QVTLOG (stamp, program line and release line between
    // blank lines), then the 100 x's and the one blank.
    const std::string want = " \r\n"
                             " This ZORVANT log file was created at 14:05:03 on 09-JUL-98 by the program\r\n"
                             "  <PROG  a program line>\r\n"
                             " which accesses some of the routines in the ZORVANT software release\r\n"
                             "  <ZORVANT  Release 5.9.6 (test for Release 6)  21 June 1998>\r\n"
                             " \r\n" +
                             std::string(100, 'x') + "\r\n \r\n";
    EXPECT_EQ(env.readFile("run.log"), want);
}

TEST(LogFile, ReportLines) {
    zvtest::TestEnv env;
    env.startState();
    ErrText err;
    QVLFRP(err);  // no report file: nothing
    int rpt = 0, log = 0;
    QVUNIT(ChView("new"), rpt, err);
    QVUNIT(ChView("new"), log, err);
    int recl = 0;
    bool opened = false;
    OPSEQ(rpt, "run.rpt", "nwk", "formatted", 0, recl, opened, err);
    OPSEQ(log, "my.log", "nwk", "formatted", 0, recl, opened, err);
    QVSRPT(true, rpt);
    QVLFRP(err);  // no log yet: only the release line
    QVSLOG(true, log, "l", err);
    // With the log on my.log, QVLFRP writes the release line and then "Log file = my.log"; QVFNRP
    // writes its label, " = " and the file name of the given unit.
    QVLFRP(err);
    QVFNRP("Output HA file", log, err);
    EXPECT_EQ(trim(err), "");
    plat::closeUnit(rpt, false);
    EXPECT_EQ(env.readFile("run.rpt"),
              "Release = 5.9.6 (test for Release 6)  21 June 1998>\r\n"
              "Log file = my.log\r\n"
              "Release = 5.9.6 (test for Release 6)  21 June 1998>\r\n"
              "Output HA file = my.log\r\n");
}

// A log or report file that cannot take a line (a full disk) fails the run
// at that line, not at its end.  A failed log takes nothing more: the report
// of its failure and the lines after it reach the screen only.
TEST(LogFile, FileThatCannotTakeALineFailsAtOnce) {
    struct Case {
        const char* file;
        off_t room;  // bytes the file takes before the disk is full
        const char* error;
    };
    // " Hello log" plus CR LF is 12 bytes, so with room 12 the first log line fits and the second
    // fails. The report takes 0 bytes and QVTO writes nothing to it, so its failure comes at
    // QVFNRP, the first report line.
    const Case cases[] = {
        {"run.log", 12, "E-WRITE ERROR in QVTOW"},  // " Hello log" fits, the next line not
        {"run.rpt", 0, "E-WRITE ERROR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        zvtest::TestEnv env;
        env.startState();
        zvtest::FullDisk full(c.file, c.room);
        ErrText err;
        int log = 0, rpt = 0;
        QVUNIT(ChView("new"), log, err);
        QVUNIT(ChView("new"), rpt, err);
        int recl = 0;
        bool opened = false;
        OPSEQ(log, "run.log", "nwk", "formatted", 0, recl, opened, err);
        OPSEQ(rpt, "run.rpt", "nwk", "formatted", 0, recl, opened, err);
        QVSLOG(true, log, "l", err);
        QVSRPT(true, rpt);
        QVTO("Hello log", err);
        ASSERT_EQ(trim(err), "");
        QVTO("Second line", err);
        if (std::string(c.file) == "run.rpt") QVFNRP("Output HA file", log, err);
        EXPECT_EQ(trim(err), c.error);
        // failures counts refused writes; exactly one means the failed line was not tried again.
        EXPECT_EQ(full.failures, 1);
        const std::string screen = env.con.text();
        if (std::string(c.file) == "run.log") {
            EXPECT_NE(screen.find(" ?? Is the disk full?"), std::string::npos) << screen;
            Chars<1> state;
            int unit = 0;
            ErrText none;
            // After the failure the state is "n", so a later QVTO gives no error and no further
            // write, reaching the screen only.
            QVLOG(state, unit, none);
            EXPECT_EQ(state.sv(), "n");
            QVTO("After the failure", none);
            EXPECT_EQ(trim(none), "");
            EXPECT_EQ(full.failures, 1);
            EXPECT_NE(screen.find("Second line"), std::string::npos) << screen;
            EXPECT_NE(env.con.text().find("After the failure"), std::string::npos);
        }
        plat::closeUnit(log, false);
        plat::closeUnit(rpt, false);
        const std::string logText = env.readFile("run.log");
        if (std::string(c.file) == "run.log")
            EXPECT_EQ(logText, " Hello log\r\n");
        else
            EXPECT_EQ(logText.rfind(" Hello log\r\n Second line\r\n", 0), 0u) << logText;
    }
}

TEST(LogFile, FailedHeadingStampTracesEachRoutineOnce) {
    zvtest::TestEnv env;
    env.startState();
    // Month 13 makes the heading stamp fail inside QVTLOG.
    plat::setClock([] { return plat::LocalTime{1998, 13, 9, 14, 5, 3}; });
    ErrText err;
    QVTLOG("<PROG  a program line>", err);
    EXPECT_EQ(trim(err), "E-Unexpected MM");
    std::vector<std::string> traces;
    for (const auto& l : env.con.lines)
        if (l.find("(ERROR RETURN FROM ROUTINE: ") != std::string::npos) traces.push_back(l.substr(31, 6));
    // Each routine on the failing path appears once, innermost first.
    EXPECT_EQ(traces, (std::vector<std::string>{"QVMNTH", "QVDATE", "QVTDC ", "QVTLOG"}));
}

}  // namespace
