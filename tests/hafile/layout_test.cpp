/*
 * Exercises the low-level layout routines of header array files. ha::writeArrayHead writes an
 * array's header and description records, HAHMA counts header records from the start of the file,
 * RDR2HA reads and checks one description record, and CKHLN checks a header and a long name. Input
 * files are built from the fixture's byte helpers and opened with openBytes. pos() and next4()
 * then show how far each routine read. Bad arguments must be refused before any read or write, so
 * pos() stays at 1, just past the mark byte.
 */
#include <array>
#include <string>
#include <vector>

#include "hafile/layout.h"
#include "hafile_fixture.h"
#include "runctl/runstate.h"

using namespace zv;
using namespace hatest;

namespace {

using LayoutTest = HaFileTest;

// Renders bytes as upper-case hex pairs separated by blanks, e.g. "AB" gives "41 42", for
// byte-exact comparison.
std::string hex(const std::string& s) {
    static const char* d = "0123456789ABCDEF";
    std::string h;
    for (unsigned char c : s) {
        if (!h.empty()) h += ' ';
        h += d[c >> 4];
        h += d[c & 15];
    }
    return h;
}

TEST_F(LayoutTest, ArrayHeadHasTheWorkedBytes) {
    ASSERT_TRUE(open("a.har", "new"));
    const int s2[] = {3, 4};
    const int s7[] = {2, 3, 1, 1, 1, 1, 1};
    Chars<70> ln("matrix");
    ha::writeArrayHead(unit, "ABCD", "2R", ln, s2, "TEST", err);
    ha::writeArrayHead(unit, "EFGH", "RL", ln, s7, "TEST", err);
    EXPECT_TRUE(err.blank());
    close();
    const std::string b = env.readFile("a.har");
    // One mark byte, then for each array a 6-byte header record and its description record. The
    // seven-size description is 116 bytes, 20 more than the two-size 96, which is five more 4-byte
    // sizes.
    ASSERT_EQ(b.size(), 1u + 6 + 96 + 6 + 116);
    // Bytes 41 to 44 are the header letters ABCD inside the first header record.
    EXPECT_EQ(hex(b.substr(0, 7)), "FD 10 41 42 43 44 14");
    EXPECT_EQ(hex(b.substr(7, 2)), "71 01");
    EXPECT_EQ(b.substr(9, 92), desc("2R", 2, {3, 4}, "FULL", "matrix"));
    EXPECT_EQ(hex(b.substr(101, 2)), "01 79");
    EXPECT_EQ(hex(b.substr(109, 2)), "C1 01");
    EXPECT_EQ(hex(b.substr(b.size() - 2)), "01 C9");
}

TEST_F(LayoutTest, ArrayHeadRefusesBadArgumentsBeforeWriting) {
    ASSERT_TRUE(open("a.har", "new"));
    const int s2[] = {3, 4};
    ha::writeArrayHead(unit, "ABC", "2R", Chars<70>(), s2, "TEST", err);
    EXPECT_EQ(errText(), "E-UNEXPECTED ARRAY DESCRIPTION");
    // A 3-character header is refused with nothing written, so the position stays just past the
    // mark.
    EXPECT_EQ(pos(), 1u);
}

TEST_F(LayoutTest, FailedWriteIsAnErrorNotAStop) {
    env.writeFile("ro.har", MARK);
    ASSERT_TRUE(open("ro.har"));  // read only
    const int s2[] = {3, 4};
    // The last argument names the calling routine, and it appears in the error message.
    ha::writeArrayHead(unit, "ABCD", "2R", Chars<70>(), s2, "PUTRV", err);
    EXPECT_EQ(errText(), "E-WRITE ERROR");
    EXPECT_TRUE(screenHas("(ERROR RETURN FROM ROUTINE: PUTRV )"));
}

TEST_F(LayoutTest, HahmaCountsHeaderRecordsAndEndsAtTheEnd) {
    struct Case {
        const char* name;
        std::string bytes;
        int count;
        bool cut = false;  // a cut record: the file is damaged, never complete
    };
    const std::string two = array2("ABCD", "2R") + array2("XXCR", "1C", 2, 70);
    // The third header record, EFGH, is complete but its description is cut at 40 bytes, so three
    // headers are counted before the read fails.
    const std::string cut = two + rec("EFGH") + rec(desc("2I", 2, {1, 1})).substr(0, 40);
    // The escaped form starts with a different mark byte and frames records with escRec; its count
    // is 2.
    const Case cases[] = {
        {"empty record file", MARK, 0},
        {"zero-byte file", "", 0},
        {"two arrays", MARK + two, 2},
        {"cut inside the last record", MARK + cut, 3, true},
        {"escaped form", std::string(1, char(0xFC)) + escRec("ABCD") + escRec(desc("2R", 2, {1, 1})) +
                             escRec("ZZ" + std::string(1, char(0xFE)) + "Z") + escRec("    "),
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openBytes("f.har", c.bytes));
        next4();  // not at the start: HAHMA rewinds
        int count = -1;
        HAHMA(unit, count, err);
        EXPECT_EQ(count, c.count);
        if (c.cut) {
            EXPECT_EQ(errText(), "E--READ ERROR");
            EXPECT_TRUE(screenHas(" The file 'f.har' ends inside a record: it is damaged."));
            err = "";
        } else {
            EXPECT_TRUE(err.blank()) << errText();
            // A complete file leaves HAHMA at its end.
            EXPECT_EQ(next4(), "EOF");
        }
        close();
    }
}

TEST_F(LayoutTest, HahmaReportsAReadError) {
    // A 2-byte record where a header record is expected stops HAHMA with a read error.
    ASSERT_TRUE(openBytes("f.har", MARK + array2("ABCD", "2R") + rec("AB")));
    int count = 0;
    HAHMA(unit, count, err);
    EXPECT_EQ(errText(), "E--READ ERROR");
    EXPECT_TRUE(screenHas("**STOP since error during read from unit number"));
}

// --- RDR2HA -------------------------------------------------------------

struct DescCase {
    const char* name;
    std::string record;  // the record bytes after the header record
    int maxDims;
    const char* err;
    // The ndim expected after the call; 0 where the record couldn't be read far enough to give it.
    int ndim;
};

TEST_F(LayoutTest, DescriptionRecordChecks) {
    const std::vector<int> seven = {2, 3, 4, 5, 6, 7, 8};
    std::vector<int> eleven(11);
    for (int i = 0; i < 11; ++i) eleven[i] = i + 1;
    // Zero rows, columns or strings are accepted. Each refused case gives its own message, and
    // TYPE 3 errors carry a position that tells the failing checks apart, e.g. 110 for n above the
    // maximum.
    const DescCase cases[] = {
        {"1C of 0 strings", rec(desc("1C", 2, {0, 5})), 7, "", 2},
        {"2R of 0 rows", rec(desc("2R", 2, {0, 4})), 7, "", 2},
        {"2I of 0 columns", rec(desc("2I", 2, {3, 0})), 7, "", 2},
        {"RE of 7", rec(desc("RE", 7, seven)), 7, "", 7},
        {"n = 0", rec(desc("2R", 0, {})), 7, "E--TYPE: 3  POSITION: 105", 0},
        {"n above maximum", rec(desc("RL", 11, eleven)), 10, "E--TYPE: 3  POSITION: 110", 11},
        {"head not blank", rec(desc("2R", 2, {1, 1}, "FULL", "x", "ABCD")), 7, "E--TYPE: 3  POSITION: 120", 2},
        {"lower-case type", rec(desc("2r", 2, {1, 1})), 7, "E-UNEXPECTED DATA TYPE", 2},
        {"unknown type", rec(desc("3R", 2, {1, 1})), 7, "E-UNEXPECTED DATA TYPE", 2},
        {"1C storage", rec(desc("1C", 2, {1, 1}, "SPSE")), 7, "E-UNEXPECTED STORAGE METHOD", 2},
        {"RL storage", rec(desc("RL", 7, seven, "full")), 7, "E-UNEXPECTED STORAGE METHOD", 7},
        {"1C with n = 3", rec(desc("1C", 3, {1, 1, 1})), 7, "E--TYPE: 3  POSITION: 230", 3},
        {"1C of -1 strings", rec(desc("1C", 2, {-1, 5})), 7, "E--TYPE: 3  POSITION: 240", 2},
        {"1C of length 0", rec(desc("1C", 2, {4, 0})), 7, "E--TYPE: 3  POSITION: 250", 2},
        {"2I with n = 7", rec(desc("2I", 7, seven)), 7, "E--TYPE: 3  POSITION: 330", 7},
        {"2R of -1 rows", rec(desc("2R", 2, {-1, 1})), 7, "E--TYPE: 3  POSITION: 340", 2},
        {"2I of -1 columns", rec(desc("2I", 2, {1, -1})), 7, "E--TYPE: 3  POSITION: 350", 2},
        {"fewer sizes than n", rec(desc("RL", 7, {1, 2})), 7, "E--READ ERROR", 0},
        {"shorter than the head", rec("    2R"), 7, "E--READ ERROR", 0},
        {"file cut inside", rec(desc("2R", 2, {1, 1})).substr(0, 50), 7, "E--END OF FILE DURING READ", 0},
        {"no record", "", 7, "E--END OF FILE DURING READ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.con.clear();
        err = "";
        // next4() then skips the HEAD record, so RDR2HA starts at the description record.
        ASSERT_TRUE(openBytes("d.har", MARK + rec("HEAD") + c.record));
        next4();
        Chars<2> type("??");
        Chars<4> storage("????");
        Chars<70> ln;
        int ndim = 0;
        // One guard value past the caller's room: never touched.
        std::vector<int> sizes(static_cast<std::size_t>(c.maxDims) + 1, -99);
        RDR2HA(unit, type, storage, c.maxDims, ndim, std::span<int>(sizes.data(), c.maxDims), ln, err);
        EXPECT_EQ(errText(), c.err);
        EXPECT_EQ(ndim, c.ndim);
        EXPECT_EQ(sizes.back(), -99);
        // Every E- error also prints the routine name on screen.
        if (*c.err == 'E') {
            EXPECT_TRUE(screenHas("(ERROR RETURN FROM ROUTINE: RDR2HA)"));
        }
        // On success, storage and long name come back and the record was read to its end.
        if (std::string(c.err).empty()) {
            EXPECT_EQ(storage.sv(), "FULL");
            EXPECT_EQ(ln.trimmedStr(), "a long name");
            EXPECT_EQ(next4(), "EOF");  // the record was read to its end
        }
        close();
    }
}

// With 11 sizes and room for 10, the first 10 are still stored before the error for n above the
// maximum is returned.
TEST_F(LayoutTest, DescriptionSizesAreStoredUpToTheRoom) {
    std::vector<int> eleven(11);
    for (int i = 0; i < 11; ++i) eleven[i] = i + 1;
    ASSERT_TRUE(openBytes("d.har", MARK + rec(desc("RL", 11, eleven))));
    Chars<2> type;
    Chars<4> storage;
    Chars<70> ln;
    int ndim = 0;
    std::array<int, 10> sizes{};
    RDR2HA(unit, type, storage, 10, ndim, sizes, ln, err);
    EXPECT_EQ(errText(), "E--TYPE: 3  POSITION: 110");
    EXPECT_EQ(sizes[0], 1);
    EXPECT_EQ(sizes[9], 10);
}

// Each argument of the wrong width, or a maxDims of 8 against the 7-slot sizes, is refused before
// reading, so pos() stays at 1.
TEST_F(LayoutTest, DescriptionArgumentsAreCheckedBeforeReading) {
    ASSERT_TRUE(openBytes("d.har", MARK + rec(desc("2R", 2, {1, 1}))));
    Chars<3> type3;
    Chars<2> type;
    Chars<5> storage5;
    Chars<4> storage;
    Chars<60> ln60;
    Chars<70> ln;
    int ndim = 0;
    std::array<int, 7> sizes{};
    struct Case {
        ChRef type, storage, ln;
        int maxDims;
        const char* err;
    };
    const Case cases[] = {
        {type3, storage, ln, 7, "E-UNEXPECTED DATA TYPE LENGTH"},
        {type, storage5, ln, 7, "E-UNEXPECTED STORAGE METHOD LENGTH"},
        {type, storage, ln60, 7, "E-UNEXPECTED LONG NAME LENGTH"},
        {type, storage, ln, 8, "E-UNEXPECTED SIZE OF DIMENSION ARRAY"},
    };
    for (const auto& c : cases) {
        err = "";
        RDR2HA(unit, c.type, c.storage, c.maxDims, ndim, sizes, c.ln, err);
        EXPECT_EQ(errText(), c.err);
        EXPECT_EQ(pos(), 1u);
    }
}

// --- CKHLN --------------------------------------------------------------

TEST_F(LayoutTest, HeaderAndLongNameChecks) {
    const std::string n70(70, 'n');
    const std::string n71 = n70 + "x";
    // Five letters and 66 blanks make 71 characters; trailing blanks still count toward the limit.
    const std::string blanks71 = "short" + std::string(66, ' ');
    struct Case {
        const char* name;
        std::string header, given;
        int resultLength;
        const char* err;
        const char* line;  // a line the message must contain
        int warnings;
    };
    const Case cases[] = {
        {"70 characters", "ABCD", n70, 70, "", "", 0},
        {"short long name", "ab1 ", "short", 70, "", "", 0},
        {"71 characters", "ABCD", n71, 70, "W-Long name truncated", "long name has 71 characters.", 1},
        {"71 with trailing blanks", "ABCD", blanks71, 70, "W-Long name truncated", " It has been truncated to:", 1},
        {"blank header", "    ", "x", 70, "E-INVALID HEADER", "contained only blank characters.", 0},
        {"5-character header", "ABCDE", "x", 70, "E-UNEXPECTED HEADER LENGTH", "header 'ABCDE' has", 0},
        {"long name result of 60", "ABCD", "x", 60, "E-UNEXPECTED LONG NAME LENGTH", "long name NDNAME has", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        env.con.clear();
        err = "";
        // The warning count is not reset between cases, so the difference is compared.
        int before = 0;
        QVWCNT("hm", before);
        // result starts as "old" so that a result left unwritten shows.
        Text result(static_cast<std::size_t>(c.resultLength), "old");
        CKHLN(ChView(c.header), ChView(c.given), result, err);
        int after = 0;
        QVWCNT("hm", after);
        EXPECT_EQ(errText(), c.err);
        EXPECT_EQ(after - before, c.warnings);
        if (*c.line) {
            EXPECT_TRUE(screenHas(c.line)) << env.con.text();
        } else {
            EXPECT_TRUE(env.con.lines.empty());
        }
        // On success or a warning, result holds the given name cut or padded to 70.
        if (*c.err != 'E') {
            EXPECT_EQ(result.str(), Text(70, ChView(c.given)).str());
        }
    }
}

}  // namespace
