/*
 * Checks how the set and element information of seven-dimensional real arrays is written by PUT7RE
 * and read back by FGR7CE, RDHSET, RDHASE and RDHSE. Helpers build the caller's name tables,
 * hand-made set records and element blocks, so the written bytes can be compared and damaged
 * records fed straight to the readers. On the file, a set record follows the description, then one
 * block of names for each distinct set of kind k, then the sizes record and the data. The readers
 * fill a SetRead whose outputs start at -1, false or blank, so anything left unset shows.
 */
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "datarecords.h"
#include "hafile/array7.h"
#include "hafile/layout.h"
#include "hafile/lookup.h"
#include "hafile/sets.h"
#include "hafile_fixture.h"

using namespace zv;
using namespace hatest;

namespace {

using SetsTest = HaFileTest;
using Sizes = std::array<int, 7>;

std::string name12(const std::string& s) {
    // Pads with blanks, or cuts, to the 12 characters that every set and element name takes on the
    // file.
    std::string t = s;
    t.resize(12, ' ');
    return t;
}

CharTable table(std::size_t len, const std::vector<std::string>& entries, std::size_t count = 7) {
    // The table has at least count rows, so a short list still gives the readers the room they are
    // told of. The given entries fill the first rows.
    CharTable t(len, std::max(count, entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) t[i] = ChView(entries[i]);
    return t;
}

// The set information of an array to be written.
struct SetGiven {
    Sizes sizes;
    // Written into the set record as 1 or 0, like elflag.
    bool dimflag;
    std::vector<std::string> names;  // ACDIM set names
    // One letter per dimension. In SHARED, k marks a set with names, e a single fixed element and
    // u a dimension without names.
    std::string kinds;
    std::vector<int> elnum;
    // The 1-based position in stel of a set's first name or of a single element's name, for
    // example REG at 4 and e1 at 6 in SHARED.
    std::vector<int> elad;
    std::vector<std::string> stel;
    bool elflag = true;
    int acdim = -1;  // the number of names unless given
};

// Writes an "RE" array whose values are 1, 2, ... from a vector.
void putRE(int unit, const char* header, const SetGiven& s, ChRef err) {
    // n is the product of all seven sizes: 36 for SHARED's 3 x 2 x 3 x 1 x 2 x 1 x 1.
    std::size_t n = 1;
    for (int x : s.sizes) n *= std::size_t(x);
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = float(i + 1);
    // The element table keeps one row even when stel is empty.
    const CharTable names = table(12, s.names), stel = table(12, s.stel, 1);
    CharTable k = table(1, {}, 7);
    for (std::size_t i = 0; i < s.kinds.size(); ++i) k[i] = ChView(&s.kinds[i], 1);
    // Padded with zeros to seven entries, one per possible dimension.
    std::vector<int> elnum = s.elnum, elad = s.elad;
    elnum.resize(7);
    elad.resize(7);
    const Sizes one{1, 1, 1, 1, 1, 1, 1};
    PUT7RE(unit, ChView(header, 4), v, s.sizes, one, s.sizes, true, s.dimflag,
           s.acdim >= 0 ? s.acdim : int(s.names.size()), "COEF", s.elflag, 7, names.view(), k.view(), elnum, elad,
           int(s.stel.size()), stel.view(), "with sets", 8000, true, err);
}

// A set record built by hand.
std::string setRecord(int nblk, int dimflag, int acdim, int elflag, const std::vector<std::string>& names,
                      const std::string& kinds, const std::vector<int>& elnum, int neltrd,
                      const std::vector<std::string>& enames) {
    // The layout is a blank code, the block count, the dimension flag, the set-dimension count,
    // COEF in 12 characters and the element flag. Then come the 12-character set names, one kind
    // letter each, the elnum values, the single-name count and those names.
    std::string s = "    " + int4(nblk) + int4(dimflag) + int4(acdim) + name12("COEF") + int4(elflag);
    for (const auto& n : names) s += name12(n);
    s += kinds;
    for (int e : elnum) s += int4(e);
    s += int4(neltrd);
    for (const auto& n : enames) s += name12(n);
    return rec4(s);
}

std::string block(const std::vector<std::string>& names) {
    // A blank code and three counts, then one set's names at 12 characters each. An empty set
    // gives the counts {1, 0, 0} and no names.
    std::string s = "    " + ints({1, int(names.size()), int(names.size())});
    for (const auto& n : names) s += name12(n);
    return rec4(s);
}

// Everything the readers return, with the caller's lists.
struct SetRead {
    bool dimflag = false, elflag = false;
    // These starting values show any output a reader leaves unset.
    int acdim = -1, nblk = -1, neltrd = -1, nsets = -1, tpstel = -1;
    Chars<12> coef;
    // Room for 7 single names, 7 set names, 7 kind letters and 10 element names.
    CharTable enames{12, 7}, setnames{12, 7}, kinds{1, 7}, stel{12, 10};
    std::array<int, 7> setno{}, elnum{}, elad{}, setsizes{};
    std::array<int, 7> sizes{};
};

TEST_F(SetsTest, LogicalsAreTrueByTheirLowestByte) {
    // Only the lowest byte decides. 256 and 0x100000 have it zero and become 0, while 257 and -1,
    // whose lowest byte is nonzero, become 1.
    const std::int32_t cases[][2] = {{0, 0}, {1, 1}, {256, 0}, {257, 1}, {-1, 1}, {0x100000, 0}};
    for (const auto& c : cases) {
        std::int32_t v = c[0];
        LOGNRM(v);
        EXPECT_EQ(v, c[1]) << c[0];
    }
}

// Dimensions over COM, REG and Com (the set of dimension 1 again), one fixed
// element and one without names.
const SetGiven SHARED{{3, 2, 3, 1, 2, 1, 1},
                     true,
                     {"COM", "REG", "Com", "ONE", "FREE"},
                     "kkkeu",
                     {0, 0, 0, 1, 0},
                     {1, 4, 1, 6, 0},
                     {"c1", "c2", "c3", "r1", "r2", "e1"}};

TEST_F(SetsTest, SetRecordAndElementBlocksAsWrittenAndRead) {
    ASSERT_TRUE(open("s.har", "new"));
    putRE(unit, "SETS", SHARED, err);
    ASSERT_TRUE(err.blank()) << errText();
    EXPECT_TRUE(screenHas("(Written real array, size 3x2x3x1x2, header 'SETS'.)"));
    close();
    const auto recs = splitRecords(env.readFile("s.har"));
    ASSERT_GE(recs.size(), 6u);
    // The record announces two blocks, for COM and REG, since Com shares COM's names. It also
    // carries one single name, e1, and the element flag on.
    EXPECT_EQ(rec4(recs[2].data),
              setRecord(2, 1, 5, 1, {"COM", "REG", "Com", "ONE", "FREE"}, "kkkeu", {0, 0, 0, 1, 0}, 1, {"e1"}));
    EXPECT_EQ(rec4(recs[3].data), block({"c1", "c2", "c3"}));
    EXPECT_EQ(rec4(recs[4].data), block({"r1", "r2"}));
    // The sizes record follows the two blocks directly.
    EXPECT_EQ(recs[5].data, "    " + ints({3, 7, 3, 2, 3, 1, 2, 1, 1}));

    // Read back whole: the shared set takes the address and number of its
    // first dimension.
    ASSERT_TRUE(open("s.har"));
    SetRead r;
    std::vector<float> a(36), work(1);
    Chars<70> ln;
    const Sizes n = SHARED.sizes;
    // Reads the whole array with its sets into a, giving an element table with room for 10 names.
    FGR7CE(unit, "sets", a, n, Sizes{1, 1, 1, 1, 1, 1, 1}, n, false, ln, true, r.dimflag, r.acdim, r.coef, r.elflag,
           7, r.setnames, r.setno, r.kinds, r.elnum, r.elad, 10, "MMEL", r.stel, 0, work, 1, err);
    ASSERT_TRUE(err.blank()) << errText();
    EXPECT_TRUE(r.dimflag);
    EXPECT_TRUE(r.elflag);
    EXPECT_EQ(r.acdim, 5);
    EXPECT_EQ(r.coef.sv(), name12("COEF"));
    EXPECT_EQ(r.setnames[2].sv(), name12("Com"));
    EXPECT_EQ(r.setnames[5].sv(), name12(""));
    EXPECT_EQ(std::string(r.kinds.view()[0].data(), 5), "kkkeu");
    EXPECT_EQ(r.elnum, (std::array<int, 7>{0, 0, 0, 1, 0, 0, 0}));
    // Com takes set number 1 and address 1 from COM, while the other dimensions keep their own
    // numbers 2, 4 and 5.
    EXPECT_EQ(r.setno, (std::array<int, 7>{1, 2, 1, 4, 5, 0, 0}));
    EXPECT_EQ(r.elad, (std::array<int, 7>{1, 4, 1, 6, 0, 0, 0}));
    const std::vector<std::string> stel{"c1", "c2", "c3", "r1", "r2", "e1"};
    for (std::size_t i = 0; i < stel.size(); ++i) EXPECT_EQ(r.stel[i].sv(), name12(stel[i])) << i;
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], float(i + 1));

    // The first pass alone: counts and the room the element table needs.
    SetRead t;
    bool found = false;
    Chars<2> type;
    Chars<4> storage;
    int ndim = 0;
    PS4BFS(unit, "SETS", found, err);
    RDR2HA(unit, type, storage, 7, ndim, t.sizes, ln, err);
    // The first pass numbers the sets before any sharing is resolved, so they run from 1 to 5.
    // TPSTEL is 3 + 2 + 1 = 6 names, for COM, REG and e1; Com adds none.
    RDHSET(unit, t.sizes, true, t.dimflag, t.acdim, t.coef, t.nblk, t.neltrd, t.enames, t.elflag, 7, t.setnames,
           t.setno, t.kinds, t.elnum, t.tpstel, err);
    ASSERT_TRUE(err.blank()) << errText();
    EXPECT_EQ(t.nblk, 2);
    EXPECT_EQ(t.neltrd, 1);
    EXPECT_EQ(t.tpstel, 6);
    EXPECT_EQ(t.enames[0].sv(), name12("e1"));
    EXPECT_EQ(t.setno, (std::array<int, 7>{1, 2, 3, 4, 5, 0, 0}));

    // Without the labels: the block count alone, the blocks skipped, and the
    // file at the first data record.
    PS4BFS(unit, "SETS", found, err);
    RDR2HA(unit, type, storage, 7, ndim, t.sizes, ln, err);
    SetRead q;
    // With the labels off, the blocks are skipped and the file is left at the first data record,
    // which RD7RB1 reads as the same 36 values.
    RDHASE(unit, t.sizes, false, q.dimflag, q.acdim, q.coef, q.elflag, 7, q.setnames, q.setno, q.kinds, q.elnum,
           q.elad, q.nsets, q.setsizes, 1, "MMEL", q.stel, q.tpstel, err);
    ASSERT_TRUE(err.blank()) << errText();
    std::vector<float> v(36);
    Sizes got{};
    RD7RB1(unit, "    ", 36, v, 1, got, err);
    ASSERT_TRUE(err.blank()) << errText();
    EXPECT_EQ(v, a);
    close();
}

TEST_F(SetsTest, ElementFlagOffWritesNoBlocksWhateverTheKinds) {
    SetGiven s = SHARED;
    // The kinds and single elements stay as in SHARED. With the element flag off, the set record
    // announces 0 blocks and 0 single names, and no blocks are written.
    s.elflag = false;
    ASSERT_TRUE(open("o.har", "new"));
    putRE(unit, "OFF ", s, err);
    ASSERT_TRUE(err.blank()) << errText();
    close();
    const auto recs = splitRecords(env.readFile("o.har"));
    ASSERT_GE(recs.size(), 4u);
    EXPECT_EQ(rec4(recs[2].data),
              setRecord(0, 1, 5, 0, {"COM", "REG", "Com", "ONE", "FREE"}, "kkkeu", {0, 0, 0, 1, 0}, 0, {}));
    EXPECT_EQ(recs[3].data.substr(0, 12), "    " + ints({3, 7}));  // the sizes record follows

    ASSERT_TRUE(open("o.har"));
    SetRead r;
    std::vector<float> a(36), work(1);
    Chars<70> ln;
    FGR7CE(unit, "OFF ", a, s.sizes, Sizes{1, 1, 1, 1, 1, 1, 1}, s.sizes, false, ln, true, r.dimflag, r.acdim, r.coef,
           r.elflag, 7, r.setnames, r.setno, r.kinds, r.elnum, r.elad, 10, "MMEL", r.stel, 0, work, 1, err);
    EXPECT_TRUE(err.blank()) << errText();
    EXPECT_FALSE(r.elflag);
    // The data still reads back through to its last value, 36.
    EXPECT_EQ(a.back(), 36.0f);
    close();
}

TEST_F(SetsTest, DamagedSetRecordsAreRefused) {
    const Sizes sz{3, 3, 1, 1, 1, 1, 1};
    // The sizes record and a data record whose nine values are zero bytes, appended after each
    // case's set information for the 3 x 3 array.
    const std::string data =
        rec("    " + ints({3, 7, 3, 3, 1, 1, 1, 1, 1})) + rec("    " + ints({2, 1, 3, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1})) +
        rec4("    " + ints({1}) + std::string(36, '\0'));
    struct Case {
        const char* name;
        std::string set;  // set record and element blocks
        int mmel;
        const char* err;
    };
    // In the sound case, COM and com share one block of three names. In the other-size case, com
    // sits at dimension 3, whose size is 1, and cannot share COM's three names. In the small-table
    // case there is room for 2 of the 3 names.
    const Case cases[] = {
        {"sound, shared set",
         setRecord(1, 0, 2, 1, {"COM", "com"}, "kk", {0, 0}, 0, {}) + block({"a", "b", "c"}), 10, ""},
        {"more than 7 dimensions", setRecord(0, 0, 8, 1, {}, "", {}, 0, {}) + std::string(), 10, "E-ACDIM problem"},
        {"negative dimensions", setRecord(0, 0, -1, 1, {}, "", {}, 0, {}), 10, "E-ACDIM problem"},
        {"more than 7 single names", setRecord(0, 0, 2, 1, {"A", "B"}, "uu", {0, 0}, 8, {}), 10, "E-NELTRD problem"},
        {"kind letter z", setRecord(0, 0, 2, 1, {"A", "B"}, "uz", {0, 0}, 0, {}), 10, "E-Unexpected RDELST z"},
        {"shared set, other size",
         setRecord(1, 0, 3, 1, {"COM", "X", "com"}, "kuk", {0, 0, 0}, 0, {}) + block({"a", "b", "c"}), 10,
         "E-Size problem"},
        {"block of other size", setRecord(1, 0, 1, 1, {"COM"}, "k", {0}, 0, {}) + block({"a", "b"}), 10,
         "E-Size problem"},
        {"flag off, blocks announced", setRecord(2, 0, 1, 0, {"COM"}, "k", {0}, 0, {}), 10,
         "E--TYPE: 1  POSITION: 160"},
        {"single names miscounted", setRecord(0, 0, 2, 1, {"A", "B"}, "eu", {1, 0}, 0, {}), 10,
         "E--TYPE: 1  POSITION: 170"},
        {"table too small", setRecord(1, 0, 1, 1, {"COM"}, "k", {0}, 0, {}) + block({"a", "b", "c"}), 2,
         "E-Parameter value problem"},
        {"record cut short", rec4("    " + ints({0, 0, 2, 1})), 10, "E--READ ERROR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.con.clear();
        err = "";
        ASSERT_TRUE(openBytes("d.har", MARK + rec("ABCD") + rec(desc("RE", 7, {3, 3, 1, 1, 1, 1, 1})) + c.set + data));
        bool found = false;
        Chars<2> type;
        Chars<4> storage;
        Chars<70> ln;
        int ndim = 0;
        SetRead r;
        PS4BFS(unit, "ABCD", found, err);
        RDR2HA(unit, type, storage, 7, ndim, r.sizes, ln, err);
        RDHASE(unit, sz, true, r.dimflag, r.acdim, r.coef, r.elflag, 7, r.setnames, r.setno, r.kinds, r.elnum, r.elad,
               r.nsets, r.setsizes, c.mmel, "MMEL", r.stel, r.tpstel, err);
        EXPECT_EQ(errText(), c.err);
        // Each refusal must leave error return lines for both RDHSE and RDHASE.
        if (*c.err) {
            EXPECT_TRUE(screenHas("(ERROR RETURN FROM ROUTINE: RDHSE")) << env.con.text();
            EXPECT_TRUE(screenHas("(ERROR RETURN FROM ROUTINE: RDHASE"));
        } else {
            EXPECT_EQ(r.setno[1], 1);
            EXPECT_EQ(r.elad[1], 1);
            EXPECT_EQ(r.nsets, 1);
            EXPECT_EQ(r.setsizes[0], 3);
            EXPECT_EQ(r.stel[2].sv(), name12("c"));
            EXPECT_EQ(next4(), "    ");  // the sizes record
        }
        close();
    }
}

TEST_F(SetsTest, ModesAndCallerArgumentsAreChecked) {
    const Sizes sz{1, 1, 1, 1, 1, 1, 1};
    // The file holds only the mark and a set record of one dimension of kind u, with no blocks and
    // no single names.
    env.writeFile("m.har", MARK + setRecord(0, 0, 1, 1, {"A"}, "u", {0}, 0, {}));
    struct Case {
        char mode;
        int ddset;
        int tpstel;  // mode 'B'
        const char* err;
    };
    const Case cases[] = {
        {'T', 6, 0, "E-DDSET problem"},
        {'x', 7, 0, "E-Unexpected HMTORD"},
        {'t', 6, 0, ""},  // the start of the record needs no lists
        {'B', 7, 3, "E-TPSTEL problem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        err = "";
        ASSERT_TRUE(open("m.har"));
        SetRead r;
        // These inputs match the record on the file: one dimension, the element flag on, kind u
        // and no blocks.
        r.acdim = 1;
        r.elflag = true;
        r.kinds[0] = "u";
        r.tpstel = c.tpstel;
        r.nblk = 0;
        RDHSE(unit, sz, c.mode, r.dimflag, r.acdim, r.coef, r.nblk, r.neltrd, r.enames, r.elflag, c.ddset, r.setnames,
              r.setno, r.kinds, r.elnum, r.elad, r.nsets, r.setsizes, 10, "MMEL", r.stel, r.tpstel, err);
        EXPECT_EQ(errText(), c.err);
        close();
    }
}

TEST_F(SetsTest, RefusedSetInformationWritesNothing) {
    struct Case {
        const char* name;
        SetGiven given;
        const char* err;
    };
    // SHARED's sizes use five dimensions, so an ACDIM of 2 leaves sizes above 1 in dimensions past
    // the second. REG's two names from address 6 would need entries 6 and 7 of a six-name table.
    const Case cases[] = {
        {"more than 7 dimensions", [] { SetGiven s = SHARED; s.acdim = 8; return s; }(), "E-Unexpected ACDIM"},
        {"size beyond the set dimensions",
         [] { SetGiven s = SHARED; s.acdim = 2; return s; }(), "E-ACDIM,ARDIM problem"},
        {"single element outside the table", [] { SetGiven s = SHARED; s.elad[3] = 0; return s; }(),
         "E-Unexpected ELAD"},
        {"set names past the table", [] { SetGiven s = SHARED; s.elad[1] = 6; return s; }(), "E-Unexpected ELAD"},
        {"kind letter z", [] { SetGiven s = SHARED; s.kinds = "kkkez"; return s; }(), "E-Unexpected STELST z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.con.clear();
        err = "";
        ASSERT_TRUE(open("w.har", "new"));
        putRE(unit, "ABCD", c.given, err);
        EXPECT_EQ(errText(), c.err);
        EXPECT_TRUE(screenHas("(ERROR RETURN FROM ROUTINE: PUT7RE)"));
        close();
        // A refused write leaves only the mark on the file, with no header, description or set
        // record.
        EXPECT_EQ(env.readFile("w.har"), MARK);
    }
}

}  // namespace

// An element table that ends with an empty set of kind k: the set needs no
// room, so a table of exactly TPSTEL names takes the whole array back.
TEST_F(SetsTest, EmptySetAtTheEndFitsAFullElementTable) {
    // A 2 x 0 array. REG holds r1 and r2 at addresses 1 and 2, and NONE is an empty kind-k set
    // whose address 3 is one past the table.
    const SetGiven s{{2, 0, 1, 1, 1, 1, 1}, true, {"REG", "NONE"}, "kk", {0, 0}, {1, 3}, {"r1", "r2"}};
    ASSERT_TRUE(open("e.har", "new"));
    putRE(unit, "EMPT", s, err);
    ASSERT_TRUE(err.blank()) << errText();
    close();
    const auto recs = splitRecords(env.readFile("e.har"));
    ASSERT_GE(recs.size(), 5u);
    EXPECT_EQ(rec4(recs[3].data), block({"r1", "r2"}));
    // The empty set still gets its own block, with no names in it.
    EXPECT_EQ(rec4(recs[4].data), block({}));

    ASSERT_TRUE(open("e.har"));
    SetRead r;
    r.sizes = s.sizes;
    toDataOf("EMPT");
    CharTable stel(12, 2);
    // The element table's room is 2, exactly the TPSTEL that comes back.
    RDHASE(unit, r.sizes, true, r.dimflag, r.acdim, r.coef, r.elflag, 7, r.setnames, r.setno, r.kinds, r.elnum,
           r.elad, r.nsets, r.setsizes, 2, "MMEL", stel, r.tpstel, err);
    ASSERT_TRUE(err.blank()) << errText();
    EXPECT_EQ(r.tpstel, 2);
    EXPECT_EQ(r.nsets, 2);
    EXPECT_EQ(r.setsizes[0], 2);
    EXPECT_EQ(r.setsizes[1], 0);
    EXPECT_EQ(stel[1].sv(), name12("r2"));
    std::vector<float> v(1, -1.0f);
    Sizes got{};
    // The array has no values, yet reading its data gives back the sizes 2 x 0 that were written.
    RD7RB1(unit, "    ", 1, v, 1, got, err);
    ASSERT_TRUE(err.blank()) << errText();
    EXPECT_EQ(got, r.sizes);
    close();
}
