/*
 * Checks the fixed-length text routines against tables of cases, comparing each routine's outputs,
 * its error text and the lines written to the captured console. Where a routine has both a call
 * form with output arguments and a returning form (lennb, capitals, sameWord), both are checked on
 * the same case. Failing cases clear the console first, so the expected trace of blank line,
 * routine name and parenthesised message can be matched exactly. SetUp gives the run state its
 * start values before each test.
 */
#include "runctl/textutil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runctl/errtext.h"
#include "runctl/runstate.h"
#include "support/testenv.h"

using namespace zv;
using zvtest::trim;

namespace {

class TextUtil : public ::testing::Test {
protected:
    void SetUp() override { env.startState(); }
    // Reads the warning count through QVWCNT with the "hm" request; v starts at 0, so a call that
    // leaves it unset reads as no warnings.
    int warnings() {
        int v = 0;
        QVWCNT("hm", v);
        return v;
    }
    // True once any console line holds the fatal-error banner, which the failure cases expect
    // beside the error text.
    bool bannerWritten() const {
        for (const auto& l : env.con.lines)
            if (l.find("A fatal error has occurred") != std::string::npos) return true;
        return false;
    }
    // Only called after a failure has written lines; back() on an empty vector is undefined.
    const std::string& lastLine() const { return env.con.lines.back(); }
    zvtest::TestEnv env;
};

TEST_F(TextUtil, LengthWithoutTrailingBlanks) {
    // Trailing blanks are not counted, but an all-blank string still counts 1 ("    " gives 1, " "
    // gives 1) while the empty string gives 0; inner and leading blanks count ("  a" gives 3).
    struct Case {
        ChView s;
        int want;
    } cases[] = {{"abc   ", 3}, {"abc", 3}, {"    ", 1}, {"", 0}, {"a b  ", 3}, {"  a", 3}, {" ", 1}};
    for (const Case& c : cases) {
        int n = -1;
        LENNB(c.s, n);
        EXPECT_EQ(n, c.want) << '"' << c.s.sv() << '"';
        EXPECT_EQ(lennb(c.s), c.want);
    }
}

TEST_F(TextUtil, CaseTranslation) {
    Chars<13> s("Hello World 1");
    ErrText err;
    // The type is accepted with trailing blanks ("UPPER  "), but the bad cases below show it must
    // be upper case and may not start with a blank.
    TBTRCS(s, "UPPER  ", err);
    EXPECT_EQ(s.sv(), "HELLO WORLD 1");
    TBTRCS(s, "LOWER", err);
    EXPECT_EQ(s.sv(), "hello world 1");
    EXPECT_TRUE(trim(err).empty());
    EXPECT_EQ(capitals("w1c-Ab_z{"), "W1C-AB_Z{");
    EXPECT_TRUE(env.con.lines.empty());

    // A string of length 0 is left alone whatever the type.
    TBTRCS(ChRef(s.data(), 0), "nonsense", err);
    EXPECT_TRUE(trim(err).empty());

    struct Bad {
        ChView type;
        const char* text;
    } bad[] = {{"upper", "E - Invalid TYPE of case translation"},
               {"", "E - Empty TYPE"},
               {" UPPER", "E - Invalid TYPE of case translation"}};
    for (const Bad& b : bad) {
        env.con.clear();
        ErrText e;
        TBTRCS(s, b.type, e);
        EXPECT_EQ(trim(e), b.text);
        // Each refusal writes exactly three lines: a blank line, the trace naming TBTRCS, and the
        // message in parentheses.
        EXPECT_EQ(env.con.lines, (std::vector<std::string>{"  ", "   (ERROR RETURN FROM ROUTINE: TBTRCS)",
                                                            "   (" + std::string(b.text) + ")"}));
    }
    // None of the refused translations touched s.
    EXPECT_EQ(s.sv(), "hello world 1");
}

TEST_F(TextUtil, CaseSwap) {
    Chars<8> out("########");
    ErrText err;
    // Letters swap case and other characters copy as they are; output beyond the input's length
    // keeps its old bytes, so "aB1z-Q" into eight '#' gives "Ab1Z-q##".
    CHCS("aB1z-Q", out, err);
    EXPECT_EQ(out.sv(), "Ab1Z-q##");
    char c = ' ';
    CHCS1('m', c, err);
    EXPECT_EQ(c, 'M');
    CHCS1('[', c, err);
    EXPECT_EQ(c, '[');
    EXPECT_TRUE(trim(err).empty());

    // An output shorter than the input is refused, and nothing is written.
    Chars<3> shortOut("...");
    CHCS("abcd", shortOut, err);
    EXPECT_EQ(trim(err), "E-Output string shorter than input");
    EXPECT_EQ(shortOut.sv(), "...");
    EXPECT_TRUE(bannerWritten());
}

TEST_F(TextUtil, CaseBlindEquality) {
    // Only letter case is ignored: a trailing blank makes "abc " differ from "abc", and '-'
    // differs from '_'.
    struct Case {
        ChView a, b;
        bool want;
    } cases[] = {
        {"abc", "ABC", true}, {"aBc", "AbC", true}, {"abc", "abc ", false}, {"", "", true},
        {"ab1", "AB1", true}, {"abc", "abd", false}, {"a-c", "A_C", false},
    };
    for (const Case& c : cases) {
        // eq starts at the opposite of the expected answer, so a call that never sets it fails the
        // check.
        bool eq = !c.want;
        ErrText err;
        ICCHEQ(c.a, c.b, eq, err);
        EXPECT_EQ(eq, c.want) << c.a.sv() << " / " << c.b.sv();
        EXPECT_EQ(sameWord(c.a, c.b), c.want) << c.a.sv() << " / " << c.b.sv();
    }
}

TEST_F(TextUtil, IntegerSearch) {
    // Positions are 1-based and a search covers start to start+count-1; for {7, 3, 3} it looks at
    // positions 3 to 5 (9, 7, 3) and reports 4, while {3, 1, 4} stops before the 3 at position 5
    // and reports position 0.
    const std::vector<int> a = {5, 7, 9, 7, 3};
    struct Case {
        int value, start, count;
        bool found;
        int pos;
    } cases[] = {
        {7, 1, 5, true, 2}, {7, 3, 3, true, 4}, {3, 1, 4, false, 0}, {3, 5, 1, true, 5}, {5, 1, 0, false, 0},
    };
    for (const Case& c : cases) {
        bool found = !c.found;
        int pos = -1;
        ErrText err;
        IARFD(c.value, 5, a, c.start, c.count, found, pos, err);
        EXPECT_EQ(found, c.found) << c.value << " from " << c.start;
        EXPECT_EQ(pos, c.pos);
        EXPECT_TRUE(trim(err).empty());
    }
    EXPECT_TRUE(env.con.lines.empty());

    // A range that reaches outside the array is refused before any access:
    // beyond the stated size, beyond the array itself, or starting below 1.
    struct Bad {
        // {9, 1, 6} states a size of 9, but the end 6 still passes the 5-element array; the last
        // case's count would overflow start+count, yet is refused the same way.
        int size, start, count;
        const char* text;
    } bad[] = {
        {5, 1, 6, "E-END too large"},
        {5, 5, 2, "E-END too large"},
        {9, 1, 6, "E-END too large"},
        {5, 0, 1, "E-START below 1"},
        {5, -3, 2, "E-START below 1"},
        {5, 2, 2147483647, "E-END too large"},
    };
    for (const Bad& b : bad) {
        env.con.clear();
        bool found = true;
        int pos = -1;
        ErrText err;
        IARFD(7, b.size, a, b.start, b.count, found, pos, err);
        EXPECT_EQ(trim(err), b.text) << b.start << "+" << b.count;
        // found was preset to true, so this shows a refusal clears it.
        EXPECT_FALSE(found);
        EXPECT_TRUE(bannerWritten());
        EXPECT_EQ(lastLine(), "   (" + std::string(b.text) + ")");
    }
}

// A list of fixed-length entries built from strings.
CharTable table(std::size_t len, std::initializer_list<const char*> entries) {
    // Entry i is assigned from the i-th string, in order, giving one entry per string.
    CharTable t(len, entries.size());
    std::size_t i = 0;
    for (const char* e : entries) t[i++] = ChView(std::string_view(e));
    return t;
}

TEST_F(TextUtil, WholeListSearch) {
    const CharTable cmds = table(4, {"tran", "dele", "DEL", "ex"});
    struct Case {
        ChView name;
        int n;
        const char* code;
        int pos;
    } cases[] = {
        {"DeLe", 4, "ok", 2}, {"del ", 4, "ok", 3}, {"EX  ", 4, "ok", 4}, {"ex  ", 3, "no", -1},
        {"abcd", 4, "no", -1}, {"tran", 0, "no", -1},
    };
    for (const Case& c : cases) {
        int pos = -1;
        Chars<2> code("??");
        ErrText err;
        ICFD(c.name, c.n, cmds, pos, code, err);
        EXPECT_EQ(code.sv(), c.code) << c.name.sv();
        EXPECT_EQ(pos, c.pos) << c.name.sv();
        EXPECT_TRUE(trim(err).empty());
    }
    EXPECT_TRUE(env.con.lines.empty());
    EXPECT_EQ(warnings(), 0);
}

TEST_F(TextUtil, WholeListSearchWarnsOnLengthMismatch) {
    const CharTable cmds = table(3, {"abc", "Del", "ex"});
    int pos = 0;
    Chars<2> code;
    ErrText err;
    // A 4-character name against 3-character entries still finds "Del" at 2, since its extra
    // character is blank, but warns: the console shows the name, the first entry, the entry length
    // 3 and the name length 4, and the warning count rises to 1.
    ICFD("DEL ", 3, cmds, pos, code, err);
    EXPECT_EQ(code.sv(), "ok");
    EXPECT_EQ(pos, 2);
    EXPECT_EQ(err.sv().substr(0, 30), "W-Warning in subroutine ICFD  ");
    EXPECT_EQ(warnings(), 1);
    EXPECT_EQ(env.con.lines,
              (std::vector<std::string>{"  ", "  %%WARNING in subroutine 'ICFD'.", " 'DEL' 'abc' 3 4"}));

    // A name the entry has no room for does not match it.
    ErrText err2;
    // The fourth character 'b' is not blank and does not fit a 3-character entry, so "exab" finds
    // nothing.
    ICFD("exab", 3, cmds, pos, code, err2);
    EXPECT_EQ(code.sv(), "no");
}

TEST_F(TextUtil, WholeListSearchRefusesVeryLongNames) {
    // Both name and entries are 201 characters long, yet the call is refused before any
    // comparison.
    const std::string longName(201, 'a');
    const CharTable list = table(201, {"a"});
    int pos = 0;
    Chars<2> code;
    ErrText err;
    ICFD(ChView(longName), 1, list, pos, code, err);
    EXPECT_EQ(trim(err), "E-Parameter value problem");
    EXPECT_EQ(code.sv(), "no");
    EXPECT_EQ(lastLine(), "   (ERROR RETURN FROM ROUTINE: ICFD  )");

    // A count beyond the list is refused rather than read past its end.
    ErrText err2;
    ICFD("a", 2, table(1, {"b"}), pos, code, err2);
    EXPECT_EQ(trim(err2), "E-N larger than the list");
}

TEST_F(TextUtil, PartListSearch) {
    const CharTable list = table(6, {"abcd", "ABC", "    ", "xyz", "Abc"});
    // Trailing blanks of the name are dropped and an entry matches only if it equals the rest
    // case-blind and is blank beyond it; for {"abc", 3, 2} positions 3 and 4 hold "    " and
    // "xyz", so nothing is found.
    struct Case {
        ChView name;
        int start, count;
        bool found;
        int pos;
    } cases[] = {
        {"abc", 1, 5, true, 2},      // the fourth character of "abcd" is not blank
        {"aBC   ", 3, 3, true, 5},   // trailing blanks of the name do not count
        {"abc", 3, 2, false, -1},
        {"   ", 1, 5, true, 3},      // a blank name finds the first blank entry
        {"", 1, 5, true, 3},
        {"abc", 1, 0, false, -1},
        {"abcdefg", 1, 5, false, -1},  // longer than the entries
    };
    for (const Case& c : cases) {
        bool found = !c.found;
        int pos = -1;
        ErrText err;
        GICFD(c.name, 5, list, c.start, c.count, found, pos, err);
        EXPECT_EQ(found, c.found) << '"' << c.name.sv() << '"' << c.start;
        EXPECT_EQ(pos, c.pos) << '"' << c.name.sv() << '"' << c.start;
        EXPECT_TRUE(trim(err).empty());
    }
    EXPECT_TRUE(env.con.lines.empty());

    struct Bad {
        // Start 0 and a range 4 to 6 past size 5 each give their own text, and a size of 9 exceeds
        // the 5-entry list.
        int size, start, count;
        const char* text;
    } bad[] = {
        {5, 0, 1, "E--TYPE: 1  POSITION: 110"},
        {5, 4, 3, "E--TYPE: 1  POSITION: 120"},
        {9, 4, 3, "E-SIZE larger than the list"},
    };
    for (const Bad& b : bad) {
        env.con.clear();
        bool found = false;
        int pos = 0;
        ErrText err;
        GICFD("abc", b.size, list, b.start, b.count, found, pos, err);
        EXPECT_EQ(trim(err), b.text);
        EXPECT_EQ(lastLine(), "   (" + std::string(b.text) + ")");
        // The trace naming GICFD comes just before the message line.
        EXPECT_EQ(env.con.lines[env.con.lines.size() - 2], "   (ERROR RETURN FROM ROUTINE: GICFD )");
    }
}

TEST_F(TextUtil, PartListSearchRefusesVeryLongNames) {
    const std::string longName(201, 'a');
    const CharTable list = table(201, {"a"});
    bool found = true;
    int pos = 0;
    ErrText err;
    GICFD(ChView(longName), 1, list, 1, 1, found, pos, err);
    EXPECT_EQ(trim(err), "E-Parameter value problem");
    EXPECT_FALSE(found);
    ASSERT_GE(env.con.lines.size(), 3u);
    EXPECT_EQ(env.con.lines[1], "  Must increase parameter MMLEN declared locally in subroutine 'GICFD'.");
    EXPECT_EQ(lastLine(), "   (ERROR RETURN FROM ROUTINE: GICFD )");
}

}  // namespace
