// The header and long-name dialogues: what each refusal says and how it ends
// in both modes, and that only the chosen entry's name changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/headerchange.h"
#include "editor/headtable.h"
#include "runctl/errtext.h"
#include "runctl/runstate.h"
#include "support/testenv.h"

namespace {

using namespace zv;
using zvtest::trim;

// Entries "OLDH NEWH s": old file ABCD (o), EFGH (written), IJKL (deleted),
// an added MNOP in memory (entry 4, outside the old file's entries).
void fill(HeadMod& hm) {
    ErrText err;
    allocateHeadTable(hm, 4, err);
    const char* entries[] = {"ABCD ABCD o", "EFGH EFGH n", "IJKL IJKL d", "(TM) MNOP m"};
    for (int i = 1; i <= 4; ++i) {
        const std::string e = entries[i - 1];
        hm.oldHeader(i) = ChView(e.substr(0, 4));
        hm.newHeader(i) = ChView(e.substr(5, 4));
        hm.status(i) = e[10];
        hm.newLongName(i) = ChView("long name " + std::to_string(i));
    }
    hm.NOLDHD = 3;
    hm.NHDTAB = 4;
}

struct HeaderChange : ::testing::Test {
    zvtest::TestEnv env;
    ErrText err;
    HeadMod hm;
    void SetUp() override {
        env.startState();
        fill(hm);
    }
    bool shows(const std::string& s) const { return env.con.text().find(s) != std::string::npos; }
};

using Dialogue = void (*)(HeadMod&, int, ChRef);

// Every refusal: its message, the dialogue's note, then a blank error text
// in recovery mode or the non-interactive error with the trace otherwise;
// the table keeps its names.
TEST_F(HeaderChange, RefusalsInBothModes) {
    const struct {
        Dialogue dialogue;
        const char* name;
        int nent;
        std::vector<const char*> answers;
        const char* message;
        const char* note;
    } cases[] = {
        {TVCH, "TVCH  ", 0, {}, "There are no headers.", "(No header has been changed.)"},
        {TVCH, "TVCH  ", 4, {"xxab"}, "Enter the (new) header name you wish to change.",
         "(No header has been changed.)"},
        {TVCH, "TVCH  ", 4, {"qqqq"}, "Enter the (new) header name you wish to change.",
         "(No header has been changed.)"},
        {TVCH, "TVCH  ", 4, {"efgh"}, "new file, it is not possible to change it.", "(No header has been changed.)"},
        {TVCH, "TVCH  ", 4, {"ijkl"}, " which have not been deleted can be changed.", "(No header has been changed.)"},
        {TVCH, "TVCH  ", 4, {"abcd", "Mnop"}, "** Header 'Mnop' is the same as header number 4. **",
         "(No header has been changed.)"},
        {TVCH, "TVCH  ", 4, {"abcd", "ABCD"}, "** Header 'ABCD' is the same as header number 1. **",
         "(No header has been changed.)"},
        {TVCLN, "TVCLN ", 0, {}, "There are no headers.", "(No long name has been changed.)"},
        {TVCLN, "TVCLN ", 4, {"    "}, " This is not a valid header.", "(No long name has been changed.)"},
        {TVCLN, "TVCLN ", 4, {"qqqq"}, " Header not found.", "(No long name has been changed.)"},
        {TVCLN, "TVCLN ", 4, {"efgh"}, "file, it is not possible to change its associated long name.",
         "(No long name has been changed.)"},
        {TVCLN, "TVCLN ", 4, {"ijkl"}, "    'long name 3'.", "(No long name has been changed.)"},
        {TVELN, "TVELN ", 0, {}, "There are no headers.", nullptr},
        {TVELN, "TVELN ", 4, {"XXCR"}, " This is not a valid header.", nullptr},
        {TVELN, "TVELN ", 3, {"mnop"}, " Header not found.", nullptr},  // entry 4 not counted
    };
    for (bool recovery : {true, false}) {
        for (const auto& c : cases) {
            QVSREC(recovery);
            env.con.clear();
            env.con.input.assign(c.answers.begin(), c.answers.end());
            err = " ";
            c.dialogue(hm, c.nent, err);
            const std::string what = std::string(c.name) + " " + (c.answers.empty() ? "" : c.answers[0]);
            EXPECT_TRUE(shows(std::string(c.message) + "\n")) << what;
            if (c.note != nullptr) {
                EXPECT_TRUE(shows(std::string(c.note) + "\n")) << what;
            }
            if (recovery) {
                EXPECT_EQ(trim(err), "") << what;
            } else {
                EXPECT_EQ(trim(err), "E-INVALID INPUT IN NON-INTERACTIVE MODE") << what;
                EXPECT_TRUE(shows(std::string("(ERROR RETURN FROM ROUTINE: ") + c.name + ")")) << what;
            }
            EXPECT_TRUE(env.con.input.empty()) << what;
            for (int i = 1; i <= 4; ++i) {
                EXPECT_EQ(hm.newLongName(i).view().trimmed().sv(), "long name " + std::to_string(i)) << what;
                EXPECT_EQ(hm.newHeader(i).view().sv(), std::string("ABCDEFGHIJKLMNOP").substr((i - 1) * 4, 4)) << what;
            }
        }
    }
}

// The old file's entry wins over the added one with the same header; an
// entry in memory is changed when it is the only live one; eln shows every
// kind of match in turn.
TEST_F(HeaderChange, ChangesAndShows) {
    env.con.input.assign({"abcd", "WXYZ", "MNOP", "NEWX", "newx", "Its new long name"});
    TVCH(hm, 4, err);
    EXPECT_EQ(hm.newHeader(1).view().sv(), "WXYZ");
    EXPECT_TRUE(shows(" Changing header on old file.\n"));
    EXPECT_TRUE(shows("  New header number 1 is 'WXYZ'.\n"));
    TVCH(hm, 4, err);
    EXPECT_EQ(hm.newHeader(4).view().sv(), "NEWX");
    EXPECT_TRUE(shows(" This header is in memory.\n"));
    TVCLN(hm, 4, err);
    EXPECT_EQ(trim(err), "");
    EXPECT_EQ(trim(hm.newLongName(4)), "Its new long name");
    EXPECT_TRUE(env.con.input.empty());

    // A deleted and a written array and one in memory under one header.
    hm.newHeader(2) = "SAME";
    hm.newHeader(3) = "same";
    hm.newHeader(4) = "Same";
    env.con.clear();
    env.con.input.assign({"SAME"});
    TVELN(hm, 4, err);
    EXPECT_EQ(trim(err), "");
    const std::string text = env.con.text();
    const auto at = [&](const char* s) { return text.find(s); };
    EXPECT_LT(at("on the new file is"), at("'long name 2'"));
    EXPECT_LT(at("'long name 2'"), at("(deleted) header is"));
    EXPECT_LT(at("(deleted) header is"), at("'long name 3'"));
    EXPECT_LT(at("'long name 3'"), at("this header is:"));
    EXPECT_LT(at("this header is:"), at("'Its new long name'"));
}

}  // namespace
