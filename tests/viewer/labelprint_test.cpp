// The labelled print in the cases the viewer's runs on the test files do
// not reach: checks of the string list, empty character arrays, data types
// without a print.
#include "viewer/labelprint.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/unitpool.h"
#include "support/testenv.h"
#include "viewer/printpage.h"
#include "viewer/stringlist.h"

using namespace zv;

namespace {

struct LabelPrint : ::testing::Test {
    zvtest::TestEnv env;
    ErrText err;
    // Page state the print routines take by reference and move on as they write.
    int pageNumber = 0, linesUsed = 0;
    void SetUp() override { env.startState(); }
    // Searches the whole console text, across line breaks.
    bool shows(const std::string& what) const { return env.con.text().find(what) != std::string::npos; }
};

// Each case differs from a valid call in one count: with three 8-character strings, a start of 2
// and count of 2 ends at string 3 and passes, while a count of 3 would run to string 4.
TEST_F(LabelPrint, StringListChecksItsCounts) {
    CharTable strings(8, 3);
    struct Case {
        int nrow, length, first, count, width;
        const char* error;
    } cases[] = {
        {3, 8, 1, 3, 19, "E-MAXCPL problem"},
        {0, 8, 1, 3, 80, "E--Input variable NROW not positive"},
        {3, 0, 1, 3, 80, "E--Input variable CHLEN not positive"},
        {3, 8, 4, 1, 80, "E--Input variable STPOS outside valid range"},
        {3, 8, 1, 0, 80, "E--Input variable NUMSTR not positive"},
        {3, 8, 2, 3, 80, "E--Input variable NUMSTR outside valid range"},
        {3, 9, 1, 3, 80, "E-String storage smaller than NROW or CHLEN"},
        {3, 8, 2, 2, 80, ""},
    };
    for (const Case& c : cases) {
        // A blank error text before each case, so the text compared is this call's alone.
        err = " ";
        WCVECT(strings.view(), c.nrow, c.length, c.first, c.count, "heading", "long name", 0, c.width, 58, 0,
               pageNumber, linesUsed, err);
        EXPECT_EQ(zvtest::trim(err), c.error) << c.nrow << " " << c.length << " " << c.first << " " << c.count;
    }
}

// The line count is the trimmed length over the characters per line, rounded up: "abcd" at 3 a
// line needs 2 lines; an all-blank string counts as one character on one line.
TEST_F(LabelPrint, StringMeasure) {
    struct Case {
        const char* s;
        int perLine, trimmed, lines;
    } cases[] = {
        {"abc     ", 3, 3, 1},
        {"abcd    ", 3, 4, 2},
        {"        ", 5, 1, 1},
        {"abcdefgh", 4, 8, 2},
    };
    for (const Case& c : cases) {
        int trimmed = 0, lines = 0;
        DETLIN(ChView(std::string_view(c.s)), c.perLine, trimmed, lines, err);
        EXPECT_EQ(trimmed, c.trimmed) << c.s;
        EXPECT_EQ(lines, c.lines) << c.s;
    }
    // An empty string and a zero line width are both refused.
    int trimmed = 0, lines = 0;
    DETLIN(ChView(""), 3, trimmed, lines, err);
    EXPECT_EQ(zvtest::trim(err), "E-Length of STRING not positive");
    err = " ";
    DETLIN("abc", 0, trimmed, lines, err);
    EXPECT_EQ(zvtest::trim(err), "E-Value of MAXCPL not positive");
}

// A character array of no strings, or of strings of no characters, gets the
// notice of an empty array in place of a list.
TEST_F(LabelPrint, EmptyCharacterArraysGetTheNotice) {
    // Large enough for either shape below.
    CharTable strings(800, 1);
    Chars<1> answer("c");
    // No strings of 8 characters, then three strings of no characters.
    for (const std::array<int, 7>& sizes : {std::array<int, 7>{0, 8, 1, 1, 1, 1, 1}, {3, 0, 1, 1, 1, 1, 1}}) {
        env.con.clear();
        err = " ";
        OUTHAR(0, "CHRS", "no strings", "1C", sizes, 7, 6, 80, 58, {}, 1, {}, 1, strings.view(), 1, 0, answer, 1, 0,
               pageNumber, linesUsed, err);
        EXPECT_EQ(zvtest::trim(err), "") << sizes[0] << "x" << sizes[1];
        EXPECT_TRUE(shows("This array has a zero dimension and hence")) << sizes[0] << "x" << sizes[1];
        EXPECT_TRUE(shows("at header 'CHRS' with long name:"));
    }
}

// An unknown type gets a notice but no error; a blank header name and 8 in place of 7 for the
// dimension count are refused.
TEST_F(LabelPrint, RefusalsAndTypesWithoutAPrint) {
    CharTable strings(800, 1);
    Chars<1> answer("c");
    const std::array<int, 7> sizes{2, 2, 1, 1, 1, 1, 1};
    OUTHAR(0, "ABCD", "x", "3Z", sizes, 7, 6, 80, 58, {}, 1, {}, 1, strings.view(), 1, 0, answer, 1, 0, pageNumber,
           linesUsed, err);
    EXPECT_EQ(zvtest::trim(err), "");
    EXPECT_TRUE(shows("Header array called \"ABCD\" is of type 3Z"));
    EXPECT_TRUE(shows("which is not implemented."));
    OUTHAR(0, "    ", "x", "2R", sizes, 7, 6, 80, 58, {}, 1, {}, 1, strings.view(), 1, 0, answer, 1, 0, pageNumber,
           linesUsed, err);
    EXPECT_EQ(zvtest::trim(err), "E-Header name HEAD is all blanks");
    err = " ";
    OUTHAR(0, "ABCD", "x", "2R", sizes, 8, 6, 80, 58, {}, 1, {}, 1, strings.view(), 1, 0, answer, 1, 0, pageNumber,
           linesUsed, err);
    EXPECT_EQ(zvtest::trim(err), "E-Local maximum dim too small");
}

// A print file that takes no writes: each writer reports the failed write
// as its own error, with the write report, and writes nothing after it.
TEST_F(LabelPrint, AFailedWriteIsTheWritersOwnError) {
    // An empty file that already exists, so the open as old succeeds.
    env.writeFile("ro.qbp", "");
    int unit = 0;
    bool opened = false;
    int used = 0;
    // Takes a free unit number.
    QVUNIT("new", unit, err);
    OPSEQ(unit, "ro.qbp", "old", "formatted", 0, used, opened, err);  // read only
    ASSERT_TRUE(opened);
    CharTable strings(800, 2);
    strings[0] = "one";
    Chars<1> answer("c");
    // An OUTHAR of no strings writes the zero notice, one of two strings writes the list.
    const std::array<int, 7> noStrings{0, 8, 1, 1, 1, 1, 1}, twoStrings{2, 8, 1, 1, 1, 1, 1};
    struct Case {
        const char* routine;
        int fnp;
        const std::array<int, 7>* sizes;
    } cases[] = {
        {"QBLNPG", 0, nullptr},      // the page-break record
        {"OUTHAR", 0, &noStrings},   // the zero notice
        {"WCVECT", 0, &twoStrings},  // the page head of the list
        {"WCVECT", 1, &twoStrings},  // the first lines on the current page
    };
    for (const Case& c : cases) {
        env.con.clear();
        err = " ";
        // Each case starts from the same page state.
        pageNumber = 1;
        linesUsed = 3;
        // No sizes means the page-break call alone.
        if (c.sizes == nullptr)
            QBLNPG("\f", unit, pageNumber, linesUsed, "----", err);
        else
            OUTHAR(unit, "CHRS", "strings", "1C", *c.sizes, 7, 6, 80, 58, {}, 1, {}, 1, strings.view(), 2, 0, answer,
                   1, c.fnp, pageNumber, linesUsed, err);
        const std::string where = std::string(c.routine) + " fnp " + std::to_string(c.fnp);
        // Every routine gives the same error text on a failed write.
        EXPECT_EQ(zvtest::trim(err), "E-WRITE ERROR") << where;
        EXPECT_TRUE(shows("** ERROR during write to unit number")) << where;
        EXPECT_TRUE(shows(" Is the disk full?")) << where;
        EXPECT_TRUE(shows("(ERROR RETURN FROM ROUTINE: " + std::string(c.routine))) << where;
        // No QVTOW appears in the report.
        EXPECT_FALSE(shows("QVTOW")) << where;
        // The routine that failed names itself once; its callers only trace.
        const std::string text = env.con.text();
        // The first and last places of the name agree, and it is present, so it appears exactly
        // once.
        EXPECT_EQ(text.find("ROUTINE: " + std::string(c.routine)),
                  text.rfind("ROUTINE: " + std::string(c.routine))) << where;
    }
    // Closes the unit and keeps the file.
    CLFILE(unit, "keep", err);
}

}  // namespace
