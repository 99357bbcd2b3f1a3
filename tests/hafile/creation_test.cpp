/*
 * Checks that WRCREF writes creation information in each file form and that RCREPW reads it back,
 * shows it on the terminal and leaves the unit where the following data begins. Expected bytes are
 * built by hand: a header file gets two character arrays, XXCR with the program and release lines
 * and XXCD with the stamp, while an unformatted file gets a CREI record and a body record, and
 * formatted and print files get text lines. Each read test writes raw bytes, opens them "old"
 * through show, and compares the captured console text with info or none.
 */
#include <string>

#include "hafile/creation.h"
#include "hafile/layout.h"
#include "hafile_fixture.h"
#include "platform/units.h"

using namespace zv;
using namespace hatest;

namespace {

const std::string PROGRAM = "<TESTER  program line>";
const std::string RELEASE = "<ZORVANT  Release 5.9.6 (test for Release 6)  21 June 1998>";
const std::string STAMP = "at 14:05:03 on 09-JUL-98";

// The string must not be longer than 70 characters, since 70 - size is taken unsigned.
std::string pad70(const std::string& s) { return s + std::string(70 - s.size(), ' '); }

// A record with the 4-byte prefix (character blocks).
std::string rec4(const std::string& data) {
    // The prefix is always 4 bytes: size * 4 + 3 leaves 3 in the low two bits, which a reader
    // takes as (b0 & 3) + 1 = 4 prefix bytes, as splitRecords does.
    std::string s = int4(static_cast<std::int32_t>(data.size() * 4 + 3));
    const std::uint64_t v = data.size() + 4;
    // The trailer codes size + 4 in the fewest bytes lengthCodeSize allows, highest byte first,
    // the reverse of the prefix order.
    const int tb = plat::lengthCodeSize(v);
    const std::uint64_t c = v * 4 + std::uint64_t(tb - 1);
    s += data;
    for (int i = tb - 1; i >= 0; --i) s += char(c >> (8 * i));
    return s;
}

// XXCR is a 1C array of sizes 2 x 70 holding the program line, then the release line, after four
// blanks and the three integers 1, 2, 2.
std::string xxcr() {
    return rec("XXCR") + rec(desc("1C", 2, {2, 70}, "FULL", "CREATION INFORMATION")) +
           rec4("    " + int4(1) + int4(2) + int4(2) + pad70(PROGRAM) + pad70(RELEASE));
}
// XXCD has the same layout with a single line, the stamp.
std::string xxcd() {
    return rec("XXCD") + rec(desc("1C", 2, {1, 70}, "FULL", "CREATION INFORMATION")) +
           rec4("    " + int4(1) + int4(1) + int4(1) + pad70(STAMP));
}

class CreationTest : public HaFileTest {
protected:
    // Writes on a new file and closes it, so that the bytes can be read back whole with
    // env.readFile.
    void write(const std::string& name, ChView type, ChView form = "unformatted") {
        ASSERT_TRUE(open(name, "new", form));
        WRCREF(unit, ChView(PROGRAM), type, err);
        ASSERT_TRUE(err.blank()) << errText();
        close();
    }
    // RCREPW on the file opened "old" with the given form.
    void show(const std::string& name, ChView type, ChView form, bool print = true) {
        ASSERT_TRUE(open(name, "old", form));
        env.con.clear();
        RCREPW(unit, type, print, 0, err);
    }
    std::string shown() const { return env.con.text(); }
    // Terminal lines as captured (the line writer puts one blank in front).
    static std::string info(const std::string& stamp) {
        return "  \n  !  This file was created " + stamp + " by the program\n  !    " + PROGRAM +
               "\n  !  which accesses some of the routines in the ZORVANT software release\n  !    " + RELEASE +
               "\n  \n";
    }
    static std::string none() { return "  \n  !  (There is no CREATION information on this file.)\n  \n"; }
};

TEST_F(CreationTest, HeaderFormIsTwoCharacterArrays) {
    write("a.har", "header");
    EXPECT_EQ(env.readFile("a.har"), MARK + xxcr() + xxcd());
    EXPECT_TRUE(env.con.lines.empty());  // reserved arrays: no echo
}

TEST_F(CreationTest, HeaderFileShown) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string shown;
    };
    // A file that does not start with XXCR shows the no-information text even when XXCD comes
    // later, while XXCR without XXCD still shows program and release with a blank stamp.
    const Case cases[] = {
        {"both arrays", MARK + xxcr() + xxcd() + array2("ABCD", "2R"), info(STAMP)},
        {"no XXCD", MARK + xxcr() + array2("ABCD", "2R"), info(" ")},
        {"no XXCR", MARK + array2("ABCD", "2R") + xxcd(), none()},
        {"empty file", "", none()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.writeFile("a.har", c.bytes);
        show("a.har", "HEADER", "unformatted");
        EXPECT_TRUE(err.blank()) << errText();
        EXPECT_EQ(shown(), c.shown);
        close();
    }
    // After both arrays the file stands after the data of XXCD.
    env.writeFile("a.har", MARK + xxcr() + xxcd() + array2("ABCD", "2R"));
    show("a.har", "header", "unformatted");
    EXPECT_EQ(next4(), "ABCD");
}

TEST_F(CreationTest, HeaderFileNotShownIsOnlyRewound) {
    env.writeFile("a.har", MARK + xxcr() + xxcd());
    ASSERT_TRUE(open("a.har"));
    next4();
    env.con.clear();
    RCREPW(unit, "header", false, 0, err);
    EXPECT_TRUE(err.blank());
    // Byte 1 is just after the one-byte mark, so the earlier next4 read has been undone.
    EXPECT_EQ(pos(), 1u);
    EXPECT_TRUE(env.con.lines.empty());
}

TEST_F(CreationTest, FormattedForm) {
    write("a.txt", "Formatted", "formatted");
    // Only the CREI, program and release lines are written, each ended by CR LF; there is no
    // stamp, so reading it back shows a blank one.
    EXPECT_EQ(env.readFile("a.txt"), "CREI\r\n" + pad70(PROGRAM) + "\r\n" + pad70(RELEASE) + "\r\n");

    env.writeFile("a.txt", env.readFile("a.txt") + "data line\r\n");
    show("a.txt", "formatted", "formatted");
    EXPECT_EQ(shown(), info(" "));
    std::string line;
    ASSERT_EQ(plat::readLine(unit, line), 0);
    EXPECT_EQ(line, "data line");
    close();

    // A first line of "crei" or "CRE" shows nothing and leaves the unit on that same line.
    for (const char* first : {"crei", "CRE"}) {
        env.writeFile("b.txt", std::string(first) + "\r\nsecond\r\n");
        show("b.txt", "formatted", "formatted");
        EXPECT_EQ(shown(), none());
        ASSERT_EQ(plat::readLine(unit, line), 0);
        EXPECT_EQ(line, first);
        close();
    }
}

TEST_F(CreationTest, UnformattedForm) {
    write("a.bin", "unformatted");
    const std::string body = "    " + pad70(PROGRAM) + pad70(RELEASE) + pad70(STAMP);
    // The body is 4 + 3 * 70 = 214 bytes. The CREI record has prefix 0x10 = 4 * 4 and trailer 0x14
    // = (4 + 1) * 4. The body prefix 0x59 0x03 is 214 * 4 + 1 = 857 low byte first, the 1 marking
    // a two-byte code, and its trailer 0x03 0x61 is (214 + 2) * 4 + 1 = 865 high byte first.
    EXPECT_EQ(env.readFile("a.bin"), MARK + "\x10" "CREI" "\x14" "\x59\x03" + body + "\x03\x61");

    struct Case {
        const char* name;
        std::string bytes;
        std::string shown;
        std::string next;  // first 4 bytes of the record read next
    };
    const std::string data = rec("DATA");
    // A 144-byte body (blanks, program, release) is still read, with a blank stamp. Otherwise
    // nothing is shown and the unit is back at the first record: "ERR" because a 2-byte record
    // cannot give next4 its 4 bytes, and "EOF" for an empty file.
    const Case cases[] = {
        {"as written", env.readFile("a.bin") + data, info(STAMP), "DATA"},
        {"144-byte form", MARK + rec("CREI") + rec(body.substr(0, 144)) + data, info(" "), "DATA"},
        {"first record not CREI", MARK + rec("crei") + data, none(), "crei"},
        {"first record short", MARK + rec("CR") + data, none(), "ERR"},
        {"empty file", "", none(), "EOF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.writeFile("b.bin", c.bytes);
        show("b.bin", "unformatted", "unformatted");
        EXPECT_TRUE(err.blank()) << errText();
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(next4(), c.next);
        close();
    }
}

TEST_F(CreationTest, UnreadableCreationInformation) {
    struct Case {
        const char* name;
        std::string bytes;
        ChView form;
        const char* err;
    };
    const std::string body = "    " + pad70(PROGRAM) + pad70(RELEASE);
    const Case cases[] = {
        {"CREI and nothing more", MARK + rec("CREI"), "unformatted", "E--ERROR READING CREATION INFORMATION"},
        {"second record too short", MARK + rec("CREI") + rec("    short"), "unformatted",
         "E--ERROR READING CREATION INFORMATION"},
        {"second record not blank", MARK + rec("CREI") + rec("XXXX" + body.substr(4)), "unformatted",
         "E--TYPE: 3  POSITION: 210"},
        {"CREI line and one more", "CREI\r\nprogram\r\n", "formatted", "E--ERROR READING CREATION INFORMATION"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        err = "";
        env.writeFile("c.bin", c.bytes);
        show("c.bin", c.form, c.form);
        EXPECT_EQ(errText(), c.err);
        // Only the read-error cases are checked for the two screen lines naming the file type; the
        // non-blank head is checked by its error text alone.
        if (std::string(c.err) == "E--ERROR READING CREATION INFORMATION") {
            EXPECT_TRUE(screenHas(" **ERROR reading Creation Information from this file."));
            EXPECT_TRUE(screenHas("(FILE TYPE IS '" + std::string(c.form.sv()) + "'.)"));
        }
        close();
    }
}

TEST_F(CreationTest, PrintForm) {
    write("a.prn", "print", "formatted");
    EXPECT_EQ(env.readFile("a.prn"), " \r\n ! This file was created " + STAMP + " by the program\r\n !  " + PROGRAM +
                                         "\r\n ! which accesses some of the routines in the ZORVANT software release\r\n !  " +
                                         RELEASE + "\r\n \r\n");
}

TEST_F(CreationTest, FileTypeWords) {
    ASSERT_TRUE(open("a.bin", "new"));
    // The type words are refused before anything is written or read: "header " with a trailing
    // blank by WRCREF, "text" by RCREPW, and "Print" for reading, with a fatal-error line. The new
    // file stays at byte 1, just after its mark.
    WRCREF(unit, "x", "header ", err);
    EXPECT_EQ(errText(), "E-UNEXPECTED FILE TYPE");
    err = "";
    RCREPW(unit, "text", true, 0, err);
    EXPECT_EQ(errText(), "E-UNEXPECTED FILE TYPE");
    err = "";
    RCREPW(unit, "Print", true, 0, err);
    EXPECT_EQ(errText(), "E-Print file creation read error");
    EXPECT_TRUE(screenHas("A fatal error has occurred while running this program."));
    EXPECT_EQ(pos(), 1u);
}

TEST_F(CreationTest, FailedWriteIsReported) {
    env.writeFile("ro.bin", MARK);
    env.writeFile("ro.txt", "");
    for (ChView form : {ChView("unformatted"), ChView("formatted")}) {
        err = "";
        // "formatted" has 9 characters and "unformatted" 11, so the formatted form goes to ro.txt.
        const std::string name = form.size() == 9 ? "ro.txt" : "ro.bin";
        ASSERT_TRUE(open(name, "old", form));
        WRCREF(unit, "x", form, err);
        EXPECT_EQ(errText(), "E-WRITE ERROR");
        close();
    }
}

}  // namespace
