// Placing strings into fields and the argument text of an array.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "runctl/errtext.h"
#include "support/testenv.h"
#include "textdata/argtext.h"
#include "textdata/placetext.h"

using namespace zv;
using zvtest::trim;

namespace {

// Each field starts as all '#', so the expected text shows exactly which characters QVPTCS wrote;
// on a refused call the field stays all '#'. Centring "abc" in 8 puts 2 blanks before and 3 after,
// and "abcd" gets 2 on each side. A 12-character string in a 10-wide field keeps 8 characters and
// ends with "..".
TEST(PlaceText, LeftRightCentredAndCut) {
    zvtest::TestEnv env;
    env.startState();
    const struct {
        const char* code;
        const char* string;
        std::size_t width;
        const char* field;
        const char* error;
    } cases[] = {
        {"l", "abc  ", 8, "abc     ", ""},
        {"r", "abc", 8, "     abc", ""},
        {"c", "abc", 8, "  abc   ", ""},
        {"c", "abcd", 8, "  abcd  ", ""},
        {"l", "LONGNAME1234", 10, "LONGNAME..", ""},
        {"x", "LONGNAME1234", 10, "LONGNAME..", ""},  // cut whatever the code
        {"r", "", 4, "    ", ""},
        {"x", "abc", 8, "########", "E-Unexpected POSCH"},
        {"l", "a", 2, "##", "E-WIDTH too small"},
    };
    for (const auto& c : cases) {
        std::string field(c.width, '#');
        ErrText err;
        QVPTCS(ChView(std::string_view(c.code)), ChView(std::string_view(c.string)), ChRef(field), err);
        EXPECT_EQ(field, c.field) << c.code << " " << c.string;
        EXPECT_EQ(trim(err), c.error);
    }
}

// Three sets COM, REG and ACTIVITIES whose offsets 1, 3 and 1 give each set's first element among
// the four names. REG position 2 is name 3 + 2 - 1 = 4, "south".
class ArgText : public ::testing::Test {
protected:
    zvtest::TestEnv env;
    CharTable setNames{12, 3}, kinds{1, 3}, elements{12, 4};
    std::vector<int> offsets{1, 3, 1};

    void SetUp() override {
        env.startState();
        setNames[0] = "COM";
        setNames[1] = "REG";
        setNames[2] = "ACTIVITIES";
        kinds[0] = "k";
        kinds[1] = "k";
        kinds[2] = " ";
        elements[0] = "food";
        elements[1] = "cars";
        elements[2] = "north";
        elements[3] = "south";
    }
    std::string run(int nd, ChView sep, std::array<int, 7> sets, std::array<int, 7> elems, std::size_t room,
                    ErrText& err, int nsets = 3) {
        std::string text(room, '#');
        int len = -1;
        QVSES2(nd, sep, sets, elems, nsets, setNames, kinds, offsets, 4, elements, ChRef(text), len, err);
        // On a refused call len may not be set, so the whole buffer is returned as it stands.
        if (isErr(err)) return text;
        EXPECT_EQ(text.find_last_not_of(' ') + 1, static_cast<std::size_t>(len));
        return text.substr(0, static_cast<std::size_t>(len));
    }
};

// Element 0 gives the set name and -1 gives the running placeholders %1 and %2 in turn. Set 3,
// whose kind is blank, with position 7 gives the number 7.
TEST_F(ArgText, ItemsOfEachKind) {
    ErrText err;
    // Set name, quoted element name, running placeholders, a number.
    EXPECT_EQ(run(5, ",", {1, 2, 3, 1, 3}, {0, 2, -1, -1, 7}, 80, err), "(COM,\"south\",%1,%2,7)");
    EXPECT_EQ(run(2, ":", {3, 1}, {0, 0}, 80, err), "(ACTIVITIES:COM)");
    EXPECT_EQ(trim(err), "");
    std::string text(80, '#');
    int len = 0;
    // QVSESZ takes the same arguments without a separator; REG position 1 is name 3, "north", so a
    // comma is expected between items.
    QVSESZ(2, std::array<int, 7>{2, 2}, std::array<int, 7>{1, 0}, 3, setNames, kinds, offsets, 4, elements,
           ChRef(text), len, err);
    EXPECT_EQ(text.substr(0, static_cast<std::size_t>(len)), "(\"north\",REG)");
}

TEST_F(ArgText, RefusedCalls) {
    const struct {
        std::array<int, 7> sets, elems;
        std::size_t room;
        const char* error;
    } cases[] = {
        {{1, 3}, {0, 0}, 12, "E-SECH too small"},  // "(COM," fits, "ACTIVITIES" does not
        {{4, 1}, {0, 0}, 80, "E-Bad SETNO"},
        {{0, 1}, {0, 0}, 80, "E-Bad SETNO"},
        {{2, 1}, {3, 0}, 80, "E-Bad element position"},
    };
    // "(COM," takes 5 of 12 characters and "ACTIVITIES" needs 10 more, so the first case is
    // refused. REG position 3 is name 3 + 3 - 1 = 5, past the four names, which gives the bad
    // element position error.
    for (const auto& c : cases) {
        ErrText err;
        run(2, ",", c.sets, c.elems, c.room, err);
        EXPECT_EQ(trim(err), c.error);
    }
}

}  // namespace
