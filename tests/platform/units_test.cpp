/*
 * Tests the unit table, which connects a unit number to a file opened with an access, a form
 * (formatted text or unformatted records) and a record length. Later calls reach the file through
 * that number alone. unitOfFile finds a unit from any spelling of its file. A file can be
 * connected to one unit only, and reopening a unit first closes its old file. closeAllUnits closes
 * every unit and flushes what was written. Calls on an unconnected unit return IOS_NOT_CONNECTED,
 * and text calls on an unformatted unit return IOS_WRONG_FORM.
 */
#include "platform/units.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/filesys.h"
#include "platform/iostat.h"
#include "platform/recfile.h"
#include "platform/textfile.h"
#include "support/testenv.h"

using namespace zv::plat;

namespace {

class UnitsTest : public ::testing::Test {
protected:
    zvtest::TestEnv env;
};

TEST_F(UnitsTest, OpenInquireClose) {
    std::filesystem::create_directory("sub");
    ASSERT_EQ(openUnit(20, "sub/../out.txt", Access::Create, Form::Formatted, 0), 0);
    EXPECT_TRUE(isConnected(20));
    std::string name;
    // inquireName gives back the name as it was passed, not a normalised form.
    ASSERT_EQ(inquireName(20, name), 0);
    EXPECT_EQ(name, "sub/../out.txt");
    // The same file under another spelling, absolute or relative.
    EXPECT_EQ(unitOfFile("out.txt"), 20);
    EXPECT_EQ(unitOfFile((env.dir / "out.txt").string()), 20);
    EXPECT_EQ(unitOfFile("other.txt"), 0);
    // A formatted unit holds a TextFile and no record file.
    EXPECT_EQ(textFile(20) != nullptr, true);
    EXPECT_EQ(recordFile(20), nullptr);

    ASSERT_EQ(writeLine(20, "hello"), 0);
    ASSERT_EQ(rewindUnit(20), 0);
    std::string line;
    ASSERT_EQ(readLine(20, line), 0);
    EXPECT_EQ(line, "hello");

    // true asks for the file to be deleted as well; the checks below show it gone and its unit
    // free.
    ASSERT_EQ(closeUnit(20, true), 0);
    EXPECT_FALSE(isConnected(20));
    EXPECT_FALSE(env.exists("out.txt"));
    EXPECT_EQ(unitOfFile("out.txt"), 0);
    EXPECT_EQ(closeUnit(20, false), 0);  // nothing connected: nothing to do
}

TEST_F(UnitsTest, NotConnectedAndWrongForm) {
    std::string s = "x";
    // On an unconnected unit the name is cleared as well as refused.
    EXPECT_EQ(inquireName(7, s), IOS_NOT_CONNECTED);
    EXPECT_EQ(s, "");
    EXPECT_EQ(writeLine(7, "x"), IOS_NOT_CONNECTED);
    EXPECT_EQ(readLine(7, s), IOS_NOT_CONNECTED);
    EXPECT_EQ(rewindUnit(7), IOS_NOT_CONNECTED);
    EXPECT_EQ(backspaceUnit(7), IOS_NOT_CONNECTED);

    ASSERT_EQ(openUnit(7, "r.bin", Access::Create, Form::Unformatted, 0), 0);
    // Both text calls are refused on an unformatted unit, while the record file below works.
    EXPECT_EQ(writeLine(7, "x"), IOS_WRONG_FORM);
    EXPECT_EQ(readLine(7, s), IOS_WRONG_FORM);
    ASSERT_NE(recordFile(7), nullptr);
    ASSERT_EQ(recordFile(7)->writeRecord("abcd", 4), 0);
    // backspaceUnit also works on a record unit, and tell then reads 1.
    ASSERT_EQ(backspaceUnit(7), 0);
    EXPECT_EQ(recordFile(7)->tell(), 1u);

    // A failed open returns the errno value and leaves the unit unconnected.
    EXPECT_EQ(openUnit(8, "missing.txt", Access::Read, Form::Formatted, 0), ENOENT);
    EXPECT_FALSE(isConnected(8));
    // An empty name is refused with IOS_BAD_NAME.
    EXPECT_EQ(openUnit(8, "", Access::Read, Form::Formatted, 0), IOS_BAD_NAME);
}

TEST_F(UnitsTest, RecordLengthLimitsLines) {
    ASSERT_EQ(openUnit(9, "w.txt", Access::Create, Form::Formatted, 5), 0);
    // With a record length of 5, a six-character line is refused and nothing of it reaches the
    // file; the five-character line fits.
    EXPECT_EQ(writeLine(9, "123456"), IOS_LINE_TOO_LONG);
    EXPECT_EQ(writeLine(9, "12345"), 0);
    ASSERT_EQ(closeUnit(9, false), 0);
    EXPECT_EQ(env.readFile("w.txt"), "12345\r\n");
}

TEST_F(UnitsTest, ReopeningAConnectedUnitClosesTheOldFile) {
    ASSERT_EQ(openUnit(11, "a.txt", Access::Create, Form::Formatted, 0), 0);
    ASSERT_EQ(writeLine(11, "kept"), 0);
    // Reopening unit 11 closes a.txt first, which flushes "kept" to disk.
    ASSERT_EQ(openUnit(11, "b.bin", Access::Create, Form::Unformatted, 0), 0);
    EXPECT_EQ(env.readFile("a.txt"), "kept\r\n");
    std::string name;
    ASSERT_EQ(inquireName(11, name), 0);
    EXPECT_EQ(name, "b.bin");
    EXPECT_EQ(unitOfFile("a.txt"), 0);
    // Reopening the same file on the same unit is allowed ...
    ASSERT_EQ(openUnit(11, "b.bin", Access::Read, Form::Unformatted, 0), 0);
    // ... on another unit it is not: two connections would spoil the file.
    EXPECT_EQ(openUnit(12, "./b.bin", Access::ReadWrite, Form::Unformatted, 0), IOS_ALREADY_CONNECTED);
    EXPECT_FALSE(isConnected(12));

    ASSERT_EQ(openUnit(13, "c.txt", Access::Create, Form::Formatted, 0), 0);
    ASSERT_EQ(writeLine(13, "flushed at the stop"), 0);
    // closeAllUnits disconnects each open unit and writes out pending lines, as c.txt shows.
    closeAllUnits();
    EXPECT_FALSE(isConnected(11));
    EXPECT_FALSE(isConnected(13));
    EXPECT_EQ(env.readFile("c.txt"), "flushed at the stop\r\n");
}

TEST_F(UnitsTest, FileSystemServices) {
    bool exists = true;
    // fileExists reports through its bool and returns a status separately; deleting a missing file
    // returns ENOENT.
    ASSERT_EQ(fileExists("f.txt", exists), 0);
    EXPECT_FALSE(exists);
    env.writeFile("f.txt", "");
    ASSERT_EQ(fileExists("f.txt", exists), 0);
    EXPECT_TRUE(exists);
    ASSERT_EQ(deleteFile("f.txt"), 0);
    EXPECT_EQ(deleteFile("f.txt"), ENOENT);
    ASSERT_EQ(fileExists("f.txt", exists), 0);
    EXPECT_FALSE(exists);
}

}  // namespace
