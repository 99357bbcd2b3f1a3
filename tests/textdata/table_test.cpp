#include "textdata/table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "runctl/errtext.h"
#include "support/testenv.h"
#include "tabletest.h"

using namespace zv;

namespace {

std::string rtrim(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

class TableTest : public ::testing::Test {
protected:
    zvtest::TestEnv env;
    ErrText err;
    ErrText msg;
    zvtest::Templates tpl;
    TableRun run;
    SetTable noSets;
    MatrixLabels noLabels;

    void SetUp() override { env.startState(); }

    // Writes an integer matrix (given row by row) at the terminal and returns
    // what was shown.
    std::string ints(int nr, int nc, const std::vector<int>& byRow, int mode, int width = 80, int identical = 2) {
        std::vector<std::int32_t> v(static_cast<std::size_t>(nr * nc));
        for (int r = 0; r < nr; ++r)
            for (int c = 0; c < nc; ++c) v[static_cast<std::size_t>(c * nr + r)] = byRow[static_cast<std::size_t>(r * nc + c)];
        PageOptions page;
        page.width = width;
        TotalsOptions tot;
        tot.mode = mode;
        NumberFormat fmt;
        fmt.identical = identical;
        env.con.clear();
        WR2DMT("i", {}, v, nr, nc, nr, nc, 1, 1, page, tot, fmt, tpl.t, run, msg, noLabels, noSets, err);
        EXPECT_EQ(zvtest::trim(err), "");
        EXPECT_EQ(tot.mode, mode);  // the caller's mode is put back
        return env.con.text();
    }
};

// The edit of one value in a table line, after a 17-character label.
TEST_F(TableTest, NumberFormats) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float v;
        int w, d;
        const char* field;
    } cases[] = {
        {3.14159f, 9, 2, "     3.14"},
        {2.675f, 9, 2, "     2.67"},      // the float lies below 2.675
        {-0.5f, 9, 2, "    -0.50"},
        {0.0f, 9, 2, "     0.0*"},        // exact zero: last digit marked
        {-0.0f, 9, 2, "     0.0*"},
        {0.0f, 6, 0, "    0.*"},          // no decimals: the blank after it marked
        {1.5e-10f, 9, 2, "     0.00"},    // not zero: unmarked
        {999998.0f, 9, 2, "999998.00"},   // just below 10**6 - 1: fixed
        {999999.0f, 9, 2, " 0.10E+07"},   // equal to it: general form
        {-99999.0f, 9, 2, "-99999.00"},
        {-100000.0f, 9, 2, "-0.10E+06"},
        {1.0e20f, 9, 2, " 0.10E+21"},
        {123456.7f, 12, 6, " 123457."},   // general form, fixed with four blanks
        {0.1f, 12, 6, "    0.100000"},
        {nan, 9, 2, "      NaN"},
        {inf, 9, 2, "      Inf"},
        {-inf, 9, 2, "     -Inf"},
    };
    for (const Case& c : cases) {
        env.con.clear();
        const float v[1] = {c.v};
        WR2D1R("r", 0, c.d, c.w, "LBL", v, {}, 1, err);
        ASSERT_EQ(zvtest::trim(err), "");
        ASSERT_EQ(env.con.lines.size(), 1u);
        EXPECT_EQ(env.con.lines[0], rtrim(" LBL              " + std::string(c.field))) << c.v;
    }
    // Integers take 11 columns; 64-bit totals that do not fit show asterisks.
    env.con.clear();
    const std::int64_t iv[3] = {42, std::numeric_limits<std::int32_t>::min(), 1000000000000LL};
    WR2D1R("i", 0, 0, 11, " ", {}, iv, 3, err);
    ASSERT_EQ(zvtest::trim(err), "");
    EXPECT_EQ(env.con.lines.at(0), "                           42 -2147483648 ***********");

    // A field wider than 39 is refused.
    const float v[1] = {1.0f};
    WR2D1R("r", 0, 2, 40, " ", v, {}, 1, err);
    EXPECT_EQ(zvtest::trim(err), "E-VALWID problem");
}

TEST_F(TableTest, RowLabels) {
    CharTable kinds(1, 1), names(12, 1200);
    kinds[0][0] = 'k';
    for (std::size_t i = 0; i < names.count(); ++i) names[i] = "Agriculture1";
    const int offsets[1] = {1};
    SetTable sets;
    sets.nsets = 1;
    sets.kinds = kinds.view();
    sets.offsets = offsets;
    sets.nelems = 1200;
    sets.elements = names.view();
    struct Case {
        int row, set, element;
        bool labels;
        const char* label;
    } cases[] = {
        {7, 0, 0, false, "         7"},
        {7, 1, 0, false, "         7"},
        {12, 1, 0, true, "  12 Agriculture1"},
        {1000, 1, 0, true, " 1000 Agricultu.."},
        {12, 1, 3, true, "        12"},  // one element of the set: not labelled
    };
    for (const Case& c : cases) {
        Chars<17> label("junk");
        WR2DRS(label, c.row, c.set, c.element, c.labels, sets, err);
        ASSERT_EQ(zvtest::trim(err), "");
        EXPECT_EQ(label.str(), (std::string(c.label) + std::string(17, ' ')).substr(0, 17)) << c.row;
    }
    Chars<17> label;
    WR2DRS(label, 1201, 1, 0, true, sets, err);
    EXPECT_EQ(zvtest::trim(err), "E-Bad element position");
    err = " ";
    WR2DRS(label, 0, 0, 0, false, sets, err);
    EXPECT_EQ(zvtest::trim(err), "E-ROWINT problem");
}

// Totals modes on a 3 by 2 integer matrix, the mode changes for a single
// row or column, the extra block of row totals, and real totals.
TEST_F(TableTest, TotalsModes) {
    const std::vector<int> m = {11, 12, 21, 22, 31, 32};
    std::string out;
    for (int mode = 1; mode <= 5; ++mode) out += "== mode " + std::to_string(mode) + "\n" + ints(3, 2, m, mode);
    out += "== mode 1, one column per block\n" + ints(3, 2, m, 1, 40);
    out += "== mode 1, one row\n" + ints(1, 2, {5, 6}, 1);
    out += "== mode 1, 1 x 1\n" + ints(1, 1, {5}, 1);
    const int big = std::numeric_limits<std::int32_t>::max();
    out += "== integer totals in 64 bits\n" + ints(2, 2, {big, 1, big, 1}, 1);

    const float r[4] = {1.5f, 0.0f, -2.25f, 0.0f};
    PageOptions page;
    TotalsOptions tot;
    NumberFormat fmt;
    fmt.width = 9;
    fmt.decimals = 2;
    env.con.clear();
    WR2DMT("r", r, {}, 2, 2, 2, 2, 1, 1, page, tot, fmt, tpl.t, run, msg, noLabels, noSets, err);
    ASSERT_EQ(zvtest::trim(err), "");
    out += "== reals, mode 1\n" + env.con.text();

    env.con.clear();
    WR2DMT("r", r, {}, 2, 2, 0, 2, 1, 1, page, tot, fmt, tpl.t, run, msg, noLabels, noSets, err);
    out += "== no rows\n" + env.con.text();
    zvtest::expectGolden("table_totals.txt", out);
}

// Runs of identical rows, by threshold and block kind.
TEST_F(TableTest, IdenticalRows) {
    const std::vector<int> m = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3};
    std::string out;
    for (int t : {0, 1, 2, 3})
        out += "== threshold " + std::to_string(t) + "\n" + ints(6, 2, m, 2, 80, t);
    out += "== a run at the end of a block, before the totals\n" + ints(3, 2, {1, 2, 3, 4, 3, 4}, 4, 80, 1);
    out += "== equal row totals, different values\n" + ints(2, 2, {1, 2, 2, 1}, 5, 80, 1);
    out += "== row totals only: equal totals\n" + ints(2, 2, {1, 2, 2, 1}, 3, 80, 1);
    zvtest::expectGolden("table_identical.txt", out);
}

TEST_F(TableTest, OptionsAreNormalised) {
    const std::int32_t v[2] = {1, 2};
    PageOptions page{14, 39, -3, 7, -1, 0};
    TotalsOptions tot{9, 0, -4, 5};
    NumberFormat fmt{2, -1, 7, -1, 9};
    WR2DMT("i", {}, v, 2, 1, 2, 1, 1, 1, page, tot, fmt, tpl.t, run, msg, noLabels, noSets, err);
    ASSERT_EQ(zvtest::trim(err), "");
    EXPECT_EQ(page.length, 15);
    EXPECT_EQ(page.width, 40);
    EXPECT_EQ(page.number, 0);
    EXPECT_EQ(page.control, 0);
    EXPECT_EQ(page.used, 8);  // blank, two column lines, two rows, column totals (3)
    EXPECT_EQ(page.keep, 2);
    EXPECT_EQ(tot.mode, 1);
    EXPECT_EQ(tot.firstRow, 1);
    EXPECT_EQ(tot.firstColumn, 1);
    EXPECT_EQ(tot.one, 1);
    EXPECT_EQ(fmt.width, 3);
    EXPECT_EQ(fmt.decimals, 0);
    EXPECT_EQ(fmt.oneOrTwo, 1);
    EXPECT_EQ(fmt.identical, 2);
    EXPECT_EQ(fmt.zeroOrOne, 1);
}

TEST_F(TableTest, BadCallsAreRefused) {
    const std::int32_t v[6] = {1, 2, 3, 4, 5, 6};
    struct Case {
        int dim1, dim2, nr, nc, sr, sc, length, width, set;
        const char* text;
    } cases[] = {
        {0, 2, 1, 1, 1, 1, 60, 80, 0, "E - Array dimensions non positive"},
        {3, 2, -1, 1, 1, 1, 60, 80, 0, "E - Sub array dimensions non positive"},
        {3, 2, 1, 1, 0, 1, 60, 80, 0, "E - Start positions non positive"},
        {3, 2, 2, 2, 2, 2, 60, 80, 0, "E - End positions outside array bounds"},
        {3, 3, 1, 1, 1, 1, 60, 80, 0, "E - Array dimensions exceed the values given"},
        {3, 2, 3, 2, 1, 1, 15, 80, 0, "E-Page length too small"},
        {3, 2, 3, 2, 1, 1, 60, 80, 2, "E-Bad SETNO"},
    };
    CharTable kinds(1, 1);
    kinds[0][0] = 'k';
    const int offsets[1] = {1};
    SetTable sets;
    sets.nsets = 1;
    sets.kinds = kinds.view();
    sets.offsets = offsets;  // no element names at all
    for (const Case& c : cases) {
        err = " ";
        msg = " ";
        PageOptions page;
        page.length = c.length;
        page.keep = 14;
        TotalsOptions tot;
        NumberFormat fmt;
        MatrixLabels lab;
        lab.on = c.set != 0;
        lab.rowSet = c.set;
        env.con.clear();
        WR2DMT("i", {}, v, c.dim1, c.dim2, c.nr, c.nc, c.sr, c.sc, page, tot, fmt, tpl.t, run, msg, lab, sets, err);
        EXPECT_EQ(zvtest::trim(err), c.text);
        EXPECT_EQ(env.con.text().find("COLUMN"), std::string::npos) << c.text;
    }
    EXPECT_EQ(zvtest::trim(msg), "");
    // The page-size complaint goes into the message too: 15 lines leave 13,
    // fewer than the 12 kept together and two block heading lines.
    tpl.blocks({"a", "b"});
    PageOptions page;
    page.keep = 12;
    page.length = 15;
    TotalsOptions tot;
    NumberFormat fmt;
    err = " ";
    WR2DMT("i", {}, v, 3, 2, 3, 2, 1, 1, page, tot, fmt, tpl.t, run, msg, noLabels, noSets, err);
    EXPECT_EQ(zvtest::trim(msg), "E-Page length too small");
    // Labelled columns need names for every column shown.
    err = " ";
    MatrixLabels lab;
    lab.on = true;
    lab.columnSet = 1;
    page = PageOptions{};
    WR2DMT("i", {}, v, 3, 2, 3, 2, 1, 1, page, tot, fmt, tpl.t, run, msg, lab, sets, err);
    EXPECT_EQ(zvtest::trim(err), "E-Bad element position");
    // A field too wide for the page.
    err = " ";
    page = PageOptions{};
    page.width = 40;
    fmt.width = 30;
    const float r[1] = {1.0f};
    WR2DMT("r", r, {}, 1, 1, 1, 1, 1, 1, page, tot, fmt, tpl.t, run, msg, noLabels, noSets, err);
    EXPECT_EQ(zvtest::trim(err), "E-Page width too small");
}

// The data type is checked after the zero-size case and the page length; a
// field wider than 39 is refused by the line writer, under the headings.
TEST_F(TableTest, LaterChecksComeInTheirOrder) {
    const float r[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    struct Case {
        int nr, length, width;
        const char* dtype;
        const char* text;
    } cases[] = {
        {0, 60, 9, "x", ""},
        {2, 15, 9, "x", "E-Page length too small"},
        {2, 60, 9, "x", "E-Unexpected DTYPE"},
        {2, 60, 40, "r", "E-VALWID problem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        err = " ";
        PageOptions page;
        page.length = c.length;
        page.keep = 14;
        TotalsOptions tot;
        NumberFormat fmt;
        fmt.width = c.width;
        env.con.clear();
        WR2DMT(ChView(c.dtype, 1), r, {}, 2, 2, c.nr, 2, 1, 1, page, tot, fmt, tpl.t, run, msg, noLabels, noSets,
               err);
        EXPECT_EQ(zvtest::trim(err), c.text);
    }
    // The last case wrote the headings, then the line writer's trace.
    const std::string all = env.con.text();
    const auto heading = all.find("COLUMN"), trace = all.find("WR2D1R");
    ASSERT_NE(heading, std::string::npos) << all;
    ASSERT_NE(trace, std::string::npos) << all;
    EXPECT_LT(heading, trace);
}

}  // namespace
