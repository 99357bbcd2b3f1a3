/*
 * Checks the text and number conversions of runctl against fixed tables of input and expected
 * output. Each test starts from a fresh run state and captures console lines, so a test can tell a
 * silent result from one that reports a fault. The routines fill their outputs through reference
 * arguments and report faults through an ErrText. Each output is preset to a value the routine
 * should not leave behind. That way an output left untouched shows up as a failure.
 */
#include "runctl/numtext.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runctl/errtext.h"
#include "support/testenv.h"

using namespace zv;
using zvtest::trim;

namespace {

// Restarts the run state before every test, so console lines and routine state from one test never
// reach the next.
class NumText : public ::testing::Test {
protected:
    void SetUp() override { env.startState(); }
    // Searches every captured console line for the fatal-error banner; a failing conversion that
    // reports itself writes it somewhere among its lines.
    bool bannerWritten() const {
        for (const auto& l : env.con.lines)
            if (l.find("A fatal error has occurred") != std::string::npos) return true;
        return false;
    }
    // Needs at least one captured line, since back() on an empty vector is undefined.
    const std::string& lastLine() const { return env.con.lines.back(); }
    zvtest::TestEnv env;
};

// Leading zeros are dropped ("007" gives 7), an empty text reads as 0, and 2147483647 is the
// largest value accepted.
TEST_F(NumText, DigitsToInteger) {
    struct Case {
        ChView s;
        int want;
    } cases[] = {{"0", 0}, {"42", 42}, {"007", 7}, {"", 0}, {"2147483647", 2147483647},
                 {"00000000000000000000012", 12}};
    for (const Case& c : cases) {
        // Preset to -1 so a routine that never writes v cannot pass a case whose answer is not -1.
        int v = -1;
        ErrText err;
        QVCHTI(c.s, v, err);
        EXPECT_EQ(v, c.want) << c.s.sv();
        EXPECT_TRUE(trim(err).empty());
    }
    struct Bad {
        ChView s;
        const char* text;
    } bad[] = {{"4 2", "E-Character is not a digit"},
               {"+42", "E-Character is not a digit"},
               {"-1", "E-Character is not a digit"},
               {"2147483648", "E-Integer too large"},
               {"99999999999999999999999", "E-Integer too large"}};
    // A sign or an embedded blank counts as a non-digit, and 2147483648 (one past the int maximum)
    // is too large; v keeps its preset 5 in every bad case.
    for (const Bad& b : bad) {
        // Cleared so the banner search and lastLine see only this case's output.
        env.con.clear();
        int v = 5;
        ErrText err;
        QVCHTI(b.s, v, err);
        EXPECT_EQ(trim(err), b.text) << b.s.sv();
        EXPECT_EQ(v, 5);
        EXPECT_TRUE(bannerWritten());
        EXPECT_EQ(lastLine(), "   (" + std::string(b.text) + ")");
    }
}

// Trailing blanks are allowed but a leading one is not; an empty text counts as the integer 0,
// while all blanks does not.
TEST_F(NumText, IntegerTest) {
    struct Case {
        ChView s;
        bool isInt;
        int value;
    } cases[] = {
        {"42   ", true, 42}, {" 42", false, -1}, {"+42", false, -1}, {"   ", false, -1}, {"", true, 0},
        {"4x", false, -1},  {"2147483647", true, 2147483647},
        {"2147483648", false, -1},  // beyond a 4-byte integer: not an integer
    };
    for (const Case& c : cases) {
        // Preset to the opposite of the expected flag, so only a routine that really sets it
        // passes.
        bool isInt = !c.isInt;
        int v = -1;
        ErrText err;
        QVCTIP(c.s, isInt, v, err);
        EXPECT_EQ(isInt, c.isInt) << '"' << c.s.sv() << '"';
        EXPECT_EQ(v, c.value) << '"' << c.s.sv() << '"';
        EXPECT_TRUE(trim(err).empty());
    }
    // Unlike QVCHTI, a text that is not an integer is an answer here, not a fault, so nothing
    // reaches the console.
    EXPECT_TRUE(env.con.lines.empty());
}

// Underflow becomes 0 ("1E-50"), yet 1e-40 is still kept. Overflow is a rejection instead:
// "0.00001e43" is 1e38 and fits, while "0.0001e43" is 1e39 and is refused.
TEST_F(NumText, TextToReal) {
    struct Case {
        ChView s;
        bool isReal;
        float value;
    } cases[] = {
        {"-1.5E+02", true, -150.0f},
        {"+2.5e-1  ", true, 0.25f},
        {"42", true, 42.0f},
        {"3.", true, 3.0f},
        {".5", true, 0.5f},
        {"1e3", true, 1000.0f},
        {"1E-50", true, 0.0f},  // below the smallest real
        {"1e-40", true, 1e-40f},
        {"0.00001e43", true, 1e38f},
        {"0.1", true, 0.1f},
        {"1.2.3", false, 0},
        {"1e2e3", false, 0},
        {"1e2.5", false, 0},
        {"-", false, 0},
        {"1e", false, 0},
        {"1 2", false, 0},
        {" 12", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"1-2", false, 0},
        {"abc", false, 0},
        // Words a C library reads as numbers are not numbers here.
        {"nan", false, 0},
        {"Inf", false, 0},
        {"-inf", false, 0},
        {"infinity", false, 0},
        {"0x1p3", false, 0},
        // Of the form of a number without being one.
        {".", false, 0},
        {"-.", false, 0},
        {"e5", false, 0},
        {"1e+", false, 0},
        // Beyond the largest real: bad input, not a fault of the program.
        {"1e39", false, 0},
        {"-4e38", false, 0},
        {"123456789012345678901234567890123456789012", false, 0},
        {"1e99999999999", false, 0},
        {"0.0001e43", false, 0},
    };
    for (const Case& c : cases) {
        bool isReal = !c.isReal;
        // Rejected texts must leave v at -7, which the check below compares against.
        float v = -7.0f;
        ErrText err;
        QVCHTR(c.s, isReal, v, err);
        EXPECT_EQ(isReal, c.isReal) << '"' << c.s.sv() << '"';
        EXPECT_EQ(v, c.isReal ? c.value : -7.0f) << '"' << c.s.sv() << '"';
        EXPECT_TRUE(trim(err).empty()) << c.s.sv();
    }
    EXPECT_TRUE(env.con.lines.empty());
}

// Digits are written left-justified and blank-padded. count is the full number of characters even
// when the field cuts them: 12345 in 3 places gives "123" with count 5, and INT_MIN in 5 gives
// "-2147" with count 11.
TEST_F(NumText, IntegerToDigits) {
    struct Case {
        int v;
        std::size_t len;
        bool signedForm;
        const char* text;
        int count;
    } cases[] = {
        {0, 5, false, "0    ", 1},
        {12345, 8, false, "12345   ", 5},
        {12345, 3, false, "123", 5},  // cut, but all digits counted
        {2147483647, 12, false, "2147483647  ", 10},
        {-42, 5, true, "-42  ", 3},
        {42, 5, true, "42   ", 2},
        {-2147483647, 12, true, "-2147483647 ", 11},
        {std::numeric_limits<int>::min(), 12, true, "-2147483648 ", 11},
        {std::numeric_limits<int>::min(), 5, true, "-2147", 11},
    };
    for (const Case& c : cases) {
        // Filling with '#' shows that every position is written, including the blank padding.
        std::string s(c.len, '#');
        int count = -1;
        ErrText err;
        if (c.signedForm)
            QVAITC(c.v, ChRef(s), count, err);
        else
            QVPITC(c.v, ChRef(s), count, err);
        EXPECT_EQ(s, c.text) << c.v;
        EXPECT_EQ(count, c.count) << c.v;
        EXPECT_TRUE(trim(err).empty());
    }

    Chars<12> t;
    int count = 0;
    ErrText err;
    // The unsigned form treats -1 as a fault, with the banner, rather than writing a sign.
    QVPITC(-1, t, count, err);
    EXPECT_EQ(trim(err), "E-Negative integer not allowed here");
    EXPECT_TRUE(bannerWritten());
}

// Positions are 1-based and ws..we is inclusive. With separators on, a separator alone is a word:
// from 4, "abc,def" gives 4..4. Without them, blanks and tabs are skipped, start 0 acts as 1, and
// a start past the end finds nothing, leaving -1 in both outputs.
TEST_F(NumText, NextWord) {
    struct Step {
        int start;
        bool found;
        int ws, we;
    };
    auto run = [&](ChView line, bool useSep, ChView seps, std::initializer_list<Step> steps) {
        for (const Step& s : steps) {
            bool found = !s.found;
            int ws = -1, we = -1;
            ErrText err;
            QVGNW2(line, s.start, useSep, seps, found, ws, we, err);
            EXPECT_EQ(found, s.found) << line.sv() << " from " << s.start;
            EXPECT_EQ(ws, s.ws) << line.sv() << " from " << s.start;
            EXPECT_EQ(we, s.we) << line.sv() << " from " << s.start;
        }
    };
    run("abc,def  ", true, ",;", {{1, true, 1, 3}, {4, true, 4, 4}, {5, true, 5, 7}, {8, false, -1, -1}});
    run("abc,def  ", false, ",", {{1, true, 1, 7}});
    run("  x\ty z", false, " ", {{1, true, 3, 3}, {4, true, 5, 5}, {6, true, 7, 7}, {8, false, -1, -1},
                                 {20, false, -1, -1}, {0, true, 3, 3}});
    run("\t\t", false, " ", {{1, false, -1, -1}});

    bool found = false;
    int ws = 0, we = 0;
    ErrText err;
    // From 3 in "  hello world", the word found is "hello" at 3..7.
    QVGNWL("  hello world", 3, found, ws, we, err);
    EXPECT_TRUE(found);
    EXPECT_EQ(ws, 3);
    EXPECT_EQ(we, 7);
}

// An ndim of -1 derives the dimension count by dropping trailing 1s, keeping at least one:
// {3,1,4,1,...} gives "3x1x4" and ndim 3. An ndim of 0 gives "1" and becomes 1. A given ndim keeps
// its own trailing 1s, as in "10x1".
TEST_F(NumText, SizeText) {
    struct Case {
        int ndim;
        std::array<int, 7> sizes;
        std::size_t len;
        const char* text;
        int length, ndimAfter;
    } cases[] = {
        {-1, {3, 1, 4, 1, 1, 1, 1}, 20, "3x1x4", 5, 3},
        {-1, {1, 1, 1, 1, 1, 1, 1}, 20, "1", 1, 1},
        {-1, {5, 0, 1, 1, 1, 1, 1}, 20, "5x0", 3, 2},
        {0, {9, 9, 1, 1, 1, 1, 1}, 20, "1", 1, 1},
        {3, {3, 4, 2, 7, 1, 1, 1}, 20, "3x4x2", 5, 3},
        {2, {10, 1, 1, 1, 1, 1, 1}, 20, "10x1", 4, 2},
        // A text too short for the whole size text keeps its beginning.
        {7, {100, 200, 300, 400, 500, 600, 700}, 20, "100x200x300x400x500x", 20, 7},
        {3, {12, 34, 56, 1, 1, 1, 1}, 4, "12x3", 4, 3},
    };
    // When the field is too short, the text keeps its beginning and length reports what was
    // written: 20 for a 20-character field.
    for (const Case& c : cases) {
        std::string s(c.len, '#');
        int nd = c.ndim, length = -1;
        ErrText err;
        QVCXSZ(nd, c.sizes, ChRef(s), length, err);
        EXPECT_EQ(trim(ChView(s)), c.text);
        EXPECT_EQ(length, c.length) << c.text;
        EXPECT_EQ(nd, c.ndimAfter) << c.text;
        EXPECT_TRUE(trim(err).empty());
    }

    Chars<20> t;
    int length = 0;
    int nd = 2;
    ErrText err;
    QVCXSZ(nd, std::array<int, 7>{3, -2, 1, 1, 1, 1, 1}, t, length, err);
    EXPECT_EQ(trim(err), "E-Negative integer not allowed here");
    // The last console line names the routine that returned the error.
    EXPECT_EQ(lastLine(), "   (ERROR RETURN FROM ROUTINE: QVCXSZ)");

    ErrText err2;
    // More than seven dimensions is refused, since sizes holds only seven.
    nd = 8;
    QVCXSZ(nd, std::array<int, 7>{1, 1, 1, 1, 1, 1, 1}, t, length, err2);
    EXPECT_EQ(trim(err2), "E-Unexpected number of dimensions");
}

// A count above 1 shows a range from first to first+count-1, so 1 and 5 give "1-5". The two
// negative firsts show as %1 and %2 in turn. 2147483647 with count 2 ends at 2147483648, past the
// int range.
TEST_F(NumText, PositionText) {
    struct Case {
        int ndim;
        std::array<int, 7> first, counts;
        std::size_t len;
        const char* text;
        int length;
    } cases[] = {
        {3, {1, 2, 3}, {5, 1, 1}, 40, "(1-5, 2, 3)", 11},
        {3, {-1, 4, -1}, {1, 1, 1}, 40, "(%1, 4, %2)", 11},
        {2, {7, 1}, {0, 1}, 40, "(0, 1)", 6},
        {1, {12}, {1}, 4, "(12)", 4},
        {1, {2147483647}, {2}, 40, "(2147483647-2147483648)", 23},
    };
    for (const Case& c : cases) {
        std::string s(c.len, '#');
        int length = -1;
        ErrText err;
        QVCPSZ(c.ndim, c.first, c.counts, ChRef(s), length, err);
        EXPECT_EQ(trim(ChView(s)), c.text);
        EXPECT_EQ(length, c.length) << c.text;
        EXPECT_TRUE(trim(err).empty());
    }

    struct Bad {
        int ndim;
        std::array<int, 7> first, counts;
        std::size_t len;
        const char* text;
        bool banner;
        const char* written;
    } bad[] = {
        {0, {1}, {1}, 20, "E-Expected ACDIM at least 1", true, ""},
        {8, {1}, {1}, 20, "E-Expected ACDIM at most 7", true, ""},
        {2, {1, 1}, {1, -1}, 20, "E-Unexpected N value", true, "(1,"},
        {2, {1, 2}, {5, 1}, 7, "E-CHAR not long enough", false, "(1-5, 2"},
        {1, {12}, {1}, 3, "E-CHAR not long enough", false, "(12"},
    };
    // Only a field that is too short skips the banner; it still writes what fits, such as "(1-5,
    // 2" in 7 places. A negative count stops after "(1,".
    for (const Bad& b : bad) {
        env.con.clear();
        std::string s(b.len, '#');
        int length = -1;
        ErrText err;
        QVCPSZ(b.ndim, b.first, b.counts, ChRef(s), length, err);
        EXPECT_EQ(trim(err), b.text);
        EXPECT_EQ(bannerWritten(), b.banner) << b.text;
        // The caller's field is never resized, whatever fails.
        EXPECT_EQ(s.size(), b.len);
        // An empty expected text means the field is not checked for that case.
        if (*b.written) {
            EXPECT_EQ(trim(ChView(s)), b.written);
        }
        EXPECT_EQ(lastLine(), "   (" + std::string(b.text) + ")");
    }
}

// Shapes agree when they match with unit dimensions ignored, and are exact only with the same
// order: {10,1,5} against {10,5} agrees but not exactly. An empty file shape with a size-4
// expectation sets nd to 1.
TEST_F(NumText, ShapeComparison) {
    struct Case {
        std::array<int, 7> expected;
        int fileNdim;
        std::array<int, 7> file;
        bool agree, exactly;
        const char* message;
        int ndimAfter;
    } cases[] = {
        {{10, 5, 1, 1, 1, 1, 1}, 2, {10, 5}, true, true, nullptr, 2},
        {{10, 1, 5, 1, 1, 1, 1}, 2, {10, 5}, true, false, nullptr, 2},
        {{1, 1, 1, 1, 1, 1, 1}, 0, {}, true, true, nullptr, 0},
        // The size texts are 20 characters, shown whole, so the message
        // carries their blanks and breaks before the second one.
        {{10, 5, 1, 1, 1, 1, 1}, 2, {5, 10}, false, false,
         "  Expecting data of size 10x5                 but found data of size|"
         " 5x10                 on the file.", 2},
        {{4, 1, 1, 1, 1, 1, 1}, 0, {}, false, false,
         "  Expecting data of size 4                    but found data of size|"
         " 1                    on the file.", 1},
        {{1, 1, 1, 1, 1, 1, 1}, 3, {3, 1, 1}, false, false,
         "  Expecting data of size 1                    but found data of size|"
         " 3x1x1                on the file.", 3},
        {{1000, 2000, 3000, 4000, 5000, 6000, 7000}, 7, {7000, 6000, 5000, 4000, 3000, 2000, 1000}, false, false,
         "  Expecting data of size 1000x2000x3000x4000x but found data of size|"
         " 7000x6000x5000x4000x on the file.",
         7},
    };
    for (const Case& c : cases) {
        env.con.clear();
        int nd = c.fileNdim;
        // Both flags are preset opposite to the expected answer, so each must really be written.
        bool agree = !c.agree, exactly = !c.exactly;
        ErrText err;
        QVCHMD(c.expected, nd, c.file, agree, exactly, err);
        EXPECT_EQ(agree, c.agree);
        EXPECT_EQ(exactly, c.exactly);
        EXPECT_EQ(nd, c.ndimAfter);
        EXPECT_TRUE(trim(err).empty());
        if (c.message) {
            // ASSERT stops the test before lines[2] is read from a shorter vector.
            ASSERT_EQ(env.con.lines.size(), 3u);
            EXPECT_EQ(env.con.lines[0], "  ");
            // A disagreement is told in three console lines, a blank one and then the message
            // broken in two; joining them with '|' matches that break in the expected text.
            EXPECT_EQ(env.con.lines[1] + "|" + env.con.lines[2], c.message);
        } else {
            EXPECT_TRUE(env.con.lines.empty());
        }
    }
}

}  // namespace
