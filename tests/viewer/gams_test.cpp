// The GAMS writers in the calls that the viewer's own runs never make:
// integer values, and the checks of a caller's set data.
#include "viewer/gams.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "runctl/errtext.h"
#include "support/testenv.h"

using namespace zv;

namespace {

using Seven = std::array<int, 7>;

// COM (3) x REG (2), lists indexed by first-dimension number.
struct Gams : ::testing::Test {
    zvtest::TestEnv env;
    ErrText err;
    // Seven slots each for set names and kinds, one per dimension; stel holds the element names of
    // both sets, those of COM first.
    CharTable setnames{12, 7}, kinds{1, 7}, stel{12, 5}, marks{1, 7};
    // One-based start of each set's elements in stel: COM's agric, manuf and servs are entries 1
    // to 3, and REG's north and south are entries 4 and 5.
    std::array<int, 7> elad{1, 4, 0, 0, 0, 0, 0};
    Seven sizes{3, 2, 1, 1, 1, 1, 1}, setno{1, 2, 0, 0, 0, 0, 0};
    // The 3 x 2 values with the first dimension running fastest: index 1 is manuf.north (7), index
    // 4 is manuf.south (-3), and the zeros get no data line.
    std::vector<int> ints{0, 7, 0, 0, -3, 0};

    void SetUp() override {
        env.startState();
        setnames[0] = "COM";
        setnames[1] = "REG";
        kinds[0] = "k";
        kinds[1] = "k";
        const char* e[] = {"agric", "manuf", "servs", "north", "south"};
        for (int i = 0; i < 5; ++i) stel[std::size_t(i)] = ChView(std::string_view(e[i]));
        marks[0] = "n";
        marks[1] = "n";
    }
    // Writes SALES over COM and REG as data kind `kind`; a case can change setsToWrite and nmarks,
    // while every other argument comes from the fixture.
    void write(ChView kind, int setsToWrite = 1, int nmarks = 7) {
        KVWRIG(0, kind, 2, sizes, {}, ints, "SALES", setno, 7, setnames.view(), sizes, kinds.view(), elad, 5,
               stel.view(), 0, setsToWrite, nmarks, marks.list(), 1, "\"a title\"", err);
    }
    // The console lines that hold more than blanks, in the order written.
    std::vector<std::string> text() const {
        std::vector<std::string> out;
        for (const auto& l : env.con.lines)
            if (l.find_first_not_of(' ') != std::string::npos) out.push_back(l);
        return out;
    }
};

// Integer data goes out in the same twelve-digit E format as real data, with its zero entries left
// out.
TEST_F(Gams, IntegerValuesAreWrittenAsReals) {
    write("i");
    ASSERT_EQ(zvtest::trim(err), "");
    const std::vector<std::string> want{" SET COM /",
                                        " agric",
                                        " manuf",
                                        " servs",
                                        " /;",
                                        " SET REG /",
                                        " north",
                                        " south",
                                        " /;",
                                        " PARAMETER SALES( COM, REG) \"a title\" /",
                                        " manuf.north    0.700000000000E+01",
                                        " manuf.south   -0.300000000000E+01",
                                        " /;"};
    EXPECT_EQ(text(), want);
    // Each set that was written has its mark turned from n to w.
    EXPECT_EQ(marks[0].str(), "w");
    EXPECT_EQ(marks[1].str(), "w");
}

TEST_F(Gams, RefusesSetDataItCannotWrite) {
    struct Case {
        const char* what;
        const char* error;
    } cases[] = {
        {"kind", "E-Unexpected DATTP"},
        {"marks list", "E-MMNST2 problem"},
        {"mark", "E-SETDN problem"},
        {"no names", "E-Unexpected STELST u"},
        {"no names, no sets", "E-The elements of one of the sets have not been specified"},
        {"set number", "E-SETNO problem"},
    };
    for (const Case& c : cases) {
        // SetUp puts back the names, kinds and marks that an earlier case changed.
        SetUp();
        env.con.clear();
        // A blank error text, so the text compared below belongs only to this case.
        err = " ";
        const std::string what = c.what;
        if (what == "kind") write("c");
        if (what == "marks list") write("r", 1, 6);
        if (what == "mark") {
            marks[1] = "x";
            write("r");
        }
        if (what == "no names") {
            kinds[1] = "u";
            write("r");
        }
        if (what == "no names, no sets") {
            kinds[1] = "u";
            write("r", 0);
        }
        if (what == "set number") {
            setno[1] = 0;
            write("r");
        }
        EXPECT_EQ(zvtest::trim(err), c.error) << c.what;
        // A refused call writes no PARAMETER statement.
        for (const auto& l : env.con.lines) EXPECT_EQ(l.find("PARAMETER"), std::string::npos) << c.what;
    }
}

}  // namespace
