// Reading an array of a header array file into the work arrays: the type
// and size checks, room in the right work array, the set information, and
// the refusals in both modes.
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

#include "editor/readheader.h"
#include "hafile/array7.h"
#include "hafile/matrix.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"
#include "support/testenv.h"

namespace {

using namespace zv;
using Sizes = std::array<int, 7>;

// Each test starts with in.har freshly written, closed and opened again as an old file on `unit`.
struct ReadHeader : ::testing::Test {
    zvtest::TestEnv env;
    ErrText err;
    ArrayMod am;
    int unit = 0;

    // Outputs of one read.
    Chars<2> dtype;
    Sizes sizes{1, 1, 1, 1, 1, 1, 1};
    Chars<70> longName;
    int ndim = 0;
    bool dimflag = false, elflag = false, found = false, read = false;
    int acdim = 0;
    Chars<12> coef;
    CharTable setnames{12, 7}, stelst{1, 7};
    std::array<int, 7> setno{}, elnum{}, elad{};

    void SetUp() override {
        env.startState();
        bool ok = false;
        allocateWorkArrays(am, 100, ok);
        QVUNIT("new", unit, err);
        // MATR 3 x 4 reals, TENS 10 x 10 reals, INTS 2 x 2 integers, ONES an
        // RL array of size 1, SALE an RE array 3 x 2 with two sets.
        openFile("in.har", "new");
        // The values are 1 to 100, so a value shows its own position: index i holds i + 1, for
        // example index 99 holds 100.
        std::vector<float> v(100);
        std::iota(v.begin(), v.end(), 1.0f);
        // MATR holds the first 12 values as a 3 x 4 matrix.
        PUTRV(unit, "MATR", v, 100, 1, 3, 4, "a matrix", err);
        PUTRV(unit, "TENS", v, 100, 1, 10, 10, "ten by ten", err);
        const std::vector<int> iv{1, 2, 3, 4};
        PUTIV(unit, "INTS", iv, 4, 1, 2, 2, "integers", err);
        const Sizes one{1, 1, 1, 1, 1, 1, 1};
        PUT7R(unit, "ONES", v, one, one, one, "one value", 8000, false, err);
        const Sizes s{3, 2, 1, 1, 1, 1, 1}, first{1, 1, 1, 1, 1, 1, 1};
        CharTable names(12, 7), kinds(1, 7), stel(12, 5);
        names[0] = "COM";
        names[1] = "REG";
        kinds[0] = "k";
        kinds[1] = "k";
        const char* el[] = {"agric", "manuf", "servs", "north", "south"};
        for (int i = 0; i < 5; ++i) stel[i] = ChView(el[i], std::strlen(el[i]));
        // These give the positions, counted from 1, where each set's element names start among the
        // five names. COM (agric, manuf, servs) starts at 1 and REG (north, south) at 4.
        const std::array<int, 7> elnum0{}, eladw{1, 4, 0, 0, 0, 0, 0};
        PUT7RE(unit, "SALE", v, s, first, s, true, true, 2, "SALES", true, 7, names.view(), kinds.view(), elnum0,
               eladw, 5, stel.view(), "sales", 8000, false, err);
        ASSERT_TRUE(err.blank()) << err.str();
        // The file is closed and opened again as old, so the reads see what was written. Clearing
        // the console leaves each test only its own output.
        CLFILE(unit, "keep", err);
        openFile("in.har", "old");
        env.con.clear();
    }

    void openFile(const char* name, ChView status) {
        bool opened = false;
        int used = 0;
        OPSEQ(unit, ChView(name, std::strlen(name)), status, "unformatted", 0, used, opened, err);
        ASSERT_TRUE(opened);
    }

    void readArray(ChView header, char chtype, int check, ChView type, int realst = 1, bool setInfo = true,
                   int ddset = 7) {
        // TVRDH writes the found type back into dtype. So the requested type is set again before
        // each read.
        dtype = type;
        // The 7 passed here is MAXDIM. Passing 6 instead gives the MAXDIM/LMDIM mismatch checked
        // at the end.
        TVRDH(am, unit, header, chtype, check, dtype, 7, sizes, longName, ndim, 1, realst, 1, setInfo, dimflag,
              acdim, coef, elflag, ddset, setnames.list(), setno, stelst.list(), elnum, elad, found, read, err);
    }
};

TEST_F(ReadHeader, MatrixFoundWhereAnArrayWithSizesOfOneIsExpectedIsReadWhole) {
    sizes = {3, 1, 4, 1, 1, 1, 1};
    readArray("MATR", 'c', 1, "RE");
    EXPECT_TRUE(err.blank()) << err.str();
    EXPECT_TRUE(found);
    EXPECT_TRUE(read);
    EXPECT_EQ(std::vector<float>(am.WKREAL.begin(), am.WKREAL.begin() + 12),
              (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(sizes, (Sizes{3, 1, 4, 1, 1, 1, 1}));
}

TEST_F(ReadHeader, NumberOfDimensionsOfAnArrayOfSizeOne) {
    // A passed count of 3 is kept, while 0 is raised to 1.
    for (auto [passed, expected] : {std::pair{3, 3}, std::pair{0, 1}}) {
        ndim = passed;
        readArray("ONES", 'e', 0, "RL");
        EXPECT_TRUE(read);
        EXPECT_EQ(ndim, expected);
    }
}

TEST_F(ReadHeader, MainArrayKeepsASpareEntryAndRoomIsCheckedByKind) {
    // A blank type takes the file's type, here 2R. The 100 values do not fit the 100 entries while
    // a spare entry is kept, so the real array grows; the test expects 201.
    readArray("TENS", 'n', 0, "  ");
    EXPECT_TRUE(read);
    EXPECT_EQ(dtype.sv(), "2R");
    EXPECT_EQ(am.MMREAL, 201);
    EXPECT_EQ(am.WKREAL[99], 100.0f);
    // Integer data goes to the integer work array, not the real one.
    readArray("INTS", 'e', 0, "2I");
    EXPECT_TRUE(read);
    EXPECT_EQ(ndim, 2);
    EXPECT_EQ(std::vector<int>(am.intar.begin(), am.intar.begin() + 4), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ReadHeader, ModifyingDataArrayIsNeverGrown) {
    // The modifying array has only 10 entries. The 12 values of the 3 x 4 matrix do not fit, and
    // the array is left at 10 rather than grown.
    am.WKRMOD.assign(10, 0.0f);
    am.MMRMOD = 10;
    sizes = {3, 4, 1, 1, 1, 1, 1};
    readArray("MATR", 'c', 1, "2R", 13, false, 1);
    EXPECT_TRUE(err.blank());
    EXPECT_FALSE(read);
    EXPECT_EQ(am.MMRMOD, 10);
    EXPECT_EQ(am.WKRMOD.size(), 10u);
    const std::string text = env.con.text();
    EXPECT_NE(text.find("Unfortunately, there is not enough room in the working"), std::string::npos);
    EXPECT_NE(text.find("real array to read in all the data."), std::string::npos);
    EXPECT_NE(text.find("The matrix on the file has size 3x4."), std::string::npos);
    EXPECT_NE(text.find("(Data not read.)"), std::string::npos);
}

// A damaged description whose sizes multiply beyond 64 bits: the count must
// not wrap round into something that seems to fit; no file holds it, so the
// file is refused as damaged, without asking for the memory.
TEST_F(ReadHeader, CountBeyondAnyFileIsRefusedAsDamaged) {
    // The bytes of ONES' description are patched in place.
    std::string bytes = env.readFile("in.har");
    const std::size_t at = bytes.find("    RLFULL");  // the description of ONES
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes[at + 80], 7);  // seven sizes stored
    const char big[4] = {'\x00', '\x94', '\x35', '\x77'};  // 2000000000, little-endian
    // Three sizes of 2000000000 multiply to 8 x 10^27, past the 64-bit range.
    for (std::size_t k = 0; k < 3; ++k) bytes.replace(at + 84 + 4 * k, 4, big, 4);
    env.writeFile("big.har", bytes);
    CLFILE(unit, "keep", err);
    openFile("big.har", "old");
    env.con.clear();
    // The 1 GiB budget means a count that wrapped round to something small could look affordable.
    am.budgetBytes = std::int64_t(1) << 30;
    readArray("ONES", 'e', 0, "RL");
    EXPECT_EQ(err.view().trimmed().sv(), "E--END OF FILE DURING READ");
    EXPECT_TRUE(found);
    EXPECT_FALSE(read);
    const std::string text = env.con.text();
    EXPECT_NE(text.find("The file 'big.har' is too short to hold the array 'ONES': it is damaged."), std::string::npos);
    EXPECT_EQ(text.find("Unable to allocate"), std::string::npos);
}

// Descriptions that declare more than the file holds: the values of a
// matrix, or (an RE array of no values) the element names its set record
// counts.  The file is refused as damaged before a work array grows: with a
// budget far below what they declare, no allocation is even tried.
TEST_F(ReadHeader, DeclaredBeyondTheFileIsRefusedBeforeAnyGrowth) {
    struct Case {
        const char* header;
        const char* type;
        Sizes big;  // the first sizes of the description become these
        int stored;
    };
    const Case cases[] = {
        {"TENS", "2R", {20000, 20000}, 2},
        {"INTS", "2I", {20000, 20000}, 2},
        {"SALE", "RE", {0, 100000000}, 2},  // REG of 10**8 names, no values
    };
    const std::string whole = env.readFile("in.har");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        std::string bytes = whole;
        // The description is searched for only after the header's first position in the file, so
        // each case patches its own array.
        const std::size_t at = bytes.find(std::string("    ") + c.type + "FULL", bytes.find(c.header));
        ASSERT_NE(at, std::string::npos);
        for (int k = 0; k < c.stored; ++k)
            for (int b = 0; b < 4; ++b)
                bytes[at + 84 + 4 * std::size_t(k) + std::size_t(b)] =
                    char((unsigned(c.big[std::size_t(k)]) >> (8 * b)) & 0xFF);
        // This closes the file opened before, in.har on the first pass. The error text is cleared
        // so this case is not judged by the last case's error.
        CLFILE(unit, "keep", err);
        err = "";
        env.writeFile("big.har", bytes);
        openFile("big.har", "old");
        env.con.clear();
        // These are the work-array sizes before the read. The 1 MiB budget is far below 20000 x
        // 20000 values, yet nothing is allocated and no size changes.
        const std::int64_t before[] = {am.MMINT, am.MMREAL, am.MMCHAR, am.MMELE};
        am.budgetBytes = std::int64_t(1) << 20;
        readArray(ChView(c.header, 4), 'e', 0, ChView(c.type, 2));
        EXPECT_EQ(err.view().trimmed().sv(), "E--END OF FILE DURING READ");
        EXPECT_FALSE(read);
        const std::string text = env.con.text();
        EXPECT_NE(text.find("The file 'big.har' is too short to hold the array '" + std::string(c.header) +
                            "': it is damaged."),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find("Unable to"), std::string::npos);
        const std::int64_t after[] = {am.MMINT, am.MMREAL, am.MMCHAR, am.MMELE};
        EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));
    }
}

TEST_F(ReadHeader, IncompatibleKindsAndMissingHeadersAreRefused) {
    // Integer data where real data is expected is refused with a message. In recovery mode that is
    // not an error.
    readArray("INTS", 'c', 0, "2R");
    EXPECT_FALSE(read);
    EXPECT_TRUE(err.blank());
    EXPECT_EQ(env.con.text(),
              "  Incompatible data types in Header Arrays\n  \n  Expected real data but found integer data.\n  \n"
              "  (Data not read.)\n");
    env.con.clear();
    readArray("NONE", 'e', 0, "2R");
    EXPECT_FALSE(found);
    EXPECT_FALSE(read);
    EXPECT_EQ(env.con.text(), "  \n  (Data not read.)\n");
}

TEST_F(ReadHeader, RefusalInNonRecoveryModeIsAnError) {
    QVSREC(false);
    sizes = {4, 3, 1, 1, 1, 1, 1};
    // The file's 3 x 4 does not match the expected 4 x 3. With recovery off, the refusal becomes
    // the error below.
    readArray("MATR", 'e', 1, "2R");
    EXPECT_FALSE(read);
    EXPECT_EQ(zvtest::trim(err), "E-INVALID INPUT IN NON-RECOVERY MODE");
    EXPECT_NE(env.con.text().find("Expected a matrix of size 4x3    but found one of inconsistent size 3x4."),
              std::string::npos);
}

TEST_F(ReadHeader, SetInformationIsReadOrSkipped) {
    readArray("SALE", 'e', 0, "RE");
    ASSERT_TRUE(read);
    EXPECT_EQ(acdim, 2);
    EXPECT_EQ(coef.trimmedStr(), "SALES");
    EXPECT_EQ(elad[0], 1);
    EXPECT_EQ(elad[1], 4);
    EXPECT_EQ(ChView(am.stel()[3]).trimmed().sv(), "north");
    // The six values of SALE are read into the real array: index 5 holds 6.
    EXPECT_EQ(am.WKREAL[5], 6.0f);

    am.stel()[0] = "kept";
    // With set information off, the element names already in the work array are left as they are.
    readArray("SALE", 'e', 0, "RE", 1, false, 1);
    EXPECT_TRUE(read);
    EXPECT_EQ(ChView(am.stel()[0]).trimmed().sv(), "kept");
}

TEST_F(ReadHeader, ProgramFaultsAreInternalErrors) {
    // With 'e', asking for real data from an integer array ends in an internal error. With 'c' in
    // the earlier test, the same pair was refused with a message. The error text is set blank
    // again so each call's error can be seen.
    readArray("INTS", 'e', 0, "2R");
    EXPECT_EQ(zvtest::trim(err), "E-DTYPE,TP mismatch");
    err = " ";
    readArray("INTS", 'z', 0, "2I");
    EXPECT_EQ(zvtest::trim(err), "E-Invalid CHTYPE value z");
    err = " ";
    TVRDH(am, unit, "INTS", 'e', 0, dtype, 6, sizes, longName, ndim, 1, 1, 1, true, dimflag, acdim, coef, elflag, 7,
          setnames.list(), setno, stelst.list(), elnum, elad, found, read, err);
    EXPECT_EQ(zvtest::trim(err), "E-Mismatch in MAXDIM and LMDIM parameter values");
}

}  // namespace
