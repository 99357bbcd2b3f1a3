// Transfer at exit over a table that the commands of later steps shape
// (headers changed, arrays added): which entry a typed header selects, and
// an array whose new header is already on the new file.
#include <gtest/gtest.h>

#include <vector>

#include "editor/transfer.h"
#include "hafile/matrix.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/unitpool.h"
#include "support/testenv.h"

namespace {

using namespace zv;

struct Transfer : ::testing::Test {
    zvtest::TestEnv env;
    ErrText err;
    EditorRun run;

    void open(int& unit, const char* name, ChView status) {
        QVUNIT("new", unit, err);
        bool opened = false;
        int used = 0;
        OPSEQ(unit, ChView(name, std::strlen(name)), status, "unformatted", 0, used, opened, err);
        ASSERT_TRUE(opened);
    }

    void SetUp() override {
        env.startState();
        open(run.OLDUN, "old.har", "new");
        const std::vector<float> a{1, 2}, b{3, 4}, d{5, 6};
        PUTRV(run.OLDUN, "AAAA", a, 2, 1, 1, 2, "a", err);
        PUTRV(run.OLDUN, "BBBB", b, 2, 1, 1, 2, "b", err);
        PUTRV(run.OLDUN, "DDDD", d, 2, 1, 1, 2, "d", err);
        CLFILE(run.OLDUN, "keep", err);
        open(run.OLDUN, "old.har", "old");
        open(run.NEWUN, "new.har", "new");
        bool ok = false;
        allocateWorkArrays(run.arraymod, 100, ok);
        run.OLDOPN = run.NEWOPN = true;
        run.MMRLR = 8000;
        // AAAA and BBBB both renamed CCCC, BBBB deleted; DDDD renamed EEEE,
        // which an added array already written carries.
        HeadMod& hm = run.headmod;
        allocateHeadTable(hm, 4, err);
        const char* rows[][3] = {{"AAAA", "CCCC", "o"}, {"BBBB", "CCCC", "d"}, {"DDDD", "EEEE", "o"}, {"(TM)", "EEEE", "n"}};
        for (int i = 1; i <= 4; ++i) {
            hm.oldHeader(i) = ChView(rows[i - 1][0], 4);
            hm.newHeader(i) = ChView(rows[i - 1][1], 4);
            hm.status(i) = rows[i - 1][2][0];
            hm.dataType(i) = "2R";
            hm.newLongName(i) = "renamed";
        }
        hm.NOLDHD = 3;
        hm.NHDTAB = 4;
    }
};

TEST_F(Transfer, ListedHeaderSelectsTheLiveEntryAndSkipsOneAlreadyWritten) {
    env.con.input = {"L", "cccc", "eeee", ""};
    TVEX(run, err);
    EXPECT_TRUE(err.blank()) << err.str();
    const HeadMod& hm = run.headmod;
    EXPECT_EQ(hm.status(1), 'n');
    EXPECT_EQ(hm.status(2), 'o');
    EXPECT_EQ(hm.status(3), 't');
    EXPECT_EQ(hm.status(4), 'n');
    const std::string text = env.con.text();
    EXPECT_NE(text.find("Header 'EEEE' omitted because it is already on the new file."), std::string::npos);
    EXPECT_NE(text.find("TRANSFERRED A TOTAL OF 1 ARRAYS TO THE NEW FILE."), std::string::npos);
    EXPECT_EQ(text.find("WARNING"), std::string::npos);

    // The array written under CCCC holds AAAA's values, not BBBB's.
    CLFILE(run.NEWUN, "keep", err);
    open(run.NEWUN, "new.har", "old");
    int rows = 0, cols = 0;
    Chars<70> longName;
    std::vector<float> got(2);
    GETRVN(run.NEWUN, "CCCC", got, 2, 1, rows, cols, longName, err);
    EXPECT_EQ(got, (std::vector<float>{1, 2}));
    EXPECT_EQ(longName.trimmedStr(), "renamed");
}

}  // namespace
