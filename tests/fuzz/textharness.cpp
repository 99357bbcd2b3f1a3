#include "textharness.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "fuzzcommon.h"
#include "platform/units.h"
#include "runctl/entrycount.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/lineinput.h"
#include "runctl/runstart.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"
#include "textdata/amount.h"
#include "textdata/arglist.h"
#include "textdata/valueread.h"

namespace zvfuzz {

namespace {

using namespace zv;

constexpr int VALUES = 4096;  // room for the values of one array
constexpr int ARRAYS = 16;    // amount-of-data lines read from one input
constexpr int STRINGS = 64;   // string lines read for one array
constexpr int SETS = 3;       // defined sets, and one spare cell

const std::string& inputFile() {
    static const std::string name = scratchFile("input.txt");
    return name;
}

// The defined sets a coefficient may name.
CharTable setList() {
    CharTable t(12, SETS + 1);
    t[0] = ChView("REG");
    t[1] = ChView("COM");
    t[2] = ChView("com");
    return t;
}

// What the amount-of-data reader returned must describe an array the
// readers can take, or be a refusal.
void checkAmount(int nsizes, const std::array<int, 7>& sizes, ChView type, int nargs,
                 const std::array<int, 7>& argnums) {
    expect(nsizes >= 0 && nsizes <= 7, "number of sizes outside 0 to 7");
    for (int k = 0; k < 7; ++k) {
        expect(sizes[std::size_t(k)] >= 0, "negative size accepted");
        if (k >= nsizes) expect(sizes[std::size_t(k)] == 1, "size beyond those given is not 1");
    }
    expect(type[0] == 'r' || type[0] == 'i' || type[0] == 'c' || type[0] == 'x', "kind of data unknown");
    for (int k = 0; k < 7; ++k) {
        const int a = argnums[std::size_t(k)];
        expect(a >= -nargs && a <= nargs, "argument names no defined set");
    }
}

// The values the first n sizes declare, held just past anything a read can
// take: a file may declare sizes whose product passes 64 bits.
std::int64_t product(const std::array<int, 7>& sizes, int n) {
    return zv::entriesUpTo(std::span<const int>(sizes).first(std::size_t(n)), INT64_MAX / 2);
}

void readValues(int unit, ChView type, ChView order, int nsizes, const std::array<int, 7>& sizes, ChRef err) {
    const std::int64_t count = product(sizes, std::max(nsizes, 1));
    int done = 0;
    if (type[0] == 'r') {
        Guarded<float> g(VALUES, 2, GUARD_REAL);
        R7RVTX(unit, order, sizes, std::max(nsizes, 1), g.span(), VALUES, 2, done, err);
        checkText(err);
        g.check(done == 1 && !isErr(err), count);
    } else if (type[0] == 'i') {
        Guarded<int> g(VALUES, 2, GUARD_INT);
        R2IVTX(unit, VALUES, g.span(), 2, nsizes, sizes[0], sizes[1], order, done, err);
        checkText(err);
        g.check(done == 1 && !isErr(err), count);
    } else if (type[0] == 'c') {
        // String lines are plain reads of the line (as the editor reads them).
        for (int s = 0; s < std::min(sizes[0], STRINGS) && !isErr(err); ++s) {
            Text line(std::size_t(std::clamp(sizes[1], 1, 200)));
            int got = 0;
            QVINC2(unit, line, got, err);
            checkText(err);
            if (got != 1) break;
        }
    }
}

void readFile(bool recovery) {
    ErrText err;
    setStartValues("FUZZ", err);
    if (isErr(err)) return;
    QVSREC(recovery);
    const int unit = openUnit(inputFile(), "old", "formatted");
    if (unit == 0) return;
    const CharTable sets = setList();
    for (int n = 0; n < ARRAYS && !isErr(err); ++n) {
        std::array<int, 7> sizes{};
        std::array<int, 7> argnums{};
        CharTable argnames(12, 7);
        int nsizes = 0, nothing = 0, ok = 0, hdrfound = 0, lnfound = 0, coeffound = 0;
        Chars<1> type;
        Chars<3> order;
        Chars<4> header;
        Chars<70> longname;
        Chars<12> coef;
        TXHMDF(unit, sizes, nsizes, 0, type, order, nothing, ok, hdrfound, header, lnfound, longname, 1, coeffound,
               SETS + 1, SETS, sets.view(), coef, argnums, argnames.list(), err);
        checkText(err);
        if (isErr(err) || nothing == 1) break;
        if (ok != 1) continue;
        checkAmount(nsizes, sizes, type, SETS, argnums);
        readValues(unit, type, order, nsizes, sizes, err);
    }
    ErrText local;
    CLSEQ(unit, "keep", local);
}

// The first line of the input (at most 200 characters) as an argument list.
void argumentList(const std::uint8_t* data, std::size_t size) {
    const std::size_t n = std::min<std::size_t>(size, 200);
    std::string text(reinterpret_cast<const char*>(data), n);
    text = text.substr(0, text.find('\n'));
    const CharTable sets = setList();
    for (int maxargs : {7, 2}) {
        ErrText err;
        setStartValues("FUZZ", err);
        if (isErr(err)) return;
        ClasState st;
        int nargs = 0, ok = 0, namesok = 0, closed = 0, closepos = 0;
        std::array<int, 7> argnums{};
        argnums.fill(GUARD_INT);
        CharTable argnames(12, 7);
        CLAS(st, "w", ChView(text), SETS + 1, SETS, sets.view(), 1, maxargs, nargs, argnums, argnames.list(), ok,
             namesok, closed, closepos, 1, err);
        checkText(err);
        expect(nargs >= 0 && nargs <= maxargs, "more arguments than room");
        for (int k = maxargs; k < 7; ++k) expect(argnums[std::size_t(k)] == GUARD_INT, "argument stored past room");
        for (int k = 0; k < nargs; ++k)
            expect(argnums[std::size_t(k)] >= -SETS && argnums[std::size_t(k)] <= SETS, "argument set out of range");
        expect(closepos >= 0 && closepos <= int(text.size()) + 1, "closing position outside the text");
    }
}

}  // namespace

void runOneText(const std::uint8_t* data, std::size_t size) {
    setUp();
    if (!writeScratch(inputFile(), data, size)) return;
    for (bool recovery : {true, false}) {
        try {
            readFile(recovery);
        } catch (const Stopped&) {
            // The run ended through QVENDR: a clean stop, not a crash.
        }
        plat::closeAllUnits();
        unitpool::reset();
    }
    try {
        argumentList(data, size);
    } catch (const Stopped&) {
    }
    plat::closeAllUnits();
}

}  // namespace zvfuzz
