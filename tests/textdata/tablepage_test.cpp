#include "textdata/tablepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "runctl/errtext.h"
#include "support/testenv.h"
#include "tabletest.h"
#include "textdata/table.h"

using namespace zv;

namespace {

class TablePageTest : public ::testing::Test {
protected:
    zvtest::TestEnv env;
    ErrText err;
    void SetUp() override { env.startState(); }

    int count(const std::string& what) const {
        return static_cast<int>(std::count_if(env.con.lines.begin(), env.con.lines.end(),
                                              [&](const std::string& l) { return l.find(what) != std::string::npos; }));
    }
};

TEST_F(TablePageTest, TemplateGroupsAndValueCodes) {
    CharTable values(200, 5);
    values[0] = "3";
    values[1] = "17";
    const int lengths[5] = {1, 2, 0, 1, 1};
    const std::string page = "Page 3 of Header Array 'ABCD'";
    struct Case {
        const char* tmpl;
        int width;
        std::string line;
    } cases[] = {
        {"%C(Page %1 of Header Array 'ABCD'%C)", 80, std::string((80 - page.size()) / 2, ' ') + page},
        {"%L(%1%L) left at the start", 80, "3 left at the start"},
        {"%L(Rows %2%L) and more", 80, "Rows 17 and more"},
        {"Left%R(right%R)", 20, "Left          right"},   // ends in the last column shown
        {"%R(Page %1%R)abcdefgh", 12, "abcdePage 3"},      // later text stops short of it
        {"%L(a%C(b%C)%L)", 11, "a    b"},                // centred inside a left group
        {"%C(%L(a%L)b%C)", 11, "%C(ab%C)"},             // openers are searched L, C, R
        {"%C(centre%C) tail", 20, " tail  centre"},         // centred over the line, tail after it
        {"50% off", 80, "50% off"},
        {"%9 stays, %3 is empty", 80, "%9 stays,  is empty"},
        {"%+2 and %-1 and %1x", 80, "17 and %-1 and %1x"},
        {"%C(abc", 80, "%C(abc"},   // no closer
        {"x%C(ab", 80, "x%C(ab"},   // too short to be a group
        {"%C(%C)x", 80, "x"},        // empty group
        {"abcdefghij", 6, "abcde"},  // cut to width - 1
    };
    for (const Case& c : cases) {
        CharTable lines(60, 1);
        lines[0].assign(ChView(std::string_view(c.tmpl)));
        env.con.clear();
        WRPARL(0, lines.view(), 1, 1, values.view(), 5, lengths, c.width, err);
        ASSERT_EQ(zvtest::trim(err), "");
        ASSERT_EQ(env.con.lines.size(), 1u);
        EXPECT_EQ(env.con.lines[0], " " + c.line) << c.tmpl;
    }
    // First after last: nothing; a range beyond the lines: refused.
    CharTable lines(60, 2);
    env.con.clear();
    WRPARL(0, lines.view(), 2, 1, values.view(), 5, lengths, 80, err);
    EXPECT_TRUE(env.con.lines.empty());
    WRPARL(0, lines.view(), 1, 3, values.view(), 5, lengths, 80, err);
    EXPECT_EQ(zvtest::trim(err), "E-Template lines outside their array");
}

// Pages at the terminal: the footer is the pause prompt; "n" ends pauses and
// footers, "f" ends the table.
class TerminalPages : public TablePageTest {
protected:
    TerminalPages() { tot.mode = 2; }
    zvtest::Templates tpl;
    TableRun run;
    PageOptions page;
    ErrText msg;
    // Row 40: its number in columns 6 to 10 of the label, the value in 11.
    const std::string lastRow = " " + std::string(5, ' ') + "   40" + std::string(7, ' ') + std::string(9, ' ') + "40";

    TotalsOptions tot;

    // rows values 1, 2, ...; or all 7 with `same`, shown in full up to
    // `identical` of them.
    void list(int rows, bool same = false, int identical = 2) {
        std::vector<std::int32_t> v(static_cast<std::size_t>(rows));
        for (int i = 0; i < rows; ++i) v[static_cast<std::size_t>(i)] = same ? 7 : i + 1;
        tpl.pages({"HEAD %1"});
        tpl.footers({"-- end of page %1 --"});
        page.length = 15;
        page.control = 1;
        run.pause = 1;
        NumberFormat fmt;
        fmt.identical = identical;
        WR2DMT("i", {}, v, rows, 1, rows, 1, 1, 1, page, tot, fmt, tpl.t, run, msg, MatrixLabels{}, SetTable{}, err);
        ASSERT_EQ(zvtest::trim(err), "");
    }
};

TEST_F(TerminalPages, NoMorePauses) {
    env.con.input = {"c", "c", "n"};
    list(40);
    EXPECT_TRUE(env.con.input.empty());
    EXPECT_EQ(count("-- end of page"), 2);  // before the second and third pause
    EXPECT_EQ(count("HEAD "), page.number);
    EXPECT_GE(page.number, 4);
    EXPECT_EQ(run.pause, 0);
    EXPECT_EQ(run.answer, 'c');
    EXPECT_EQ(tpl.t.footer.used, 0);
    EXPECT_EQ(env.con.lines.back(), lastRow);
}

TEST_F(TerminalPages, FinishEndsTheTable) {
    env.con.input = {"c", "f"};
    list(40);
    EXPECT_TRUE(env.con.input.empty());
    EXPECT_EQ(run.answer, 'f');
    EXPECT_EQ(count("-- end of page 1 --"), 1);
    EXPECT_EQ(count("HEAD "), 1);
    EXPECT_EQ(page.number, 2);
    EXPECT_EQ(std::count(env.con.lines.begin(), env.con.lines.end(), lastRow), 0);
}

// Held-back identical rows are shown in full at the block's end, with page
// checks between them; "f" there ends the table as anywhere else: the page
// number and lines used go back, and the caller's totals mode (the column
// totals of one column are not written).
TEST_F(TerminalPages, FinishWhileShowingIdenticalRows) {
    tot.mode = 1;
    page.used = 3;
    env.con.input = {"c", "f"};
    list(40, true, 100);
    EXPECT_TRUE(env.con.input.empty());
    EXPECT_EQ(run.answer, 'f');
    EXPECT_EQ(tot.mode, 1);
    EXPECT_EQ(page.number, 2);
    EXPECT_EQ(page.used, 11);  // page 1 full: its heading, block head and rows
    EXPECT_EQ(count("-- end of page 1 --"), 1);
    EXPECT_EQ(count("IDENTICAL"), 0);
    EXPECT_EQ(count("TOTALS"), 0);
}

}  // namespace
