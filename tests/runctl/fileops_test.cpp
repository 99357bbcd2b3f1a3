/*
 * Tests the sequential-file routines on the one unit held by the zvtest::UnitTest fixture. OPSEQ
 * and OPSEQN open, CLSEQ, CLFILE and closeKeepingError close, ENDSEQ moves to the end, QVREW
 * rewinds, QVBSP backspaces, and QVWERR and QVIOSM report. The helper open passes the fixture's
 * unit and err to OPSEQ, returns whether it opened and can hand back the record length used. tag
 * reads the unit's width tag through QVUNIT. Checks compare the files on disk, the console lines,
 * err and the unit's connection.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/iostat.h"
#include "platform/recfile.h"
#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"
#include "support/testenv.h"
#include "support/unitfixture.h"

using namespace zv;
using zvtest::trim;

namespace {

class FileOpsTest : public zvtest::UnitTest {
protected:
    // u starts at -1 so a caller can see that OPSEQ wrote it. The record-length cases show it
    // writes 0 even when it opens nothing.
    bool open(ChView name, ChView status, ChView form = "formatted", int recl = 0, int* used = nullptr) {
        bool opened = false;
        int u = -1;
        OPSEQ(unit, name, status, form, recl, u, opened, err);
        if (used) *used = u;
        return opened;
    }
    // QVUNIT fills the four characters with the unit's width tag, such as 'w80 ' or 'w999', which
    // the tests compare as a string.
    std::string tag() {
        Chars<4> a("w?");
        int u = unit;
        QVUNIT(a.ref(), u, err);
        return a.str();
    }
    // Matches a substring within any single console line, so indented or framed messages can be
    // checked by their words.
    bool screenHas(const std::string& s) const {
        return std::any_of(env.con.lines.begin(), env.con.lines.end(),
                           [&](const std::string& l) { return l.find(s) != std::string::npos; });
    }
    // Reads until readLine returns nonzero, ending each record with '|', so 'a|b|' shows both
    // records and their order.
    std::string readAll() {
        std::string all, line;
        while (plat::readLine(unit, line) == 0) all += line + "|";
        return all;
    }
};

// A new file written and kept holds the line ending in CR LF. The unit is left free and nothing is
// written to the console.
TEST_F(FileOpsTest, NewFileIsCreatedAndKept) {
    ASSERT_TRUE(open("out.txt", "new"));
    EXPECT_TRUE(err.blank());
    ASSERT_EQ(plat::writeLine(unit, "abc"), 0);
    CLSEQ(unit, "keep", err);
    EXPECT_TRUE(err.blank());
    EXPECT_FALSE(plat::isConnected(unit));
    EXPECT_EQ(env.readFile("out.txt"), "abc\r\n");
    EXPECT_TRUE(env.con.lines.empty());
}

// ChView(status, 3) takes exactly three characters. Both statuses delete the existing file with a
// note, and the reopened file starts empty.
TEST_F(FileOpsTest, NewOverExistingDeletesWithNote) {
    for (const char* status : {"new", "nwk"}) {
        env.writeFile("old.txt", "old content\r\n");
        env.con.clear();
        ASSERT_TRUE(open("old.txt", ChView(status, 3))) << status;
        EXPECT_TRUE(screenHas("(Existing file 'old.txt' has been deleted.)")) << status;
        CLFILE(unit, "keep", err);
        EXPECT_EQ(env.readFile("old.txt"), "") << status;
    }
}

// A symbolic link named as a new file gives way to a regular file, whether
// it leads to a file or to nothing: nothing is made or changed where it led.
TEST_F(FileOpsTest, NewOverSymbolicLinkReplacesTheLink) {
    std::filesystem::create_directory(env.dir / "elsewhere");
    env.writeFile("elsewhere/target.txt", "kept\r\n");
    std::filesystem::create_symlink("elsewhere/target.txt", env.dir / "to-file.txt");
    std::filesystem::create_symlink("elsewhere/missing.txt", env.dir / "to-nothing.txt");
    // For each link, the open deletes the link itself and makes a regular file in its place. The
    // file it led to keeps its contents, and the missing target is never created.
    for (const std::string name : {"to-file.txt", "to-nothing.txt"}) {
        env.con.clear();
        ASSERT_TRUE(open(ChView(name), "new")) << name;
        EXPECT_TRUE(screenHas("(Existing file '" + name + "' has been deleted.)")) << name;
        ASSERT_EQ(plat::writeLine(unit, "new"), 0);
        CLFILE(unit, "keep", err);
        EXPECT_TRUE(err.blank()) << name;
        EXPECT_FALSE(std::filesystem::is_symlink(env.dir / name)) << name;
        EXPECT_EQ(env.readFile(name), "new\r\n") << name;
    }
    EXPECT_EQ(env.readFile("elsewhere/target.txt"), "kept\r\n");
    EXPECT_FALSE(std::filesystem::exists(env.dir / "elsewhere/missing.txt"));
}

// Status words match in any case. A trailing blank, a short word, a padded form, an unknown form
// or a close word as status is refused with one error, and the unit stays unconnected.
TEST_F(FileOpsTest, StatusAndFormWords) {
    env.writeFile("in.txt", "a\r\nb\r\n");
    for (const char* status : {"OLD", "Old", "wRo"}) {
        // err is reset because it persists in the fixture across opens.
        err = "";
        EXPECT_TRUE(open("in.txt", ChView(status, 3), "FORMATTED")) << status;
        EXPECT_TRUE(err.blank());
        CLFILE(unit, "keep", err);
    }
    struct Bad {
        ChView status, form;
    };
    for (const Bad& b : {Bad{"old ", "formatted"}, Bad{"ol", "formatted"}, Bad{"old", "formatted "},
                         Bad{"old", "binary"}, Bad{"keep", "formatted"}}) {
        err = "";
        EXPECT_FALSE(open("in.txt", b.status, b.form));
        EXPECT_EQ(trim(err), "E-Unexpected STATUS or FORM");
        EXPECT_FALSE(plat::isConnected(unit));
    }
}

// 'old' opens for reading only, so a write fails. 'wro' writes from the start and, as the file
// shows, leaves nothing of the old records after it.
TEST_F(FileOpsTest, OldAndWroAreAtTheirStart) {
    env.writeFile("in.txt", "a\r\nb\r\n");
    ASSERT_TRUE(open("in.txt", "old"));
    EXPECT_EQ(readAll(), "a|b|");
    EXPECT_NE(plat::writeLine(unit, "x"), 0);  // read only
    CLFILE(unit, "keep", err);

    ASSERT_TRUE(open("in.txt", "wro"));
    EXPECT_EQ(plat::writeLine(unit, "c"), 0);  // overwrites from the start
    CLFILE(unit, "keep", err);
    EXPECT_EQ(env.readFile("in.txt"), "c\r\n");
}

// A missing old file fails with IOSTAT 2 and the library's message, but err stays blank. OPSEQN
// with its last flag true writes nothing at all.
TEST_F(FileOpsTest, FailedOpenReportsStatusButSetsNoError) {
    EXPECT_FALSE(open("missing.txt", "old"));
    EXPECT_TRUE(err.blank());
    EXPECT_TRUE(screenHas("     (IOSTAT value is 2.)"));
    EXPECT_TRUE(screenHas(" %% The I/O library's own error message is:"));

    env.con.clear();
    bool opened = true;
    int used = 0;
    OPSEQN(unit, "missing.txt", "wro", "formatted", 0, used, opened, true, err);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(env.con.lines.empty());  // quiet
    EXPECT_TRUE(err.blank());
}

// A name is used whole or not at all: a cut at its first illegal character
// could name, and for a new file replace, another file.
TEST_F(FileOpsTest, NameWithAnIllegalCharacterOpensNothing) {
    // 'my' and 'model' are what the refused names would shrink to if cut at their first illegal
    // character, so they must survive unchanged.
    env.writeFile("my", "keep\n");
    env.writeFile("model", "keep too\n");
    struct Case {
        const char* name;
        const char* status;
        char bad;
    } cases[] = {
        {"my file.dat", "new", ' '}, {"my file.dat", "old", ' '}, {"my file.dat", "wro", ' '},
        {"model+v2.har", "nwk", '+'}, {"model(2).har", "new", '('}, {" my", "new", ' '},
        {"my\tx", "new", '\t'},
    };
    for (const Case& c : cases) {
        env.con.clear();
        EXPECT_FALSE(open(ChView(c.name, std::strlen(c.name)), ChView(c.status, 3))) << c.name << c.status;
        EXPECT_TRUE(err.blank());
        EXPECT_FALSE(plat::isConnected(unit));
        // Each refusal reports the status that nameCharacterStatus gives for the offending
        // character.
        EXPECT_TRUE(screenHas("     (IOSTAT value is " + std::to_string(plat::nameCharacterStatus(c.bad)) + ".)"))
            << c.name;
        EXPECT_FALSE(screenHas("has been deleted")) << c.name;
    }
    EXPECT_EQ(env.readFile("my"), "keep\n");
    EXPECT_EQ(env.readFile("model"), "keep too\n");
    EXPECT_FALSE(env.exists("my file.dat"));
    EXPECT_FALSE(env.exists("model+v2.har"));

    // Trailing blanks are no part of a name; a blank name stays an empty one.
    ASSERT_TRUE(open("my   ", "old"));
    CLFILE(unit, "keep", err);
    EXPECT_FALSE(open("   ", "new"));
    EXPECT_TRUE(screenHas("(IOSTAT value is " + std::to_string(plat::IOS_BAD_NAME) + ".)"));
}

TEST_F(FileOpsTest, NamesWithFolders) {
    std::filesystem::create_directory(env.dir / "sub");
    ASSERT_TRUE(open("sub/f.txt", "new"));
    CLFILE(unit, "keep", err);
    EXPECT_TRUE(env.exists("sub/f.txt"));
}

TEST_F(FileOpsTest, RecordLengthAndWidthTag) {
    struct Case {
        ChView form;
        int asked, used;
        const char* tag;  // "w120" is the tag set before the open
        ChView name = "r.txt";
    };
    // A positive formatted length below 80 becomes 80, and lengths above 32000 become 32000. The
    // tag is 'w' plus the width capped at 999: 50 gives 80 and 'w80 ', 40000 gives 32000 and
    // 'w999'. A length of 0 or less, an unformatted file or a failed open gives 0 and leaves the
    // earlier 'w120'.
    const Case cases[] = {
        {"formatted", 50, 80, "w80 "},     {"formatted", 132, 132, "w132"},
        {"formatted", 999, 999, "w999"},   {"formatted", 1000, 1000, "w999"},
        {"formatted", 40000, 32000, "w999"}, {"formatted", 0, 0, "w120"},
        {"formatted", -3, 0, "w120"},      {"unformatted", 200, 0, "w120"},
        {"formatted", 132, 0, "w120", " r.txt"},  // not opened at all: no length, no tag
    };
    for (const Case& c : cases) {
        int u = unit;
        // The tag is reset to 'w120' before each case, so a case that sets no tag shows 'w120'.
        QVUNIT("w120", u, err);
        int used = -1;
        // Only the name with a leading blank is refused, and it is the one case expected to open
        // nothing.
        const bool legal = c.name[0] != ' ';
        ASSERT_EQ(open(c.name, "nwk", c.form, c.asked, &used), legal) << c.asked;
        EXPECT_EQ(used, c.used) << c.asked;
        EXPECT_EQ(tag(), c.tag) << c.asked;
        if (legal) CLFILE(unit, "delete", err);
    }
    // The record length is enforced by the file.
    int used = 0;
    // Asked for 50, the file gets 80: a line of 80 is written, while a line of 81 fails with a
    // positive status.
    ASSERT_TRUE(open("r.txt", "new", "formatted", 50, &used));
    EXPECT_EQ(plat::writeLine(unit, std::string(80, 'x')), 0);
    EXPECT_GT(plat::writeLine(unit, std::string(81, 'x')), 0);
    CLFILE(unit, "delete", err);
    EXPECT_TRUE(err.blank());
}

// An old formatted file still reports the asked length as used and as its tag, but is opened
// without a length limit, so a 300-character record reads whole.
TEST_F(FileOpsTest, OldFormattedFileStillGetsItsTag) {
    env.writeFile("in.txt", std::string(300, 'y') + "\r\n");
    int used = 0;
    ASSERT_TRUE(open("in.txt", "old", "formatted", 200, &used));
    EXPECT_EQ(used, 200);
    EXPECT_EQ(tag(), "w200");
    std::string line;
    EXPECT_EQ(plat::readLine(unit, line), 0);  // opened without the length
    EXPECT_EQ(line.size(), 300u);
}

// The unformatted file begins with the byte 0xFD before its records, and reopening it as old reads
// the record back.
TEST_F(FileOpsTest, RecordFilesCarryTheMark) {
    ASSERT_TRUE(open("r.bin", "new", "unformatted"));
    ASSERT_NE(plat::recordFile(unit), nullptr);
    ASSERT_EQ(plat::recordFile(unit)->writeRecord("ABCD", 4), 0);
    CLSEQ(unit, "keep", err);
    const std::string bytes = env.readFile("r.bin");
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFD);

    ASSERT_TRUE(open("r.bin", "old", "unformatted"));
    char buf[4] = {};
    EXPECT_EQ(plat::recordFile(unit)->readRecord(buf, 4), 0);
    EXPECT_EQ(std::string(buf, 4), "ABCD");
}

// The close on a way out keeps the file and leaves an earlier error as it is.
TEST_F(FileOpsTest, CloseOnTheWayOutKeepsTheFileAndTheEarlierError) {
    // With no earlier error and with one, closeKeepingError closes the unit, keeps the file and
    // leaves err as it was.
    for (const std::string earlier : {"", "E-EARLIER"}) {
        const std::string name = earlier.empty() ? "a.txt" : "b.txt";
        ASSERT_TRUE(open(ChView(name), "new"));
        ASSERT_EQ(plat::writeLine(unit, "kept"), 0);
        err = ChView(earlier);
        closeKeepingError(unit, "TEST", err);
        EXPECT_EQ(trim(err), earlier) << earlier;
        EXPECT_FALSE(plat::isConnected(unit)) << earlier;
        EXPECT_EQ(env.readFile(name), "kept\r\n") << earlier;
        // Reset to a blank so the next open starts with no pending error.
        err = " ";
    }
}

// ENDSEQ on a formatted wro file moves past the last record, so 'd' follows c. For the unformatted
// file the type word HEADER is accepted, and after rewinding, the second record read is the one
// appended.
TEST_F(FileOpsTest, EndSeqAppendsAfterTheLastRecord) {
    env.writeFile("t.txt", "a\r\nb\r\nc\r\n");
    ASSERT_TRUE(open("t.txt", "wro"));
    bool done = false;
    ENDSEQ(unit, "formatted", done, err);
    EXPECT_TRUE(done);
    ASSERT_EQ(plat::writeLine(unit, "d"), 0);
    CLSEQ(unit, "keep", err);
    EXPECT_EQ(env.readFile("t.txt"), "a\r\nb\r\nc\r\nd\r\n");

    ASSERT_TRUE(open("r.bin", "new", "unformatted"));
    plat::recordFile(unit)->writeRecord("one", 3);
    CLSEQ(unit, "keep", err);
    ASSERT_TRUE(open("r.bin", "wro", "unformatted"));
    ENDSEQ(unit, "HEADER", done, err);
    EXPECT_TRUE(done);
    plat::recordFile(unit)->writeRecord("two", 3);
    QVREW(unit, err);
    char buf[3];
    ASSERT_EQ(plat::recordFile(unit)->readRecord(buf, 3), 0);
    ASSERT_EQ(plat::recordFile(unit)->readRecord(buf, 3), 0);
    EXPECT_EQ(std::string(buf, 3), "two");
    EXPECT_TRUE(err.blank());
}

// An empty file counts as already at its end. The type word print is refused, with done set false.
TEST_F(FileOpsTest, EndSeqOnEmptyFileAndBadType) {
    env.writeFile("e.txt", "");
    ASSERT_TRUE(open("e.txt", "wro"));
    bool done = false;
    ENDSEQ(unit, "formatted", done, err);
    EXPECT_TRUE(done);
    EXPECT_TRUE(err.blank());

    ENDSEQ(unit, "print", done, err);
    EXPECT_FALSE(done);
    EXPECT_EQ(trim(err), "E-UNEXPECTED FILE TYPE");
}

// Moving a formatted file to its end as unformatted fails as a read error, with the stop message
// written.
TEST_F(FileOpsTest, EndSeqOfWrongFormIsAReadError) {
    env.writeFile("t.txt", "a\r\n");
    ASSERT_TRUE(open("t.txt", "wro"));
    bool done = true;
    ENDSEQ(unit, "unformatted", done, err);
    EXPECT_FALSE(done);
    EXPECT_EQ(trim(err), "E-Read error");
    EXPECT_TRUE(screenHas("**STOP since error during read from unit number"));
}

TEST_F(FileOpsTest, CloseStatusWords) {
    ASSERT_TRUE(open("k.txt", "new"));
    // Lowercase words with trailing blanks are accepted; 'delete  ' removes the file.
    CLFILE(unit, "delete  ", err);
    EXPECT_TRUE(err.blank());
    EXPECT_FALSE(env.exists("k.txt"));

    // Upper case with no error pending: refused, the file stays open.
    ASSERT_TRUE(open("k.txt", "new"));
    CLFILE(unit, "KEEP", err);
    EXPECT_EQ(trim(err), "E-Unexpected status");
    EXPECT_TRUE(screenHas(" Status must be lowercase 'keep' or 'delete'"));
    EXPECT_TRUE(plat::isConnected(unit));

    // With an error pending it is closed with keep, and the error stays.
    env.con.clear();
    err = "E-Earlier failure";
    // With err already set, any status word is overridden to keep, two note lines are written, and
    // the file survives.
    CLFILE(unit, "delete it", err);
    EXPECT_EQ(trim(err), "E-Earlier failure");
    EXPECT_FALSE(plat::isConnected(unit));
    EXPECT_TRUE(env.exists("k.txt"));
    ASSERT_EQ(env.con.lines.size(), 2u);
    EXPECT_EQ(env.con.lines[0], "  (In subroutine CLFILE,");
    EXPECT_EQ(env.con.lines[1], "   status set to 'keep' for file in fatal error situation.)");
}

TEST_F(FileOpsTest, RewindFailureIsReportedOnlyWithoutPendingError) {
    // Nothing is connected to the unit.
    QVREW(unit, err);
    EXPECT_EQ(trim(err), "E-ERROR REWINDING FILE");
    EXPECT_TRUE(screenHas("   ** ERROR rewinding file attached to unit number      " + std::to_string(unit) + "."));

    env.con.clear();
    // With an error already pending, the failed rewind sets nothing new and writes nothing.
    err = "E-Pending";
    QVREW(unit, err);
    EXPECT_EQ(trim(err), "E-Pending");
    EXPECT_TRUE(env.con.lines.empty());
}

TEST_F(FileOpsTest, CloseSeqTraceDependsOnRunState) {
    // A failed rewind stops the close with a trace line during the run ...
    CLSEQ(unit, "keep", err);
    EXPECT_EQ(trim(err), "E-ERROR REWINDING FILE");
    EXPECT_TRUE(screenHas("(ERROR RETURN FROM ROUTINE: CLSEQ )"));

    // ... but at the end of the run the file is closed all the same, quietly.
    err = "";
    ASSERT_TRUE(open("k.txt", "new"));
    env.con.clear();
    err = "E-Pending";
    // QVSEND(true) marks the end of the run. CLSEQ then closes the file quietly and keeps the
    // pending error.
    QVSEND(true);
    CLSEQ(unit, "keep", err);
    EXPECT_EQ(trim(err), "E-Pending");
    EXPECT_FALSE(plat::isConnected(unit));
    EXPECT_TRUE(env.con.lines.empty());
}

// After reading a and b, counts of 0 and -2 do nothing. A count of 1 goes back one record, so b is
// read again. A count of 2 then goes back past b and a, so a is read. On a closed unit the call
// fails with exactly one report.
TEST_F(FileOpsTest, Backspace) {
    env.writeFile("t.txt", "a\r\nb\r\nc\r\n");
    ASSERT_TRUE(open("t.txt", "old"));
    std::string line;
    plat::readLine(unit, line);
    plat::readLine(unit, line);
    QVBSP(unit, 0, err);
    QVBSP(unit, -2, err);
    QVBSP(unit, 1, err);
    ASSERT_TRUE(err.blank());
    plat::readLine(unit, line);
    EXPECT_EQ(line, "b");
    QVBSP(unit, 2, err);
    plat::readLine(unit, line);
    EXPECT_EQ(line, "a");

    CLFILE(unit, "keep", err);
    QVBSP(unit, 3, err);
    EXPECT_EQ(trim(err), "E-ERROR backspacing file");
    EXPECT_EQ(std::count_if(env.con.lines.begin(), env.con.lines.end(),
                            [](const std::string& l) { return l.find("** ERROR backspacing") != std::string::npos; }),
              1);
}

// QVWERR sets the error and writes the unit, IOSTAT and disk hint, but no trace line.
TEST_F(FileOpsTest, WriteErrorReportLeavesTheTraceToTheCaller) {
    QVWERR(7, 28, err);
    EXPECT_EQ(trim(err), "E-WRITE ERROR");
    EXPECT_TRUE(screenHas("** ERROR during write to unit number 7."));
    EXPECT_TRUE(screenHas("(IOSTAT value is 28.)"));
    EXPECT_TRUE(screenHas(" Is the disk full?"));
    EXPECT_FALSE(screenHas("ERROR RETURN FROM ROUTINE"));
}

// The status of a refused name names the character, however it is written.
TEST_F(FileOpsTest, IllegalNameCharacterTexts) {
    // Each status is 5100 plus the character's byte value: '+' (43) gives 5143 and 0xE9 (233)
    // gives 5333. A blank is named in words, other printable characters are quoted, and the rest
    // are shown in hex.
    const std::string allowed =
        " is not allowed in a file name: a name may hold only letters, digits and . \\ : _ - ~ /";
    struct Case {
        char c;
        int status;
        std::string text;
    } cases[] = {
        {'+', 5143, "Character '+'" + allowed},
        {' ', 5132, "A blank" + allowed},
        {'\'', 5139, "Character '''" + allowed},
        {'\t', 5109, "Character 0x09" + allowed},
        {'\x7f', 5227, "Character 0x7F" + allowed},
        {'\xe9', 5333, "Character 0xE9" + allowed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::nameCharacterStatus(c.c), c.status);
        EXPECT_EQ(plat::ioMessage(c.status), c.text);
    }
    // Past the range the text is the plain one of an unknown status.
    EXPECT_EQ(plat::ioMessage(plat::IOS_NAME_CHARACTER + 256), "I/O error 5356");
}

// QVIOSM writes nothing for 0 or -1. For a real status it writes four lines with the message
// third, between blank lines.
TEST_F(FileOpsTest, IoStatusText) {
    QVIOSM(0);
    QVIOSM(-1);
    EXPECT_TRUE(env.con.lines.empty());
    QVIOSM(plat::IOS_BAD_NAME);
    ASSERT_EQ(env.con.lines.size(), 4u);
    EXPECT_EQ(env.con.lines[0], "  ");
    EXPECT_EQ(env.con.lines[1].substr(0, 3), " %%");
    EXPECT_EQ(env.con.lines[2], " " + plat::ioMessage(plat::IOS_BAD_NAME));
    EXPECT_EQ(env.con.lines[3], "  ");
}

}  // namespace
