/*
 * Drives the interactive size and position dialogues with scripted answers queued on the test
 * console and checks the lines they print. While recovery mode is on, each dialogue refuses
 * answers out of range and asks again. With QVSREC(false), the first refusal ends the dialogue
 * with the non-recovery error and leaves later answers unread. Table-driven cases cover pair and
 * triple ranges, new array sizes, the extra-elements and sub-array tables, and one position with a
 * value from the terminal or a file. QVBD7D copies the leading and trailing runs of a selection,
 * and bad arguments give error texts, some with the fatal-error banner.
 */
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/runstate.h"
#include "runctl/sizedialog.h"
#include "support/testenv.h"

using namespace zv;
using zvtest::trim;

namespace {

using Dims = std::array<int, MAXDIM>;
constexpr const char* NONREC = "E-INVALID INPUT IN NON-RECOVERY MODE";
constexpr const char* BANNER = "A fatal error has occurred";

// Unused dimensions get size 1, so dims({3, 4}) gives 3, 4, then 1 in every later entry; calls
// with a higher dimension count then see those dimensions as size 1.
Dims dims(std::initializer_list<int> v) {
    Dims d;
    d.fill(1);
    std::copy(v.begin(), v.end(), d.begin());
    return d;
}

// Extra counts: entries not given are 0.
Dims zpad(std::initializer_list<int> v) {
    Dims d{};
    std::copy(v.begin(), v.end(), d.begin());
    return d;
}

class SizeDialogTest : public ::testing::Test {
protected:
    zvtest::TestEnv env;
    ErrText err;

    // Each test starts the run state so that the recovery and prompt readers used by the dialogues
    // find valid values.
    void SetUp() override { env.startState(); }
    void answer(std::initializer_list<const char*> lines) {
        // Answers are consumed in queue order, one per line read.
        for (const char* l : lines) env.con.input.emplace_back(l);
    }
    int count(const std::string& s) const {
        const std::string all = env.con.text();
        int n = 0;
        // The search restarts one past each hit, so overlapping occurrences are also counted.
        for (std::size_t p = all.find(s); p != std::string::npos; p = all.find(s, p + 1)) ++n;
        return n;
    }
    // A whole line of the terminal output.
    bool has(const std::string& s) const {
        // Both sides get a newline so that only a whole line matches; the prefix lets the first
        // printed line match, and the last one needs its closing newline.
        return ("\n" + env.con.text()).find("\n" + s + "\n") != std::string::npos;
    }
};

// ---------------------------------------------------------------------------
// Two- and three-integer dialogues.

TEST_F(SizeDialogTest, RangeRefusesEachWayThenAccepts) {
    // Each answer fails a different check: 12 exceeds the upper bound 10, 5 exceeds 2, and 0 is
    // below 1. "4 4" passes, so equal values are allowed.
    answer({"3 12", "5 2", "0 4", "4 4"});
    int a = 0, b = 0;
    QVRNGE(1, 10, a, b, err);
    EXPECT_TRUE(err.blank());
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 4);
    for (const char* s : {"  Your second input 12 is larger than expected.", "   It must be no more than 10.",
                          "  Unexpected inputs.", "   Your first input must not be greater than your second one.",
                          "   Your inputs were 5 and 2.", "  Your first input 0 is lower than expected.",
                          "   It must be at least 1.", "   (Between 1 and 10.)"})
        EXPECT_TRUE(has(s)) << s;
    // Three refusals give three requests to input again.
    EXPECT_EQ(count("Please input the two integers again."), 3);
}

TEST_F(SizeDialogTest, RangeBoundsMustBeOrdered) {
    answer({"1 2"});
    int a = 0, b = 0;
    QVRNGE(5, 4, a, b, err);
    EXPECT_EQ(err[0], 'E');
    EXPECT_NE(trim(err).find("110"), std::string::npos);
    // The bounds 5 above 4 fail before anything is read, so the queued answer stays.
    EXPECT_EQ(env.con.input.size(), 1u);  // nothing asked
}

TEST_F(SizeDialogTest, SizesAskAgainWithBothMinimums) {
    // The 0 in the second place is below its minimum of 1; the retry prompt then restates both
    // minimums.
    answer({"5 0", "2 3"});
    int a = 0, b = 0;
    QVMSZE(1, 1, a, b, err);
    EXPECT_TRUE(err.blank());
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    for (const char* s : {"  Your second input 0 is lower than expected.", "   It must be at least 1.",
                          "  Please input the two integers again.", "   (The first at least 1.)",
                          "   (The second at least 1.)"})
        EXPECT_TRUE(has(s)) << s;
}

TEST_F(SizeDialogTest, EntryOfIntegerMatrix) {
    // The row bound is 3 and the column bound 4: "4 1 9" fails on the row, "1 0 9" on the column,
    // and "2 3 -7" is taken with a negative value.
    answer({"4 1 9", "1 0 9", "2 3 -7"});
    int r = 0, c = 0, v = 0;
    QVSPIE(1, 1, 3, 4, r, c, v, err);
    EXPECT_TRUE(err.blank());
    EXPECT_EQ(r, 2);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(v, -7);
    for (const char* s :
         {"  Your first input 4 is larger than expected.", "   It must not be more than 3.",
          "  Your second input 0 is lower than expected.", "  Please input row, column and value again.",
          "    (Row between 1 and 3.)", "    (Column between 1 and 4.)"})
        EXPECT_TRUE(has(s)) << s;
}

TEST_F(SizeDialogTest, NonRecoveryEndsEveryIntegerDialogue) {
    QVSREC(false);
    struct Case {
        const char* name;
        const char* answer;
        void (*call)(ChRef);
    };
    const Case cases[] = {
        {"QVMSZE", "0 0", [](ChRef e) { int a, b; QVMSZE(1, 1, a, b, e); }},
        {"QVRNGE", "0 0", [](ChRef e) { int a, b; QVRNGE(1, 10, a, b, e); }},
        {"QVSPIE", "0 0 0", [](ChRef e) { int a, b, c; QVSPIE(1, 1, 3, 3, a, b, c, e); }},
    };
    for (const Case& c : cases) {
        env.con.clear();
        // The valid second answer stays queued to show that the dialogue stopped after the first
        // refusal.
        env.con.input = {c.answer, "1 1 1"};
        err = "";
        c.call(err);
        EXPECT_EQ(trim(err), NONREC) << c.name;
        // No retry prompt is printed in non-recovery mode.
        EXPECT_FALSE(has("again")) << c.name;
        EXPECT_EQ(env.con.input.size(), 1u) << c.name;
    }
}

TEST_F(SizeDialogTest, NewArraySizes) {
    struct Case {
        const char* dattp;
        std::vector<const char*> answers;
        Dims mins;
        Dims want;
        std::vector<const char*> lines;
    };
    // "1C" reports strings with their length and "2R" a plain size. "RE" with minimums 2x2 refuses
    // the 1 in dimension 1 before taking 2x5.
    const Case cases[] = {
        {"1C", {"10 40"}, dims({1, 1}), dims({10, 40}),
         {"  -> You have specified an array of 10 strings, each of length 40."}},
        {"2R", {"3 4"}, dims({1, 1}), dims({3, 4}), {"  -> You have specified an array of size : 3x4"}},
        {"RE", {"1 5", "2 5"}, dims({2, 2}), dims({2, 5}),
         {"  Input 1 for dimension 1 is lower than expected.", "   It must be at least 2.",
          "  Please input the dimension sizes again.", "  -> The minimum size is : 2x2",
          "  -> You have specified an array of size : 2x5"}},
    };
    for (const Case& c : cases) {
        env.con.clear();
        for (const char* a : c.answers) env.con.input.emplace_back(a);
        Dims sizes{};
        QVMTSZ(MAXDIM, c.mins, sizes, 2, ChView(std::string_view(c.dattp)), err);
        EXPECT_TRUE(err.blank()) << c.dattp;
        EXPECT_EQ(sizes, c.want) << c.dattp;
        for (const char* s : c.lines) EXPECT_TRUE(has(s)) << c.dattp << ": " << s;
    }
}

TEST_F(SizeDialogTest, NewArraySizesRefuseBadArguments) {
    Dims mins = dims({}), sizes{};
    // The type code is matched as written: lower-case "2r" is refused, while "2R" in the next
    // calls passes the type check.
    QVMTSZ(MAXDIM, mins, sizes, 2, "2r", err);
    EXPECT_EQ(trim(err), "E-UNEXPECTED VALUE OF DATTP");
    for (int nd : {0, 8}) {
        err = "";
        QVMTSZ(MAXDIM, mins, sizes, nd, "2R", err);
        EXPECT_EQ(trim(err), "E-Invalid variable value") << nd;
    }
    err = "";
    std::array<int, 3> shortMins{1, 1, 1};
    // Only three minimums are given, fewer than MAXDIM entries, which also prints the banner.
    QVMTSZ(MAXDIM, shortMins, sizes, 2, "2R", err);
    EXPECT_EQ(trim(err), "E-Array holds fewer entries than its declared size");
    EXPECT_TRUE((count(BANNER) > 0));
}

// ---------------------------------------------------------------------------
// The extra-elements table dialogue.

struct ExtraCase {
    const char* name;
    bool recovery;
    std::vector<const char*> answers;
    Dims want;
    bool accepted;
    const char* err;
    std::vector<const char*> lines;
    std::vector<const char*> absent;
};

TEST_F(SizeDialogTest, ExtraElementsDialogue) {
    // Answers are pairs of dimension and increase, in one line or across several, so "2 5 3 1"
    // adds 5 to dimension 2 and 1 to dimension 3. A lone "0" ends like "end", and "abort" returns
    // not accepted yet keeps the increases given. "default" resets them to 0 before "1 1". After
    // an out-of-range item the rest of its line is dropped, so the 3 after 9 is never applied.
    const ExtraCase cases[] = {
        {"pairs", true, {"2 5 3 1 end"}, zpad({0, 5, 1}), true, "", {}, {"CURRENT MATRIX SIZE"}},
        {"more input", true, {"2", "5", "END"}, zpad({0, 5}), true, "", {"  More input needed >"}, {}},
        {"line runs out between pairs", true, {"1 2", "3 4", "0"}, zpad({2, 0, 4}), true, "", {}, {}},
        {"abort", true, {"3 2 ABORT"}, zpad({0, 0, 2}), false, "", {}, {}},
        {"default", true, {"2 5", "Default", "1 1", "end"}, zpad({1}), true, "",
         {" CURRENT MATRIX SIZE IS: 3x4x2", "     !          ! NO OF", " DIM ! OLD SIZE ! EXTRA ELS",
          " ----!----------!-----------", "   1  !      3   !    0", "   2  !      4   !    0"},
         {}},
        {"dimension out of range", true, {"1 1 9 3", "end"}, zpad({1}), true, "",
         {"  Your input of 9 for the dimension is ouside the valid range.", "  It must be between 1 and 3.",
          "  Error reading your input.", "  Input ignored."},
         {}},
        {"negative increase", true, {"1 -2", "end"}, zpad({}), true, "",
         {"  Your input of -2 as the increase in size for dimension 1 is invalid.",
          "  It must be a positive integer.", "  Input ignored."},
         {}},
        {"not a number", false, {"1 x"}, zpad({}), true, NONREC, {"  Error reading your input."}, {"Input ignored"}},
    };
    const Dims old = dims({3, 4, 2});
    for (const ExtraCase& c : cases) {
        env.con.clear();
        env.con.input.clear();
        for (const char* a : c.answers) env.con.input.emplace_back(a);
        QVSREC(c.recovery);
        err = "";
        Dims extra;
        // -9 in every entry shows that the dialogue writes each one, including those left at 0.
        extra.fill(-9);
        bool accepted = false;
        QVMTDS(MAXDIM, 3, old, false, extra, accepted, err);
        EXPECT_EQ(trim(err), c.err) << c.name;
        EXPECT_EQ(extra, c.want) << c.name;
        EXPECT_EQ(accepted, c.accepted) << c.name;
        // Every queued answer must be consumed, so no case stops early or reads past its answers.
        EXPECT_TRUE(env.con.input.empty()) << c.name;
        for (const char* s : c.lines) EXPECT_TRUE(has(s)) << c.name << ": " << s;
        for (const char* s : c.absent) EXPECT_FALSE(has(s)) << c.name << ": " << s;
    }
}

TEST_F(SizeDialogTest, ExtraElementsTableAndPrompts) {
    const Dims old = dims({3, 4});
    Dims extra{};
    bool accepted = false;
    // Shown at once, with the full prompt.
    answer({"2 5", "end"});
    // With the table shown at once, it appears twice: before the answer and after it, where
    // dimension 2 grows from 4 by 5 to 9.
    QVMTDS(MAXDIM, 2, old, true, extra, accepted, err);
    EXPECT_EQ(count("CURRENT MATRIX SIZE IS:"), 2);
    EXPECT_TRUE(has(" CURRENT MATRIX SIZE IS: 3x9"));
    EXPECT_TRUE(has("   2  !      4   !    5"));
    EXPECT_TRUE(has("      by 'i' elements. . . . . . . . . ENTER:  d i (integers)"));
    EXPECT_TRUE(has(" To return to DEFAULT selection. . . . ENTER:  'default'"));
    // Brief prompts.
    env.con.clear();
    // With full prompts switched off, the dialogue prints the one-line prompt instead of the ENTER
    // menu.
    QVSFPR(false);
    answer({"end"});
    QVMTDS(MAXDIM, 2, old, false, extra, accepted, err);
    EXPECT_TRUE(has("  d i ,   'end',   'default',   'abort'   :"));
    EXPECT_FALSE(has("To END selection"));
}

TEST_F(SizeDialogTest, TableDialoguesCheckTheirLimits) {
    Dims sizes = dims({3, 4}), a{}, b{};
    bool accepted = false;
    int n = 1, r = 1;
    // 6 as the first argument is refused as a mismatch with the dimension limit, with the banner.
    QVMTDS(6, 2, sizes, false, a, accepted, err);
    EXPECT_EQ(trim(err), "E-Mismatch in MAXDIM and LMDIM parameter values");
    EXPECT_TRUE((count(BANNER) > 0));
    for (int nd : {0, 8}) {
        err = "";
        QVSMSZ(MAXDIM, nd, sizes, false, a, b, n, r, accepted, "EXAMINE", err);
        EXPECT_EQ(trim(err), "E-Invalid variable value") << nd;
    }
    err = "";
    std::array<int, 2> shortFirst{1, 1};
    // The first-position array has 2 entries, fewer than MAXDIM.
    QVSMSZ(MAXDIM, 2, sizes, false, shortFirst, b, n, r, accepted, "EXAMINE", err);
    EXPECT_EQ(trim(err), "E-Array holds fewer entries than its declared size");
}

// ---------------------------------------------------------------------------
// The sub-array dialogue on a 10 by 4 array.

TEST_F(SizeDialogTest, SubArraySelectionAndTable) {
    const Dims sizes = dims({10, 4});
    Dims first = dims({}), last = dims({});
    int entries = 1, ranging = 1;
    bool accepted = false;
    // "1 3 5" ranges dimension 1 over 3..5 and "2 2 2" holds dimension 2 at 2, giving 3x1 and 3
    // entries. "1 4 4" then holds dimension 1 at 4, giving 1x1. The table shows at the start and
    // after each answer, hence three size headers.
    answer({"1 3 5 2 2 2", "1 4 4", "end"});
    QVSMSZ(MAXDIM, 2, sizes, true, first, last, entries, ranging, accepted, "MODIFY", err);
    EXPECT_TRUE(err.blank());
    EXPECT_TRUE(accepted);
    EXPECT_EQ(first, dims({4, 2}));
    EXPECT_EQ(last, dims({4, 2}));
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(ranging, 1);
    for (const char* s :
         {" MATRIX SIZE IS: 10x4", " DIM ! SIZE ! POSITIONS TO MODIFY", " ----!------!---------------------------",
          "   1  !   10 ! RANGING    3 -->    5", "   2  !    4 ! HELD AT    2", " SUB-ARRAY SIZE IS: 3x1",
          " (and holds 3 entries to MODIFY).", "   1  !   10 ! HELD AT    4", " SUB-ARRAY SIZE IS: 1x1",
          " (and holds 1 entries to MODIFY).", "  To select entries i to j in dim 'd' . ENTER:  d i j (integers)"})
        EXPECT_TRUE(has(s)) << s;
    EXPECT_EQ(count("MATRIX SIZE IS: 10x4"), 3);
}

struct SubCase {
    const char* name;
    bool recovery;
    std::vector<const char*> answers;
    Dims first, last;
    int entries, ranging;
    bool accepted;
    const char* err;
    std::vector<const char*> lines;
};

TEST_F(SizeDialogTest, SubArrayAnswersAndRefusals) {
    // "two ranging" ranges 3..5 and 2..4, so 3 times 3 is 9 entries over 2 ranging dimensions.
    // "last below first" takes 1..3 in dimension 2 and refuses 5..3 in dimension 1, naming 5 as
    // the lower limit. "abort" keeps 2..9 (8 entries) but is not accepted. In non-recovery, 11
    // above 10 ends the dialogue.
    const SubCase cases[] = {
        {"two ranging", true, {"1 3 5 2", "2 4", "END"}, dims({3, 2}), dims({5, 4}), 9, 2, true, "",
         {"  More input needed >"}},
        {"first position 0", true, {"1 0 5", "0"}, dims({}), dims({}), 1, 1, true, "",
         {"  Your input of 0 as the first position of subarray in dimension 1 is invalid.",
          "  It must be between 1 and 10.", "  Error reading your input.", "  Input ignored"}},
        {"last below first", true, {"2 1 3 1 5 3", "end"}, dims({1, 1}), dims({1, 3}), 3, 1, true, "",
         {"  Your input of 3 as the last position of subarray in dimension 1 is invalid.",
          "  It must be between 5 and 10."}},
        {"dimension 3", true, {"3 1 1", "end"}, dims({}), dims({}), 1, 1, true, "",
         {"  Your input of 3 for the dimension is ouside the valid range.", "  It must be between 1 and 2."}},
        {"default", true, {"1 2 9 default", "end"}, dims({}), dims({}), 1, 1, true, "",
         {" SUB-ARRAY SIZE IS: 1x1"}},
        {"abort", true, {"1 2 9 Abort"}, dims({2}), dims({9}), 8, 1, false, "", {}},
        {"non-recovery", false, {"1 11 12"}, dims({}), dims({}), 1, 1, true, NONREC,
         {"  Error reading your input."}},
    };
    const Dims sizes = dims({10, 4});
    for (const SubCase& c : cases) {
        env.con.clear();
        env.con.input.clear();
        for (const char* a : c.answers) env.con.input.emplace_back(a);
        QVSREC(c.recovery);
        err = "";
        Dims first = dims({}), last = dims({});
        int entries = 1, ranging = 1;
        bool accepted = false;
        // With false here the table appears only after a change, not at once.
        QVSMSZ(MAXDIM, 2, sizes, false, first, last, entries, ranging, accepted, "EXAMINE", err);
        EXPECT_EQ(trim(err), c.err) << c.name;
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_EQ(last, c.last) << c.name;
        EXPECT_EQ(entries, c.entries) << c.name;
        EXPECT_EQ(ranging, c.ranging) << c.name;
        EXPECT_EQ(accepted, c.accepted) << c.name;
        EXPECT_TRUE(env.con.input.empty()) << c.name;
        for (const char* s : c.lines) EXPECT_TRUE(has(s)) << c.name << ": " << s;
    }
}

// ---------------------------------------------------------------------------
// One position with a value.

struct PosCase {
    const char* name;
    bool recovery;
    const char* mode;
    float value;  // on entry
    std::vector<const char*> answers;
    int status;
    Dims pos;
    float valueOut;
    const char* err;
    std::vector<const char*> lines;
};

TEST_F(SizeDialogTest, PositionFromTheDialogue) {
    // The bounds are 1..4 by 1..3. Values take E or D exponents, signs and a trailing point, and
    // "4 1 junk" takes the position but keeps -1. A blank line is skipped and items after the
    // value are ignored. In mode "f", "End" and a leading 0 give status 1; "end" in mode "o" is
    // refused. A refused position asks only for the position again, so the value stays -1.
    const PosCase cases[] = {
        {"position and value", true, "o", 0.0f, {"2 3 7"}, 0, dims({2, 3}), 7.0f, "",
         {"  Value of 7.00000 at array position (2, 3)."}},
        {"exponent", true, "o", 0.0f, {"1 1 1e5"}, 0, dims({}), 1e5f, "", {}},
        {"exponent and point", true, "o", 0.0f, {"1 1 1e5."}, 0, dims({}), 1e5f, "", {}},
        {"D exponent, signed", true, "o", 0.0f, {"1 1 -2.5d-1"}, 0, dims({}), -0.25f, "", {}},
        {"position only", true, "o", -1.0f, {"4 1 junk"}, 0, dims({4}), -1.0f, "", {}},
        {"continued", true, "o", 0.0f, {"2", "", "3 7.5 extra"}, 0, dims({2, 3}), 7.5f, "",
         {"  More input needed >"}},
        {"end in mode f", true, "f", 0.0f, {"End"}, 1, dims({0}), 0.0f, "", {}},
        {"0 in mode f", true, "f", 0.0f, {"0 2 3"}, 1, dims({0}), 0.0f, "", {}},
        {"end in mode o", true, "o", 0.0f, {"end", "1 1 1"}, 0, dims({}), 1.0f, "",
         {"  Error reading your input.",
          "  Please re-input 2 integers for the array position and one real value."}},
        {"bad value", true, "o", 0.0f, {"1 1 1.2.3", "1 1 x", "1 1 2"}, 0, dims({}), 2.0f, "", {}},
        {"too large", true, "o", -1.0f, {"5 1 2.5", "0 1", "1 1"}, 0, dims({}), -1.0f, "",
         {"  Your input 5 for dimension 1 is greater than expected.", "   It must be no more than 4.",
          "  Your input 0 for dimension 1 is lower than expected.", "   It must be at least 1.",
          "  Please re-input 2 integers for the array position."}},
        {"non-recovery", false, "o", 0.0f, {"9 9 1"}, 0, dims({9, 9}), 0.0f, NONREC,
         {"  Your input 9 for dimension 1 is greater than expected."}},
    };
    const Dims lower = dims({}), upper = dims({4, 3});
    for (const PosCase& c : cases) {
        env.con.clear();
        env.con.input.clear();
        for (const char* a : c.answers) env.con.input.emplace_back(a);
        QVSREC(c.recovery);
        err = "";
        Dims pos{};
        float value = c.value;
        // -5 is not a status the dialogue returns, so each case shows an assignment.
        int status = -5;
        QVSP7R(0, true, MAXDIM, 2, lower, upper, pos, value, status, ChView(std::string_view(c.mode)), err);
        EXPECT_EQ(trim(err), c.err) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
        if (c.status == 1) {
            // Status 1 only defines the first position entry, as 0.
            EXPECT_EQ(pos[0], 0) << c.name;
        } else {
            EXPECT_EQ(pos, c.pos) << c.name;
        }
        if (c.err[0] == '\0') {
            // After a non-recovery error the value is not checked.
            EXPECT_EQ(value, c.valueOut) << c.name;
        }
        EXPECT_TRUE(env.con.input.empty()) << c.name;
        for (const char* s : c.lines) EXPECT_TRUE(has(s)) << c.name << ": " << s;
    }
}

TEST_F(SizeDialogTest, PositionRefusesBadArguments) {
    const Dims lower = dims({}), upper = dims({4, 3});
    struct Case {
        int unit, posLength, numdim;
        float value;
        const char* mode;
        const char* err;
    };
    // Each case breaks one argument: no dimensions, a position array of 1 for 2 dimensions, an
    // entry value of 1.0, the upper-case mode "F", and unit -1.
    const Case cases[] = {
        {0, MAXDIM, 0, 0.0f, "o", "E-Invalid NUMDIM value"}, {0, 1, 2, 0.0f, "o", "E-Invalid NUMDIM value"},
        {0, MAXDIM, 2, 1.0f, "o", "E-Invalid VALUE value"},  {0, MAXDIM, 2, 0.0f, "F", "E-Invalid MODE value"},
        {-1, MAXDIM, 2, 0.0f, "o", "E-Invalid UNIT value"},
    };
    for (const Case& c : cases) {
        err = "";
        Dims pos{};
        float value = c.value;
        int status = 0;
        QVSP7R(c.unit, false, c.posLength, c.numdim, lower, upper, pos, value, status,
               ChView(std::string_view(c.mode)), err);
        EXPECT_EQ(trim(err), c.err);
    }
    err = "";
    Dims badUpper = dims({4, 0});
    Dims pos{};
    float value = 0.0f;
    int status = 0;
    // An upper bound of 0 is refused before any dialogue, with a message containing 110.
    QVSP7R(0, false, MAXDIM, 2, lower, badUpper, pos, value, status, "o", err);
    EXPECT_NE(trim(err).find("110"), std::string::npos);
}

TEST_F(SizeDialogTest, PositionsFromAFile) {
    // Records: a full entry; a blank record, then "1" and "4 2.5" joined into one entry; a letter;
    // a leading 0; END; then end of file.
    env.writeFile("pos.txt", "2 3 7\n\n1\n4 2.5\nx 1 1\n0 0 0\nEND\n");
    constexpr int unit = 21;
    ASSERT_EQ(plat::openUnit(unit, "pos.txt", plat::Access::Read, plat::Form::Formatted, 0), 0);
    const Dims lower = dims({}), upper = dims({4, 4});
    auto read = [&](Dims& pos, float& value) {
        int status = -5;
        value = 0.0f;
        err = "";
        QVSP7R(unit, false, MAXDIM, 2, lower, upper, pos, value, status, "f", err);
        return status;
    };
    Dims pos{};
    float value = 0.0f;
    EXPECT_EQ(read(pos, value), 0);
    EXPECT_EQ(pos, dims({2, 3}));
    EXPECT_EQ(value, 7.0f);
    EXPECT_EQ(read(pos, value), 0);  // over a blank record and a short one, without prompts
    EXPECT_EQ(pos, dims({1, 4}));
    EXPECT_EQ(value, 2.5f);
    EXPECT_FALSE(has("More input needed"));
    EXPECT_EQ(read(pos, value), 2);  // a letter in a position
    EXPECT_TRUE(has("  Error reading input from file."));
    // A file error is reported with its status and returns 2 without asking again.
    EXPECT_TRUE(has("   (IOSTAT value is 0.)"));
    EXPECT_FALSE(has("re-input"));
    EXPECT_EQ(read(pos, value), 1);  // "0"
    EXPECT_EQ(pos[0], 0);
    EXPECT_EQ(read(pos, value), 1);  // "END"
    EXPECT_EQ(read(pos, value), 1);  // end of the file
    EXPECT_EQ(pos[0], 0);
    EXPECT_TRUE(err.blank());

    // A record that runs out at the end of the file; then non-recovery.
    env.writeFile("short.txt", "2\n");
    // The same unit is reopened on another file; a record that runs out before end of file gives
    // status 1.
    ASSERT_EQ(plat::openUnit(unit, "short.txt", plat::Access::Read, plat::Form::Formatted, 0), 0);
    EXPECT_EQ(read(pos, value), 1);
    env.writeFile("bad.txt", "1 9 1\n");
    ASSERT_EQ(plat::openUnit(unit, "bad.txt", plat::Access::Read, plat::Form::Formatted, 0), 0);
    QVSREC(false);
    read(pos, value);
    EXPECT_EQ(trim(err), NONREC);
    // In non-recovery the file bound 4 for dimension 2 refuses 9.
    EXPECT_TRUE(has("  Your input 9 for dimension 2 is greater than expected."));
}

// A list file follows the comment rule of text data files: comment lines are
// passed over, also inside an entry, and a comment ends a line's items.
TEST_F(SizeDialogTest, PositionsFromAFileWithComments) {
    env.writeFile("pos.txt", "! entries of the list\n2 3 7 ! first\n1\n!  between the items\n4 2.5\n! last\nEND\n");
    constexpr int unit = 21;
    ASSERT_EQ(plat::openUnit(unit, "pos.txt", plat::Access::Read, plat::Form::Formatted, 0), 0);
    const Dims lower = dims({}), upper = dims({4, 4});
    Dims pos{};
    float value = 0.0f;
    auto read = [&]() {
        int status = -5;
        value = 0.0f;
        QVSP7R(unit, false, MAXDIM, 2, lower, upper, pos, value, status, "f", err);
        return status;
    };
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(pos, dims({2, 3}));
    EXPECT_EQ(value, 7.0f);
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(pos, dims({1, 4}));
    EXPECT_EQ(value, 2.5f);
    // After the last comment line, END gives status 1.
    EXPECT_EQ(read(), 1);
    EXPECT_FALSE(has("Error reading input from file."));
    EXPECT_TRUE(err.blank());
}

// ---------------------------------------------------------------------------
// Leading and trailing runs of a selection.

struct RunCase {
    const char* name;
    Dims sizes, nsels, sbst, sbend;
    std::vector<float> want;
    int firstCount, lastCount;
    Dims firstEnd, lastStart;
};

TEST_F(SizeDialogTest, LeadingAndTrailingRuns) {
    // Each value is its own 1-based position in the array.
    std::vector<float> array(200);
    // With values 1..200, each value read back names its position: in a 10x4 array, (i, j) holds i
    // + 10(j - 1).
    std::iota(array.begin(), array.end(), 1.0f);
    // The 5 passed to QVBD7D caps each run: selecting 3..14 gives 3..7 leading and 10..14
    // trailing. With 8 values the trailing run is cut to 8..10, and with 4 or fewer there is none.
    // For rows 3..5 of columns 2..4, the leading run is 13, 14, 15 along dimension 1, and the
    // trailing run is 15, 25, 35 along dimension 2 from (5, 2).
    const RunCase cases[] = {
        {"12 of a vector", dims({20}), dims({12}), dims({3}), dims({14}), {3, 4, 5, 6, 7, 10, 11, 12, 13, 14}, 5, 5,
         dims({7}), dims({10})},
        {"8 of a vector", dims({20}), dims({8}), dims({3}), dims({10}), {3, 4, 5, 6, 7, 8, 9, 10}, 5, 3, dims({7}),
         dims({8})},
        {"4 of a vector", dims({20}), dims({4}), dims({3}), dims({6}), {3, 4, 5, 6}, 4, 0, dims({6}), dims({6})},
        {"one value", dims({20}), dims({1}), dims({5}), dims({5}), {5}, 1, 0, dims({5}), dims({5})},
        {"block of a matrix", dims({10, 4}), dims({3, 3}), dims({3, 2}), dims({5, 4}), {13, 14, 15, 15, 25, 35}, 3, 3,
         dims({5, 2}), dims({5, 2})},
        {"held first dimension", dims({10, 4}), dims({1, 4}), dims({2, 1}), dims({2, 4}), {2, 12, 22, 32}, 4, 0,
         dims({2, 4}), dims({2, 4})},
        {"3-D, middle held", dims({4, 5, 6}), dims({2, 1, 6}), dims({3, 2, 1}), dims({4, 2, 6}),
         {7, 8, 28, 48, 68, 88, 108}, 2, 5, dims({4, 2, 1}), dims({4, 2, 2})},
    };
    for (const RunCase& c : cases) {
        err = "";
        std::vector<float> v(100, -1.0f);
        Dims firstEnd{}, lastStart{};
        int nf = -1, nl = -1;
        // A dimension count of 3 works with one- or two-dimensional sizes because dims() gives
        // every further dimension size 1, selected 1..1. bndsta 1 puts the first value at v[0]. In
        // 4x5x6, (i, j, k) holds i + 4(j - 1) + 20(k - 1), so the runs are (3..4, 2, 1) = 7, 8 and
        // (4, 2, 2..6) = 28 to 108.
        QVBD7D(MAXDIM, array, 3, c.sizes, c.nsels, c.sbst, c.sbend, 5, 100, v, 1, lastStart, firstEnd, nf, nl, err);
        EXPECT_TRUE(err.blank()) << c.name << ": " << trim(err);
        EXPECT_EQ(nf, c.firstCount) << c.name;
        EXPECT_EQ(nl, c.lastCount) << c.name;
        EXPECT_EQ(firstEnd, c.firstEnd) << c.name;
        EXPECT_EQ(lastStart, c.lastStart) << c.name;
        EXPECT_EQ(std::vector<float>(v.begin(), v.begin() + static_cast<long>(c.want.size())), c.want) << c.name;
        // The -1 just past the expected values shows nothing more was written.
        EXPECT_EQ(v[c.want.size()], -1.0f) << c.name;
    }
}

TEST_F(SizeDialogTest, RunsRefuseBadArguments) {
    std::vector<float> array(200, 0.0f);
    struct Case {
        const char* name;
        int numdim;
        Dims nsels, sbst, sbend;
        int vecLen, bndsta;
        std::size_t arrayLen;
        const char* err;
        bool banner;
    };
    const Dims sz = dims({10, 4});
    // "room for two runs" gives 9 places for two runs of 5, and "room from bndsta" gives 100 - 92
    // + 1 = 9 places. A 10x4 array needs 40 values where 39 are given, and vecLen 101 claims more
    // than the 100 values of v. Only the last four cases print the banner.
    const Case cases[] = {
        {"numdim", 0, dims({3}), dims({3}), dims({5}), 100, 1, 200, "E-Invalid NUMDIM value", false},
        {"nsels", 2, dims({3, 0}), dims({3}), dims({5}), 100, 1, 200, "E-Invalid NSELS value", false},
        {"sbst", 2, dims({3}), dims({6}), dims({5}), 100, 1, 200, "E-Invalid SBST value", false},
        {"sbend", 2, dims({3}), dims({3}), dims({11}), 100, 1, 200, "E-Invalid SBEND value", false},
        {"bndsta", 2, dims({3}), dims({3}), dims({5}), 100, 101, 200, "E-Invalid BNDSTA value", false},
        {"room for two runs", 2, dims({10}), dims({1}), dims({10}), 9, 1, 200, "E-Size of BNDELS too small", false},
        {"room from bndsta", 2, dims({10}), dims({1}), dims({10}), 100, 92, 200, "E-Size of BNDELS too small",
         false},
        // The leading run holds 2 values, the trailing one 4: 6 places for 5.
        {"trailing run longer", 2, dims({2, 4}), dims({1, 1}), dims({2, 4}), 5, 1, 200,
         "E-Size of BNDELS too small", true},
        {"selection beyond its dimension", 2, dims({5, 1}), dims({8, 1}), dims({9, 1}), 100, 1, 200,
         "E-Position outside the array", true},
        {"array shorter than its sizes", 2, dims({1, 1}), dims({10, 4}), dims({10, 4}), 100, 1, 39,
         "E-Position outside the array", true},
        {"vector shorter than declared", 2, dims({3}), dims({3}), dims({5}), 101, 1, 200,
         "E-Array holds fewer entries than its declared size", true},
    };
    for (const Case& c : cases) {
        env.con.clear();
        err = "";
        std::vector<float> v(100, -1.0f);
        Dims firstEnd{}, lastStart{};
        int nf = -1, nl = -1;
        QVBD7D(MAXDIM, std::span<const float>(array.data(), c.arrayLen), c.numdim, sz, c.nsels, c.sbst, c.sbend, 5,
               c.vecLen, v, c.bndsta, lastStart, firstEnd, nf, nl, err);
        EXPECT_EQ(trim(err), c.err) << c.name;
        EXPECT_EQ((count(BANNER) > 0), c.banner) << c.name;
        // A refused call leaves v and the run count untouched.
        EXPECT_EQ(v, std::vector<float>(100, -1.0f)) << c.name;
        EXPECT_EQ(nf, -1) << c.name;
    }
    err = "";
    std::vector<float> v(100);
    Dims a{}, b{};
    int nf = 0, nl = 0;
    // 5 as the first argument is refused as a mismatch with the dimension limit.
    QVBD7D(5, array, 1, sz, dims({}), dims({}), dims({}), 5, 100, v, 1, a, b, nf, nl, err);
    EXPECT_EQ(trim(err), "E-Mismatch in MAXDIM and LMDIM parameter values");
}

}  // namespace
