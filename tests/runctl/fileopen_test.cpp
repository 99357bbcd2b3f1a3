/*
 * Tests the file openers. OPFILE and OPSFL ask for a name on the test console, reading queued
 * answers from env.con.input, while OPFLPN and OPSFPN take the name as an argument. Each test
 * takes a fresh unit from QVUNIT and opens through one routine. It then checks opened, the error
 * text, the name and length returned, the console lines and the files on disk. Together the tests
 * fix how refused names, defaults, retries, recovery mode, status and type words, replacement of
 * existing files and the creation-information reader decide the outcome.
 */
#include "runctl/fileopen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/iostat.h"
#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"
#include "support/testenv.h"

namespace {

using namespace zv;
using zvtest::trim;

class FileOpen : public ::testing::Test {
protected:
    // The run state is started in the constructor, so it exists before any test body runs. err and
    // opened are shared outputs for calls that do not declare their own.
    FileOpen() { env.startState(); }

    // Each open in a test asks QVUNIT for a new unit number, so two opens never share a unit
    // unless a test passes one on purpose.
    int newUnit() {
        int unit = 0;
        QVUNIT("new", unit, err);
        return unit;
    }
    // shown and count compare whole console lines exactly. shownPart searches the joined text, for
    // messages checked only in part.
    bool shown(const std::string& line) const {
        return std::find(env.con.lines.begin(), env.con.lines.end(), line) != env.con.lines.end();
    }
    long count(const std::string& line) const {
        return std::count(env.con.lines.begin(), env.con.lines.end(), line);
    }
    bool shownPart(const std::string& part) const { return env.con.text().find(part) != std::string::npos; }
    // Reads the run's warning count through QVWCNT, as in the other fixtures.
    int warnings() {
        int n = 0;
        QVWCNT("hm", n);
        return n;
    }

    zvtest::TestEnv env;
    ErrText err;
    bool opened = false;
};

// The retry question written after a failed open. Tests look for it as a whole line to tell
// whether the dialogue offered another try.
constexpr const char* kRetry = "  Do you wish to enter a different file name?    [Y/n]";

// Answers in order: a missing name, an empty answer to the retry question (taken as yes, since the
// third answer is then read), and an existing file. The name prompt is therefore shown twice.
TEST_F(FileOpen, MissingFileAsksForAnotherName) {
    env.writeFile("there.dat", "x\n");
    env.con.input = {"missing.dat", "", "there.dat"};
    Chars<20> name;
    OPFILE(newUnit(), "old", "formatted", name, opened, err);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(err.blank());
    EXPECT_EQ(trim(name), "there.dat");
    EXPECT_TRUE(shown("  **UNABLE TO OPEN FILE 'missing.dat'."));
    EXPECT_TRUE(shown(kRetry));
    EXPECT_EQ(count("  Input the full name (INCLUDING suffix) of this file."), 2);
    EXPECT_TRUE(shown(" (Opened existing file 'there.dat'.)"));
}

// 'N' to the retry question ends the dialogue unopened but without an error, and both queued
// answers are consumed.
TEST_F(FileOpen, DecliningAnotherNameLeavesTheFileUnopened) {
    env.con.input = {"missing.dat", "N"};
    Chars<20> name;
    OPFILE(newUnit(), "old", "formatted", name, opened, err);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(err.blank());
    EXPECT_TRUE(shown("   (Not attempting again to open the file.)"));
    EXPECT_TRUE(env.con.input.empty());
}

// A typed name with a blank inside is refused whole, never taken for the
// file of its first word; the user may then type another.
TEST_F(FileOpen, TypedNameWithABlankIsRefusedWhole) {
    // The file 'my' exists so that opening only the first word would succeed. The test shows it is
    // opened once, from the third answer.
    env.writeFile("my", "mine\n");
    env.con.input = {"my file.dat  ! a comment goes", "", "my"};
    Chars<20> name;
    OPFILE(newUnit(), "old", "formatted", name, opened, err);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(err.blank());
    EXPECT_EQ(trim(name), "my");
    // The refusal carries the status the platform gives for a blank in a name, followed by that
    // status's message.
    EXPECT_TRUE(shown("      (IOSTAT value is " + std::to_string(plat::nameCharacterStatus(' ')) + ".)"));
    EXPECT_TRUE(shown(" " + plat::ioMessage(plat::nameCharacterStatus(' '))));
    EXPECT_TRUE(shown("  **UNABLE TO OPEN FILE 'my file.dat'."));
    EXPECT_TRUE(shown(kRetry));
    EXPECT_EQ(count(" (Opened existing file 'my'.)"), 1);
}

// A name is never used cut short: an asked name longer than NAME (or than
// NAME leaves beside the suffix), or one on an answer longer than the 80
// characters an answer is read in, is refused, and the file of its first
// part is neither made nor replaced.
TEST_F(FileOpen, AskedNameTooLongIsRefused) {
    // An 81-character answer (77 'a' plus '.dat'). The file named by its first 80 characters is
    // made beforehand so the test can show it is never overwritten.
    const std::string long81 = std::string(77, 'a') + ".dat";
    env.writeFile(long81.substr(0, 80), "keep\n");
    env.writeFile("abcdefgh", "keep\n");
    // Each case gives the default, the answer, the name as the refusal shows it, the declared
    // length of NAME and the status. With NAME of 8, 'abcdefghijk.txt' (15 characters) is too long
    // whether typed or defaulted. With 128, the long answer is cut at 80 and refused with
    // IOS_NAME_CUT, even with a comment after it.
    struct Case {
        std::string defaultName, typed, shownName;
        std::size_t declared;
        int status;
    } cases[] = {
        {"", "abcdefghijk.txt", "abcdefghijk.txt", 8, plat::IOS_NAME_TOO_LONG},
        {"abcdefghijk.txt", "", "abcdefghijk.txt", 8, plat::IOS_NAME_TOO_LONG},  // nor is a default
        {"", long81, long81.substr(0, 80), 128, plat::IOS_NAME_CUT},
        {"", long81 + "   ! a comment may follow", long81.substr(0, 80), 128, plat::IOS_NAME_CUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        env.con.lines.clear();
        // The second answer 'n' declines the retry, so each case returns unopened with no error.
        env.con.input = {c.typed, "n"};
        ErrText e;
        // NAME is sized to the case's declared length, which bounds the name that can be accepted.
        Text name(c.declared);
        int length = 0, reclUsed = 0;
        OPSFL(newUnit(), "nwk", "formatted", !c.defaultName.empty(), ChView(c.defaultName), 0, reclUsed, name, length,
              false, opened, e);
        EXPECT_FALSE(opened);
        EXPECT_TRUE(e.blank()) << e.str();
        EXPECT_TRUE(shown("      (IOSTAT value is " + std::to_string(c.status) + ".)"));
        EXPECT_TRUE(shown(" " + plat::ioMessage(c.status)));
        // A long name is folded over the screen's lines.
        std::string screen = env.con.text();
        screen.erase(std::remove_if(screen.begin(), screen.end(), [](char ch) { return ch == ' ' || ch == '\n'; }),
                     screen.end());
        EXPECT_NE(screen.find("**UNABLETOOPENFILE'" + c.shownName + "'."), std::string::npos) << env.con.text();
        EXPECT_TRUE(shown(kRetry));
    }
    // Neither the 80-character prefix nor 'abcdefgh' (the first 8 characters of 'abcdefghijk.txt')
    // was touched by any case.
    EXPECT_EQ(env.readFile(long81.substr(0, 80)), "keep\n");
    EXPECT_EQ(env.readFile("abcdefgh"), "keep\n");
    // An answer of exactly 80 characters is whole.
    const std::string long80 = std::string(76, 'b') + ".dat";
    env.con.input = {long80};
    Chars<128> name;
    // Chars<128> has room for the name, so the 80-character answer is used whole and the file is
    // created.
    OPFILE(newUnit(), "new", "formatted", name, opened, err);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(env.exists(long80));
}

// The refused name is shown as typed; the file of its legal part is
// neither made nor replaced.
TEST_F(FileOpen, RefusedNamesOfTheDialogue) {
    env.writeFile("a", "keep\n");
    struct Case {
        std::string defaultName, typed, shownName;
    } cases[] = {
        {"", "a+b.log", "a+b.log"},
        {"", "a b.log", "a b.log"},
        {"def.txt", "a(2)", "a(2)"},
    };
    for (const Case& c : cases) {
        // QVSREC(false) sets non-recovery mode, so a refused name ends the call with an error
        // instead of asking again. One queued answer is enough.
        QVSREC(false);
        env.con.clear();
        env.con.input = {c.typed};
        ErrText e;
        Chars<8> name;  // shorter than the names: no internal error for them
        int length = 0, reclUsed = 0;
        OPSFL(newUnit(), "new", "formatted", !c.defaultName.empty(), ChView(c.defaultName), 0, reclUsed, name, length,
              false, opened, e);
        EXPECT_FALSE(opened) << c.shownName;
        EXPECT_EQ(trim(e), "E-Unexpected input in non-recovery mode") << c.shownName;
        EXPECT_TRUE(shown("  **UNABLE TO OPEN FILE '" + c.shownName + "'.")) << c.shownName;
        // No deletion note appears: the existing 'a', the legal start of the first two names, is
        // left alone.
        EXPECT_FALSE(shownPart("has been deleted")) << c.shownName;
    }
    EXPECT_EQ(env.readFile("a"), "keep\n");
    // The default of the third case was offered but never created.
    EXPECT_FALSE(env.exists("def.txt"));
}

// A leading blank gets its own message before the retry question. The answer 'n' then ends the
// call unopened and without an error.
TEST_F(FileOpen, AnswerBeginningWithABlank) {
    env.con.input = {" x", "n"};
    Chars<20> name;
    OPFILE(newUnit(), "nwk", "formatted", name, opened, err);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(err.blank());
    EXPECT_TRUE(shown("  Filenames should not begin with a blank character."));
    EXPECT_TRUE(shown(kRetry));
}

// The name dialogue: defaults and the declared length of NAME.
TEST_F(FileOpen, NamesBuiltFromAnswers) {
    struct Case {
        std::string defaultName, typed;
        std::size_t declared;
        std::string file;
    } cases[] = {
        {"", "abc.log", 20, "abc.log"},
        {"def.txt", "", 20, "def.txt"},
        {"def.txt", "ghi.txt  ! a comment", 20, "ghi.txt"},
        {"", "abcdefgh", 8, "abcdefgh"},  // a name that fills NAME
    };
    for (const Case& c : cases) {
        env.con.input = {c.typed};
        ErrText e;
        Text name(c.declared);
        int length = 0, reclUsed = 0;
        // OPSFL returns the file name in NAME and its length in length. The declared-8 case shows
        // that an 8-character name filling NAME is still accepted.
        OPSFL(newUnit(), "nwk", "formatted", !c.defaultName.empty(), ChView(c.defaultName), 0, reclUsed, name, length,
              false, opened, e);
        EXPECT_TRUE(opened) << c.file;
        EXPECT_TRUE(e.blank()) << c.file;
        EXPECT_EQ(trim(name), c.file);
        EXPECT_EQ(length, int(c.file.size()));
        EXPECT_TRUE(env.exists(c.file)) << c.file;
    }
    // Checked once after all cases, since the console is not cleared between them. Only the second
    // case offered this default.
    EXPECT_TRUE(shown("    Enter a CARRIAGE-RETURN to use the name    'def.txt'."));
}

// The first empty answer takes the default gone.dat, which is missing. The second empty answer
// says yes to the retry, and the next prompt offers no default, so the default line appears once
// before 'here.dat' is read.
TEST_F(FileOpen, DefaultIsOfferedOnlyUntilUsed) {
    env.writeFile("here.dat", "");
    env.con.input = {"", "", "here.dat"};
    Chars<20> name;
    int length = 0, reclUsed = 0;
    OPSFL(newUnit(), "old", "formatted", true, "gone.dat", 0, reclUsed, name, length, false, opened, err);
    EXPECT_TRUE(opened);
    EXPECT_EQ(trim(name), "here.dat");
    EXPECT_EQ(count("    Enter a CARRIAGE-RETURN to use the name    'gone.dat'."), 1);
    EXPECT_TRUE(shown("  **UNABLE TO OPEN FILE 'gone.dat'."));
}

// With an essential file, or outside recovery mode, one failed name ends the call. Each case shows
// its error text and that only the first of the three answers was read.
TEST_F(FileOpen, FailedOpensThatEndTheDialogue) {
    struct Case {
        bool essential, recovery;
        std::string err;
    } cases[] = {
        {true, true, "E-Unable to open an essential file"},
        {false, false, "E-Unexpected input in non-recovery mode"},
    };
    for (const Case& c : cases) {
        QVSREC(c.recovery);
        env.con.input = {"nothere", "y", "nothere"};
        ErrText e;
        Chars<20> name;
        int length = 0, reclUsed = 0;
        // Set to true so the check below proves the call itself clears it.
        opened = true;
        OPSFL(newUnit(), "old", "formatted", false, " ", 0, reclUsed, name, length, c.essential, opened, e);
        EXPECT_FALSE(opened);
        EXPECT_EQ(trim(e), c.err);
        EXPECT_EQ(env.con.input.size(), 2u);  // one name read, no question
        EXPECT_FALSE(shown(kRetry));
    }
}

// OPSFPN accepts status and type words in any case but refuses a trailing blank or an unknown
// word. A print type with status old or wro gets its own text. No case changes f.txt.
TEST_F(FileOpen, StatusAndTypeWords) {
    env.writeFile("f.txt", "text\n");
    struct Case {
        std::string status, type;
        bool opened;
        std::string err;
    } cases[] = {
        {"OLD", "Formatted", true, ""},
        {"old ", "formatted", false, "E-UNEXPECTED STATUS OR TYPE"},
        {"old", "text", false, "E-UNEXPECTED STATUS OR TYPE"},
        {"old", "print", false, "E--PRINT FILES CANNOT BE OLD FILES"},
        {"wro", "PRINT", false, "E--PRINT FILES CANNOT BE OLD FILES"},
    };
    for (const Case& c : cases) {
        ErrText e;
        int reclUsed = 0;
        OPSFPN(newUnit(), "f.txt", ChView(c.status), ChView(c.type), 0, reclUsed, opened, e);
        EXPECT_EQ(opened, c.opened) << c.status << c.type;
        EXPECT_EQ(trim(e), c.err) << c.status << c.type;
    }
    EXPECT_EQ(env.readFile("f.txt"), "text\n");
}

// A 'new' open of an existing name deletes it first with a note. After all units are closed, the
// file is empty.
TEST_F(FileOpen, NewFileReplacesAnExistingOne) {
    env.writeFile("old.txt", "old contents\n");
    Chars<20> name("old.txt");
    OPFLPN(newUnit(), name, "new", "formatted", opened, err);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(shown("   (Existing file 'old.txt' has been deleted.)"));
    EXPECT_TRUE(shown(" (Opened new file 'old.txt'.)"));
    plat::closeAllUnits();
    EXPECT_EQ(env.readFile("old.txt"), "");
}

// The name has blanks inside, so the whole of 'cut.dat  extra' is refused rather than opening
// cut.dat. The existing cut.dat keeps its contents.
TEST_F(FileOpen, NameIsUsedWholeOrNotAtAll) {
    env.writeFile("cut.dat", "keep\n");
    OPFLPN(newUnit(), "cut.dat  extra   ", "nwk", "formatted", opened, err);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(err.blank());
    EXPECT_TRUE(shown("  **UNABLE TO OPEN FILE 'cut.dat  extra'."));
    EXPECT_EQ(env.readFile("cut.dat"), "keep\n");
    EXPECT_FALSE(env.exists("cut.dat  extra"));

    // Trailing blanks are no part of the name.
    const int unit = newUnit();
    OPFLPN(unit, "made.dat    ", "nwk", "formatted", opened, err);
    EXPECT_TRUE(opened);
    std::string name;
    // The unit reports the name it is connected to, which shows the trailing blanks were dropped.
    plat::inquireName(unit, name);
    EXPECT_EQ(name, "made.dat");

    // "/" is a legal character: names may carry folders.
    std::filesystem::create_directory(env.dir / "sub");
    OPFLPN(newUnit(), "sub/in.dat", "nwk", "formatted", opened, err);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(env.exists("sub/in.dat"));
}

// A file already connected to another unit of this run is neither deleted
// nor opened as a new file.
TEST_F(FileOpen, NewFileInUseIsRefused) {
    // holder keeps held.dat open with a line written, so any later deletion or truncation would
    // show in the final contents.
    const int holder = newUnit();
    OPFLPN(holder, "held.dat", "nwk", "formatted", opened, err);
    ASSERT_TRUE(opened);
    plat::writeLine(holder, "keep me");

    // Both new-file statuses are refused without an error and leave the other unit unconnected.
    for (ChView status : {ChView("new"), ChView("nwk")}) {
        const int other = newUnit();
        OPFLPN(other, "held.dat", status, "formatted", opened, err);
        EXPECT_FALSE(opened);
        EXPECT_TRUE(err.blank());
        EXPECT_FALSE(plat::isConnected(other));
    }
    EXPECT_TRUE(shown("   (File 'held.dat' is in use on unit number " + std::to_string(holder) + " of this run:"));
    EXPECT_TRUE(shown("    it cannot be opened as a new file.)"));
    EXPECT_TRUE(shown("  **UNABLE TO OPEN FILE 'held.dat'."));
    EXPECT_FALSE(shownPart("has been deleted"));

    // The holder can still write after the refusals. Its records end in CR LF, as the file
    // contents show.
    EXPECT_EQ(plat::writeLine(holder, "still"), 0);
    plat::closeAllUnits();
    EXPECT_EQ(env.readFile("held.dat"), "keep me\r\nstill\r\n");
}

// Reopening as new on the unit that already holds the file is allowed. The first connection's line
// is gone and only 'second' remains.
TEST_F(FileOpen, NewFileOnItsOwnUnitIsReplaced) {
    const int unit = newUnit();
    OPFLPN(unit, "mine.dat", "nwk", "formatted", opened, err);
    plat::writeLine(unit, "first");
    OPFLPN(unit, "mine.dat", "new", "formatted", opened, err);
    EXPECT_TRUE(opened);
    plat::writeLine(unit, "second");
    plat::closeAllUnits();
    EXPECT_EQ(env.readFile("mine.dat"), "second\r\n");
}

// An old file whose creation information cannot be read counts as not
// opened; a retry first ends its connection.
TEST_F(FileOpen, CreationInformationWarningThenRetry) {
    // bad.txt makes the creation reader report a problem. The warning is recorded and counted, and
    // the dialogue goes on to good.txt.
    env.writeFile("bad.txt", "CREI\n");
    env.writeFile("good.txt", "data\n");
    env.con.input = {"bad.txt", "", "good.txt"};
    const int unit = newUnit();
    Chars<20> name;
    OPFILE(unit, "old", "formatted", name, opened, err);
    EXPECT_TRUE(opened);
    EXPECT_EQ(trim(name), "good.txt");
    EXPECT_EQ(trim(err), "W-Problem reading Creation Information");
    EXPECT_EQ(warnings(), 1);
    EXPECT_TRUE(shownPart("%% WARNING. Problem in reading the Creation Information from this file."));
    EXPECT_TRUE(shown("  Despite that, continue executing the program."));
    EXPECT_FALSE(shownPart("Is this file really a Header Array file?"));
    EXPECT_TRUE(shown(kRetry));
    // bad.txt is no longer on any unit, so the retry ended its connection before good.txt took the
    // same unit.
    EXPECT_EQ(plat::unitOfFile("bad.txt"), 0);
    EXPECT_EQ(plat::unitOfFile("good.txt"), unit);
}

// A given name has no retry, so the call returns unopened with the warning set. bad.txt stays
// connected on the unit.
TEST_F(FileOpen, CreationInformationWarningOfAGivenName) {
    env.writeFile("bad.txt", "CREI\n");
    const int unit = newUnit();
    OPFLPN(unit, "bad.txt", "old", "formatted", opened, err);
    EXPECT_FALSE(opened);
    EXPECT_EQ(trim(err), "W-Problem reading Creation Information");
    EXPECT_TRUE(plat::isConnected(unit));  // the caller decides what follows
}

// The reader comes from the layer above; a program that forgot to install it
// must not open existing files as if they had no creation information.
TEST_F(FileOpen, ExistingFileWithoutACreationReaderIsAnInternalError) {
    env.writeFile("good.txt", "data\n");
    // Clearing the reader makes an old open of an existing file fail with an error instead of
    // succeeding.
    setCreationReader(nullptr);
    OPFLPN(newUnit(), "good.txt", "old", "formatted", opened, err);
    EXPECT_EQ(trim(err), "E-No reader of creation information installed");
    EXPECT_FALSE(opened);
}

}  // namespace
