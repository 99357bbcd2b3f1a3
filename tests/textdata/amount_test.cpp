/*
 * Checks TXHMDF, which reads one "how much data" line from a text file open on a pool unit and
 * hands back its sizes, kind, order, header, long name and coefficient. The fixture writes the
 * text to a file, opens it with OPSEQ and clears the captured console, so a test sees only what
 * its TXHMDF calls print. Calls on the same open file read successive lines. Results are gathered
 * in Found. A good line prints nothing, a refused line prints a complaint and the line itself, and
 * a bad call comes back as error text in err.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"
#include "support/testenv.h"
#include "textdata/amount.h"

using namespace zv;
using zvtest::trim;

namespace {

// What one call of TXHMDF gave back.
struct Found {
    // Seven size slots. Slots past the count read from the line come back as 1, as GoodLines
    // checks.
    std::array<int, 7> sizes{};
    // Every flag starts at -1, so a flag that TXHMDF leaves unset shows up as -1 rather than as a
    // plausible 0 or 1.
    int nsizes = -1, nothing = -1, ok = -1, hdrfound = -1, lnfound = -1, coeffound = -1;
    // One letter for the kind: 'r', 'i' or 'c' after a good read, 'x' after a refusal. On a
    // checked read it carries the expected kind in.
    Chars<1> type;
    // Three-letter order code such as "row", "col" or "sso", or "xxx" after a refusal.
    Chars<3> order;
    Chars<4> header;
    Chars<70> longname;
    Chars<12> coefname;
    std::array<int, 7> argnums{};
    // One 12-character element name per argument, for at most 7 arguments. A name stays blank
    // where the argument is a plain set.
    CharTable argnames{12, 7};
    ErrText err;
};

// Reads lines through one pool unit that is taken on first use and kept for the whole test.
class AmountTest : public ::testing::Test {
protected:
    zvtest::TestEnv env;
    ErrText err;
    // Zero means no unit has been taken yet, so open asks the pool for one once.
    int unit = 0;
    // Room for 4 set names, of which only the first nsets count. The 4 is passed to TXHMDF as the
    // table's size at every read.
    CharTable sets{12, 4};
    int nsets = 2;

    void SetUp() override {
        // startState runs before the set names are filled, so each test begins from the same
        // state.
        env.startState();
        sets[0] = "COM";
        sets[1] = "IND";
    }

    // Opens a new text file holding `text` on a pool unit.
    void open(const std::string& text) {
        if (unit == 0) QVUNIT("new", unit, err);
        // A file left open from an earlier open is closed first, so the same unit can reopen the
        // rewritten data.txt.
        if (plat::isConnected(unit)) CLSEQ(unit, "keep", err);
        ASSERT_TRUE(err.blank()) << trim(err);
        env.writeFile("data.txt", text);
        bool opened = false;
        int used = 0;
        OPSEQ(unit, "data.txt", "old", "formatted", 0, used, opened, err);
        ASSERT_TRUE(opened);
        // Drops anything printed while opening, so screen checks see only TXHMDF's output.
        env.con.clear();
    }
    // checktype 1 asks TXHMDF to compare the kind on the file with `expected`, which goes in
    // through type. parse 1 asks it to analyse a coefficient's argument list against sets.
    Found read(int checktype = 0, char expected = ' ', int parse = 0) {
        Found f;
        // type is both input and output, so the expected kind is placed there before the call.
        f.type[0] = expected;
        TXHMDF(unit, f.sizes, f.nsizes, checktype, f.type, f.order, f.nothing, f.ok, f.hdrfound, f.header,
               f.lnfound, f.longname, parse, f.coeffound, 4, nsets, sets, f.coefname, f.argnums, f.argnames,
               f.err);
        return f;
    }
    // Reads the first line of `text` with no kind check.
    Found readLine(const std::string& text, int parse = 0) {
        open(text);
        return read(0, ' ', parse);
    }
    // Needs an exact whole-line match, so a complaint must carry its leading spaces and closing
    // full stop.
    bool screenHas(const std::string& s) const {
        return std::any_of(env.con.lines.begin(), env.con.lines.end(),
                           [&](const std::string& l) { return l == s; });
    }
};

// The complaint line that ends the help on the form of the line.
std::string complaintLine(const std::string& complaint) { return "   " + complaint + "."; }

// Keywords are matched in any case and sizes may be parted by "," as well as spaces. Unstated
// parts default to kind 'r' and order "row". For strings the count and length become the two
// sizes, so "5 strings length 20" gives {5, 20}.
TEST_F(AmountTest, GoodLines) {
    struct Case {
        const char* text;
        std::vector<int> sizes;
        char type;
        const char* order;
        const char* header;
        const char* longname;
    };
    const Case cases[] = {
        {"2 3 4 real row_order header \"ABCD\" longname \"a long name\" ;\n", {2, 3, 4}, 'r', "row", "ABCD",
         "a long name"},
        {"2 3 4 ;\n", {2, 3, 4}, 'r', "row", "", ""},
        {"2 3 SPREADSHEET ;\n", {2, 3}, 'r', "sso", "", ""},
        {"4,5 Integer col_order;\n", {4, 5}, 'i', "col", "", ""},
        {"5 strings length 20 ;\n", {5, 20}, 'c', "row", "", ""},
        {"5 STRING length 20 header \"S\";\n", {5, 20}, 'c', "row", "S", ""},
        {"0 7 ;\n", {0, 7}, 'r', "row", "", ""},
        {"1 2 3 4 5 6 7 ;\n", {1, 2, 3, 4, 5, 6, 7}, 'r', "row", "", ""},
        // the header keyword and its value on different lines
        {"3 real header\n\"AB\"\n;\n", {3}, 'r', "row", "AB", ""},
        // a long name holding ";" and "," and a later header replacing the first
        {"3 header \"X\" longname \"one; two, three\" header \"Y\" ;\n", {3}, 'r', "row", "Y", "one; two, three"},
        // comments before and inside the line, blank lines, tabs between words
        {"! a comment line\n\n  ! another\n 4\t6 ! the sizes\n\n real;\n", {4, 6}, 'r', "row", "", ""},
        // words after the ";" on its line are not read
        {"2 ; rubbish here\n", {2}, 'r', "row", "", ""},
    };
    // Each case is written as a new file, so no line is left over from the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Found f = readLine(c.text);
        EXPECT_TRUE(f.err.blank()) << trim(f.err);
        EXPECT_EQ(f.ok, 1);
        EXPECT_EQ(f.nothing, 0);
        std::vector<int> want = c.sizes;
        EXPECT_EQ(f.nsizes, static_cast<int>(want.size()));
        // Pads the expected sizes with 1 to all seven slots. For example {2, 3, 4} becomes {2, 3,
        // 4, 1, 1, 1, 1}.
        want.resize(7, 1);
        EXPECT_EQ(std::vector<int>(f.sizes.begin(), f.sizes.end()), want);
        EXPECT_EQ(f.type[0], c.type);
        EXPECT_EQ(f.order.str(), c.order);
        EXPECT_EQ(trim(f.header), c.header);
        // The found flags are 1 exactly when the case expects a non-empty header or long name.
        EXPECT_EQ(f.hdrfound, *c.header ? 1 : 0);
        EXPECT_EQ(trim(f.longname), c.longname);
        EXPECT_EQ(f.lnfound, *c.longname ? 1 : 0);
        EXPECT_EQ(f.coeffound, 0);
        // A line that is accepted prints nothing at all.
        EXPECT_TRUE(env.con.lines.empty());
    }
}

// Three reads on one open file: two arrays, then only comments and blank lines up to end of file.
TEST_F(AmountTest, ArraysFollowOneAnother) {
    open("! head\n3 integer ;\n\n7 strings length 2 ;\n! only comments after this\n\n");
    Found f = read();
    EXPECT_EQ(f.type[0], 'i');
    f = read();
    EXPECT_EQ(f.type[0], 'c');
    EXPECT_EQ(f.sizes[0], 7);
    f = read();
    // Reaching end of file before any line is reported through nothing = 1 and still counts as ok,
    // unlike a line cut short by end of file.
    EXPECT_EQ(f.nothing, 1);
    EXPECT_EQ(f.ok, 1);
    EXPECT_TRUE(f.err.blank());
    EXPECT_TRUE(env.con.lines.empty());
}

// A refused line sets ok to 0, type to 'x' and order to "xxx". It prints a complaint and echoes
// the line, but err stays blank in the default recovery mode.
TEST_F(AmountTest, BadLinesAreRefusedWithTheirComplaint) {
    // 71 characters, one more than the 70 the long-name field holds.
    const std::string longName(71, 'n');
    struct Case {
        std::string text;
        std::string complaint;
    };
    const Case cases[] = {
        {"2 3 4 integer ;", "more than 2 sizes were specified for integer data"},
        {"1 2 3 4 5 6 7 8 ;", "found more than 7 sizes"},
        {"2 real 3 ;", "found an integer after one of order, type etc was specified"},
        {"2 header \"HH\" 3 ;", "found an integer after one of order, type etc was specified"},
        {"3 header \"ABCDE\" ;", "found header name with more than 4 characters"},
        {"3 longname \"" + longName + "\" ;", "found a long name with more than 70 characters"},
        {"3 header \"\" ;", "did not expect two adjacent \""},
        {"3 header ABCD ;", "was expecting \""},
        {"3 header \"AB ;", "was expecting closing \""},
        {"3 header \"", "was expecting closing \""},
        {"2 3 strings length 4 ;", "more than one size was given before the word 'strings'"},
        {"strings length 4 ;", "no sizes were specified"},
        {"5 strings 4 ;", "expecting 'length'"},
        {"5 strings length x ;", "expecting integer to indicate length of each string"},
        {"5 real strings length 2 ;", "Type already specified in character case"},
        {"real ;", "no sizes were specified"},
        {"2 real integer ;", "type was specified twice"},
        {"2 row_order col_order ;", "order found specified twice"},
        {"2 coefficient ;", "no coefficient name was specified"},
        {"2 bogus ;", "encoutered unexpected word 'bogus'"},
        {"-2 ;", "encoutered unexpected word '-2'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A further line follows each bad line, so the refusal comes from the words themselves and
        // not from end of file.
        const Found f = readLine(c.text + "\nnext line\n");
        EXPECT_TRUE(f.err.blank()) << trim(f.err);
        EXPECT_EQ(f.ok, 0);
        EXPECT_EQ(f.type[0], 'x');
        EXPECT_EQ(f.order.str(), "xxx");
        EXPECT_TRUE(screenHas(complaintLine(c.complaint))) << env.con.text();
        // Only texts shorter than 70 characters have their echo checked. The long-name case is 86
        // characters.
        if (c.text.size() < 70) {
            EXPECT_TRUE(screenHas(" Line: " + c.text)) << env.con.text();
        }
    }
}

// The full help for a refused line: the expected forms, then the complaint, the echoed line and a
// closing blank line, in this order.
TEST_F(AmountTest, HelpIsWrittenInFull) {
    readLine("2 bogus ;\n");
    const std::vector<std::string> want = {
        "  For real or integer data, the expected format is",
        "    <sizes>  <type>  <order>  <header>  <longname> ;",
        "   where <sizes> is a list of 1 to 7 positive integers,",
        "         <type> is either 'real' or 'integer', and",
        "         <order> is either 'row_order', 'col_order' or 'spreadsheet'.",
        "  For character string data, the expected format is",
        "    <n1>  strings length <n2>  <header> <longname> ;",
        "        where <n1> and <n2> are positive integers specifying respectively",
        "      the number of strings and the length of each string.",
        "  ",
        "  In both cases <header> and <longname> are optional.",
        "  They take the form HEADER \"....\" and LONGNAME \".....\" respectively.",
        "  ",
        "  In all cases a semicolon ';' is required at the end.",
        "  Detailed syntax and examples are in QVD-1, Appendix C.",
        "  ",
        "  When reading \"amount of data\" information from a text file,",
        "   encoutered unexpected word 'bogus'.",
        " Line: 2 bogus ;",
        "  ",
    };
    EXPECT_EQ(env.con.lines, want);
}

// QVSREC(false) leaves recovery mode, so the same refusal also fills err and prints an
// error-return line naming TXHMDF.
TEST_F(AmountTest, NonRecoveryModeEndsWithAnError) {
    QVSREC(false);
    const Found f = readLine("2 3 4 integer ;\n");
    EXPECT_EQ(trim(f.err), "E-Unexpected input in non-recovery mode");
    EXPECT_EQ(f.ok, 0);
    EXPECT_TRUE(screenHas(complaintLine("more than 2 sizes were specified for integer data")));
    EXPECT_TRUE(screenHas("   (ERROR RETURN FROM ROUTINE: TXHMDF)")) << env.con.text();
}

// The file ends before the ";" of "2 3 real". This gives ok 0 and nothing 0, with only the
// end-of-file message and the echo, and no help.
TEST_F(AmountTest, EndOfFileInsideTheLine) {
    const Found f = readLine("! head\n2 3 real\n");
    EXPECT_EQ(f.ok, 0);
    EXPECT_EQ(f.nothing, 0);
    const std::vector<std::string> want = {
        "  ",
        "   End of file reached unexpectedly while reading data from a text file.",
        " Line: 2 3 real",
        "  ",
    };
    EXPECT_EQ(env.con.lines, want);
}

TEST_F(AmountTest, LineOfMoreThan500Characters) {
    // 498 spaces plus "2 3 ;" make 503 characters before the comment mark, over the 500 allowed.
    const std::string words = std::string(498, ' ') + "2 3 ;";
    Found f = readLine(words + "\n");
    EXPECT_EQ(f.ok, 0);
    EXPECT_NE(env.con.text().find("Unable to read the file since the"), std::string::npos) << env.con.text();
    EXPECT_NE(env.con.text().find("into shorter lines."), std::string::npos);
    // the same words behind a comment mark are fine, and so is a long comment
    f = readLine("2 3 ; !" + std::string(600, 'c') + "\n");
    EXPECT_EQ(f.ok, 1);
    EXPECT_TRUE(env.con.lines.empty());
}

// checktype 1 with the expected kind in type. A mismatch is refused with a one-line message and no
// help, and type keeps the expected letter either way.
TEST_F(AmountTest, CheckedKind) {
    struct Case {
        const char* text;
        char expected;
        int ok;
        const char* message;
    };
    const Case cases[] = {
        {"3 4 ;\n", 'i', 0, " Expected integer data but found real data on the file."},
        {"3 4 integer ;\n", 'r', 0, " Expected real data but found integer data on the file."},
        {"3 strings length 2 ;\n", 'r', 0, " Expected real data but found character data on the file."},
        {"3 4 integer ;\n", 'i', 1, nullptr},
        {"3 4 ;\n", 'r', 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        open(c.text);
        const Found f = read(1, c.expected);
        EXPECT_TRUE(f.err.blank());
        EXPECT_EQ(f.ok, c.ok);
        EXPECT_EQ(f.type[0], c.expected);  // the expected kind stays
        if (c.message) {
            EXPECT_TRUE(screenHas(c.message)) << env.con.text();
            // no help for a kind that differs
            EXPECT_EQ(env.con.text().find("expected format"), std::string::npos);
        }
    }
}

// With parse 1 each argument becomes the 1-based row of its set in sets, and unused slots are 0.
// For example COM is row 1 and IND is row 2. The coefficient is echoed even when the line is good.
TEST_F(AmountTest, CoefficientArguments) {
    Found f = readLine("coefficient X(COM,IND) 2 3 ;\n", 1);
    EXPECT_EQ(f.ok, 1);
    EXPECT_EQ(f.coeffound, 1);
    EXPECT_EQ(trim(f.coefname), "X");
    EXPECT_EQ(f.argnums[0], 1);
    EXPECT_EQ(f.argnums[1], 2);
    EXPECT_EQ(f.argnums[2], 0);
    EXPECT_EQ(f.nsizes, 2);
    EXPECT_TRUE(screenHas("  Coefficient = X (COM,IND).")) << env.con.text();

    // The name is cut to the 12 characters of coefname, set names match in any case, and an
    // element argument "e1" of set IND (row 2) gives -2 with its name stored.
    f = readLine("4 5 real coefficient ALongCoefficientName ( \"e1\" : ind , com ) ;\n", 1);
    EXPECT_EQ(f.ok, 1);
    EXPECT_EQ(trim(f.coefname), "ALongCoeffic");
    EXPECT_EQ(f.argnums[0], -2);
    EXPECT_EQ(trim(f.argnames[0]), "e1");
    EXPECT_EQ(f.argnums[1], 1);
    EXPECT_TRUE(f.argnames[1].blank());

    // without parsing the list is shown and passed over
    f = readLine("2 coefficient X(ANY,\"thing\") ;\n", 0);
    EXPECT_EQ(f.ok, 1);
    EXPECT_EQ(f.coeffound, 1);
    EXPECT_EQ(f.argnums[0], 0);
    EXPECT_TRUE(screenHas("  Coefficient = X (ANY,\"thing\")."));

    // no sets defined: a note, and no coefficient
    nsets = 0;
    f = readLine("2 coefficient X(COM) ;\n", 1);
    EXPECT_EQ(f.ok, 1);
    EXPECT_EQ(f.coeffound, 0);
    EXPECT_TRUE(screenHas("  No sets defined for coefficients."));
}

// The viewer's spreadsheet files put the coefficient line before the sizes,
// each size followed by the separator; with "," (which no longer parts words
// once the name was read) the sizes come as one word such as "3,2,".
TEST_F(AmountTest, SizesEndedByCommasAfterTheCoefficient) {
    // A size word is taken only when it ends in ",", so "3,4" and the empty places in ",3," or
    // "3,,4," give no sizes and the line is still accepted.
    struct Case {
        const char* text;
        std::vector<int> sizes;
        const char* coefname;
    };
    const Case cases[] = {
        {" coefficient SALES(COM:IND)\n\n 3,2, real spreadsheet  header \"SALE\" longname\n \"sales\" ;\n",
         {3, 2}, "SALES"},
        {" coefficient POP(IND)\n 2, real spreadsheet ;\n", {2}, "POP"},
        {" coefficient X(COM,IND) 4 5, ;\n", {4, 5}, "X"},
        // where the name is expected, as a plain size is
        {" coefficient 2, X(COM) ;\n", {2}, "X"},
        // no size: without the "," at the end, or with an empty place
        {" 2 coefficient X(COM) 3,4 ;\n", {2}, "X"},
        {" 2 coefficient X(COM) ,3, 3,,4, ;\n", {2}, "X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Found f = readLine(c.text, 1);
        EXPECT_TRUE(f.err.blank()) << trim(f.err);
        EXPECT_EQ(f.ok, 1) << env.con.text();
        std::vector<int> want = c.sizes;
        EXPECT_EQ(f.nsizes, static_cast<int>(want.size()));
        want.resize(7, 1);
        EXPECT_EQ(std::vector<int>(f.sizes.begin(), f.sizes.end()), want);
        EXPECT_EQ(trim(f.coefname), c.coefname);
        EXPECT_EQ(f.coeffound, 1);
    }
    // ":" between set names parts the arguments as "," does, so COM:IND gives rows 1 and 2.
    const Found f = readLine(" coefficient SALES(COM:IND)\n 3,2, real spreadsheet ;\n", 1);
    EXPECT_EQ(f.argnums[0], 1);
    EXPECT_EQ(f.argnums[1], 2);
}

// Such sizes keep the rules of sizes, and a refusal shows the line that holds
// the faulty word.
TEST_F(AmountTest, SizesEndedByCommasThatAreRefused) {
    struct Case {
        std::string text;
        std::string complaint;
        std::string line;
    };
    const Case cases[] = {
        {" coefficient X\n 2, real 3, header \"AB\" longname\n \"a name\" ;",
         "found an integer after one of order, type etc was specified", " 2, real 3, header \"AB\" longname"},
        {" coefficient X\n 1,2,3,4,5,6,7,8,9,\n ;", "found more than 7 sizes", " 1,2,3,4,5,6,7,8,9,"},
        {" 1 2 3 4 coefficient X 5,6,7,8,\n ;", "found more than 7 sizes", " 1 2 3 4 coefficient X 5,6,7,8,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Found f = readLine(c.text + "\n");
        EXPECT_TRUE(f.err.blank()) << trim(f.err);
        EXPECT_EQ(f.ok, 0);
        EXPECT_TRUE(screenHas(complaintLine(c.complaint))) << env.con.text();
        EXPECT_TRUE(screenHas(" Line: " + c.line)) << env.con.text();
    }
}

// Bad argument lists print their own messages, and a refused name may be followed by further
// messages as the list goes on.
TEST_F(AmountTest, BadCoefficientArguments) {
    // 101 characters from "(" to ")"
    const std::string longList = "(COM," + std::string(92, ' ') + "IND)";
    struct Case {
        std::string text;
        std::vector<std::string> messages;  // in this order on the screen
    };
    const Case cases[] = {
        {"2 coefficient X(BAD,IND) ;",
         {" (BAD,IND)", "  ?", " Unknown set name 'BAD'.", " (BAD,IND)", "     ?", " Expecting a set name",
          "  Error in syntax for coefficient information"}},
        {"2 coefficient X(COM,\"e1\") ;",
         {" (COM,\"e1\")", "          ?", " Expected ':' and setname.",
          "  Error in syntax for coefficient information"}},
        {"2 coefficient X(\"abcdefghijklm\":COM) ;",
         {"  ?", " Element names are restricted to 12 characters.",
          "  Error in syntax for coefficient information"}},
        {"2 coefficient X(COM,IND ;", {"  Expecting closing )"}},
        {"2 coefficient X() ;", {"  Did not expect adjacent brackets ()"}},
        {"2 coefficient X" + longList + " ;",
         {" Expecting ')' to end arguments", "  Error in syntax for coefficient information"}},
        // a word after the name that is no list: nothing to analyse
        {"2 coefficient X Y ;", {"  Error in syntax for coefficient information"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Found f = readLine(c.text + "\n", 1);
        EXPECT_TRUE(f.err.blank());
        EXPECT_EQ(f.ok, 0);
        // Each message is searched for from where the last one was found, so the messages must
        // appear in the listed order.
        auto at = env.con.lines.begin();
        for (const std::string& m : c.messages) {
            at = std::find(at, env.con.lines.end(), m);
            ASSERT_NE(at, env.con.lines.end()) << m << "\n" << env.con.text();
        }
        if (c.text.size() < 70) {
            EXPECT_TRUE(screenHas(" Line: " + c.text));
        }
        // no help for a bad list
        EXPECT_EQ(env.con.text().find("expected format"), std::string::npos);
    }
}

TEST_F(AmountTest, BadCallsAreInternalErrors) {
    open("2 ;\n");
    Found f;
    // Unit 0 is refused as ACTUN before anything is read.
    TXHMDF(0, f.sizes, f.nsizes, 0, f.type, f.order, f.nothing, f.ok, f.hdrfound, f.header, f.lnfound, f.longname,
           0, f.coeffound, 4, nsets, sets, f.coefname, f.argnums, f.argnames, f.err);
    EXPECT_EQ(trim(f.err), "E-Unexpected ACTUN");

    // A six-slot sizes array is refused, since seven sizes may be needed.
    std::array<int, 6> six{};
    // err is refilled before each further call, so each expectation reads only that call's
    // message.
    f.err.fill();
    TXHMDF(unit, six, f.nsizes, 0, f.type, f.order, f.nothing, f.ok, f.hdrfound, f.header, f.lnfound, f.longname, 0,
           f.coeffound, 4, nsets, sets, f.coefname, f.argnums, f.argnames, f.err);
    EXPECT_EQ(trim(f.err), "E-Argument arrays too short");

    f.err.fill();
    // With parse 1, a set-table size of 5 and 2 sets on a table that has 4 rows is refused as
    // NSETS.
    TXHMDF(unit, f.sizes, f.nsizes, 0, f.type, f.order, f.nothing, f.ok, f.hdrfound, f.header, f.lnfound,
           f.longname, 1, f.coeffound, 5, 2, sets, f.coefname, f.argnums, f.argnames, f.err);
    EXPECT_EQ(trim(f.err), "E-Unexpected NSETS");

    // an unknown expected kind
    f = read(1, 'q');
    EXPECT_EQ(trim(f.err), "E-Unexpected EXTP");
}

}  // namespace
