/*
 * Tests the error-trace helpers by running each one against a started run state and comparing the
 * lines it writes, captured in env.con.lines, and the error text it leaves. The fixture starts the
 * state before each test, and warnings() reads the warning count through QVWCNT so a test can see
 * whether a call recorded one. The cases cover trace lines, the internal-error banner, expansion
 * of short error codes, the integer and character checks, the parameter report and the standard
 * end-of-file, read, memory and deallocation messages.
 */
#include <gtest/gtest.h>

#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/runstate.h"
#include "support/testenv.h"

using namespace zv;
using zvtest::trim;

namespace {

class ErrTrace : public ::testing::Test {
protected:
    // The run state is started before each test body, so the trace and warning calls below find
    // one in place.
    void SetUp() override { env.startState(); }
    // Reads the warning count held in the run state; tests compare it after a call to see whether
    // the call recorded a warning.
    int warnings() {
        int v = 0;
        QVWCNT("hm", v);
        return v;
    }
    zvtest::TestEnv env;
};

// Routine names are padded to six characters inside the parentheses, as 'ICFD  ' and 'QVREC '
// show. PERETM also writes its message, so a blank ErrText gives '   ( )' and a set one its text
// in parentheses, with a two-blank line before each PERETM trace.
TEST_F(ErrTrace, TraceLines) {
    PERET("ICFD");
    ErrText blank;
    PERETM("QVREC", blank);
    ErrText e("E-Something failed");
    PERETM("TSTEQI", e);
    const std::vector<std::string> want = {
        "   (ERROR RETURN FROM ROUTINE: ICFD  )",
        "  ",
        "   (ERROR RETURN FROM ROUTINE: QVREC )",
        "   ( )",
        "  ",
        "   (ERROR RETURN FROM ROUTINE: TSTEQI)",
        "   (E-Something failed)",
    };
    EXPECT_EQ(env.con.lines, want);
}

// Only some of the 13 banner lines are checked: blank lines at both ends, and a rule of 56 percent
// signs that appears both second and second-last.
TEST_F(ErrTrace, InternalErrorBanner) {
    QVIERR(0, ErrText());
    ASSERT_EQ(env.con.lines.size(), 13u);
    EXPECT_EQ(env.con.lines[0], "  ");
    EXPECT_EQ(env.con.lines[1], "   " + std::string(56, '%'));
    EXPECT_EQ(env.con.lines[2], "   A fatal error has occurred while running this program.");
    EXPECT_EQ(env.con.lines[10], "   (Ideally ZIP them into a single ZIP file now.)");
    EXPECT_EQ(env.con.lines[11], env.con.lines[1]);
    EXPECT_EQ(env.con.lines[12], "  ");
}

// Each call replaces whatever err held ('junk'). The table fixes the layout for codes of each
// length, from the bare 'E', which is kept as it is, to 'E 34', whose two digits give type 3 and
// position 4.
TEST_F(ErrTrace, ExpandedCodes) {
    struct Case {
        ChView code;
        const char* text;
    } cases[] = {
        {"E 1 110", "E--TYPE: 1  POSITION: 110"},
        {"E", "E"},
        {"E1", "E- TYPE:1"},
        {"E12", "E- TYPE:12"},
        {"E 3", "E- TYPE: 3"},
        {"E 34", "E--TYPE: 3  POSITION:4"},
    };
    for (const auto& c : cases) {
        ErrText err("junk");
        ERCODX(c.code, err);
        EXPECT_EQ(trim(err), c.text) << c.code.sv();
    }
}

// Passing checks leave an earlier warning text and the console untouched. A failing check replaces
// the text with the expanded code and writes a trace line, the reason and both values.
TEST_F(ErrTrace, IntegerChecks) {
    ErrText warn("W-Earlier warning");
    TSTEQI(3, 3, "E 1 110", warn);
    TSTLEI(4, 4, "E 1 110", warn);
    EXPECT_EQ(trim(warn), "W-Earlier warning");
    EXPECT_TRUE(env.con.lines.empty());

    ErrText err;
    TSTEQI(3, 4, "E 1 110", err);
    EXPECT_EQ(trim(err), "E--TYPE: 1  POSITION: 110");
    const std::vector<std::string> want = {
        "   (ERROR RETURN FROM ROUTINE: TSTEQI)",
        "  Two unequal integers should have been equal.",
        "   Their values are 3 and 4.",
        "  ",
    };
    EXPECT_EQ(env.con.lines, want);

    // Cleared so that the second check's lines are compared on their own.
    env.con.clear();
    ErrText err2;
    TSTLEI(5, 4, "E 2 999", err2);
    EXPECT_EQ(trim(err2), "E--TYPE: 2  POSITION: 999");
    const std::vector<std::string> want2 = {
        "   (ERROR RETURN FROM ROUTINE: TSTLEI)",
        "  ",
        "  One integer with value 5  should not have been greater than 4.",
        "  ",
    };
    EXPECT_EQ(env.con.lines, want2);
}

// 'ab' and 'ab  ' differ only in length, which records one warning and sets a W- text instead of
// an error. Unequal contents of the same length give the expanded code and four lines.
TEST_F(ErrTrace, CharacterCheckWarnsOnUnequalLengths) {
    ErrText err;
    TSTEQC("ab", "ab  ", "E 1 110", err);
    EXPECT_EQ(trim(err), "W-Warning in TSTEQC");
    EXPECT_EQ(warnings(), 1);
    const std::vector<std::string> want = {
        "  %%WARNING in subroutine 'TSTEQC'",
        "   Unequal lengths 2 and 4.",
    };
    EXPECT_EQ(env.con.lines, want);

    env.con.clear();
    ErrText err2;
    TSTEQC("abc", "abd", "E 4 100", err2);
    EXPECT_EQ(trim(err2), "E--TYPE: 4  POSITION: 100");
    ASSERT_EQ(env.con.lines.size(), 4u);
    EXPECT_EQ(env.con.lines[1], "  Unequal character variables should have been equal.");
    EXPECT_EQ(env.con.lines[2], "   Their values are 'abc' and 'abd'.");
}

// A code not starting with E cannot be expanded: even for a passing check the text becomes 'E'
// padded to 70 characters, and a warning names the bad ERRVAL. With a blank code, an existing 'W-'
// text keeps its words but becomes 'E-'.
TEST_F(ErrTrace, BadCodeTurnsTextIntoError) {
    ErrText err;
    TSTEQI(1, 1, "X 1 110", err);
    EXPECT_EQ(err.sv(), "E" + std::string(69, ' '));
    EXPECT_EQ(warnings(), 1);
    const std::vector<std::string> want = {
        "  %%WARNING in subroutine 'TSTEQI'",
        "   ERRVAL is 'X 1 110'.",
    };
    EXPECT_EQ(env.con.lines, want);
    ErrText w("W-keep the rest");
    TSTLEI(9, 1, " ", w);
    EXPECT_EQ(trim(w), "E-keep the rest");
}

// At 200 against 200 nothing is written. At 201 the report has four lines, followed by 13 lines
// matching the banner of InternalErrorBanner and three more, the last being the message in
// parentheses.
TEST_F(ErrTrace, ParameterReport) {
    ErrText err;
    INCPAR(200, 200, "MMLEN", err);
    EXPECT_TRUE(env.con.lines.empty());
    INCPAR(201, 200, "MMLEN", err);
    EXPECT_EQ(trim(err), "E-Parameter value problem");
    ASSERT_GE(env.con.lines.size(), 5u);
    EXPECT_EQ(env.con.lines[0], "  ");
    EXPECT_EQ(env.con.lines[1], "  (Parameter problem with 'MMLEN'.)");
    EXPECT_EQ(env.con.lines[2], "  (Current value is 200 but should be at least 201.)");
    EXPECT_EQ(env.con.lines[3], "  ");
    EXPECT_EQ(env.con.lines.back(), "   (E-Parameter value problem)");
    EXPECT_EQ(env.con.lines.size(), 4u + 13u + 3u);
}

// Each routine sets its own fixed error text, and the unit number or IOSTAT it was given appears
// in the console lines.
TEST_F(ErrTrace, StandardFailureMessages) {
    ErrText err;
    EOFERM(7, err);
    EXPECT_EQ(trim(err), "E--END OF FILE DURING READ");
    const std::vector<std::string> want = {
        "  ",
        "   **STOP since end of file reached during",
        "     a read statement from unit number 7.",
    };
    EXPECT_EQ(env.con.lines, want);

    env.con.clear();
    ErrText e2("E-pending");  // the message is written all the same
    RDERRM(8, 5, e2);
    EXPECT_EQ(trim(e2), "E-Read error");
    ASSERT_GE(env.con.lines.size(), 4u);
    EXPECT_EQ(env.con.lines[1], "   **STOP since error during read from unit number 8.");
    EXPECT_EQ(env.con.lines[2], "      (IOSTAT value is 5.)");

    env.con.clear();
    ErrText e3;
    QVAERR(12, e3);
    EXPECT_EQ(trim(e3), "E-Insufficient memory");
    EXPECT_EQ(env.con.lines[1], "  %% Unable to allocate sufficient memory.");
    EXPECT_EQ(env.con.lines[2], "  (IOSTAT value is 12.)");
    ErrText e4;
    QVDERR(3, e4);
    EXPECT_EQ(trim(e4), "E-Deallocation error");
}

}  // namespace
