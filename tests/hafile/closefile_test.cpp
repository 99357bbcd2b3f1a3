#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "hafile/chararray.h"
#include "hafile/closefile.h"
#include "hafile_fixture.h"
#include "platform/units.h"
#include "support/faildisk.h"

using namespace zv;
using namespace hatest;

namespace {

class CloseFileTest : public HaFileTest {
protected:
    // A new header array file holding one small "1C" array per header, left
    // open on the unit.
    void writeNew(const std::vector<std::string>& headers) {
        ASSERT_TRUE(open("new.har", "new"));
        const CharTable one(4, 1);
        for (const auto& h : headers) PUTCV(unit, ChView(h), one, 1, 1, 1, 4, "x", err);
        ASSERT_TRUE(err.blank()) << errText();
        env.con.clear();
    }
};

TEST_F(CloseFileTest, DuplicateHeadersDeleteTheFile) {
    const std::vector<std::string> dup{"XXCR", "XXCD", "ABCD", "abcd", "XXHS"};
    const std::vector<std::string> clean{"XXCR", "XXCD", "ABCD", "XXHS"};
    struct Case {
        const std::vector<std::string>& headers;
        const char* status;
        bool kept;
        const char* err;
    };
    const Case cases[] = {
        {dup, "keep", false, "E-DUPLICATE HEADERS FOUND"},
        {clean, "keep", true, ""},
        {dup, "delete", false, ""},
        {dup, "delete  ", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        err = "";
        writeNew(c.headers);
        CLNWHF(unit, ChView(std::string_view(c.status)), err);
        EXPECT_EQ(errText(), c.err);
        EXPECT_EQ(env.exists("new.har"), c.kept);
        EXPECT_FALSE(plat::isConnected(unit));
        if (!c.kept && c.headers.size() == dup.size() && std::string(c.status) == "keep") {
            // Positions are counted on the file, the reserved arrays included.
            EXPECT_TRUE(screenHas("        3                  ABCD"));
            EXPECT_TRUE(screenHas("        4                  abcd"));
            const auto& l = env.con.lines;
            ASSERT_GE(l.size(), 3u);
            EXPECT_EQ(l[l.size() - 3], "   (E-DUPLICATE HEADERS FOUND)") << env.con.text();
            EXPECT_EQ(l[l.size() - 2], " New Header Array file deleted because of the above errors.");
            EXPECT_EQ(l[l.size() - 1], "   (ERROR RETURN FROM ROUTINE: CLNWHF)");
        } else {
            EXPECT_TRUE(env.con.lines.empty());
        }
    }
}

// The file is deleted, and said to be, only while its name still stands for
// it: a file or a symbolic link someone put under the name meanwhile stays,
// and no line claims a deletion that did not happen.
TEST_F(CloseFileTest, OnlyTheFileItselfIsDeletedAndSaidToBe) {
    const std::vector<std::string> dup{"XXCR", "XXCD", "ABCD", "abcd", "XXHS"};
    for (const char* status : {"keep", "delete"}) {
        for (const std::string swap : {"none", "file", "link"}) {
            SCOPED_TRACE(std::string(status) + " " + swap);
            err = "";
            writeNew(dup);
            ASSERT_TRUE(plat::flushUnit(unit) == 0);
            if (swap != "none") {
                ASSERT_EQ(std::rename("new.har", "moved.har"), 0);
            }
            if (swap == "file") env.writeFile("new.har", "another's\n");
            if (swap == "link") std::filesystem::create_symlink("moved.har", "new.har");
            EXPECT_EQ(CLNWHF(unit, ChView(std::string_view(status)), err), swap == "none");
            EXPECT_EQ(screenHas(" New Header Array file deleted because of the above errors."),
                      swap == "none" && std::string(status) == "keep")
                << env.con.text();
            EXPECT_EQ(std::filesystem::is_symlink("new.har") || env.exists("new.har"), swap != "none");
            if (swap != "none") {
                EXPECT_TRUE(env.exists("moved.har"));
                EXPECT_EQ(std::remove("new.har"), 0);
                EXPECT_EQ(std::remove("moved.har"), 0);
            }
        }
    }
}

// The status words are those of every close: "delete" in capitals is not
// one, so the file is checked and then refused by the close, which leaves
// it open and whole, as CLFILE leaves a file given "KEEP".
TEST_F(CloseFileTest, AStatusWordInCapitalsIsRefusedByTheClose) {
    writeNew({"XXCR", "XXCD", "ABCD", "XXHS"});
    CLNWHF(unit, "DELETE", err);
    EXPECT_EQ(errText(), "E-Unexpected status");
    EXPECT_TRUE(screenHas(" Status must be lowercase 'keep' or 'delete'")) << env.con.text();
    EXPECT_FALSE(screenHas("New Header Array file deleted"));
    EXPECT_EQ(env.con.lines.back(), "   (ERROR RETURN FROM ROUTINE: CLNWHF)");
    EXPECT_TRUE(plat::isConnected(unit));
    EXPECT_TRUE(env.exists("new.har"));
}

TEST_F(CloseFileTest, AFileOfManyArraysIsKept) {
    std::vector<std::string> headers;
    for (int i = 0; i < 1500; ++i) headers.push_back("H" + std::string(3 - std::to_string(i % 1000).size(), '0') +
                                                     std::to_string(i % 1000));
    for (int i = 1000; i < 1500; ++i) headers[std::size_t(i)][0] = 'G';
    writeNew(headers);
    CLNWHF(unit, "keep", err);
    EXPECT_TRUE(err.blank()) << errText();
    EXPECT_TRUE(env.exists("new.har"));
    EXPECT_TRUE(env.con.lines.empty());
}

// The close of a new file whose last data cannot be written (a full disk)
// is a failed write, not a failed rewind of the header check; the
// incomplete file is deleted, as after any error of the check.
TEST_F(CloseFileTest, LastDataThatCannotBeWrittenIsAWriteErrorAndTheFileGoes) {
    zvtest::FullDisk full("new.har", 1);  // room for the file mark only
    writeNew({"XXCR", "ABCD"});
    CLNWHF(unit, "keep", err);
    EXPECT_EQ(errText(), "E-WRITE ERROR");
    EXPECT_TRUE(screenHas("  ** ERROR during write to unit number")) << env.con.text();
    EXPECT_TRUE(screenHas("(Not all data could be written to file 'new.har'.)"));
    EXPECT_FALSE(screenHas("REWINDING")) << env.con.text();
    EXPECT_TRUE(screenHas(" New Header Array file deleted because of the above errors."));
    EXPECT_EQ(env.con.lines.back(), "   (ERROR RETURN FROM ROUTINE: CLNWHF)");
    EXPECT_FALSE(env.exists("new.har"));
    EXPECT_FALSE(plat::isConnected(unit));
}

}  // namespace
