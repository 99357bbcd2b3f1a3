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
#include "support/testenv.h"

using namespace zv;
using zvtest::trim;

namespace {

TEST(LogFile, TemporaryLogIsCopiedIntoThePermanentOne) {
    zvtest::TestEnv env;
    env.startState();
    ErrText err;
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
    QVPLOG(unit, err);
    EXPECT_EQ(trim(err), "");
    EXPECT_FALSE(env.exists("qvxx1.log"));
    plat::closeUnit(unit, false);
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

TEST(LogFile, FailedHeadingStampTracesEachRoutineOnce) {
    zvtest::TestEnv env;
    env.startState();
    plat::setClock([] { return plat::LocalTime{1998, 13, 9, 14, 5, 3}; });
    ErrText err;
    QVTLOG("<PROG  a program line>", err);
    EXPECT_EQ(trim(err), "E-Unexpected MM");
    std::vector<std::string> traces;
    for (const auto& l : env.con.lines)
        if (l.find("(ERROR RETURN FROM ROUTINE: ") != std::string::npos) traces.push_back(l.substr(31, 6));
    EXPECT_EQ(traces, (std::vector<std::string>{"QVMNTH", "QVDATE", "QVTDC ", "QVTLOG"}));
}

}  // namespace
