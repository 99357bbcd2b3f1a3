// Reading one array of a header array file into the work arrays: type and
// size checks, room, set information of RE arrays, then the data.
#include "editor/readheader.h"

#include <string>

#include "editor/arrayshape.h"
#include "editor/headtable.h"
#include "hafile/array7.h"
#include "hafile/arrayio.h"
#include "hafile/chararray.h"
#include "hafile/layout.h"
#include "hafile/lookup.h"
#include "hafile/matrix.h"
#include "hafile/sets.h"
#include "runctl/datatype.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/formatter.h"
#include "runctl/maxdim.h"
#include "runctl/numtext.h"
#include "runctl/runstate.h"

namespace zv {

namespace {

constexpr ChView NAME = "TVRDH";

// The kinds of data of kindLetter: 'r' real, 'i' integer, 'c' character, ' '
// none.
ChView kindWord(char k) {
    switch (k) {
        case 'r': return "real";
        case 'i': return "integer";
        case 'c': return "character";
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

bool sizesAgree(ChView dtype, std::span<const int> wanted, std::span<const int, MAXDIM> file, int nstored) {
    if (isReal(dataTypeOf(dtype))) {
        if (std::equal(file.begin(), file.end(), wanted.begin())) return true;
        return significant(wanted.first(MAXDIM)) == significant(file);
    }
    for (int k = 0; k < nstored; ++k)
        if (wanted[k] != file[k]) return false;
    return true;
}

// Outcome of a step: go on, refuse the read (messages written), or an error.
enum class Step { Go, Refuse, Error };

Step noRoom(ChView type, std::span<const int, MAXDIM> file, int ndim, ChRef err) {
    const char k = kindLetter(dataTypeOf(type));
    const ChView second = k == 'i'   ? ChView("\\n  integer array to read in all the data.")
                          : k == 'r' ? ChView("\\n  real array to read in all the data.")
                                     : ChView("\\n  character array to read in all the data.");
    QVTO2("\\n Unfortunately, there is not enough room in the working", second, " ", " ", 0, 0, err);
    if (passOn(err, NAME)) return Step::Error;
    if (k == 'i') {
        QVTO2(" (The matrix on the file has %i rows and %i columns.)", "\\x", " ", " ", file[0], file[1], err);
    } else if (k == 'r') {
        const std::string text = sizeText(ndim, file, err);
        if (!isErr(err)) QVTO1(" The matrix on the file has size %s.", ChView(text), 0, err);
    } else {
        QVTO2(" (There are %i strings, each of length %i on the file.)", "\\x", " ", " ", file[0], file[1], err);
    }
    return passOn(err, NAME) ? Step::Error : Step::Refuse;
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

Step readSetInfo(ArrayMod& am, int unit, ChView header, std::span<const int, MAXDIM> file, bool setInfo, SetArgs& a,
                 ChRef err) {
    int nblk = 0, neltrd = 0, tpstel = 0;
    CharTable enames(SET_NAME_LENGTH, MAXDIM);
    RDHSET(unit, file, setInfo, a.dimflag, a.acdim, a.coef, nblk, neltrd, enames.list(), a.elflag, a.ddset,
           a.setnames, a.setno, a.stelst, a.elnum, tpstel, err);
    if (passOn(err, NAME)) return Step::Error;
    // STEL grows to the names the set record counts, which the element
    // blocks still to come must hold.
    if (setInfo && !ha::fileHoldsArray(unit, header, dataTypeCode(DataType::RealSets), file,
                                       std::int64_t(tpstel) - neltrd, NAME, err))
        return Step::Error;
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
    const char k = kindLetter(dataTypeOf(tp));
    const int start = k == 'i' ? intst : k == 'r' ? realst : charst;
    if (start <= 0) {
        const ChView text = k == 'i'   ? ChView("E-Invalid intst")
                            : k == 'r' ? ChView("E-Invalid realst")
                                       : ChView("E-Invalid charst");
        raise(err, text, NAME);
        return;
    }
    const bool main = start == 1;
    int rows = 0, cols = 0;
    const DataType t = dataTypeOf(tp);
    if (isMatrix(t)) {
        // These readers find the header themselves, searching on from where
        // the file stands: back at the header record, they find it at once
        // instead of running through the rest of the file and round again.
        QVBSP(unit, 2, err);
        if (passOn(err, NAME)) return;
    }
    if (t == DataType::Strings) {
        if (main) GETCVC(unit, header, am.wkchar(), capacityArg(am.MMCHAR), 1, sizes[0], sizes[1], longName, err);
        else GETCVC(unit, header, am.wkcmod(), capacityArg(am.MMCMOD), 1, sizes[0], sizes[1], longName, err);
    } else if (t == DataType::IntMatrix) {
        if (main) GETIVN(unit, header, am.intar, capacityArg(am.MMINT), 1, rows, cols, longName, err);
        else GETIVN(unit, header, am.WKIMOD, capacityArg(am.MMIMOD), 1, rows, cols, longName, err);
    } else if (t == DataType::RealMatrix) {
        if (main) GETRVN(unit, header, am.WKREAL, capacityArg(am.MMREAL), 1, rows, cols, longName, err);
        else GETRVN(unit, header, am.WKRMOD, capacityArg(am.MMRMOD), 1, rows, cols, longName, err);
    } else if (isSevenD(t)) {
        // The room was made for the sizes of the description record: data
        // records of other sizes are refused before they are read.
        const std::span<const int, MAXDIM> described = sizes.first<MAXDIM>();
        std::array<int, MAXDIM> read{};
        if (main) RD7RB1(unit, "    ", capacityArg(am.MMREAL), am.WKREAL, 1, described, read, err);
        else RD7RB1(unit, "    ", capacityArg(am.MMRMOD), am.WKRMOD, 1, described, read, err);
    } else {
        internalWithValue(err, "E - Unexpected data type ", tp);
        return;
    }
    passOn(err, NAME);
}

// Type check: chtype 'e' wants exactly dtype, 'c' data of its kind, 'n'
// takes the type found.
Step checkType(char chtype, ChRef dtype, ChView tp, ChRef err) {
    if (chtype == 'e') {
        if (dataTypeOf(dtype) != dataTypeOf(tp)) {  // tp is one of the file's types
            raiseInternal(err, "E-DTYPE,TP mismatch", NAME);
            return Step::Error;
        }
    } else if (chtype == 'c') {
        const char want = kindLetter(dataTypeOf(dtype)), have = kindLetter(dataTypeOf(tp));
        if (want == ' ') {
            internalWithValue(err, "E-Invalid DTYPE value ", dtype);
            return Step::Error;
        }
        if (have == ' ') {
            internalWithValue(err, "E-Invalid TP value ", tp);
            return Step::Error;
        }
        if (want != have) {
            QVTO(" Incompatible data types in Header Arrays", err);
            if (!isErr(err))
                QVTO2("\\n Expected %t data but found %t data.", "\\x", kindWord(want), kindWord(have), 0, 0, err);
            return passOn(err, NAME) ? Step::Error : Step::Refuse;
        }
    } else if (chtype == 'n') {
        dtype = tp;
    } else {
        internalWithValue(err, "E-Invalid CHTYPE value ", ChView(&chtype, 1));
        return Step::Error;
    }
    return Step::Go;
}

// Size check: with sizeCheck 0 the sizes are those of the file; otherwise
// they must agree with them.
Step checkSizes(int sizeCheck, ChView dtype, std::span<int> sizes, std::span<const int, MAXDIM> file, int nstored,
                ChRef err) {
    if (sizeCheck == 0) {
        std::copy(file.begin(), file.begin() + nstored, sizes.begin());
        return Step::Go;
    }
    if (sizesAgree(dtype, sizes, file, nstored)) return Step::Go;
    const std::string want = sizeText(-1, sizes.first(MAXDIM), err);
    const std::string have = isErr(err) ? std::string() : sizeText(-1, file, err);
    if (!isErr(err))
        QVTO2("\\n Expected a matrix of size %s", "    but found one of inconsistent size %s.", ChView(want),
              ChView(have), 0, 0, err);
    return passOn(err, NAME) ? Step::Error : Step::Refuse;
}

// Room.  The count is what the file holds: a matrix found in the place of an
// array whose other sizes are 1 brings all its values.  Sets ndim.
Step checkRoom(ArrayMod& am, ChView dtype, std::span<const int, MAXDIM> file, int nstored, int& ndim, int intst,
               int realst, int charst, ChRef err) {
    std::int64_t count = 1;
    int start = 1;
    const char kind = kindLetter(dataTypeOf(dtype));
    if (dataTypeOf(dtype) == DataType::IntMatrix) {
        ndim = 2;
        count = std::int64_t(std::max(1, file[0])) * std::max(1, file[1]);
        start = intst;
    } else if (kind == 'r') {
        count = valueCount(file.first(static_cast<std::size_t>(std::max(nstored, 0))));
        int highest = 0;
        for (int k = nstored; k >= 1; --k)
            if (file[k - 1] == 0 || file[k - 1] > 1) {
                highest = k;
                break;
            }
        ndim = highest > 0 ? highest : (ndim == 0 ? 1 : ndim);
        start = realst;
    } else if (kind == 'c') {
        ndim = 2;
        count = std::max(1, file[0]);
        start = charst;
    }
    if (kind == ' ') return Step::Go;
    bool fits = false;
    roomInWorkArray(am, kind, start, count, fits, err);
    if (passOn(err, NAME)) return Step::Error;
    if (!fits) return noRoom(dtype, file, ndim, err);
    if (kind == 'c' && file[1] > WKCHAR_LENGTH) {
        QVTO2("\\n Unfortunately, the strings in the working character",
              "\\n  array are not long enough to read in the data.", " ", " ", 0, 0, err);
        if (!isErr(err))
            QVTO2("   Each is only %i characters long but each string on the", "\\n  file has %i characters.", " ",
                  " ", WKCHAR_LENGTH, file[1], err);
        return passOn(err, NAME) ? Step::Error : Step::Refuse;
    }
    return Step::Go;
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
            raise(err, NONRECOVERY_ERROR, NAME);
        }
    };
    // After a step: false when the read ends here, refused or with an error.
    auto goOn = [&](Step s) {
        if (s == Step::Refuse) refuse();
        return s == Step::Go;
    };

    std::array<int, MAXDIM> file = ALL_ONES;
    PS4BFS(unit, header, found, err);
    if (passOn(err, NAME)) return;
    if (!found) return refuse();

    Chars<2> tp;
    Chars<4> storage;
    int nstored = 0;
    RDR2HA(unit, tp, storage, MAXDIM, nstored, file, longName, err);
    if (passOn(err, NAME)) return;
    if (!ha::sizesSound(header, tp, file, NAME, err)) return;
    nstored = std::min(std::max(nstored, 0), MAXDIM);

    if (!goOn(checkType(chtype, dtype, tp, err))) return;
    if (!goOn(checkSizes(sizeCheck, dtype, sizes, file, nstored, err))) return;
    // The work arrays grow to what the description declares: only when the
    // file can hold it.
    if (!ha::fileHoldsArray(unit, header, tp, file, 0, NAME, err)) return;
    if (!goOn(checkRoom(am, dtype, file, nstored, ndim, intst, realst, charst, err))) return;
    if (dataTypeOf(tp) == DataType::RealSets) {
        SetArgs a{dimflag, acdim, coef, elflag, ddset, setnames, setno, stelst, elnum, elad};
        if (!goOn(readSetInfo(am, unit, header, file, setInfo, a, err))) return;
    }

    readData(am, unit, header, tp, file, intst, realst, charst, longName, err);
    if (isErr(err)) return;
    read = true;
}

}  // namespace zv
