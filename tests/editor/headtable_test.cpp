// The header table: lookup among headers, the check of a header for a new
// array, growth; and the tasks that work on the table alone (delete and
// restore, the listing with its pauses).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/deleterestore.h"
#include "editor/headtable.h"
#include "editor/listings.h"
#include "runctl/errtext.h"
#include "runctl/runstate.h"
#include "support/testenv.h"

namespace {

using namespace zv;

// A table of entries given as "OLDH NEWH s" (old header, new header, status).
void fill(HeadMod& hm, const std::vector<std::string>& entries, int nold) {
    // Allocation errors land in this local text and are not checked. Taking the larger of 1 and
    // the count means an empty list still allocates a table with room for one entry.
    ErrText err;
    allocateHeadTable(hm, std::max<int>(1, static_cast<int>(entries.size())), err);
    // Each entry string is read by fixed columns: 0 to 3 give the old header, 5 to 8 the new one,
    // and column 10 the status. For example, "ABCD ABCD d" gives old ABCD, new ABCD and status
    // 'd'.
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const int i = static_cast<int>(k) + 1;
        hm.oldHeader(i) = ChView(entries[k].substr(0, 4));
        hm.newHeader(i) = ChView(entries[k].substr(5, 4));
        hm.status(i) = entries[k][10];
        hm.dataType(i) = "2R";
        // Entry i gets first size i + 1 (entry 1 gets 2, entry 10 gets 11). This lets the growth
        // test see that the sizes moved along with their entries.
        hm.oldSizes(i)[0] = hm.newSizes(i)[0] = static_cast<int>(k) + 2;
    }
    // The first nold entries count as the old file's. Any after them count as added in memory.
    hm.NOLDHD = nold;
    hm.NHDTAB = static_cast<int>(entries.size());
}

struct HeaderTable : ::testing::Test {
    zvtest::TestEnv env;
    ErrText err;
    HeadMod hm;
    void SetUp() override { env.startState(); }
};

TEST_F(HeaderTable, LookupCountsMatchesByStatusIgnoringCase) {
    fill(hm, {"ABCD ABCD d", "EFGH EFGH o", "XYZW ABCD n"}, 2);
    HeaderMatches m;
    // Entries 1 to 3 are searched. "abcd" matches entry 1 (deleted) and entry 3, whose new header
    // is ABCD (written). That gives two matches, one of each kind, and IPOS names the written
    // entry 3. Each match writes its own line.
    TVFHS("abcd", hm.MMHEAD, hm.NEWHDR.view(), 1, 3, hm.HDSTAT.view(), true, m, err);
    EXPECT_TRUE(m.VALID);
    EXPECT_EQ(m.NMATCH, 2);
    EXPECT_EQ(m.NDEL, 1);
    EXPECT_EQ(m.NNEW, 1);
    EXPECT_EQ(m.IPOS, 3);
    EXPECT_EQ(env.con.text(), "  It has been deleted.\n  It is on the new file.\n");
    // These two headers are refused as invalid, and nothing is written.
    for (ChView h : {ChView("xXcr"), ChView("    ")}) {
        env.con.clear();
        TVFHS(h, hm.MMHEAD, hm.NEWHDR.view(), 1, 3, hm.HDSTAT.view(), true, m, err);
        EXPECT_FALSE(m.VALID);
        EXPECT_TRUE(env.con.text().empty());
    }
}

TEST_F(HeaderTable, NewHeaderMayReuseOnlyADeletedArraysHeader) {
    fill(hm, {"ABCD ABCD d", "EFGH EFGH o"}, 2);
    bool ok = false;
    // The only entry carrying "abcd" is the deleted entry 1. The header is accepted, but the clash
    // and the deletion are still reported.
    TNWHD("abcd", hm.MMHEAD, 2, hm.NEWHDR.view(), ok, hm.HDSTAT.view(), err);
    EXPECT_TRUE(ok);
    EXPECT_NE(env.con.text().find("** Header 'abcd' is the same as header number 1. **"), std::string::npos);
    EXPECT_NE(env.con.text().find("This array has been deleted."), std::string::npos);
    // EFGH is carried by a live old-file entry, so it is refused.
    TNWHD("EFGH", hm.MMHEAD, 2, hm.NEWHDR.view(), ok, hm.HDSTAT.view(), err);
    EXPECT_FALSE(ok);
    // A refusal here leaves the error text blank, so the caller's run goes on.
    TNWHD("XXab", hm.MMHEAD, 0, hm.NEWHDR.view(), ok, hm.HDSTAT.view(), err);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(err.blank());
}

TEST_F(HeaderTable, GrowthKeepsTheEntries) {
    std::vector<std::string> e;
    for (int i = 0; i < 10; ++i) e.push_back("H00" + std::to_string(i) + " N00" + std::to_string(i) + " o");
    fill(hm, e, 10);
    // Growing by 10 raises the capacity from 10 to 20. The per-entry storage then holds 22
    // entries. The used count and every entry's header and sizes are kept.
    HDINC(hm, 10, err);
    EXPECT_EQ(hm.MMHEAD, 20);
    EXPECT_EQ(hm.OLDHDR.count(), 22u);
    EXPECT_EQ(hm.NHDTAB, 10);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(hm.newHeader(i).str(), "N00" + std::to_string(i - 1));
        EXPECT_EQ(hm.oldSizes(i)[0], i + 1);
    }
}

// Restoring an array whose new header another array has taken in the
// meantime: a replacement header is asked for; one that a live old-file
// array or a written array carries is refused, one that only a deleted array
// carries is accepted.
TEST_F(HeaderTable, RestoreWithATakenHeaderAsksForAnother) {
    EditorRun run;
    run.OLDOPN = true;
    // Entry 1 is the deleted AAAA, and added entry 4 has since taken AAAA. Entry 2 is a live
    // old-file BBBB, entry 3 a deleted CCCC, and entry 5 an added DDDD.
    fill(run.headmod, {"AAAA AAAA d", "BBBB BBBB o", "CCCC CCCC d", "(TM) AAAA n", "(TM) DDDD n"}, 3);
    // The answers are: pick "aaaa", then offer "bbbb" (refused, live old-file array), "dddd"
    // (refused, added array), then "cccc" (accepted, only a deleted array carries it). The blank
    // answer ends the task.
    env.con.input = {"aaaa", "bbbb", "dddd", "cccc", ""};
    run.headmod.status(3) = 'd';
    TVDARA(run, "ra  ", err);
    EXPECT_TRUE(err.blank());
    EXPECT_EQ(run.headmod.status(1), 'o');
    EXPECT_EQ(run.headmod.newHeader(1).str(), "cccc");
    const std::string text = env.con.text();
    const auto at = [&](const std::string& s) { return text.find(s); };
    EXPECT_LT(at("An array with new header 'AAAA' has already been added to the"),
              at("Another (undeleted) array with new header 'bbbb' is on the old"));
    EXPECT_LT(at("Another (undeleted) array with new header 'bbbb'"), at("new header 'dddd' has already been added"));
    EXPECT_LT(at("new header 'dddd' has already been added"), at("Header restored to old file."));
    EXPECT_NE(at("The old header is 'AAAA', the new header is 'cccc'."), std::string::npos);
}

TEST_F(HeaderTable, RestoreGivenUpLeavesTheArrayDeleted) {
    EditorRun run;
    run.OLDOPN = true;
    fill(run.headmod, {"AAAA AAAA d", "(TM) AAAA n"}, 1);
    // "AAAA" picks entry 1. The first blank answer gives up the replacement header, and the second
    // ends the task. No message about the restore is written either way.
    env.con.input = {"AAAA", "", ""};
    TVDARA(run, "ra  ", err);
    EXPECT_TRUE(err.blank());
    EXPECT_EQ(run.headmod.status(1), 'd');
    EXPECT_EQ(env.con.text().find("Header restored"), std::string::npos);
    EXPECT_EQ(env.con.text().find("Header not restored"), std::string::npos);
}

TEST_F(HeaderTable, DeleteFindsArraysByTheirOldHeader) {
    EditorRun run;
    run.OLDOPN = true;
    fill(run.headmod, {"AAAA ZZZZ o", "BBBB BBBB n"}, 2);
    // Deleting looks arrays up by old header. So "zzzz" (only a new header) and "bbbb" (status
    // 'n') delete nothing. "aaaa" deletes entry 1, and the blank answer ends the task.
    env.con.input = {"zzzz", "bbbb", "aaaa", ""};
    TVDARA(run, "da  ", err);
    EXPECT_EQ(run.headmod.status(1), 'd');
    EXPECT_EQ(run.headmod.status(2), 'n');
    QVSREC(false);
    env.con.input = {"bbbb"};
    // The answer refused above becomes an error once recovery mode is off.
    TVDARA(run, "da  ", err);
    EXPECT_EQ(zvtest::trim(err), "E-INVALID INPUT IN NON-RECOVERY MODE");
}

TEST_F(HeaderTable, ListingPausesAfterTwentyLinesAndStopsAtF) {
    std::vector<std::string> e;
    for (int i = 0; i < 40; ++i) {
        // The zero padding keeps every header at four characters: H000 to H039.
        const std::string h = "H" + std::string(i < 10 ? "00" : "0") + std::to_string(i);
        e.push_back(h + " " + h + " o");
    }
    fill(hm, e, 40);
    // With screen mode on, the listing pauses after 20 lines. The answer "F" at the first pause
    // stops it, so entry 18 is the last entry shown.
    QVSSCN(true);
    env.con.input = {"F"};
    TVLH(hm, hm.NHDTAB, 7, "a", err);
    EXPECT_TRUE(err.blank());
    const std::string text = env.con.text();
    EXPECT_NE(text.find("   18 H017 H017"), std::string::npos);
    EXPECT_EQ(text.find("   19 H018 H018"), std::string::npos);
    EXPECT_NE(text.find("---> (or   f   and Carriage_Return to FINISH  display)"), std::string::npos);
}

// One blank line parts the old file's entries from the added ones, also when
// the first added entry is not among those listed.  Each case: the mode, the
// header asked for (mode o), and the lines after the heading, "-" standing
// for a blank line, "N" for entry N.
TEST_F(HeaderTable, ListingPartsOldAndAddedEntriesByABlankLine) {
    struct Case {
        std::string_view mode;
        std::string header;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {"a", "", {"1", "2", "-", "3", "4", "5", "-"}},
        {"o", "abcd", {"1", "-", "5", "-"}},
        {"o", "efgh", {"-", "3", "-"}},
    };
    for (const Case& c : cases) {
        // The table is filled again for each case. Entry 1 is a deleted ABCD and entry 2 a live
        // WXYZ, both from the old file. Entries 3 to 5 are added: EFGH, IJKL and a second ABCD.
        fill(hm, {"ABCD ABCD d", "WXYZ WXYZ o", "(TM) EFGH n", "(TM) IJKL n", "(TM) ABCD n"}, 2);
        env.con.clear();
        env.con.input = {c.header};
        TVLH(hm, hm.NHDTAB, 7, ChView(c.mode), err);
        ASSERT_TRUE(err.blank()) << c.mode << c.header;
        const auto& lines = env.con.lines;
        std::size_t k = 0;
        while (k < lines.size() && lines[k].find("CHANGE?") == std::string::npos) ++k;
        std::vector<std::string> got;
        // Skipping two lines passes the heading line that holds "CHANGE?" and the line after it.
        for (k += 2; k < lines.size(); ++k) {
            const std::string& line = lines[k];
            const bool blank = line.find_first_not_of(' ') == std::string::npos;
            // The entry number is read from the first five columns, for example "    1 ABCD" gives
            // 1.
            got.push_back(blank ? "-" : std::to_string(std::stoi(line.substr(0, 5))));
        }
        EXPECT_EQ(got, c.want) << c.mode << " " << c.header;
    }
}

TEST_F(HeaderTable, SizeColumnsAndChangeMark) {
    fill(hm, {"AAAA AAAA o", "BBBB BBBB o", "CCCC CCCC o"}, 3);
    hm.oldSizes(1)[0] = 2;
    hm.oldSizes(1)[1] = 3;
    hm.newSizes(1)[0] = 2;
    hm.newSizes(1)[1] = 3;
    hm.newSizes(1)[2] = 4;
    // The second size of entry 2 is set to 0 (its first is 3 from fill). Both columns then show
    // 3x0, and the unchanged sizes give "no".
    hm.oldSizes(2)[1] = hm.newSizes(2)[1] = 0;
    hm.dataType(3) = "RE";
    for (int k = 0; k < 7; ++k) hm.oldSizes(3)[k] = hm.newSizes(3)[k] = 1000 + k;
    // Entry 1's new sizes 2x3x4 differ from the old 2x3, so it is marked YES.
    TVLH(hm, 3, 7, "a", err);
    const std::string text = env.con.text();
    EXPECT_NE(text.find("    1 AAAA AAAA On old file real  2x3                  2x3x4                YES"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("    2 BBBB BBBB On old file real  3x0                  3x0                  no"),
              std::string::npos);
    // Split after the last "x" within the first 18 characters.
    EXPECT_NE(text.find("  1000x1001x1002x      1000x1001x1002x      no"), std::string::npos) << text;
    // "1000x1001x1002x" is 15 characters, and adding "1003x" would make 20. So the rest of entry
    // 3's sizes goes on a next line, indented 34 columns to sit under the size columns.
    EXPECT_NE(text.find("\n" + std::string(34, ' ') + "1003x1004x1005x1006  1003x1004x1005x1006\n"),
              std::string::npos);
}

}  // namespace
