/*
 * Tests for TextFile, a line-based file. Lines are written with CR LF ends, and a read accepts CR
 * LF, a lone LF or a lone CR as one line end. The tests check that toEnd counts lines and that
 * backspace walks back over them. They also check that the first write after reads cuts off the
 * rest of the file. A write that fails part way on a full disk leaves the file's end where the
 * bytes that fitted stop. Each test sets up the raw bytes through env, or reads them back from it,
 * around the TextFile calls.
 */
#include "platform/textfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/iostat.h"
#include "support/faildisk.h"
#include "support/testenv.h"

using namespace zv::plat;

namespace {

class TextFileTest : public ::testing::Test {
protected:
    // Each test gets a fresh env; readFile and writeFile reach the same relative names that
    // TextFile opens.
    zvtest::TestEnv env;

    // Reads until readLine returns something other than 0 and checks that this status is IOS_EOF,
    // so a read error fails the test instead of quietly ending the list.
    static std::vector<std::string> readAll(TextFile& f) {
        std::vector<std::string> lines;
        std::string line;
        int s;
        while ((s = f.readLine(line)) == 0) lines.push_back(line);
        EXPECT_EQ(s, IOS_EOF);
        return lines;
    }
};

TEST_F(TextFileTest, LinesAreWrittenWithCrLf) {
    TextFile f;
    ASSERT_EQ(f.open("t.txt", Access::Create), 0);
    ASSERT_EQ(f.writeLine("abc"), 0);
    ASSERT_EQ(f.writeLine(""), 0);
    ASSERT_EQ(f.writeLine(" x "), 0);
    ASSERT_EQ(f.close(false), 0);
    // An empty line still gets its CR LF, and blanks at both ends of a line are kept as written.
    EXPECT_EQ(env.readFile("t.txt"), "abc\r\n\r\n x \r\n");
}

// Every line end is read, counted and backspaced over alike.
TEST_F(TextFileTest, LineEndsOnReading) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // "x\r\r\ny" gives x, "" and y: the first CR ends x, then CR LF is one end for an empty line.
    // "a\n\rb" shows that LF followed by CR is two ends. In "tail\r" a final end adds no empty
    // line.
    const Case cases[] = {
        {"", {}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"x\r\r\ny", {"x", "", "y"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r", {""}},
        {"\n\n", {"", ""}},
        {"last line without end", {"last line without end"}},
        {"tail\r", {"tail"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        env.writeFile("t.txt", c.bytes);
        TextFile f;
        ASSERT_EQ(f.open("t.txt", Access::Read), 0);
        EXPECT_EQ(readAll(f), c.lines);

        // n starts at 99, so the check shows that toEnd sets it. tell then equals every byte,
        // including the final CR of "tail\r".
        std::uint64_t n = 99;
        ASSERT_EQ(f.toEnd(n), 0);
        EXPECT_EQ(n, c.lines.size());
        EXPECT_EQ(f.tell(), c.bytes.size());
        std::string line;
        // Backspace, read, backspace: the second backspace leaves the position before line i, so
        // the next turn reaches line i-1.
        for (std::size_t i = c.lines.size(); i-- > 0;) {
            ASSERT_EQ(f.backspace(), 0);
            ASSERT_EQ(f.readLine(line), 0);
            EXPECT_EQ(line, c.lines[i]);
            ASSERT_EQ(f.backspace(), 0);
        }
        EXPECT_EQ(f.tell(), 0u);
        // A backspace at the start of the file succeeds and stays at 0.
        EXPECT_EQ(f.backspace(), 0);
        EXPECT_EQ(f.tell(), 0u);
    }
}

TEST_F(TextFileTest, LongLinesAndRewind) {
    const std::string longLine(3'000'000, 'z');
    env.writeFile("t.txt", "first\r\n" + longLine + "\r\nend");
    TextFile f;
    ASSERT_EQ(f.open("t.txt", Access::Read), 0);
    std::string line;
    ASSERT_EQ(f.readLine(line), 0);
    ASSERT_EQ(f.readLine(line), 0);
    // EXPECT_TRUE keeps gtest from printing three million bytes if the check fails.
    EXPECT_TRUE(line == longLine);
    ASSERT_EQ(f.readLine(line), 0);
    EXPECT_EQ(line, "end");
    // After "end" is read, the first backspace returns before "end" and the second returns before
    // the long line.
    ASSERT_EQ(f.backspace(), 0);
    ASSERT_EQ(f.backspace(), 0);
    ASSERT_EQ(f.readLine(line), 0);
    EXPECT_EQ(line.size(), longLine.size());
    ASSERT_EQ(f.rewind(), 0);
    ASSERT_EQ(f.readLine(line), 0);
    EXPECT_EQ(line, "first");
    EXPECT_EQ(f.writeLine("no"), IOS_READ_ONLY);
}

TEST_F(TextFileTest, FirstWriteAfterReadsCutsTheFile) {
    env.writeFile("t.txt", "l1\r\nl2\r\nl3\r\n");
    TextFile f;
    ASSERT_EQ(f.open("t.txt", Access::ReadWrite), 0);
    std::string line;
    ASSERT_EQ(f.readLine(line), 0);
    // After one read, this write cuts the file after l1, so l2 and l3 are gone.
    ASSERT_EQ(f.writeLine("new"), 0);
    ASSERT_EQ(f.writeLine("more"), 0);
    ASSERT_EQ(f.rewind(), 0);
    EXPECT_EQ(readAll(f), (std::vector<std::string>{"l1", "new", "more"}));
    ASSERT_EQ(f.close(false), 0);
    EXPECT_EQ(env.readFile("t.txt"), "l1\r\nnew\r\nmore\r\n");

    // Appending after toEnd keeps everything.
    ASSERT_EQ(f.open("t.txt", Access::ReadWrite), 0);
    std::uint64_t n = 0;
    // toEnd moves to the end, so the write below appends and keeps all three lines.
    ASSERT_EQ(f.toEnd(n), 0);
    EXPECT_EQ(n, 3u);
    ASSERT_EQ(f.writeLine("end"), 0);
    ASSERT_EQ(f.close(false), 0);
    EXPECT_EQ(env.readFile("t.txt"), "l1\r\nnew\r\nmore\r\nend\r\n");
}

// A disk that runs full in the middle of a write keeps what fitted: the
// file knows it, so that a cut back to a whole line and the lines written
// after it land where the file's lines end, not over its first line.
TEST_F(TextFileTest, AWriteThatFailsPartWayKeepsTheFilesTrueEnd) {
    // f is declared outside the block so it outlives the FullDisk that ends there.
    TextFile f;
    {
        zvtest::FullDisk full("run.rpt", 12);
        full.partial = true;
        ASSERT_EQ(f.open("run.rpt", Access::Create), IOS_OK);
        // Both writes report success; the full disk shows up only at flush, with 12 bytes on disk:
        // the 10 of "[Result]\r\n" plus "Ou".
        ASSERT_EQ(f.writeLine("[Result]"), IOS_OK);
        ASSERT_EQ(f.writeLine("Output HA file = new.har"), IOS_OK);
        EXPECT_EQ(f.flush(), ENOSPC);
        EXPECT_EQ(env.readFile("run.rpt"), "[Result]\r\nOu");
        // A cut at 10 keeps only the whole first line.
        EXPECT_EQ(f.cut(10), IOS_OK);
    }
    // Once the full disk has gone out of scope, this line lands at byte 10, right after the cut.
    ASSERT_EQ(f.writeLine("Status = error"), IOS_OK);
    ASSERT_EQ(f.close(false), IOS_OK);
    EXPECT_EQ(env.readFile("run.rpt"), "[Result]\r\nStatus = error\r\n");
}

}  // namespace
