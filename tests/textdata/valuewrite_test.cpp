/*
 * Tests QVOARE and QVTOAR, which write runs of real values to the terminal, a file or both, in
 * 15-column fields after a leading blank, with optional label lines and a note naming one set
 * element. The fixture sets up three sets whose names start at positions 1, 4 and 7 of six element
 * names, and labelled() calls QVOARE to the terminal with those tables. File output goes to a pool
 * unit from newFile and is read back whole by fileText, whose lines end in "\r\n". Refused calls
 * must write no value at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/unitpool.h"
#include "support/testenv.h"
#include "textdata/valuewrite.h"

using namespace zv;
using zvtest::trim;

namespace {

using Lines = std::vector<std::string>;

// A line with texts placed at 1-based columns, blanks between.
std::string at(std::initializer_list<std::pair<int, std::string>> parts) {
    // Parts must come in rising column order: resize pads the line with blanks up to the column
    // before the next part, and it would cut an earlier part that reaches past it. For example,
    // {1, "!"} and then {6, "a1"} gives "!" and four blanks, then "a1" from column 6.
    std::string s;
    for (const auto& [col, text] : parts) {
        s.resize(static_cast<std::size_t>(col - 1), ' ');
        s += text;
    }
    return s;
}

class ValueWrite : public ::testing::Test {
protected:
    zvtest::TestEnv env;
    ErrText err;
    // Set 1 has three named elements, set 2 three more; set 3 is unnamed.
    CharTable kinds{1, 3};
    // With six names, set 3 starts at position 7, after all of them, and its kind is a blank.
    std::vector<int> pointers{1, 4, 7};
    CharTable elements{12, 6};

    void SetUp() override {
        env.startState();
        kinds[0] = "k";
        kinds[1] = "k";
        kinds[2] = " ";
        const char* names[] = {"a1", "a2", "a3", "B1", "B2", "LONGNAME1234"};
        for (std::size_t i = 0; i < 6; ++i) elements[i] = ChView(std::string_view(names[i]));
    }

    // QVOARE with labels to the terminal.
    void labelled(const std::vector<float>& v, int count, bool names, bool always, int setno, int elemno, int labset,
                  ChView labtag = " ") {
        // Always the first value with stride 1, written to the terminal with labels turned on.
        QVOARE("t", 0, static_cast<int>(v.size()), v, 1, count, 1, true, names, always, "2", labtag, setno, elemno,
               labset, 3, kinds, pointers, 6, elements, err);
    }
    // Opens a new file on a pool unit for writing.
    int newFile(const std::string& name) {
        int u = 0;
        // Takes a free unit from the pool and then creates the file on it.
        QVUNIT(ChView("new"), u, err);
        EXPECT_EQ(plat::openUnit(u, name, plat::Access::Create, plat::Form::Formatted, 0), 0);
        return u;
    }
    std::string fileText(int unit, const std::string& name) {
        // The unit is closed first so that all written lines are in the file before it is read.
        plat::closeUnit(unit, false);
        return env.readFile(name);
    }
};

TEST_F(ValueWrite, FieldsOfTheValueLine) {
    // Fixed point from 0.1 up to below one million (six significant digits),
    // zero as 0.00000, everything else in exponent form with seven.
    const struct {
        float value;
        const char* field;
    } cases[] = {
        {0.5f, "   0.500000    "},     {0.0f, "    0.00000    "},     {-0.5f, "  -0.500000    "},
        {123456.f, "    123456.    "}, {999999.6f, "   9.999996E+05"}, {1.5E7f, "   1.500000E+07"},
        {-1.5E-7f, "  -1.500000E-07"},
    };
    std::vector<float> v;
    std::string line1 = " ", line2 = " ";
    for (std::size_t k = 0; k < 7; ++k) {
        v.push_back(cases[k].value);
        std::string& line = k < 5 ? line1 : line2;
        if (line.size() > 1) line += " ";
        line += cases[k].field;
    }
    const int u = newFile("v.txt");
    // No labels are asked for, so the set and element tables are empty.
    QVOARE("f", u, 7, v, 1, 7, 1, false, false, false, " ", " ", 0, 0, 0, 0, {nullptr, 0, 0}, {}, 0,
           {nullptr, 0, 0}, err);
    EXPECT_EQ(trim(err), "");
    EXPECT_EQ(fileText(u, "v.txt"), line1 + "\r\n" + line2 + "\r\n");
}

TEST_F(ValueWrite, NonFiniteValuesShowAsterisks) {
    const std::vector<float> v{std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(), 1.0f};
    QVTOAR("t", 0, 3, v, 1, 3, 1, err);
    // A value that is not finite fills its field with 15 asterisks, and the finite value is still
    // written.
    EXPECT_EQ(env.con.lines, Lines{" " + std::string(15, '*') + " " + std::string(15, '*') + "     1.00000"});
}

TEST_F(ValueWrite, StridedRunOnTerminalAndFile) {
    // 12 values from position 2 with stride 4 of an array of 46: five, five
    // and two to a line; the file line starts one column later, as written.
    std::vector<float> v(46, 0.0f);
    // The last value is at position 2 + 4 * 11 = 46, the array's last cell.
    for (int k = 0; k < 12; ++k) v[static_cast<std::size_t>(1 + 4 * k)] = static_cast<float>(k + 1);
    const int u = newFile("s.txt");
    QVOARE("b", u, 46, v, 2, 12, 4, false, false, false, " ", " ", 0, 0, 0, 0, {nullptr, 0, 0}, {}, 0,
           {nullptr, 0, 0}, err);
    EXPECT_EQ(trim(err), "");
    const std::string f1 = "    1.00000         2.00000         3.00000         4.00000         5.00000";
    // 10 and above keep six significant digits, as 10.0000 and 11.0000 show.
    const std::string f2 = "    6.00000         7.00000         8.00000         9.00000         10.0000";
    const std::string f3 = "    11.0000         12.0000";
    EXPECT_EQ(env.con.lines, (Lines{" " + f1, " " + f2, " " + f3}));
    EXPECT_EQ(fileText(u, "s.txt"), " " + f1 + "\r\n " + f2 + "\r\n " + f3 + "\r\n");
}

TEST_F(ValueWrite, NumberedLabelLinesOverEachLine) {
    std::vector<float> v(12, 1.0f);
    // With numbered labels the 12 values go four to a line, each line under its own label line.
    labelled(v, 12, false, false, 0, 0, 3, "1");
    EXPECT_EQ(trim(err), "");
    const std::string values4 = "    1.00000         1.00000         1.00000         1.00000";
    // Centres a number in 12 columns: for 1 that is (12 - 1) / 2 = 5 blanks before the digit.
    auto centred = [](int n) {
        const std::string d = std::to_string(n);
        return std::string((12 - d.size()) / 2, ' ') + d;
    };
    auto label = [&](int a) {
        return " " + at({{1, "!%1="}, {6, centred(a)}, {21, centred(a + 1)}, {37, centred(a + 2)}, {53, centred(a + 3)}});
    };
    EXPECT_EQ(env.con.lines,
              (Lines{"  ", label(1), " " + values4, label(5), " " + values4, label(9), " " + values4}));
}

TEST_F(ValueWrite, LabelLineOnlyWhenNeededOrAsked) {
    const std::vector<float> v{1.0f, 2.0f, 3.0f};
    const std::string line = "     1.00000         2.00000         3.00000";
    // With names but without always asking, no label line is written for this run.
    labelled(v, 3, true, false, 0, 0, 1);
    EXPECT_EQ(env.con.lines, Lines{line});
    env.con.clear();
    labelled(v, 3, true, true, 0, 0, 1);
    // With always set, the run opens with a blank line, then a label line with the names of set 1.
    EXPECT_EQ(env.con.lines, (Lines{"  ", " " + at({{1, "!"}, {6, "a1"}, {21, "a2"}, {37, "a3"}}), line}));
    EXPECT_EQ(trim(err), "");
}

TEST_F(ValueWrite, NoteOnTheFirstLine) {
    const std::vector<float> v{1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    const std::string four = "    1.00000         2.00000         3.00000         4.00000";
    // Element 3 of set 2 by name: from column 69, cut to the 11 columns left.
    labelled(v, 5, true, false, 2, 3, 0);
    // A note on the first line leaves room for four values there, so the fifth moves to a line of
    // its own.
    EXPECT_EQ(env.con.lines, (Lines{" " + four + "     !%2=LONGNAME1..", "     5.00000"}));
    env.con.clear();
    // Set 3 has no names: the element's number, on a line of one value.
    labelled(v, 1, true, false, 3, 12, 0);
    EXPECT_EQ(env.con.lines, Lines{"     1.00000     !%2=12"});
    env.con.clear();
    // An empty run: the note starts the line.
    labelled(v, 0, true, false, 3, 12, 0);
    // A run with no values still writes its note.
    EXPECT_EQ(env.con.lines, Lines{"  !%2=12"});
    EXPECT_EQ(trim(err), "");
}

TEST_F(ValueWrite, EmptyRunIsOneBlankLine) {
    const int u = newFile("e.txt");
    QVTOAR("u", u, 0, {}, 1, 0, 1, err);
    EXPECT_EQ(trim(err), "");
    // Even with no values, one line holding a single blank is written.
    EXPECT_EQ(fileText(u, "e.txt"), " \r\n");
}

TEST_F(ValueWrite, RefusedCallsWriteNothing) {
    std::vector<float> v(10, 1.0f);
    // Bad sets come first: set numbers -1 and 4, a label set of -1, element 4 of a set of three
    // names, and a label set with too few names. Then bad runs: first 0, first 2 needing position
    // 11 of 10, positions 10, 5 and 0 for a stride of -5, and a count of -1.
    struct Case {
        int first, count, stride, setno, elemno, labset;
        bool names;
        const char* error;
    } cases[] = {
        {1, 10, 1, -1, 1, 0, false, "E-Bad SETNO"},
        {1, 10, 1, 0, 1, -1, false, "E-Bad SETNO"},
        {1, 10, 1, 4, 1, 0, true, "E-Bad SETNO"},  // beyond the set tables
        {1, 10, 1, 2, 4, 0, true, "E-Bad element position"},
        {1, 10, 1, 0, 0, 2, true, "E-Bad element position"},  // labels 4 to 13 of 6 names
        {0, 3, 1, 0, 0, 0, false, "E-Bad FIRST, COUNT or STRIDE"},
        {2, 10, 1, 0, 0, 0, false, "E-Bad FIRST, COUNT or STRIDE"},
        {10, 3, -5, 0, 0, 0, false, "E-Bad FIRST, COUNT or STRIDE"},
        {1, -1, 1, 0, 0, 0, false, "E-Bad FIRST, COUNT or STRIDE"},
    };
    for (const Case& c : cases) {
        ErrText e;
        env.con.clear();
        QVOARE("t", 0, 10, v, c.first, c.count, c.stride, true, c.names, false, " ", " ", c.setno, c.elemno,
               c.labset, 3, kinds, pointers, 6, elements, e);
        EXPECT_EQ(trim(e), c.error) << c.first << " " << c.setno << " " << c.labset;
        // All values are 1.0, so any written value would show as 1.00000.
        EXPECT_EQ(env.con.text().find("1.00000"), std::string::npos);
    }
}

TEST_F(ValueWrite, QvtoarAddsItsTraceLine) {
    const std::vector<float> v{1.0f, 2.0f};
    // First 2 with a count of 2 needs position 3 of 2, so the call is refused.
    QVTOAR("t", 0, 2, v, 2, 2, 1, err);
    EXPECT_EQ(trim(err), "E-Bad FIRST, COUNT or STRIDE");
    const std::string text = env.con.text();
    const auto a = text.find("QVOARE"), b = text.find("QVTOAR");
    EXPECT_NE(a, std::string::npos);
    EXPECT_NE(b, std::string::npos);
    // QVOARE's trace line comes before QVTOAR's, so the inner refusal is shown first.
    EXPECT_LT(a, b);
}

}  // namespace
