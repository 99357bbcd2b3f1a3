/*
 * Checks TXPHMD, which, acting on "w", writes an array's "how much data" line with a comment about
 * the layout to a file on a unit. Acting on "r", it checks or fetches the shape that TXHMDF reads
 * back from the file, and on unit 0 it only announces the expected size on the terminal. It also
 * reduces a seven-slot shape to the sizes it keeps and their positions. The fixture opens files on
 * the unit from zvtest::UnitTest and calls TXPHMD with defaults through call. It turns the written
 * file into text with "|" for each line end, so a whole file can be compared as one string.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"
#include "support/testenv.h"
#include "support/unitfixture.h"
#include "textdata/amount.h"
#include "textdata/amountwrite.h"

using namespace zv;
using zvtest::trim;

namespace {

using Sizes = std::array<int, 7>;

// What one call of TXPHMD gave back.
struct Result {
    // All outputs start at -1 so an output TXPHMD leaves alone shows as -1, as exact does after a
    // failed read.
    int readmode = -1, writemode = -1, terminal = -1, nrsizes = -1, exact = -1, done = -1;
    Sizes rsizes{}, rpos{};
    Chars<3> order;
    ErrText err;
};

class AmountWriteTest : public zvtest::UnitTest {
protected:
    // status is passed as a three-character view, such as "new" or "old".
    void open(const char* name, const char* status) {
        if (plat::isConnected(unit)) CLSEQ(unit, "keep", err);
        bool opened = false;
        int used = 0;
        OPSEQ(unit, ChView(name, std::char_traits<char>::length(name)), ChView(status, 3), "formatted", 0, used,
              opened, err);
        ASSERT_TRUE(opened);
    }
    // The lines of the file, each ended by "|".
    std::string lines(const char* name) {
        // Closes the unit before reading, so the file is complete on disk.
        if (plat::isConnected(unit)) CLSEQ(unit, "keep", err);
        std::string all = env.readFile(name), out;
        for (std::size_t i = 0; i < all.size(); ++i) {
            // Each "\r\n" pair becomes "|". For example "a\r\nb\r\n" gives "a|b|", while a lone
            // "\n" or "\r" is kept as it is.
            if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n') {
                out += '|';
                ++i;
            } else {
                out += all[i];
            }
        }
        return out;
    }
    // The defaults give a known-size call on a row array with a space separator, no solution
    // layout, no show line, no labels and no header or long name written.
    Result call(ChView act, int u, char kind, const Sizes& sizes, const char* order, int knowsz = 1,
                int allsizes = 0, char sep = ' ', int solution = 0, int show = 0, int labels = 0, int withname = 0,
                ChView header = "HEAD", ChView longname = "the long name") {
        Result r;
        // Order goes in and out through r.order, so a read can report the order found on the file.
        r.order = ChView(order, 3);
        const char kinds[1] = {kind};
        const char seps[1] = {sep};
        TXPHMD(act, u, ChView(kinds, 1), knowsz, allsizes, r.order, ChView(seps, 1), solution, show, sizes,
               r.readmode, r.writemode, r.terminal, r.rsizes, r.nrsizes, r.rpos, labels, r.exact, r.done, withname,
               header, longname, r.err);
        return r;
    }
};

// Each case gives the whole expected file. It starts with a blank line, then a layout comment
// where there is one, then the sizes line. "sse" writes only its comment, and with solutions it
// writes nothing. A vector such as 1x5 gets no order word.
TEST_F(AmountWriteTest, LinesAreWrittenAtTheirColumns) {
    struct Case {
        const char* what;
        char kind;
        Sizes sizes;
        const char* order;
        char sep;
        int solution, show, labels, withname;
        Chars<4> header;
        std::string file;
    };
    const Case cases[] = {
        {"real 3x4 row", 'r', {3, 4, 1, 1, 1, 1, 1}, "row", ' ', 0, 0, 0, 0, "HEAD",
         " | ! (Entries are written one \"row\" at a time - maximum of 5 per line.)| | | 3 4  real row_order;| |"},
        {"real vector col", 'r', {1, 5, 1, 1, 1, 1, 1}, "col", ' ', 0, 0, 0, 0, "HEAD", " | | 5  real ;| |"},
        {"real 2x3x4 sso", 'r', {2, 3, 4, 1, 1, 1, 1}, "sso", ',', 0, 0, 0, 0, "HEAD",
         " | ! (The next array is shown as 4 matrices - each of size 2x3.)| | | 2,3,4, real spreadsheet;| |"},
        {"all sizes 1", 'r', {1, 1, 1, 1, 1, 1, 1}, "row", ' ', 0, 0, 0, 0, "HEAD", " | | 1  real ;| |"},
        {"integer col with labels", 'i', {2, 3, 1, 1, 1, 1, 1}, "col", ' ', 0, 0, 1, 0, "HEAD",
         " | ! (Entries are written one \"column\" at a time - maximum of 5 per line.)| | | 2 3  integer col_order;| |"},
        {"real col with labels", 'r', {2, 3, 1, 1, 1, 1, 1}, "col", ' ', 0, 0, 1, 0, "HEAD",
         " | ! (Entries are written one \"column\" at a time - maximum of 4 per line.)| | | 2 3  real col_order;| |"},
        {"solutions in rows", 'r', {2, 3, 1, 1, 1, 1, 1}, "col", ' ', 1, 0, 0, 0, "HEAD",
         " | ! Solutions in rows, each column is a different component (max of 5/line),| | | 2 3  real col_order;| |"},
        {"solutions in columns", 'r', {2, 3, 1, 1, 1, 1, 1}, "row", ' ', 1, 0, 0, 0, "HEAD",
         " | ! Solutions in columns (max of 5/line) - each row is a different component| | | 2 3  real row_order;| |"},
        {"solutions sso", 'r', {2, 3, 4, 1, 1, 1, 1}, "sso", ';', 1, 0, 0, 0, "HEAD",
         " | ! Solutions in columns - each row is a different component| | | 2;3;4; real spreadsheet;| |"},
        {"sse writes no line", 'r', {2, 3, 4, 5, 1, 1, 1}, "sse", ',', 0, 0, 0, 0, "HEAD",
         " | ! (The next array is shown as 20 matrices - each of size 2x3.)|"},
        {"sse solutions write nothing", 'r', {2, 3, 4, 1, 1, 1, 1}, "sse", ',', 1, 0, 0, 0, "HEAD", ""},
        {"show", 'r', {3, 1, 4, 1, 1, 1, 1}, "row", ' ', 0, 1, 0, 0, "HEAD",
         " | ! Showing this as an array of size 3x4| | ! (Entries are written one \"row\" at a time - maximum of 5 per "
         "line.)| | | 3 4  real row_order;| |"},
        {"with name", 'r', {3, 4, 1, 1, 1, 1, 1}, "row", ' ', 0, 0, 0, 1, Chars<4>("AB"),
         " | ! (Entries are written one \"row\" at a time - maximum of 5 per line.)| | 3 4  real row_order  header "
         "\"AB  \" longname| \"the long name\" ;| |"},
        {"strings", 'c', {6, 20, 1, 1, 1, 1, 1}, "row", ' ', 0, 0, 0, 0, "HEAD", " | | 6 strings length 20 ;| |"},
    };
    // Each case reopens out.txt as new, so the file holds only that call's lines.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open("out.txt", "new");
        const Result r = call("w", unit, c.kind, c.sizes, c.order, 1, 0, c.sep, c.solution, c.show, c.labels,
                              c.withname, c.header);
        EXPECT_TRUE(r.err.blank()) << trim(r.err);
        EXPECT_EQ(r.done, 1);
        EXPECT_EQ(r.writemode, 1);
        EXPECT_EQ(lines("out.txt"), c.file);
    }
}

// Sizes of 1 are dropped unless allsizes is 1, which keeps all up to the last size other than 1.
// rpos holds each kept size's 1-based position. For example {3,1,4,...} gives {3,4} at {1,3}, and
// all ones give {1} at position 0.
TEST_F(AmountWriteTest, ReducedShape) {
    struct Case {
        Sizes sizes;
        int allsizes;
        std::vector<int> rsizes, rpos;
    };
    const Case cases[] = {
        {{3, 1, 4, 1, 1, 1, 1}, 0, {3, 4}, {1, 3}},
        {{3, 1, 4, 1, 1, 1, 1}, 1, {3, 1, 4}, {1, 2, 3}},
        {{1, 1, 1, 1, 1, 1, 1}, 0, {1}, {0}},
        {{1, 1, 1, 1, 1, 1, 1}, 1, {1}, {1}},
        {{1, 0, 1, 5, 1, 1, 1}, 0, {0, 5}, {2, 4}},
        {{2, 2, 2, 2, 2, 2, 2}, 0, {2, 2, 2, 2, 2, 2, 2}, {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        // Unit 0 reads from the terminal, so nothing is read and only the shape is computed.
        const Result r = call("r", 0, 'r', c.sizes, "row", 1, c.allsizes);
        EXPECT_TRUE(r.err.blank());
        ASSERT_EQ(r.nrsizes, static_cast<int>(c.rsizes.size()));
        EXPECT_EQ(std::vector<int>(r.rsizes.begin(), r.rsizes.begin() + r.nrsizes), c.rsizes);
        EXPECT_EQ(std::vector<int>(r.rpos.begin(), r.rpos.begin() + r.nrsizes), c.rpos);
    }
}

// A terminal read only prints the expected shape, with unit sizes dropped (3x1x4 becomes 3x4), and
// reports done, terminal and read mode.
TEST_F(AmountWriteTest, TerminalReadOnlyAnnounces) {
    const Result r = call("r", 0, 'r', {3, 1, 4, 1, 1, 1, 1}, "row");
    EXPECT_EQ(r.done, 1);
    EXPECT_EQ(r.terminal, 1);
    EXPECT_EQ(r.readmode, 1);
    EXPECT_EQ(env.con.lines, (std::vector<std::string>{"  ", "  Expecting input of an array of size 3x4"}));
}

// Writes seven arrays into one file with "," as separator, then reads them back in order with
// TXHMDF to check that each written line parses to the shape, kind, order, header and long name
// that went in.
TEST_F(AmountWriteTest, WrittenLinesReadBack) {
    struct Array {
        char kind;
        Sizes sizes;
        const char* order;
        int allsizes, withname, show;
        const char* header;
        const char* longname;
    };
    // Seven sizes of this many digits make a sizes line wider than the file, so it is written over
    // two lines.
    const int big = 123456789;
    const Array arrays[] = {
        {'r', {3, 4, 1, 1, 1, 1, 1}, "row", 0, 1, 1, "AB", "a name; with semicolon"},
        {'r', {1, 5, 1, 1, 1, 1, 1}, "col", 0, 0, 1, "", ""},
        {'r', {2, 3, 4, 1, 1, 1, 1}, "sso", 0, 1, 1, "SSO1", ""},
        {'i', {7, 8, 1, 1, 1, 1, 1}, "col", 0, 1, 1, "INT", "integers"},
        {'r', {2, 1, 3, 1, 1, 1, 2}, "row", 1, 0, 1, "", ""},
        // a line longer than the file's width goes on over two lines
        {'r', {big, big, big, big, big, big, big}, "row", 0, 1, 0, "BIG", "big"},
        {'c', {6, 20, 1, 1, 1, 1, 1}, "row", 0, 1, 1, "STR", "strings"},
    };
    open("round.txt", "new");
    std::vector<Result> written;
    for (const Array& a : arrays) {
        written.push_back(call("w", unit, a.kind, a.sizes, a.order, 1, a.allsizes, ',', 0, a.show, 0, a.withname,
                               ChView(a.header, std::char_traits<char>::length(a.header)),
                               ChView(a.longname, std::char_traits<char>::length(a.longname))));
        ASSERT_TRUE(written.back().err.blank());
    }
    open("round.txt", "old");
    for (std::size_t i = 0; i < std::size(arrays); ++i) {
        const Array& a = arrays[i];
        SCOPED_TRACE(i);
        std::array<int, 7> sizes{}, argnums{};
        int nsizes = 0, nothing = 0, ok = 0, hdrfound = 0, lnfound = 0, coeffound = 0;
        Chars<1> type;
        Chars<3> order;
        Chars<4> header;
        Chars<70> longname;
        Chars<12> coefname;
        CharTable argnames(12, 7);
        TXHMDF(unit, sizes, nsizes, 0, type, order, nothing, ok, hdrfound, header, lnfound, longname, 0, coeffound, 0,
               0, ChListView("", 12, 0), coefname, argnums, argnames, err);
        ASSERT_EQ(ok, 1) << env.con.text();
        EXPECT_EQ(type[0], a.kind);
        if (a.kind == 'c') {
            EXPECT_EQ(nsizes, 2);
            EXPECT_EQ(sizes[0], a.sizes[0]);
            EXPECT_EQ(sizes[1], a.sizes[1]);
        } else {
            const Result& w = written[i];
            EXPECT_EQ(nsizes, w.nrsizes);
            // The whole seven slots are compared, so the padding after the last kept size must
            // match too.
            EXPECT_EQ(sizes, w.rsizes);
            // a vector gets no order word and reads as row order
            EXPECT_EQ(order.str(), w.nrsizes > 1 || std::string(a.order) == "sso" ? a.order : "row");
        }
        EXPECT_EQ(hdrfound, a.withname);
        EXPECT_EQ(trim(header), a.header);
        EXPECT_EQ(trim(longname), a.longname);
    }
}

// In read mode the expected shape is compared after unit sizes are dropped. "10 5" matches 10x1x5
// with exact 0, and "10 1 5" matches with exact 1. A mismatch, a wrong kind, a missing line or a
// bad word gives done 0 and leaves exact at -1.
TEST_F(AmountWriteTest, ReadModeChecksTheFile) {
    struct Case {
        const char* file;
        char kind;
        Sizes expected;
        int done, exact;
        const char* message;  // a line of the screen, or nullptr for none
    };
    const Case cases[] = {
        {"10 5 ;\n", 'r', {10, 1, 5, 1, 1, 1, 1}, 1, 0, nullptr},
        {"10 1 5 col_order;\n", 'r', {10, 1, 5, 1, 1, 1, 1}, 1, 1, nullptr},
        {"5 10 ;\n", 'r', {10, 1, 5, 1, 1, 1, 1}, 0, -1,
         "  Expecting data of size 10x5 "},
        {"10 5 ;\n", 'i', {10, 5, 1, 1, 1, 1, 1}, 0, -1, " Expected integer data but found real data on the file."},
        {"! nothing here\n", 'r', {10, 5, 1, 1, 1, 1, 1}, 0, -1,
         "  There is no \"how much data\" information on the file."},
        {"10 bad ;\n", 'r', {10, 1, 1, 1, 1, 1, 1}, 0, -1, "   encoutered unexpected word 'bad'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        env.writeFile("in.txt", c.file);
        open("in.txt", "old");
        env.con.clear();
        // Order goes in blank, and after a good read it holds the order found on the file.
        const Result r = call("r", unit, c.kind, c.expected, "   ");
        EXPECT_TRUE(r.err.blank());
        EXPECT_EQ(r.done, c.done);
        EXPECT_EQ(r.exact, c.exact);
        if (c.message) {
            EXPECT_NE(env.con.text().find(c.message), std::string::npos) << env.con.text();
        } else {
            EXPECT_TRUE(env.con.lines.empty()) << env.con.text();
        }
        if (c.done) {
            EXPECT_EQ(r.order.str(), std::string(c.file).find("col") != std::string::npos ? "col" : "row");
        }
    }
    // sizes not known: the file's shape is handed back
    env.writeFile("in.txt", "4 1 6 spreadsheet ;\n");
    open("in.txt", "old");
    // knowsz 0 with no sizes: the shape on the file is handed back as it is, keeping its 1, along
    // with the order "sso" read from "spreadsheet".
    const Result r = call("r", unit, 'r', {}, "   ", 0);
    EXPECT_EQ(r.done, 1);
    EXPECT_EQ(r.nrsizes, 3);
    EXPECT_EQ(r.rsizes, (Sizes{4, 1, 6, 1, 1, 1, 1}));
    EXPECT_EQ(r.order.str(), "sso");
}

// Outside recovery mode a kind that differs ends with the same error text that TXHMDF gives.
TEST_F(AmountWriteTest, NonRecoveryReadEndsWithTheReadersError) {
    QVSREC(false);
    env.writeFile("in.txt", "10 5 integer ;\n");
    open("in.txt", "old");
    const Result r = call("r", unit, 'r', {10, 5, 1, 1, 1, 1, 1}, "   ");
    EXPECT_EQ(trim(r.err), "E-Unexpected input in non-recovery mode");
}

TEST_F(AmountWriteTest, BadCallsAreInternalErrorsAndWriteNothing) {
    struct Case {
        const char* act;
        char kind;
        int knowsz, u;
        const char* order;
        Sizes sizes;
        const char* error;
    };
    // Write mode needs knowsz 1, and so does a terminal read. A bad action, kind, order or a
    // negative size is refused, and the output file stays empty.
    const Case cases[] = {
        {"x", 'r', 1, 1, "row", {2, 3, 1, 1, 1, 1, 1}, "E-Unexpected ACTTP"},
        {"w", 'q', 1, 1, "row", {2, 3, 1, 1, 1, 1, 1}, "E-Unexpected RQDTP"},
        {"w", 'r', 0, 1, "row", {2, 3, 1, 1, 1, 1, 1}, "E-Unexpected KNOWSZ"},
        {"r", 'r', 0, 0, "row", {2, 3, 1, 1, 1, 1, 1}, "E-Unexpected KNOWSZ"},
        {"w", 'r', 1, 1, "abc", {2, 3, 1, 1, 1, 1, 1}, "E-Unexpected DFTOPT"},
        {"w", 'r', 1, 1, "row", {2, -3, 1, 1, 1, 1, 1}, "E-Unexpected negative size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        open("out.txt", "new");
        // A case's u of 0 selects the terminal, and any other value selects the open unit.
        const Result r = call(ChView(c.act, 1), c.u == 0 ? 0 : unit, c.kind, c.sizes, c.order, c.knowsz);
        EXPECT_EQ(trim(r.err), c.error);
        EXPECT_EQ(lines("out.txt"), "");
    }
    Result r;
    std::array<int, 6> six{};
    // A six-slot array for the reduced sizes is refused, as seven may be needed.
    TXPHMD("w", unit, "r", 1, 0, r.order, " ", 0, 0, Sizes{2, 3, 1, 1, 1, 1, 1}, r.readmode, r.writemode,
           r.terminal, six, r.nrsizes, r.rpos, 0, r.exact, r.done, 0, "HEAD", "name", r.err);
    EXPECT_EQ(trim(r.err), "E-Argument arrays too short");
}

}  // namespace
