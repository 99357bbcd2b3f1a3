#include "harness.h"

#include "fuzzcommon.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "hafile/array7.h"
#include "hafile/chararray.h"
#include "hafile/creation.h"
#include "hafile/headers.h"
#include "hafile/history.h"
#include "hafile/layout.h"
#include "hafile/lookup.h"
#include "hafile/matrix.h"
#include "platform/iostat.h"
#include "hafile/sets.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/recfile.h"
#include "platform/units.h"
#include "runctl/cmdline.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/options.h"
#include "runctl/runstart.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"

namespace zvfuzz {

namespace {

using namespace zv;
using Sizes = std::array<int, 7>;

// Room given to the readers.  Arrays on the file that need more must be
// refused by the readers' own checks.
constexpr int VALUES = 4096;      // integer and real vectors
constexpr int STRINGS = 512;      // character cells
constexpr int WIDTH = 80;         // width of a character cell
constexpr int HEADERS = 256;      // rows of the header listing
constexpr int ELEMENTS = 512;     // element table
constexpr int HISTORY = 100;      // history lines
constexpr std::size_t MOST_HEADERS = 32;  // headers whose arrays are read

const std::string& inputFile() {
    static const std::string name = scratchFile("input.har");
    return name;
}

// What the reads of one input gave, in their order: every error text and,
// after each success, what the reader returned.  Kept only when the caller
// asks for it; the text's kind is checked either way.
class Transcript {
public:
    explicit Transcript(std::string* out) : out_(out) {}

    void text(ChView err) {
        checkText(err);
        if (out_ == nullptr) return;
        out_->append("error '").append(err.sv()).append("'\n");
    }
    // `n` items from `from` (of any trivially copied type), byte for byte.
    template <class T>
    void values(const char* what, const T* from, std::size_t n) {
        if (out_ == nullptr) return;
        out_->append(what).append(" ").append(std::to_string(n)).append(": ");
        out_->append(reinterpret_cast<const char*>(from), n * sizeof(T)).push_back('\n');
    }
    void ints(const char* what, std::initializer_list<std::int64_t> list) {
        values(what, list.begin(), list.size());
    }
    void chars(const char* what, const CharTable& t) {
        values(what, t[0].data(), t.count() * t.entryLength());
    }

private:
    std::string* out_;
};

// A header found on the file and how often it occurs (compared as the
// finders compare it, without regard to case).
struct Found {
    Chars<4> header;
    int times = 0;
};

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameHeader(ChView a, ChView b) {
    for (std::size_t i = 0; i < 4; ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// The headers of the file, by a plain scan of the first bytes of its records
// (the listing stops at the first array it cannot read).
std::vector<Found> scanHeaders(int unit) {
    std::vector<Found> headers;
    int ios = 0;
    plat::RecordFile* f = ha::recordFileOf(unit, ios);
    if (f == nullptr || f->rewind() != 0) return headers;
    std::array<unsigned char, 4> first{};
    int st = 0;
    while ((st = ha::readFirst4(*f, first.data())) == 0) {
        if (!ha::beginsArray(first.data())) continue;
        const ChView h(reinterpret_cast<const char*>(first.data()), 4);
        auto it = std::find_if(headers.begin(), headers.end(), [&](const Found& o) { return sameHeader(o.header, h); });
        if (it != headers.end()) {
            ++it->times;
        } else if (headers.size() < MOST_HEADERS) {
            headers.push_back({Chars<4>(h), 1});
        }
    }
    // A scan stopped by a damaged record has not seen the rest of the file:
    // a header may stand there again, so none counts as unique.
    if (st != plat::IOS_EOF)
        for (Found& o : headers) o.times = std::max(o.times, 2);
    return headers;
}

void listings(Transcript& t, int unit) {
    ErrText err;
    int count = -1;
    HAHMA(unit, count, err);
    t.text(err);
    if (!isErr(err)) {
        expect(count >= 0, "negative array count");
        t.ints("HAHMA", {count});
    }

    CharTable headers(4, HEADERS), types(2, HEADERS), longNames(70, HEADERS), components(120, HEADERS);
    std::vector<int> sizes(std::size_t(HEADERS) * 10);
    std::vector<int> elementCounts(HEADERS);
    for (const int d : {7, 10}) {
        err.fill();
        int lastRow = -1;
        LSTHDS(unit, HEADERS, "MMHEAD", headers, 1, lastRow, types, sizes, d, longNames, d == 7, d == 7, true,
               components, elementCounts, ",", err);
        t.text(err);
        if (isErr(err)) continue;
        expect(lastRow >= 0 && lastRow <= HEADERS, "listing beyond its capacity");
        t.ints("LSTHDS", {lastRow});
        for (const CharTable* table : {&headers, &types, &longNames, &components}) t.chars("LSTHDS", *table);
        t.values("LSTHDS", sizes.data(), sizes.size());
        t.values("LSTHDS", elementCounts.data(), elementCounts.size());
    }
    err.fill();
    int listed = 0;
    LISTHD(unit, HEADERS, "MMHEAD", headers, listed, err);
    t.text(err);
    if (!isErr(err)) {
        expect(listed >= 0 && listed <= HEADERS, "header list beyond its capacity");
        t.ints("LISTHD", {listed});
        t.chars("LISTHD", headers);
    }
}

std::int64_t product(const Sizes& s) {
    // Saturated at 2^40: far beyond any room given.
    constexpr std::int64_t cap = std::int64_t{1} << 40;
    if (std::any_of(s.begin(), s.end(), [](int x) { return x < 0; })) return -1;
    if (std::any_of(s.begin(), s.end(), [](int x) { return x == 0; })) return 0;
    std::int64_t p = 1;
    for (int x : s) p = p > cap / x ? cap : p * x;
    return p;
}

// What one reader returned for an array, kept when the read succeeded, so
// that the readers of one array can be compared with each other.
struct RealRead {
    bool ok = false;
    std::vector<float> values;  // in the array's order
};

struct SetRead {
    bool ok = false;
    int acdim = 0, tpstel = 0;
    bool elflag = false, dimflag = false;
    Chars<12> coef;
    std::array<int, 7> setno{}, elnum{}, elad{};
    std::string setnames, kinds, stel;
};

// What the main reader of each kind returned for one array; the array is
// written from it to a second file and read back from there.
struct ArrayRead {
    Chars<2> type;  // from the description record
    Chars<70> longName;
    Sizes sizes{};
    bool stringsOk = false;
    int number = 0, length = 0;
    std::string strings;  // number strings of `length` characters
    bool intsOk = false;
    int irows = 0, icols = 0;
    std::vector<int> ints;
    int rrows = 0, rcols = 0;
    RealRead matrix;  // GETRVN
    RealRead parts;   // RD7RB1, in the description's sizes
    SetRead sets;
};

// Two successful reads of the same array must agree, value for value (bit
// for bit).
void agree(const RealRead& a, const RealRead& b, const char* what) {
    if (!a.ok || !b.ok) return;
    expect(a.values.size() == b.values.size() &&
               (a.values.empty() ||
                std::memcmp(a.values.data(), b.values.data(), a.values.size() * sizeof(float)) == 0),
           what);
}

void keep(RealRead& r, const float* from, std::int64_t n) {
    r.ok = true;
    r.values.assign(from, from + n);
}

void strings(Transcript& t, int unit, ChView header, bool unique, ArrayRead& out) {
    ErrText err;
    CharTable cells(WIDTH, STRINGS);
    Chars<70> longName;
    int number = -1, length = -1;
    GETCVN(unit, header, cells, STRINGS, 3, number, length, longName, err);
    t.text(err);
    const bool first = !isErr(err);
    if (first) {
        expect(number >= 0 && number <= STRINGS - 2 && length >= 1 && length <= WIDTH, "strings beyond the room");
        t.ints("GETCVN", {number, length});
        t.chars("GETCVN", cells);
        t.values("GETCVN", longName.data(), longName.size());
        out.stringsOk = true;
        out.number = number;
        out.length = length;
        for (int i = 0; i < number; ++i) out.strings += cells[std::size_t(i + 2)].sv().substr(0, std::size_t(length));
    }

    Chars<2> type;
    int s1 = 0, s2 = 0;
    bool found = false;
    err.fill();
    FNDARR(unit, header, type, s1, s2, longName, found, err);
    t.text(err);
    if (!isErr(err)) t.ints("FNDARR", {found, s1, s2});
    if (isErr(err) || !found) return;
    if (first && unique) expect(s1 == number && s2 == length, "the finder and the reader disagree on the sizes");
    CharTable again(WIDTH, STRINGS);
    err.fill();
    GETCVC(unit, header, again, STRINGS, 1, s1, s2, longName, err);
    t.text(err);
    if (isErr(err)) return;
    expect(s1 <= STRINGS && s2 <= WIDTH, "strings beyond the room");
    t.chars("GETCVC", again);
    if (first && unique) {
        for (int i = 0; i < number; ++i)
            expect(cells[std::size_t(i + 2)].sv() == again[std::size_t(i)].sv(), "two string readers disagree");
    }
}

template <class T, class Reader, class Keep>
void matrix(Transcript& t, int unit, ChView header, T mark, int start, Reader reader, Keep keepRead) {
    ErrText err;
    Guarded<T> g(VALUES, start, mark);
    Chars<70> longName;
    int nrows = -1, ncols = -1;
    reader(unit, header, g.span(), g.dim, g.start, nrows, ncols, longName, err);
    t.text(err);
    std::int64_t used = 0;
    if (!isErr(err)) {
        expect(nrows >= 0 && ncols >= 0, "negative matrix sizes");
        used = std::int64_t(nrows) * ncols;
        expect(used <= g.dim - g.start + 1, "matrix beyond the room");
        t.ints("matrix", {nrows, ncols});
        t.values("matrix", g.v.data(), g.v.size());
        t.values("matrix", longName.data(), longName.size());
        keepRead(nrows, ncols, g.v.data() + (start - 1), used);
    }
    g.check(!isErr(err), used);
}

// The description, set and data records of a real array read one by one:
// the set and element information in full into an element table of `mmel`
// names, or (readall false) only counted and skipped.
void real7Parts(Transcript& t, int unit, ChView header, bool readall, int mmel, Sizes& fileSizes,
                RealRead& values, SetRead& sets, ArrayRead* desc = nullptr) {
    ErrText err;
    bool found = false;
    PS4BFS(unit, header, found, err);
    t.text(err);
    if (!isErr(err)) t.ints("PS4BFS", {found});
    if (isErr(err) || !found) return;
    Chars<2> type;
    Chars<4> storage;
    Chars<70> longName;
    int ndim = 0;
    fileSizes.fill(1);
    RDR2HA(unit, type, storage, 7, ndim, fileSizes, longName, err);
    t.text(err);
    if (isErr(err)) return;
    t.ints("RDR2HA", {ndim});
    t.values("RDR2HA", fileSizes.data(), fileSizes.size());
    t.values("RDR2HA", type.data(), type.size());
    t.values("RDR2HA", storage.data(), storage.size());
    t.values("RDR2HA", longName.data(), longName.size());
    if (desc != nullptr) {
        desc->type = type;
        desc->longName = longName;
        desc->sizes = fileSizes;
    }
    if (type.sv() == "RE") {
        bool dimflag = false, elflag = false;
        int acdim = 0, nblk = 0, neltrd = 0, tpstel = 0, nsets = 0;
        Chars<12> coef;
        CharTable enames(12, 7), setnames(12, 7), kinds(1, 7), stel(12, std::size_t(mmel));
        std::array<int, 7> setno{}, elnum{}, elad{}, setsizes{};
        RDHSET(unit, fileSizes, readall, dimflag, acdim, coef, nblk, neltrd, enames, elflag, 7, setnames, setno,
               kinds, elnum, tpstel, err);
        t.text(err);
        if (isErr(err)) return;
        t.ints("RDHSET", {dimflag, acdim, nblk, neltrd, elflag, tpstel});
        RDHSEB(unit, fileSizes, readall, acdim, nblk, neltrd, enames, elflag, 7, setnames, setno, kinds, elnum, elad,
               nsets, setsizes, mmel, "MMEL", stel, tpstel, err);
        t.text(err);
        if (isErr(err)) return;
        t.ints("RDHSEB", {nsets, tpstel});
        for (const CharTable* table : {&enames, &setnames, &kinds, &stel}) t.chars("RDHSEB", *table);
        for (const auto* a : {&setno, &elnum, &elad, &setsizes}) t.values("RDHSEB", a->data(), a->size());
        t.values("RDHSEB", coef.data(), coef.size());
        if (readall) {
            expect(acdim >= 0 && acdim <= 7, "ACDIM out of range");
            expect(tpstel >= 0 && tpstel <= mmel, "element table beyond the room");
            expect(nsets >= 0 && nsets <= 7, "more sets than dimensions");
            sets.ok = true;
            sets.acdim = acdim;
            sets.elflag = elflag;
            sets.dimflag = dimflag;
            sets.coef = coef;
            sets.tpstel = tpstel;
            sets.setno = setno;
            sets.elnum = elnum;
            sets.elad = elad;
            sets.setnames.assign(setnames[0].data(), 12 * std::size_t(acdim));
            sets.kinds.assign(kinds[0].data(), std::size_t(acdim));
            sets.stel.assign(stel[0].data(), 12 * std::size_t(tpstel));
        }
    } else if (type.sv() != "RL") {
        return;
    }
    Guarded<float> g(VALUES, 2, GUARD_REAL);
    Sizes got{};
    RD7RB1(unit, "    ", g.dim, g.span(), g.start, got, err);
    t.text(err);
    std::int64_t used = 0;
    if (!isErr(err)) {
        used = product(got);
        expect(used >= 0 && used <= g.dim - g.start + 1, "real array beyond the room");
        t.values("RD7RB1", got.data(), got.size());
        t.values("RD7RB1", g.v.data(), g.v.size());
        // The data records carry their own sizes; comparing them with the
        // description is the caller's part.
        if (got == fileSizes) keep(values, g.v.data() + 1, used);
    }
    g.check(!isErr(err), used);
}

// The whole-array reader of real arrays: in the file's shape (read straight
// into the declared array) and in the same shape behind a leading dimension
// of 1 (read through the work vector).  What it returns agrees with the
// readers of the parts.
void real7Whole(Transcript& t, int unit, ChView header, const Sizes& fileSizes, RealRead (&values)[2],
                SetRead& sets) {
    const std::int64_t n = product(fileSizes);
    Sizes shifted{1, 1, 1, 1, 1, 1, 1};
    std::copy_n(fileSizes.begin(), 6, shifted.begin() + 1);
    if (fileSizes[6] != 1) shifted = fileSizes;
    const Sizes wants[2] = {fileSizes, shifted};
    for (int k = 0; k < 2; ++k) {
        const Sizes& want = wants[k];
        // The declared array has the wanted shape when it fits the room
        // (sizes of 0 held as 1), a cube of 16 otherwise.
        Sizes d = want;
        for (int& x : d) x = std::max(x, 1);
        const std::int64_t room = product(d);
        if (room < 0 || room > VALUES) d = {16, 16, 16, 1, 1, 1, 1};
        const Sizes s{1, 1, 1, 1, 1, 1, 1};
        ErrText err;
        std::vector<float> array(std::size_t(product(d)), GUARD_REAL);
        std::vector<float> work(VALUES);
        Chars<70> longName;
        Chars<12> coef;
        bool dimflag = false, elflag = false;
        int acdim = 0;
        CharTable setnames(12, 7), kinds(1, 7), stel(12, ELEMENTS);
        std::array<int, 7> setno{}, elnum{}, elad{};
        FGR7CE(unit, header, array, d, s, want, true, longName, true, dimflag, acdim, coef, elflag, 7, setnames, setno,
               kinds, elnum, elad, ELEMENTS, "MMEL", stel, VALUES, work, 1, err);
        t.text(err);
        if (!isErr(err)) {
            expect(acdim >= 0 && acdim <= 7, "ACDIM out of range");
            t.ints("FGR7CE", {dimflag, acdim, elflag});
            t.values("FGR7CE", array.data(), array.size());
            for (const CharTable* table : {&setnames, &kinds, &stel}) t.chars("FGR7CE", *table);
            for (const auto* a : {&setno, &elnum, &elad}) t.values("FGR7CE", a->data(), a->size());
            t.values("FGR7CE", coef.data(), coef.size());
            t.values("FGR7CE", longName.data(), longName.size());
            // The values lie in the array's order when the declared array
            // has the file's shape.
            if (d == want && n >= 0) keep(values[k], array.data(), n);
            if (sets.ok) {
                const auto a = std::size_t(sets.acdim);
                expect(acdim == sets.acdim && elflag == sets.elflag, "two set readers disagree");
                expect(std::equal(elnum.begin(), elnum.begin() + std::ptrdiff_t(a), sets.elnum.begin()) &&
                           std::equal(setno.begin(), setno.begin() + std::ptrdiff_t(a), sets.setno.begin()) &&
                           std::equal(elad.begin(), elad.begin() + std::ptrdiff_t(a), sets.elad.begin()),
                       "two set readers disagree");
                expect(std::string_view(setnames[0].data(), 12 * a) == sets.setnames &&
                           std::string_view(kinds[0].data(), a) == sets.kinds &&
                           std::string_view(stel[0].data(), sets.stel.size()) == sets.stel,
                       "two set readers disagree on the names");
            }
        }
        err.fill();
        FGTR7C(unit, header, array, d, s, want, false, longName, VALUES, work, 1, err);
        t.text(err);
        if (!isErr(err)) t.values("FGTR7C", array.data(), array.size());
    }
}

void history(Transcript& t, int unit) {
    ErrText err;
    CharTable lines(60, HISTORY);
    int newCount = -1;
    bool has = false, read = false;
    for (const int held : {3, HISTORY}) {
        err.fill();
        RDHIST(unit, HISTORY, lines, held, newCount, has, read, err);
        t.text(err);
        if (isErr(err)) continue;
        expect(newCount >= held && newCount <= HISTORY, "history beyond the room");
        t.ints("RDHIST", {newCount, has, read});
        t.chars("RDHIST", lines);
    }
    err.fill();
    RWHIST(unit, 0, err);
    t.text(err);
    for (const ChView type : {ChView("header"), ChView("unformatted")}) {
        err.fill();
        RCREPW(unit, type, true, 0, err);
        t.text(err);
    }
}

// The creation information of the file read as a text file.
void formattedCreation(Transcript& t) {
    ErrText err;
    const int unit = openUnit(inputFile(), "old", "formatted");
    if (unit == 0) return;
    RCREPW(unit, "formatted", true, 0, err);
    t.text(err);
    ErrText local;
    CLSEQ(unit, "keep", local);
}

// The readers of one array, with the agreement checks between them when
// the header is unique.
ArrayRead readArray(Transcript& t, int unit, const Found& f) {
    ArrayRead a;
    const ChView h = f.header;
    // Readers of one array are compared only when its header is unique:
    // each finder searches on from where the file stands.
    const bool unique = f.times == 1;
    strings(t, unit, h, unique, a);
    matrix<int>(
        t, unit, h, GUARD_INT, 1,
        [](int u, ChView hd, std::span<int> v, int dim, int start, int& nr, int& nc, ChRef ln, ChRef e) {
            GETIVN(u, hd, v, dim, start, nr, nc, ln, e);
        },
        [&](int nr, int nc, const int* from, std::int64_t n) {
            a.intsOk = true;
            a.irows = nr;
            a.icols = nc;
            a.ints.assign(from, from + n);
        });
    matrix<float>(
        t, unit, h, GUARD_REAL, 5,
        [](int u, ChView hd, std::span<float> v, int dim, int start, int& nr, int& nc, ChRef ln, ChRef e) {
            GETRVN(u, hd, v, dim, start, nr, nc, ln, e);
        },
        [&](int nr, int nc, const float* from, std::int64_t n) {
            a.rrows = nr;
            a.rcols = nc;
            keep(a.matrix, from, n);
        });
    Sizes fileSizes{};
    RealRead skipValues, wholeValues[2];
    SetRead skipSets;
    real7Parts(t, unit, h, false, 1, fileSizes, skipValues, skipSets);
    real7Parts(t, unit, h, true, 4, fileSizes, skipValues, skipSets);
    real7Parts(t, unit, h, true, ELEMENTS, fileSizes, a.parts, a.sets, &a);
    if (!unique) a.sets.ok = false;
    real7Whole(t, unit, h, fileSizes, wholeValues, a.sets);
    if (unique) {
        agree(a.parts, skipValues, "a real array read twice differs");
        for (const RealRead& w : wholeValues) {
            agree(a.parts, w, "the whole-array reader and the data-record reader disagree");
            agree(a.matrix, w, "the whole-array reader and the matrix reader disagree");
        }
        agree(wholeValues[0], wholeValues[1], "the direct read and the read through the work vector disagree");
    }
    return a;
}

// Writes the array as its main reader returned it; false when the writer
// refuses it (or nothing of it was read).
bool writeArray(Transcript& t, int unit, ChView header, const ArrayRead& a) {
    ErrText err;
    const std::string_view type = a.type.sv();
    const Sizes one{1, 1, 1, 1, 1, 1, 1};
    if (type == "1C" && a.stringsOk) {
        const int cells = std::max(1, a.number);
        std::string buf = a.strings;
        buf.resize(std::size_t(cells) * std::size_t(a.length), ' ');
        PUTCV(unit, header, ChListView(buf.data(), std::size_t(a.length), std::size_t(cells)), cells, 1, a.number,
              a.length, a.longName, err);
    } else if (type == "2I" && a.intsOk) {
        std::vector<int> v = a.ints;
        v.resize(std::max<std::size_t>(1, v.size()));
        PUTIV(unit, header, v, int(v.size()), 1, a.irows, a.icols, a.longName, err);
    } else if (type == "2R" && a.matrix.ok) {
        std::vector<float> v = a.matrix.values;
        v.resize(std::max<std::size_t>(1, v.size()));
        PUTRV(unit, header, v, int(v.size()), 1, a.rrows, a.rcols, a.longName, err);
    } else if (type == "RL" && a.parts.ok) {
        PUT7R(unit, header, a.parts.values, a.sizes, one, a.sizes, a.longName, 8000, false, err);
    } else if (type == "RE" && a.parts.ok && a.sets.ok) {
        const SetRead& s = a.sets;
        const auto acdim = std::size_t(s.acdim);
        std::string names = s.setnames, kinds = s.kinds, stel = s.stel;
        names.resize(12 * 7, ' ');
        kinds.resize(7, ' ');
        stel.resize(12 * std::size_t(std::max(1, s.tpstel)), ' ');
        std::array<int, 7> elnum = s.elnum, elad = s.elad;
        for (std::size_t i = acdim; i < 7; ++i) elnum[i] = elad[i] = 0;
        PUT7RE(unit, header, a.parts.values, a.sizes, one, a.sizes, true, s.dimflag, s.acdim, s.coef, s.elflag, 7,
               ChListView(names.data(), 12, 7), ChListView(kinds.data(), 1, 7), elnum, elad, s.tpstel,
               ChListView(stel.data(), 12, stel.size() / 12), a.longName, 8000, false, err);
    } else {
        return false;
    }
    t.text(err);
    return !isErr(err);
}

// An array written from what was read must read back the same.
void sameArray(const ArrayRead& a, const ArrayRead& b) {
    const std::string_view t = a.type.sv();
    expect(b.type.sv() == t && b.longName.sv() == a.longName.sv(), "an array read back has another description");
    if (t == "1C") {
        expect(b.stringsOk && b.number == a.number && b.length == a.length && b.strings == a.strings,
               "strings read back differ");
    } else if (t == "2I") {
        expect(b.intsOk && b.irows == a.irows && b.icols == a.icols && b.ints == a.ints, "integers read back differ");
    } else if (t == "2R") {
        expect(b.matrix.ok && b.rrows == a.rrows && b.rcols == a.rcols, "real matrix read back differs");
        agree(a.matrix, b.matrix, "real matrix read back differs");
    } else {
        expect(b.parts.ok && b.sizes == a.sizes, "real array read back differs");
        agree(a.parts, b.parts, "real array read back differs");
        if (t == "RE") {
            const SetRead &x = a.sets, &y = b.sets;
            const auto n = std::size_t(x.acdim);
            expect(y.ok && y.acdim == x.acdim && y.elflag == x.elflag && y.dimflag == x.dimflag &&
                       y.coef.sv() == x.coef.sv() && y.setnames == x.setnames && y.kinds == x.kinds &&
                       y.stel == x.stel && y.tpstel == x.tpstel &&
                       std::equal(x.elnum.begin(), x.elnum.begin() + std::ptrdiff_t(n), y.elnum.begin()) &&
                       std::equal(x.setno.begin(), x.setno.begin() + std::ptrdiff_t(n), y.setno.begin()) &&
                       (!x.elflag ||
                        std::equal(x.elad.begin(), x.elad.begin() + std::ptrdiff_t(n), y.elad.begin())),
                   "set information read back differs");
        }
    }
}


// Every array of unique header that its readers took is written to a second
// file through the writers, and what is read back from there must be what
// was written.
const std::string& copyFile() {
    static const std::string name = inputFile() + ".copy";
    return name;
}

void roundTrip(Transcript& t, const std::vector<std::pair<Found, ArrayRead>>& arrays) {
    const std::string& copy = copyFile();
    const int out = openUnit(copy, "new", "unformatted");
    if (out == 0) return;
    std::vector<const std::pair<Found, ArrayRead>*> written;
    for (const auto& fa : arrays) {
        if (fa.first.times != 1) continue;
        // A writer checks everything before it writes a byte: an array it
        // refuses leaves nothing behind.
        if (writeArray(t, out, fa.first.header, fa.second)) written.push_back(&fa);
    }
    ErrText err;
    CLSEQ(out, "keep", err);
    if (isErr(err) || written.empty()) return;
    const int in = openUnit(copy, "old", "unformatted");
    if (in == 0) return;
    for (const auto* fa : written) sameArray(fa->second, readArray(t, in, fa->first));
    CLSEQ(in, "keep", err);
}

void readEverything(Transcript& t, int unit) {
    listings(t, unit);
    std::vector<std::pair<Found, ArrayRead>> arrays;
    for (const Found& f : scanHeaders(unit)) arrays.emplace_back(f, readArray(t, unit, f));
    history(t, unit);
    roundTrip(t, arrays);
}

}  // namespace

void runOne(const std::uint8_t* data, std::size_t size, std::string* transcript) {
    setUp(transcript);
    Transcript t(transcript);
    // No copy of an input before stays behind: every run of one input says
    // the same.
    std::error_code gone;
    std::filesystem::remove(copyFile(), gone);
    if (!writeScratch(inputFile(), data, size)) return;
    try {
        ErrText err;
        setStartValues("FUZZ", err);
        if (isErr(err)) return;
        const int unit = openUnit(inputFile(), "old", "unformatted");
        if (unit == 0) return;
        readEverything(t, unit);
        ErrText local;
        CLSEQ(unit, "keep", local);
        formattedCreation(t);
    } catch (const Stopped& s) {
        // The run ended through QVENDR: a clean stop, not a crash.
        t.ints("stopped", {s.code});
    }
    plat::closeAllUnits();
    setUp();
}

}  // namespace zvfuzz
