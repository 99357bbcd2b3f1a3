/*
 * Tests the readers of integer and real arrays from text files and from the terminal: R2IVTX for
 * integer matrices, R7RVTX for real arrays of up to seven sizes, and the fast run reader
 * readRealRun checked against QVINRA. Each file test writes text to data.txt through the fixture's
 * file helper, which reopens the fixture's unit for reading, then calls a reader and checks the
 * error text, the done flag, the stored values and the console text. Terminal tests pass unit 0
 * and queue typed answers on the test console. The orders "row", "col" and "sso" are checked for
 * the same layout, refused calls must leave arrays and input untouched, and the last test writes
 * value lines with QVOARE and reads them back.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/numinput.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"
#include "support/testenv.h"
#include "support/unitfixture.h"
#include "textdata/runread.h"
#include "textdata/valueread.h"
#include "textdata/valuewrite.h"

using namespace zv;
using zvtest::trim;

namespace {

// Two NaNs count as equal here because NaN == NaN is false, so plain vector equality could never
// match a result that holds one.
bool sameValues(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
    return true;
}

// Uses the unit, env and err of zvtest::UnitTest, so every test shares one unit that file()
// reopens for each case.
class ValueRead : public zvtest::UnitTest {
protected:
    // Puts `text` into a file and opens it on the unit for reading.
    void file(const std::string& text) {
        // Closing first lets the same unit be reopened for each case, so every case starts reading
        // at the first line of fresh text.
        plat::closeUnit(unit, false);
        env.writeFile("data.txt", text);
        // An ASSERT in a void helper leaves only the helper, not the test, so a failed open still
        // lets the caller run on.
        ASSERT_EQ(plat::openUnit(unit, "data.txt", plat::Access::Read, plat::Form::Formatted, 0), 0);
    }
    // Returns "<end>" when no line can be read, so a check can tell where the file stands after a
    // read.
    std::string nextLine() {
        std::string s;
        return plat::readLine(unit, s) == 0 ? s : "<end>";
    }
    // A substring search over all console text; an empty string is always found, so a case whose
    // expected text is "" passes this check whatever was shown.
    bool shows(const std::string& s) const { return env.con.text().find(s) != std::string::npos; }
    // Lines are queued in order and the terminal readers take them as typed answers.
    void answer(std::initializer_list<const char*> lines) {
        for (const char* l : lines) env.con.input.emplace_back(l);
    }
};

// A 2 by 3 integer matrix 1 2 3 / 4 5 6 lands as 1, 4, 2, 5, 3, 6 from
// position 2 of 8 in every order.
TEST_F(ValueRead, IntegerMatrixFromFile) {
    // The outer -1 cells are guards: the reader starts at position 2 of 8 and fills six cells
    // column by column, so 1 2 3 / 4 5 6 is stored as 1, 4, 2, 5, 3, 6 and both guards must stay
    // -1.
    const std::vector<int> matrix{-1, 1, 4, 2, 5, 3, 6, -1};
    const struct {
        const char* order;
        int ndims;
        const char* text;
        std::vector<int> result;
        int done;
        const char* shown;
    } cases[] = {
        {"row", 2, "1 2 3\n4,5,6\n", matrix, 1, ""},
        {"col", 2, "1 4\n! a comment line\n2 5\n3\n6\n", matrix, 1, ""},
        {"sso", 2, "1,2,3,4,5,6\n4\t5\t6\t\n", matrix, 1, ""},
        {"row", 1, "1 2\n3 4 5 6\n", {-1, 1, 2, 3, 4, 5, 6, -1}, 1, ""},
        {"sso", 1, "1 2 3 4\n5,6 7\n", {-1, 1, 2, 3, 4, 5, 6, -1}, 1, ""},
        {"row", 2, "1 2 3 4 5 6\n4 5 6\n", {-1, 1, 0, 2, 0, 3, 0, -1}, 0,
         "Expecting 3 integers but found (at least) 6."},
        {"sso", 2, "1 2 3\n", {-1, 1, 0, 2, 0, 3, 0, -1}, 0,
         "End of file reached unexpectedly while reading data from a text file."},
        {"sso", 2, "1 2 x\n", {-1, 1, 0, 2, 0, 0, 0, -1}, 0, "There was an error reading data from a text file."},
    };
    // Bad data is not an error in err: done becomes 0, the message goes to the console, and the
    // values read before the bad word stay stored. For example, row order with "1 2 3 4 5 6" on
    // one line still stores the first row 1, 2, 3 at positions 2, 4 and 6. Spreadsheet rows, by
    // contrast, ignore extra words after the columns they need, as the "sso" case with six numbers
    // on its first line shows.
    for (const auto& c : cases) {
        file(c.text);
        env.con.clear();
        std::vector<int> a{-1, 0, 0, 0, 0, 0, 0, -1};
        int done = -1;
        R2IVTX(unit, 8, a, 2, c.ndims, 2, 3, ChView(std::string_view(c.order)), done, err);
        EXPECT_EQ(trim(err), "") << c.text;
        EXPECT_EQ(done, c.done) << c.text;
        EXPECT_EQ(a, c.result) << c.text;
        // For the cases that read cleanly, shown is "", so this only checks something for the
        // failing cases.
        EXPECT_TRUE(shows(c.shown)) << c.text;
    }
}

// A matrix with no entries has no value in the file, however many rows or
// columns of none it has: nothing is read, in any order or shape, and the
// next line is left for what follows.
TEST_F(ValueRead, IntegerMatrixWithNoEntriesFromFile) {
    // Every combination of order, an empty shape and dimension count must take no line at all.
    for (const char* order : {"row", "col", "sso"}) {
        for (const auto& [nrows, ncols] : {std::pair{4, 0}, std::pair{0, 3}, std::pair{1, 0}, std::pair{0, 1}}) {
            for (int ndims : {2, 1}) {
                // Names the order, shape and dimension count in any failure, since the three loops
                // share one body.
                SCOPED_TRACE(std::string(order) + " " + std::to_string(nrows) + "x" + std::to_string(ncols) +
                             " ndims " + std::to_string(ndims));
                file("7 8\n");
                env.con.clear();
                // One guard cell is enough room because an empty matrix needs no cell, and it must
                // stay -1.
                std::vector<int> a{-1};
                int done = -1;
                R2IVTX(unit, 1, a, 1, ndims, nrows, ncols, ChView(std::string_view(order)), done, err);
                EXPECT_EQ(trim(err), "");
                EXPECT_EQ(done, 1);
                EXPECT_EQ(a, std::vector<int>{-1});
                EXPECT_EQ(env.con.text(), "");
                EXPECT_EQ(nextLine(), "7 8");
            }
        }
    }
}

// In column order each column gets its own prompt for its 2 entries, so the three answers fill
// columns 1 to 3.
TEST_F(ValueRead, IntegerMatrixFromTerminal) {
    std::vector<int> a(6, 0);
    int done = 0;
    answer({"1 4", "2 5", "3 6"});
    R2IVTX(0, 6, a, 1, 2, 2, 3, "col", done, err);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(a, (std::vector<int>{1, 4, 2, 5, 3, 6}));
    EXPECT_TRUE(shows(" Please input the 2 entries in column 3 of this matrix."));

    env.con.clear();
    answer({"7 8", "9"});
    // Entries may run over more than one answer: "7 8" then "9" give 7, 8, 9. A 1 by 3 matrix is
    // contiguous, so positions 1 to 3 change and 5, 3, 6 remain from the call before.
    R2IVTX(0, 6, a, 1, 2, 1, 3, "row", done, err);  // one row: one prompt
    EXPECT_EQ(done, 1);
    EXPECT_EQ(a, (std::vector<int>{7, 8, 9, 5, 3, 6}));
    EXPECT_TRUE(shows(" Please input 3 entries"));
    EXPECT_FALSE(shows("of this matrix"));
    EXPECT_EQ(trim(err), "");

    // The spreadsheet form at the terminal: row by row, as row order.
    env.con.clear();
    // Typed row by row, yet stored column by column: row 2 "4 5 6" lands at positions 2, 4 and 6.
    answer({"1 2 3", "4 5 6"});
    R2IVTX(0, 6, a, 1, 2, 2, 3, "sso", done, err);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(a, (std::vector<int>{1, 4, 2, 5, 3, 6}));
    EXPECT_TRUE(shows(" Please input the 3 entries in row 2 of this matrix."));
    EXPECT_EQ(trim(err), "");
}

// Sizes 2, 3, 2 hold four rows of three: (i1, i3) = (1, 1), (2, 1), (1, 2),
// (2, 2).
TEST_F(ValueRead, RealArrayFromFile) {
    // The first size runs fastest in storage, so the line "4 5 6", row (2, 1), lands at positions
    // 2, 4 and 6, and "7 8 9", row (1, 2), at positions 7, 9 and 11.
    const std::vector<float> array{1, 4, 2, 5, 3, 6, 7, 10, 8, 11, 9, 12};
    const struct {
        const char* order;
        std::array<int, 7> sizes;
        int ndims;
        const char* text;
        std::vector<float> result;
        int done;
    } cases[] = {
        {"row", {2, 3, 2, 1, 1, 1, 1}, 3, "1 2 3\n4 5 6\n7 8 9\n10 11 12\n", array, 1},
        {"col", {2, 3, 2, 1, 1, 1, 1}, 3, "1 4\n2 5\n3 6\n7 10\n8 11\n9 12\n", array, 1},
        {"sso", {2, 3, 2, 1, 1, 1, 1}, 3, "1,2,3,\n4,5,6,99\n! between\n7,8,9,\n10,11,12,\n", array, 1},
        {"row", {5, 1, 1, 1, 1, 1, 1}, 1, "1 2*3 ! comment\n! only a comment\n4, -5\n", {1, 3, 3, 4, -5}, 1},
        // Every order takes numbers only, not the words for values that are
        // not finite.
        {"row", {3, 1, 1, 1, 1, 1, 1}, 1, "1 NaN 2\n", {1, 0, 0}, 0},
        {"row", {2, 2, 1, 1, 1, 1, 1}, 2, "1 2\ninf 3\n", {1, 0, 2, 0}, 0},
        {"col", {2, 1, 1, 1, 1, 1, 1}, 1, "-inf 2\n", {0, 0}, 0},
        {"sso", {5, 1, 1, 1, 1, 1, 1}, 1, "1,2,INF,\nnan -Inf\n", {1, 2, 0, 0, 0}, 0},
        {"row", {2, 3, 1, 1, 1, 1, 1}, 2, "1 2 3\n4 5\n", {1, 4, 2, 5, 3, 0}, 0},  // ends within a row
        {"row", {2, 0, 4, 1, 1, 1, 1}, 3, "", {0, 0, 0, 0}, 1},                  // nothing to read
        // A value beyond the largest real is bad data, not a fault.
        {"row", {3, 1, 1, 1, 1, 1, 1}, 1, "1 1e39 2\n", {1, 0, 0}, 0},
        {"sso", {3, 1, 1, 1, 1, 1, 1}, 1, "1,1e39,2\n", {1, 0, 0}, 0},
    };
    // The 99 after a full spreadsheet row is ignored; "2*3" gives the value 3 twice; a refused
    // word leaves done 0, keeps the values before it and leaves the later cells at their 0.0, as
    // {1, 0, 0} for "1 NaN 2" shows; and sizes with a zero need no text, so done is 1 on an empty
    // file.
    for (const auto& c : cases) {
        file(c.text);
        std::vector<float> a(c.result.size(), 0.0f);
        int done = -1;
        // The argument after the array length is the first position, here 1, so the result vector
        // and the array have the same length.
        R7RVTX(unit, ChView(std::string_view(c.order)), c.sizes, c.ndims, a, static_cast<int>(a.size()), 1, done,
               err);
        EXPECT_EQ(trim(err), "") << c.text;
        EXPECT_EQ(done, c.done) << c.text;
        EXPECT_TRUE(sameValues(a, c.result)) << c.text;
    }
}

// No spelling that the C library reads as a value that is not finite is a
// number to the spreadsheet form: its own refusal, as for any other word.
TEST_F(ValueRead, SpreadsheetRowsRefuseWordsThatAreNotFinite) {
    // These asserts first show that strtod reads each word in full as a value that is not finite,
    // so the refusal checked below is the reader's own and not strtod stopping early.
    const char* words[] = {"nan",  "NaN",      "-nan",     "+NAN",      "nan(1)",   "nan()", "inf",
                           "-Inf", "+INF",     "infinity", "-Infinity", "INFINITY", "iNfInItY"};
    for (const char* w : words) {
        SCOPED_TRACE(w);
        char* end = nullptr;
        ASSERT_FALSE(std::isfinite(std::strtod(w, &end)));
        ASSERT_EQ(*end, '\0');
        for (const char* order : {"sso", "row"}) {
            file(std::string("1, ") + w + ", 2,\n");
            env.con.clear();
            std::vector<float> a(3, -1.0f);
            int done = -1;
            // Sizes 1 and 3 with two dimensions make one row of three, so the word in the middle
            // is always the second value of that row.
            R7RVTX(unit, ChView(std::string_view(order)), std::array<int, 7>{1, 3, 1, 1, 1, 1, 1}, 2, a, 3, 1, done, err);
            EXPECT_EQ(trim(err), "");
            EXPECT_EQ(done, 0) << order;
            // The two orders report the same refusal with different messages.
            EXPECT_TRUE(shows(order[0] == 's' ? "There was an error reading data from a text file."
                                               : "Expecting one or more real numbers."))
                << order << env.con.text();
        }
    }
}

// A spreadsheet row is parted by blanks, tabs or commas, and each word must
// be a number as a whole, as in the runs of row order: a word with a
// semicolon after its digits is refused by both, whatever separates the
// words around it.
TEST_F(ValueRead, SpreadsheetRowsTakeWholeWordsOnly) {
    // A semicolon stuck to any word refuses the row, whether blanks, tabs or commas separate the
    // words around it.
    const struct {
        const char* text;
        bool read;
    } cases[] = {
        {"1 1 3\n", true},        {"1,1,3,\n", true},     {"1\t1\t3\t\n", true},
        {"1, 1\t,3\n", true},     {"1 1; 3\n", false},    {"1;1;3;\n", false},
        {"1,1;,3\n", false},      {"1\t1;\t3\n", false},  {"1 1 3;\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (const char* order : {"sso", "row"}) {
            file(c.text);
            env.con.clear();
            std::vector<int> ints(3, -1);
            int done = -1;
            R2IVTX(unit, 3, ints, 1, 2, 1, 3, ChView(std::string_view(order)), done, err);
            EXPECT_EQ(trim(err), "");
            EXPECT_EQ(done, c.read ? 1 : 0) << order;
            if (c.read) {
                EXPECT_EQ(ints, (std::vector<int>{1, 1, 3})) << order;
            }

            // The file is written again because the integer read has already moved the unit past
            // the text.
            file(c.text);
            std::vector<float> reals(3, -1.0f);
            R7RVTX(unit, ChView(std::string_view(order)), std::array<int, 7>{1, 3, 1, 1, 1, 1, 1}, 2, reals, 3, 1,
                   done, err);
            EXPECT_EQ(trim(err), "");
            EXPECT_EQ(done, c.read ? 1 : 0) << order;
            if (c.read) {
                EXPECT_TRUE(sameValues(reals, {1, 1, 3})) << order;
            } else if (order[0] == 's') {
                EXPECT_TRUE(shows("There was an error reading data from a text file.")) << env.con.text();
            }
        }
    }
}

// The 30 values fill positions 2 to 31 of an array of 31, as six columns of 5. The answer for
// prompt k is "k 1 2 3 4", so each column's first value is its prompt number.
TEST_F(ValueRead, RealArrayFromTerminal) {
    // Sizes 5, 2, 3 in column order: six prompts, the second index fastest.
    for (int k = 0; k < 6; ++k) env.con.input.push_back(std::to_string(k) + " 1 2 3 4");
    std::vector<float> a(31, -1.0f);
    int done = 0;
    R7RVTX(0, "col", std::array<int, 7>{5, 2, 3, 1, 1, 1, 1}, 3, a, 31, 2, done, err);
    EXPECT_EQ(trim(err), "");
    EXPECT_EQ(done, 1);
    const std::string text = env.con.text();
    const auto p1 = text.find(" Please input the (1-5, 1, 1) entries.");
    const auto p2 = text.find(" Please input the (1-5, 2, 1) entries.");
    const auto p6 = text.find(" Please input the (1-5, 2, 3) entries.");
    EXPECT_NE(p1, std::string::npos);
    EXPECT_LT(p1, p2);
    EXPECT_LT(p2, p6);
    EXPECT_NE(p6, std::string::npos);
    // Position 1 is before the first position asked for, so its -1 must stay.
    EXPECT_EQ(a[0], -1.0f);
    EXPECT_EQ(a[6], 1.0f);   // the second column starts at position 7
    EXPECT_EQ(a[26], 5.0f);  // the sixth column starts at position 27
}

// The lambdas capture nothing, so each converts to the plain function pointer in call.
TEST_F(ValueRead, RefusedCalls) {
    std::vector<int> ia(6, 0);
    std::vector<float> ra(6, 0.0f);
    int done = -1;
    const struct {
        void (*call)(std::vector<int>&, std::vector<float>&, int&, ChRef);
        const char* error;
    } cases[] = {
        {[](auto& i, auto&, int& d, ChRef e) { R2IVTX(0, 6, i, 1, 2, 2, 3, "abc", d, e); }, "E-Unexpected DFTOPT"},
        {[](auto& i, auto&, int& d, ChRef e) { R2IVTX(0, 6, i, 2, 2, 2, 3, "row", d, e); },
         "E-Not enough room in array"},
        {[](auto& i, auto&, int& d, ChRef e) { R2IVTX(0, 7, i, 1, 2, 2, 3, "row", d, e); },
         "E-Not enough room in array"},  // declares more than it holds
        {[](auto&, auto& r, int& d, ChRef e) {
             // The order "abc" is not one of "row", "col" or "sso".
             R7RVTX(0, "abc", std::array<int, 7>{2, 3, 1, 1, 1, 1, 1}, 2, r, 6, 1, d, e);
         },
         "E- Bad value of data format option DFTOPT on file"},
        {[](auto&, auto& r, int& d, ChRef e) {
             R7RVTX(0, "row", std::array<int, 7>{2, 3, 1, 1, 1, 1, 1}, 2, r, 6, 2, d, e);
         },
         "E-Not enough room in array"},
        {[](auto&, auto& r, int& d, ChRef e) {
             // Sizes 2, 3, 2 need 12 cells although only two dimensions are named, and 12 is more
             // than the 6 given.
             R7RVTX(0, "row", std::array<int, 7>{2, 3, 2, 1, 1, 1, 1}, 2, r, 6, 1, d, e);
         },
         "E-Not enough room in array"},  // the sizes beyond ndims are read too
        {[](auto&, auto& r, int& d, ChRef e) {
             // With one dimension, a second size of 2 is refused before any reading.
             R7RVTX(9, "row", std::array<int, 7>{3, 2, 1, 1, 1, 1, 1}, 1, r, 6, 1, d, e);
         },
         "E-Unexpected RDSZ(2..7)"},
    };
    // A fresh ErrText for each case keeps one case's message out of the next comparison.
    for (const auto& c : cases) {
        ErrText e;
        env.con.clear();
        c.call(ia, ra, done, e);
        EXPECT_EQ(trim(e), c.error);
        // Each refused call sets done to 0, so the -1 left from earlier is not seen.
        EXPECT_EQ(done, 0);
        EXPECT_TRUE(env.con.input.empty());
    }
    // Neither array changes across all the refused calls, so none of them wrote a cell.
    EXPECT_EQ(ia, std::vector<int>(6, 0));
    EXPECT_EQ(ra, std::vector<float>(6, 0.0f));
}

TEST_F(ValueRead, BadValueInNonRecoveryMode) {
    // With recovery off, a bad word becomes an error in err instead of a console message.
    QVSREC(false);
    file("1 x 3\n");
    std::vector<float> a(3, 0.0f);
    int done = -1;
    R7RVTX(unit, "row", std::array<int, 7>{1, 3, 1, 1, 1, 1, 1}, 2, a, 3, 1, done, err);
    EXPECT_EQ(trim(err), "E-Unexpected input in non-recovery mode");
    EXPECT_EQ(done, 0);
}

// The fast scan of a run leaves every line it does not take as it is to
// QVINRA: what is shown, stored, returned and where the file stands
// afterwards are the same as when QVINRA reads the run itself.
TEST_F(ValueRead, RunReadMatchesQvinra) {
    // A line of more than 500 characters, with only two values on it.
    const std::string longLine = "1 " + std::string(500, ' ') + "2";
    const struct {
        const char* text;
        int n;
        int stride;
    } cases[] = {
        {"1 2 3\n4 5\nnext\n", 5, 1},
        {"1, 2 ,3,\n\n4\t5\nnext\n", 5, 2},
        {"1 2\n3 x 5\nnext\n", 5, 1},
        {"1 2\n3 4 5 6\nnext\n", 5, 1},
        {"1 2\n3 4\n5 6 7\nnext\n", 5, 1},
        {"1 2\n,3 4 5\nnext\n", 5, 1},
        {"1 2,,3\nnext\n", 3, 1},
        {"1 2 ! c\n! only a comment\n3*7\nnext\n", 5, 1},
        {"2*1 0*4 1*\nnext\n", 2, 1},
        {"1 2 3 0*4\nnext\n", 3, 1},
        {"1e39 2\nnext\n", 2, 1},
        {"1e-50 2\nnext\n", 2, 1},
        {"+1.5 -.5e1 5.\nnext\n", 3, 1},
        {"1 2\n", 5, 1},
    };
    // The outcome joins the error text, done, the next line left in the file, the console text and
    // all 12 cells, so any difference between the two readers shows as a string difference.
    auto runWith = [&](bool fast, const std::string& text, int n, int stride, bool recovery) {
        QVSREC(recovery);
        file(text);
        env.con.clear();
        std::vector<float> a(12, -1.0f);
        int done = -1;
        ErrText e;
        // A stride of 2 with 5 values fills positions 1, 3, 5, 7 and 9 of the 12 cells, and the
        // others stay -1.
        if (fast)
            textdata::readRealRun(unit, 12, a, 1, n, stride, done, e);
        else
            QVINRA(unit, "qv", 12, a, 1, n, stride, done, e);
        std::string outcome = trim(e) + "|" + std::to_string(done) + "|" + nextLine() + "|" + env.con.text();
        for (float v : a) outcome += std::to_string(v) + ",";
        return outcome;
    };
    std::vector<std::string> texts;
    for (const auto& c : cases) texts.emplace_back(c.text);
    // The long text is built at run time, so it is added after the table, and its count and stride
    // fall back to 5 and 1 below.
    texts.push_back("1 2\n" + longLine + "\nnext\n");
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const int n = k < std::size(cases) ? cases[k].n : 5;
        const int stride = k < std::size(cases) ? cases[k].stride : 1;
        // Each text runs in both recovery modes, because a bad word ends differently in each.
        for (bool recovery : {true, false})
            EXPECT_EQ(runWith(true, texts[k], n, stride, recovery), runWith(false, texts[k], n, stride, recovery))
                << texts[k];
    }
}

// Row-order value lines under label lines and notes read back as written.
TEST_F(ValueRead, ValueLinesReadBack) {
    // The values k * 0.25 - 2 are exact in binary and short in decimal; 1.5e7 and -3e-9 need
    // exponent form.
    constexpr int rows = 3, cols = 7;
    std::vector<float> v(rows * cols);
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<float>(k) * 0.25f - 2.0f;
    v[4] = 1.5e7f;
    v[5] = -3.0e-9f;
    CharTable kinds(1, 2), elements(12, 10);
    kinds[0] = "k";
    kinds[1] = "k";
    for (std::size_t k = 0; k < 10; ++k) elements[k] = ChView("el" + std::to_string(k));
    const std::vector<int> pointers{1, 4};

    // The fixture's unit is reused to create the file that is written here.
    plat::closeUnit(unit, false);
    ASSERT_EQ(plat::openUnit(unit, "rows.txt", plat::Access::Create, plat::Form::Formatted, 0), 0);
    // With first i and stride rows, each call writes row i of the column-stored 3 by 7 array, and
    // only the first call forces its label line.
    for (int i = 1; i <= rows; ++i)
        QVOARE("f", unit, rows * cols, v, i, cols, rows, true, true, i == 1, "1", "2", 1, i, 2, 2, kinds, pointers,
               10, elements, err);
    ASSERT_EQ(trim(err), "");
    plat::closeUnit(unit, false);
    const std::string text = env.readFile("rows.txt");
    // The file must hold the label and note lines, so an equal read-back shows that the reader
    // passes over them.
    EXPECT_NE(text.find("!%2= el3"), std::string::npos);
    EXPECT_NE(text.find("!%1=el2"), std::string::npos);

    ASSERT_EQ(plat::openUnit(unit, "rows.txt", plat::Access::Read, plat::Form::Formatted, 0), 0);
    std::vector<float> back(v.size(), 0.0f);
    int done = 0;
    // Exact equality needs every written field to carry enough digits to give back the same float.
    R7RVTX(unit, "row", std::array<int, 7>{rows, cols, 1, 1, 1, 1, 1}, 2, back, rows * cols, 1, done, err);
    EXPECT_EQ(trim(err), "");
    EXPECT_EQ(done, 1);
    EXPECT_EQ(back, v);
}

}  // namespace
