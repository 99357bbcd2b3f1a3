// End of run, and the file-name echo it uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/formatter.h"
#include "runctl/lineout.h"
#include "runctl/logfile.h"
#include "runctl/runend.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"
#include "support/faildisk.h"
#include "support/testenv.h"

using namespace zv;
using zvtest::trim;

namespace {

using Lines = std::vector<std::string>;

class RunEndTest : public ::testing::Test {
protected:
    zvtest::TestEnv env;
    ErrText err;

    void SetUp() override { env.startState(); }

    int openFile(const std::string& name, ChView status = "nwk") {
        int u = 0;
        QVUNIT("new", u, err);
        EXPECT_TRUE(openOn(u, name, status)) << name;
        return u;
    }
    bool openOn(int u, const std::string& name, ChView status) {
        bool opened = false;
        int used = 0;
        OPSEQ(u, ChView(name), status, "formatted", 0, used, opened, err);
        return opened;
    }
    // Runs the end of run and returns its exit code.
    int endRun(ChView finalErr) {
        env.con.clear();
        try {
            QVENDR(finalErr);
        } catch (const zvtest::StopCalled& s) {
            return s.code;
        }
        return -1;
    }
    void warn(int n) { QVWCNT("st", n); }
};

TEST_F(RunEndTest, CleanEnd) {
    EXPECT_EQ(endRun(""), 0);
    EXPECT_EQ(env.con.lines, (Lines{"  ", "  (The program has completed without error.)", "  "}));
    bool ended = false;
    QVEND(ended);
    EXPECT_TRUE(ended);
}

TEST_F(RunEndTest, ErrorEnd) {
    EXPECT_EQ(endRun("E-Fatal error at start of QVTOG"), 1);
    EXPECT_EQ(env.con.lines, (Lines{"  ", "  (The program terminated with an error.)", "  "}));
}

TEST_F(RunEndTest, WarningLines) {
    struct Case {
        int count;
        const char* final;
        bool infoFile;
        Lines want;
        int code;
    };
    const Case cases[] = {
        {3, "", false,
         {"  ", "  (The program has completed without error.)", "  (There were         3 warnings.)",
          "  (If you have a LOG file, search for '%%W' to see them.)", "  "},
         0},
        {1, "W-Duplicate headers", false,
         {"  ", "  (The program has completed without error.)", "  (There were         1 warnings.)",
          "  (If you have a LOG file, search for '%%W' to see them.)", "  (The last was:",
          "   'Duplicate headers')", "  "},
         0},
        {0, "W-Duplicate headers", false, {"  ", "  (The program has completed without error.)", "  "}, 0},
        {2, "W-", true,
         {"  ", "  (The program has completed without error.)", "  (There were         2 warnings.)",
          "  (If you have a LOG file, search for '%%W' to see them.)",
          "  (Alternatively, search the Information file for '%%W'.)", "  (The last was:", "   ' ')", "  "},
         0},
        {1, "E-Bad", false,
         {"  ", "  (The program terminated with an error.)", "  (There were         1 warnings.)",
          "  (If you have a LOG file, search for '%%W' to see them.)", "  "},
         1},
    };
    for (const Case& c : cases) {
        env.startState();
        warn(c.count);
        QVSPCH(c.infoFile ? ChView("T") : ChView(" "));
        EXPECT_EQ(endRun(ChView(c.final, std::char_traits<char>::length(c.final))), c.code) << c.final;
        EXPECT_EQ(env.con.lines, c.want) << c.count << c.final;
    }
}

TEST_F(RunEndTest, LogOnlyRunShowsFinalLinesAndEndsTheLog) {
    const int log = openFile("run.log");
    QVSLOG(true, log, "l", err);
    QVTO("Hello log", err);
    ASSERT_TRUE(err.blank());
    EXPECT_TRUE(env.con.lines.empty());

    EXPECT_EQ(endRun(""), 0);
    EXPECT_EQ(env.con.lines, (Lines{"  ", "  (The program has completed without error.)", "  ", "  ",
                                    " (Output has also been written to log file 'run.log'.)"}));
    EXPECT_EQ(env.readFile("run.log"),
              " Hello log\r\n  \r\n  (The program has completed without error.)\r\n  \r\n"
              "  \r\n  This run ended at 14:05:03 on 09-JUL-98\r\n");
}

TEST_F(RunEndTest, NoLogMeansNoTrailer) {
    const int log = openFile("run.log");
    QVSLOG(true, log, "b", err);
    QVSLOG(false, log, " ", err);
    EXPECT_EQ(endRun(""), 0);
    EXPECT_EQ(env.readFile("run.log"), "");
}

TEST_F(RunEndTest, ClosesStoredInputAndInputStoringFiles) {
    env.writeFile("answers.sti", "bat\r\n");
    const int sti = openFile("answers.sti", "old");
    const int sif = openFile("copy.sif");
    QVSSTI("a", sti, err);
    QVSSIF(true, sif);
    EXPECT_EQ(endRun(""), 0);
    EXPECT_TRUE(env.exists("answers.sti"));
    EXPECT_TRUE(env.exists("copy.sif"));
    EXPECT_EQ(env.con.lines,
              (Lines{"  ", " (Inputs are stored on file 'copy.sif'.)", "  ",
                     "  (The program has completed without error.)", "  "}));
}

TEST_F(RunEndTest, ErrorWhileClosingFailsTheRun) {
    // The stored-input unit holds no file: its rewind fails.
    int sti = 0;
    QVUNIT("new", sti, err);
    QVSSTI("u", sti, err);
    const int rpt = openFile("run.rpt");
    QVSRPT(true, rpt);
    EXPECT_EQ(endRun(""), 1);
    ASSERT_GE(env.con.lines.size(), 3u);
    EXPECT_EQ(env.con.lines[env.con.lines.size() - 2], "  (The program terminated with an error.)");
    EXPECT_EQ(env.readFile("run.rpt"), "Status = error\r\nError = E-ERROR REWINDING FILE\r\n");
}

TEST_F(RunEndTest, ReportFileStatus) {
    const int rpt = openFile("run.rpt");
    QVSRPT(true, rpt);
    EXPECT_EQ(endRun("W-Only a warning"), 0);
    EXPECT_EQ(env.readFile("run.rpt"), "Status = ok\r\n");

    env.startState();
    const int rpt2 = openFile("run2.rpt");
    QVSRPT(true, rpt2);
    EXPECT_EQ(endRun("E-Something failed"), 1);
    EXPECT_EQ(env.readFile("run2.rpt"), "Status = error\r\nError = E-Something failed\r\n");
}

// The data of every file still open must reach the disk: a file the end of
// the run cannot write out fails the run before its final status is shown,
// and a file whose close at the process stop fails turns the exit code to 1.
TEST_F(RunEndTest, DataThatCannotBeWrittenFailTheRun) {
    zvtest::FullDisk full("data.txt", 0);
    const int data = openFile("data.txt");
    ASSERT_EQ(plat::writeLine(data, "a line that stays in the buffer"), 0);
    const int rpt = openFile("run.rpt");
    QVSRPT(true, rpt);
    EXPECT_EQ(endRun(""), 1);
    const std::string screen = env.con.text();
    EXPECT_NE(screen.find("   ** ERROR during write to unit number"), std::string::npos) << screen;
    EXPECT_NE(screen.find("   (Not all data could be written to file 'data.txt'.)"), std::string::npos) << screen;
    EXPECT_LT(screen.find("data.txt"), screen.find("(The program terminated with an error.)")) << screen;
    EXPECT_EQ(env.readFile("run.rpt"), "Status = error\r\nError = E-WRITE ERROR\r\n");
}

// The log and the report take their last lines at the very end; a disk that
// runs full just then fails the run, and the screen, which shows how the run
// ended only after them, never says it completed without error.
TEST_F(RunEndTest, LogOrReportThatCannotTakeTheLastLinesFailsTheRun) {
    struct Case {
        const char* full;  // the file whose last lines cannot be written
        off_t room;        // bytes it can still take: the lines written before the end
        const char* report;
    };
    const Case cases[] = {
        {"run.log", 12, "Status = error\r\nError = E-WRITE ERROR\r\n"},
        {"run.rpt", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full);
        env.startState();
        zvtest::FullDisk full(c.full, c.room);
        const int log = openFile("run.log");
        QVSLOG(true, log, "l", err);
        QVTO("Hello log", err);
        const int rpt = openFile("run.rpt");
        QVSRPT(true, rpt);
        ASSERT_TRUE(err.blank());

        EXPECT_EQ(endRun(""), 1);
        EXPECT_GT(full.failures, 0);
        const std::string screen = env.con.text();
        const auto failure = screen.find("(Not all data could be written to file '" + std::string(c.full) + "'.)");
        EXPECT_NE(failure, std::string::npos) << screen;
        EXPECT_LT(failure, screen.find("(The program terminated with an error.)")) << screen;
        EXPECT_EQ(screen.find("completed without error"), std::string::npos) << screen;
        // A log that could not take its last lines is not named as holding
        // the output; one that took them before the report failed ends as
        // the screen does.
        const bool logFailed = std::string(c.full) == "run.log";
        EXPECT_EQ(screen.find("(Output has also been written to log file") == std::string::npos, logFailed) << screen;
        const std::string logText = env.readFile("run.log");
        EXPECT_EQ(logText.find("This run ended") == std::string::npos, logFailed) << logText;
        EXPECT_EQ(logText.find("completed without error"), std::string::npos) << logText;
        if (c.report != nullptr) {
            EXPECT_EQ(env.readFile("run.rpt"), c.report);
        }
    }
}

// A report that runs full in its status line never reads "Status = ok" for
// a run that fails: what of that line fitted is cut off again, and the
// report keeps the lines before it.  The disk takes what fits of a write,
// as a full one does, so a line end alone can be what is missing.
TEST_F(RunEndTest, ReportFullInItsStatusLineDoesNotSayOk) {
    const std::string head = "[Result]\r\n";
    const std::string status = "Status = ok\r\n";
    for (std::size_t room = head.size(); room <= head.size() + status.size(); ++room) {
        SCOPED_TRACE(room);
        env.startState();
        zvtest::FullDisk full("run.rpt", static_cast<off_t>(room));
        full.partial = true;
        const int rpt = openFile("run.rpt");
        QVSRPT(true, rpt);
        QVTOL("f", rpt, "a", "[Result]");
        const bool fits = room == head.size() + status.size();
        EXPECT_EQ(endRun(""), fits ? 0 : 1);
        EXPECT_EQ(env.readFile("run.rpt"), fits ? head + status : head);
        const std::string screen = env.con.text();
        EXPECT_EQ(screen.find("completed without error") != std::string::npos, fits) << screen;
        EXPECT_EQ(screen.find("(Not all data could be written to file 'run.rpt'.)") != std::string::npos, !fits)
            << screen;
    }
}

// A log that runs full in its last lines never ends with "completed without
// error" for a run that fails: what of those lines fitted is cut off again,
// and the log keeps the lines of the run before them.
TEST_F(RunEndTest, LogFullInItsLastLinesHoldsNoEnding) {
    const std::string head = " Hello log\r\n";
    const std::string ending =
        "  \r\n  (The program has completed without error.)\r\n  \r\n"
        "  \r\n  This run ended at 14:05:03 on 09-JUL-98\r\n";
    for (std::size_t room = head.size(); room <= head.size() + ending.size(); ++room) {
        SCOPED_TRACE(room);
        env.startState();
        zvtest::FullDisk full("run.log", static_cast<off_t>(room));
        full.partial = true;
        const int log = openFile("run.log");
        QVSLOG(true, log, "l", err);
        QVTO("Hello log", err);
        ASSERT_TRUE(err.blank());
        const bool fits = room == head.size() + ending.size();
        EXPECT_EQ(endRun(""), fits ? 0 : 1);
        EXPECT_EQ(env.readFile("run.log"), fits ? head + ending : head);
        const std::string screen = env.con.text();
        EXPECT_EQ(screen.find("completed without error") != std::string::npos, fits) << screen;
        EXPECT_EQ(screen.find("(Output has also been written to log file") != std::string::npos, fits) << screen;
    }
}

// The run's output file goes when the run fails, wherever it failed, also
// after the program closed and kept it; a successful run keeps it, and
// nothing but that very file is removed.
class RunOutputTest : public RunEndTest {
protected:
    // Opens the output as a program does and registers it; `keep` names it
    // as kept and closes it, as exit does.
    void makeOutput(const std::string& name, bool named, bool keep) {
        int u = 0;
        QVUNIT("new", u, err);
        setRunOutput(u, named ? ChView("Deleted new file") : ChView(" Output deleted."), named);
        ASSERT_TRUE(openOn(u, name, "new"));
        ASSERT_EQ(plat::writeLine(u, "what the run made"), 0);
        if (keep) {
            markRunOutputNaming();
            QVIEFN(0, u, "New file is", err);
            CLSEQ(u, "keep", err);
        }
        ASSERT_TRUE(err.blank());
    }
    std::size_t lineAt(const std::string& text) const {
        const auto& lines = env.con.lines;
        return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), text) - lines.begin());
    }
};

TEST_F(RunOutputTest, GoesOnlyWhenTheRunFails) {
    struct Case {
        const char* final;
        bool named;
        bool keep;  // closed by the program before the end of run
        int code;
        bool left;
        const char* note;  // shown before the final status line
    };
    const Case cases[] = {
        {"", true, true, 0, true, nullptr},
        {"W-Only a warning", false, false, 0, true, nullptr},
        {"E-Failed late", true, true, 1, false, " (Deleted new file 'out.txt'.)"},
        {"E-Failed late", false, true, 1, false, "  Output deleted."},
        {"E-Failed late", false, false, 1, false, "  Output deleted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.final);
        env.startState();
        makeOutput("out.txt", c.named, c.keep);
        EXPECT_EQ(endRun(ChView(c.final, std::char_traits<char>::length(c.final))), c.code);
        EXPECT_EQ(env.exists("out.txt"), c.left);
        if (c.note == nullptr) {
            EXPECT_EQ(env.con.text().find("eleted"), std::string::npos) << env.con.text();
        } else {
            EXPECT_LT(lineAt(c.note), lineAt("  (The program terminated with an error.)")) << env.con.text();
            EXPECT_LT(lineAt("  (The program terminated with an error.)"), env.con.lines.size());
        }
    }
}

TEST_F(RunOutputTest, OnlyThatVeryFileGoes) {
    // Deleted by the program already: nothing more is said.
    makeOutput("out.txt", true, false);
    CLSEQ(runOutput().unit, "delete", err);
    EXPECT_EQ(endRun("E-Failed"), 1);
    EXPECT_EQ(env.con.text().find("Deleted"), std::string::npos) << env.con.text();

    // A file of that name that is another file now stays.
    env.startState();
    env.writeFile("other.txt", "not the run's\n");
    makeOutput("out.txt", true, true);
    ASSERT_EQ(std::rename("other.txt", "out.txt"), 0);
    EXPECT_EQ(endRun("E-Failed"), 1);
    EXPECT_EQ(env.readFile("out.txt"), "not the run's\n");
    EXPECT_EQ(env.con.text().find("Deleted"), std::string::npos) << env.con.text();

    // A run that fails does not remove the output an earlier run kept.
    env.startState();
    makeOutput("kept.txt", true, true);
    EXPECT_EQ(endRun(""), 0);
    env.startState();
    EXPECT_EQ(endRun("E-Failed"), 1);
    EXPECT_TRUE(env.exists("kept.txt"));
}

// Every late step of the end of run failing in turn, after exit kept the
// output: the run fails, the output goes, and no line of the screen, the
// log or the report says the run completed or names the log as holding
// the output.  A log or report whose ending would claim a success is cut
// back to the lines before it, whichever step failed.
TEST_F(RunOutputTest, EveryLateStepFailingInTurn) {
    enum class LogEnd { Ok, Error, Cut };
    struct Case {
        const char* step;
        const char* file;  // the file that fails
        off_t room;        // bytes it takes (-1: all)
        int closeError;
        int code;
        LogEnd log;
        const char* report;
        const char* said;  // the screen line that tells the failure
    };
    const Case cases[] = {
        {"none", "none", -1, 0, 0, LogEnd::Ok, "[Result]\r\nStatus = ok\r\n", nullptr},
        {"log written out", "run.log", 61, 0, 1, LogEnd::Cut, "[Result]\r\nStatus = error\r\nError = E-WRITE ERROR\r\n",
         "(Not all data could be written to file 'run.log'.)"},
        {"log full right after the line naming the output", "run.log", 39, 0, 1, LogEnd::Cut,
         "[Result]\r\nStatus = error\r\nError = E-WRITE ERROR\r\n", "(Not all data could be written to file 'run.log'.)"},
        {"log closed", "run.log", -1, EIO, 1, LogEnd::Cut, "[Result]\r\n", "** ERROR closing file 'run.log'"},
        {"report written out", "run.rpt", 10, 0, 1, LogEnd::Error, "[Result]\r\n",
         "(Not all data could be written to file 'run.rpt'.)"},
        {"report closed", "run.rpt", -1, EIO, 1, LogEnd::Error, "[Result]\r\n", "** ERROR closing file 'run.rpt'"},
        {"input-storing file closed", "run.sif", -1, EIO, 1, LogEnd::Error, nullptr, "** ERROR closing file"},
        {"old file closed", "old.dat", -1, EIO, 1, LogEnd::Error,
         "[Result]\r\nStatus = error\r\nError = E-Error closing file at the end of the run\r\n",
         "** ERROR closing file 'old.dat' at the end of the run."},
        {"other file written out", "data.txt", 0, 0, 1, LogEnd::Error,
         "[Result]\r\nStatus = error\r\nError = E-WRITE ERROR\r\n",
         "(Not all data could be written to file 'data.txt'.)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        env.startState();
        for (const char* name : {"run.log", "run.rpt", "run.sif", "old.dat", "data.txt", "out.txt"}) std::remove(name);
        zvtest::FullDisk disk(c.file, c.room < 0 ? off_t(1) << 40 : c.room);
        disk.closeError = c.closeError;
        disk.partial = true;  // a full log holds the lines that fit
        const int log = openFile("run.log");
        QVSLOG(true, log, "b", err);
        QVTO("Hello", err);
        const int rpt = openFile("run.rpt");
        QVSRPT(true, rpt);
        QVTOL("f", rpt, "a", "[Result]");
        QVSSIF(true, openFile("run.sif"));
        openFile("old.dat");
        ASSERT_EQ(plat::writeLine(openFile("data.txt"), "held"), 0);
        makeOutput("out.txt", true, true);

        EXPECT_EQ(endRun(""), c.code);
        const std::string screen = env.con.text();
        const std::string logText = env.readFile("run.log");
        EXPECT_EQ(env.exists("out.txt"), c.code == 0) << screen;
        const bool ok = c.code == 0;
        EXPECT_EQ(screen.find("completed without error") != std::string::npos, ok) << screen;
        EXPECT_EQ(screen.find("(Output has also been written to log file") != std::string::npos, c.log != LogEnd::Cut)
            << screen;
        EXPECT_EQ(logText.find("completed without error") != std::string::npos, c.log == LogEnd::Ok) << logText;
        EXPECT_EQ(logText.find("terminated with an error") != std::string::npos, c.log == LogEnd::Error) << logText;
        EXPECT_EQ(logText.find(" This run ended") != std::string::npos, c.log != LogEnd::Cut) << logText;
        // A log cut back ends before the line that named the output as kept.
        if (c.log == LogEnd::Cut) {
            EXPECT_EQ(logText, " Hello\r\n");
        }
        // A log that ends as the screen does tells the output's removal too.
        if (c.log == LogEnd::Error) {
            EXPECT_NE(logText.find(" (Deleted new file 'out.txt'.)"), std::string::npos) << logText;
        }
        if (c.report != nullptr) {
            EXPECT_EQ(env.readFile("run.rpt"), c.report);
        }
        if (!ok) {
            EXPECT_EQ(env.readFile("run.rpt").find("Status = ok"), std::string::npos);
            const auto said = screen.find(c.said);
            EXPECT_NE(said, std::string::npos) << screen;
            EXPECT_LT(said, screen.find("(Deleted new file 'out.txt'.)")) << screen;
            EXPECT_LT(lineAt(" (Deleted new file 'out.txt'.)"), lineAt("  (The program terminated with an error.)"))
                << screen;
        }
    }
}

// Files put under the names of the log, the report and the output during a
// run that fails at its end are left as they are: the run's own log and
// report are cut back through their own files, and its output stays where
// it was moved (it is not under its name any more).
TEST_F(RunOutputTest, FilesSwappedUnderTheNamesAreLeftAlone) {
    const char* const names[] = {"run.log", "run.rpt", "out.txt"};
    zvtest::FullDisk disk("run.rpt", off_t(1) << 40);
    disk.closeError = EIO;
    const int log = openFile("run.log");
    QVSLOG(true, log, "b", err);
    QVTO("Hello", err);
    QVSRPT(true, openFile("run.rpt"));
    makeOutput("out.txt", true, false);
    for (const char* name : names) {
        ASSERT_EQ(std::rename(name, (std::string("moved.") + name).c_str()), 0);
        env.writeFile(name, std::string("another's ") + name + "\n");
    }
    EXPECT_EQ(endRun(""), 1);
    for (const char* name : names) EXPECT_EQ(env.readFile(name), std::string("another's ") + name + "\n");
    EXPECT_EQ(env.readFile("moved.run.rpt"), "");
    const std::string logText = env.readFile("moved.run.log");
    EXPECT_EQ(logText.find("completed without error"), std::string::npos) << logText;
    EXPECT_TRUE(env.exists("moved.out.txt"));
    EXPECT_EQ(env.con.text().find("Deleted"), std::string::npos) << env.con.text();
}

// Someone removes the output after the program closed and kept it, and makes
// a file of that name: the failed end of run leaves that file, and says no
// deletion.  A file system that gives a freed inode number out again at once
// (as ext4 does) would give the new file the output's device and inode, were
// the output not still held open; the test makes new files until one has the
// output's number, or a few tries found none (a file system that does not
// reuse numbers so soon cannot show the fault).
TEST_F(RunOutputTest, FileMadeUnderTheNameAfterTheCloseStays) {
    makeOutput("out.txt", true, true);
    const plat::FileId own = runOutput().id;
    ASSERT_TRUE(own.onDisk);
    for (int i = 0; i < 64; ++i) {
        ASSERT_EQ(std::remove("out.txt"), 0);
        env.writeFile("out.txt", "another's out.txt\n");
        const plat::FileId now = plat::fileId("out.txt");
        if (now.dev == own.dev && now.ino == own.ino) break;
    }
    EXPECT_EQ(endRun("E-Failed late"), 1);
    EXPECT_EQ(env.readFile("out.txt"), "another's out.txt\n");
    EXPECT_EQ(env.con.text().find("Deleted"), std::string::npos) << env.con.text();
}

// A run at its last descriptor cannot hold its output: the output is refused
// as an open that fails, with the status that says why, and the file made
// for it goes; the run has no output for its end to remove.  An old file of
// the name went before, as for any new file.
TEST_F(RunOutputTest, AnOutputThatCannotBeHeldDoesNotOpen) {
    env.writeFile("out.txt", "an old file\n");
    zvtest::NamesDisk disk;
    disk.dupError = EMFILE;
    int u = 0;
    QVUNIT("new", u, err);
    setRunOutput(u, "Deleted new file", true);
    EXPECT_FALSE(openOn(u, "out.txt", "new"));
    EXPECT_TRUE(err.blank());
    const std::string screen = env.con.text();
    EXPECT_LT(screen.find("(Existing file 'out.txt' has been deleted.)"), screen.find("(IOSTAT value is 24.)"))
        << screen;
    EXPECT_FALSE(plat::isConnected(u));
    EXPECT_FALSE(env.exists("out.txt"));
    EXPECT_TRUE(runOutput().name.empty());
    // Only the output is held so: any other new file opens.
    openFile("other.txt");
    env.writeFile("out.txt", "another's\n");
    EXPECT_EQ(endRun("E-Failed"), 1);
    EXPECT_EQ(env.readFile("out.txt"), "another's\n");
    EXPECT_EQ(env.con.text().find("Deleted"), std::string::npos) << env.con.text();
}

// A removal of the output that fails is said, and no line claims it.
TEST_F(RunOutputTest, ARemovalThatFailsIsSaid) {
    makeOutput("out.txt", true, true);
    zvtest::NamesDisk disk;
    disk.unlinkError = EACCES;
    EXPECT_EQ(endRun("E-Failed late"), 1);
    const std::string screen = env.con.text();
    EXPECT_LT(screen.find("** ERROR deleting file 'out.txt' at the end of the run."),
              screen.find("(The program terminated with an error.)"))
        << screen;
    EXPECT_EQ(screen.find("Deleted"), std::string::npos) << screen;
    EXPECT_TRUE(env.exists("out.txt"));
}

// A cut back that fails is said, and the run fails.
TEST_F(RunOutputTest, CutBackThatFailsIsSaid) {
    zvtest::FullDisk disk("run.rpt", off_t(1) << 40);
    disk.closeError = EIO;
    disk.cutError = EIO;
    QVSRPT(true, openFile("run.rpt"));
    EXPECT_EQ(endRun(""), 1);
    const std::string screen = env.con.text();
    EXPECT_LT(screen.find("** ERROR cutting back file 'run.rpt' at the end of the run."),
              screen.find("(The program terminated with an error.)"))
        << screen;
}

class FileNameEchoTest : public RunEndTest {};

TEST_F(FileNameEchoTest, OneOrTwoLinesByLength) {
    const std::string label(45, 'L');
    const std::string shortName = std::string(16, 'n') + ".txt";  // 20
    const std::string longName = std::string(26, 'm') + ".txt";   // 30
    const int a = openFile(shortName);
    const int b = openFile(longName);
    env.con.clear();
    QVIEFN(0, a, ChView(label), err);
    QVIEFN(0, b, ChView(label), err);
    EXPECT_TRUE(err.blank());
    EXPECT_EQ(env.con.lines, (Lines{"  ", " (" + label + " '" + shortName + "'.)", "  ", " (" + label,
                                    "  '" + longName + "'.)"}));
}

TEST_F(FileNameEchoTest, IntoAFile) {
    const int out = openFile("out.txt");
    const int a = openFile("a.txt");
    QVIEFN(out, a, "Opened new file", err);
    // 66 + 5 fits the terminal's 71, but not with the 2 of "! " in a file.
    const std::string label(66, 'x');
    QVIEFN(out, a, ChView(label), err);
    QVIEFN(0, a, ChView(label), err);
    EXPECT_TRUE(err.blank());
    CLFILE(out, "keep", err);
    EXPECT_EQ(env.readFile("out.txt"),
              "  \r\n ! (Opened new file 'a.txt'.)\r\n  \r\n ! (" + label + "\r\n ! 'a.txt'.)\r\n");
    EXPECT_EQ(env.con.lines.back(), " (" + label + " 'a.txt'.)");
}

TEST_F(FileNameEchoTest, InquireError) {
    int u = 0;
    QVUNIT("new", u, err);
    QVIEFN(0, u, "Label", err);
    EXPECT_EQ(trim(err), "E-INQUIRE ERROR");
    ASSERT_GE(env.con.lines.size(), 3u);
    EXPECT_EQ(env.con.lines[1], "    ** INQUIRE ERROR on unit number     " + std::to_string(u));

    env.con.clear();
    err = "E-Pending";
    QVIEFN(0, u, "Label", err);
    EXPECT_EQ(trim(err), "E-Pending");
    EXPECT_TRUE(env.con.lines.empty());
}

}  // namespace
