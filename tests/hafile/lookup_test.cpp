/*
 * Exercises header lookup. PS4BFS searches for a 4-character header, ignoring case, and leaves the
 * following description record to be read next. FNDARR finds an array, returns its type, first two
 * sizes and long name, and leaves the file positioned to read that header record again. Each
 * search starts at the current file position and wraps to the start, so results depend on the
 * calls that came before. bytes() repeats ABCD so that this order can be checked.
 */
#include <string>
#include <utility>

#include "hafile/layout.h"
#include "hafile/lookup.h"
#include "hafile_fixture.h"

using namespace zv;
using namespace hatest;

namespace {

class LookupTest : public HaFileTest {
protected:
    // ABCD (2R), XXCR (1C), ZZ01 (RE), ABCD again (2I), EFGH (2I).
    std::string bytes() {
        return MARK + array2("ABCD", "2R", 3, 4) + array2("XXCR", "1C", 2, 70) + rec("ZZ01") +
               rec(desc("RE", 7, {1, 1, 1, 1, 1, 1, 1})) + rec("    " + int4(1)) + array2("ABCD", "2I", 5, 6) +
               array2("EFGH", "2I", 7, 8);
    }
    // Runs PS4BFS from the current position; any error is left in err.
    bool find(ChView header) {
        bool found = false;
        PS4BFS(unit, header, found, err);
        return found;
    }
    // The description record that follows: its data type.
    std::string nextType() {
        auto& f = file();
        char b[6];
        // The description starts with four blank bytes, followed by the two-character type. A
        // failed read gives "?".
        if (f.beginRead() != 0 || f.get(b, 6) != 0) return "?";
        f.endRead();
        return std::string(b + 4, 2);
    }
};

TEST_F(LookupTest, SearchIsCaseBlindAndLeavesTheDescriptionNext) {
    ASSERT_TRUE(openBytes("f.har", bytes()));
    EXPECT_TRUE(find("efgh"));
    EXPECT_EQ(nextType(), "2I");
    EXPECT_TRUE(err.blank());
}

TEST_F(LookupTest, SearchWrapsToTheStartAndFindsTheFirstAtOrAfterThePosition) {
    ASSERT_TRUE(openBytes("f.har", bytes()));
    EXPECT_TRUE(find("ABCD"));
    EXPECT_EQ(nextType(), "2R");
    EXPECT_TRUE(find("ABCD"));  // the second one, after the position
    EXPECT_EQ(nextType(), "2I");
    int count = 0;
    // HAHMA counts all five header records, the repeated ABCD included, and leaves the position at
    // the end.
    HAHMA(unit, count, err);  // leaves the file at its end
    EXPECT_EQ(count, 5);
    EXPECT_TRUE(find("Abcd"));  // through the second pass: the first in the file
    EXPECT_EQ(nextType(), "2R");
}

TEST_F(LookupTest, MissingHeaderLeavesTheFileRewound) {
    ASSERT_TRUE(openBytes("f.har", bytes()));
    EXPECT_TRUE(find("XXCR"));
    EXPECT_FALSE(find("NONE"));
    EXPECT_TRUE(err.blank());
    // A failed search leaves the file at its first header, just past the mark.
    EXPECT_EQ(pos(), 1u);
    EXPECT_EQ(next4(), "ABCD");
}

TEST_F(LookupTest, ArgumentChecks) {
    ASSERT_TRUE(openBytes("f.har", bytes()));
    struct Case {
        bool fndarr;
        ChView header;
        const char* err;
    };
    // PS4BFS and FNDARR word their argument errors differently.
    const Case cases[] = {
        {false, "ABC", "E-HEADER HAS WRONG LENGTH"},
        {false, "    ", "E-INVALID HEADER: ALL BLANKS"},
        {true, "ABCDE", "E-UNEXPECTED HEADER LENGTH"},
        {true, "    ", "E-HEADER CANNOT BE ALL BLANKS"},
    };
    for (const auto& c : cases) {
        err = "";
        bool found = true;
        if (c.fndarr) {
            Chars<2> type;
            Chars<70> ln;
            int s1 = 0, s2 = 0;
            FNDARR(unit, c.header, type, s1, s2, ln, found, err);
        } else {
            PS4BFS(unit, c.header, found, err);
        }
        EXPECT_EQ(errText(), c.err);
        EXPECT_EQ(pos(), 1u);  // nothing read
    }
}

TEST_F(LookupTest, ReadErrorDuringTheSearch) {
    // A truncated record after the first array ends the search with a read error.
    ASSERT_TRUE(openBytes("f.har", MARK + array2("ABCD", "2R") + rec("AB")));
    EXPECT_FALSE(find("EFGH"));
    EXPECT_EQ(errText(), "E--READ ERROR");
    EXPECT_TRUE(screenHas("** ERROR during read from unit number"));
}

struct FndarrCase {
    const char* name;
    std::string header;
    const char* type;
    int s1, s2;
};

TEST_F(LookupTest, FndarrReturnsTheDescriptionAndStandsAtTheHeader) {
    const FndarrCase cases[] = {
        {"2R", "abcd", "2R", 3, 4},
        {"1C", "XXCR", "1C", 2, 70},
        {"2I", "EFGH", "2I", 7, 8},
    };
    // Once in the length form and once in the escaped form, where the
    // backspace runs over escaped records.
    std::string escaped(1, char(0xFC));
    escaped += escRec("ABCD") + escRec(desc("2R", 2, {3, 4})) + escRec("    " + std::string(1, char(0xFE))) +
               escRec("XXCR") + escRec(desc("1C", 2, {2, 70})) + escRec("    ") + escRec("EFGH") +
               escRec(desc("2I", 2, {7, 8})) + escRec("    " + std::string(1, char(0xFC)));
    // The second value is the byte size of one header record: 6 in the length form, 5 in the
    // escaped form.
    const std::pair<std::string, std::uint64_t> files[] = {{bytes(), 6}, {escaped, 5}};
    for (const auto& [file, headerRecordBytes] : files) {
        ASSERT_TRUE(openBytes("f.har", file));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            Chars<2> type;
            Chars<70> ln;
            int s1 = 0, s2 = 0;
            bool found = false;
            FNDARR(unit, ChView(c.header), type, s1, s2, ln, found, err);
            ASSERT_TRUE(found);
            EXPECT_TRUE(err.blank()) << errText();
            EXPECT_EQ(type.sv(), c.type);
            EXPECT_EQ(s1, c.s1);
            EXPECT_EQ(s2, c.s2);
            EXPECT_EQ(ln.trimmedStr(), "a long name");
            // The next read is the header record itself.
            const std::uint64_t at = pos();
            EXPECT_TRUE(find(ChView(c.header)));
            // Searching from there consumes exactly one header record, showing FNDARR stopped just
            // before the header.
            EXPECT_EQ(pos(), at + headerRecordBytes);
            EXPECT_EQ(nextType(), c.type);
        }
        close();
    }
}

TEST_F(LookupTest, FndarrRefusesOtherDataTypesAndIgnoresMissingOnes) {
    ASSERT_TRUE(openBytes("f.har", bytes()));
    Chars<2> type;
    Chars<70> ln;
    int s1 = -5, s2 = -5;
    bool found = false;
    // ZZ01 is an RE array, which FNDARR refuses; s1 keeps its old value.
    FNDARR(unit, "zz01", type, s1, s2, ln, found, err);
    EXPECT_EQ(errText(), "E-UNEXPECTED DATA TYPE");
    EXPECT_TRUE(screenHas("(ERROR RETURN FROM ROUTINE: FNDARR)"));
    EXPECT_EQ(s1, -5);

    err = "";
    // A missing header gives found false with no error and rewinds the file.
    FNDARR(unit, "NONE", type, s1, s2, ln, found, err);
    EXPECT_FALSE(found);
    EXPECT_TRUE(err.blank());
    EXPECT_EQ(pos(), 1u);
}

}  // namespace
