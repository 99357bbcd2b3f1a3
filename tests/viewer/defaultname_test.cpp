#include <gtest/gtest.h>

#include "runctl/errtext.h"
#include "support/testenv.h"
#include "viewer/defaultname.h"

using namespace zv;

// The default output name replaces the input name's suffix; no default when
// there is no suffix or the new one is longer than the old one and 4.
TEST(DefaultName, ReplacesTheSuffix) {
    zvtest::TestEnv env;
    env.startState();
    const struct {
        const char* name;
        const char* suffix;
        int made;
        const char* result;
    } cases[] = {
        {"model.har", ".qbp", 1, "model.qbp"},
        {"model.har", ".ss", 1, "model.ss"},
        {"model", ".qbp", 0, ""},
        {"model.", ".qbp", 1, "model.qbp"},
        {"model.h", ".qbp", 1, "model.qbp"},
        {"model.h", ".abcde", 0, ""},
        {"model.har", ".", 0, ""},
        {"dir.v1/model.har", ".csv", 1, "dir.v1/model.csv"},
        {"dir.v1/model", ".csv", 1, "dir.csv"},
        {"a.b.c d.e", ".row", 1, "a.b.row"},
        {"*bad.har", ".row", 0, ""},
    };
    for (const auto& c : cases) {
        ErrText err;
        Chars<128> name(ChView(std::string(c.name))), result;
        Chars<20> suffix(ChView(std::string(c.suffix)));
        int made = -1;
        QVDFLN(name, suffix, made, result, err);
        EXPECT_TRUE(err.blank()) << c.name;
        EXPECT_EQ(made, c.made) << c.name << " " << c.suffix;
        if (c.made == 1) {
            EXPECT_EQ(zvtest::trim(result), c.result) << c.name;
        }
    }
}

TEST(DefaultName, SuffixMustBeginWithADot) {
    zvtest::TestEnv env;
    env.startState();
    ErrText err;
    Chars<128> name("model.har"), result;
    int made = -1;
    QVDFLN(name, Chars<20>("qbp"), made, result, err);
    EXPECT_EQ(zvtest::trim(err), "E-Expect . at start of NWSUFF");
    EXPECT_EQ(made, 0);
    // Without a suffix on the name the check is never reached.
    err = " ";
    QVDFLN(Chars<128>("model"), Chars<20>("qbp"), made, result, err);
    EXPECT_TRUE(err.blank());
}
