// Header listings: where the blank line between the old file's entries and
// the added ones falls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/headtable.h"
#include "editor/listings.h"
#include "runctl/errtext.h"
#include "support/testenv.h"

namespace {

using namespace zv;

struct Listing : ::testing::Test {
    zvtest::TestEnv env;
    ErrText err;
    HeadMod hm;
    void SetUp() override { env.startState(); }

    // Entries given as "OLDH NEWH s"; the first nold come from the old file.
    void fill(const std::vector<std::string>& entries, int nold) {
        allocateHeadTable(hm, static_cast<int>(entries.size()), err);
        for (std::size_t k = 0; k < entries.size(); ++k) {
            const int i = static_cast<int>(k) + 1;
            hm.oldHeader(i) = ChView(entries[k].substr(0, 4));
            hm.newHeader(i) = ChView(entries[k].substr(5, 4));
            hm.status(i) = entries[k][10];
            hm.dataType(i) = "2R";
        }
        hm.NOLDHD = nold;
        hm.NHDTAB = static_cast<int>(entries.size());
    }

    // The lines from the first entry line on, as written.
    std::vector<std::string> entryLines() const {
        const auto& all = env.con.lines;
        std::size_t k = 0;
        while (k < all.size() && all[k].find("CHANGE?") == std::string::npos) ++k;
        return {all.begin() + static_cast<long>(std::min(k + 2, all.size())), all.end()};
    }
};

// Each case: the mode, the header asked for (mode o), and the lines expected
// after the heading, "-" standing for a blank line, "N" for the entry N.
TEST_F(Listing, BlankLineOnlyBeforeTheFirstAddedEntry) {
    struct Case {
        const char* mode;
        const char* header;
        std::vector<std::string> want;
    };
    const std::vector<Case> cases = {
        {"a", "", {"1", "2", "-", "3", "4", "5", "-"}},
        // The added entry shown is not the first added one: no blank line.
        {"o", "abcd", {"1", "5", "-"}},
        {"o", "efgh", {"-", "3", "-"}},
    };
    for (const Case& c : cases) {
        fill({"ABCD ABCD d", "WXYZ WXYZ o", "(TM) EFGH n", "(TM) IJKL n", "(TM) ABCD n"}, 2);
        env.con.clear();
        env.con.input = {c.header};
        TVLH(hm, hm.NHDTAB, 7, ChView(std::string_view(c.mode)), err);
        ASSERT_TRUE(err.blank()) << c.mode << c.header;
        std::vector<std::string> got;
        for (const std::string& line : entryLines()) {
            if (line.find_first_not_of(' ') == std::string::npos) got.push_back("-");
            else got.push_back(std::to_string(std::stoi(line.substr(0, 5))));
        }
        EXPECT_EQ(got, c.want) << c.mode << " " << c.header;
    }
}

}  // namespace
