#include "platform/recfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/iostat.h"
#include "support/testenv.h"

using namespace zv::plat;

namespace {

std::string hex(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

// Record data whose bytes depend on the record's tag and their position.
std::string pattern(std::size_t n, int tag) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(tag) * 31) & 0xFF);
    return s;
}

class RecFileTest : public ::testing::Test {
protected:
    zvtest::TestEnv env;

    void writeRecords(const std::string& name, const std::vector<std::pair<std::string, bool>>& recs) {
        RecordFile f;
        std::remove(name.c_str());  // a new file is made only where none is
        ASSERT_EQ(f.open(name, Access::Create), 0);
        for (const auto& [data, longPrefix] : recs) ASSERT_EQ(f.writeRecord(data.data(), data.size(), longPrefix), 0);
        ASSERT_EQ(f.close(false), 0);
    }
    std::string first4(RecordFile& f, int& status) {
        std::string s(4, '\0');
        status = f.readRecord(s.data(), 4);
        return s;
    }
};

TEST_F(RecFileTest, NewFileIsTheMarkAlone) {
    RecordFile f;
    ASSERT_EQ(f.open("new.bin", Access::Create), 0);
    EXPECT_EQ(f.tell(), 1u);
    ASSERT_EQ(f.close(false), 0);
    EXPECT_EQ(env.readFile("new.bin"), hex({0xFD}));

    // Rewinding an empty record file puts it after the mark; reading finds the end.
    ASSERT_EQ(f.open("new.bin", Access::ReadWrite), 0);
    ASSERT_EQ(f.rewind(), 0);
    char c;
    EXPECT_EQ(f.readRecord(&c, 0), IOS_EOF);
    std::uint64_t n = 99;
    EXPECT_EQ(f.toEnd(n), 0);
    EXPECT_EQ(n, 0u);
}

TEST_F(RecFileTest, FramingBytesOnDisk) {
    enum class Way { Shortest, Long, Open };
    struct Case {
        std::size_t length;
        Way way;
        std::string prefix, trailer;
    };
    const Case cases[] = {
        {4, Way::Shortest, hex({0x10}), hex({0x14})},
        {92, Way::Shortest, hex({0x71, 0x01}), hex({0x01, 0x79})},
        {112, Way::Shortest, hex({0xC1, 0x01}), hex({0x01, 0xC9})},
        {214, Way::Shortest, hex({0x59, 0x03}), hex({0x03, 0x61})},
        {16, Way::Long, hex({0x43, 0, 0, 0}), hex({0x50})},
        {16, Way::Open, hex({0x43, 0, 0, 0}), hex({0x50})},
        {63, Way::Shortest, hex({0xFC}), hex({0x01, 0x01})},
        {16383, Way::Shortest, hex({0xFD, 0xFF}), hex({0x01, 0x00, 0x06})},
        {16384, Way::Shortest, hex({0x02, 0x00, 0x01}), hex({0x01, 0x00, 0x0E})},
        {0, Way::Shortest, hex({0x03, 0, 0, 0}), hex({0x10})},  // length 0 takes the 4-byte form
        {4194303, Way::Shortest, hex({0xFE, 0xFF, 0xFF}), hex({0x01, 0x00, 0x00, 0x0B})},
        {3000000, Way::Open, hex({0x03, 0x1B, 0xB7, 0x00}), hex({0xB7, 0x1B, 0x12})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string data = pattern(c.length, 1);
        {
            RecordFile f;
            std::remove("r.bin");
            ASSERT_EQ(f.open("r.bin", Access::Create), 0);
            if (c.way == Way::Open) {
                ASSERT_EQ(f.beginWriteOpen(), 0);
                // in pieces, as a writer that does not know the length would
                for (std::size_t at = 0; at < data.size(); at += 1000)
                    ASSERT_EQ(f.put(data.data() + at, std::min<std::size_t>(1000, data.size() - at)), 0);
                ASSERT_EQ(f.endWrite(), 0);
            } else {
                ASSERT_EQ(f.writeRecord(data.data(), data.size(), c.way == Way::Long), 0);
            }
            ASSERT_EQ(f.close(false), 0);
        }
        const std::string disk = env.readFile("r.bin");
        ASSERT_EQ(disk.size(), 1 + c.prefix.size() + c.length + c.trailer.size());
        EXPECT_EQ(disk.substr(0, 1 + c.prefix.size()), hex({0xFD}) + c.prefix);
        EXPECT_EQ(disk.substr(1 + c.prefix.size() + c.length), c.trailer);
        EXPECT_TRUE(disk.compare(1 + c.prefix.size(), c.length, data) == 0);

        RecordFile f;
        ASSERT_EQ(f.open("r.bin", Access::Read), 0);
        std::string back(c.length, '\0');
        ASSERT_EQ(f.beginRead(), 0);
        EXPECT_EQ(f.recordLength(), c.length);
        ASSERT_EQ(f.get(back.data(), back.size()), 0);
        ASSERT_EQ(f.endRead(), 0);
        EXPECT_TRUE(back == data);
        EXPECT_EQ(f.beginRead(), IOS_EOF);
    }
}

TEST_F(RecFileTest, LengthsOutsideTheFormatAreRefused) {
    RecordFile f;
    ASSERT_EQ(f.open("r.bin", Access::Create), 0);
    EXPECT_EQ(f.beginWrite(std::uint64_t(1) << 30), IOS_BAD_LENGTH);
    // the trailer (length + 4) must fit a length code too
    EXPECT_EQ(f.beginWrite((std::uint64_t(1) << 30) - 4), IOS_BAD_LENGTH);
    ASSERT_EQ(f.close(false), 0);
    EXPECT_EQ(env.readFile("r.bin"), hex({0xFD}));
}

TEST_F(RecFileTest, WrongAmountOfDataWritten) {
    RecordFile f;
    ASSERT_EQ(f.open("r.bin", Access::Create), 0);
    ASSERT_EQ(f.beginWrite(3), 0);
    EXPECT_EQ(f.put("abcd", 4), IOS_RECORD_OVERRUN);
    ASSERT_EQ(f.put("a", 1), 0);
    EXPECT_EQ(f.endWrite(), IOS_RECORD_OVERRUN);  // completed with zero bytes
    ASSERT_EQ(f.close(false), 0);
    EXPECT_EQ(env.readFile("r.bin"), hex({0xFD, 0x0C, 'a', 0, 0, 0x10}));
}

// Reading the first 4 bytes of records with prefixes of every size leaves
// the file at the next record, forwards and backwards.
TEST_F(RecFileTest, PartialReadsAndBackspaceOverAllPrefixSizes) {
    const std::vector<std::pair<std::string, bool>> recs = {
        {pattern(4, 1), false},        // 1-byte prefix
        {pattern(92, 2), false},       // 2 bytes
        {pattern(16384, 3), false},    // 3 bytes
        {pattern(4194304, 4), false},  // 4 bytes
        {pattern(16, 5), true},        // 4 bytes coding a small length
        {pattern(70, 6), false},
    };
    writeRecords("r.bin", recs);

    RecordFile f;
    ASSERT_EQ(f.open("r.bin", Access::Read), 0);
    int status = 0;
    for (const auto& r : recs) {
        EXPECT_EQ(first4(f, status), r.first.substr(0, 4));
        EXPECT_EQ(status, 0);
    }
    first4(f, status);
    EXPECT_EQ(status, IOS_EOF);

    std::uint64_t count = 0;
    ASSERT_EQ(f.toEnd(count), 0);
    EXPECT_EQ(count, recs.size());
    for (std::size_t i = recs.size(); i-- > 0;) {
        ASSERT_EQ(f.backspace(), 0);
        EXPECT_EQ(first4(f, status), recs[i].first.substr(0, 4)) << i;
        ASSERT_EQ(f.backspace(), 0);
    }
    EXPECT_EQ(f.tell(), 1u);
    EXPECT_EQ(f.backspace(), 0);  // at the start: nothing to do
    EXPECT_EQ(f.tell(), 1u);

    // Reading more than a record holds is an error; the next record follows.
    std::string big(100, '\0');
    EXPECT_GT(f.readRecord(big.data(), 5), 0);
    EXPECT_EQ(first4(f, status), recs[1].first.substr(0, 4));

    // rewind goes back to the first record
    ASSERT_EQ(f.rewind(), 0);
    EXPECT_EQ(first4(f, status), recs[0].first.substr(0, 4));
}

TEST_F(RecFileTest, FileEndingInsideARecordReadsAsEnd) {
    const std::string a = pattern(4, 1), b = pattern(200, 2);
    writeRecords("whole.bin", {{a, false}, {b, false}});
    const std::string whole = env.readFile("whole.bin");
    ASSERT_EQ(whole.size(), 1u + 6 + 2 + 200 + 2);
    // cut after 1 byte of the prefix, in the data, after 1 byte of the trailer
    for (std::size_t keep : {8u, 9u, 60u, 209u, 210u}) {
        SCOPED_TRACE(keep);
        env.writeFile("cut.bin", whole.substr(0, keep));
        RecordFile f;
        ASSERT_EQ(f.open("cut.bin", Access::ReadWrite), 0);
        std::string buf(4, '\0');
        ASSERT_EQ(f.readRecord(buf.data(), 4), 0);
        EXPECT_EQ(f.readRecord(buf.data(), 4), IOS_EOF);
        // The file is then at its end: reading again still meets the end.
        EXPECT_EQ(f.readRecord(buf.data(), 4), IOS_EOF);
        // toEnd counts the whole records and stops after them; a write there
        // replaces the broken tail.
        std::uint64_t n = 0;
        ASSERT_EQ(f.toEnd(n), 0);
        EXPECT_EQ(n, 1u);
        ASSERT_EQ(f.writeRecord("xyz", 3), 0);
        ASSERT_EQ(f.close(false), 0);
        EXPECT_EQ(env.readFile("cut.bin"), whole.substr(0, 7) + hex({0x0C, 'x', 'y', 'z', 0x10}));
    }
}

// The end of the file met inside a record answers -1 like the true end, and
// the file tells which it was: at every cut, in both forms (the escaped
// records hold bytes that are escaped).
TEST_F(RecFileTest, EndOfFileInsideARecordIsTold) {
    const std::vector<std::string> data{pattern(4, 1), std::string(6, char(0xFC)) + "ab" + char(0xFE), pattern(80, 3)};
    std::string length = hex({0xFD}), escaped = hex({0xFC});
    std::vector<std::size_t> lengthEnds{1}, escapedEnds{1};
    for (const std::string& d : data) {
        const int nb = lengthCodeSize(d.size());
        const std::uint64_t c = d.size() * 4 + std::uint64_t(nb - 1);
        for (int i = 0; i < nb; ++i) length += char(c >> (8 * i));
        length += d;
        const std::uint64_t t = d.size() + std::uint64_t(nb);
        const int tb = lengthCodeSize(t);
        const std::uint64_t tc = t * 4 + std::uint64_t(tb - 1);
        for (int i = tb - 1; i >= 0; --i) length += char(tc >> (8 * i));
        lengthEnds.push_back(length.size());
        for (char ch : d) {
            if (ch == char(0xFC) || ch == char(0xFE)) escaped += char(0xFC);
            escaped += ch;
        }
        escaped += char(0xFE);
        escapedEnds.push_back(escaped.size());
    }
    for (const auto& [whole, ends] : {std::pair{length, lengthEnds}, std::pair{escaped, escapedEnds}}) {
        for (std::size_t cut = 1; cut <= whole.size(); ++cut) {
            SCOPED_TRACE(std::string(whole[0] == char(0xFC) ? "escaped" : "length") + " form, cut at " +
                         std::to_string(cut));
            env.writeFile("cut.bin", whole.substr(0, cut));
            RecordFile f;
            ASSERT_EQ(f.open("cut.bin", Access::Read), 0);
            std::string buf(4, '\0');
            int s = 0, records = 0;
            while ((s = f.readRecord(buf.data(), 4)) == 0) ++records;
            EXPECT_EQ(s, IOS_EOF);
            const bool boundary = std::find(ends.begin(), ends.end(), cut) != ends.end();
            EXPECT_EQ(f.endedInsideRecord(), !boundary);
            EXPECT_EQ(std::size_t(records), std::size_t(std::upper_bound(ends.begin(), ends.end(), cut) - ends.begin()) - 1);
        }
    }
}

TEST_F(RecFileTest, FirstWriteAfterReadsCutsTheFile) {
    writeRecords("r.bin", {{"one.", false}, {"two.", false}, {"three", false}});
    RecordFile f;
    ASSERT_EQ(f.open("r.bin", Access::ReadWrite), 0);
    std::string buf(4, '\0');
    ASSERT_EQ(f.readRecord(buf.data(), 4), 0);
    ASSERT_EQ(f.writeRecord("new", 3), 0);
    ASSERT_EQ(f.close(false), 0);
    EXPECT_EQ(env.readFile("r.bin"), hex({0xFD, 0x10}) + "one." + hex({0x14, 0x0C}) + "new" + hex({0x10}));

    // The same after a backspace: the record backspaced over is replaced.
    ASSERT_EQ(f.open("r.bin", Access::ReadWrite), 0);
    std::uint64_t n = 0;
    ASSERT_EQ(f.toEnd(n), 0);
    EXPECT_EQ(n, 2u);
    ASSERT_EQ(f.backspace(), 0);
    ASSERT_EQ(f.writeRecord("again", 5), 0);
    ASSERT_EQ(f.rewind(), 0);
    ASSERT_EQ(f.toEnd(n), 0);
    EXPECT_EQ(n, 2u);
    ASSERT_EQ(f.backspace(), 0);
    std::string last(5, '\0');
    ASSERT_EQ(f.readRecord(last.data(), 5), 0);
    EXPECT_EQ(last, "again");
}

TEST_F(RecFileTest, FileMarks) {
    env.writeFile("bad.bin", hex({0x01, 0x10, 'a', 'b', 'c', 'd', 0x14}));
    RecordFile f;
    EXPECT_GT(f.open("bad.bin", Access::Read), 0);
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(f.open("missing.bin", Access::Read), ENOENT);

    // An empty file reads as a record file without records ...
    env.writeFile("empty.bin", "");
    ASSERT_EQ(f.open("empty.bin", Access::Read), 0);
    char c;
    EXPECT_EQ(f.readRecord(&c, 0), IOS_EOF);
    EXPECT_EQ(f.backspace(), 0);
    EXPECT_EQ(f.writeRecord("x", 1), IOS_READ_ONLY);
    ASSERT_EQ(f.close(false), 0);
    EXPECT_EQ(env.readFile("empty.bin"), "");
    // ... and gets the mark when opened for writing.
    ASSERT_EQ(f.open("empty.bin", Access::ReadWrite), 0);
    ASSERT_EQ(f.close(false), 0);
    EXPECT_EQ(env.readFile("empty.bin"), hex({0xFD}));
}

// Escaped form: 0xFC and 0xFE in the data are preceded by 0xFC; 0xFE ends a record.
TEST_F(RecFileTest, EscapedForm) {
    const std::string recs[] = {
        hex({'A', 0xFC, 'B', 0xFE, 'C'}),
        "xyz",
        "",
        hex({'q', 0xFC}),        // stored q FC FC FE: an even run before the end byte
        hex({0xFE}),             // stored FC FE FE
        hex({0xFC, 0xFC, 0xFE}),
    };
    std::string disk = hex({0xFC});
    for (const auto& r : recs) {
        for (char ch : r) {
            unsigned char b = static_cast<unsigned char>(ch);
            if (b == 0xFC || b == 0xFE) disk += static_cast<char>(0xFC);
            disk += ch;
        }
        disk += static_cast<char>(0xFE);
    }
    env.writeFile("e.bin", disk);

    RecordFile f;
    ASSERT_EQ(f.open("e.bin", Access::ReadWrite), 0);
    EXPECT_TRUE(f.escaped());
    for (const auto& r : recs) {
        std::string got(r.size(), '\0');
        ASSERT_EQ(f.readRecord(got.data(), got.size()), 0);
        EXPECT_EQ(got, r);
    }
    char c;
    EXPECT_EQ(f.readRecord(&c, 0), IOS_EOF);
    std::uint64_t n = 0;
    ASSERT_EQ(f.toEnd(n), 0);
    EXPECT_EQ(n, std::size(recs));

    // Backwards over every record, reading each again.
    for (std::size_t i = std::size(recs); i-- > 0;) {
        ASSERT_EQ(f.backspace(), 0) << i;
        std::string got(recs[i].size(), '\0');
        ASSERT_EQ(f.readRecord(got.data(), got.size()), 0);
        EXPECT_EQ(got, recs[i]) << i;
        ASSERT_EQ(f.backspace(), 0);
    }
    EXPECT_EQ(f.tell(), 1u);

    // Partial reads skip the rest over escape pairs; reading past the end
    // of a record is an error and leaves the next record in place.
    std::string two(2, '\0');
    ASSERT_EQ(f.readRecord(two.data(), 2), 0);
    EXPECT_EQ(two, hex({'A', 0xFC}));
    std::string four(4, '\0');
    EXPECT_GT(f.readRecord(four.data(), 4), 0);  // "xyz" has 3 bytes
    ASSERT_EQ(f.readRecord(&c, 0), 0);           // the empty record
    ASSERT_EQ(f.readRecord(&c, 1), 0);
    EXPECT_EQ(c, 'q');

    // Appending keeps the escaped form.
    ASSERT_EQ(f.toEnd(n), 0);
    const std::string added = hex({0xFE, 'z', 0xFC});
    ASSERT_EQ(f.writeRecord(added.data(), added.size()), 0);
    ASSERT_EQ(f.close(false), 0);
    EXPECT_EQ(env.readFile("e.bin"), disk + hex({0xFC, 0xFE, 'z', 0xFC, 0xFC, 0xFE}));

    // A file cut inside a record ends there.
    env.writeFile("cut.bin", hex({0xFC, 'a', 0xFE, 'b', 0xFC}));
    ASSERT_EQ(f.open("cut.bin", Access::Read), 0);
    ASSERT_EQ(f.readRecord(&c, 1), 0);
    EXPECT_EQ(f.readRecord(&c, 1), IOS_EOF);
    ASSERT_EQ(f.rewind(), 0);
    ASSERT_EQ(f.readRecord(&c, 1), 0);
    EXPECT_EQ(f.readRecord(two.data(), 2), IOS_EOF);
    ASSERT_EQ(f.toEnd(n), 0);
    EXPECT_EQ(n, 1u);
}

TEST_F(RecFileTest, BackspaceRejectsABrokenTrailer) {
    env.writeFile("r.bin", hex({0xFD, 0x10, 'a', 'b', 'c', 'd', 0x18}));  // trailer codes 6, not 5
    RecordFile f;
    ASSERT_EQ(f.open("r.bin", Access::Read), 0);
    std::uint64_t n = 0;
    ASSERT_EQ(f.toEnd(n), 0);
    EXPECT_EQ(f.backspace(), IOS_BAD_TRAILER);
    EXPECT_EQ(f.tell(), 7u);
}

}  // namespace
