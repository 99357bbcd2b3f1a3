/*
 * Tests the header listing of a header array file. LSTHDS gathers each array's header, type, seven
 * sizes, long name, component name and a count, optionally sorted, with reserved arrays left out
 * and duplicate headers refused. STHDAN sorts a header table by HDSKEY keys with a byte-wise
 * tie-break, LISTHD lists every header sorted, DUPHD reports duplicates on its own, and GRVCNM
 * builds one component name. Files are raw bytes built with the fixture helpers, opened on the
 * fixture's unit, and listings are compared as trimmed strings.
 */
#include <string>
#include <vector>

#include "datarecords.h"
#include "hafile/headers.h"
#include "hafile_fixture.h"
#include "runctl/runstate.h"

using namespace zv;
using namespace hatest;

namespace {

std::string pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

// The header list as strings, trailing blanks removed.
std::vector<std::string> heads(const CharTable& t, int count) {
    std::vector<std::string> out;
    // Trims each cell, so that a 4-character cell "A   " compares equal to "A".
    for (int i = 0; i < count; ++i) out.push_back(zvtest::trim(t[static_cast<std::size_t>(i)]));
    return out;
}

// An "RE" array of sizes 2 x 1 x 1 ...: dimension 1 over the set COM (kind
// "k", element block "agr", "man"), dimension 2 the single element "USA" of
// REG (kind "e"), dimension 3 element number 3 of MAR (kind "u").  With
// `longNames` the seven dimensions are all single elements with 12-character
// names, so that the component name does not fit 120 characters.
std::string reArray(const std::string& header, bool longNames = false) {
    // The set record opens with four blanks. In the long-name version each of the seven arguments,
    // "ELEMENTkWXYZ":SETNAMEkABCD, takes 27 characters, so the whole name goes far past 120.
    std::string set = "    ";
    std::string blocks;
    if (!longNames) {
        set += ints({1, 1, 3}) + pad("VAL", 12) + int4(1);
        set += pad("COM", 12) + pad("REG", 12) + pad("MAR", 12) + "keu" + ints({0, 1, 3});
        set += int4(1) + pad("USA", 12);
        blocks = rec4("    " + ints({1, 2, 2}) + pad("agr", 12) + pad("man", 12));
        return rec(header) + rec(desc("RE", 7, {2, 1, 1, 1, 1, 1, 1})) + rec4(set) + blocks +
               rec4("    " + ints({1, 2}) + std::string(8, 'v'));
    }
    set += ints({0, 1, 7}) + "COEFFICIENT1" + int4(1);
    for (int k = 0; k < 7; ++k) set += "SETNAME" + std::to_string(k) + "ABCD";
    set += "eeeeeee" + ints({1, 1, 1, 1, 1, 1, 1}) + int4(7);
    for (int k = 0; k < 7; ++k) set += "ELEMENT" + std::to_string(k) + "WXYZ";
    return rec(header) + rec(desc("RE", 7, {1, 1, 1, 1, 1, 1, 1})) + rec4(set) +
           rec4("    " + ints({1, 1}) + std::string(4, 'v'));
}

class HeadersTest : public HaFileTest {
protected:
    // Each table has CAP rows. Sizes and counts start at -9 and last at -1, so that any cell
    // LSTHDS leaves unfilled stands out.
    static constexpr int CAP = 8;
    CharTable hd{4, CAP}, types{2, CAP}, names{70, CAP}, comps{120, CAP};
    std::vector<int> sizes = std::vector<int>(CAP * 7, -9);
    std::vector<int> counts = std::vector<int>(CAP, -9);
    int last = -1;

    // Lists with "MMHEAD" as the table name that error lines quote, filling rows from first up to
    // cap.
    void list(bool sort, bool all, bool check, int first = 1, int cap = CAP, ChView sep = ",") {
        LSTHDS(unit, cap, "MMHEAD", hd, first, last, types, sizes, 7, names, sort, all, check, comps, counts, sep,
               err);
    }
    std::vector<int> rowSizes(int row) const {
        return {sizes.begin() + (row - 1) * 7, sizes.begin() + row * 7};
    }
    // Reads the warning count kept under "hm"; the duplicate test expects it to rise by one for
    // each duplicate report.
    int warnings() {
        int n = 0;
        QVWCNT("hm", n);
        return n;
    }
};

TEST_F(HeadersTest, HeaderOrderOfTheInsertionSort) {
    struct Case {
        std::vector<std::string> in, out;
    };
    // "#$", "$#", "##" and "%%" have equal keys (every character ranks
    // last); a header goes before an equal-keyed one only when none of its
    // bytes is greater, so "#$" and "$#" keep their input order.
    const Case cases[] = {
        {{"b1", "B1", "A", "a", "10"}, {"10", "A", "a", "B1", "b1"}},
        {{"zz", "Z", "9", " 1", "z", "_x"}, {" 1", "9", "Z", "z", "zz", "_x"}},
        {{"A#", "A$"}, {"A#", "A$"}},
        {{"A$", "A#"}, {"A#", "A$"}},
        {{"#$", "$#", "##"}, {"##", "#$", "$#"}},
        {{"$#", "#$", "##"}, {"##", "$#", "#$"}},
        {{"$#", "%%", "#$"}, {"$#", "#$", "%%"}},
        {{"AB", "ab", "AB"}, {"AB", "AB", "ab"}},
    };
    // Trace of {"$#","#$","##"}: "#$" meets "$#" with an equal key, but its '$' exceeds '#', so it
    // stays second; "##" has no byte greater than those of "$#", so it moves to the front, giving
    // "##","$#","#$".
    for (const auto& c : cases) {
        CharTable t(4, c.in.size());
        for (std::size_t i = 0; i < c.in.size(); ++i) t[i] = ChView(c.in[i]);
        err = "";
        STHDAN(static_cast<int>(c.in.size()), t, static_cast<int>(c.in.size()), err);
        EXPECT_TRUE(err.blank()) << errText();
        EXPECT_EQ(heads(t, static_cast<int>(c.in.size())), c.out) << c.in[0] << "," << c.in[1];
    }
    // The expected values read as base-65 digits, one per character, with a blank counting 1, 'z'
    // 63 and '~' 64, so "z~~~" gives 63*65^3 + 64*65^2 + 64*65 + 64.
    EXPECT_EQ(HDSKEY("    "), 65 * 65 * 65 + 65 * 65 + 65 + 1);
    EXPECT_EQ(HDSKEY("z~~~"), 63LL * 65 * 65 * 65 + 64 * (65 * 65 + 65 + 1));
    EXPECT_EQ(HDSKEY("zzzzzzzzzzzz"), HDSKEY("zzzzzzzzzz"));  // keyed by 10 characters
}

// The insertion sort as written, moving rows one by one.
std::vector<std::string> literalSort(std::vector<std::string> h) {
    // True when no byte of a is greater than the byte in the same place of b; it reads four bytes,
    // so both strings must have at least four.
    auto before = [](const std::string& a, const std::string& b) {
        for (std::size_t i = 0; i < 4; ++i)
            if (static_cast<unsigned char>(a[i]) > static_cast<unsigned char>(b[i])) return false;
        return true;
    };
    // Row i goes before the first earlier row that has a greater key, or an equal key for which
    // the tie-break holds, and the rows between shift down by one. Tied rows that fail the
    // tie-break are passed over, so the result need not be in byte order.
    for (std::size_t i = 1; i < h.size(); ++i) {
        const std::int64_t key = HDSKEY(ChView(h[i]));
        for (std::size_t k = 0; k < i; ++k) {
            const std::int64_t other = HDSKEY(ChView(h[k]));
            if (other > key || (other == key && before(h[i], h[k]))) {
                const std::string row = h[i];
                for (std::size_t j = i; j > k; --j) h[j] = h[j - 1];
                h[k] = row;
                break;
            }
        }
    }
    return h;
}

TEST_F(HeadersTest, SortMatchesTheInsertionSortAsWritten) {
    // Few characters, several of the last rank, so that equal keys and
    // undecided tie-breaks are common.
    const std::string alphabet = " 1Aa#$%_";
    // A fixed seed makes every run draw the same tables; next() gives 0 to 7, so n runs from 1 to
    // 281 rows.
    unsigned seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % alphabet.size();
    };
    for (int round = 0; round < 50; ++round) {
        const std::size_t n = 1 + next() * 40;
        std::vector<std::string> in(n);
        CharTable t(4, n);
        for (std::size_t i = 0; i < n; ++i) {
            for (int c = 0; c < 4; ++c) in[i] += alphabet[next()];
            t[i] = ChView(in[i]);
        }
        STHDAN(static_cast<int>(n), t, static_cast<int>(n), err);
        ASSERT_TRUE(err.blank()) << errText();
        const auto expected = literalSort(in);
        for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(t[i].str(), expected[i]) << "round " << round << " row " << i;
    }
}

TEST_F(HeadersTest, RowsOfEveryDataTypeInHeaderOrder) {
    // Five arrays of five types: "A" has seven sizes and a short data record, "a" has a zero first
    // size, and "10" is the RE array that carries set information.
    ASSERT_TRUE(openBytes("f.har", MARK + array2("b1  ", "2I", 3, 4) + array2("B1  ", "1C", 5, 60) +
                                       rec("A   ") + rec(desc("RL", 7, {2, 3, 4, 5, 6, 7, 8})) +
                                       rec4("    " + ints({1, 1})) + array2("a   ", "2R", 0, 2) + reArray("10  ")));
    list(true, false, false);  // "A" and "a", "B1" and "b1" are duplicates
    ASSERT_TRUE(err.blank()) << errText();
    ASSERT_EQ(last, 5);
    EXPECT_EQ(heads(hd, 5), (std::vector<std::string>{"10", "A", "a", "B1", "b1"}));
    const std::vector<std::string> expTypes{"RE", "RL", "2R", "1C", "2I"};
    const std::vector<std::vector<int>> expSizes{{2, 1, 1, 1, 1, 1, 1},
                                                 {2, 3, 4, 5, 6, 7, 8},
                                                 {0, 2, 1, 1, 1, 1, 1},
                                                 {5, 60, 1, 1, 1, 1, 1},
                                                 {3, 4, 1, 1, 1, 1, 1}};
    // Sizes beyond an array's own dimensions are listed as 1; only the RE row gets a component
    // name and a count of 3, while the other rows get a blank name and a count of 1.
    for (int r = 1; r <= 5; ++r) {
        const auto i = static_cast<std::size_t>(r - 1);
        EXPECT_EQ(types[i].str(), expTypes[i]) << r;
        EXPECT_EQ(rowSizes(r), expSizes[i]) << r;
        EXPECT_EQ(zvtest::trim(names[i]), "a long name") << r;
        EXPECT_EQ(zvtest::trim(comps[i]), r == 1 ? "VAL(COM,\"USA\":REG,3)" : "") << r;
        EXPECT_EQ(counts[i], r == 1 ? 3 : 1) << r;
    }
    EXPECT_EQ(pos(), 1u);  // rewound
    EXPECT_TRUE(env.con.lines.empty());
}

TEST_F(HeadersTest, ComponentNamesUseTheSeparatorAndMustFitTheirField) {
    // Seven single-element arguments of long names need more than the 120
    // characters of the field: the listing ends there, the rows before stay.
    ASSERT_TRUE(openBytes("f.har", MARK + reArray("SHRT") + reArray("LONG", true) + reArray("LAST")));
    // The separator ':' replaces ',' between the arguments, while the colon inside an element
    // argument stays as it is.
    list(false, true, true, 1, CAP, ":");
    EXPECT_EQ(errText(), "E - CNMSTR too small");
    EXPECT_EQ(zvtest::trim(comps[0]), "VAL(COM:\"USA\":REG:3)");
    EXPECT_EQ(heads(hd, 1), (std::vector<std::string>{"SHRT"}));
    EXPECT_TRUE(screenHas("A fatal error has occurred"));
}

TEST_F(HeadersTest, ReservedArraysAreLeftOutUnlessAllAreAsked) {
    const std::string bytes = MARK + array2("XXCR", "1C", 2, 70) + array2("XXCD", "1C", 1, 70) +
                              array2("DATA", "2R", 2, 2) + array2("xxHS", "1C", 3, 60);
    ASSERT_TRUE(openBytes("f.har", bytes));
    // Reserved headers are matched regardless of case, so "xxHS" is left out along with XXCR and
    // XXCD; when all are asked for, it sorts last by key.
    list(true, false, true);
    ASSERT_TRUE(err.blank()) << errText();
    EXPECT_EQ(heads(hd, last), (std::vector<std::string>{"DATA"}));
    list(true, true, true);
    ASSERT_TRUE(err.blank()) << errText();
    EXPECT_EQ(heads(hd, last), (std::vector<std::string>{"DATA", "XXCD", "XXCR", "xxHS"}));
}

TEST_F(HeadersTest, AppendingKeepsEarlierRowsAndFileOrder) {
    ASSERT_TRUE(openBytes("f.har", MARK + array2("ZZZZ", "2I") + array2("AAAA", "2I")));
    hd[0] = "MMMM";
    // With first = 2, row 1 keeps the value set here; without sorting, ZZZZ and AAAA follow in
    // file order.
    list(false, false, false, 2);
    ASSERT_TRUE(err.blank()) << errText();
    EXPECT_EQ(last, 3);
    EXPECT_EQ(heads(hd, 3), (std::vector<std::string>{"MMMM", "ZZZZ", "AAAA"}));
    // Nothing listed: last row is first row - 1.
    ASSERT_TRUE(openBytes("e.har", MARK));
    list(true, false, true, 4);
    EXPECT_TRUE(err.blank()) << errText();
    EXPECT_EQ(last, 3);
}

TEST_F(HeadersTest, DuplicateHeadersAreReportedAndRefused) {
    const std::string bytes = MARK + array2("abcd", "2I") + array2("EFGH", "2I") + array2("ABCD", "2I") +
                              array2("efgh", "2I") + array2("aBcD", "2I");
    ASSERT_TRUE(openBytes("f.har", bytes));
    // Headers equal apart from case are grouped, and each group is listed with its positions on
    // the file, 1, 3, 5 and then 2, 4, in order of first appearance.
    list(true, true, true);
    EXPECT_EQ(errText(), "E-DUPLICATE HEADERS FOUND");
    EXPECT_EQ(warnings(), 1);
    const std::string text = env.con.text();
    const std::string expected =
        "  \n  %%WARNING.   This Header Array file contains two or more\n"
        "   different arrays with headers which are identical (apart\n"
        "    from possible differences between upper and lower case\n"
        "     letters).\n"
        "  \n  NOTE that a Header Array file should not contain two such\n"
        "   headers because results of reading data from such a file\n"
        "    are unpredictable.\n  \n  Details of such duplicate headers are displayed below.\n"
        "  \n  \n  **** Below are details of two (or more) identical headers. ***\n"
        "  \n    POSITION ON FILE        HEADER\n  \n"
        "        1                  abcd\n        3                  ABCD\n        5                  aBcD\n"
        "  \n  \n  **** Below are details of two (or more) identical headers. ***\n"
        "  \n    POSITION ON FILE        HEADER\n  \n"
        "        2                  EFGH\n        4                  efgh\n"
        " **** END OF WARNING about duplicate headers.  ********\n  \n";
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    EXPECT_NE(text.find("(ERROR RETURN FROM ROUTINE: LSTHDS)"), std::string::npos);

    // Without the check the same file lists, and DUPHD alone only warns.
    env.con.clear();
    err = "";
    list(false, true, false);
    EXPECT_TRUE(err.blank());
    EXPECT_TRUE(env.con.lines.empty());
    bool none = true;
    DUPHD(CAP, last, hd, none, err);
    EXPECT_FALSE(none);
    EXPECT_EQ(errText(), "W-Duplicate headers");
    EXPECT_EQ(warnings(), 2);
}

TEST_F(HeadersTest, ListingFailures) {
    struct Case {
        std::string bytes;
        int cap;
        const char* err;
        const char* shown;
    };
    const std::string two = array2("AAAA", "2I") + array2("BBBB", "2I");
    // A cap of 1 is too small for two arrays; a size of -1 in the fourth dimension is shown as
    // NELS(4); storage "SPSE" is refused; and a 2-byte record where a header should stand gives a
    // read error that stops with a message.
    const Case cases[] = {
        {MARK + two, 1, "E-Parameter value problem", "(Parameter problem with 'MMHEAD'.)"},
        {MARK + rec("NEGS") + rec(desc("RL", 7, {2, 3, 4, -1, 1, 1, 1})) + rec4("    "), CAP,
         "E-UNEXPECTED SIZE OF DATA", "   NELS(4) = -1"},
        {MARK + rec("BADS") + rec(desc("2R", 2, {3, 3}, "SPSE")), CAP, "E-UNEXPECTED STORAGE METHOD",
         "(ERROR RETURN FROM ROUTINE: LSTHDS)"},
        {MARK + two + rec("  "), CAP, "E--READ ERROR", "**STOP since error during read from unit number"},
    };
    for (const auto& c : cases) {
        env.con.clear();
        err = "";
        ASSERT_TRUE(openBytes("f.har", c.bytes));
        list(true, true, true, 1, c.cap);
        EXPECT_EQ(errText(), c.err);
        EXPECT_TRUE(screenHas(c.shown)) << c.err;
    }
    // The header table must have 4-character cells.
    CharTable wide(5, CAP);
    err = "";
    LSTHDS(unit, CAP, "MMHEAD", wide, 1, last, types, sizes, 7, names, true, true, true, comps, counts, ",", err);
    EXPECT_EQ(errText(), "E-UNEXPECTED HEADER LENGTH");
    EXPECT_TRUE(screenHas("   strings in the header vector have 5 characters."));
    // Tables shorter than the capacity are refused before anything is read.
    err = "";
    LSTHDS(unit, CAP + 1, "MMHEAD", hd, 1, last, types, sizes, 7, names, true, true, true, comps, counts, ",", err);
    EXPECT_EQ(errText(), "E-ARRAY SHORTER THAN ITS DECLARED SIZE");
}

TEST_F(HeadersTest, ListHeadersIncludesReservedAndSorts) {
    ASSERT_TRUE(openBytes("f.har", MARK + array2("XXCR", "1C", 2, 70) + array2("b1  ", "2I") + array2("A   ", "2I")));
    // LISTHD takes reserved arrays too and sorts them with the rest; the unit is rewound
    // afterwards, and a capacity of 2 for three arrays is refused.
    CharTable list(4, 3);
    int count = 0;
    LISTHD(unit, 3, "MMHEAD", list, count, err);
    ASSERT_TRUE(err.blank()) << errText();
    EXPECT_EQ(heads(list, count), (std::vector<std::string>{"A", "b1", "XXCR"}));
    EXPECT_EQ(pos(), 1u);
    LISTHD(unit, 2, "MMHEAD", list, count, err);
    EXPECT_EQ(errText(), "E-Parameter value problem");
}

TEST_F(HeadersTest, ComponentNameArguments) {
    CharTable sets(12, 3), singles(12, 1), kinds(1, 3);
    sets[0] = "COM";
    sets[1] = "REG";
    sets[2] = "MAR";
    singles[0] = "USA";
    kinds[0] = "k";
    kinds[1] = "e";
    kinds[2] = "u";
    const std::vector<int> setOf{1, 2, 3};
    Chars<120> cn;
    int length = 0;
    // Each argument follows its kind: 'k' gives the set name COM, 'e' gives the quoted single
    // element USA with ':' and its set, and 'u' gives the number 12. The separator "|" goes
    // between arguments, 21 characters in all.
    GRVCNM(3, "VAL", singles, 7, sets, setOf, kinds, std::vector<int>{0, 1, 12}, "|", cn, length, err);
    EXPECT_TRUE(err.blank()) << errText();
    EXPECT_EQ(cn.trimmedStr(), "VAL(COM|\"USA\":REG|12)");
    EXPECT_EQ(length, 21);
    // With no dimensions the name is the bare coefficient name, without parentheses.
    GRVCNM(0, "VAL", singles, 7, sets, setOf, kinds, std::vector<int>{}, "|", cn, length, err);
    EXPECT_EQ(cn.trimmedStr(), "VAL");
    GRVCNM(1, "VAL", singles, 7, sets, setOf, kinds, std::vector<int>{-1}, "|", cn, length, err);
    EXPECT_EQ(errText(), "E- negative element number?");
    // The name must leave one character of the field to spare.
    for (const auto& [field, fits] : {std::pair{22, true}, std::pair{21, false}}) {
        err.fill();
        std::string out(std::size_t(field), ' ');
        GRVCNM(3, "VAL", singles, 7, sets, setOf, kinds, std::vector<int>{0, 1, 12}, "|",
               ChRef(out.data(), out.size()), length, err);
        EXPECT_EQ(errText(), fits ? "" : "E - CNMSTR too small") << field;
    }
}

}  // namespace
