/*
 * Tests the message formatter QVTOG, with the array writer QVTOAC and writeComment. They check
 * which lines come out: on the captured terminal (env.con) and in unit files read back from disk.
 * Each case starts from a fresh state and clears the capture, so it sees only its own output. The
 * error text each call leaves in an ErrText is checked against the expected message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/unitpool.h"
#include "support/testenv.h"

using namespace zv;
using zvtest::trim;
using Lines = std::vector<std::string>;

namespace {

class Formatter : public ::testing::Test {
protected:
    void SetUp() override { env.startState(); }
    // Passes t1 and t2 as the message texts, with a fixed "\\x" third text. s1 and s2 feed the
    // string fields and i1 and i2 the %i fields, and the reals are zero. The trimmed error is kept
    // in lastErr, because the lines are the return value.
    Lines run(ChView t1, ChView t2 = "\\x", ChView s1 = " ", ChView s2 = " ", int i1 = 0, int i2 = 0) {
        env.con.clear();
        ErrText err;
        QVTOG("t", 0, t1, t2, "\\x", s1, s2, " ", i1, i2, 0.0f, 0.0f, err);
        lastErr = trim(err);
        return env.con.lines;
    }
    // Formats r through a lone "%r" and strips the leading blank that starts every written line.
    // The empty check keeps substr off an empty vector when the size expectation fails.
    std::string real(float r) {
        env.con.clear();
        ErrText err;
        QVTOG("t", 0, "%r", "\\x", "\\x", " ", " ", " ", 0, 0, r, 0.0f, err);
        EXPECT_EQ(env.con.lines.size(), 1u);
        return env.con.lines.empty() ? "" : env.con.lines[0].substr(1);
    }
    zvtest::TestEnv env;
    std::string lastErr;
};

// An empty written line shows as two blanks. A message that ends on \\n gets one more blank line
// after it, and \\f gives a form-feed line of its own. Leading blanks in the text are kept and
// trailing ones dropped.
TEST_F(Formatter, LineEndsAndBlankLines) {
    struct Case {
        ChView text;
        Lines want;
    } cases[] = {
        {"abc\\n", {" abc", "  "}},
        {"\\nabc", {"  ", " abc"}},
        {"\\n", {"  ", "  "}},
        {"\\x", {"  "}},
        {"a\\\\b\\%c", {" a\\b%c"}},
        {"abc\\f", {" abc", "\f"}},
        {"\\f", {"\f"}},
        {"a\\tb", {" a\tb"}},
        {"  lead and trail   ", {"   lead and trail"}},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.text), c.want) << c.text.sv();
    EXPECT_EQ(lastErr, "");
}

TEST_F(Formatter, TextsRunTogetherAndValues) {
    EXPECT_EQ(run("abc", "def"), Lines{" abcdef"});
    // %s prints its string whole. %t drops trailing blanks, but an all-blank value still prints
    // one blank: "   " gives " ".
    EXPECT_EQ(run("[%s] [%t] [%t]", "\\x", "ab  ", "   "), Lines{" [ab  ] [ ] [ ]"});
    EXPECT_EQ(run("%i and %i", "\\x", " ", " ", -42, 0), Lines{" -42 and 0"});
    EXPECT_EQ(run("x\\n%t", "\\x", "  "), (Lines{" x", "  "}));
}

// A line carries 79 characters after its leading blank. For s80 the blank at index 49 is the cut,
// and it is not printed. In hard the only blank lies at index 10, outside the second half, so the
// text is cut after 79 and the last 'e' goes on.
TEST_F(Formatter, BreaksLongLines) {
    std::string s79(79, 'a');
    EXPECT_EQ(run(ChView(s79)), Lines{" " + s79});
    // 80 characters with a blank at position 50: cut there.
    std::string s80 = std::string(49, 'b') + " " + std::string(30, 'c');
    EXPECT_EQ(run(ChView(s80)), (Lines{" " + std::string(49, 'b'), " " + std::string(30, 'c')}));
    // No blank in the second half: hard cut after 79.
    std::string hard = std::string(10, 'd') + " " + std::string(69, 'e');
    EXPECT_EQ(run(ChView(hard)), (Lines{" " + hard.substr(0, 79), " e"}));
    // A piece that fits a line of its own but not the rest of this one.
    std::string word(40, 'w');
    // 50 x's plus 40 w's would make 90 characters, so the 40-character piece starts a line of its
    // own.
    EXPECT_EQ(run(ChView(std::string(50, 'x')), ChView(word)),
              (Lines{" " + std::string(50, 'x'), " " + word}));
}

TEST_F(Formatter, BreakMark) {
    std::string v(70, 'v');
    // The message overflows with 70 v's, so it breaks at \\b and the blank before the mark is
    // dropped. With "X" it fits, and \\b adds nothing.
    EXPECT_EQ(run("\\n  ERRVAL is \\b'%t'.", "\\x", ChView(v)),
              (Lines{"  ", "   ERRVAL is", " '" + v + "'."}));
    // The mark is not used when the line fits.
    EXPECT_EQ(run("\\n  ERRVAL is \\b'%t'.", "\\x", "X"), (Lines{"  ", "   ERRVAL is 'X'."}));
}

// Values below 1 show six decimals (0.5 gives 0.500000), and 1.5 or 123456.4 keep six digits.
// 999999.7 would round past six integer digits, so it turns to exponent form, as do 1.5e7 and
// -1.5e-7. NaN and infinity give 15 asterisks.
TEST_F(Formatter, RealEdits) {
    struct Case {
        float v;
        const char* text;
    } cases[] = {
        {0.5f, "0.500000"},
        {1.5f, "1.50000"},
        {123456.4f, "123456."},
        {999999.7f, "9.999997E+05"},
        {0.0f, "0.00000"},
        {-2.5f, "-2.50000"},
        {1.5e7f, "1.500000E+07"},
        {-1.5e-7f, "-1.500000E-07"},
        {0.099999994f, "0.100000"},
        {std::numeric_limits<float>::quiet_NaN(), "***************"},
        {std::numeric_limits<float>::infinity(), "***************"},
    };
    for (const auto& c : cases) EXPECT_EQ(real(c.v), c.text) << c.v;
}

// On a message error, any partly built line is still written: "%i%i%i" flushes " 00" before the
// third %i fails. Then a 16-line error banner follows.
TEST_F(Formatter, MessageErrors) {
    struct Case {
        ChView text;
        const char* err;
        Lines partial;  // lines written before the banner
    } cases[] = {
        {"%%", "E - Error in percent character", {}},
        {"abc%", "E Missing percent character", {" abc"}},
        {"abc\\", "E Missing escape character", {" abc"}},
        {"x\\n\\q", "E Error in escape character", {" x", "  "}},
        {"%s%s%s%s", "E -Too many character strings", {" abc"}},
        {"%i%i%i", "E - Too many integer strings", {" 00"}},
        {"%r%r%r", "E - Too many real strings", {" 0.000000.00000"}},
        {"%q", "E - Error in percent character", {}},
    };
    for (const auto& c : cases) {
        env.con.clear();
        ErrText err;
        QVTOG("t", 0, c.text, "\\x", "\\x", "a", "b", "c", 0, 0, 0.0f, 0.0f, err);
        EXPECT_EQ(trim(err), c.err) << c.text.sv();
        const Lines& got = env.con.lines;
        // Asserted, not expected, so that the indexing below stays within got.
        ASSERT_EQ(got.size(), c.partial.size() + 13 + 3) << c.text.sv();
        EXPECT_EQ(Lines(got.begin(), got.begin() + static_cast<long>(c.partial.size())), c.partial);
        EXPECT_EQ(got[got.size() - 2], "   (ERROR RETURN FROM ROUTINE: QVTOG )");
    }
    ErrText err;
    // An empty message is itself an error.
    QVTOG("t", 0, "", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
    EXPECT_EQ(trim(err), "E - Error in format message");
}

// The cases read the last two arguments as a start row and a count. Count 0 writes nothing, and an
// unset row 2 prints as a blank line. Start 0 reports position 120, and rows 2 to 4 run past the
// three rows, reporting 130.
TEST_F(Formatter, CharacterArrayLines) {
    CharTable t(6, 3);
    t[0] = "one";
    t[2] = "three";
    ErrText err;
    QVTOAC("t", 0, 3, t, 1, 0, err);
    EXPECT_TRUE(env.con.lines.empty());
    QVTOAC("t", 0, 3, t, 1, 3, err);
    EXPECT_EQ(env.con.lines, (Lines{" one", "  ", " three"}));
    ErrText e2;
    QVTOAC("t", 0, 3, t, 0, 1, e2);
    EXPECT_EQ(trim(e2), "E--TYPE: 1  POSITION: 120");
    ErrText e3;
    QVTOAC("t", 0, 3, t, 2, 3, e3);
    EXPECT_EQ(trim(e3), "E--TYPE: 1  POSITION: 130");
}

TEST_F(Formatter, BothDestinationsBreakByTheirOwnWidth) {
    ErrText err;
    int unit = 0;
    QVUNIT(ChView("new"), unit, err);
    // The file record is widened to 120, and "w120" gives the unit that width. The 111-character
    // text then stays whole in the file with a CR LF end, while the terminal still breaks it at
    // its own width.
    ASSERT_EQ(plat::openUnit(unit, "wide.txt", plat::Access::Create, plat::Form::Formatted, 120), 0);
    QVUNIT(ChView("w120"), unit, err);
    std::string text = std::string(60, 'a') + " " + std::string(50, 'b');
    QVTOG("b", unit, ChView(text), "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
    EXPECT_EQ(trim(err), "");
    EXPECT_EQ(env.con.lines, (Lines{" " + std::string(60, 'a'), " " + std::string(50, 'b')}));
    plat::closeUnit(unit, false);
    EXPECT_EQ(env.readFile("wide.txt"), text + "\r\n");

    ErrText bad;
    // Writing "f" to unit 0 fails, because no file unit exists there.
    QVTOG("f", 0, "x", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, bad);
    EXPECT_EQ(trim(bad), "E - LUNIT does not exist");
}

// A comment message keeps every line it takes a comment: a line the width
// breaks goes on after " !", with a blank unless the text brings its own;
// the lines the message itself ends are left as they are.
TEST_F(Formatter, CommentsStayCommentsOnEveryLine) {
    // Forty characters, so that the third case's first line is exactly 80: 22 before it and " from
    // header \"ABCD" after it. The closing quote then goes to a " ! " line of its own.
    const std::string size40 = "2147483647x2147483647x2147483647x2147483";
    // Longer than a line, so after the " ! " prefix each piece holds 77 characters.
    const std::string name(150, 'n');
    struct Case {
        std::string t1, t2, s1, s2;
        Lines want;
    } cases[] = {
        {"\\n%t", "\\x", " ! (This array is shown as 4611686014132420609 matrices - each of size 0x2147483647.)", " ",
         {" ", " ! (This array is shown as 4611686014132420609 matrices - each of size", " ! 0x2147483647.)"}},
        {" ! '%t'.", "\\x", name, " ",
         {" ! '", " ! " + name.substr(0, 77), " ! " + name.substr(77) + "'."}},
        {" %t array of size %s ", "from header \"%s\"", "! Real", size40,
         {" ! Real array of size " + size40 + " from header \"ABCD", " ! \""}},
        {" %s%s", "\\x", "! " + std::string(60, 'a'), "  'a name of twenty'",
         {" ! " + std::string(60, 'a'), " !  'a name of twenty'"}},
        {" %s\\n %s Long name of this array is", "\\x", "!", "!", {" !", " ! Long name of this array is"}},
    };
    for (const Case& c : cases) {
        ErrText err;
        int unit = 0;
        QVUNIT(ChView("new"), unit, err);
        ASSERT_EQ(plat::openUnit(unit, "comment.txt", plat::Access::Create, plat::Form::Formatted, 80), 0);
        QVUNIT(ChView("w80"), unit, err);
        // "ABCD" is the third string, the one the %s in t2 prints.
        writeComment("f", unit, ChView(c.t1), ChView(c.t2), "\\x", ChView(c.s1), ChView(c.s2), "ABCD", err);
        EXPECT_EQ(trim(err), "");
        plat::closeUnit(unit, false);
        std::string want;
        for (const std::string& l : c.want) want += l + "\r\n";
        EXPECT_EQ(env.readFile("comment.txt"), want) << c.t1;
        std::remove("comment.txt");  // a new file is made only where none is
    }
    // A width too narrow to carry the mark breaks as any message does.
    {
        ErrText err;
        int unit = 0;
        QVUNIT(ChView("new"), unit, err);
        ASSERT_EQ(plat::openUnit(unit, "narrow.txt", plat::Access::Create, plat::Form::Formatted, 80), 0);
        // Width 9 cannot carry the " ! " mark, so the second line starts bare, without a blank.
        QVUNIT(ChView("w9"), unit, err);
        writeComment("f", unit, "%t", "\\x", "\\x", " ! abcd efgh ijkl", " ", " ", err);
        EXPECT_EQ(trim(err), "");
        plat::closeUnit(unit, false);
        EXPECT_EQ(env.readFile("narrow.txt"), " ! abcd\r\nefgh ijkl\r\n");
    }
    // At the terminal too, each line after its leading blank.
    env.con.clear();
    ErrText err;
    writeComment("t", 0, "%t", "\\x", "\\x", ChView(" ! " + std::string(70, 'c') + " " + std::string(20, 'd')), " ",
                 " ", err);
    EXPECT_EQ(env.con.lines, (Lines{"  ! " + std::string(70, 'c'), "  ! " + std::string(20, 'd')}));
}

// The ErrText already holds an error when QVTOG is entered. The test expects a stop with code 1,
// the stopping note and that error text, and the message itself is never written.
TEST_F(Formatter, FatalEntryEndsTheRun) {
    ErrText err("E-Already failed");
    try {
        QVTOG("t", 0, "never shown", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
        // Reached only if QVTOG returns instead of stopping.
        FAIL() << "returned";
    } catch (const zvtest::StopCalled& s) {
        EXPECT_EQ(s.code, 1);
    }
    ASSERT_GE(env.con.lines.size(), 3u);
    EXPECT_EQ(env.con.lines[0], "  ");
    EXPECT_EQ(env.con.lines[1], " (Stopping because QVTOG called in a fatal error situation.)");
    EXPECT_EQ(env.con.lines[2], " E-Already failed");
    EXPECT_NE(env.con.text().find(" (The program terminated with an error.)"), std::string::npos);
}

}  // namespace
