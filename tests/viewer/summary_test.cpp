/*
 * Tests WSUMHA, which writes a summary line for each header from a HeaderTables. It writes to a
 * file unit, or to the terminal when the unit is 0. The fixture's `entry` fills one 1-based row of
 * a five-row table and raises nhead to cover it. The tests compare file lines and terminal text,
 * check that a count of zero is refused, and check that long names are cut to the record length on
 * a file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runctl/errtext.h"
#include "viewer/summary.h"
#include "viewertest.h"

using namespace zv;
using zvtest::trim;

namespace {

class Summary : public vwtest::TextFileTest {
protected:
    HeaderTables t{5};

    // Sizes not given are set to 1, for all seven dimensions. A "1C" entry takes its string length
    // from the second size.
    void entry(int k, const char* h, const char* type, std::vector<int> sizes, const char* longName,
               const char* coef = " ", const char* flag = "NO") {
        const auto i = std::size_t(k - 1);
        t.headers[i] = ChView(std::string(h));
        t.dataTypes[i] = ChView(std::string(type));
        auto s = t.sizesOf(k);
        for (std::size_t d = 0; d < 7; ++d) s[d] = d < sizes.size() ? sizes[d] : 1;
        t.longNames[i] = ChView(std::string(longName));
        t.coefficients[i] = ChView(std::string(coef));
        t.outputFlags[i] = ChView(std::string(flag));
        if (std::string(type) == "1C") t.stringLengths[i] = s[1];
        // Taking the maximum lets entries be filled in any order.
        t.nhead = std::max(t.nhead, k);
    }
};

TEST_F(Summary, FileAndTerminalLines) {
    // A "1C" entry with sizes 3 and 8 shows as "3 str, len 8".
    entry(1, "CHRS", "1C", {3, 8}, "strings");
    entry(2, "COLS", "2R", {5, 1}, "five rows");
    entry(3, "BIG7", "RL", {10, 20, 30, 40, 50, 60, 70}, "seven");
    // A coefficient name is written on its own continuation line below the entry.
    entry(4, "SALE", "RE", {3, 0}, "sales", "SALES(COM:REG)", "YES");
    entry(5, "NOLN", "RE", {1}, " ", "NOLN(COM)");
    openOut(80);
    WSUMHA(unit, t, 7, 80, err);
    ASSERT_TRUE(err.blank()) << trim(err);
    const std::vector<std::string> want{
        " ! NO  NAME  TYPE  ARRAY DIMENSIONS     LONG NAME or COEFFICIENT NAME",
        " ! --  ----  ----  ----------------     -----------------------------",
        " ",
        " !  1  CHRS    1C  3 str, len 8         strings",
        " !  2  COLS    2R  5                    five rows",
        " !  3  BIG7    RL  10x20x30x40x50x60x70 seven",
        " !  4  SALE    RE  3x0                  sales",
        " !                           SALES(COM:REG)",
        " !  5  NOLN    RE  1                    NOLN(COM)",
    };
    EXPECT_EQ(lines(), want);

    // Unit 0 sends the summary to the terminal, which also shows the output flag column ("YES").
    WSUMHA(0, t, 7, 80, err);
    EXPECT_TRUE(shows("    4  SALE  RE  3x0                   YES   sales"));
    EXPECT_TRUE(shows("                               SALES(COM:REG)"));
}

TEST_F(Summary, CountsMustMakeSense) {
    // This table has no entries filled, so its header count stays zero.
    HeaderTables empty{1};
    WSUMHA(0, empty, 7, 80, err);
    EXPECT_EQ(trim(err), "E--Input variable NHEAD is not positive");
}

// Lines are cut at the record length - 2 on a file.
TEST_F(Summary, LongNamesAreCut) {
    entry(1, "AAAA", "RE", {2}, "a long name that goes on", std::string(110, 'c').c_str());
    t.longNames[0] = ChView(std::string(70, 'n'));
    for (int recl : {80, 250}) {
        openOut(recl);
        WSUMHA(unit, t, 7, recl, err);
        const auto all = lines();
        // Five lines are expected: two heading lines, a blank line, the entry, and its coefficient
        // line.
        ASSERT_EQ(all.size(), 5u);
        // At record length 80 both lines are cut to 78. At 250 nothing is cut: 40 columns come
        // before the 70-character long name, and 29 before the 110-character coefficient.
        EXPECT_EQ(all[3].size(), recl == 80 ? 78u : 40u + 70u);
        EXPECT_EQ(all[4].size(), recl == 80 ? 78u : 29u + 110u);
        plat::closeUnit(unit, true);
    }
}

}  // namespace
