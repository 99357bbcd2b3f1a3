/*
 * Checks that integer and real matrices written to HA files through PUTIV, PUTRV, PUTIS, PUTRS and
 * the XW writers come back unchanged through GETIVN, GETRVN and XR2R2B. Each matrix is stored as a
 * header record, a description record and one or more data records. Every data record carries a
 * countdown to the array's last record, the matrix sizes, and the row and column range of the
 * values it holds. Tests write through the fixture's unit, close the file, then inspect the raw
 * bytes with splitRecords and planOf or reopen it to read. Refusals are judged by the fixture's
 * error text and by the screen lines.
 */
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "datarecords.h"
#include "hafile/layout.h"
#include "hafile/lookup.h"
#include "hafile/matrix.h"
#include "hafile_fixture.h"
#include "runctl/runstate.h"

using namespace zv;
using namespace hatest;

namespace {

using MatrixTest = HaFileTest;

// {countdown, first row, last row, first column, last column} of a data record.
using RecordPlan = std::vector<std::array<int, 5>>;

// The data records of the first array of a file, checked for their framing
// (4-byte prefix, length 32 + 4 x values) and the matrix sizes they carry.
RecordPlan planOf(const std::string& bytes, int n1, int n2) {
    RecordPlan plan;
    const auto recs = splitRecords(bytes);
    // Records 0 and 1 are the header and the description, so every record from the third on is
    // taken as a data record of one matrix; the file must hold a single array for the plan to mean
    // anything.
    for (std::size_t i = 2; i < recs.size(); ++i) {
        const Record& r = recs[i];
        EXPECT_EQ(r.prefixBytes, 4);
        EXPECT_EQ(r.data.substr(0, 4), "    ");
        // Byte offsets within a data record: 0 is the blank code, 4 the countdown, 8 and 12 the
        // matrix sizes, 16 to 28 the first and last row and column, and the values start at 32.
        EXPECT_EQ(r.intAt(8), n1);
        EXPECT_EQ(r.intAt(12), n2);
        const std::array<int, 5> f{r.intAt(4), r.intAt(16), r.intAt(20), r.intAt(24), r.intAt(28)};
        // The max keeps an empty range at zero values. The 0 x 5 plan {1, 1, 0, 1, 5} gives 0 x 5
        // = 0 values and a record of exactly 32 bytes, while 3 x 4 gives 12 values and 32 + 48 =
        // 80 bytes.
        const std::size_t values = std::size_t(std::max(0, f[2] - f[1] + 1)) * std::max(0, f[4] - f[3] + 1);
        EXPECT_EQ(r.data.size(), 32 + 4 * values);
        plan.push_back(f);
    }
    return plan;
}

// Builds n distinct, scattered values so that a shifted or misplaced element is caught. Each value
// steps i by 7919 modulo 100003, centres the result on 0 and halves it.
template <class T>
std::vector<T> values(std::size_t n) {
    std::vector<T> v(n);
    // For i = 1 this is (7919 - 50000) / 2, which gives -21040.5 as a float and -21040 as an int,
    // because integer division truncates toward zero.
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<T>(static_cast<int>(i * 7919 % 100003) - 50000) / T(2);
    return v;
}

// A test matrix size together with the data records its writer must produce, in the order planOf
// returns them.
struct Shape {
    int n1, n2;
    RecordPlan plan;  // with the record length 8000
};

// In these plans a record of length 8000 holds 7991 values. Whole columns are packed while they
// fit: 100 rows give 79 columns, or 7900 values, per record, so 200 columns take 79, 79 and 42. A
// column longer than 7991 rows is cut into pieces of 7991 rows. An empty matrix still takes one
// record.
const Shape SHAPES[] = {
    {3, 4, {{1, 1, 3, 1, 4}}},
    {0, 5, {{1, 1, 0, 1, 5}}},
    {5, 0, {{1, 1, 5, 1, 0}}},
    {100, 200, {{3, 1, 100, 1, 79}, {2, 1, 100, 80, 158}, {1, 1, 100, 159, 200}}},
    {7991, 1, {{1, 1, 7991, 1, 1}}},
    {7992, 1, {{2, 1, 7991, 1, 1}, {1, 7992, 7992, 1, 1}}},
    {10000, 2, {{4, 1, 7991, 1, 1}, {3, 7992, 10000, 1, 1}, {2, 1, 7991, 2, 2}, {1, 7992, 10000, 2, 2}}},
};

// Writes the matrix from position 3 of a vector and reads it back into
// position 2 of another; the elements around the matrix stay untouched.
template <class T, class Put, class Get>
void roundTrip(MatrixTest& t, const Shape& s, Put put, Get get) {
    // The source has n + 3 elements. The matrix starts at position 3 of a declared dimension of n
    // + 2, so src[2] to src[n + 1] are written and src[n + 2] lies past the declared size.
    const std::size_t n = std::size_t(s.n1) * s.n2;
    std::vector<T> src = values<T>(n + 3);
    ASSERT_TRUE(t.open("m.har", "new"));
    // The header is written as MATX and looked up below as matx, so the round trip also requires
    // the lookup to ignore case.
    put(t.unit, ChView("MATX"), std::span<const T>(src), static_cast<int>(n + 2), 3, s.n1, s.n2, ChView("shape"), t.err);
    ASSERT_TRUE(t.err.blank()) << t.errText();
    t.close();
    EXPECT_EQ(planOf(t.env.readFile("m.har"), s.n1, s.n2), s.plan);

    ASSERT_TRUE(t.open("m.har"));
    // Every element starts at -1, so a value the reader stores outside positions 2 to n + 1 shows
    // up.
    std::vector<T> dst(n + 3, T(-1));
    int r = -1, c = -1;
    Chars<70> ln;
    get(t.unit, ChView("matx"), std::span<T>(dst), static_cast<int>(n + 2), 2, r, c, ln.ref(), t.err);
    ASSERT_TRUE(t.err.blank()) << t.errText();
    EXPECT_EQ(r, s.n1);
    EXPECT_EQ(c, s.n2);
    EXPECT_EQ(ln.trimmedStr(), "shape");
    // Position 1 and the two elements after the matrix must keep -1; dst[n + 2] is beyond the
    // declared dimension of n + 2.
    EXPECT_EQ(dst[0], T(-1));
    EXPECT_EQ(dst[n + 1], T(-1));
    EXPECT_EQ(dst[n + 2], T(-1));
    // Source positions from 3 map to destination positions from 2, so src[2 + i] must equal dst[1
    // + i] for each of the n values.
    EXPECT_TRUE(std::equal(src.begin() + 2, src.begin() + 2 + n, dst.begin() + 1));
    EXPECT_EQ(t.next4(), "EOF");  // after the array's last record
    t.close();
}

TEST_F(MatrixTest, SmallRealMatrixFileByteForByte) {
    ASSERT_TRUE(open("m.har", "new"));
    const float v[] = {1.5f, -2.0f, 3.0f, 4.25f, 0.0f, 6.0f};
    // Dimension 6 from position 1 gives 2 rows by 3 columns, so all six values go into a single
    // data record.
    PUTRV(unit, "ABCD", v, 6, 1, 2, 3, "test matrix", err);
    EXPECT_TRUE(err.blank()) << errText();
    close();
    // The fields are countdown 1, sizes 2 and 3, rows 1 to 2 and columns 1 to 3. The six values
    // follow in the vector's own order.
    std::string data = "    " + ints({1, 2, 3, 1, 2, 1, 3});
    for (float x : v) data += real4(x);
    EXPECT_EQ(env.readFile("m.har"),
              MARK + rec("ABCD") + rec(desc("2R", 2, {2, 3}, "FULL", "test matrix")) + rec4(data));
    EXPECT_TRUE(screenHas("  (Real matrix with 2 rows and 3 columns written. Header 'ABCD')"));
}

TEST_F(MatrixTest, RoundTripsAndRecordPlans) {
    for (const Shape& s : SHAPES) {
        SCOPED_TRACE(std::to_string(s.n1) + " x " + std::to_string(s.n2));
        // The integer and the real writer must each produce the same record plan for every shape.
        // The file m.har is overwritten on each pass.
        roundTrip<int>(*this, s, PUTIV, GETIVN);
        roundTrip<float>(*this, s, PUTRV, GETRVN);
    }
}

TEST_F(MatrixTest, SmallRecordLengthsAndAnyPlanReadsBack) {
    struct Case {
        int mmrecl, n1, n2;
        RecordPlan plan;
    };
    // With these record lengths a record holds mmrecl - 9 values: 20 gives 11, 12 gives 3 and 14
    // gives 5. So 11 takes two whole 5-row columns, 3 cuts each column into 3 and 2 rows, and 5 is
    // filled by one column.
    const Case cases[] = {
        {20, 5, 4, {{2, 1, 5, 1, 2}, {1, 1, 5, 3, 4}}},  // 11 values: 2 whole columns a record
        {12, 5, 2, {{4, 1, 3, 1, 1}, {3, 4, 5, 1, 1}, {2, 1, 3, 2, 2}, {1, 4, 5, 2, 2}}},  // 3 values: pieces
        {14, 5, 1, {{1, 1, 5, 1, 1}}},  // a column of exactly 5 values
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmrecl);
        const std::vector<int> src = values<int>(std::size_t(c.n1) * c.n2);
        ASSERT_TRUE(open("s.har", "new"));
        const std::array<int, 2> sizes{c.n1, c.n2};
        // writeArrayHead supplies the header and description records, so the data records that
        // XW1I2B writes with the record length under test complete an array that GETIVN can find.
        ha::writeArrayHead(unit, "SMAL", "2I", Chars<70>("small"), sizes, "TEST", err);
        XW1I2B(unit, static_cast<int>(src.size()), src, 1, c.n1, c.n2, c.mmrecl, "    ", err);
        ASSERT_TRUE(err.blank()) << errText();
        close();
        EXPECT_EQ(planOf(env.readFile("s.har"), c.n1, c.n2), c.plan);
        ASSERT_TRUE(open("s.har"));
        std::vector<int> dst(src.size());
        int r = 0, k = 0;
        Chars<70> ln;
        // The reader must rebuild the vector from any of these plans, whatever size the pieces
        // are.
        GETIVN(unit, "SMAL", dst, static_cast<int>(dst.size()), 1, r, k, ln, err);
        EXPECT_TRUE(err.blank()) << errText();
        EXPECT_EQ(dst, src);
        close();
    }
}

TEST_F(MatrixTest, SubBlocksCountWithinTheBlock) {
    // a(r, c) = 100 r + c in a declared 10 x 10 array
    std::vector<int> a(100);
    for (int c = 1; c <= 10; ++c)
        for (int r = 1; r <= 10; ++r) a[(c - 1) * 10 + (r - 1)] = 100 * r + c;
    ASSERT_TRUE(open("b.har", "new"));
    // Declared as 10 x 10, the call writes a 2 x 2 block starting at row 2 and column 4.
    PUTIS(unit, "SUBI", a, 10, 10, 2, 4, 2, 2, "rows 2-3, columns 4-5", err);
    std::vector<float> ra(a.begin(), a.end());
    PUTRS(unit, "SUBR", ra, 10, 10, 2, 4, 2, 2, "the same, real", err);
    // 5 x 3 from (3, 2) in records of 3 values: pieces of columns.
    const std::array<int, 2> sizes{5, 3};
    ha::writeArrayHead(unit, "PCS ", "2R", Chars<70>(), sizes, "TEST", err);
    // Declared as 10 x 10, the call writes a 5 x 3 block from row 3, column 2, with record length
    // 12, which holds 3 values. Each 5-row column therefore takes two records, six in all.
    XW2R2B(unit, 10, 10, ra, 3, 2, 5, 3, 12, "    ", err);
    ASSERT_TRUE(err.blank()) << errText();
    close();
    const auto recs = splitRecords(env.readFile("b.har"));
    // The count is a header, a description and one data record each for SUBI and SUBR, then a
    // header and a description for PCS, then its six pieces.
    ASSERT_EQ(recs.size(), 3u + 3 + 2 + 6);
    // The row and column ranges in the record count within the block (1 to 2), not the array
    // positions 2-3 and 4-5. The values follow column by column.
    EXPECT_EQ(recs[2].data, "    " + ints({1, 2, 2, 1, 2, 1, 2, 204, 304, 205, 305}));

    ASSERT_TRUE(open("b.har"));
    std::vector<int> v(4);
    int r = 0, c = 0;
    Chars<70> ln;
    GETIVN(unit, "SUBI", v, 4, 1, r, c, ln, err);
    EXPECT_EQ(v, (std::vector<int>{204, 304, 205, 305}));
    std::vector<float> rv(4);
    GETRVN(unit, "SUBR", rv, 4, 1, r, c, ln, err);
    EXPECT_EQ(rv, (std::vector<float>{204, 304, 205, 305}));
    EXPECT_EQ(ln.trimmedStr(), "the same, real");

    // Back into a declared 8 x 6 array from (2, 3): every other element stays.
    bool found = false;
    std::array<int, 7> s7{};
    Chars<2> type;
    Chars<4> storage;
    int ndim = 0;
    // PS4BFS finds the header and RDR2HA reads the description, so XR2R2B starts at the first data
    // record of PCS.
    PS4BFS(unit, "PCS ", found, err);
    RDR2HA(unit, type, storage, 7, ndim, s7, ln, err);
    std::vector<float> m(48, -1.0f);
    Chars<4> codeBuffer;
    // Places the 5 x 3 block into a declared 8 x 6 array from row 2 and column 3, and returns the
    // block's sizes in r and c.
    XR2R2B(unit, 8, 6, m, 2, 3, r, c, "    ", codeBuffer, err);
    ASSERT_TRUE(err.blank()) << errText();
    EXPECT_EQ(r, 5);
    EXPECT_EQ(c, 3);
    for (int col = 1; col <= 6; ++col) {
        for (int row = 1; row <= 8; ++row) {
            const bool inside = row >= 2 && row <= 6 && col >= 3 && col <= 5;
            // Element (row, col) inside the target came from a(row - 2 + 3, col - 3 + 2). For
            // example, m(2, 3) holds a(3, 2), which is 302.
            const float want = inside ? float(100 * (row - 2 + 3) + (col - 3 + 2)) : -1.0f;
            EXPECT_EQ(m[(col - 1) * 8 + (row - 1)], want) << row << "," << col;
        }
    }
    close();
}

TEST_F(MatrixTest, DamagedDataRecordsAreRefused) {
    // Builds a data record's head: a 4-byte code, then the countdown, the two sizes, the row range
    // and the column range.
    const auto head = [](std::string_view code, int nrec, int n1, int n2, int s1, int e1, int s2, int e2) {
        return std::string(code) + ints({nrec, n1, n2, s1, e1, s2, e2});
    };
    // Produces the values 1.0, 2.0, ... as 4-byte reals.
    const auto vals = [](int n) {
        std::string s;
        for (int i = 1; i <= n; ++i) s += real4(float(i));
        return s;
    };
    // A sound single record that holds the whole 2 x 2 matrix, rows 1 to 2 and columns 1 to 2.
    const std::string whole = rec4(head("    ", 1, 2, 2, 1, 2, 1, 2) + vals(4));
    struct Case {
        const char* name;
        std::string records;  // after the description record of a 2 x 2 "2R" array
        const char* err;
        bool untouched;  // no value may have been stored
        std::string storage = "FULL";
    };
    // A case with untouched set to false fails only after some values are stored. Either an
    // earlier record of two was already placed, or the values of a record were placed before its
    // disagreement with the description showed.
    const Case cases[] = {
        {"sound", whole, "", false},
        {"countdown not falling by one",
         rec4(head("    ", 2, 2, 2, 1, 2, 1, 1) + vals(2)) + rec4(head("    ", 2, 2, 2, 1, 2, 2, 2) + vals(2)),
         "E--TYPE: 2  POSITION: 210", false},
        {"code not blanks", rec4(head("   x", 1, 2, 2, 1, 2, 1, 2) + vals(4)), "E--TYPE: 2  POSITION: 205", true},
        {"too few values", rec4(head("    ", 1, 2, 2, 1, 2, 1, 1) + vals(2)), "E--TYPE: 4  POSITION: 360", false},
        {"record shorter than its fields", rec4(head("    ", 1, 2, 2, 1, 2, 1, 2) + vals(3)), "E--READ ERROR",
         true},
        {"record shorter than its head", rec4("    " + ints({1, 2, 2})), "E--READ ERROR", true},
        {"file cut inside a record", whole.substr(0, whole.size() - 6), "E--END OF FILE DURING READ", true},
        {"no data records", "", "E--END OF FILE DURING READ", true},
        {"storage method not FULL", whole, "E-UNEXPECTED STORAGE METHOD", true, "PART"},
        {"first row below 1", rec4(head("    ", 1, 2, 2, 0, 1, 1, 2) + vals(4)), "E--TYPE: 2  POSITION: 220", true},
        {"column past the matrix", rec4(head("    ", 1, 2, 2, 1, 2, 2, 3) + vals(4)), "E--TYPE: 2  POSITION: 270",
         true},
        {"matrix larger than the room", rec4(head("    ", 1, 3, 3, 1, 3, 1, 3) + vals(9)),
         "E--TYPE: 3  POSITION: 310", true},
        {"sizes change between records",
         rec4(head("    ", 2, 2, 2, 1, 2, 1, 1) + vals(2)) + rec4(head("    ", 1, 2, 3, 1, 2, 2, 2) + vals(2)),
         "E--TYPE: 3  POSITION: 340", false},
        {"a column given twice",
         rec4(head("    ", 2, 2, 2, 1, 2, 1, 1) + vals(2)) + rec4(head("    ", 1, 2, 2, 1, 2, 1, 1) + vals(2)),
         "E--TYPE: 2  POSITION: 280", false},
        {"columns out of order", rec4(head("    ", 2, 2, 2, 1, 2, 2, 2) + vals(2)) + rec4(head("    ", 1, 2, 2, 1, 2, 1, 1) + vals(2)),
         "E--TYPE: 2  POSITION: 280", true},
        {"part rows of two columns", rec4(head("    ", 2, 2, 2, 1, 1, 1, 2) + vals(2)), "E--TYPE: 2  POSITION: 280",
         true},
        {"negative sizes", rec4(head("    ", 1, -1, 0, 1, -1, 1, 0)), "E--TYPE: 2  POSITION: 280", true},
        {"records differ from the description", rec4(head("    ", 1, 1, 4, 1, 1, 1, 4) + vals(4)),
         "E--TYPE: 3  POSITION: 510", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.con.clear();
        err = "";
        // An array follows, so that records shorter than the description
        // meet their own checks rather than the measure of the file; the
        // files that end early end with the matrix.
        const bool early = std::string_view(c.err) == "E--END OF FILE DURING READ";
        const std::string after = early ? "" : rec("NEXT") + rec(desc("2R", 2, {2, 2})) + whole;
        ASSERT_TRUE(
            openBytes("d.har", MARK + rec("ABCD") + rec(desc("2R", 2, {2, 2}, c.storage)) + c.records + after));
        // Room for the matrix from position 2 of 5, in a vector of 7.
        std::vector<float> v(7, -7.0f);
        int r = 0, k = 0;
        Chars<70> ln;
        // Dimension 5 from position 2 gives the matrix v[1] to v[4]. In every case, v[0], v[5] and
        // v[6] must stay at -7.
        GETRVN(unit, "ABCD", std::span<float>(v), 5, 2, r, k, ln, err);
        EXPECT_EQ(errText(), c.err);
        EXPECT_EQ(v[0], -7.0f);
        EXPECT_EQ(v[5], -7.0f);
        EXPECT_EQ(v[6], -7.0f);
        if (c.untouched) {
            EXPECT_EQ(v, std::vector<float>(7, -7.0f));
        }
        // An empty expected error marks the sound case, whose four values must land in order in
        // v[1] to v[4].
        if (*c.err == 'E') {
            EXPECT_TRUE(screenHas("(ERROR RETURN FROM ROUTINE: GETRVN)"));
        } else {
            EXPECT_EQ(v, (std::vector<float>{-7, 1, 2, 3, 4, -7, -7}));
        }
        close();
    }
}

TEST_F(MatrixTest, RefusedWritesLeaveNothingOnTheFile) {
    const std::vector<int> iv(100, 1);
    const std::vector<float> rv(100, 1.0f);
    using Case = RefusedWrite;
    // Each case gives a write call, its expected error text and the routine named in the error
    // return line. Start 3 with a 7 x 15 matrix needs positions 3 to 107 of 100. Rows 5 to 11 pass
    // the 10 declared rows. Column 11 is refused even for an empty block.
    const Case cases[] = {
        {"start below 1", [&](int u, ChRef e) { PUTRV(u, "ABCD", rv, 100, 0, 2, 2, "x", e); },
         "E--TYPE: 1  POSITION: 110", "XW1R2B"},
        {"negative rows", [&](int u, ChRef e) { PUTIV(u, "ABCD", iv, 100, 1, -1, 2, "x", e); },
         "E--TYPE: 1  POSITION: 120", "XW1I2B"},
        {"vector too short", [&](int u, ChRef e) { PUTRV(u, "ABCD", rv, 100, 3, 7, 15, "x", e); },
         "E--TYPE: 1  POSITION: 140", "XW1R2B"},
        {"block past the rows", [&](int u, ChRef e) { PUTIS(u, "ABCD", iv, 10, 10, 5, 1, 7, 2, "x", e); },
         "E--TYPE: 1  POSITION: 170", "XW2I2B"},
        {"first column past the array", [&](int u, ChRef e) { PUTRS(u, "ABCD", rv, 10, 10, 1, 11, 0, 0, "x", e); },
         "E--TYPE: 1  POSITION: 140", "XW2R2B"},
        {"header of 5", [&](int u, ChRef e) { PUTIV(u, "ABCDE", iv, 100, 1, 2, 2, "x", e); },
         "E-UNEXPECTED HEADER LENGTH", "CKHLN"},
        {"record length 9, vector", [&](int u, ChRef e) { XW1R2B(u, 100, rv, 1, 2, 2, 9, "    ", e); },
         "E--TYPE: 1  POSITION: 150", "XW1R2B"},
        {"record length 9, block", [&](int u, ChRef e) { XW2I2B(u, 10, 10, iv, 1, 1, 2, 2, 9, "    ", e); },
         "E--TYPE: 1  POSITION: 190", "XW2I2B"},
        {"dimension beyond the vector", [&](int u, ChRef e) { PUTIV(u, "ABCD", iv, 101, 1, 101, 1, "x", e); },
         "E-ARRAY SHORTER THAN ITS DECLARED SIZE", "XW1I2B"},
    };
    expectRefusedWrites(cases);
}

TEST_F(MatrixTest, TruncatedLongNameWarnsAndTheArrayIsWritten) {
    const int v[] = {7};
    const std::string name71(71, 'n');
    ASSERT_TRUE(open("l.har", "new"));
    // The name is 71 characters long, one more than the 70 the description record holds.
    PUTIV(unit, "LONG", v, 1, 1, 1, 1, ChView(name71), err);
    // Truncation gives only a warning, with text that starts with W. The array is still written,
    // with the first 70 characters of the name.
    EXPECT_EQ(errText(), "W-Long name truncated");
    close();
    EXPECT_EQ(env.readFile("l.har"), MARK + rec("LONG") + rec(desc("2I", 2, {1, 1}, "FULL", name71.substr(0, 70))) +
                                         rec4("    " + ints({1, 1, 1, 1, 1, 1, 1, 7})));
}

TEST_F(MatrixTest, FailedDataRecordWriteIsAnError) {
    env.writeFile("ro.har", MARK);
    ASSERT_TRUE(open("ro.har"));  // read only
    const std::vector<float> v(4, 1.0f);
    // The arguments are valid (a 2 x 2 matrix with record length 8000), so the refusal comes from
    // writing the data record to a file opened without "new".
    XW1R2B(unit, 4, v, 1, 2, 2, 8000, "    ", err);
    EXPECT_EQ(errText(), "E-WRITE ERROR");
    EXPECT_TRUE(screenHas("(ERROR RETURN FROM ROUTINE: XW1R2B)"));
}

TEST_F(MatrixTest, WholeArrayReadRefusals) {
    // The file holds three arrays: a 10 x 10 real, a 1 x 4 character and a 10 x 10 integer. Each
    // array's values are one data record, filled with zero bytes for the numeric ones.
    const std::string file = MARK + rec("REAL") + rec(desc("2R", 2, {10, 10})) +
                             rec4("    " + ints({1, 10, 10, 1, 10, 1, 10}) + std::string(400, '\0')) +
                             rec("CHAR") + rec(desc("1C", 2, {1, 4})) + rec4("    " + ints({1, 1, 1}) + "abcd") +
                             rec("INTS") + rec(desc("2I", 2, {10, 10})) +
                             rec4("    " + ints({1, 10, 10, 1, 10, 1, 10}) + std::string(400, '\0'));
    struct Case {
        const char* name;
        bool real;
        const char* header;
        int dim, start;
        const char* err;
        const char* message;
    };
    // In the too-small case, dimension 100 from position 5 needs room up to 5 + 100 - 1 = 104, the
    // figure the message names.
    const Case cases[] = {
        {"real read as integers", false, "REAL", 100, 1, "E-Unexpected data type and storage method",
         "Expected integer data, found real data"},
        {"characters read as integers", false, "CHAR", 100, 1, "E-Unexpected data type and storage method",
         "Expected integer data, found character data"},
        {"integers read as reals", true, "INTS", 100, 1, "E-Unexpected data type and storage method",
         "Expected real data, found integer data"},
        {"no such header", true, "NONE", 100, 1, "E-HEADER NOT FOUND", "There is no header 'NONE' on the file."},
        {"header of 3", true, "REA", 100, 1, "E-UNEXPECTED HEADER LENGTH", "(E-UNEXPECTED HEADER LENGTH)"},
        {"vector too small", false, "INTS", 100, 5, "E-INSUFFICIENT MEMORY TO READ DATA",
         "  vector in (ii) to at least 104."},
        {"start below 1", true, "REAL", 100, 0, "E--TYPE: 1  POSITION: 110", "ROUTINE: XR2R1B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.con.clear();
        err = "";
        ASSERT_TRUE(openBytes("r.har", file));
        std::vector<int> iv(100, 9);
        std::vector<float> rv(100, 9.0f);
        int r = 0, k = 0;
        Chars<70> ln;
        if (c.real)
            GETRVN(unit, ChView(c.header, std::strlen(c.header)), rv, c.dim, c.start, r, k, ln, err);
        else
            GETIVN(unit, ChView(c.header, std::strlen(c.header)), iv, c.dim, c.start, r, k, ln, err);
        EXPECT_EQ(errText(), c.err);
        EXPECT_TRUE(screenHas(c.message));
        // Each refusal comes before any value is stored, so both vectors keep all their 9s.
        EXPECT_EQ(iv, std::vector<int>(100, 9));
        EXPECT_EQ(rv, std::vector<float>(100, 9.0f));
        close();
    }
}

TEST_F(MatrixTest, ReportLineFollowsTheEchoAndSkipsReservedHeaders) {
    const int v[] = {1, 2, 3};
    ASSERT_TRUE(open("e.har", "new"));
    // A header that starts with xx gets no report line, so of the two writes only ABxx is echoed.
    PUTIV(unit, "xxab", v, 3, 1, 3, 1, "x", err);
    PUTIV(unit, "ABxx", v, 3, 1, 3, 1, "x", err);
    // With the echo off, the write of OFF prints nothing, which leaves one screen line in all.
    QVSEHA("off", err);
    PUTIV(unit, "OFF ", v, 3, 1, 1, 3, "x", err);
    ASSERT_TRUE(err.blank()) << errText();
    EXPECT_EQ(env.con.lines.size(), 1u);
    EXPECT_TRUE(screenHas("(Integer matrix with 3 rows and 1 columns written. Header 'ABxx')"));
    close();
    ASSERT_TRUE(open("e.har"));
    // The echo is turned back on for reading. Only the OFF read is then reported, and the XXAB
    // read adds no line.
    QVSEHA("local", err);
    env.con.clear();
    std::vector<int> d(3);
    int r = 0, k = 0;
    Chars<70> ln;
    GETIVN(unit, "OFF ", d, 3, 1, r, k, ln, err);
    GETIVN(unit, "XXAB", d, 3, 1, r, k, ln, err);
    EXPECT_EQ(env.con.lines.size(), 1u);
    EXPECT_TRUE(screenHas("(Integer matrix with 1 rows and 3 columns read. Header 'OFF ')"));
}

}  // namespace
