// Writes header array files for the end-to-end tests of the tools and the
// seed corpus of the fuzz target, through the library's writers.
//
//   zv_hamake FILE            one file holding every data type: creation
//                             information, "1C", "2I", "2R" (one of them
//                             empty), "RL", two "RE" arrays with sets COM and
//                             REG, element names, a shared set and a single
//                             element, and a history
//   zv_hamake --corpus DIR    small files of each kind into DIR (one per
//                             data type, a multi-block "RL", an escaped-form
//                             file and the file above)
//   zv_hamake --strings FILE  character arrays at the edges of the editor's
//                             work arrays: strings of length 1 ("FLAG") and
//                             of 201 characters ("LONG"), and a real matrix
//
// The clock is fixed at 9 July 1998 14:05:03, so the creation information is
// the same on every run.  Exit code 0, or 1 after an error (QVENDR).
#include <array>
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
#include "hafile/matrix.h"
#include "haarray.h"
#include "platform/clock.h"
#include "platform/process.h"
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

// COM x REG with element names.
void putSales(int unit, ChRef err) {
    const Sizes n{3, 2, 1, 1, 1, 1, 1}, one{1, 1, 1, 1, 1, 1, 1};
    const std::vector<float> v{1.5f, 2.25f, -3.0f, 4.0f, 0.0f, 1e-3f};
    const CharTable sets = names(12, {"COM", "REG"}), kinds = names(1, {"k", "k"});
    const CharTable stel = names(12, {"agric", "manuf", "servs", "north", "south"});
    const std::array<int, 7> elnum{}, elad{1, 4, 0, 0, 0, 0, 0};
    PUT7RE(unit, "SALE", v, n, one, n, true, true, 2, "SALES", true, 7, sets.view(), kinds.view(), elnum, elad, 5,
           stel.view(), "sales by commodity and region", MMRLR, true, err);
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
    if (!isErr(err)) putSales(unit, err);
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

enum class Content { EdgeStrings, All, Strings, Ints, Reals, Real7Blocks, Sales, Flows, History, Escaped };

void fill(int unit, Content c, ChRef err) {
    switch (c) {
        case Content::All: putAll(unit, err); break;
        case Content::EdgeStrings: putEdgeStrings(unit, err); break;
        case Content::Strings:
            putCreation(unit, err);
            if (!isErr(err)) putStrings(unit, err);
            break;
        case Content::Ints: putInts(unit, err); break;
        case Content::Reals: putReals(unit, err); break;
        case Content::Real7Blocks: putReal7(unit, 9, err); break;  // 5 values a block
        case Content::Sales: putSales(unit, err); break;
        case Content::Flows: putFlows(unit, err); break;
        case Content::History: putHistory(unit, err); break;
        case Content::Escaped:
            putStrings(unit, err);
            if (!isErr(err)) putInts(unit, err);
            if (!isErr(err)) putSales(unit, err);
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
    } else if (argc == 2 && a1 != "--corpus") {
        make(a1, Content::All, err);
    } else if (argc == 3 && a1 == "--corpus") {
        const std::string dir = std::string(argv[2]) + "/";
        const std::pair<const char*, Content> files[] = {
            {"all.har", Content::All},     {"strings.har", Content::Strings}, {"ints.har", Content::Ints},
            {"reals.har", Content::Reals}, {"blocks.har", Content::Real7Blocks}, {"sales.har", Content::Sales},
            {"flows.har", Content::Flows}, {"history.har", Content::History},  {"escaped.har", Content::Escaped},
        };
        for (const auto& [file, content] : files) {
            make(dir + file, content, err);
            if (isErr(err)) break;
        }
    } else {
        std::fprintf(stderr, "usage: zv_hamake FILE | zv_hamake --corpus DIR | zv_hamake --strings FILE\n");
        return 2;
    }
    QVENDR(err);
}
