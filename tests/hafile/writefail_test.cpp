// Header array files whose data cannot all be written: the failure is
// reported as a failed write, never as success, whether the file is closed
// by the program or left to the end of the run.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "hafile/matrix.h"
#include "hafile_fixture.h"
#include "runctl/runend.h"
#include "support/faildisk.h"

using namespace zv;
using hatest::HaFileTest;

namespace {

// An array of 500 reals: small enough to stay in the write buffer (large
// blocks of values are written before their writer returns).
void writeSmallArray(int unit, zv::ChView header, ChRef err) {
    const std::vector<float> v(500, 2.5f);
    PUTRV(unit, header, v, 500, 1, 50, 10, "small", err);
}

}  // namespace

TEST_F(HaFileTest, CloseOfAFileWhoseLastDataCannotBeWrittenIsAWriteError) {
    zvtest::FullDisk full("w.har", 1);  // room for the file mark only
    ASSERT_TRUE(open("w.har", "new"));
    writeSmallArray(unit, "AAAA", err);
    writeSmallArray(unit, "BBBB", err);
    ASSERT_EQ(errText(), "");
    env.con.clear();
    CLSEQ(unit, "keep", err);
    EXPECT_EQ(errText(), "E-WRITE ERROR");
    EXPECT_TRUE(screenHas("  ** ERROR during write to unit number"));
    EXPECT_TRUE(screenHas(" Is the disk full?"));
    EXPECT_TRUE(screenHas("(Not all data could be written to file 'w.har'.)"));
    EXPECT_TRUE(screenHas("(ERROR RETURN FROM ROUTINE: CLSEQ"));
    EXPECT_FALSE(screenHas("REWINDING"));
}

// The fault made for real: a file-size limit (with its signal ignored, so
// that the write fails instead of killing the process), in a child process.
// Without the checks the run said it had completed without error and left
// the file short.
TEST_F(HaFileTest, FileSizeLimitFailsTheRunWithOrWithoutAClose) {
    for (const bool closeFirst : {true, false}) {
        SCOPED_TRACE(closeFirst ? "closed by the program" : "left open to the end of the run");
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int code = 99;
            try {
                // An array of 100,000 reals reaches the file; the limit then
                // leaves no room for the next array, still in the buffer.
                if (!open("big.har", "new")) ::_exit(98);
                const std::vector<float> v(100000, 1.5f);
                PUTRV(unit, "BIG ", v, 100000, 1, 1000, 100, "large", err);
                if (!err.blank()) ::_exit(97);
                const auto size = static_cast<rlim_t>(std::filesystem::file_size("big.har"));
                rlimit limit{size + 8, size + 8};
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 || ::signal(SIGXFSZ, SIG_IGN) == SIG_ERR) ::_exit(77);
                writeSmallArray(unit, "SMAL", err);
                if (!err.blank()) ::_exit(96);
                if (closeFirst) CLSEQ(unit, "keep", err);
                QVENDR(err);
            } catch (const zvtest::StopCalled& s) {
                code = s.code;
            }
            std::ofstream("screen.txt") << env.con.text();
            ::_exit(code);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "a file-size limit cannot be set here";
        EXPECT_EQ(WEXITSTATUS(status), 1);
        const std::string screen = env.readFile("screen.txt");
        EXPECT_NE(screen.find("  ** ERROR during write to unit number"), std::string::npos) << screen;
        EXPECT_NE(screen.find("(Not all data could be written to file 'big.har'.)"), std::string::npos) << screen;
        EXPECT_NE(screen.find("(The program terminated with an error.)"), std::string::npos) << screen;
        EXPECT_EQ(screen.find("completed without error"), std::string::npos) << screen;
        EXPECT_EQ(screen.find("REWINDING"), std::string::npos) << screen;
    }
}

// A file that is to be deleted loses nothing when its last data cannot be
// written: the close deletes it without a write error, whether an error is
// pending or not.  Before, the failed write kept the close from deleting it
// and a half-written file stayed behind.
TEST_F(HaFileTest, DeleteOnCloseOfAFileWhoseLastDataCannotBeWrittenStillDeletesIt) {
    for (const std::string pending : {"", "E-Earlier error"}) {
        SCOPED_TRACE(pending.empty() ? "no error pending" : "an error pending");
        zvtest::FullDisk full("d.har", 1);  // room for the file mark only
        ASSERT_TRUE(open("d.har", "new"));
        writeSmallArray(unit, "AAAA", err);
        ASSERT_EQ(errText(), "");
        err = zv::ChView(pending);
        env.con.clear();
        CLSEQ(unit, "delete", err);
        EXPECT_EQ(errText(), pending);
        EXPECT_FALSE(std::filesystem::exists("d.har"));
        EXPECT_FALSE(plat::isConnected(unit));
        EXPECT_FALSE(screenHas("ERROR")) << env.con.text();
        err = " ";
    }
}
