/*
 * Tests of character arrays on a file: writes go through PUTCV or XMPWCB, reads through GETCVN or
 * GETCVC, and SKARB skips whole blocks. The data records checked here each start with a
 * 4-character code, then three integers (the countdown of records left, the total number of
 * strings, and this record's count), then the strings. Each test opens a file through the fixture,
 * either by writing an array or by building its bytes with MARK, rec, rec4, desc and ints. It then
 * reads the array back and compares errText() and the screen messages with what each case expects.
 */
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "datarecords.h"
#include "hafile/chararray.h"
#include "hafile_fixture.h"
#include "runctl/runstate.h"

using namespace zv;
using namespace hatest;

namespace {

using CharArrayTest = HaFileTest;

CharTable numbered(std::size_t width, std::size_t count) {
    CharTable t(width, count);
    for (std::size_t i = 0; i < count; ++i) t[i] = ChView("line " + std::to_string(i + 1));
    return t;
}

// With cells of 60, a record holds 499 strings, so 1000 strings take 499 + 499 + 2. Three data
// records plus the header and the description make the 5 records counted below.
TEST_F(CharArrayTest, HistoryOf1000LinesTakesThreeRecords) {
    const CharTable lines = numbered(60, 1000);
    ASSERT_TRUE(open("h.har", "new"));
    PUTCV(unit, "HIST", lines, 1000, 1, 1000, 60, "history", err);
    ASSERT_TRUE(err.blank()) << errText();
    EXPECT_TRUE(screenHas("  (1000 character strings, each of length 60 written. Header 'HIST')"));
    close();
    const auto recs = splitRecords(env.readFile("h.har"));
    ASSERT_EQ(recs.size(), 5u);
    // The description names type "1C", 2 dimensions, the sizes 1000 and 60, and the storage
    // "FULL".
    EXPECT_EQ(recs[1].data, desc("1C", 2, {1000, 60}, "FULL", "history"));
    const int counts[] = {499, 499, 2};
    for (int i = 0; i < 3; ++i) {
        const Record& r = recs[2 + i];
        EXPECT_EQ(r.prefixBytes, 4);
        EXPECT_EQ(r.data.substr(0, 4), "    ");
        // The countdown falls 3, 2, 1 across the three data records, while the total stays at 1000
        // in every record.
        EXPECT_EQ(r.intAt(4), 3 - i);
        EXPECT_EQ(r.intAt(8), 1000);
        EXPECT_EQ(r.intAt(12), counts[i]);
        EXPECT_EQ(r.data.size(), 16u + 60 * counts[i]);
    }
    // The last record holds only the strings at indices 998 and 999, packed with no padding
    // between them.
    EXPECT_EQ(recs[4].data.substr(16), lines[998].str() + lines[999].str());

    ASSERT_TRUE(open("h.har"));
    CharTable back(60, 1000);
    int number = 0, length = 0;
    Chars<70> ln;
    // The header is asked for in lower case but still matches "HIST" as written.
    GETCVN(unit, "hist", back, 1000, 1, number, length, ln, err);
    ASSERT_TRUE(err.blank()) << errText();
    EXPECT_EQ(number, 1000);
    EXPECT_EQ(length, 60);
    EXPECT_EQ(ln.trimmedStr(), "history");
    for (std::size_t i = 0; i < 1000; ++i) ASSERT_EQ(back[i].sv(), lines[i].sv()) << i;
    // The read has consumed every record, so nothing follows on the file.
    EXPECT_EQ(next4(), "EOF");
}

// An array of 0 strings still writes one data record: countdown 1, total 0, count 0, and no string
// bytes.
TEST_F(CharArrayTest, EmptyArrayByteForByte) {
    CharTable none(5, 1);
    ASSERT_TRUE(open("e.har", "new"));
    PUTCV(unit, "EMPT", none, 1, 1, 0, 5, "empty", err);
    ASSERT_TRUE(err.blank()) << errText();
    close();
    EXPECT_EQ(env.readFile("e.har"),
              MARK + rec("EMPT") + rec(desc("1C", 2, {0, 5}, "FULL", "empty")) + rec4("    " + ints({1, 0, 0})));
    ASSERT_TRUE(open("e.har"));
    int number = -1, length = -1;
    Chars<70> ln;
    // The number 0 and the length 5 come back from the description, since the one data record
    // holds no strings.
    GETCVN(unit, "EMPT", none, 1, 1, number, length, ln, err);
    EXPECT_TRUE(err.blank()) << errText();
    EXPECT_EQ(number, 0);
    EXPECT_EQ(length, 5);
}

// The number of strings a record holds depends on the width of the caller's cells, not on the
// length written. Each string still costs only `length` bytes in the record: width 200 with length
// 8 gives 149 a record, 16 + 8 * 149 bytes.
TEST_F(CharArrayTest, StringsPerRecordFollowTheCellWidth) {
    struct Case {
        std::size_t width;
        int length, number;
        std::vector<int> counts;
    };
    const Case cases[] = {
        {200, 8, 10, {10}},         // the editor's work array: 149 a record
        {200, 8, 150, {149, 1}},
        {70, 70, 430, {428, 2}},    // creation information cells
        {12, 12, 2500, {2499, 1}},  // element names
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const CharTable src = numbered(c.width, std::size_t(c.number));
        ASSERT_TRUE(open("w.har", "new"));
        PUTCV(unit, "CELL", src, c.number, 1, c.number, c.length, "cells", err);
        ASSERT_TRUE(err.blank()) << errText();
        close();
        const auto recs = splitRecords(env.readFile("w.har"));
        ASSERT_EQ(recs.size(), 2 + c.counts.size());
        for (std::size_t i = 0; i < c.counts.size(); ++i) {
            EXPECT_EQ(recs[2 + i].intAt(12), c.counts[i]);
            EXPECT_EQ(recs[2 + i].data.size(), 16u + std::size_t(c.length) * c.counts[i]);
        }
        // Read back into cells of the same width: the first `length`
        // characters of each cell are read, the rest is left as it was.
        ASSERT_TRUE(open("w.har"));
        CharTable back(c.width, std::size_t(c.number));
        // The '#' fill shows which bytes of each cell the read leaves alone.
        for (std::size_t i = 0; i < back.count(); ++i) back[i].fill('#');
        Chars<70> ln;
        GETCVC(unit, "CELL", back, c.number, 1, c.number, c.length, ln, err);
        ASSERT_TRUE(err.blank()) << errText();
        for (std::size_t i = 0; i < back.count(); ++i) {
            ASSERT_EQ(back[i].sub(0, c.length).sv(), src[i].sub(0, c.length).sv());
            // For width 200 and length 8, the 192 characters after the string must still be '#'.
            ASSERT_EQ(back[i].sub(c.length).sv(), std::string(c.width - c.length, '#'));
        }
        close();
    }
}

TEST_F(CharArrayTest, DamagedBlocksAreRefused) {
    // Builds one data record with a 4-byte prefix: the code, the countdown `left`, `total`,
    // `count`, then the string bytes as given.
    const auto blk = [](std::string_view code, int left, int total, int count, std::string_view text) {
        return rec4(std::string(code) + ints({left, total, count}) + std::string(text));
    };
    // Three strings of 2 in two records, the countdown falling from 2 to 1.
    const std::string good = blk("    ", 2, 3, 2, "aabb") + blk("    ", 1, 3, 1, "cc");
    struct Case {
        const char* name;
        std::string records;  // after the description record: 3 strings of length 2
        const char* err;
        // Set where the check fails before any string is stored, so every cell must keep "##".
        bool untouched;
    };
    const Case cases[] = {
        {"sound", good, "", false},
        {"countdown not falling by one", blk("    ", 2, 3, 2, "aabb") + blk("    ", 2, 3, 1, "cc"),
         "E--TYPE: 2  POSITION: 230", false},
        {"code not blanks", blk("  x ", 1, 3, 3, "aabbcc"), "E--TYPE: 2  POSITION: 225", true},
        {"record shorter than its count", blk("    ", 1, 3, 3, "aabb"), "E--READ ERROR", true},
        {"too few strings", blk("    ", 1, 3, 2, "aabb"), "E--TYPE: 4  POSITION: 260", false},
        {"more strings than the total", blk("    ", 2, 3, 2, "aabb") + blk("    ", 1, 3, 2, "ccdd"),
         "E--TYPE: 4  POSITION: 260", false},
        {"total changes", blk("    ", 2, 3, 2, "aabb") + blk("    ", 1, 4, 1, "cc"), "E--TYPE: 4  POSITION: 250",
         false},
        {"negative count", blk("    ", 1, 3, -1, ""), "E--TYPE: 1  POSITION: 210", true},
        {"count above the total", blk("    ", 1, 3, 4, "aabbccdd"), "E--TYPE: 1  POSITION: 220", true},
        {"block larger than the list", blk("    ", 1, 5, 5, "aabbccddee"), "E-Parameter value problem", true},
        {"file cut inside a record", good.substr(0, good.size() - 5), "E--END OF FILE DURING READ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.con.clear();
        err = "";
        // An array follows, so that records shorter than the description
        // meet their own checks rather than the measure of the file; the
        // cut file ends with them.
        const bool cut = std::string_view(c.err) == "E--END OF FILE DURING READ";
        // The following array is one string of 40 'n' under header "NEXT".
        const std::string after =
            cut ? "" : rec("NEXT") + rec(desc("1C", 2, {1, 40})) + blk("    ", 1, 1, 1, std::string(40, 'n'));
        ASSERT_TRUE(openBytes("d.har", MARK + rec("CHAR") + rec(desc("1C", 2, {3, 2})) + c.records + after));
        // Strings 2 to 4 of a list of 4; cell 1 is never touched.
        CharTable list(2, 4);
        for (std::size_t i = 0; i < 4; ++i) list[i] = "##";
        Chars<70> ln;
        // Capacity 4, first 2, number 3, length 2: the strings go into cells at indices 1 to 3.
        GETCVC(unit, "CHAR", list, 4, 2, 3, 2, ln, err);
        EXPECT_EQ(errText(), c.err);
        EXPECT_EQ(list[0].sv(), "##");
        if (c.untouched) {
            for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(list[i].sv(), "##");
        }
        if (*c.err == '\0') {
            // In the sound case, "aa" lands at index 1 and "cc" at index 3, past "bb" at index 2.
            EXPECT_EQ(list[1].sv(), "aa");
            EXPECT_EQ(list[3].sv(), "cc");
        } else {
            // Every refused read names GETCVC on the screen.
            EXPECT_TRUE(screenHas("(ERROR RETURN FROM ROUTINE: GETCVC)"));
        }
        close();
    }
}

// A record holds its strings and nothing after them: strings longer than
// the description's length (or more strings than the record's count) leave
// bytes after the count, and the array is refused as damaged instead of
// being read shifted, in the length form and in the escaped form alike.
TEST_F(CharArrayTest, RecordsWithBytesBeyondTheirStringsAreRefused) {
    // Gives only the record's data, so the loop below can wrap it either in the length form (rec4)
    // or in the escaped form (escRec).
    const auto blk = [](int left, int count, std::string_view text) {
        return "    " + ints({left, 3, count}) + std::string(text);
    };
    struct Case {
        const char* name;
        std::vector<std::string> records;  // after the description: 3 strings of length 2
        bool damaged;
    };
    const Case cases[] = {
        {"sound", {blk(2, 2, "aabb"), blk(1, 1, "cc")}, false},
        {"strings of 3 in the records", {blk(1, 3, "aa bb cc ")}, true},
        {"a second record longer than its count", {blk(2, 2, "aabb"), blk(1, 1, "ccdd")}, true},
        {"an empty record with bytes", {blk(2, 0, "x"), blk(1, 3, "aabbcc")}, true},
    };
    for (const bool esc : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (esc ? ", escaped form" : ""));
            env.con.clear();
            err = "";
            // The escaped form starts with the byte 0xFC and runs every record, header and
            // description included, through escRec. The length form starts with MARK.
            std::string bytes = esc ? std::string(1, char(0xFC)) + escRec("CHAR") + escRec(desc("1C", 2, {3, 2}))
                                    : MARK + rec("CHAR") + rec(desc("1C", 2, {3, 2}));
            for (const std::string& r : c.records) bytes += esc ? escRec(r) : rec4(r);
            ASSERT_TRUE(openBytes("d.har", bytes));
            CharTable list(2, 3);
            Chars<70> ln;
            GETCVC(unit, "CHAR", list, 3, 1, 3, 2, ln, err);
            EXPECT_EQ(errText(), c.damaged ? "E--READ ERROR" : "");
            // The damage message is shown exactly when the read is refused.
            EXPECT_EQ(screenHas(" A record of character data on the file 'd.har'"), c.damaged);
            if (!c.damaged) {
                EXPECT_EQ(list[2].sv(), "cc");
            }
            close();
        }
    }
}

TEST_F(CharArrayTest, ReadRefusals) {
    // One array of 3 strings of length 2 under "CHAR", then a "2I" array under "INTS", so one file
    // serves every case.
    const std::string file = MARK + rec("CHAR") + rec(desc("1C", 2, {3, 2})) +
                             rec4("    " + ints({1, 3, 3}) + "aabbcc") + rec("INTS") + rec(desc("2I", 2, {1, 1})) +
                             rec4("    " + ints({1, 1, 1, 1, 1, 1, 1, 5}));
    struct Case {
        const char* name;
        const char* header;
        std::size_t width;
        int capacity, first, number, length;
        const char* err;
        const char* message;
    };
    const Case cases[] = {
        {"list short by one", "CHAR", 2, 3, 2, 3, 2, "E-INSUFFICIENT MEMORY TO READ DATA",
         "  vector in (ii) to at least 4."},
        {"integer data", "INTS", 2, 3, 1, 1, 1, "E-Unexpected data type and storage method",
         "Expected character data, found integer data"},
        {"other number", "CHAR", 2, 3, 1, 2, 2, "E-UNEXPECTED NUMBER OF STRINGS", "number of strings specified is 2."},
        {"other length", "CHAR", 2, 3, 1, 3, 1, "E-UNEXPECTED LENGTH OF STRINGS",
         "the length of the strings was specified as 1."},
        {"length beyond the cells", "CHAR", 2, 3, 1, 3, 3, "E-LENGTH ERROR IN SUBROUTINE GETCVC",
         "substrings of an array of strings of length 2."},
        {"missing header", "NONE", 2, 3, 1, 3, 2, "E-HEADER NOT FOUND", "There is no header 'NONE' on the file."},
        {"header of 5", "CHARS", 2, 3, 1, 3, 2, "E-UNEXPECTED HEADER LENGTH", "(E-UNEXPECTED HEADER LENGTH)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.con.clear();
        err = "";
        ASSERT_TRUE(openBytes("r.har", file));
        CharTable list(c.width, 3);
        Chars<70> ln;
        GETCVC(unit, ChView(c.header, std::strlen(c.header)), list, c.capacity, c.first, c.number, c.length, ln, err);
        EXPECT_EQ(errText(), c.err);
        EXPECT_TRUE(screenHas(c.message));
        // Each refusal leaves every cell of the list blank.
        for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(list[i].view().blank());
        close();
    }
}

TEST_F(CharArrayTest, RefusedWritesLeaveNothingOnTheFile) {
    const CharTable list = numbered(10, 5);
    using Case = RefusedWrite;
    // The error text of each case comes with the routine that refused it.
    const Case cases[] = {
        {"length 0", [&](int u, ChRef e) { PUTCV(u, "ABCD", list, 5, 1, 5, 0, "x", e); }, "E--TYPE: 1  POSITION: 110",
         "PUTCV"},
        {"length beyond the cells", [&](int u, ChRef e) { PUTCV(u, "ABCD", list, 5, 1, 5, 11, "x", e); },
         "E--TYPE: 1  POSITION: 120", "PUTCV"},
        {"strings past the capacity", [&](int u, ChRef e) { PUTCV(u, "ABCD", list, 5, 2, 5, 10, "x", e); },
         "E--TYPE: 1  POSITION: 140", "XMPWCB"},
        {"blank header", [&](int u, ChRef e) { PUTCV(u, "    ", list, 5, 1, 5, 10, "x", e); }, "E-INVALID HEADER",
         "CKHLN"},
        {"record length below one cell",
         [&](int u, ChRef e) { XMPWCB(u, 5, list, 1, 5, 10, 13, "    ", e); }, "E--TYPE: 1  POSITION: 150", "XMPWCB"},
        {"capacity beyond the list", [&](int u, ChRef e) { PUTCV(u, "ABCD", list, 6, 1, 6, 10, "x", e); },
         "E-ARRAY SHORTER THAN ITS DECLARED SIZE", "XMPWCB"},
    };
    expectRefusedWrites(cases);
}

TEST_F(CharArrayTest, SkippingBlocks) {
    // A block record with countdown `left`, total 9, count 0 and no strings; SKARB goes by the
    // codes and countdowns.
    const auto blk = [](std::string_view code, int left) { return rec4(std::string(code) + ints({left, 9, 0})); };
    struct Case {
        const char* name;
        std::string blocks;
        int count;
        const char* err;
    };
    const Case cases[] = {
        {"blocks of 1 and 3 records", blk("    ", 1) + blk("    ", 3) + blk("    ", 2) + blk("    ", 1), 2, ""},
        {"no block", blk("    ", 1), 0, "E--TYPE: 1  POSITION: 110"},
        {"first code", blk("ABCD", 1), 1, "E--TYPE: 2  POSITION: 115"},
        {"first countdown 0", blk("    ", 0), 1, "E--TYPE: 2  POSITION: 120"},
        {"middle countdown", blk("    ", 3) + blk("    ", 3) + blk("    ", 1), 1, "E--TYPE: 2  POSITION: 130"},
        {"last code", blk("    ", 2) + blk("   x", 1), 1, "E--TYPE: 2  POSITION: 135"},
        {"last countdown", blk("    ", 3) + blk("    ", 2) + blk("    ", 2), 1, "E--TYPE: 2  POSITION: 140"},
        {"next array too soon", blk("    ", 2), 1, "E--READ ERROR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.con.clear();
        err = "";
        // "NEXT" follows the blocks, so a good skip leaves the file positioned at it.
        ASSERT_TRUE(openBytes("s.har", MARK + c.blocks + rec("NEXT")));
        SKARB(unit, c.count, "    ", err);
        EXPECT_EQ(errText(), c.err);
        if (*c.err == '\0') {
            EXPECT_EQ(next4(), "NEXT");
        } else {
            // Every failed skip names SKARB on the screen.
            EXPECT_TRUE(screenHas("(ERROR RETURN FROM ROUTINE: SKARB )"));
        }
        close();
    }
}

}  // namespace
