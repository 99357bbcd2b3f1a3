/*
 * Drives the numeric readers QVINI2 (integers) and QVINRA (reals) and the small dialogues built on
 * them. Input comes from the fake console's queued lines or from a text file opened through OPSEQ.
 * Each read names a unit (0 for the terminal), a style, the declared size, the array, a 1-based
 * start, a count and a stride, and reports success in done. On the terminal a bad line is shown
 * with a marker under the bad item and a complaint, then asked for again; QVSREC(false) makes the
 * first bad item an error instead. Text-file faults end the read with done 0, and calls that would
 * reach outside the array are refused before any input is read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/numinput.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"
#include "support/testenv.h"

using namespace zv;
using zvtest::trim;

namespace {

using Lines = std::vector<std::string>;

class NumInputTest : public ::testing::Test {
protected:
    zvtest::TestEnv env;
    ErrText err;

    void SetUp() override { env.startState(); }

    // Queued lines are what the console hands to the following reads, in order, so every answer
    // must be queued before the call that reads it.
    void answer(const Lines& lines) {
        for (const auto& l : lines) env.con.input.push_back(l);
    }
    // The console shows these lines one after another.
    bool shows(const Lines& run) const {
        // std::search matches the whole run as consecutive lines, so a match proves the order of a
        // display and not just that its lines appear.
        const auto& L = env.con.lines;
        return std::search(L.begin(), L.end(), run.begin(), run.end()) != L.end();
    }
    bool showsText(const std::string& s) const { return env.con.text().find(s) != std::string::npos; }
    // The error display of a line shown whole: empty line, the line, the
    // marker line and the complaint (terminal lines carry one leading blank).
    static Lines display(const std::string& line, const std::string& marker, const std::string& complaint) {
        return {"  ", " " + line, " " + marker, " " + complaint};
    }
    // col is 1-based: markAt(7) is six blanks and "?", putting the mark under the seventh
    // character.
    static std::string markAt(int col) { return std::string(static_cast<std::size_t>(col - 1), ' ') + "?"; }

    int openText(const std::string& content) {
        env.writeFile("data.txt", content);
        int u = 0;
        // The file is opened as "old" on a new unit; callers close it with CLSEQ.
        QVUNIT("new", u, err);
        bool opened = false;
        int recl = 0;
        OPSEQ(u, "data.txt", "old", "formatted", 0, recl, opened, err);
        EXPECT_TRUE(opened);
        return u;
    }
};

// ---------------------------------------------------------------- integers

TEST_F(NumInputTest, IntegerRunsAccepted) {
    struct Case {
        Lines input;
        std::vector<int> want;
    };
    // Items may be split by commas, blanks or tabs and spread over several lines. "k*v" repeats v
    // k times, so "0*5" adds nothing and "2*-4" gives -4 twice. Empty lines, blank lines and text
    // after "!" are skipped.
    const Case cases[] = {
        {{"1, 2 ,3"}, {1, 2, 3}},
        {{"1 2 3"}, {1, 2, 3}},
        {{"1", "2,", "3"}, {1, 2, 3}},
        {{"3*7"}, {7, 7, 7}},
        {{"2*-4 5"}, {-4, -4, 5}},
        {{"0*5 1 2 3"}, {1, 2, 3}},
        {{"-0\t12,-3"}, {0, 12, -3}},
        {{"", "! only a comment", "  ", "4 5 6 ! and a comment"}, {4, 5, 6}},
    };
    for (const auto& c : cases) {
        env.con.clear();
        answer(c.input);
        // -99 fills the array so any slot the read missed shows up.
        std::vector<int> a(3, -99);
        int done = -1;
        QVINI2(0, "qv", 3, a, 1, 3, 1, done, err);
        EXPECT_EQ(trim(err), "") << c.input[0];
        EXPECT_EQ(done, 1) << c.input[0];
        EXPECT_EQ(a, c.want) << c.input[0];
        // An empty queue and no "again" prompt prove the first answer was taken without a retry.
        EXPECT_TRUE(env.con.input.empty()) << c.input[0];
        EXPECT_FALSE(showsText("again")) << c.input[0];
    }
}

TEST_F(NumInputTest, StridePlacesValues) {
    struct Case {
        int start, stride;
        std::vector<int> want;
    };
    // start and stride count 1-based slots: start 2, stride 3 fills slots 2, 5, 8. Stride -1 from
    // 3 puts 1, 2, 3 in slots 3, 2, 1, giving {3, 2, 1}. Stride 0 writes all three values to slot
    // 4, where the last one, 3, stays.
    const Case cases[] = {
        {2, 3, {0, 1, 0, 0, 2, 0, 0, 3}},
        {3, -1, {3, 2, 1, 0, 0, 0, 0, 0}},
        {4, 0, {0, 0, 0, 3, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        answer({"1 2 3"});
        std::vector<int> a(8, 0);
        int done = 0;
        QVINI2(0, "qv", 8, a, c.start, 3, c.stride, done, err);
        EXPECT_EQ(trim(err), "");
        EXPECT_EQ(a, c.want) << c.start << " " << c.stride;
    }
}

TEST_F(NumInputTest, BadIntegerItemsAreShownAndAskedAgain) {
    struct Case {
        std::string bad;
        int n;
        std::string marker;
        std::string complaint;
    };
    // The marker sits under the offending item: the fourth value of "1 2 3 4" at 7, the value
    // whose repeat overshoots the count in "4*1" at 3, and an empty item between two commas at the
    // second comma. A "+" sign, a fraction, a missing repeat count or value, and a lone "-" are
    // all refused for integers. In the tab case the marker keeps each tab and blanks the other
    // characters, so the "?" lines up.
    const Case cases[] = {
        {"1 2 3 4", 3, markAt(7), "Expecting 3 integers but found (at least) 4."},
        {"4*1", 3, markAt(3), "Expecting 3 integers but found (at least) 4."},
        {"1 2", 1, markAt(3), "Expecting 1 integers but found (at least) 2."},
        {",1 2 3", 3, markAt(1), "Expecting an integer."},
        {"1,,2 3", 3, markAt(3), "Expecting an integer."},
        {"*3", 3, markAt(1), "Expecting a (positive) integer."},
        {"3*", 3, markAt(2), "Expecting an integer."},
        {"x*3", 3, markAt(1), "Expecting a (positive) integer."},
        {"-2*3", 3, markAt(1), "Expecting a (positive) integer."},
        {"1 2*x", 3, markAt(5), "Expecting an integer."},
        {"+1 2 3", 3, markAt(1), "Expecting an integer."},
        {"1.5 2 3", 3, markAt(1), "Expecting an integer."},
        {"1 - 3", 3, markAt(3), "Expecting an integer."},
        {"1\t2\tx", 3, " \t \t?", "Expecting an integer."},
    };
    for (const auto& c : cases) {
        env.con.clear();
        // The second queued line answers the request to try again, so done is 1 and its values
        // replace the bad ones.
        answer({c.bad, c.n == 1 ? "8" : "8 9 10"});
        std::vector<int> a(3, -99);
        int done = 0;
        QVINI2(0, "qv", 3, a, 1, c.n, 1, done, err);
        EXPECT_EQ(trim(err), "") << c.bad;
        EXPECT_EQ(done, 1) << c.bad;
        EXPECT_EQ(a[0], 8) << c.bad;
        if (c.n == 3) {
            EXPECT_EQ(a, (std::vector<int>{8, 9, 10})) << c.bad;
        }
        Lines want = display(c.bad, c.marker, c.complaint);
        want.push_back("  ");
        // The prompt is singular for one value and names the count otherwise.
        want.push_back(c.n == 1 ? "  Please input the integer again." : "  Please input the 3 integers again.");
        EXPECT_TRUE(shows(want)) << c.bad << "\n" << env.con.text();
    }
}

TEST_F(NumInputTest, NonRecoveryModeEndsAtFirstBadItem) {
    QVSREC(false);
    answer({"1 x 3", "1 2 3"});
    std::vector<int> a(3, 0);
    int done = 0;
    QVINI2(0, "qv", 3, a, 1, 3, 1, done, err);
    EXPECT_EQ(trim(err), "E-Unexpected input in non-recovery mode");
    EXPECT_TRUE(shows(display("1 x 3", markAt(3), "Expecting an integer.")));
    EXPECT_FALSE(showsText("again"));
    EXPECT_TRUE(showsText("(ERROR RETURN FROM ROUTINE: QVINI2)"));
    // The second line stays queued, proving no retry read it.
    EXPECT_EQ(env.con.input.size(), 1u);
}

// ---------------------------------------------------------------- reals

TEST_F(NumInputTest, RealRunsAccepted) {
    struct Case {
        std::string input;
        std::vector<float> want;
    };
    // Reals take exponents in either case, a leading or trailing decimal point and a leading "+",
    // which integers refuse, as well as repeat counts.
    const Case cases[] = {
        {"1.5, -2e3 ,3*0.25", {1.5f, -2000.0f, 0.25f, 0.25f, 0.25f}},
        {"1E-2 2.5e+1 -.5 7 +8.", {0.01f, 25.0f, -0.5f, 7.0f, 8.0f}},
        {"2*-1.5 0*9 1 2 3", {-1.5f, -1.5f, 1.0f, 2.0f, 3.0f}},
    };
    for (const auto& c : cases) {
        answer({c.input});
        std::vector<float> a(5, -99.0f);
        int done = 0;
        QVINRA(0, "qv", 5, a, 1, 5, 1, done, err);
        EXPECT_EQ(trim(err), "") << c.input;
        EXPECT_EQ(done, 1);
        for (std::size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(a[i], c.want[i]) << c.input << " " << i;
    }
}

TEST_F(NumInputTest, BadRealItemsAreShownAndAskedAgain) {
    struct Case {
        std::string bad;
        int n;
        int marker;
        std::string complaint;
    };
    // Every faulty real item gets the same complaint; only the marker moves. "1 ,," marks column
    // 4, the second comma, as the integer case "1,,2" marks its second comma.
    const Case cases[] = {
        {"*3", 2, 1, "Expecting one or more real numbers."},
        {"3*", 2, 2, "Expecting one or more real numbers."},
        {"1 2*1e", 2, 5, "Expecting one or more real numbers."},
        {"1.2.3 4", 2, 1, "Expecting one or more real numbers."},
        {"1 ,,", 2, 4, "Expecting one or more real numbers."},
        {"1 2 3", 2, 5, "Expecting 2 real numbers but found (at least) 3."},
        {"2*5", 1, 3, "Expecting 1 real numbers but found (at least) 2."},
    };
    for (const auto& c : cases) {
        env.con.clear();
        answer({c.bad, c.n == 1 ? "0.5" : "0.5 -1e-1"});
        std::vector<float> a(2, -99.0f);
        int done = 0;
        QVINRA(0, "qv", 2, a, 1, c.n, 1, done, err);
        EXPECT_EQ(trim(err), "") << c.bad;
        EXPECT_EQ(done, 1) << c.bad;
        EXPECT_FLOAT_EQ(a[0], 0.5f) << c.bad;
        if (c.n == 2) {
            EXPECT_FLOAT_EQ(a[1], -0.1f) << c.bad;
        }
        Lines want = display(c.bad, markAt(c.marker), c.complaint);
        want.push_back("  ");
        want.push_back(c.n == 1 ? "  Please input the number again." : "  Please input the 2 numbers again.");
        EXPECT_TRUE(shows(want)) << c.bad << "\n" << env.con.text();
    }
}

TEST_F(NumInputTest, ConvertersReportWhereAnItemIsBad) {
    struct IntCase {
        const char* text;
        bool ok;
        int value;
    };
    // QVCTAI takes an optional "-" and digits only, leading zeros included, over the full 32-bit
    // range: -2147483648 fits, while 2147483648 and 99999999999 are refused.
    for (const IntCase& c : {IntCase{"12", true, 12}, IntCase{"-7", true, -7}, IntCase{"-0", true, 0},
                             IntCase{"-", false, 0}, IntCase{"+3", false, 0}, IntCase{"1-", false, 0},
                             IntCase{"--1", false, 0}, IntCase{"99999999999", false, 0},
                             IntCase{"-2147483648", true, -2147483647 - 1}, IntCase{"-002147483648", true, -2147483647 - 1},
                             IntCase{"2147483648", false, 0}, IntCase{"-2147483649", false, 0}}) {
        // ok starts at the opposite of the expected value, so the check proves the converter set
        // it.
        bool ok = !c.ok;
        int v = 0;
        QVCTAI(ChView(std::string_view(c.text)), ok, v, err);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    struct RealCase {
        const char* token;
        bool ok;
        int repeat;
        float value;
        const char* message;
        int position;
    };
    // QVCTMR splits an optional repeat count from the value and reports a fault with a message and
    // a 1-based position: 1 for a bad count, 3 for a bad or missing value after "12*" or "2*".
    for (const RealCase& c : {RealCase{"3*2.5", true, 3, 2.5f, "", 0}, RealCase{"-1e2", true, 1, -100.0f, "", 0},
                              RealCase{"*2", false, 0, 0, "Expecting a (positive) integer.", 1},
                              RealCase{"12*", false, 0, 0, "Expecting a real number.", 3},
                              RealCase{"a*2", false, 0, 0, "Expecting a (positive) integer.", 1},
                              RealCase{"2*x", false, 0, 0, "Expecting a real number.", 3},
                              RealCase{"x", false, 0, 0, "Expecting a real number.", 1}}) {
        bool ok = !c.ok;
        int repeat = 0, pos = 0;
        float v = 0;
        Chars<80> message;
        QVCTMR(ChView(std::string_view(c.token)), ok, repeat, v, message, pos, err);
        EXPECT_EQ(ok, c.ok) << c.token;
        if (c.ok) {
            EXPECT_EQ(repeat, c.repeat) << c.token;
            EXPECT_FLOAT_EQ(v, c.value) << c.token;
        } else {
            EXPECT_EQ(message.trimmedStr(), c.message) << c.token;
            EXPECT_EQ(pos, c.position) << c.token;
        }
    }
    EXPECT_EQ(trim(err), "");
}

// ---------------------------------------------------------------- calls that would reach outside the array

TEST_F(NumInputTest, CallsOutsideTheArrayAreRefused) {
    struct Case {
        int unit;
        const char* style;
        int dim;
        std::size_t held;
        int start, n, stride;
        std::string err;
        bool banner;
    };
    // Limit faults give TYPE 1 errors by position: 110 for start 0, 120 for count -1, and 130 when
    // start plus count runs past the size. For example, start 3 with 3 values reaches slot 5 of 4,
    // and a count of INT_MAX also gives 130. The stride cases reach slot 5, slot 0, or jump by
    // INT_MAX or INT_MIN; these, a vector shorter than its declared size, and the bad styles also
    // print the fatal banner.
    const Case cases[] = {
        {0, "qv", 4, 4, 0, 2, 1, "E--TYPE: 1  POSITION: 110", false},
        {0, "qv", 4, 4, 1, -1, 1, "E--TYPE: 1  POSITION: 120", false},
        {0, "qv", 4, 4, 3, 3, 1, "E--TYPE: 1  POSITION: 130", false},
        {0, "qv", 4, 4, 2, INT_MAX, 1, "E--TYPE: 1  POSITION: 130", false},
        {0, "qv", 4, 4, 1, 3, 2, "E-Stride takes the values outside the array", true},
        {0, "qv", 4, 4, 2, 3, -1, "E-Stride takes the values outside the array", true},
        {0, "qv", 4, 4, 1, 2, INT_MAX, "E-Stride takes the values outside the array", true},
        {0, "qv", 4, 4, 2, 2, INT_MIN, "E-Stride takes the values outside the array", true},
        {0, "qv", 5, 3, 1, 2, 1, "E-Array holds fewer entries than its declared size", true},
        {0, "xx", 4, 4, 1, 2, 1, "E-Unexpected STYLE", true},
        {0, "ft", 4, 4, 1, 2, 1, "E-Bad terminal STYLE", true},
    };
    for (const auto& c : cases) {
        env.con.clear();
        env.con.input = {"1 2 3 4"};
        // err is reset so each case's text is checked on its own.
        err = " ";
        std::vector<int> a(c.held, -99);
        int done = -1;
        QVINI2(c.unit, ChView(std::string_view(c.style)), c.dim, a, c.start, c.n, c.stride, done, err);
        EXPECT_EQ(trim(err), c.err) << c.start << " " << c.n << " " << c.stride;
        EXPECT_EQ(showsText("A fatal error has occurred"), c.banner) << c.err;
        EXPECT_TRUE(showsText("(ERROR RETURN FROM ROUTINE: QVINI2)")) << c.err;
        // The array is untouched and the queued line unread, so the refusal came before any input.
        EXPECT_EQ(a, std::vector<int>(c.held, -99));
        EXPECT_EQ(env.con.input.size(), 1u);

        err = " ";
        std::vector<float> r(c.held, -99.0f);
        // The real reader must give the same texts for the same calls.
        QVINRA(c.unit, ChView(std::string_view(c.style)), c.dim, r, c.start, c.n, c.stride, done, err);
        EXPECT_EQ(trim(err), c.err) << "real " << c.err;
        EXPECT_EQ(r, std::vector<float>(c.held, -99.0f));
    }
}

TEST_F(NumInputTest, NoValuesAskedReadsNothing) {
    env.con.input = {"1"};
    std::vector<int> a(2, -99);
    int done = 0;
    // With a count of 0 even start 3, past both slots, is accepted: done is 1 and nothing is read.
    QVINI2(0, "qv", 2, a, 3, 0, 1, done, err);
    EXPECT_EQ(trim(err), "");
    EXPECT_EQ(done, 1);
    EXPECT_EQ(env.con.input.size(), 1u);
}

// ---------------------------------------------------------------- text files

TEST_F(NumInputTest, TextFileRuns) {
    // 84 blanks put "bad" at columns 85 to 87, so the line is 91 characters long.
    const std::string longBad = std::string(84, ' ') + "bad" + std::string(3, ' ') + "1";
    struct Case {
        std::string content;
        int done;
        std::vector<int> want;
        Lines shown;
    };
    // A fault in a file ends the read with done 0 and no retry, keeping the values stored before
    // it; running out of lines before the third value gives "Error reading from file." The
    // 91-character line shows only its bad item, and a line over 500 characters is refused before
    // any value is stored.
    const Case cases[] = {
        {"1 2\r\n! note\r\n3 ! c\r\n", 1, {1, 2, 3}, {}},
        {"1 x 3\r\n", 0, {1, -99, -99}, display("1 x 3", markAt(3), "Expecting an integer.")},
        {"1 2 3 4\r\n", 0, {1, 2, 3}, display("1 2 3 4", markAt(7), "Expecting 3 integers but found (at least) 4.")},
        {"1 2\r\n", 0, {1, 2, -99}, {"  ", "  Error reading from file."}},
        // a long line shows only the bad item
        {longBad + "\r\n", 0, {-99, -99, -99}, {" bad", "   ?", " Expecting an integer."}},
        {std::string(501, '1') + "\r\n", 0, {-99, -99, -99},
         {"  ", "  (Reading integer data from a text file.)",
          "  %% Line is too long. Line length should not exceed 500."}},
    };
    for (const auto& c : cases) {
        env.con.clear();
        const int u = openText(c.content);
        std::vector<int> a(3, -99);
        int done = -1;
        QVINI2(u, "qv", 3, a, 1, 3, 1, done, err);
        EXPECT_EQ(trim(err), "") << c.content;
        EXPECT_EQ(done, c.done) << c.content;
        EXPECT_EQ(a, c.want) << c.content;
        if (!c.shown.empty()) {
            EXPECT_TRUE(shows(c.shown)) << c.content << "\n" << env.con.text();
        }
        EXPECT_FALSE(showsText("again")) << c.content;
        CLSEQ(u, "keep", err);
    }
}

TEST_F(NumInputTest, TooLongLineReportShowsBothEnds) {
    // 3 + 455 + 3 + 40 + 10 gives 511 characters, with "xyz" at 459 to 461 and the digits at 502
    // to 511. The report shows positions 1 to 70 ("1 2" and 67 blanks) and 460 to 510, which start
    // at "yz" and stop before the final "9".
    std::string line = "1 2" + std::string(455, ' ') + "xyz" + std::string(40, ' ') + "0123456789";
    ASSERT_EQ(line.size(), 511u);
    const int u = openText(line + "\r\n");
    std::vector<float> a(3, 0.0f);
    int done = -1;
    QVINRA(u, "qv", 3, a, 1, 3, 1, done, err);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(shows({"  ", "  (Reading real data from a text file.)",
                       "  %% Line is too long. Line length should not exceed 500.",
                       "  Positions 1 to 70 in this line are", "  '1 2" + std::string(67, ' ') + "'",
                       "  Positions 460 to 510 in this line are",
                       "  'yz" + std::string(40, ' ') + "012345678'"}))
        << env.con.text();
}

TEST_F(NumInputTest, TextFileInNonRecoveryModeEndsTheRun) {
    QVSREC(false);
    const int u = openText("1.5 x\r\n");
    std::vector<float> a(2, 0.0f);
    int done = -1;
    QVINRA(u, "qv", 2, a, 1, 2, 1, done, err);
    // As on the terminal, non-recovery mode turns the first fault into an error after the display,
    // with the marker under "x" at column 5.
    EXPECT_EQ(trim(err), "E-Unexpected input in non-recovery mode");
    EXPECT_TRUE(shows(display("1.5 x", markAt(5), "Expecting one or more real numbers.")));
}

TEST_F(NumInputTest, FreeFormatStyle) {
    struct Case {
        std::string content;
        int done;
        std::vector<float> want;
        std::string shown;
    };
    // Style "ft" reads values across lines and leaves the rest unread (99 and 5 in the first
    // case), taking repeat counts and "+". A file that ends early and a bad item such as "x" or
    // "inf" each give their own message, and values read before the fault stay.
    const Case cases[] = {
        {"1, 2.5\r\n-3e1\t4 99\r\n5\r\n", 1, {1.0f, 2.5f, -30.0f, 4.0f}, ""},
        {"2*7 +1\r\n", 1, {7.0f, 7.0f, 1.0f, -99.0f}, ""},
        {"1 2\r\n", 0, {1.0f, 2.0f, -99.0f, -99.0f}, "End of file reached unexpectedly while reading data from a text file."},
        {"1 x\r\n", 0, {1.0f, -99.0f, -99.0f, -99.0f}, "There was an error reading data from a text file."},
        {"1 inf\r\n", 0, {1.0f, -99.0f, -99.0f, -99.0f}, "There was an error reading data from a text file."},
    };
    for (const auto& c : cases) {
        env.con.clear();
        const int u = openText(c.content);
        std::vector<float> a(4, -99.0f);
        int done = -1;
        // "2*7 +1" holds three values, so that case asks for 3 and the last slot keeps -99.
        const int n = c.content.starts_with("2*") ? 3 : 4;
        QVINRA(u, "ft", 4, a, 1, n, 1, done, err);
        EXPECT_EQ(trim(err), "") << c.content;
        EXPECT_EQ(done, c.done) << c.content;
        EXPECT_EQ(a, c.want) << c.content;
        if (!c.shown.empty()) {
            EXPECT_TRUE(showsText(c.shown)) << c.content << env.con.text();
        }
        CLSEQ(u, "keep", err);
    }
    const int u = openText("4 -5\r\n6\r\n");
    std::vector<int> a(3, 0);
    int done = -1;
    QVINI2(u, "ft", 3, a, 1, 3, 1, done, err);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(a, (std::vector<int>{4, -5, 6}));
}

// ---------------------------------------------------------------- small dialogues

TEST_F(NumInputTest, BetweenAsksUntilInRange) {
    answer({"0", "6", "3"});
    int v = 0;
    QVBET(1, 5, v, err);
    EXPECT_EQ(trim(err), "");
    EXPECT_EQ(v, 3);
    // QVBET asks until the value lies within its bounds, names the bound a low or high answer
    // breaks, and repeats the range with each prompt.
    EXPECT_TRUE(shows({"  ", "  Your input 0 is lower than expected.", "   It must be at least 1.", "  ",
                       "  Please input the integer again.", "   (It must be between 1 and 5.)"}))
        << env.con.text();
    EXPECT_TRUE(shows({"  ", "  Your input 6 is larger than expected.", "   It must not be more than 5."}));

    answer({"-3", "-2"});
    // Equal bounds allow just that value: -3 is refused, -2 is taken and nothing stays queued.
    QVBET(-2, -2, v, err);
    EXPECT_EQ(v, -2);
    EXPECT_TRUE(env.con.input.empty());
}

TEST_F(NumInputTest, BetweenRefusals) {
    answer({"3"});
    int v = 7;
    QVBET(5, 1, v, err);
    // A lower bound above the upper is refused before reading, leaving "3" queued for the next
    // call.
    EXPECT_EQ(trim(err), "E--TYPE: 1  POSITION: 110");
    EXPECT_EQ(env.con.input.size(), 1u);

    err = " ";
    QVSREC(false);
    // In non-recovery mode an out-of-range answer still shows its complaint, but ends with an
    // error and no retry, leaving v at 7.
    QVBET(1, 2, v, err);
    EXPECT_EQ(trim(err), "E-INVALID INPUT IN NON-RECOVERY MODE");
    EXPECT_TRUE(showsText("Your input 3 is larger than expected."));
    EXPECT_FALSE(showsText("again"));
    EXPECT_EQ(v, 7);

    err = " ";
    answer({"two"});
    QVBET(1, 2, v, err);
    EXPECT_EQ(trim(err), "E-Unexpected input in non-recovery mode");
    // A non-number fails inside the integer reader and the error passes back through each of these
    // routines, each tracing its return.
    for (const char* r : {"QVINI2", "QVINIA", "QVINNT", "QVBET "})
        EXPECT_TRUE(showsText(std::string("(ERROR RETURN FROM ROUTINE: ") + r + ")")) << r;
    EXPECT_EQ(v, 7);
}

TEST_F(NumInputTest, OneValueDialogues) {
    // QVINNT takes "-12" despite the blanks around it. QVINRL then refuses "x" and "1e39", which
    // is beyond float range, before accepting "2.5e-1".
    answer({"  -12  ", "x", "1e39", "2.5e-1"});
    int i = 0;
    QVINNT(i, err);
    EXPECT_EQ(i, -12);
    float r = 0;
    QVINRL(r, err);
    EXPECT_EQ(trim(err), "");
    EXPECT_FLOAT_EQ(r, 0.25f);
    EXPECT_TRUE(showsText("Please input the number again."));
    EXPECT_TRUE(showsText("Expecting one or more real numbers."));

    answer({"3 4"});
    int several[4] = {0, 0, 0, 0};
    // Start 2, count 2 and stride 2 put the values in slots 2 and 4, indexes 1 and 3.
    QVINIA(4, several, 2, 2, 2, err);
    EXPECT_EQ(several[1], 3);
    EXPECT_EQ(several[3], 4);
    EXPECT_EQ(trim(err), "");
}

}  // namespace
