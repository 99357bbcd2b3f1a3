#include "platform/filesys.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/disk.h"
#include "platform/filehold.h"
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

// An existing file is used only as the file its name stood for when it was
// checked: another's file, a link to another file or a pipe put under the
// name between the check and the open makes the open fail, and what was
// put there, and the file the link leads to, stay as they were.
TEST(FileSys, AnExistingFileIsTheOneChecked) {
    for (const std::string put : {"file", "hard link", "link", "pipe"}) {
        for (Access access : {Access::Read, Access::ReadWrite}) {
            SCOPED_TRACE(put + (access == Access::Read ? " read" : " read-write"));
            zvtest::TestEnv env;
            env.writeFile("other.txt", "another's\n");
            env.writeFile("part.txt", "ours\n");
            zvtest::NamesDisk disk;
            disk.beforeOpen["part.txt"] = [&put, &env] {
                std::filesystem::rename("part.txt", "part.moved");
                if (put == "file") env.writeFile("part.txt", "another's\n");
                if (put == "hard link") std::filesystem::create_hard_link("other.txt", "part.txt");
                if (put == "link") std::filesystem::create_symlink("other.txt", "part.txt");
                if (put == "pipe") ::mkfifo("part.txt", 0600);
            };
            TextFile text;
            EXPECT_EQ(text.open("part.txt", access), IOS_NAME_CHANGED);
            EXPECT_FALSE(text.isOpen());
            std::filesystem::remove("part.txt");
            std::filesystem::rename("part.moved", "part.txt");
            RecordFile rec;
            EXPECT_EQ(rec.open("part.txt", access), IOS_NAME_CHANGED);
            EXPECT_EQ(env.readFile("other.txt"), "another's\n");
            EXPECT_EQ(env.readFile("part.moved"), "ours\n");
        }
    }
}

// A new file is made only where nothing is under its name: another's file,
// a hard link to another file and a symbolic link (to a file or to nothing)
// each make the open fail, as text or record file, and stay as they were.
TEST(FileSys, NewFileIsMadeOnlyWhereNothingIs) {
    for (const std::string taken : {"file", "hard link", "link", "link to nothing"}) {
        SCOPED_TRACE(taken);
        zvtest::TestEnv env;
        env.writeFile("other.txt", "another's\n");
        if (taken == "file") env.writeFile("out.txt", "another's\n");
        if (taken == "hard link") std::filesystem::create_hard_link("other.txt", "out.txt");
        if (taken == "link") std::filesystem::create_symlink("other.txt", "out.txt");
        if (taken == "link to nothing") std::filesystem::create_symlink("target.txt", "out.txt");
        EXPECT_EQ(TextFile().open("out.txt", Access::Create), EEXIST);
        EXPECT_EQ(RecordFile().open("out.txt", Access::Create), EEXIST);
        EXPECT_EQ(env.readFile("other.txt"), "another's\n");
        EXPECT_FALSE(env.exists("target.txt"));
        EXPECT_EQ(std::filesystem::is_symlink("out.txt"), taken.rfind("link", 0) == 0);
        if (taken == "file" || taken == "hard link") {
            EXPECT_EQ(env.readFile("out.txt"), "another's\n");
        }
    }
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

// Removal by identity: a name goes only while it stands for the file the
// caller made, never for a file (or a link) someone put under it since.
TEST(FileSysTest, RemovesOnlyThatVeryFile) {
    struct Case {
        const char* swap;  // what happens to the name after the file was made
        bool removed;
    };
    const Case cases[] = {{"none", true}, {"file", false}, {"link", false}, {"gone", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.swap);
        zvtest::TestEnv env;
        env.writeFile("out.txt", "the run's\n");
        const FileId id = fileId("out.txt");
        const std::string swap = c.swap;
        if (swap == "file") {
            env.writeFile("other.txt", "another's\n");
            ASSERT_EQ(std::rename("other.txt", "out.txt"), 0);
        } else if (swap == "link") {
            ASSERT_EQ(std::rename("out.txt", "moved.txt"), 0);
            std::filesystem::create_symlink("moved.txt", "out.txt");
        } else if (swap == "gone") {
            ASSERT_EQ(std::remove("out.txt"), 0);
        }
        bool removed = !c.removed;
        EXPECT_EQ(deleteIfSame("out.txt", id, removed), IOS_OK);
        EXPECT_EQ(removed, c.removed);
        EXPECT_EQ(std::filesystem::is_symlink("out.txt") || env.exists("out.txt"), swap == "file" || swap == "link");
        if (swap == "file") {
            EXPECT_EQ(env.readFile("out.txt"), "another's\n");
        }
        if (swap == "link") {
            EXPECT_EQ(env.readFile("moved.txt"), "the run's\n");
        }
    }
}

// A file closed with removal goes the same way, through its own identity,
// and tells whether it went: what a line saying so goes by.  A symbolic
// link put under the name, even one to the very file, stays.
TEST(FileSysTest, CloseWithRemovalLeavesAnotherFileOfTheName) {
    for (const std::string swap : {"none", "file", "link"}) {
        SCOPED_TRACE(swap);
        zvtest::TestEnv env;
        TextFile out;
        ASSERT_EQ(out.open("out.txt", Access::Create), IOS_OK);
        ASSERT_EQ(out.writeLine("the run's"), IOS_OK);
        if (swap == "file") {
            env.writeFile("other.txt", "another's\n");
            ASSERT_EQ(std::rename("other.txt", "out.txt"), 0);
        } else if (swap == "link") {
            ASSERT_EQ(std::rename("out.txt", "moved.txt"), 0);
            std::filesystem::create_symlink("moved.txt", "out.txt");
        }
        bool removed = swap != "none";
        EXPECT_EQ(out.close(true, &removed), IOS_OK);
        EXPECT_EQ(removed, swap == "none");
        EXPECT_EQ(std::filesystem::is_symlink("out.txt") || env.exists("out.txt"), swap != "none");
        if (swap == "file") {
            EXPECT_EQ(env.readFile("out.txt"), "another's\n");
        }
        if (swap == "link") {
            EXPECT_EQ(env.readFile("out.txt"), "the run's\r\n");
        }
    }
}

// A closed file is cut back through its hold, also after its close failed,
// and never through its name, which may stand for another file by then.  A
// cut never lengthens it.
TEST(FileHoldTest, CutsTheClosedFileNotItsName) {
    struct CloseFails : RealDisk {
        CloseFails() { setDisk(this); }
        ~CloseFails() override { setDisk(nullptr); }
        int close(int fd) override {
            RealDisk::close(fd);
            errno = EIO;
            return -1;
        }
    };
    for (const bool closeFails : {false, true}) {
        SCOPED_TRACE(closeFails);
        zvtest::TestEnv env;
        FileHold hold;
        {
            TextFile file;
            ASSERT_EQ(file.open("run.rpt", Access::Create), IOS_OK);
            ASSERT_EQ(file.writeLine("[Result]"), IOS_OK);
            ASSERT_EQ(file.writeLine("Status = ok"), IOS_OK);
            std::optional<CloseFails> failing;
            if (closeFails) failing.emplace();
            EXPECT_EQ(file.close(hold), closeFails ? EIO : IOS_OK);
        }
        ASSERT_EQ(std::rename("run.rpt", "moved.rpt"), 0);
        env.writeFile("run.rpt", "another's\r\n");
        EXPECT_EQ(hold.cut(50), IOS_OK);
        EXPECT_EQ(env.readFile("moved.rpt"), "[Result]\r\nStatus = ok\r\n");
        EXPECT_EQ(hold.cut(10), IOS_OK);
        EXPECT_EQ(env.readFile("moved.rpt"), "[Result]\r\n");
        EXPECT_EQ(env.readFile("run.rpt"), "another's\r\n");
    }
    // A hold that was never taken cuts nothing, and says so.
    EXPECT_GT(FileHold().cut(0), 0);
}

}  // namespace
