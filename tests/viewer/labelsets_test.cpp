// The labelled display with element names, in the calls that the viewer's
// own runs never make: another caller, a part of an array with work
// storage, page sizes outside its limits, headings too long.
#include "viewer/labelsets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "runctl/errtext.h"
#include "support/testenv.h"

using namespace zv;

namespace {

using Seven = std::array<int, 7>;

// COM (3 elements) x REG (2) x TIME (3, long names).
struct Display : ::testing::Test {
    zvtest::TestEnv env;
    ErrText err;
    CharTable setnames{12, 7}, kinds{1, 7}, stel{12, 8}, titles{80, 3};
    std::array<int, 7> elad{1, 4, 6, 0, 0, 0, 0};
    std::vector<float> values = std::vector<float>(18);
    std::vector<float> work = std::vector<float>(6);
    std::vector<int> intWork = std::vector<int>(1);
    Seven sizes{3, 2, 3, 1, 1, 1, 1}, ones{1, 1, 1, 1, 1, 1, 1}, setno{1, 2, 3, 0, 0, 0, 0}, elnum{};
    int pageNumber = 7, linesUsed = 12, decimals = 2;

    void SetUp() override {
        env.startState();
        const char* s[] = {"COM", "REG", "TIME"};
        const char* e[] = {"agric", "manuf", "servs", "north", "south", "y1998", "y1999", "y2000"};
        for (int i = 0; i < 3; ++i)
            setnames[std::size_t(i)] = ChView(std::string_view(s[i])), kinds[std::size_t(i)] = "k";
        for (int i = 0; i < 8; ++i) stel[std::size_t(i)] = ChView(std::string_view(e[i]));
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = float(i + 1);
        titles[0] = "(A title line.)";
    }
    void show(ChView caller, const Seven& first, const Seven& counts, int newPage, int width = 80, int length = 58,
              bool useWork = false, int ntitles = 1) {
        KVDSP(caller, 0, "r", values, {}, "FLOWS", 3, sizes, first, counts, sizes, setno, setno, elnum, 7,
              setnames.view(), kinds.view(), elad, 8, stel.view(), ntitles, titles.view(), newPage, 1, 1, pageNumber,
              linesUsed, width, length, decimals, useWork ? 1 : 0, 6, "MAXWRK", work, 1, "MAXIWK", intWork, err);
    }
    bool shows(const std::string& what) const {
        return std::any_of(env.con.lines.begin(), env.con.lines.end(),
                           [&](const std::string& l) { return l.find(what) != std::string::npos; });
    }
};

TEST_F(Display, AnotherCallerContinuesItsOwnDisplayFile) {
    show("kv", ones, sizes, 0);
    ASSERT_EQ(zvtest::trim(err), "");
    EXPECT_TRUE(shows("Display of (all of) 'FLOWS(COM,REG,TIME)'."));
    EXPECT_TRUE(shows(" This coefficient is of size 3x2x3."));
    EXPECT_TRUE(shows("(A title line.)"));
    EXPECT_FALSE(shows("Page 7 of this Display file"));  // the first table continues page 7
    EXPECT_GT(pageNumber, 7);                            // and the page state runs on
    EXPECT_TRUE(shows("Page 8 of this Display file"));

    env.con.clear();
    show("xx", ones, sizes, 0);
    EXPECT_EQ(zvtest::trim(err), "E-Unexpected CALLER");
}

TEST_F(Display, APartIsShownFromWorkStorage) {
    elnum = {0, 2, 0, 0, 0, 0, 0};  // REG fixed at "south"
    show("kv", {2, 2, 1, 1, 1, 1, 1}, {2, 1, 3, 1, 1, 1, 1}, 1, 80, 58, true);
    ASSERT_EQ(zvtest::trim(err), "");
    EXPECT_TRUE(shows("Page 1 of Display of the FLOWS(COM,\"south\",TIME) part of"));
    EXPECT_TRUE(shows(" 'FLOWS(COM,REG,TIME)'. This part is of size 2x1x3."));
    EXPECT_EQ(pageNumber, 7);  // a display of its own leaves the page state alone
    EXPECT_EQ(linesUsed, 12);
}

// A part whose tables need more work storage than the caller gives is
// refused before its first line.
TEST_F(Display, WorkStorageTooSmallIsRefusedFirst) {
    elnum = {0, 2, 0, 0, 0, 0, 0};
    work.resize(5);  // a table of 2 x 3 needs 6
    show("kv", {2, 2, 1, 1, 1, 1, 1}, {2, 1, 3, 1, 1, 1, 1}, 1, 80, 58, true);
    EXPECT_EQ(zvtest::trim(err), "E-Parameter value problem");
    EXPECT_TRUE(shows("(Parameter problem with 'MAXWRK'.)"));
    EXPECT_FALSE(shows("Display of"));
    EXPECT_FALSE(shows("COLUMN"));
}

TEST_F(Display, RefusesBeforeWritingAnything) {
    // The title list holds three lines, more than the heading groups take.
    struct Case {
        int width, length, ntitles;
        const char* error;
    } cases[] = {
        {69, 58, 1, "E-DSPWID or DSPLPG not as expected"},
        {201, 58, 1, "E-DSPWID or DSPLPG not as expected"},
        {80, 19, 1, "E-DSPWID or DSPLPG not as expected"},
        {80, 58, 3, "E-Unexpected NTITLE"},
        {80, 58, -1, "E-Unexpected NTITLE"},
    };
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < titles.count(); ++i) titles[i] = "(A title line.)";
        env.con.clear();
        err = " ";
        show("ql", ones, sizes, 1, c.width, c.length, false, c.ntitles);
        EXPECT_EQ(zvtest::trim(err), c.error) << c.width << "x" << c.length << " " << c.ntitles;
        EXPECT_FALSE(shows("Display")) << c.width << "x" << c.length << " " << c.ntitles;
    }
}

// The heading of a later table names the element of its third dimension:
// a name too long for the heading stops the display before its first table.
TEST_F(Display, AHeadingTooLongForALaterTableStopsTheDisplayFirst) {
    // Six sets of 12-character names: "(" + 6 names + 5 commas + ")" is 79
    // characters, the most an argument text holds; the tables' headings put
    // an element of TIME in quotes in place of its set's name.
    CharTable names{12, 7}, elements{12, 11};
    const char* n[] = {"COMMODITIES1", "REGIONS12345", "TIMES1234567", "SOURCES12345", "USERS1234567", "MARGINS12345"};
    const char* e[] = {"agric", "manuf",        "servs", "north", "south", "y1998",
                       "y1999", "y2000_and_on", "dom",   "hou",   "trd"};
    for (int i = 0; i < 6; ++i) names[std::size_t(i)] = ChView(std::string_view(n[i])), kinds[std::size_t(i)] = "k";
    for (int i = 0; i < 11; ++i) elements[std::size_t(i)] = ChView(std::string_view(e[i]));
    const std::array<int, 7> ad{1, 4, 6, 9, 10, 11, 0};
    const Seven six{1, 2, 3, 4, 5, 6, 0};
    KVDSP("ql", 0, "r", values, {}, "FLOWS", 6, sizes, ones, sizes, sizes, six, six, elnum, 7, names.view(),
          kinds.view(), ad, 11, elements.view(), 1, titles.view(), 1, 1, 1, pageNumber, linesUsed, 80, 58, decimals, 0,
          1, "?", work, 1, "?", intWork, err);
    EXPECT_EQ(zvtest::trim(err), "E-SECH too small");
    EXPECT_FALSE(shows("Display of"));
    EXPECT_FALSE(shows("COLUMN"));

    // With a short name in its place the same display goes through.
    elements[7] = "y2000";
    env.con.clear();
    err = " ";
    KVDSP("ql", 0, "r", values, {}, "FLOWS", 6, sizes, ones, sizes, sizes, six, six, elnum, 7, names.view(),
          kinds.view(), ad, 11, elements.view(), 1, titles.view(), 1, 1, 1, pageNumber, linesUsed, 80, 58, decimals, 0,
          1, "?", work, 1, "?", intWork, err);
    EXPECT_EQ(zvtest::trim(err), "");
    EXPECT_TRUE(shows("\"y2000\""));
}

TEST_F(Display, DecimalsAreClampedInPlace) {
    decimals = 14;
    show("ql", ones, sizes, 1);
    EXPECT_EQ(decimals, 10);
    decimals = -3;
    show("ql", ones, sizes, 1);
    EXPECT_EQ(decimals, 0);
}

}  // namespace
