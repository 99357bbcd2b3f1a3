#include "platform/filesys.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/iostat.h"
#include "platform/recfile.h"
#include "platform/textfile.h"
#include "support/faildisk.h"
#include "support/testenv.h"

using namespace zv::plat;

namespace {

// Text and record files are read by position: a name that stands for
// anything but a file of data is refused before the open, which on a pipe
// would wait for a writer for ever.  A link to a file of data is one.
TEST(FileSys, InputsMustBeFilesOfData) {
    zvtest::TestEnv env;
    env.writeFile("data.txt", "a\r\n");
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    std::filesystem::create_directory("folder");
    std::filesystem::create_symlink("pipe", "to-pipe");
    for (const std::string name : {"pipe", "folder", "to-pipe", "/dev/null"}) {
        for (Access access : {Access::Read, Access::ReadWrite}) {
            TextFile text;
            EXPECT_EQ(text.open(name, access), IOS_NOT_TEXT_FILE) << name;
            RecordFile rec;
            EXPECT_EQ(rec.open(name, access), IOS_NOT_RECORD_FILE) << name;
        }
    }
    std::filesystem::create_symlink("data.txt", "to-data");
    TextFile text;
    ASSERT_EQ(text.open("to-data", Access::Read), IOS_OK);
    std::string line;
    ASSERT_EQ(text.readLine(line), IOS_OK);
    EXPECT_EQ(line, "a");
    std::filesystem::create_symlink("nowhere", "to-nothing");
    EXPECT_EQ(TextFile().open("to-nothing", Access::Read), ENOENT);
}

// A new file is never made through a symbolic link, wherever it leads.
TEST(FileSys, NewFileIsNeverMadeThroughALink) {
    zvtest::TestEnv env;
    std::filesystem::create_symlink("target.txt", "out.txt");
    TextFile text;
    EXPECT_GT(text.open("out.txt", Access::Create), 0);
    EXPECT_FALSE(env.exists("target.txt"));
    EXPECT_TRUE(std::filesystem::is_symlink("out.txt"));
}

// Every question about a name and every deletion goes through the Disk
// seam: a test disk decides what a name stands for.
TEST(FileSys, NamesAreAskedThroughTheDisk) {
    zvtest::TestEnv env;
    env.writeFile("data.txt", "a\r\n");
    zvtest::NamesDisk disk;
    disk.shown["data.txt"] = S_IFIFO;
    FileKind kind = FileKind::None;
    ASSERT_EQ(fileKind("data.txt", kind), IOS_OK);
    EXPECT_EQ(kind, FileKind::Other);
    EXPECT_EQ(TextFile().open("data.txt", Access::Read), IOS_NOT_TEXT_FILE);
    EXPECT_EQ(RecordFile().open("data.txt", Access::Read), IOS_NOT_RECORD_FILE);
    disk.shown["data.txt"] = S_IFDIR;
    ASSERT_EQ(fileKind("data.txt", kind), IOS_OK);
    EXPECT_EQ(kind, FileKind::Folder);
    disk.shown["data.txt"] = S_IFLNK;
    bool link = false;
    ASSERT_EQ(isSymbolicLink("data.txt", link), IOS_OK);
    EXPECT_TRUE(link);

    disk.unlinkError = EACCES;
    EXPECT_EQ(deleteFile("data.txt"), EACCES);
    EXPECT_TRUE(env.exists("data.txt"));
}

// A file is cut to its first bytes, never lengthened; a name of nothing is
// an error.
TEST(FileSysTest, CutFile) {
    zvtest::TestEnv env;
    env.writeFile("data.txt", "[Result]\r\nStatus = ok");
    EXPECT_EQ(cutFile("data.txt", 10), IOS_OK);
    EXPECT_EQ(env.readFile("data.txt"), "[Result]\r\n");
    EXPECT_EQ(cutFile("data.txt", 50), IOS_OK);
    EXPECT_EQ(env.readFile("data.txt"), "[Result]\r\n");
    EXPECT_EQ(cutFile("none.txt", 0), ENOENT);
    EXPECT_FALSE(env.exists("none.txt"));
    EXPECT_EQ(cutFile("", 0), IOS_BAD_NAME);
}

}  // namespace
