// Reading one array of a header array file into the work arrays: type and
// size checks, room, set information of RE arrays, then the data.
#include "editor/readheader.h"

#include <string>

#include "editor/headtable.h"
#include "hafile/array7.h"
#include "hafile/chararray.h"
#include "hafile/layout.h"
#include "hafile/lookup.h"
#include "hafile/matrix.h"
#include "hafile/sets.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/formatter.h"
#include "runctl/numtext.h"
#include "runctl/runstate.h"

namespace zv {

namespace {

constexpr ChView NAME = "TVRDH";

enum class Kind { None, Real, Integer, Character };

Kind kindOf(ChView type) {
    const std::string_view t = type.sv();
    if (t == "2R" || t == "RL" || t == "RE") return Kind::Real;
    if (t == "2I") return Kind::Integer;
    if (t == "1C") return Kind::Character;
    return Kind::None;
}

ChView kindWord(Kind k) {
    switch (k) {
        case Kind::Real: return "real";
        case Kind::Integer: return "integer";
        case Kind::Character: return "character";
        default: return "";
    }
}

void internalWithValue(ChRef err, std::string_view text, ChView value) {
    raiseInternal(err, ChView(std::string(text) + std::string(value.sv())), NAME);
}

// The size text of 7 sizes over ndim dimensions (-1: found from the sizes).
std::string sizeText(int ndim, std::span<const int> sizes, ChRef err) {
    Chars<40> text;
    int length = 0;
    QVCXSZ(ndim, sizes, text, length, err);
    return std::string(text.sv().substr(0, static_cast<std::size_t>(std::max(length, 0))));
}

// The non-1 sizes of a size list, in order.
std::vector<int> significant(std::span<const int> sizes) {
    std::vector<int> s;
    for (int v : sizes)
        if (v != 1) s.push_back(v);
    return s;
}

bool sizesAgree(ChView dtype, std::span<const int> wanted, std::span<const int, 7> file, int nstored) {
    if (kindOf(dtype) == Kind::Real) {
        if (std::equal(file.begin(), file.end(), wanted.begin())) return true;
        return significant(wanted.first(7)) == significant(file);
    }
    for (int k = 0; k < nstored; ++k)
        if (wanted[k] != file[k]) return false;
    return true;
}

// Outcome of a step: go on, refuse the read (messages written), or an error.
enum class Step { Go, Refuse, Error };

Step noRoom(ChView type, std::span<const int, 7> file, int ndim, ChRef err) {
    const Kind k = kindOf(type);
    const ChView second = k == Kind::Integer ? ChView("\\n  integer array to read in all the data.")
                          : k == Kind::Real  ? ChView("\\n  real array to read in all the data.")
                                             : ChView("\\n  character array to read in all the data.");
    QVTO2("\\n Unfortunately, there is not enough room in the working", second, " ", " ", 0, 0, err);
    if (passOn(err, NAME)) return Step::Error;
    if (k == Kind::Integer) {
        QVTO2(" (The matrix on the file has %i rows and %i columns.)", "\\x", " ", " ", file[0], file[1], err);
    } else if (k == Kind::Real) {
        const std::string text = sizeText(ndim, file, err);
        if (!isErr(err)) QVTO1(" The matrix on the file has size %s.", ChView(text), 0, err);
    } else {
        QVTO2(" (There are %i strings, each of length %i on the file.)", "\\x", " ", " ", file[0], file[1], err);
    }
    return passOn(err, NAME) ? Step::Error : Step::Refuse;
}

// Room in the work array of the data's kind for `count` values from `start`.
Step makeRoom(ArrayMod& am, ChView dtype, std::int64_t count, int start, bool& fits, ChRef err) {
    fits = false;
    const Kind k = kindOf(dtype);
    const std::int64_t last = std::int64_t(start) - 1 + count;
    if (last > HIGHEST_LAST_POSITION) return Step::Go;
    if (start >= 2) {
        const std::int64_t cap = k == Kind::Integer ? am.MMIMOD : k == Kind::Real ? am.MMRMOD : am.MMCMOD;
        fits = count <= cap;
        return Step::Go;
    }
    const std::int64_t cap = k == Kind::Integer ? am.MMINT : k == Kind::Real ? am.MMREAL : am.MMCHAR;
    if (cap > last) {
        fits = true;
        return Step::Go;
    }
    bool ok = false;
    if (k == Kind::Integer) INTINC(am, start, last + 1, ok, err);
    else if (k == Kind::Real) RLINC(am, start, last + 1, ok, err);
    else CHRINC(am, start, last + 1, ok, err);
    if (passOn(err, NAME)) return Step::Error;
    fits = ok;
    return Step::Go;
}

// The set information of an RE array: the set record, room in STEL, the
// element blocks (read or skipped).
struct SetArgs {
    bool& dimflag;
    int& acdim;
    ChRef coef;
    bool& elflag;
    int ddset;
    ChList setnames;
    std::span<int> setno;
    ChList stelst;
    std::span<int> elnum;
    std::span<int> elad;
};

Step readSetInfo(ArrayMod& am, int unit, std::span<const int, 7> file, bool setInfo, SetArgs& a, ChRef err) {
    int nblk = 0, neltrd = 0, tpstel = 0;
    CharTable enames(STEL_LENGTH, MAXDIM);
    RDHSET(unit, file, setInfo, a.dimflag, a.acdim, a.coef, nblk, neltrd, enames.list(), a.elflag, a.ddset,
           a.setnames, a.setno, a.stelst, a.elnum, tpstel, err);
    if (passOn(err, NAME)) return Step::Error;
    if (setInfo && am.MMELE <= tpstel) {
        bool ok = false;
        INCST(am, 1, std::int64_t(tpstel) + 1, ok, err);
        if (passOn(err, NAME)) return Step::Error;
        if (!ok) {
            QVTO(" Unable to increase STEL array", err);
            return passOn(err, NAME) ? Step::Error : Step::Refuse;
        }
    }
    int nsets = 0;
    std::array<int, MAXDIM> setsizes{};
    RDHSEB(unit, file, setInfo, a.acdim, nblk, neltrd, enames.list(), a.elflag, a.ddset, a.setnames, a.setno,
           a.stelst, a.elnum, a.elad, nsets, setsizes, capacityArg(am.MMELE), "MMELE", am.stel(), tpstel, err);
    return passOn(err, NAME) ? Step::Error : Step::Go;
}

// The data, by the type found, into the work array that the start position
// names.
void readData(ArrayMod& am, int unit, ChView header, ChView tp, std::span<const int> sizes, int intst,
              int realst, int charst, ChRef longName, ChRef err) {
    const Kind k = kindOf(tp);
    const int start = k == Kind::Integer ? intst : k == Kind::Real ? realst : charst;
    if (start <= 0) {
        raise(err, k == Kind::Integer ? ChView("E-Invalid intst")
                   : k == Kind::Real  ? ChView("E-Invalid realst")
                                      : ChView("E-Invalid charst"),
              NAME);
        return;
    }
    const bool main = start == 1;
    int rows = 0, cols = 0;
    const std::string_view t = tp.sv();
    if (t == "1C" || t == "2I" || t == "2R") {
        // These readers find the header themselves, searching on from where
        // the file stands: back at the header record, they find it at once
        // instead of running through the rest of the file and round again.
        QVBSP(unit, 2, err);
        if (passOn(err, NAME)) return;
    }
    if (t == "1C") {
        if (main) GETCVC(unit, header, am.wkchar(), capacityArg(am.MMCHAR), 1, sizes[0], sizes[1], longName, err);
        else GETCVC(unit, header, am.wkcmod(), capacityArg(am.MMCMOD), 1, sizes[0], sizes[1], longName, err);
    } else if (t == "2I") {
        if (main) GETIVN(unit, header, am.intar, capacityArg(am.MMINT), 1, rows, cols, longName, err);
        else GETIVN(unit, header, am.WKIMOD, capacityArg(am.MMIMOD), 1, rows, cols, longName, err);
    } else if (t == "2R") {
        if (main) GETRVN(unit, header, am.WKREAL, capacityArg(am.MMREAL), 1, rows, cols, longName, err);
        else GETRVN(unit, header, am.WKRMOD, capacityArg(am.MMRMOD), 1, rows, cols, longName, err);
    } else if (t == "RL" || t == "RE") {
        std::array<int, MAXDIM> read{};
        if (main) RD7RB1(unit, "    ", capacityArg(am.MMREAL), am.WKREAL, 1, read, err);
        else RD7RB1(unit, "    ", capacityArg(am.MMRMOD), am.WKRMOD, 1, read, err);
    } else {
        internalWithValue(err, "E - Unexpected data type ", tp);
        return;
    }
    passOn(err, NAME);
}

}  // namespace

void TVRDH(ArrayMod& am, int unit, ChView header, char chtype, int sizeCheck, ChRef dtype, int lmdim,
           std::span<int> sizes, ChRef longName, int& ndim, int intst, int realst, int charst, bool setInfo,
           bool& dimflag, int& acdim, ChRef coef, bool& elflag, int ddset, ChList setnames, std::span<int> setno,
           ChList stelst, std::span<int> elnum, std::span<int> elad, bool& found, bool& read, ChRef err) {
    if (lmdim != MAXDIM || sizes.size() < MAXDIM) {
        raiseInternal(err, "E-Mismatch in MAXDIM and LMDIM parameter values", NAME);
        return;
    }
    bool recov = true;
    QVREC(recov, err);
    if (passOn(err, NAME)) return;
    read = false;

    auto refuse = [&]() {
        read = false;
        if (recov) {
            QVTO("\\n (Data not read.)", err);
            passOn(err, NAME);
        } else {
            raise(err, "E-INVALID INPUT IN NON-RECOVERY MODE", NAME);
        }
    };

    std::array<int, MAXDIM> file{1, 1, 1, 1, 1, 1, 1};
    PS4BFS(unit, header, found, err);
    if (passOn(err, NAME)) return;
    if (!found) return refuse();

    Chars<2> tp;
    Chars<4> storage;
    int nstored = 0;
    RDR2HA(unit, tp, storage, MAXDIM, nstored, file, longName, err);
    if (passOn(err, NAME)) return;
    nstored = std::min(std::max(nstored, 0), MAXDIM);

    // Type check.
    if (chtype == 'e') {
        if (dtype.view().sv() != tp.sv()) {
            raiseInternal(err, "E-DTYPE,TP mismatch", NAME);
            return;
        }
    } else if (chtype == 'c') {
        const Kind want = kindOf(dtype), have = kindOf(tp);
        if (want == Kind::None) return internalWithValue(err, "E-Invalid DTYPE value ", dtype);
        if (have == Kind::None) return internalWithValue(err, "E-Invalid TP value ", tp);
        if (want != have) {
            QVTO(" Incompatible data types in Header Arrays", err);
            if (!isErr(err))
                QVTO2("\\n Expected %t data but found %t data.", "\\x", kindWord(want), kindWord(have), 0, 0, err);
            if (passOn(err, NAME)) return;
            return refuse();
        }
    } else if (chtype == 'n') {
        dtype = tp;
    } else {
        return internalWithValue(err, "E-Invalid CHTYPE value ", ChView(&chtype, 1));
    }

    // Size check.
    if (sizeCheck == 0) {
        std::copy(file.begin(), file.begin() + nstored, sizes.begin());
    } else if (!sizesAgree(dtype, sizes, file, nstored)) {
        const std::string want = sizeText(-1, sizes.first(MAXDIM), err);
        const std::string have = isErr(err) ? std::string() : sizeText(-1, file, err);
        if (!isErr(err))
            QVTO2("\\n Expected a matrix of size %s", "    but found one of inconsistent size %s.", ChView(want),
                  ChView(have), 0, 0, err);
        if (passOn(err, NAME)) return;
        return refuse();
    }

    // Room.  The count is what the file holds: a matrix found in the place
    // of an array whose other sizes are 1 brings all its values.
    std::int64_t count = 1;
    int start = 1;
    const Kind kind = kindOf(dtype);
    if (dtype.view().sv() == "2I") {
        ndim = 2;
        count = std::int64_t(std::max(1, file[0])) * std::max(1, file[1]);
        start = intst;
    } else if (kind == Kind::Real) {
        count = valueCount(std::span<const int>(file).first(static_cast<std::size_t>(std::max(nstored, 0))));
        int highest = 0;
        for (int k = nstored; k >= 1; --k)
            if (file[k - 1] == 0 || file[k - 1] > 1) {
                highest = k;
                break;
            }
        ndim = highest > 0 ? highest : (ndim == 0 ? 1 : ndim);
        start = realst;
    } else if (kind == Kind::Character) {
        ndim = 2;
        count = std::max(1, file[0]);
        start = charst;
    }
    if (kind != Kind::None) {
        bool fits = false;
        const Step s = makeRoom(am, dtype, count, start, fits, err);
        if (s == Step::Error) return;
        if (!fits) {
            if (noRoom(dtype, file, ndim, err) == Step::Error) return;
            return refuse();
        }
        if (kind == Kind::Character && file[1] > WKCHAR_LENGTH) {
            QVTO2("\\n Unfortunately, the strings in the working character",
                  "\\n  array are not long enough to read in the data.", " ", " ", 0, 0, err);
            if (!isErr(err))
                QVTO2("   Each is only %i characters long but each string on the", "\\n  file has %i characters.",
                      " ", " ", WKCHAR_LENGTH, file[1], err);
            if (passOn(err, NAME)) return;
            return refuse();
        }
    }

    if (tp.sv() == "RE") {
        SetArgs a{dimflag, acdim, coef, elflag, ddset, setnames, setno, stelst, elnum, elad};
        const Step s = readSetInfo(am, unit, file, setInfo, a, err);
        if (s == Step::Error) return;
        if (s == Step::Refuse) return refuse();
    }

    readData(am, unit, header, tp, file, intst, realst, charst, longName, err);
    if (isErr(err)) return;
    read = true;
}

}  // namespace zv
