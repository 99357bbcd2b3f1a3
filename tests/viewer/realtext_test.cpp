#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "runctl/errtext.h"
#include "viewer/realtext.h"
#include "viewertest.h"

using namespace zv;
using zvtest::trim;

namespace {

using Sizes = std::array<int, 7>;
const Sizes ONES{1, 1, 1, 1, 1, 1, 1};

class RealText : public vwtest::TextFileTest {
protected:
    SetData noSets;
    CharTable stel{12, 1};

    int lastLong(const Sizes& s) {
        int l = 0;
        for (int d = 0; d < 7; ++d)
            if (s[std::size_t(d)] > 1) l = d + 1;
        return l;
    }
    // Writes the vector as the array of the sizes; returns the success flag.
    int write(std::vector<float>& v, Sizes sizes, const char* order, int nel = 0, int recl = 80,
              ChView sep = ",") {
        Chars<3> dftopt(ChView(order, 3));
        std::array<float, 1> unused{};
        int success = -1;
        RWR7TX("w", unit, "v", 1, 0, lastLong(sizes), ONES, unused, ONES, int(v.size()), "MAXRSZ", v, 1, sizes,
               dftopt, sep, 0, recl, nel, 0, noSets, 1, stel.view(), 1, success, 1, "ABCD", "a long name", err);
        return success;
    }
    // Reads the array back into a vector of the same size.
    std::vector<float> readBack(Sizes sizes, std::size_t n, int& success) {
        reopenForReading();
        std::vector<float> v(n, -99.0f);
        Chars<3> dftopt("row");
        std::array<float, 1> unused{};
        RWR7TX("r", unit, "v", 1, 0, lastLong(sizes), ONES, unused, ONES, int(n), "MAXRSZ", v, 1, sizes, dftopt, ",",
               0, 80, 0, 0, noSets, 1, stel.view(), 1, success, 1, "ABCD", "a long name", err);
        return v;
    }
};

std::vector<float> values(std::size_t n) {
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = i % 3 == 0 ? 2.5e7f * float(i + 1) : (float(i) - 3.0f) * 0.25f;
    return v;
}

// Every row-order, column-order and "sso" file reads back to the values
// written, with and without element number labels.
TEST_F(RealText, WrittenFilesReadBack) {
    const Sizes shapes[] = {{3, 1, 4, 1, 1, 1, 1}, {2, 3, 2, 2, 1, 1, 1}, {10, 1, 1, 1, 1, 1, 1},
                            {1, 1, 1, 1, 1, 1, 7}, {1, 1, 1, 1, 1, 1, 1}, {5, 7, 1, 1, 1, 1, 1}};
    for (const Sizes& s : shapes) {
        const std::size_t n = std::size_t(std::accumulate(s.begin(), s.end(), 1, std::multiplies<>()));
        for (const char* order : {"row", "col", "sso"}) {
            for (int nel : {0, 1}) {
                SCOPED_TRACE(std::string(order) + " nel " + std::to_string(nel) + " n " + std::to_string(n));
                openOut();
                std::vector<float> v = values(n);
                ASSERT_EQ(write(v, s, order, nel), 1);
                ASSERT_TRUE(err.blank()) << trim(err);
                int success = -1;
                const std::vector<float> back = readBack(s, n, success);
                ASSERT_EQ(success, 1) << env.con.text();
                EXPECT_EQ(back, v);
                plat::closeUnit(unit, true);
            }
        }
    }
}

// A 3 x 1 x 4 array in row order: shown as 3x4, head with the size-1
// dimension's position, four values to a line under labels.
TEST_F(RealText, RowOrderLayout) {
    openOut();
    std::vector<float> v(12);
    std::iota(v.begin(), v.end(), 1.0f);
    ASSERT_EQ(write(v, {3, 1, 4, 1, 1, 1, 1}, "row"), 1);
    const std::vector<std::string> want{
        " ",
        " ! Showing this as an array of size 3x4",
        " ",
        " ! (Entries are written one \"row\" at a time - maximum of 4 per line.)",
        " ",
        " 3 4  real row_order  header \"ABCD\" longname",
        " \"a long name\" ;",
        " ",
        " ! The (%1, 1, %2) submatrix with %1=1-3, %2=1-4. ++++++++++++++++++++++++++++",
        " ",
        " !%2=      1              2               3               4",
        "     1.00000         4.00000         7.00000         10.0000     !%1=1",
        "     2.00000         5.00000         8.00000         11.0000     !%1=2",
        "     3.00000         6.00000         9.00000         12.0000     !%1=3",
        " ",
    };
    EXPECT_EQ(lines(), want);
}

// A vector in row order goes out as a column: no head, four values to a line
// under "!   " label lines, or five without labels (NEL).
TEST_F(RealText, VectorIsAColumn) {
    for (int nel : {0, 1}) {
        openOut();
        std::vector<float> v(10, 0.5f);
        ASSERT_EQ(write(v, {10, 1, 1, 1, 1, 1, 1}, "row", nel), 1);
        const std::vector<std::string> all = lines();
        const auto data = vwtest::dataLines(all);
        // Two amount lines, then the values: 5 to a line with NEL, else 4.
        ASSERT_EQ(data.size(), nel ? 2u + 2u : 2u + 3u);
        const std::string field = "    0.500000    ";
        std::string values;
        for (int i = 0; i < (nel ? 5 : 4); ++i) values += field;
        EXPECT_EQ(data[2], values.substr(0, values.find_last_not_of(' ') + 1));
        const bool labelLines = std::any_of(all.begin(), all.end(), [](const std::string& l) {
            return l.rfind(" !         1", 0) == 0;
        });
        EXPECT_EQ(labelLines, nel == 0);
        plat::closeUnit(unit, true);
    }
}

// Spreadsheet lines hold (record length - 1) / 16 values, each followed by
// the separator; a row longer than that continues on the next line.
TEST_F(RealText, SpreadsheetLines) {
    openOut(80);
    std::vector<float> v(2 * 6, 1.0f);
    ASSERT_EQ(write(v, {2, 6, 1, 1, 1, 1, 1}, "sso", 0, 80, ";"), 1);
    const auto data = vwtest::dataLines(lines());
    ASSERT_EQ(data.size(), 6u);  // two amount lines, two lines for each row
    EXPECT_EQ(data[0], " 2;6; real spreadsheet  header \"ABCD\" longname");
    EXPECT_EQ(data[2], "     1.00000    ;    1.00000    ;    1.00000    ;    1.00000    ;");
    EXPECT_EQ(data[3], "     1.00000    ;    1.00000    ;");
}

// A vector too small for the array: the messages, success 0 and no error.
TEST_F(RealText, VectorTooSmall) {
    openOut();
    std::vector<float> v(5);
    std::array<float, 1> unused{};
    Sizes sizes{2, 3, 1, 1, 1, 1, 1};
    Chars<3> dftopt("row");
    int success = -1;
    RWR7TX("w", unit, "v", 1, 0, 2, ONES, unused, ONES, 5, "MAXRSZ", v, 1, sizes, dftopt, ",", 0, 80, 0, 0, noSets,
           1, stel.view(), 1, success, 1, "ABCD", " ", err);
    EXPECT_EQ(success, 0);
    EXPECT_TRUE(err.blank());
    EXPECT_TRUE(shows("For this to succeed, the value of the parameter 'MAXRSZ' would need to"));
    EXPECT_TRUE(shows("be increased from its present value of 5 to at least 6."));
}

// The 7-dimensional form writes the part at the start positions and reads
// it back into another place of a declared array.
TEST_F(RealText, DeclaredArrayForm) {
    openOut();
    const Sizes d{4, 4, 2, 1, 1, 1, 1};
    std::vector<float> a(32);
    std::iota(a.begin(), a.end(), 0.0f);
    std::vector<float> vec(6);
    Sizes sizes{2, 3, 1, 1, 1, 1, 1};
    const Sizes at{3, 1, 2, 1, 1, 1, 1};
    Chars<3> dftopt("col");
    int success = -1;
    RWR7TX("w", unit, "a", 1, 0, 2, d, a, at, 6, "MAXRSZ", vec, 1, sizes, dftopt, ",", 0, 80, 0, 0, noSets, 1,
           stel.view(), 1, success, 1, "ABCD", " ", err);
    ASSERT_EQ(success, 1);
    reopenForReading();
    std::vector<float> b(32, -1.0f);
    const Sizes to{1, 2, 1, 1, 1, 1, 1};
    RWR7TX("r", unit, "a", 1, 0, 2, d, b, to, 6, "MAXRSZ", vec, 1, sizes, dftopt, ",", 0, 80, 0, 0, noSets, 1,
           stel.view(), 1, success, 1, "ABCD", " ", err);
    ASSERT_EQ(success, 1) << env.con.text();
    // Element (i, j) of the part, a[(2 + i) + 4 j + 16], lands at b[i + 4 (1 + j)].
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(b[std::size_t(i + 4 * (1 + j))], a[std::size_t(2 + i + 4 * j + 16)]);
    EXPECT_EQ(b[0], -1.0f);
    // A start position outside the declared array is refused before anything is done.
    plat::closeUnit(unit, false);
    openOut();
    const Sizes beyond{4, 1, 1, 1, 1, 1, 1};
    RWR7TX("w", unit, "a", 1, 0, 2, d, a, beyond, 6, "MAXRSZ", vec, 1, sizes, dftopt, ",", 0, 80, 0, 0, noSets, 1,
           stel.view(), 1, success, 1, "ABCD", " ", err);
    EXPECT_EQ(success, 0);
    EXPECT_TRUE(shows("dimesnions would need to be increased."));
}

TEST_F(RealText, RefusesBadCodes) {
    openOut();
    std::vector<float> v(1);
    std::array<float, 1> unused{};
    Sizes sizes = ONES;
    const struct {
        const char* act;
        const char* form;
        const char* order;
        const char* error;
    } cases[] = {
        {"w", "x", "row", "E-Unexpected AVCH"},
        {"x", "v", "row", "E-Unexpected ACTTP"},
        {"w", "v", "lbl", "E-Unexpected DFTOPT"},
    };
    for (const auto& c : cases) {
        ErrText e;
        Chars<3> dftopt(ChView(c.order, 3));
        int success = -1;
        RWR7TX(ChView(c.act, 1), unit, ChView(c.form, 1), 1, 0, 0, ONES, unused, ONES, 1, "MAXRSZ", v, 1, sizes,
               dftopt, ",", 0, 80, 0, 0, noSets, 1, stel.view(), 1, success, 1, "ABCD", " ", e);
        EXPECT_EQ(trim(e), c.error);
    }
}

}  // namespace
