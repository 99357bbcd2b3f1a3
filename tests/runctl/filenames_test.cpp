#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/filenames.h"
#include "support/testenv.h"

using namespace zv;
using zvtest::trim;

namespace {

ChView cv(const std::string& s) { return ChView(s); }

TEST(FileNames, LegalLeadingRun) {
    struct Case {
        std::string name;
        int max;
        int want;
    };
    const Case cases[] = {
        {"abc.dat", 200, 7},
        {"my file.dat", 200, 2},       // a blank ends the name
        {" abc", 200, 0},              // illegal first character
        {"dir/sub/x.log", 200, 13},    // folders on this platform
        {"C:\\data\\x_1-2~", 200, 14}, // and on the other
        {"abcdef", 3, 3},              // within the maximum
        {"abc", 10, 3},                // the declared length bounds too
        {"a*b", 200, 1},
        {"", 200, 0},
        {"abc", 0, 0},
        {"abc", -4, 0},
        {"ABCXYZ0189az", 200, 12},
        {"a'b", 200, 1},
    };
    for (const Case& c : cases) {
        ErrText err;
        EXPECT_EQ(FNLEGL(cv(c.name), c.max, err), c.want) << c.name;
        EXPECT_TRUE(err.blank());
    }
}

// The character that keeps a name from naming a file: the first one outside
// the legal set, unless only blanks follow the legal run.
TEST(FileNames, IllegalCharacterOfAName) {
    struct Case {
        std::string name;
        int want;
    };
    const Case cases[] = {
        {"abc.dat", -1},
        {"abc.dat   ", -1},        // trailing blanks pad a fixed-length name
        {"", -1},                  // blank names are left to the opener
        {"    ", -1},
        {"my file.dat", 2},        // a blank inside
        {"model+v2.har", 5},
        {"model(2).har", 5},
        {" lead.txt", 0},          // a leading blank
        {"*", 0},
        {"a\tb", 1},               // a byte that does not print
        {"a*b c", 1},              // the first of several
        {"dir/sub/C:x_1-2~.", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(illegalNameCharAt(cv(c.name)), c.want) << c.name;
    }
}

TEST(FileNames, SuffixLookup) {
    zvtest::TestEnv env;
    struct Case {
        std::string code;
        std::string suffix;  // empty: unknown code word
    };
    const Case cases[] = {
        {"log", ".log  "}, {"log   ", ".log  "}, {"sln", ".sl4  "}, {"woltan_print", ".pi5  "},
        {"inx", ".inx  "}, {"smd", ".d4t  "},    {"LOG", ""},       {" log", ""},
        {"lo", ""},        {"", ""},
    };
    for (const Case& c : cases) {
        ErrText err;
        Chars<6> suffix("keepme");
        int len = 0;
        QVSUF(cv(c.code), suffix, len, err);
        EXPECT_EQ(len, 4) << c.code;
        if (c.suffix.empty()) {
            EXPECT_EQ(trim(err), "E-Unknown codeword") << c.code;
            EXPECT_EQ(suffix.str(), "keepme");
        } else {
            EXPECT_TRUE(err.blank()) << c.code;
            EXPECT_EQ(suffix.str(), c.suffix);
        }
    }
}

class TempNameTest : public ::testing::Test {
protected:
    zvtest::TestEnv env;
    ErrText err;
    static constexpr int UNIT = 20;

    // The name made, with the file it names open on the unit when it was
    // claimed ("" after it when not).
    std::string make(ChView suffix = ".log") {
        Chars<20> name;
        bool opened = false;
        QVTMPN(suffix, UNIT, name, opened, err);
        return name.trimmedStr() + (opened ? "" : " not opened");
    }
    static std::string numbered(int i) {
        char buf[16];
        std::snprintf(buf, sizeof buf, i < 10 ? "qvxx%d.log" : "qvx%d.log", i);
        return buf;
    }
};

TEST_F(TempNameTest, FirstFreeNumberIsClaimed) {
    EXPECT_EQ(make(), "qvxx1.log");
    EXPECT_TRUE(env.exists("qvxx1.log"));  // created, so no second run can take it
    EXPECT_EQ(make(), "qvxx2.log");
    env.writeFile("qvxx3.log", "other run");
    EXPECT_EQ(make(), "qvxx4.log");
    EXPECT_EQ(env.readFile("qvxx3.log"), "other run");
    EXPECT_TRUE(err.blank());
}

// The claimed file is the one the unit holds: what is written goes there,
// whatever the name stands for by then.
TEST_F(TempNameTest, TheUnitHoldsTheFileItClaimed) {
    env.writeFile("other.txt", "another's\n");
    std::filesystem::create_symlink("other.txt", "qvxx1.log");  // taken before: the next number
    ASSERT_EQ(make(), "qvxx2.log");
    ASSERT_EQ(std::rename("qvxx2.log", "moved.log"), 0);
    std::filesystem::create_symlink("other.txt", "qvxx2.log");  // taken after
    ASSERT_EQ(plat::writeLine(UNIT, "the run's"), 0);
    ASSERT_EQ(plat::closeUnit(UNIT, true), 0);
    EXPECT_EQ(env.readFile("moved.log"), "the run's\r\n");
    EXPECT_EQ(env.readFile("other.txt"), "another's\n");
    EXPECT_TRUE(std::filesystem::is_symlink("qvxx2.log"));
}

TEST_F(TempNameTest, TwoDigitStemsAndFallback) {
    for (int i = 1; i <= 9; ++i) env.writeFile(numbered(i), "");
    EXPECT_EQ(make(), "qvx10.log");
    for (int i = 11; i <= 99; ++i) env.writeFile(numbered(i), "");
    EXPECT_EQ(make(), "qvxxx.log not opened");
    EXPECT_FALSE(env.exists("qvxxx.log"));
    EXPECT_TRUE(err.blank());
}

TEST_F(TempNameTest, NameIsPaddedOrCutToItsLength) {
    Chars<7> shortName;
    bool opened = false;
    QVTMPN(".log", UNIT, shortName, opened, err);
    EXPECT_EQ(shortName.str(), "qvxx1.l");
    EXPECT_TRUE(opened);
    EXPECT_TRUE(env.exists("qvxx1.l"));

    Chars<12> name;
    QVTMPN(".tb0  ", UNIT, name, opened, err);
    EXPECT_EQ(name.str(), "qvxx1.tb0   ");
    EXPECT_TRUE(env.exists("qvxx1.tb0"));
}

}  // namespace
