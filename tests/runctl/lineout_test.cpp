/*
 * Exercises the line writers QVTOW and QVTOL against a fake console and a real log file, checking
 * where each line lands and what error text comes back. The fixture prepares a run state, takes a
 * free unit from QVUNIT and opens run.log on it. Each test then sets the log state through QVSLOG
 * or writes to that unit directly.
 */
#include <gtest/gtest.h>

#include "platform/textfile.h"
#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/lineout.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"
#include "support/testenv.h"

using namespace zv;
using zvtest::trim;
using Lines = std::vector<std::string>;

namespace {

class LineOut : public ::testing::Test {
protected:
    void SetUp() override {
        env.startState();
        ErrText err;
        QVUNIT(ChView("new"), logUnit, err);
        ASSERT_EQ(plat::openUnit(logUnit, "run.log", plat::Access::Create, plat::Form::Formatted, 0), 0);
    }
    std::string log() {
        // Flush first, or lines still buffered would be missing from the text read back.
        plat::textFile(logUnit)->flush();
        return env.readFile("run.log");
    }
    zvtest::TestEnv env;
    int logUnit = 0;
};

TEST_F(LineOut, LogStateRoutesTerminalLines) {
    ErrText err;
    // Before any QVSLOG call a terminal line reaches only the screen; "l" sends such lines only to
    // the log and "b" to both. Both copies gain one leading blank and lose trailing blanks, an
    // all-blank line becomes "  ", and log lines end in CR LF.
    QVTOW("t", 0, "x", "screen only", err);
    QVSLOG(true, logUnit, "l", err);
    QVTOW("t", 0, "x", "log only", err);
    QVSLOG(true, logUnit, "b", err);
    QVTOW("t", 0, "x", "both   ", err);
    QVTOW("t", 0, "x", "     ", err);
    EXPECT_EQ(trim(err), "");
    EXPECT_EQ(env.con.lines, (Lines{" screen only", " both", "  "}));
    EXPECT_EQ(log(), " log only\r\n both\r\n  \r\n");
}

TEST_F(LineOut, LogRefusesLineWiderThanItsTag) {
    ErrText err;
    QVSLOG(true, logUnit, "b", err);
    std::string s80(80, 'z');
    // In state "b" the screen copy is written, then the log copy is refused, so the error follows
    // the line on screen and the log never holds it.
    QVTOW("t", 0, "x", ChView(s80), err);
    EXPECT_EQ(trim(err), "E - Character string too long");
    ASSERT_FALSE(env.con.lines.empty());
    EXPECT_EQ(env.con.lines[0], " " + s80);  // the screen copy came first
    EXPECT_EQ(env.con.lines.back(), "   (E - Character string too long)");
    EXPECT_EQ(log().find(s80), std::string::npos);
}

TEST_F(LineOut, FileLinesAndCodes) {
    ErrText err;
    // Code "f" writes an all-blank line as one blank; "u" writes the text with no leading blank on
    // a file unit but with one on unit 0, the terminal.
    QVTOW("f", logUnit, "a", "   ", err);
    QVTOW("u", logUnit, "a", "to unit", err);
    QVTOW("u", 0, "x", "to terminal", err);
    EXPECT_EQ(trim(err), "");
    EXPECT_EQ(log(), " \r\nto unit\r\n");
    EXPECT_EQ(env.con.lines, Lines{" to terminal"});

    ErrText e1;
    QVTOW("q", 0, "x", "x", e1);
    EXPECT_EQ(trim(e1), "E-Unexpected ACT");
    ErrText e2;
    QVTOW("t", 0, "y", "x", e2);
    EXPECT_EQ(trim(e2), "E-Unexpected SPACE");
    ErrText e3;
    QVTOW("f", 5, "a", "x", e3);
    EXPECT_EQ(trim(e3), "E - LUNIT does not exist");
}

TEST_F(LineOut, FailedScreenWriteIsReported) {
    ErrText err;
    // The error report with its IOSTAT line then takes the first two screen lines.
    env.con.failWrites = 1;
    QVTOW("t", 0, "x", "lost", err);
    EXPECT_EQ(trim(err), "E-WRITE ERROR in QVTOW");
    EXPECT_EQ(env.con.lines[0], "   **ERROR during write to unit *");
    EXPECT_EQ(env.con.lines[1], "      (IOSTAT value is           5.)");
}

TEST_F(LineOut, PlainWriter) {
    // QVTOL takes no error text: bad codes and the unconnected unit 5 produce no output.
    QVTOL("b", logUnit, "x", "nothing");
    QVTOL("t", 0, "q", "nothing");
    QVTOL("u", 0, "x", "term");
    QVTOL("f", logUnit, "a", "file");
    QVTOL("f", 5, "a", "nowhere");  // not connected: ignored
    EXPECT_EQ(env.con.lines, Lines{" term"});
    EXPECT_EQ(log(), "file\r\n");
    ErrText err;
    qvcpmt(err);
    EXPECT_EQ(env.con.lines, (Lines{" term", "  ", "  "}));
}

}  // namespace
