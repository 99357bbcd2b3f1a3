// Reads that move many bytes per call: records straddling the ends of the
// blocks the file is read in, tiny records, the escaped form, and files cut
// inside a record at every part of it.
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "datarecords.h"
#include "hafile/array7.h"
#include "hafile/chararray.h"
#include "hafile/layout.h"
#include "hafile/lookup.h"
#include "hafile/matrix.h"
#include "hafile_fixture.h"

using namespace zv;
using namespace hatest;

namespace {

using BlockReadTest = HaFileTest;

// Values whose bytes include the two bytes the escaped form escapes.
std::vector<float> values(std::size_t n) {
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t bits = (i % 3 == 0) ? 0x3FFCFE00u + std::uint32_t(i % 251)
                                                : 0x40000000u + std::uint32_t(i * 2654435761u % 0x3FFFFF);
        std::memcpy(&v[i], &bits, 4);
    }
    return v;
}

// The data records of an n1 x n2 matrix with `perRecord` values a record
// (record length mmrecl = perRecord + 9), written to a new file.
std::string writeMatrix(BlockReadTest& t, const std::vector<float>& v, int n1, int n2, int perRecord) {
    EXPECT_TRUE(t.open("m.har", "new"));
    XW1R2B(t.unit, int(v.size()), v, 1, n1, n2, perRecord + 9, "    ", t.err);
    EXPECT_EQ(t.errText(), "");
    t.close();
    return t.env.readFile("m.har");
}

// The same records in the escaped form.
std::string escaped(const std::string& lengthForm) {
    std::string out(1, char(0xFC));
    for (const Record& r : splitRecords(lengthForm)) out += escRec(r.data);
    return out;
}

// Reads the matrix back from the start of the file into a fresh vector.
std::vector<float> readBack(BlockReadTest& t, std::size_t n, int& n1, int& n2) {
    std::vector<float> got(n, -1.0f);
    Chars<4> code;
    XR2R1B(t.unit, int(n), got, 1, n1, n2, "    ", code, t.err);
    return got;
}

}  // namespace

// Record lengths around the block sizes of the reader (a 1 KB tail after a
// large read, 16 KB and up read straight into the array), one-value records
// and matrices cut into column pieces; each also in the escaped form.
TEST_F(BlockReadTest, RecordsAroundBlockEndsReadBackExactly) {
    struct Case {
        const char* name;
        int n1, n2, perRecord;
    };
    const Case cases[] = {
        {"one value a record", 5, 3, 1},
        {"records of 1020 bytes", 500, 3, 247},
        {"records of 1024 bytes", 500, 3, 248},
        {"records of 1028 bytes", 500, 3, 249},
        {"records just under the direct read", 9000, 2, 4087},
        {"records of exactly the direct read", 9000, 2, 4088},
        {"records just over the direct read", 9000, 2, 4089},
        {"whole columns of 20 KB", 5000, 7, 10000},
        {"large records", 70000, 2, 65536},
    };
    for (const Case& c : cases) {
        for (const bool esc : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (esc ? ", escaped form" : ""));
            const std::vector<float> v = values(std::size_t(c.n1) * c.n2);
            std::string bytes = writeMatrix(*this, v, c.n1, c.n2, c.perRecord);
            if (esc) env.writeFile("m.har", escaped(bytes));
            ASSERT_TRUE(open("m.har"));
            int n1 = 0, n2 = 0;
            const std::vector<float> got = readBack(*this, v.size(), n1, n2);
            EXPECT_EQ(errText(), "");
            EXPECT_EQ(n1, c.n1);
            EXPECT_EQ(n2, c.n2);
            EXPECT_EQ(std::memcmp(got.data(), v.data(), v.size() * 4), 0);
            EXPECT_EQ(next4(), "EOF");
            close();
        }
    }
}

// A file cut inside a record, in its prefix, its head, its data or its
// trailer, and for records that start inside and at the end of a read
// block: the reader ends with the end-of-file error and names the file as
// damaged; the header scan reports a read error.  A cut at a record
// boundary cannot be seen: the reader meets the end of the file, and the
// scan counts the whole arrays.
TEST_F(BlockReadTest, FileCutInsideARecordIsDamagedEverywhere) {
    const int n1 = 3000, n2 = 5;  // two columns a record: 3 data records of 24 or 12 KB
    const std::vector<float> v = values(std::size_t(n1) * n2);
    ASSERT_TRUE(open("m.har", "new"));
    std::vector<float> small = values(6);
    PUTRV(unit, "SMAL", small, 6, 1, 2, 3, "small", err);
    PUTRV(unit, "BIG ", v, int(v.size()), 1, n1, n2, "big", err);
    ASSERT_EQ(errText(), "");
    close();
    const std::string whole = env.readFile("m.har");

    // Record boundaries of the whole file.
    std::vector<std::size_t> ends{1};
    for (const Record& r : splitRecords(whole)) {
        const std::size_t len = r.data.size();
        ends.push_back(ends.back() + std::size_t(r.prefixBytes) + len +
                       std::size_t(plat::lengthCodeSize(len + std::size_t(r.prefixBytes))));
    }
    ASSERT_EQ(ends.back(), whole.size());
    // Records: 1-3 the small array, 4 and 5 the large one's header and
    // description, 6 on its data (prefix 4 bytes, head 32, values, trailer
    // 3).  Cuts: every byte up to the values of the first data record, then
    // each part of every data record and the ends of the 1 KB blocks.
    std::vector<std::size_t> cuts;
    for (std::size_t p = 1; p <= ends[5] + 40; ++p) cuts.push_back(p);
    for (std::size_t k = 5; k + 1 < ends.size(); ++k) {
        const std::size_t len = ends[k + 1] - ends[k];
        for (std::size_t d : {std::size_t(0), std::size_t(1), std::size_t(3), std::size_t(4), std::size_t(20),
                              std::size_t(35), std::size_t(36), std::size_t(37), len / 2, len - 3, len - 2, len - 1})
            cuts.push_back(ends[k] + d);
    }
    for (std::size_t b = 1024; b < whole.size(); b += 1024)
        for (std::size_t d : {b - 1, b, b + 1}) cuts.push_back(d);

    for (const std::size_t cut : cuts) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const bool boundary = std::find(ends.begin(), ends.end(), cut) != ends.end();
        ASSERT_TRUE(openBytes("c.har", whole.substr(0, cut)));
        env.con.clear();
        int count = 0;
        HAHMA(unit, count, err);
        if (boundary) {
            EXPECT_EQ(errText(), "");
        } else {
            EXPECT_EQ(errText(), "E--READ ERROR");
            EXPECT_TRUE(screenHas(" The file 'c.har' ends inside a record: it is damaged."));
        }
        err = "";
        // The reader: the search meets the cut before the header, or the
        // reads of the description and data records meet it.
        const char* expected = cut == whole.size() ? ""
                               : cut >= ends[4]    ? "E--END OF FILE DURING READ"
                               : boundary          ? "E-HEADER NOT FOUND"
                                                   : "E--READ ERROR";
        env.con.clear();
        std::vector<float> got(v.size());
        int r = 0, c = 0;
        Chars<70> longName;
        GETRVN(unit, "BIG ", got, int(got.size()), 1, r, c, longName, err);
        EXPECT_EQ(errText(), expected);
        // Past the description the file is measured first: too short for
        // the matrix's values and first head, it is damaged wherever the
        // cut lies.
        const bool measured = cut >= ends[5] && cut - ends[5] < 32 + 4 * v.size();
        EXPECT_EQ(screenHas(" The file 'c.har' ends inside a record: it is damaged."), !boundary && !measured);
        EXPECT_EQ(screenHas(" The file 'c.har' is too short to hold the array 'BIG ': it is damaged."), measured);
        err = "";
        close();
    }
}

// The records after the first are taken in large transfers only while they
// are exactly as the writer lays them out.  A record that differs, damaged
// or only laid out another way, goes to the record reader with all its
// checks: a damaged one far into the array gives the record reader's error,
// another layout reads back whole.
TEST_F(BlockReadTest, RecordsNotAsTheWriterLaysThemOutGoToTheRecordReader) {
    // A 3 x 40 matrix, 2 columns a record: 20 records.
    const std::vector<float> v = values(120);
    std::string bytes = writeMatrix(*this, v, 3, 40, 6);
    auto recs = splitRecords(bytes);
    ASSERT_EQ(recs.size(), 20u);
    const auto fileOf = [](const std::vector<Record>& rs) {
        std::string s = MARK;
        for (const Record& r : rs) s += rec4(r.data);
        return s;
    };
    auto damaged = recs;
    damaged[13].data[4] = char(99);  // countdown of the 14th record
    // Another layout: the first record of 2 columns, then records of one.
    std::vector<Record> other{recs[0]};
    for (int c = 3; c <= 40; ++c) {
        const std::string head = "    " + ints({41 - c, 3, 40, 1, 3, c, c});
        std::string data(reinterpret_cast<const char*>(v.data() + 3 * (c - 1)), 12);
        other.push_back({4, head + data});
    }
    std::memcpy(other[0].data.data() + 4, ints({39}).data(), 4);

    struct Case {
        const char* name;
        std::string file;
        const char* err;
    };
    const Case cases[] = {
        {"as written", fileOf(recs), ""},
        {"countdown damaged in record 14", fileOf(damaged), "E--TYPE: 2  POSITION: 210"},
        {"one column a record after the first", fileOf(other), ""},
        {"file cut in record 17", fileOf(recs).substr(0, 16 * (4 + 32 + 24 + 1) + 30), "E--END OF FILE DURING READ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.writeFile("m.har", c.file);
        ASSERT_TRUE(open("m.har"));
        int n1 = 0, n2 = 0;
        const std::vector<float> got = readBack(*this, v.size(), n1, n2);
        EXPECT_EQ(errText(), c.err);
        if (!*c.err) {
            EXPECT_EQ(std::memcmp(got.data(), v.data(), v.size() * 4), 0);
        }
        err = "";
        close();
    }
}

// Arrays of up to 7 dimensions in many blocks (more than one transfer
// takes), into a vector and into a larger declared array, and with a
// damaged block far into the array.
TEST_F(BlockReadTest, SevenDimensionalBlocksInLargeTransfers) {
    const std::array<int, 7> n{50, 10, 30, 1, 1, 1, 1};
    const std::array<int, 7> one{1, 1, 1, 1, 1, 1, 1};
    const std::vector<float> v = values(15000);
    ASSERT_TRUE(open("a.har", "new"));
    PUT7R(unit, "MANY", v, n, one, n, "many blocks", 54, false, err);  // one column of 50 a block: 300 blocks
    ASSERT_EQ(errText(), "");
    close();
    const std::string whole = env.readFile("a.har");

    ASSERT_TRUE(open("a.har"));
    toDataOf("MANY");
    std::vector<float> got(15000, -1.0f);
    std::array<int, 7> sizes{};
    RD7RB1(unit, "    ", 15000, got, 1, sizes, err);
    EXPECT_EQ(errText(), "");
    EXPECT_EQ(sizes, n);
    EXPECT_EQ(std::memcmp(got.data(), v.data(), v.size() * 4), 0);

    // Into a 52 x 11 x 31 array from (2, 1, 1).
    const std::array<int, 7> d{52, 11, 31, 1, 1, 1, 1};
    const std::array<int, 7> s{2, 1, 1, 1, 1, 1, 1};
    std::vector<float> big(52 * 11 * 31, -1.0f);
    toDataOf("MANY");
    RD7RM(unit, "seq", "    ", 0, d, big, s, sizes, err);
    EXPECT_EQ(errText(), "");
    for (int k = 0; k < 30; ++k)
        for (int j = 0; j < 10; ++j)
            for (int i = 0; i < 50; ++i)
                ASSERT_EQ(big[std::size_t(1 + i + 52 * (j + 11 * k))], v[std::size_t(i + 50 * (j + 10 * k))]);
    EXPECT_EQ(big[0], -1.0f);
    EXPECT_EQ(big[51], -1.0f);
    close();

    // The bounds record of block 280 says column 11 of dimension 2.
    auto recs = splitRecords(whole);
    const std::size_t bounds = 2 + 1 + 2 * 279;  // header, description, sizes record, 279 blocks
    ASSERT_EQ(recs[bounds].data.size(), 64u);
    std::memcpy(recs[bounds].data.data() + 4 + 4 + 8 + 4, ints({11}).data(), 4);
    std::string damaged = MARK;
    for (const Record& r : recs) damaged += r.prefixBytes == 4 ? rec4(r.data) : rec(r.data);
    env.writeFile("a.har", damaged);
    ASSERT_TRUE(open("a.har"));
    toDataOf("MANY");
    RD7RB1(unit, "    ", 15000, got, 1, sizes, err);
    EXPECT_EQ(errText(), "E--TYPE: 2  POSITION: 150");
    close();
}

// Writers send large blocks of values to the file from the caller's array
// without a copy, many in one call: a sub-matrix (a piece per column, more
// pieces and bytes than one call takes) gives the same file as the same
// values from a vector, and reads back into its place a piece per column.
TEST_F(BlockReadTest, SubMatrixInPiecesWritesTheSameFileAndReadsBack) {
    const int rows = 1100, cols = 2000, d1 = 1200;
    const std::vector<float> v = values(std::size_t(rows) * cols);
    std::vector<float> declared(std::size_t(d1) * cols, 9.0f);
    for (int c = 0; c < cols; ++c)
        std::memcpy(&declared[std::size_t(c) * d1 + 50], &v[std::size_t(c) * rows], rows * sizeof(float));
    ASSERT_TRUE(open("v.har", "new"));
    PUTRV(unit, "MATR", v, int(v.size()), 1, rows, cols, "same", err);
    close();
    ASSERT_TRUE(open("s.har", "new"));
    PUTRS(unit, "MATR", declared, d1, cols, 51, 1, rows, cols, "same", err);
    close();
    ASSERT_EQ(errText(), "");
    const std::string fromVector = env.readFile("v.har");
    EXPECT_GT(fromVector.size(), std::size_t(8) << 20);
    EXPECT_TRUE(env.readFile("s.har") == fromVector);

    // Read back into the same place of a declared array: a piece per column.
    ASSERT_TRUE(open("s.har"));
    toDataOf("MATR");
    std::vector<float> back(declared.size(), 9.0f);
    int n1 = 0, n2 = 0;
    Chars<4> code;
    XR2R2B(unit, d1, cols, back, 51, 1, n1, n2, "    ", code, err);
    EXPECT_EQ(errText(), "");
    EXPECT_TRUE(back == declared);
    close();
}

// Character blocks after the first are taken many at a time too: a long
// array reads back whole, and a countdown damaged far into it gives the
// block reader's error.
TEST_F(BlockReadTest, CharacterBlocksInLargeTransfers) {
    const int number = 5000, length = 60;  // 499 strings a record: 11 records
    CharTable strings(length, number);
    for (int i = 0; i < number; ++i) strings[std::size_t(i)] = ChView(std::string("string ") + std::to_string(i * 7));
    ASSERT_TRUE(open("c.har", "new"));
    PUTCV(unit, "STRS", strings.view(), number, 1, number, length, "strings", err);
    ASSERT_EQ(errText(), "");
    close();
    const std::string whole = env.readFile("c.har");
    auto recs = splitRecords(whole);
    ASSERT_EQ(recs.size(), 13u);
    auto damaged = recs;
    damaged[10].data[4] = char(77);  // the countdown of the 9th block
    std::string damagedFile = MARK;
    for (const Record& r : damaged) damagedFile += r.prefixBytes == 4 ? rec4(r.data) : rec(r.data);

    for (const bool damage : {false, true}) {
        SCOPED_TRACE(damage ? "damaged" : "whole");
        env.writeFile("c.har", damage ? damagedFile : whole);
        ASSERT_TRUE(open("c.har"));
        CharTable got(length, number);
        int n = 0, l = 0;
        Chars<70> longName;
        GETCVN(unit, "STRS", got.list(), number, 1, n, l, longName, err);
        if (damage) {
            EXPECT_EQ(errText(), "E--TYPE: 2  POSITION: 230");
        } else {
            EXPECT_EQ(errText(), "");
            EXPECT_EQ(n, number);
            for (int i = 0; i < number; ++i) ASSERT_EQ(got[std::size_t(i)].sv(), strings[std::size_t(i)].sv()) << i;
        }
        err = "";
        close();
    }
}

// The readers of arrays of up to 7 dimensions and of character arrays take
// their records in large transfers too: a file cut at any byte of the data
// records is never read as complete.  The reader meets the end of the file,
// and names the file as damaged unless the cut is at a record boundary.
TEST_F(BlockReadTest, SevenDimensionalAndCharacterArraysCutAnywhereFail) {
    const std::array<int, 7> n{5, 4, 3, 1, 1, 1, 1};
    const std::array<int, 7> one{1, 1, 1, 1, 1, 1, 1};
    const std::vector<float> v = values(60);
    CharTable strings(6, 40);
    for (int i = 0; i < 40; ++i) strings[std::size_t(i)] = ChView("s" + std::to_string(i));
    struct Case {
        const char* name;
        std::size_t head;  // records before the data records
        std::function<void()> write, read;
    };
    const Case cases[] = {
        {"7 dimensions, a column a block", 2,
         [&] { PUT7R(unit, "SEVN", v, n, one, n, "seven", 9, false, err); },
         [&] {
             toDataOf("SEVN");
             std::vector<float> got(60);
             std::array<int, 7> sizes{};
             RD7RB1(unit, "    ", 60, got, 1, sizes, err);
         }},
        {"character array, 3 strings a record", 0,
         [&] { XMPWCB(unit, 40, strings.view(), 1, 40, 6, 12 + 3 * 6, "    ", err); },
         [&] {
             CharTable got(6, 40);
             int total = 0;
             XMRCBD(unit, 40, "MMCHAR", got.list(), 1, 6, total, "    ", err);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(open("w.har", "new"));
        c.write();
        ASSERT_EQ(errText(), "");
        close();
        const std::string whole = env.readFile("w.har");
        std::vector<std::size_t> ends{1};
        for (const Record& r : splitRecords(whole))
            ends.push_back(ends.back() + std::size_t(r.prefixBytes) + r.data.size() +
                           std::size_t(plat::lengthCodeSize(r.data.size() + std::size_t(r.prefixBytes))));
        ASSERT_EQ(ends.back(), whole.size());
        ASSERT_GT(ends.size(), 8u);
        for (std::size_t cut = ends[c.head] + 1; cut < whole.size(); ++cut) {
            SCOPED_TRACE("cut at " + std::to_string(cut));
            const bool boundary = std::find(ends.begin(), ends.end(), cut) != ends.end();
            ASSERT_TRUE(openBytes("c.har", whole.substr(0, cut)));
            env.con.clear();
            c.read();
            EXPECT_EQ(errText(), "E--END OF FILE DURING READ");
            EXPECT_EQ(screenHas(" The file 'c.har' ends inside a record: it is damaged."), !boundary);
            err = "";
            close();
        }
    }
}
