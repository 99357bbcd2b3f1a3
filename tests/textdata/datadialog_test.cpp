/*
 * Tests two console dialogs, TXORTR and QVHMDT. Each test queues typed answers on the test
 * console's input, calls the dialog, and then checks four things: the ErrText, the values
 * returned, the text shown and that every queued answer was read. SetUp starts the run state
 * before each test, so each dialog runs with a fresh console.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "runctl/errtext.h"
#include "runctl/runstate.h"
#include "support/testenv.h"
#include "textdata/datadialog.h"

using namespace zv;
using zvtest::trim;

namespace {

class DataDialogTest : public ::testing::Test {
protected:
    zvtest::TestEnv env;
    ErrText err;

    void SetUp() override { env.startState(); }
    // Adds each line to the console input in the order given; the emptiness checks after each call
    // show that the dialog read all of them.
    void answers(std::initializer_list<const char*> lines) {
        for (const char* l : lines) env.con.input.emplace_back(l);
    }
    // Searches everything shown since the last clear, so the loops clear the console per case to
    // keep an earlier prompt from matching a later case.
    bool screenHas(const std::string& s) const { return env.con.text().find(s) != std::string::npos; }
};

TEST_F(DataDialogTest, OrderQuestion) {
    struct Case {
        int ndims;
        const char* answer;  // nullptr: no question
        const char* order;
    };
    // With 0 or 1 dimensions nothing is asked and the order is col; from 2 dimensions on the
    // question is shown, a blank answer gives row, and r, R, c, C are read regardless of case.
    const Case cases[] = {
        {1, nullptr, "col"}, {0, nullptr, "col"}, {2, "", "row"}, {3, "r", "row"},
        {2, "c", "col"},     {2, "R", "row"},     {2, "C", "col"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ndims);
        env.con.clear();
        if (c.answer) answers({c.answer});
        // Starts as "xxx" so the expected word proves TXORTR wrote the order in every case,
        // including those where it asked nothing.
        Chars<3> order("xxx");
        TXORTR(c.ndims, order, err);
        EXPECT_TRUE(err.blank()) << trim(err);
        EXPECT_EQ(order.str(), c.order);
        EXPECT_EQ(screenHas("Are you going to input the data in row order [R]   (the default)"), c.answer != nullptr);
        EXPECT_TRUE(env.con.input.empty());
    }
}

TEST_F(DataDialogTest, OrderAnswerRefusedInNonRecoveryMode) {
    // With QVSREC(false) the answer "x" is expected to give the batch error instead of asking
    // again.
    QVSREC(false);
    answers({"x"});
    Chars<3> order;
    TXORTR(2, order, err);
    EXPECT_EQ(trim(err), "E-Unexpected choice in batch");
}

TEST_F(DataDialogTest, HowMuchData) {
    struct Case {
        const char* kind;
        std::vector<const char*> answers;
        int ndims;
        std::array<int, 7> sizes;
        const char* prompt;
    };
    // Integers and characters take both sizes in one answer, while reals ask for the number of
    // dimensions and then the sizes; sizes past the dimensions asked come back as 1.
    const Case cases[] = {
        {"i", {"3 4"}, 2, {3, 4, 1, 1, 1, 1, 1}, "Please input the number of rows and the number of"},
        {"c", {"10 40"}, 2, {10, 40, 1, 1, 1, 1, 1}, "Please input the number of strings and their length."},
        {"r", {"3", "2 0 4"}, 3, {2, 0, 4, 1, 1, 1, 1}, "Please input the number of elements in each of the 3 dimensions."},
        // 0 and 8 dimensions are refused and asked for again
        {"r", {"0", "8", "1", "6"}, 1, {6, 1, 1, 1, 1, 1, 1}, "Please input the number of dimensions of the array of reals."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        env.con.clear();
        for (const char* a : c.answers) env.con.input.emplace_back(a);
        // ndims starts at -1 and sizes at zero, so every value compared must have been set by
        // QVHMDT.
        int ndims = -1;
        std::array<int, 7> sizes{};
        QVHMDT(ChView(c.kind, 1), ndims, sizes, err);
        EXPECT_TRUE(err.blank()) << trim(err);
        EXPECT_EQ(ndims, c.ndims);
        EXPECT_EQ(sizes, c.sizes);
        EXPECT_TRUE(screenHas(c.prompt)) << env.con.text();
        EXPECT_TRUE(env.con.input.empty());
    }
}

TEST_F(DataDialogTest, HowMuchDataBadKind) {
    int ndims = 0;
    std::array<int, 7> sizes{};
    // An unknown kind is expected to give the error without the internal program error banner.
    QVHMDT("x", ndims, sizes, err);
    EXPECT_EQ(trim(err), "E-Invalid DATTP");
    EXPECT_FALSE(screenHas("internal program error"));  // no banner
}

}  // namespace
