/*
 * Tests WR7DMT, which writes a part of an integer ("i") or real ("r") array of seven dimensions as
 * a series of two-dimensional tables, shown at the terminal or written to an opened sequential
 * unit. The fixture holds every argument WR7DMT takes: page, totals and number options, work
 * storage, templates, run state and labels. Each test gets a fresh fixture with the run state
 * started and changes only the fields it needs. Checks count console lines, compare single lines
 * built by rowLine, read back the file written, or compare whole outputs with golden files.
 */
#include "textdata/table7d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "platform/numedit.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/unitpool.h"
#include "support/testenv.h"
#include "tabletest.h"

using namespace zv;

namespace {

using Dims = std::array<int, 7>;

class Table7dTest : public ::testing::Test {
protected:
    zvtest::TestEnv env;
    ErrText err;
    ErrText msg;
    zvtest::Templates tpl;
    TableRun run;
    PageOptions page;
    TotalsOptions tot;
    NumberFormat fmt;
    TableWork work;
    ArrayLabels noLabels;
    SetTable noSets;

    void SetUp() override { env.startState(); }

    // Integers 1, 2, 3 ... in array order.
    static std::vector<std::int32_t> count(const Dims& d) {
        // Unused dimensions have size 1, so the product is the element count; {4, 1, 3, 1, 1, 1,
        // 1} gives 12 values, 1 to 12.
        std::vector<std::int32_t> v(static_cast<std::size_t>(d[0] * d[1] * d[2] * d[3] * d[4] * d[5] * d[6]));
        std::iota(v.begin(), v.end(), 1);
        return v;
    }
    // Writes the whole array, with sizes equal to the dimensions and every start at 1, as integers
    // without labels or sets; nd is passed through as given.
    void ints(const Dims& dims, int nd = 0) {
        const auto v = count(dims);
        WR7DMT("i", {}, v, dims, dims, {1, 1, 1, 1, 1, 1, 1}, nd, work, page, tot, fmt, tpl.t, run, msg, noLabels,
               noSets, false, err);
    }
    // Counts the lines that contain what, so a heading repeated for each table is counted once per
    // table.
    int lines(const std::string& what) const {
        return static_cast<int>(std::count_if(env.con.lines.begin(), env.con.lines.end(),
                                              [&](const std::string& l) { return l.find(what) != std::string::npos; }));
    }
};

// A table row as shown at the terminal: the row number in columns 6 to 10
// of the label, then integers in 11 columns each.
std::string rowLine(int row, std::initializer_list<int> values) {
    // The label part is 1 + 5 + 5 + 7 = 18 characters. Each value takes 11 columns plus a blank,
    // and pop_back drops the blank after the last value.
    std::string s = " " + std::string(5, ' ') + plat::editInt(row, 5) + std::string(7, ' ');
    for (int v : values) s += plat::editInt(v, 11) + " ";
    s.pop_back();
    return s;
}

TEST_F(Table7dTest, RunningDimensionsGiveOneTable) {
    tot.mode = 2;
    // The second dimension has size 1 but the first and third run, so one table is expected with
    // heading (1-4, 1, 1-3). Row 4 holds 4 + 4 * (k - 1), that is 4, 8 and 12.
    ints({4, 1, 3, 1, 1, 1, 1});
    ASSERT_EQ(zvtest::trim(err), "");
    EXPECT_EQ(lines(" Next submatrix contains numbers from (1-4, 1, 1-3)"), 1);
    EXPECT_EQ(lines("COLUMN"), 1);
    EXPECT_EQ(env.con.lines.back(), rowLine(4, {4, 8, 12}));
    EXPECT_EQ(tpl.t.block.used, 0);  // the caller's count again
    EXPECT_EQ(tpl.block[0].trimmedSize(), 50u);

    env.con.clear();
    // A single element: no submatrix heading is expected, yet one column heading and row 1 are.
    ints({1, 1, 1, 1, 1, 1, 1});
    ASSERT_EQ(zvtest::trim(err), "");
    EXPECT_EQ(lines("Next submatrix"), 0);
    EXPECT_EQ(lines("COLUMN"), 1);
    EXPECT_EQ(env.con.lines.back(), rowLine(1, {1}));
}

TEST_F(Table7dTest, SeveralTablesAndRowNumbers) {
    // A part of a 3 x 2 x 3 array through work storage: rows 2-3, columns
    // 1-2, planes 2-3: two tables, rows numbered by their positions.
    const Dims dims{3, 2, 3, 1, 1, 1, 1};
    const auto v = count(dims);
    // Four integers of work storage, enough for one 2 by 2 table of the part.
    std::vector<std::int32_t> w(4);
    work.use = true;
    work.ints = w;
    work.intName = "MMWORK";
    tot.mode = 2;
    WR7DMT("i", {}, v, dims, {2, 2, 2, 1, 1, 1, 1}, {2, 1, 2, 1, 1, 1, 1}, 0, work, page, tot, fmt, tpl.t, run, msg,
           noLabels, noSets, false, err);
    ASSERT_EQ(zvtest::trim(err), "");
    EXPECT_EQ(lines("Next submatrix contains numbers from (2-3, 1-2, 2)"), 1);
    EXPECT_EQ(lines("Next submatrix contains numbers from (2-3, 1-2, 3)"), 1);
    EXPECT_EQ(lines("COLUMN"), 2);
    // Plane 3, row 3: 3 + 12 and 3 + 3 + 12.
    EXPECT_EQ(env.con.lines.back(), rowLine(3, {15, 18}));
    // After the call the totals options are expected to hold the part's first row and column, 2
    // and 1.
    EXPECT_EQ(tot.firstRow, 2);
    EXPECT_EQ(tot.firstColumn, 1);
}

// Page control per table: caller's value, tables, form feeds, footers, the
// control left in the page options.
TEST_F(Table7dTest, PageControlOfSeveralTables) {
    struct Case {
        int planes, control, formFeeds, footers, left;
    } cases[] = {
        {3, 1, 1, 0, 0},
        {1, 2, 1, 1, 3},
        {3, 2, 0, 1, 2},
        {3, 3, 1, 1, 2},
    };
    for (const Case& c : cases) {
        int unit = 0;
        // Each case opens a new file on a new unit and resets the page options, so only the page
        // control differs between cases; the unit is closed with "keep" before the file is read.
        QVUNIT("new", unit, err);
        int recl = 0;
        bool opened = false;
        OPSEQ(unit, "pc.txt", "new", "formatted", 80, recl, opened, err);
        ASSERT_TRUE(opened);
        tpl.footers({"FOOT"});
        page = PageOptions{};
        page.control = c.control;
        run.unit = unit;
        ints({2, 2, c.planes, 1, 1, 1, 1});
        ASSERT_EQ(zvtest::trim(err), "");
        CLSEQ(unit, "keep", err);
        const std::string text = env.readFile("pc.txt");
        EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), c.formFeeds) << c.control;
        int footers = 0;
        // Counts every occurrence of FOOT, searching again from one past each hit.
        for (std::size_t p = text.find("FOOT"); p != std::string::npos; p = text.find("FOOT", p + 1)) ++footers;
        EXPECT_EQ(footers, c.footers) << c.control;
        EXPECT_EQ(page.control, c.left);
    }
}

// Each case must be refused with no column heading written and the template block count unchanged.
// Only the two header errors are expected in msg as well. The last case needs 2 * 2 = 4 values of
// work storage but small holds 3.
TEST_F(Table7dTest, BadCallsAreRefused) {
    const Dims one{1, 1, 1, 1, 1, 1, 1};
    const Dims dims{2, 2, 1, 1, 1, 1, 1};
    const auto v = count(dims);
    std::vector<std::int32_t> small(3);
    CharTable shortLines(60, 3);
    struct Case {
        Dims sizes, starts;
        bool useWork;
        int blockUsed;
        bool shortBlock;
        const char* text;
        bool toMessage;
    } cases[] = {
        {{2, 3, 1, 1, 1, 1, 1}, one, true, 0, false, "E-Check failure on inputs", false},
        {{2, 2, -1, 1, 1, 1, 1}, one, true, 0, false, "E-Check failure on inputs", false},
        {{1, 1, 1, 1, 1, 1, 1}, {3, 1, 1, 1, 1, 1, 1}, true, 0, false, "E-Check failure on inputs", false},
        {dims, one, true, 5, false, "E-Too many matrix headers already defined", true},
        {dims, one, true, 0, true, "E-Matrix headers too short", true},
        {{1, 2, 1, 1, 1, 1, 1}, one, false, 0, false, "E-USEWK problem", false},
        {dims, one, true, 0, false, "E-Parameter value problem", false},  // 4 values, room for 3
    };
    for (const Case& c : cases) {
        // Both texts are reset to one blank so each case's error stands alone.
        err = " ";
        msg = " ";
        work.use = c.useWork;
        work.ints = small;
        work.intName = "MMWORK";
        tpl.t.block.used = c.blockUsed;
        tpl.t.block.lines = c.shortBlock ? shortLines.list() : tpl.block.list();
        env.con.clear();
        WR7DMT("i", {}, v, dims, c.sizes, c.starts, 0, work, page, tot, fmt, tpl.t, run, msg, noLabels, noSets, false, err);
        EXPECT_EQ(zvtest::trim(err), c.text);
        EXPECT_EQ(zvtest::trim(msg), c.toMessage ? c.text : "") << c.text;
        EXPECT_EQ(lines("COLUMN"), 0) << c.text;
        EXPECT_EQ(tpl.t.block.used, c.blockUsed);
    }
    // The values must hold the whole array.
    err = " ";
    // A 3 by 2 array needs 6 values, but v holds only the 4 of a 2 by 2 array.
    const Dims big{3, 2, 1, 1, 1, 1, 1};
    WR7DMT("i", {}, v, big, big, one, 0, TableWork{}, page, tot, fmt, tpl.t, run, msg, noLabels, noSets, false, err);
    EXPECT_EQ(zvtest::trim(err), "E-Check failure on inputs");
    err = " ";
    WR7DMT("x", {}, v, dims, dims, one, 0, TableWork{}, page, tot, fmt, tpl.t, run, msg, noLabels, noSets, false, err);
    EXPECT_EQ(zvtest::trim(err), "E-Unexpected DTYPE");
}

// A labelled 3-dimensional array at the terminal.
TEST_F(Table7dTest, LabelledArray) {
    // The sets are REG with north and south, COM with three names and SRC with dom and imp. The
    // offsets 1, 3 and 6 point to their first names, and the dimensions 2, 3 and 2 match the set
    // sizes.
    CharTable setNames(12, 3), kinds(1, 3), names(12, 7);
    setNames[0] = "REG";
    setNames[1] = "COM";
    setNames[2] = "SRC";
    for (std::size_t i = 0; i < 3; ++i) kinds[i] = "k";
    const char* el[] = {"north", "south", "food", "manufactures", "services", "dom", "imp"};
    for (std::size_t i = 0; i < 7; ++i) names[i] = ChView(std::string_view(el[i]));
    const int offsets[3] = {1, 3, 6};
    SetTable sets{3, setNames.view(), kinds.view(), offsets, 7, names.view()};
    ArrayLabels lab;
    lab.on = true;
    lab.coefficient = "SALES";
    lab.sets = {1, 2, 3, 0, 0, 0, 0};
    const Dims dims{2, 3, 2, 1, 1, 1, 1};
    std::vector<float> v(12);
    // The values are 0, 0.5, 1.0 up to 5.5 in array order.
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = 0.5f * static_cast<float>(i);
    fmt.width = 9;
    fmt.decimals = 2;
    tpl.blocks({"Array SALES"});
    run.onceOnly = 1;
    run.firstBlock = 1;
    WR7DMT("r", v, {}, dims, dims, {1, 1, 1, 1, 1, 1, 1}, 3, work, page, tot, fmt, tpl.t, run, msg, lab, sets, false, err);
    ASSERT_EQ(zvtest::trim(err), "");
    // One template block line is expected to be counted as used, and the first-block value to stay
    // 1.
    EXPECT_EQ(tpl.t.block.used, 1);
    EXPECT_EQ(run.firstBlock, 1);
    zvtest::expectGolden("table_labelled.txt", env.con.text());
}

// A 3-dimensional array written to a print file: page headings, footers,
// form feeds, padding, blocks of columns and totals.
TEST_F(Table7dTest, PagedPrintFile) {
    int unit = 0;
    QVUNIT("new", unit, err);
    int recl = 0;
    bool opened = false;
    OPSEQ(unit, "print.txt", "new", "formatted", 80, recl, opened, err);
    ASSERT_TRUE(opened);

    // 7 * 8 * 2 = 112 reals. Element (i, j, k) sits at k * 56 + j * 7 + i and holds (100k + 10 row
    // + j) / 4; for example i = 4, j = 5, k = 0 uses row 2 and gives 25 / 4 = 6.25, the same as
    // rows 3 and 4.
    const Dims dims{7, 8, 2, 1, 1, 1, 1};
    std::vector<float> v(112);
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 7; ++i) {
                // Rows 3 to 5 of the first plane are alike.
                const int row = (k == 0 && i >= 2 && i <= 4) ? 2 : i;
                v[static_cast<std::size_t>(k * 56 + j * 7 + i)] = static_cast<float>(100 * k + 10 * row + j) / 4.0f;
            }
    tpl.pages({"%C(Page %1 of Header Array 'TEST'%C)"});
    tpl.footers({"%R(- %1 -%R)"});
    tpl.blocks({"Real array TEST"});
    run.unit = unit;
    run.onceOnly = 1;
    run.firstBlock = 1;
    page.length = 20;
    page.control = 3;
    fmt.width = 9;
    fmt.decimals = 2;
    fmt.identical = 1;
    WR7DMT("r", v, {}, dims, dims, {1, 1, 1, 1, 1, 1, 1}, 0, work, page, tot, fmt, tpl.t, run, msg, noLabels, noSets,
           false, err);
    ASSERT_EQ(zvtest::trim(err), "");
    CLSEQ(unit, "keep", err);
    const std::string text = env.readFile("print.txt");
    zvtest::expectGolden("table_print.txt", text);

    // One page per form feed, each ended by its footer.
    std::vector<std::string> pages;
    // Each page runs from one form feed up to the next or to the end of the text; anything before
    // the first form feed is not part of a page.
    for (std::size_t p = text.find('\f'); p != std::string::npos;) {
        const std::size_t q = text.find('\f', p + 1);
        pages.push_back(text.substr(p, q == std::string::npos ? std::string::npos : q - p));
        p = q;
    }
    ASSERT_GE(pages.size(), 2u);
    // The page number left in the options is expected to equal the number of pages written.
    EXPECT_EQ(page.number, static_cast<int>(pages.size()));
    for (std::size_t k = 0; k < pages.size(); ++k) {
        // Page k + 1 must end with its own footer "- k+1 -" followed by a carriage return and a
        // line feed.
        const std::string foot = "- " + std::to_string(k + 1) + " -\r\n";
        EXPECT_EQ(pages[k].substr(pages[k].size() - foot.size()), foot);
    }
}

}  // namespace
