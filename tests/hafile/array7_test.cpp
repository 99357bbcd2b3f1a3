/*
 * Tests the writer and readers of seven-dimensional real arrays on header array files. PUT7R and
 * WR7RM write; RD7RB1, RD7RM and FGTR7C read; RPRWHS prints the report line. Files are split back
 * into records and checked field by field: a sizes record (blank code, count of data records, 7,
 * the seven sizes), then bounds and values records in pairs, each carrying a countdown to the
 * array's last record. Hand-made records from sizesRec, boundsRec and valuesRec feed damaged or
 * reordered files to the readers. Guard values around the caller's room show that no value lands
 * outside it.
 */
#include <array>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "datarecords.h"
#include "hafile/array7.h"
#include "hafile/layout.h"
#include "hafile/lookup.h"
#include "hafile/matrix.h"
#include "hafile_fixture.h"
#include "runctl/runstate.h"

using namespace zv;
using namespace hatest;

namespace {

using Array7Test = HaFileTest;
using Sizes = std::array<int, 7>;

// Leading sizes as given and 1 for every dimension not given, so sizes7({}) is seven 1s and serves
// as the start position of the first element.
Sizes sizes7(std::initializer_list<int> v) {
    Sizes s;
    s.fill(1);
    std::copy(v.begin(), v.end(), s.begin());
    return s;
}

// Product of all seven sizes, so any zero size gives 0; {3,4,2,1,1,1,1} gives 24.
std::size_t count(const Sizes& n) {
    std::size_t c = 1;
    for (int x : n) c *= std::size_t(x);
    return c;
}

// Calls f(index) for each index tuple (0-based) of the sizes, dimension 1 fastest.
void forEachIndex(const Sizes& n, const std::function<void(const Sizes&)>& f) {
    // With a zero size there is no index tuple, so f is never called.
    if (count(n) == 0) return;
    Sizes i{};
    for (;;) {
        f(i);
        // Odometer step: a dimension that reaches its size wraps to 0 and carries into the next.
        // With sizes {2,1,...}, the tuple after {1,0,...} wraps every dimension and k reaches 7.
        std::size_t k = 0;
        while (k < 7 && ++i[k] == n[k]) i[k++] = 0;
        // All seven dimensions wrapped, so the last tuple has been visited.
        if (k == 7) return;
    }
}

// A declared array of extents d holding, from start positions s, the array of
// sizes n whose element values are their position in the array's own order.
std::vector<float> declared(const Sizes& d, const Sizes& s, const Sizes& n, float outside = -1.0f) {
    // Cells of the declared array outside the placed block keep `outside`.
    std::vector<float> a(count(d), outside);
    float v = 0;
    forEachIndex(n, [&](const Sizes& i) {
        // Column-major offset of the element at start s plus index i within extents d. For d={4},
        // s={2}, n={2} the result is {-1,0,1,-1}.
        std::size_t off = 0, stride = 1;
        for (std::size_t k = 0; k < 7; ++k) {
            off += (std::size_t(s[k]) - 1 + std::size_t(i[k])) * stride;
            stride *= std::size_t(d[k]);
        }
        // Numbering follows forEachIndex, dimension 1 fastest, so the numbers are the array's own
        // order.
        a[off] = v++;
    });
    return a;
}

// "1-100,80-100,1": first and last index of each dimension, 1-1 for those not given.
std::string boundsText(const Record& r) {
    std::string t;
    for (int k = 0; k < 7; ++k) {
        // Each dimension's first and last index sit at bytes 8+8k and 12+8k, after the code and
        // the countdown.
        const int lo = r.intAt(8 + 8 * k), hi = r.intAt(12 + 8 * k);
        std::string part = lo == hi ? std::to_string(lo) : std::to_string(lo) + "-" + std::to_string(hi);
        // A dimension at 1-1 prints as "1", and the loop below trims the trailing ones. Bounds
        // 1-100, 80-100 and five 1-1 pairs thus give "1-100,80-100", while a 1 before a later
        // range stays, as in "1-2000,1,1,1,1,1,1-3".
        t += (k ? "," : "") + part;
    }
    while (t.size() >= 2 && t.compare(t.size() - 2, 2, ",1") == 0) t.resize(t.size() - 2);
    return t;
}

// Bounds text of each bounds record and the values of all values records, to compare with a case's
// plan.
struct FileBlocks {
    std::vector<std::string> bounds;
    std::vector<float> values;  // of every values record, in file order
};

// The data records after the description record of the file's first array,
// checked for their framing, sizes record and countdown.
FileBlocks blocksOf(const std::string& bytes, const Sizes& n) {
    FileBlocks fb;
    // As the other tests lay out, recs[0] is the header record and recs[1] the description record,
    // so the sizes record is recs[2].
    const auto recs = splitRecords(bytes);
    EXPECT_GE(recs.size(), 3u);
    // Without this return the indexing of recs[2] would run past a short file.
    if (recs.size() < 3) return fb;
    const Record& sz = recs[2];
    EXPECT_EQ(sz.prefixBytes, 1);
    EXPECT_EQ(sz.data.size(), 40u);
    EXPECT_EQ(sz.data.substr(0, 4), "    ");
    // Total counts the sizes record and every bounds and values record after it, so the file holds
    // 2 + total records. The 3x4x2 array has a total of 3.
    const int total = sz.intAt(4);
    EXPECT_EQ(sz.intAt(8), 7);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(sz.intAt(12 + 4 * k), n[std::size_t(k)]);
    EXPECT_EQ(recs.size(), std::size_t(2 + total));
    for (std::size_t j = 3; j < recs.size(); ++j) {
        const Record& r = recs[j];
        // The countdown falls to 1 at the array's last record: with total 3, the bounds record
        // holds 2 and the values record 1.
        EXPECT_EQ(r.intAt(4), int(2 + total - j)) << "countdown of record " << j;
        EXPECT_EQ(r.data.substr(0, 4), "    ");
        // From index 3 on, odd records are bounds records (code, countdown and seven first-last
        // pairs: 64 bytes) and even ones are values records.
        if (j % 2 == 1) {
            EXPECT_EQ(r.prefixBytes, 2);
            EXPECT_EQ(r.data.size(), 64u);
            fb.bounds.push_back(boundsText(r));
        } else {
            EXPECT_EQ(r.prefixBytes, 4);
            // Values start at byte 8, after the code and the countdown, as 4-byte reals.
            for (std::size_t o = 8; o + 4 <= r.data.size(); o += 4) {
                float v;
                std::memcpy(&v, r.data.data() + o, 4);
                fb.values.push_back(v);
            }
        }
    }
    return fb;
}

// The 24 values 0, 0.5, 1, ... fit one block at record length 8000, so the file is a header, a
// description, a sizes record and one pair of bounds and values records.
TEST_F(Array7Test, SmallArrayFileByteForByteWithItsReportLine) {
    ASSERT_TRUE(open("s.har", "new"));
    const Sizes n = sizes7({3, 4, 2});
    std::vector<float> v(24);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = float(i) * 0.5f;
    // The declared array equals the sizes and starts at the first element. The report line checked
    // below follows a write with this flag set.
    PUT7R(unit, "ABCD", v, n, sizes7({}), n, "a small array", 8000, true, err);
    EXPECT_TRUE(err.blank()) << errText();
    close();
    // Values record: blank code, countdown 1, then the 24 reals in array order.
    std::string values = "    " + ints({1});
    for (float x : v) values += real4(x);
    EXPECT_EQ(env.readFile("s.har"),
              MARK + rec("ABCD") + rec(desc("RL", 7, {3, 4, 2, 1, 1, 1, 1}, "FULL", "a small array")) +
                  rec("    " + ints({3, 7, 3, 4, 2, 1, 1, 1, 1})) +
                  rec("    " + ints({2, 1, 3, 1, 4, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1})) + rec4(values));
    EXPECT_TRUE(screenHas("(Written real array, size 3x4x2, header 'ABCD'.)"));
}

TEST_F(Array7Test, RecordPlansRoundTrip) {
    struct Case {
        int mmrecl;
        Sizes n;
        std::vector<std::string> blocks;
    };
    // Every plan fits record length minus 4 values a block. At 8000 that is 7996, so 10000 values
    // split at 7996. For 100x100x3, 100x79=7900 fits and 100x80 does not, so dimension 2 is cut
    // into 79 and 21 columns, one plane at a time. For 2000x...x9, 2000x3=6000 fits.
    const Case cases[] = {
        {8000, sizes7({50, 40, 3}), {"1-50,1-40,1-3"}},
        {8000, sizes7({100, 100, 3}),
         {"1-100,1-79", "1-100,80-100", "1-100,1-79,2", "1-100,80-100,2", "1-100,1-79,3", "1-100,80-100,3"}},
        {8000, sizes7({10000}), {"1-7996", "7997-10000"}},
        {8000, sizes7({2000, 1, 1, 1, 1, 1, 9}), {"1-2000,1,1,1,1,1,1-3", "1-2000,1,1,1,1,1,4-6", "1-2000,1,1,1,1,1,7-9"}},
        {9, sizes7({2, 3, 2}), {"1-2,1-2", "1-2,3", "1-2,1-2,2", "1-2,3,2"}},  // 5 values a block
        {5, sizes7({2, 2}), {"1", "2", "1,2", "2,2"}},                          // 1 value a block
        {8000, sizes7({0, 5}), {"1-0,1-5"}},                                    // empty, still one block
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocks.front() + " with " + std::to_string(c.mmrecl));
        // From a larger declared array, placed at (2, 1, 3, 1, ...).
        Sizes d = c.n, s = sizes7({2, 1, 3});
        // Start 2 in dimension 1 needs n+1 rows and start 3 in dimension 3 needs n+2 planes.
        // Adding 2 and 3 leaves one spare cell past the block in each.
        d[0] += 2, d[2] += 3;
        // The block holds 0, 1, 2, ... in array order and -1 everywhere else, so a value taken
        // from outside the block would show.
        const std::vector<float> src = declared(d, s, c.n);
        ASSERT_TRUE(open("p.har", "new"));
        PUT7R(unit, "PLAN", src, d, s, c.n, "plan", c.mmrecl, false, err);
        ASSERT_TRUE(err.blank()) << errText();
        close();
        const FileBlocks fb = blocksOf(env.readFile("p.har"), c.n);
        EXPECT_EQ(fb.bounds, c.blocks);
        // Blocks follow in the array's order: the values come out in sequence.
        std::vector<float> seq(count(c.n));
        for (std::size_t i = 0; i < seq.size(); ++i) seq[i] = float(i);
        // Whatever the cut, the values records read in file order must give 0, 1, 2, ... with no
        // gap or repeat.
        EXPECT_EQ(fb.values, seq);

        // Into a vector from position 3; the elements around stay.
        ASSERT_TRUE(open("p.har"));
        // Every block read here comes after PS4BFS and RDR2HA on the header.
        bool found = false;
        PS4BFS(unit, "PLAN", found, err);
        Chars<2> type;
        Chars<4> storage;
        Chars<70> ln;
        int ndim = 0;
        Sizes fs{};
        RDR2HA(unit, type, storage, 7, ndim, fs, ln, err);
        // Two guard cells before position 3 and one after the values.
        std::vector<float> v(seq.size() + 3, -5.0f);
        Sizes got{};
        // The room given is v.size()-1 cells, so from position 3 exactly seq.size() values fit and
        // the final cell lies outside the room.
        RD7RB1(unit, "    ", int(v.size()) - 1, v, 3, got, err);
        ASSERT_TRUE(err.blank()) << errText();
        // The reader returns the sizes of the sizes record, not of the room.
        EXPECT_EQ(got, c.n);
        EXPECT_EQ(std::vector<float>(v.begin() + 2, v.end() - 1), seq);
        EXPECT_EQ(v[0], -5.0f);
        EXPECT_EQ(v[1], -5.0f);
        EXPECT_EQ(v.back(), -5.0f);
        // Reading EOF next shows the read consumed every data record of the array and no more.
        EXPECT_EQ(next4(), "EOF");

        // Into a declared array at other start positions.
        Sizes d2 = c.n, s2 = sizes7({1, 2});
        // The extra two columns make room for start 2 in dimension 2.
        d2[1] += 2;
        PS4BFS(unit, "PLAN", found, err);
        RDR2HA(unit, type, storage, 7, ndim, fs, ln, err);
        std::vector<float> m(count(d2), -5.0f);
        RD7RM(unit, "seq", "    ", 0, d2, m, s2, got, err);
        ASSERT_TRUE(err.blank()) << errText();
        // Cells the read must not touch keep -5, the value the expected array gets outside the
        // block.
        EXPECT_EQ(m, declared(d2, s2, c.n, -5.0f));
        close();
    }
}

TEST_F(Array7Test, ZeroSizeAfterTheCutIsASizesRecordAloneAndReadsBackEmpty) {
    // Ten thousand values pass the 7996 a block at length 8000, and the zero in dimension 3 leaves
    // none to write.
    const Sizes n = sizes7({10000, 1, 0});
    const float one = 1.0f;
    ASSERT_TRUE(open("z.har", "new"));
    // An empty span: no values are needed for a zero-size array.
    PUT7R(unit, "ZERO", std::span<const float>(), n, sizes7({}), n, "empty", 8000, true, err);
    PUT7R(unit, "NEXT", std::span<const float>(&one, 1), sizes7({}), sizes7({}), sizes7({}), "after", 8000, false,
          err);
    ASSERT_TRUE(err.blank()) << errText();
    EXPECT_TRUE(screenHas("(Written real array, size 10000x1x0, header 'ZERO'.)"));
    close();
    const auto recs = splitRecords(env.readFile("z.har"));
    ASSERT_GE(recs.size(), 4u);
    // The total is 1, so the file holds the sizes record alone and the next header follows at
    // once. The {0,5} plan above still got one block.
    EXPECT_EQ(recs[2].data, "    " + ints({1, 7, 10000, 1, 0, 1, 1, 1, 1}));
    EXPECT_EQ(recs[3].data, "NEXT");

    ASSERT_TRUE(open("z.har"));
    bool found = false;
    PS4BFS(unit, "ZERO", found, err);
    Chars<2> type;
    Chars<4> storage;
    Chars<70> ln;
    int ndim = 0;
    Sizes fs{};
    RDR2HA(unit, type, storage, 7, ndim, fs, ln, err);
    std::vector<float> v(1, -5.0f);
    Sizes got{};
    // A room of one cell. The read must return sizes 10000x1x0 and store nothing.
    RD7RB1(unit, "    ", 1, v, 1, got, err);
    EXPECT_TRUE(err.blank()) << errText();
    EXPECT_EQ(got, n);
    EXPECT_EQ(v[0], -5.0f);
    EXPECT_EQ(next4(), "NEXT");  // not run into the next array
    close();
}

// Data records of a 2 x 2 array for hand-made files.
std::string sizesRec(std::vector<std::int32_t> f) {
    // Sizes record of a hand-made file: blank code, then each integer given (total, 7, the seven
    // sizes).
    std::string s = "    ";
    for (auto v : f) s += int4(v);
    return rec(s);
}
// Pads with 1s to 64 bytes, so dimensions not given read 1-1.
std::string boundsRec(int nrec, std::vector<std::int32_t> b, const std::string& code = "    ") {
    std::string s = code + int4(nrec);
    for (auto v : b) s += int4(v);
    while (s.size() < 64) s += int4(1);
    return rec(s);
}
// A values record holding 1, 2, ..., n as reals after the code and the countdown.
std::string valuesRec(int nrec, int n, const std::string& code = "    ") {
    std::string s = code + int4(nrec);
    for (int i = 1; i <= n; ++i) s += real4(float(i));
    return rec4(s);
}

TEST_F(Array7Test, DamagedDataRecordsAreRefusedAndNothingLandsOutsideTheRoom) {
    // Total 3, seven dimensions, sizes 2x2: the whole array in one block.
    const std::string sz = sizesRec({3, 7, 2, 2, 1, 1, 1, 1, 1});
    const std::string whole = sz + boundsRec(2, {1, 2, 1, 2}) + valuesRec(1, 4);
    struct Case {
        const char* name;
        std::string records;  // after the description record
        int dim;              // room: dim - 1 values from position 2
        const char* err;
        const char* message;
    };
    // "room one short" gives 3 cells for 4 values, and "file cut" drops the last 5 bytes, which
    // lie in the values record. "block missing" covers column 1 only. "no block for a full array"
    // has total 1 for 4 described values.
    const Case cases[] = {
        {"sound", whole, 5, "", ""},
        {"three dimensions", sizesRec({3, 3, 2, 2, 1}) + boundsRec(2, {1, 2, 1, 2}) + valuesRec(1, 4), 5,
         "E-Unexpected value of DIM", " Not yet implemented."},
        {"nine dimensions", sizesRec({3, 9, 2, 2, 1, 1, 1, 1, 1, 1, 1}), 5, "E-DIM out of range", "A fatal error has occurred"},
        {"code not blanks", rec("   x" + ints({3, 7, 2, 2, 1, 1, 1, 1, 1})), 5, "E-Expected blanks not found", ""},
        {"bounds code", sz + boundsRec(2, {1, 2, 1, 2}, "xxxx") + valuesRec(1, 4), 5, "E-Expected blanks not found",
         ""},
        {"countdown", sz + boundsRec(2, {1, 2, 1, 2}) + valuesRec(2, 4), 5, "E-NREC not as expected", ""},
        {"room one short", whole, 4, "E-Not enough room in array", " Data size is:       2      2      1"},
        {"bounds past the sizes", sz + boundsRec(2, {1, 3, 1, 2}) + valuesRec(1, 6), 5,
         "E--TYPE: 2  POSITION: 150", ""},
        {"bounds below 1", sz + boundsRec(2, {0, 1, 1, 2}) + valuesRec(1, 4), 5, "E--TYPE: 2  POSITION: 130", ""},
        {"values record short", sz + boundsRec(2, {1, 2, 1, 2}) + valuesRec(1, 3), 5, "E--READ ERROR", ""},
        {"block missing", sz + boundsRec(2, {1, 2, 1, 1}) + valuesRec(1, 2), 5, "E--TYPE: 4  POSITION: 160", ""},
        {"no block for a full array", sizesRec({1, 7, 2, 2, 1, 1, 1, 1, 1}), 5, "E--TYPE: 4  POSITION: 160", ""},
        {"negative size", sizesRec({3, 7, 2, -2, 1, 1, 1, 1, 1}), 5, "E--TYPE: 2  POSITION: 120", ""},
        {"file cut", whole.substr(0, whole.size() - 5), 5, "E--END OF FILE DURING READ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.con.clear();
        err = "";
        ASSERT_TRUE(openBytes("d.har", MARK + rec("ABCD") + rec(desc("RL", 7, {2, 2, 1, 1, 1, 1, 1})) + c.records));
        bool found = false;
        PS4BFS(unit, "ABCD", found, err);
        Chars<2> type;
        Chars<4> storage;
        Chars<70> ln;
        int ndim = 0;
        Sizes fs{};
        RDR2HA(unit, type, storage, 7, ndim, fs, ln, err);
        std::vector<float> v(7, -7.0f);
        Sizes got{};
        // From position 2 with room dim, the values may only reach indices 1 to dim-1.
        RD7RB1(unit, "    ", c.dim, v, 2, got, err);
        EXPECT_EQ(errText(), c.err);
        if (*c.message) {
            EXPECT_TRUE(screenHas(c.message));
        }
        // Refused or not, the cell before position 2 and every cell from index dim on keep -7.
        EXPECT_EQ(v[0], -7.0f);
        for (std::size_t i = std::size_t(c.dim); i < v.size(); ++i) EXPECT_EQ(v[i], -7.0f) << i;
        if (!*c.err) {
            // The sound case stores 1 to 4 at indices 1 to 4.
            EXPECT_EQ(v, (std::vector<float>{-7, 1, 2, 3, 4, -7, -7}));
        }
        if (*c.err) {
            EXPECT_TRUE(screenHas("(ERROR RETURN FROM ROUTINE: RD7RB1)"));
        }
        close();
    }
}

// A description record whose sizes are not those of the array's data
// records marks a damaged file.  The whole-array reader refuses it before a
// single value reaches the caller's array, whether the values would go
// straight in (the expected sizes are the description's) or through the work
// vector; a negative size is refused as soon as the description is read.
TEST_F(Array7Test, DescriptionThatDisagreesWithTheDataRecordsIsRefused) {
    // A sound 2x2 array: its sizes record, one bounds record and four values. Only the
    // description's sizes change between cases.
    const std::string data = sizesRec({3, 7, 2, 2, 1, 1, 1, 1, 1}) + boundsRec(2, {1, 2, 1, 2}) + valuesRec(1, 4);
    struct Case {
        const char* name;
        Sizes described, expect;
        const char* err;
        const char* message;
    };
    const Case cases[] = {
        {"sound", sizes7({2, 2}), sizes7({2, 2}), "", ""},
        {"more values described", sizes7({2, 2, 3}), sizes7({2, 2, 3}), "E--TYPE: 3  POSITION: 510",
         " Their values are 1 and 3."},
        {"fewer values described", sizes7({2, 1}), sizes7({2, 1}), "E--TYPE: 3  POSITION: 510",
         " Their values are 2 and 1."},
        {"fewer, through the work vector", sizes7({2, 1}), sizes7({1, 2}), "E--TYPE: 3  POSITION: 510",
         "(ERROR RETURN FROM ROUTINE: RD7RB1)"},
        {"size 0 described", sizes7({2, 0}), sizes7({2, 0}), "E--TYPE: 3  POSITION: 510",
         " Their values are 2 and 0."},
        {"negative size described", sizes7({2, -2}), sizes7({2, 2}), "E-UNEXPECTED SIZE OF DATA", "    NELS(2) = -2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.con.clear();
        err = "";
        ASSERT_TRUE(openBytes("d.har", MARK + rec("ABCD") + rec(desc("RL", 7, {c.described.begin(), c.described.end()})) + data));
        const Sizes d = sizes7({2, 2, 3});
        // A 2x2x3 target of 12 cells, and a work vector one cell longer than the work room of 12
        // passed below.
        std::vector<float> a(count(d), -1.0f), work(13, -1.0f);
        Chars<70> ln;
        FGTR7C(unit, "ABCD", a, d, sizes7({}), c.expect, false, ln, 12, work, 1, err);
        EXPECT_EQ(errText(), c.err);
        if (*c.err) {
            EXPECT_TRUE(screenHas(c.message)) << env.con.text();
            // A refusal leaves the target and the work vector untouched, including the case that
            // reads through the work vector.
            EXPECT_EQ(a, std::vector<float>(count(d), -1.0f));
            EXPECT_EQ(work, std::vector<float>(13, -1.0f));
        }
        close();
    }
}

// Blocks must not cover a value twice: two blocks that overlap but add up
// to the whole array would leave a value unread.  Blocks in another order
// than the writer's are still read when they do not overlap.
TEST_F(Array7Test, BlocksThatCoverAValueTwiceAreRefused) {
    // Values record of n values first, first + 1, ...
    const auto values = [](int nrec, int first, int n) {
        // A values record of n values counting up from first.
        std::string s = "    " + int4(nrec);
        for (int i = 0; i < n; ++i) s += real4(float(first + i));
        return rec4(s);
    };
    // An array of 4 x 2 values in two blocks of 4.
    const auto twoBlocks = [&](std::vector<std::int32_t> a, std::vector<std::int32_t> b) {
        // Total 5: the first block carries countdowns 4 and 3, the second 2 and 1. A block's
        // values start at 10 x first row + first column and count up by 1.
        return sizesRec({5, 7, 4, 2, 1, 1, 1, 1, 1}) + boundsRec(4, a) + values(3, 10 * a[0] + a[2], 4) +
               boundsRec(2, b) + values(1, 10 * b[0] + b[2], 4);
    };
    struct Case {
        const char* name;
        std::string records;
        const char* err;
        std::vector<float> read;
    };
    // "rows in two halves": rows 1-2 get 11 to 14 and rows 3-4 get 31 to 34, so column 1 reads
    // 11,12,31,32 and column 2 reads 13,14,33,34. "overlap in order" repeats (2,1) and (3,1) and
    // leaves (1,2) and (4,2) uncovered, though 4+4 makes 8.
    const Case cases[] = {
        {"writer's order", twoBlocks({1, 4, 1, 1}, {1, 4, 2, 2}), "", {11, 12, 13, 14, 12, 13, 14, 15}},
        {"columns the other way round", twoBlocks({1, 4, 2, 2}, {1, 4, 1, 1}), "", {11, 12, 13, 14, 12, 13, 14, 15}},
        {"rows in two halves", twoBlocks({1, 2, 1, 2}, {3, 4, 1, 2}), "", {11, 12, 31, 32, 13, 14, 33, 34}},
        {"overlap in order", twoBlocks({1, 4, 1, 1}, {2, 3, 1, 2}), "E--TYPE: 2  POSITION: 160", {}},
        {"overlap out of order", twoBlocks({1, 4, 2, 2}, {1, 2, 1, 2}), "E--TYPE: 2  POSITION: 160", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.con.clear();
        err = "";
        ASSERT_TRUE(openBytes("o.har", MARK + rec("ABCD") + rec(desc("RL", 7, {4, 2, 1, 1, 1, 1, 1})) + c.records));
        // Takes the place of the PS4BFS and RDR2HA pair before the block read.
        toDataOf("ABCD");
        std::vector<float> v(8, -7.0f);
        Sizes got{};
        RD7RB1(unit, "    ", 8, v, 1, got, err);
        EXPECT_EQ(errText(), c.err);
        if (!*c.err) {
            EXPECT_EQ(v, c.read);
        }
        close();
    }
}

TEST_F(Array7Test, RefusedWritesLeaveNothingOnTheFile) {
    const std::vector<float> v(24, 1.0f);
    // 4x6 makes 24, the length of v, so each case breaks only the argument it names.
    const Sizes d = sizes7({4, 6}), one = sizes7({});
    using Case = RefusedWrite;
    // Start 2 in dimension 1 with 4 rows would end at row 5 of 4. A declared 5x6 array needs 30
    // values where v has 24.
    const Case cases[] = {
        {"record length 4", [&](int u, ChRef e) { PUT7R(u, "ABCD", v, d, one, d, "x", 4, false, e); },
         "E-MMRECL too small", "WR7RM"},
        {"block past the declared array",
         [&](int u, ChRef e) { PUT7R(u, "ABCD", v, d, sizes7({2}), d, "x", 8000, false, e); },
         "E--TYPE: 1  POSITION: 130", "WR7RM"},
        {"negative size", [&](int u, ChRef e) { PUT7R(u, "ABCD", v, d, one, sizes7({-1}), "x", 8000, false, e); },
         "E--TYPE: 1  POSITION: 120", "WR7RM"},
        {"declared beyond the span",
         [&](int u, ChRef e) { PUT7R(u, "ABCD", v, sizes7({5, 6}), one, d, "x", 8000, false, e); },
         "E-ARRAY SHORTER THAN ITS DECLARED SIZE", "WR7RM"},
        {"direct access", [&](int u, ChRef e) { WR7RM(u, "dir", "    ", 1, d, v, one, d, 8000, e); },
         "E-Direct access not implemented", "WR7RM"},
        {"unknown access", [&](int u, ChRef e) { WR7RM(u, "abc", "    ", 1, d, v, one, d, 8000, e); },
         "E-Unexpected access type", "WR7RM"},
        {"header of 5", [&](int u, ChRef e) { PUT7R(u, "ABCDE", v, d, one, d, "x", 8000, false, e); },
         "E-UNEXPECTED HEADER LENGTH", "CKHLN"},
    };
    expectRefusedWrites(cases);
}

TEST_F(Array7Test, FailedWriteIsAWriteError) {
    // The file holds only the mark and is opened read only, so the write itself fails.
    env.writeFile("ro.har", MARK);
    ASSERT_TRUE(open("ro.har"));  // read only
    const std::vector<float> v(4, 1.0f);
    const Sizes n = sizes7({2, 2});
    WR7RM(unit, "seq", "    ", 0, n, v, sizes7({}), n, 8000, err);
    EXPECT_EQ(errText(), "E-WRITE ERROR");
    EXPECT_TRUE(screenHas("(ERROR RETURN FROM ROUTINE: WR7RM"));
}

// Only the character and matrix routines keep quiet about the library's own
// "XX" arrays; the whole real array routines report every header asked.
TEST_F(Array7Test, ReservedHeaderWrittenAndReadWithItsReportLines) {
    // A header starting "xx" still gets its report lines from these whole real array routines.
    const Sizes n = sizes7({2, 3});
    std::vector<float> v(6, 1.5f);
    ASSERT_TRUE(open("x.har", "new"));
    PUT7R(unit, "xxAB", v, n, sizes7({}), n, "reserved", 8000, true, err);
    close();
    ASSERT_TRUE(open("x.har"));
    std::vector<float> back(6), work(1);
    Chars<70> ln;
    // The expected sizes equal the declared ones, so the values go straight in and a work room of
    // 0 is enough.
    FGTR7C(unit, "xxAB", back, n, sizes7({}), n, true, ln, 0, work, 1, err);
    close();
    EXPECT_TRUE(err.blank()) << errText();
    EXPECT_EQ(back, v);
    EXPECT_TRUE(screenHas("(Written real array, size 2x3, header 'xxAB'.)")) << env.con.text();
    EXPECT_TRUE(screenHas("(Read real array, size 2x3, header 'xxAB'.)")) << env.con.text();
}

TEST_F(Array7Test, WholeArrayReadsTakeTheExpectedShape) {
    // FILE: 3 x 1 x 4; MATX: a 2 x 3 real matrix.
    const Sizes fn = sizes7({3, 1, 4});
    std::vector<float> src(12);
    for (std::size_t i = 0; i < src.size(); ++i) src[i] = float(i + 1);
    ASSERT_TRUE(open("f.har", "new"));
    PUT7R(unit, "FILE", src, fn, sizes7({}), fn, "file array", 8000, false, err);
    // MATX is read back below as the values 1 to 6 in a 2x3 shape.
    PUTRV(unit, "MATX", src, 6, 1, 2, 3, "matrix", err);
    close();
    ASSERT_TRUE(err.blank()) << errText();

    struct Case {
        const char* header;
        Sizes expect, d, s;
        int dwsize;
        const char* err;
        const char* message;
    };
    // A 3x4 shape is accepted for the file's 3x1x4 shape, with the 12 values placed in 4x5 from
    // (2,2). A 4x3 shape with the same count is refused. A work room of 11 is one short, and 3
    // columns cannot hold 4. MATX read into 2x3x2 from (1,1,2) goes to the second plane.
    const Case cases[] = {
        {"FILE", sizes7({3, 4}), sizes7({4, 5}), sizes7({2, 2}), 12, "", "(Read real array, size 3x1x4, header 'FILE'.)"},
        {"FILE", sizes7({3, 1, 4}), sizes7({3, 1, 4}), sizes7({}), 0, "", ""},  // straight in, no work vector
        {"FILE", sizes7({4, 3}), sizes7({4, 5}), sizes7({}), 12, "E-Unexpected amount of data",
         " Amount of data at header 'FILE' is not as expected."},
        {"FILE", sizes7({3, 4}), sizes7({4, 5}), sizes7({}), 11, "E-DWORK too small",
         " Must increase dimension of WORK array."},
        {"FILE", sizes7({3, 4}), sizes7({3, 3}), sizes7({}), 12, "E-INSUFFICIENT MEMORY TO READ DATA",
         "  ** Unable to read array with header 'FILE'."},
        {"MATX", sizes7({2, 1, 3}), sizes7({2, 1, 3}), sizes7({}), 6, "", "(Read real array, size 2x3, header 'MATX'.)"},
        {"MATX", sizes7({2, 3}), sizes7({2, 3, 2}), sizes7({1, 1, 2}), 6, "", ""},  // beyond the first plane
        {"NONE", sizes7({1}), sizes7({1}), sizes7({}), 0, "E-HEADER NOT FOUND", "There is no header 'NONE' on the file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " " + std::to_string(c.expect[0]) + "," + std::to_string(c.expect[1]));
        env.con.clear();
        err = "";
        ASSERT_TRUE(open("f.har"));
        // One work cell more than the work room passed.
        std::vector<float> a(count(c.d), -1.0f), work(std::size_t(c.dwsize) + 1, 0.0f);
        Chars<70> ln;
        FGTR7C(unit, ChView(c.header, 4), a, c.d, c.s, c.expect, true, ln, c.dwsize, work, 1, err);
        EXPECT_EQ(errText(), c.err);
        if (*c.message) {
            EXPECT_TRUE(screenHas(c.message)) << env.con.text();
        }
        if (!*c.err) {
            // Built as declared() builds it, but numbered from 1 as the file's values are, in the
            // expected shape placed at s within d.
            std::vector<float> want(count(c.d), -1.0f);
            float v = 1;
            forEachIndex(c.expect, [&](const Sizes& i) {
                std::size_t off = 0, stride = 1;
                for (std::size_t k = 0; k < 7; ++k) {
                    off += (std::size_t(c.s[k]) - 1 + std::size_t(i[k])) * stride;
                    stride *= std::size_t(c.d[k]);
                }
                want[off] = v++;
            });
            EXPECT_EQ(a, want);
        } else {
            // On refusal no cell of the target changes.
            EXPECT_EQ(a, std::vector<float>(count(c.d), -1.0f));
        }
        close();
    }
    // The refused shape also shows the comparison of the two sizes.
    err = "";
    ASSERT_TRUE(open("f.har"));
    env.con.clear();
    std::vector<float> a(20), work(12);
    Chars<70> ln;
    // A refused read with the report flag off still prints the expected shape and all seven of the
    // file's sizes.
    FGTR7C(unit, "FILE", a, sizes7({4, 5}), sizes7({}), sizes7({4, 3}), false, ln, 12, work, 1, err);
    EXPECT_TRUE(screenHas("Expecting data of size 4x3 ")) << env.con.text();
    EXPECT_TRUE(screenHas(" 3x1x4x1x1x1x1 ")) << env.con.text();
}

TEST_F(Array7Test, ReportLine) {
    struct Case {
        const char* echo;
        const char *act, *type;
        int ndim;
        std::vector<int> sizes;
        bool hdr;
        int maxlen;
        const char* line;  // "" none
        const char* err;
    };
    // Trailing sizes of 1 are dropped ("size 5", "size 1") and a 0 stays ("3x0"). With echo off
    // nothing prints and even act "x" passes, while "on" refuses it. A maxlen of 40 is below the
    // 44 characters of "(Written real array, size 5, header 'ABCD'.)".
    const Case cases[] = {
        {"on", "r", "r", 7, {5, 1, 1, 1, 1, 1, 1}, false, 78, "(Read real array, size 5.)", ""},
        {"local", "w", "i", 2, {3, 0}, true, 78, "(Written integer array, size 3x0, header 'ABCD'.)", ""},
        {"on", "r", "r", 3, {1, 1, 1}, false, 78, "(Read real array, size 1.)", ""},
        {"off", "x", "r", 1, {5}, false, 78, "", ""},
        {"on", "x", "r", 1, {5}, false, 78, "", "E-ACT or TYPE incorrect"},
        {"on", "rr", "r", 1, {5}, false, 78, "", "E-length error"},
        {"on", "r", "r", 8, {1, 1, 1, 1, 1, 1, 1, 1}, false, 78, "", "E--TYPE: 1  POSITION: 110"},
        {"on", "w", "r", 1, {5}, true, 40, "", "E--TYPE: 3  POSITION: 120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.echo) + " " + c.act + " " + std::to_string(c.ndim));
        env.con.clear();
        err = "";
        // Sets the echo mode before each report call.
        QVSEHA(ChView(c.echo, std::strlen(c.echo)), err);
        RPRWHS(ChView(c.act, std::strlen(c.act)), ChView(c.type, 1), c.ndim, c.sizes, c.hdr, "ABCD", c.maxlen, err);
        EXPECT_EQ(errText(), c.err);
        if (*c.line) {
            EXPECT_TRUE(screenHas(c.line)) << env.con.text();
        } else if (!*c.err) {
            // With no line and no error expected, nothing may be printed at all.
            EXPECT_TRUE(env.con.lines.empty());
        }
    }
}

}  // namespace
