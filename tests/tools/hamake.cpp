// Writes header array files for the end-to-end tests of the tools and the
// seed corpus of the fuzz target, through the library's writers.
//
//   zv_hamake FILE            one file holding every data type: creation
//                             information, "1C", "2I", "2R" (one of them
//                             empty), "RL", two "RE" arrays with sets COM and
//                             REG, element names, a shared set and a single
//                             element, and a history
//   zv_hamake --viewer FILE   the same file with further real arrays of the
//                             shapes the viewer lays out differently (four
//                             long dimensions, 3 x 1 x 4, a vector, a size 0)
//   zv_hamake --viewer-sets FILE   the sets of that file (COM, REG, TIME) as
//                             the editor defines them
//   zv_hamake --long-strings FILE  two strings of 801 characters and the
//                             real matrices
//   zv_hamake --corpus DIR    small files of each kind into DIR (one per
//                             data type, a multi-block "RL", an array over
//                             several records for each kind of reader, an
//                             escaped-form file and the file above)
//   zv_hamake --print-files DIR  the viewer's print and GAMS test files:
//                             print.har (a 4-D real array plain and with
//                             sets, a long matrix, long strings, empty
//                             arrays) and gams.har (arrays that share sets,
//                             all zeros, a fixed element, a long coefficient
//                             name and long name)
//   zv_hamake --strings FILE  character arrays at the edges of the editor's
//                             work arrays: strings of length 1 ("FLAG") and
//                             of 201 characters ("LONG"), and a real matrix
//
// The clock is fixed at 9 July 1998 14:05:03, so the creation information is
// the same on every run.  Exit code 0, or 1 after an error (QVENDR).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "hafile/hooks.h"
#include "hafile/array7.h"
#include "hafile/chararray.h"
#include "hafile/closefile.h"
#include "hafile/creation.h"
#include "hafile/history.h"
#include "hafile/layout.h"
#include "hafile/matrix.h"
#include "haarray.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "platform/recfile.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/runend.h"
#include "runctl/runstart.h"

namespace {

using namespace zv;
using Sizes = std::array<int, 7>;

constexpr ChView PROGRAM = "HAMAKE   header array files for the tests";
constexpr int MMRLR = 8000;

CharTable names(std::size_t width, const std::vector<std::string>& list) {
    CharTable t(width, std::max<std::size_t>(1, list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) t[i] = ChView(list[i]);
    return t;
}

void putCreation(int unit, ChRef err) {
    WRCREF(unit, PROGRAM, "header", err);
    passOn(err, "HAMAKE");
}

void putStrings(int unit, ChRef err) {
    const CharTable s = names(8, {"alpha", "beta  x", "", "ZZZZZZZZ"});
    PUTCV(unit, "CHRS", s.view(), 4, 1, 4, 8, "strings of length 8, one blank", err);
    passOn(err, "HAMAKE");
}

void putInts(int unit, ChRef err) {
    std::vector<int> v(12);
    for (int i = 0; i < 12; ++i) v[std::size_t(i)] = (i - 5) * 1000003;
    v[11] = -2147483647 - 1;
    PUTIV(unit, "INTS", v, 12, 1, 3, 4, "integers 3 x 4", err);
    passOn(err, "HAMAKE");
}

void putReals(int unit, ChRef err) {
    const std::vector<float> v{0.1f, -1.5e-7f, 3.40282347e38f, 1.0f / 3.0f, -0.0f, 12345.678f};
    PUTRV(unit, "REAL", v, 6, 1, 2, 3, "reals 2 x 3", err);
    if (passOn(err, "HAMAKE")) return;
    PUTRV(unit, "EMPT", v, 6, 1, 0, 3, "an empty real matrix", err);
    passOn(err, "HAMAKE");
}

void putReal7(int unit, int mmrecl, ChRef err) {
    const Sizes n{3, 2, 2, 1, 1, 1, 1}, one{1, 1, 1, 1, 1, 1, 1};
    std::vector<float> v(12);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = float(i) * 0.25f - 1.0f;
    PUT7R(unit, "RL3D", v, n, one, n, "real array 3 x 2 x 2", mmrecl, true, err);
    passOn(err, "HAMAKE");
}

// COM x REG with element names, `mmrecl` - 4 values a block.
void putSales(int unit, int mmrecl, ChRef err) {
    const Sizes n{3, 2, 1, 1, 1, 1, 1}, one{1, 1, 1, 1, 1, 1, 1};
    const std::vector<float> v{1.5f, 2.25f, -3.0f, 4.0f, 0.0f, 1e-3f};
    const CharTable sets = names(12, {"COM", "REG"}), kinds = names(1, {"k", "k"});
    const CharTable stel = names(12, {"agric", "manuf", "servs", "north", "south"});
    const std::array<int, 7> elnum{}, elad{1, 4, 0, 0, 0, 0, 0};
    PUT7RE(unit, "SALE", v, n, one, n, true, true, 2, "SALES", true, 7, sets.view(), kinds.view(), elnum, elad, 5,
           stel.view(), "sales by commodity and region", mmrecl, true, err);
    passOn(err, "HAMAKE");
}

// COM x REG x COM (the set stored once) x one element of TIME.
void putFlows(int unit, ChRef err) {
    const Sizes n{3, 2, 3, 1, 1, 1, 1}, one{1, 1, 1, 1, 1, 1, 1};
    std::vector<float> v(18);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = float(i + 1) / 8.0f;
    const CharTable sets = names(12, {"COM", "REG", "COM", "TIME"}), kinds = names(1, {"k", "k", "k", "e"});
    const CharTable stel = names(12, {"agric", "manuf", "servs", "north", "south", "y2000"});
    const std::array<int, 7> elnum{0, 0, 0, 1, 0, 0, 0}, elad{1, 4, 1, 6, 0, 0, 0};
    PUT7RE(unit, "FLOW", v, n, one, n, true, true, 4, "FLOWS", true, 7, sets.view(), kinds.view(), elnum, elad, 6,
           stel.view(), "flows between commodities by region", MMRLR, true, err);
    passOn(err, "HAMAKE");
}

// Arrays that the readers take in large transfers after the first record,
// one kind to a file, each over three data records: the first, which the
// record reader takes, and two that the transfers take, so that a transfer
// can also stop after its first record.  zv_both_paths reads such a file
// again in a copy for each field of each record it damages, each copy through
// every reader of every array on it: the work grows with the records times
// the arrays, so each kind has a small file of its own.

// An integer matrix a column a record.
void putRecordInts(int unit, ChRef err) {
    const std::vector<int> ints{-2000006, -1000003, 0, 1000003, 2000006, 3000009};
    ha::writeArrayHead(unit, "INTS", "2I", Chars<70>("integers 2 x 3, a column a record"), std::array{2, 3},
                       "HAMAKE", err);
    if (!isErr(err)) XW1I2B(unit, 6, ints, 1, 2, 3, 2 + 9, ha::BLANK_CODE, err);
    passOn(err, "HAMAKE");
}

// A real column a value a record: pieces of a column.
void putRecordReals(int unit, ChRef err) {
    const std::vector<float> reals{0.1f, -1.5e-7f, 3.40282347e38f};
    ha::writeArrayHead(unit, "REAL", "2R", Chars<70>("reals 3 x 1, a value a record"), std::array{3, 1}, "HAMAKE",
                       err);
    if (!isErr(err)) XW1R2B(unit, 3, reals, 1, 3, 1, 1 + 9, ha::BLANK_CODE, err);
    passOn(err, "HAMAKE");
}

// Strings of 80 characters (the fuzz harness's cell width) two a record, the
// last record holding one.
void putRecordStrings(int unit, ChRef err) {
    std::vector<std::string> list;
    for (int i = 0; i < 5; ++i) list.push_back(std::string(78, char('a' + i)) + std::to_string(i + 10));
    const CharTable strs = names(80, list);
    ha::writeArrayHead(unit, "CHRS", "1C", Chars<70>("strings of 80 characters, two a record"), std::array{5, 80},
                       "HAMAKE", err);
    if (!isErr(err)) XMPWCB(unit, 5, strs.view(), 1, 5, 80, 164, ha::BLANK_CODE, err);
    passOn(err, "HAMAKE");
}

// An "RE" array over one set with element names, a value a block.
void putRecordSets(int unit, ChRef err) {
    const Sizes n{3, 1, 1, 1, 1, 1, 1}, one{1, 1, 1, 1, 1, 1, 1};
    const std::vector<float> v{1.5f, -3.0f, 1e-3f};
    const CharTable sets = names(12, {"REG"}), kinds = names(1, {"k"});
    const CharTable stel = names(12, {"north", "south", "east"});
    const std::array<int, 7> elnum{}, elad{1, 0, 0, 0, 0, 0, 0};
    PUT7RE(unit, "POPS", v, n, one, n, true, true, 1, "POP", true, 7, sets.view(), kinds.view(), elnum, elad, 3,
           stel.view(), "population by region, a value a block", 1 + 4, true, err);
    passOn(err, "HAMAKE");
}

// One dimension of an "RE" array: its set and element names; a positive
// `fixed` makes it a single element (kind "e", element number `fixed`, the
// one name in `names`).
struct SetDim {
    std::string set;
    std::vector<std::string> names;
    int fixed = 0;
};

// An "RE" array over the dimensions given; a set named again (case ignored)
// shares the names stored for its first dimension.
void putWithSets(int unit, ChView header, ChView coef, const std::string& longName, const std::vector<SetDim>& dims,
                 const std::vector<float>& values, ChRef err) {
    Sizes n{1, 1, 1, 1, 1, 1, 1};
    const Sizes one{1, 1, 1, 1, 1, 1, 1};
    std::vector<std::string> sets, kinds, stel;
    std::array<int, 7> elnum{}, elad{};
    for (std::size_t d = 0; d < dims.size(); ++d) {
        const SetDim& sd = dims[d];
        sets.push_back(sd.set);
        kinds.push_back(sd.fixed > 0 ? "e" : "k");
        elnum[d] = sd.fixed;
        n[d] = sd.fixed > 0 ? 1 : static_cast<int>(sd.names.size());
        bool shared = false;
        for (std::size_t e = 0; e < d && sd.fixed == 0; ++e)
            if (dims[e].fixed == 0 && ChView(dims[e].set).sameAs(ChView(sd.set))) {
                elad[d] = elad[e];
                shared = true;
                break;
            }
        if (shared) continue;
        elad[d] = static_cast<int>(stel.size()) + 1;
        stel.insert(stel.end(), sd.names.begin(), sd.names.end());
    }
    const CharTable st = names(12, sets), kd = names(1, kinds), el = names(12, stel);
    PUT7RE(unit, header, values, n, one, n, true, true, static_cast<int>(dims.size()), coef, true,
           static_cast<int>(dims.size()), st.view(), kd.view(), elnum, elad, static_cast<int>(stel.size()), el.view(),
           ChView(longName), MMRLR, true, err);
    passOn(err, "HAMAKE");
}

std::vector<float> ramp(int count, float scale, float offset) {
    std::vector<float> v(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) v[static_cast<std::size_t>(i)] = float(i) * scale + offset;
    return v;
}

const std::vector<std::string> COMS{"agric", "manuf", "servs"};
const std::vector<std::string> REGS{"north", "south"};

// The labelled print: a 4-D array plain and with sets, a matrix longer than
// a page with identical rows, long strings, empty arrays.
void putPrint(int unit, ChRef err) {
    putCreation(unit, err);
    if (isErr(err)) return;
    const Sizes n4{2, 3, 2, 2, 1, 1, 1}, one{1, 1, 1, 1, 1, 1, 1};
    PUT7R(unit, "RL4D", ramp(24, 0.5f, -2.0f), n4, one, n4, "plain real array 2 x 3 x 2 x 2", MMRLR, true, err);
    if (passOn(err, "HAMAKE")) return;
    putWithSets(unit, "TRAD", "TRADE", "trade by commodity, region, source and year",
                {{"COM", COMS}, {"REG", REGS}, {"SRC", {"domestic", "imported"}}, {"TIME", {"y1998", "y1999"}}},
                ramp(24, 1.25f, 0.0f), err);
    if (isErr(err)) return;
    std::vector<float> m(25 * 9);
    for (int c = 0; c < 9; ++c)
        for (int r = 0; r < 25; ++r)
            m[std::size_t(c * 25 + r)] = (r >= 4 && r <= 6) ? float(c) : float(r * 10 + c) / 4.0f;
    PUTRV(unit, "MANY", m, 25 * 9, 1, 25, 9, "a matrix of 25 rows and 9 columns", err);
    if (passOn(err, "HAMAKE")) return;
    std::string longest;
    for (int i = 0; i < 200; ++i) longest += char('a' + i % 26);
    std::vector<std::string> strs{longest, "", "short", std::string(150, 'x') + "end"};
    for (int i = 0; i < 8; ++i) strs.push_back("string number " + std::to_string(i + 5));
    const CharTable st = names(200, strs);
    PUTCV(unit, "STRS", st.view(), 12, 1, 12, 200, "strings of 200 characters", err);
    if (passOn(err, "HAMAKE")) return;
    const std::vector<int> none(1);
    PUTIV(unit, "NOIN", none, 1, 1, 2, 0, "an integer matrix without columns", err);
    if (passOn(err, "HAMAKE")) return;
    putWithSets(unit, "NOEL", "NOTHING", "", {{"COM", COMS}, {"EMPTY", {}}}, {0.0f}, err);
}

// GAMS statements: two arrays over COM and REG, one using COM twice, all
// zeros, a fixed element, a long coefficient name with a full long name.
void putGams(int unit, ChRef err) {
    putCreation(unit, err);
    if (isErr(err)) return;
    putWithSets(unit, "SALE", "SALES", "sales by commodity and region", {{"COM", COMS}, {"REG", REGS}},
                {1.5f, 0.0f, -2.5f, 4.0f, 0.0f, 1e-3f}, err);
    if (!isErr(err))
        putWithSets(unit, "FLOW", "FLOWS", "flows between commodities by region",
                    {{"COM", COMS}, {"REG", REGS}, {"com", COMS}}, ramp(18, 0.125f, -1.0f), err);
    if (!isErr(err)) putWithSets(unit, "ZERO", "NIL", "all zero", {{"REG", REGS}}, {0.0f, 0.0f}, err);
    if (!isErr(err))
        putWithSets(unit, "FIXT", "FIXED", "one year only", {{"COM", COMS}, {"TIME", {"y2000"}, 1}},
                    {1.0f, 2.0f, 3.0f}, err);
    if (!isErr(err))
        putWithSets(unit, "LONG", "ABCDEFGHIJKL", std::string(66, 'n') + " end",
                    {{"REG", REGS}, {"SOURCE_TYPES", {"domestic", "imported"}}}, {1.0f, 2.0f, 0.0f, 1e10f}, err);
    if (isErr(err)) return;
    putReal7(unit, MMRLR, err);
}

// The shapes the viewer's text forms lay out differently: four effective
// dimensions, a size of 1 between two long dimensions (also with rows longer
// than a line of 80), a vector and an array with a size of 0 among others.
void putShapes(int unit, ChRef err) {
    const Sizes one{1, 1, 1, 1, 1, 1, 1};
    std::vector<float> v(24);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = (float(i) - 7.5f) * 1250.0f;
    const Sizes four{2, 3, 2, 2, 1, 1, 1}, gap{3, 1, 4, 1, 1, 1, 1}, vect{10, 1, 1, 1, 1, 1, 1},
        zero{2, 0, 3, 1, 1, 1, 1};
    PUT7R(unit, "R4D2", v, four, one, four, "four effective dimensions 2x3x2x2", MMRLR, true, err);
    if (!isErr(err)) PUT7R(unit, "R314", v, gap, one, gap, "3 x 1 x 4", MMRLR, true, err);
    if (!isErr(err)) PUT7R(unit, "VECT", v, vect, one, vect, "a vector of 10", MMRLR, true, err);
    if (!isErr(err)) PUT7R(unit, "ZERO", v, zero, one, zero, "", MMRLR, true, err);
    const Sizes wide{2, 1, 10, 1, 1, 1, 1};
    if (!isErr(err)) PUT7R(unit, "WIDE", v, wide, one, wide, "rows of 10 behind a size of 1", MMRLR, true, err);
    passOn(err, "HAMAKE");
}

// Strings longer than the viewer can hold, beside an array it can.
void putLongStrings(int unit, ChRef err) {
    CharTable s(801, 2);
    s[0] = "first";
    s[1] = ChView(std::string(801, 'x'));
    PUTCV(unit, "LONG", s.view(), 2, 1, 2, 801, "strings of 801 characters", err);
    if (!isErr(err)) putReals(unit, err);
    passOn(err, "HAMAKE");
}

// The sets of the arrays above as the editor defines them (character arrays
// whose long name begins "SET" and the set's name).
void putSetArrays(int unit, ChRef err) {
    const CharTable com = names(12, {"agric", "manuf", "servs"}), reg = names(12, {"north", "south"}),
                    time = names(12, {"y2000"});
    PUTCV(unit, "SCOM", com.view(), 3, 1, 3, 12, "SET COM commodities", err);
    if (!isErr(err)) PUTCV(unit, "SREG", reg.view(), 2, 1, 2, 12, "SET REG regions", err);
    if (!isErr(err)) PUTCV(unit, "STIM", time.view(), 1, 1, 1, 12, "SET TIME years", err);
    passOn(err, "HAMAKE");
}

void putHistory(int unit, ChRef err) {
    const CharTable lines = names(60, {"  ***  USER  hamake", " *** DATE   9 July 1998", "A file for the tests."});
    WRHIST(unit, 3, lines.view(), 3, err);
    passOn(err, "HAMAKE");
}

void putAll(int unit, ChRef err) {
    putCreation(unit, err);
    if (!isErr(err)) putStrings(unit, err);
    if (!isErr(err)) putInts(unit, err);
    if (!isErr(err)) putReals(unit, err);
    if (!isErr(err)) putReal7(unit, MMRLR, err);
    if (!isErr(err)) putSales(unit, MMRLR, err);
    if (!isErr(err)) putFlows(unit, err);
    if (!isErr(err)) putHistory(unit, err);
}

void putEdgeStrings(int unit, ChRef err) {
    putCreation(unit, err);
    const CharTable flags = names(1, {"y", "n", "y"});
    if (!isErr(err)) PUTCV(unit, "FLAG", flags.view(), 3, 1, 3, 1, "strings of length 1", err);
    const CharTable longer = names(201, {std::string(200, 'a') + "b", "c"});
    if (!isErr(err)) PUTCV(unit, "LONG", longer.view(), 2, 1, 2, 201, "strings of length 201", err);
    if (passOn(err, "HAMAKE")) return;
    putReals(unit, err);
}

enum class Content {
    EdgeStrings, All, Viewer, ViewerSets, LongStrings, Strings, Ints, Reals, Real7Blocks, RecordInts, RecordReals,
    RecordStrings, RecordSets, Sales, Flows, History, Escaped, Print, Gams
};

void fill(int unit, Content c, ChRef err) {
    switch (c) {
        case Content::All: putAll(unit, err); break;
        case Content::LongStrings:
            putCreation(unit, err);
            if (!isErr(err)) putLongStrings(unit, err);
            break;
        case Content::Viewer:
            putAll(unit, err);
            if (!isErr(err)) putShapes(unit, err);
            break;
        case Content::EdgeStrings: putEdgeStrings(unit, err); break;
        case Content::ViewerSets: putSetArrays(unit, err); break;
        case Content::Strings:
            putCreation(unit, err);
            if (!isErr(err)) putStrings(unit, err);
            break;
        case Content::Ints: putInts(unit, err); break;
        case Content::Reals: putReals(unit, err); break;
        case Content::Real7Blocks: putReal7(unit, 9, err); break;  // 5 values a block
        case Content::RecordInts: putRecordInts(unit, err); break;
        case Content::RecordReals: putRecordReals(unit, err); break;
        case Content::RecordStrings: putRecordStrings(unit, err); break;
        case Content::RecordSets: putRecordSets(unit, err); break;
        case Content::Sales: putSales(unit, MMRLR, err); break;
        case Content::Flows: putFlows(unit, err); break;
        case Content::History: putHistory(unit, err); break;
        case Content::Print: putPrint(unit, err); break;
        case Content::Gams: putGams(unit, err); break;
        case Content::Escaped:
            putStrings(unit, err);
            if (!isErr(err)) putInts(unit, err);
            if (!isErr(err)) putSales(unit, MMRLR, err);
            break;
    }
}

void make(const std::string& name, Content c, ChRef err) {
    int unit = 0;
    if (c == Content::Escaped) {
        // A file of the escaped form is begun by its mark; records added to
        // it keep the form.
        std::ofstream(name, std::ios::binary | std::ios::trunc).put(char(0xFC));
        unit = zvtool::openFile(name, "wro", err);
    } else {
        unit = zvtool::openFile(name, "new", err);
    }
    if (passOn(err, "HAMAKE")) return;
    fill(unit, c, err);
    if (isErr(err)) {
        ErrText local;
        CLNWHF(unit, "delete", local);
        PERET("HAMAKE");
        return;
    }
    CLNWHF(unit, "keep", err);
    passOn(err, "HAMAKE");
}

}  // namespace

int main(int argc, char** argv) {
    plat::setArguments(argc, argv);
    zv::installHafileHooks();
    plat::setClock([] { return plat::LocalTime{1998, 7, 9, 14, 5, 3}; });
    ErrText err;
    setStartValues("HAMAKE", err);
    if (isErr(err)) QVENDR(err);
    const std::string a1 = argc > 1 ? argv[1] : "";
    if (argc == 3 && a1 == "--strings") {
        make(argv[2], Content::EdgeStrings, err);
    } else if (argc == 3 && a1 == "--print-files") {
        const std::string dir = std::string(argv[2]) + "/";
        make(dir + "print.har", Content::Print, err);
        if (!isErr(err)) make(dir + "gams.har", Content::Gams, err);
    } else if (argc == 2 && a1 != "--corpus") {
        make(a1, Content::All, err);
    } else if (argc == 3 && a1 == "--viewer") {
        make(argv[2], Content::Viewer, err);
    } else if (argc == 3 && a1 == "--viewer-sets") {
        make(argv[2], Content::ViewerSets, err);
    } else if (argc == 3 && a1 == "--long-strings") {
        make(argv[2], Content::LongStrings, err);
    } else if (argc == 3 && a1 == "--corpus") {
        const std::string dir = std::string(argv[2]) + "/";
        const std::pair<const char*, Content> files[] = {
            {"all.har", Content::All},     {"strings.har", Content::Strings}, {"ints.har", Content::Ints},
            {"reals.har", Content::Reals}, {"blocks.har", Content::Real7Blocks}, {"sales.har", Content::Sales},
            {"flows.har", Content::Flows}, {"history.har", Content::History},  {"escaped.har", Content::Escaped},
            {"records_2i.har", Content::RecordInts},    {"records_2r.har", Content::RecordReals},
            {"records_1c.har", Content::RecordStrings}, {"records_re.har", Content::RecordSets},
        };
        for (const auto& [file, content] : files) {
            make(dir + file, content, err);
            if (isErr(err)) break;
        }
    } else {
        std::fprintf(stderr,
                     "usage: zv_hamake FILE | zv_hamake --corpus DIR | zv_hamake --strings FILE | zv_hamake --viewer "
                     "FILE | zv_hamake --viewer-sets FILE | zv_hamake --long-strings FILE | zv_hamake --print-files "
                     "DIR\n");
        return 2;
    }
    QVENDR(err);
}
