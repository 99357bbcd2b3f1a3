#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "editor/readtext.h"
#include "editor/workarrays.h"
#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"
#include "support/testenv.h"

using namespace zv;
using zvtest::trim;

namespace {

// One call of TVRDF with its arguments gathered; each test changes what it
// needs and calls read().
struct Call {
    char rdmeth = 't';
    char asksam = 'n';
    Chars<2> dattp{"2I"};
    bool knowsz = false;
    bool fileOpen = false;
    std::array<int, 7> sizes{1, 1, 1, 1, 1, 1, 1};
    int numdim = 0;
    int lmdim = 7;
    int intst = 1, realst = 1, charst = 1;
    bool sets = false;
};

// A read from a text file, of the type the file tells (DK) unless given.
Call fromFile(const char* dattp = "DK") {
    Call c;
    c.rdmeth = 'f';
    c.dattp = ChView(dattp, 2);
    return c;
}

class ReadText : public ::testing::Test {
protected:
    zvtest::TestEnv env;
    ArrayMod am;
    int unit = 0;
    Chars<128> name;
    TextLineFound line;
    bool read = false;
    ErrText err;

    void SetUp() override {
        env.startState();
        bool ok = false;
        allocateWorkArrays(am, 100, ok);
        ASSERT_TRUE(ok);
        QVUNIT("new", unit, err);
    }
    void answer(std::initializer_list<const char*> lines) {
        for (const char* l : lines) env.con.input.emplace_back(l);
    }
    bool shows(const std::string& s) const { return env.con.text().find(s) != std::string::npos; }
    void read1(Call& c) {
        err = " ";
        CharTable setNames(12, 2);
        setNames[0] = "COM";
        TVRDF(am, c.rdmeth, c.asksam, c.dattp, c.knowsz, unit, name, c.fileOpen, c.sizes, c.numdim, c.lmdim, c.intst,
              c.realst, c.charst, read, line, 2, c.sets ? 1 : 0, setNames.view(), c.sets, err);
    }
    // Opens `text` as a text file on the unit, as a caller that opens the
    // file itself does.
    void openFile(const std::string& text) {
        env.writeFile("data.txt", text);
        bool opened = false;
        int used = 0;
        OPSEQ(unit, "data.txt", "old", "formatted", 0, used, opened, err);
        ASSERT_TRUE(opened);
    }
    // The modifying-data arrays with n entries each, as the modify
    // sub-command allocates them for one modification.
    void modifyingArrays(int n) {
        am.WKIMOD.assign(static_cast<std::size_t>(n), 0);
        am.MMIMOD = n;
        am.WKRMOD.assign(static_cast<std::size_t>(n), 0.0f);
        am.MMRMOD = n;
        am.WKCMOD.assign(static_cast<std::size_t>(n) * WKCHAR_LENGTH, ' ');
        am.MMCMOD = n;
    }
    std::vector<float> reals(int n) const { return {am.WKREAL.begin(), am.WKREAL.begin() + n}; }
    std::string string(int k) const {
        return std::string(am.WKCHAR.begin() + k * WKCHAR_LENGTH, am.WKCHAR.begin() + (k + 1) * WKCHAR_LENGTH);
    }
};

TEST_F(ReadText, IntegerMatrixAllTheSame) {
    answer({"3 4", "y", "7"});
    Call c;
    read1(c);
    EXPECT_EQ(trim(err), "");
    EXPECT_TRUE(read);
    EXPECT_EQ(c.dattp.sv(), "2I");
    EXPECT_EQ(c.numdim, 2);
    EXPECT_EQ((std::array<int, 3>{c.sizes[0], c.sizes[1], c.sizes[2]}), (std::array<int, 3>{3, 4, 1}));
    EXPECT_TRUE(std::all_of(am.intar.begin(), am.intar.begin() + 12, [](int v) { return v == 7; }));
    EXPECT_TRUE(shows("Please enter the integer value for all entries in the array:"));
    EXPECT_EQ(env.con.lines.back(), "  (Read 3 by 4 integer matrix.)");
}

// A real array whose shape is typed: WR becomes RL; row order is asked.
TEST_F(ReadText, RealArrayFromTerminalInRowOrder) {
    answer({"2", "2 3", "n", "r", "1 2 3", "4 5 6"});
    Call c;
    c.dattp = "WR";
    read1(c);
    EXPECT_EQ(trim(err), "");
    EXPECT_TRUE(read);
    EXPECT_EQ(c.dattp.sv(), "RL");
    EXPECT_EQ(c.numdim, 2);
    EXPECT_EQ(reals(6), (std::vector<float>{1, 4, 2, 5, 3, 6}));
    EXPECT_EQ(env.con.lines.back(), "  (Read real matrix of size: 2x3.)");
}

// Strings typed one by one keep only their declared length; the rest of
// each 200-character entry is blank.
TEST_F(ReadText, StringsFromTerminal) {
    answer({"2 4", "n", "abcdefg", "xy"});
    Call c;
    c.dattp = "1C";
    read1(c);
    EXPECT_TRUE(read);
    EXPECT_EQ(string(0), "abcd" + std::string(196, ' '));
    EXPECT_EQ(string(1), "xy" + std::string(198, ' '));
    EXPECT_TRUE(shows("Please enter character string number 2."));
    EXPECT_EQ(env.con.lines.back(), "  (Read 2 strings, each of length 4.)");
}

// Known sizes: the number of dimensions shrinks to the last size above 1
// (a size of 0 stays a dimension); asksam r or c asks no question.
TEST_F(ReadText, KnownSizesAtTheTerminal) {
    const struct {
        std::array<int, 7> sizes;
        int numdim;
        char asksam;
        std::vector<const char*> answers;
        int numdimAfter;
        bool asked;
    } cases[] = {
        {{3, 1, 4, 1, 1, 1, 1}, 3, 'r', {"r", "1 2 3 4", "5 6 7 8", "9 10 11 12"}, 3, false},
        {{3, 4, 1, 1, 1, 1, 1}, 3, 'c', {"r", "1 2 3 4", "5 6 7 8", "9 10 11 12"}, 2, false},
        {{3, 4, 1, 1, 1, 1, 1}, 3, 's', {"2.5"}, 2, false},
        {{3, 4, 1, 1, 1, 1, 1}, 2, 'n', {"y", "2.5"}, 2, true},
        {{3, 0, 1, 1, 1, 1, 1}, 2, 'n', {}, 2, false},
    };
    for (const auto& k : cases) {
        env.con.clear();
        env.con.input.assign(k.answers.begin(), k.answers.end());
        Call c;
        c.dattp = "RL";
        c.knowsz = true;
        c.asksam = k.asksam;
        c.sizes = k.sizes;
        c.numdim = k.numdim;
        read1(c);
        EXPECT_EQ(trim(err), "") << k.numdim << k.asksam;
        EXPECT_TRUE(read) << k.numdim << k.asksam;
        EXPECT_EQ(c.numdim, k.numdimAfter) << k.numdim << k.asksam;
        EXPECT_EQ(shows("Are all values the same [y/n]?"), k.asked) << k.numdim << k.asksam;
        EXPECT_TRUE(env.con.input.empty()) << k.numdim << k.asksam;
        if (k.asksam == 's' || k.asksam == 'n') {
            if (k.sizes[1] != 0) {
                EXPECT_TRUE(std::all_of(am.WKREAL.begin(), am.WKREAL.begin() + 12, [](float v) { return v == 2.5f; }));
            }
        } else {
            std::vector<float> want(12);
            for (int i = 0; i < 12; ++i) want[static_cast<std::size_t>(i)] = float(1 + (i % 3) * 4 + i / 3);
            EXPECT_EQ(reals(12), want) << k.asksam;
        }
    }
    // The sizes to be read are always asked about, whatever asksam says.
    env.con.clear();
    answer({"2 2", "y", "1"});
    Call c;
    c.asksam = 's';
    read1(c);
    EXPECT_TRUE(read);
    EXPECT_TRUE(shows("Are all values the same [y/n]?"));
}

// A start position of 2 or more reads into the modifying-data array of the
// kind from its entry 1; the main work array is left as it was.
TEST_F(ReadText, ModifyingDataGoToTheirOwnArray) {
    modifyingArrays(6);
    std::fill(am.intar.begin(), am.intar.end(), -1);
    std::fill(am.WKREAL.begin(), am.WKREAL.end(), -1.0f);
    std::fill(am.WKCHAR.begin(), am.WKCHAR.end(), '-');
    const struct {
        const char* dattp;
        std::array<int, 7> sizes;
        char asksam;
        std::vector<const char*> answers;
    } cases[] = {
        {"2I", {2, 3, 1, 1, 1, 1, 1}, 'g', {"r", "1 2 3", "4 5 6"}},
        {"RL", {2, 1, 3, 1, 1, 1, 1}, 's', {"2.5"}},
        {"1C", {3, 2, 1, 1, 1, 1, 1}, 'c', {"ab", "cd", "ef"}},
    };
    for (const auto& k : cases) {
        env.con.input.assign(k.answers.begin(), k.answers.end());
        Call c;
        c.dattp = ChView(k.dattp, 2);
        c.knowsz = true;
        c.sizes = k.sizes;
        c.numdim = 3;
        c.asksam = k.asksam;
        c.intst = c.realst = c.charst = 7;
        read1(c);
        EXPECT_EQ(trim(err), "") << k.dattp;
        EXPECT_TRUE(read) << k.dattp;
        EXPECT_TRUE(env.con.input.empty()) << k.dattp;
    }
    EXPECT_EQ(am.WKIMOD, (std::vector<int>{1, 4, 2, 5, 3, 6}));
    EXPECT_EQ(am.WKRMOD, std::vector<float>(6, 2.5f));
    EXPECT_EQ(std::string(am.WKCMOD.begin(), am.WKCMOD.begin() + 2), "ab");
    EXPECT_EQ(std::string(am.WKCMOD.begin() + 2 * WKCHAR_LENGTH, am.WKCMOD.begin() + 2 * WKCHAR_LENGTH + 3), "ef ");
    EXPECT_TRUE(std::all_of(am.intar.begin(), am.intar.end(), [](int v) { return v == -1; }));
    EXPECT_TRUE(std::all_of(am.WKREAL.begin(), am.WKREAL.end(), [](float v) { return v == -1.0f; }));
    EXPECT_TRUE(std::all_of(am.WKCHAR.begin(), am.WKCHAR.end(), [](char v) { return v == '-'; }));
}

// An array with a size of 0 typed at the terminal is complete at once: the
// read flag says so, whatever it held before.
TEST_F(ReadText, EmptyArrayAtTheTerminalIsRead) {
    answer({"0 4"});
    Call c;
    read = false;
    read1(c);
    EXPECT_EQ(trim(err), "");
    EXPECT_TRUE(read);
    EXPECT_FALSE(shows("Are all values the same"));
}

// The main work array grows so that its last entry stays free.
TEST_F(ReadText, MainWorkArrayGrows) {
    openFile("100 real ;\n100*1.5\n");
    Call c = fromFile();
    c.fileOpen = true;
    read1(c);
    EXPECT_TRUE(read);
    EXPECT_EQ(am.MMREAL, 201);
    EXPECT_EQ(c.dattp.sv(), "RL");
    EXPECT_EQ(c.numdim, 1);
    EXPECT_EQ(am.WKREAL[99], 1.5f);
}

// The bytes of memory the process holds resident; 0 where that is not known.
std::int64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * sysconf(_SC_PAGESIZE);
}

// A short file may declare a huge array: the room for it is made, yet only
// the values the file holds take memory before the read stops.  Each room is
// 200 MB, three times the growth allowed: enough to show an array filled
// when made, small enough that a sanitizer build, which marks the whole
// room again when it is freed, pays little for it.
TEST_F(ReadText, HugeDeclarationOfAShortFileTakesLittleMemory) {
    if (residentBytes() == 0) GTEST_SKIP() << "resident memory not known here";
    const struct {
        const char* text;
        std::int64_t room;
        const std::int64_t& capacity;
    } cases[] = {
        {"50000000 real row_order ;\n1 2 3\n", 50000000, am.MMREAL},
        {"10000 5000 integer ;\n1 2 3\n", 10000LL * 5000, am.MMINT},
        {"1000000 strings length 1 ;\na\nb\n", 1000000, am.MMCHAR},
    };
    for (const auto& k : cases) {
        const std::int64_t before = residentBytes();
        openFile(k.text);
        Call c = fromFile();
        c.fileOpen = true;
        read1(c);
        EXPECT_FALSE(read) << k.text;
        EXPECT_LT(residentBytes() - before, std::int64_t{64} << 20) << k.text;
        // A machine that cannot give the room at all refuses it before the
        // values: then this case shows nothing.
        if (k.capacity <= k.room) std::cout << "(no room for " << k.room << " entries here)\n";
        ErrText closing;
        CLSEQ(unit, "keep", closing);
    }
}

// A file the reader opened is closed after a successful read; the amount-of-
// data line gives the type, header, long name and, with sets, a coefficient.
TEST_F(ReadText, TextFileOpenedAndClosedHere) {
    env.writeFile("data.txt",
                  "2 2 integer col_order header \"ABCD\" longname \"Two by two\" ;\n1 2\n3 4\n"
                  "2 real header \"R\" coefficient V(COM) ;\n5 6\n");
    for (bool sets : {false, true}) {
        answer({"data.txt"});
        Call c = fromFile();
        c.sets = sets;
        read1(c);
        ASSERT_EQ(trim(err), "");
        EXPECT_TRUE(read);
        EXPECT_FALSE(plat::isConnected(unit));
        EXPECT_EQ(c.dattp.sv(), "2I");
        EXPECT_EQ(line.header.sv(), "ABCD");
        EXPECT_EQ(trim(line.longName), "Two by two");
        EXPECT_EQ(std::vector<int>(am.intar.begin(), am.intar.begin() + 4), (std::vector<int>{1, 2, 3, 4}));
        EXPECT_TRUE(shows("FILE CONTAINING THE DATA"));
        EXPECT_FALSE(shows("(Read ")) << "no echo for a file";
    }
    // The second array, read by a caller that holds the file open: a real
    // array with a coefficient is RE only when the sets are wanted.
    const struct {
        bool sets;
        const char* dattp;
    } reals[] = {{false, "RL"}, {true, "RE"}};
    for (const auto& k : reals) {
        openFile("2 real header \"R\" coefficient V(COM) ;\n5 6\n");
        Call c = fromFile();
        c.fileOpen = true;
        c.sets = k.sets;
        read1(c);
        EXPECT_TRUE(read);
        EXPECT_EQ(c.dattp.sv(), k.dattp);
        EXPECT_TRUE(line.coefFound);
        EXPECT_TRUE(plat::isConnected(unit)) << "the caller's file stays open";
        CLSEQ(unit, "keep", err);
    }
}

// A missing or disagreeing amount-of-data line returns with nothing read
// and leaves the file open; the next read from the unit continues where
// that one stopped.
TEST_F(ReadText, MissingOrDisagreeingLineLeavesTheFileOpen) {
    env.writeFile("data.txt", "! nothing but a comment\n");
    answer({"data.txt"});
    Call c = fromFile();
    read1(c);
    EXPECT_EQ(trim(err), "");
    EXPECT_FALSE(read);
    EXPECT_TRUE(line.eof);
    EXPECT_TRUE(plat::isConnected(unit));
    EXPECT_FALSE(shows("(Data not read.)"));

    env.writeFile("data.txt", "3 real ;\n4 real ;\n1 2 3 4\n");
    answer({"data.txt"});
    Call k = fromFile("RL");
    k.knowsz = true;
    k.sizes = {4, 1, 1, 1, 1, 1, 1};
    k.numdim = 1;
    read1(k);
    EXPECT_EQ(trim(err), "");
    EXPECT_FALSE(read);
    EXPECT_TRUE(plat::isConnected(unit));
    EXPECT_TRUE(shows("Expecting data of size 4 "));

    k.fileOpen = true;
    read1(k);
    EXPECT_TRUE(read);
    EXPECT_EQ(reals(4), (std::vector<float>{1, 2, 3, 4}));
}

// Refusals: the messages, then "(Data not read.)" with a blank error text in
// recovery mode, or the non-recovery error; a file opened here is closed.
TEST_F(ReadText, Refusals) {
    const struct {
        const char* what;
        char rdmeth;
        const char* dattp;
        bool knowsz;
        std::array<int, 7> sizes;
        int start;
        const char* file;
        std::vector<std::string> messages;
    } cases[] = {
        {"modifying reals at the terminal", 't', "RL", true, {3, 4, 1, 1, 1, 1, 1}, 13, "",
         {" Unfortunately, there is not enough room in the working", "  real array to read in all the data."}},
        {"modifying reals from a file", 'f', "2R", true, {3, 4, 1, 1, 1, 1, 1}, 13, "3 4 real ;\n",
         {"  real array to read in all the data.", "  (The array on the file is of size 3x4.)"}},
        {"modifying integers from a file", 'f', "2I", true, {3, 4, 1, 1, 1, 1, 1}, 13, "3 4 integer ;\n",
         {"  integer array to read in all the data.", " (The matrix on the file has 3 rows and 4 columns.)"}},
        {"modifying strings from a file", 'f', "1C", true, {11, 5, 1, 1, 1, 1, 1}, 12, "11 strings length 5 ;\n",
         {"  character array to read in all the data.", " (There are 11 strings, each of length 5 on the file.)"}},
        {"strings too long", 'f', "DK", false, {1, 1, 1, 1, 1, 1, 1}, 1, "2 strings length 201 ;\n",
         {" Unfortunately, the strings in the working character", "  array are not long enough to read in the data.",
          "   Each is only 200 characters long,", "    but each string on the file has 201 characters."}},
        {"a string line missing", 'f', "DK", false, {1, 1, 1, 1, 1, 1, 1}, 1, "2 strings length 3 ;\nabc\n",
         {" Error reading data from file.", "  (IOSTAT value is -1.)"}},
        // The writer of character arrays takes no empty strings.
        {"strings of length 0", 'f', "DK", false, {1, 1, 1, 1, 1, 1, 1}, 1, "2 strings length 0 ;\n\n\n",
         {" Unfortunately, each string must be at least 1 character long,",
          "    but the strings given have 0 characters."}},
        // Counts beyond what the work arrays can be addressed with are
        // refused without asking for the memory (the count of the reals
        // would wrap a 64-bit integer round).
        {"reals beyond any work array", 'f', "DK", false, {1, 1, 1, 1, 1, 1, 1}, 1,
         "2000000000 2000000000 2000000000 real ;\n",
         {"  real array to read in all the data.", "  (The array on the file is of size 2000000000x2000000000x2000000000.)"}},
        {"integers beyond any work array", 'f', "DK", false, {1, 1, 1, 1, 1, 1, 1}, 1, "100000 100000 integer ;\n",
         {"  integer array to read in all the data.", " (The matrix on the file has 100000 rows and 100000 columns.)"}},
    };
    // Should a growth be tried after all, it fails here rather than take
    // the machine's memory.
    am.budgetBytes = std::int64_t(1) << 30;
    for (bool recovery : {true, false}) {
        for (const auto& k : cases) {
            QVSREC(recovery);
            env.con.clear();
            modifyingArrays(10);
            Call c;
            c.rdmeth = k.rdmeth;
            c.dattp = ChView(k.dattp, 2);
            c.knowsz = k.knowsz;
            c.sizes = k.sizes;
            c.numdim = k.knowsz ? 2 : 0;
            c.intst = c.realst = c.charst = k.start;
            c.asksam = 'g';
            if (k.rdmeth == 'f') {
                env.writeFile("data.txt", k.file);
                answer({"data.txt"});
            }
            read = true;
            read1(c);
            EXPECT_FALSE(read) << k.what;
            EXPECT_FALSE(plat::isConnected(unit)) << k.what;
            for (const std::string& m : k.messages) EXPECT_TRUE(shows(m + "\n")) << k.what << ": " << m;
            EXPECT_FALSE(shows("Unable to allocate")) << k.what;
            if (recovery) {
                EXPECT_EQ(trim(err), "") << k.what;
                EXPECT_EQ(env.con.lines.back(), "  (Data not read.)") << k.what;
            } else {
                EXPECT_EQ(trim(err), "E-INVALID INPUT IN NON-RECOVERY MODE") << k.what;
                EXPECT_FALSE(shows("(Data not read.)")) << k.what;
                EXPECT_TRUE(shows("(ERROR RETURN FROM ROUTINE: TVRDF )")) << k.what;
            }
        }
    }
}

// A file that cannot be opened is refused like the others.
TEST_F(ReadText, FileNotOpened) {
    answer({"missing.txt", "n"});
    Call c = fromFile();
    read1(c);
    EXPECT_EQ(trim(err), "");
    EXPECT_FALSE(read);
    EXPECT_TRUE(shows(" (File not opened.)\n"));
    EXPECT_EQ(env.con.lines.back(), "  (Data not read.)");
}

// Faults of the caller: the error text, the trace and, for the internal
// errors, the banner first; nothing read and nothing asked.
TEST_F(ReadText, CallerFaults) {
    const struct {
        const char* error;
        bool banner;
        void (*change)(Call&);
    } cases[] = {
        {"E-Mismatch in MAXDIM and LMDIM parameter values", true, [](Call& c) { c.lmdim = 6; }},
        {"E-UNEXPECTED VALUE OF RDMETH", false, [](Call& c) { c.rdmeth = 'x'; }},
        {"E-UNEXPECTED VALUE OF ASKSAM", false, [](Call& c) { c.asksam = 'y'; }},
        {"E-UNEXPECTED VALUE OF DATTP", false, [](Call& c) { c.dattp = "3R"; }},
        {"E-BAD DATTP AND KNOWSZ", false, [](Call& c) { c.dattp = "RL"; }},
        {"E-BAD DATTP AND KNOWSZ", false, [](Call& c) {
             c.dattp = "WR";
             c.knowsz = true;
         }},
        {"E-NUMDIM not zero", false, [](Call& c) { c.numdim = 2; }},
        {"E-NUMDIM outside allowed range", false, [](Call& c) {
             c.knowsz = true;
             c.numdim = 8;
         }},
        {"E--TYPE: 1  POSITION: 210", false, [](Call& c) {
             c.dattp = "RL";
             c.knowsz = true;
             c.numdim = 2;
             c.sizes[1] = -1;
         }},
        {"E-Invalid realst", false, [](Call& c) {
             c.dattp = "RL";
             c.knowsz = true;
             c.numdim = 1;
             c.realst = 0;
         }},
        {"E-Invalid intst", false, [](Call& c) {
             c.knowsz = true;
             c.numdim = 2;
             c.intst = 0;
         }},
        {"E-Invalid charst", false, [](Call& c) {
             c.dattp = "1C";
             c.knowsz = true;
             c.numdim = 2;
             c.charst = -1;
         }},
    };
    for (const auto& k : cases) {
        env.con.clear();
        Call c;
        k.change(c);
        read = true;
        read1(c);
        EXPECT_EQ(trim(err), k.error);
        EXPECT_FALSE(read) << k.error;
        EXPECT_EQ(shows("A fatal error has occurred"), k.banner) << k.error;
        EXPECT_EQ(env.con.lines.back(), std::string("   (") + k.error + ")");
    }
}

}  // namespace
