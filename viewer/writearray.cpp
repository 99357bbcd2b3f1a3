/*
 * QBTHTX writes array k of the input file in the output form chosen by the dftopt option.
 * ArrayInHand gathers the array's header-table entries. The data type then picks a reader, which
 * sizes the work storage, reads the array, and checks its sizes against the header list. writerOf
 * then picks the labelled, GAMS or text writer. The readers store the array's element count in
 * run.tables.elementCounts. Any failed allocation is reported through allocationFailed before the
 * read is attempted.
 */
#include "viewer/writearray.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "hafile/arrayio.h"
#include "hafile/chararray.h"
#include "hafile/matrix.h"
#include "runctl/datatype.h"
#include "runctl/entrycount.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/formatter.h"
#include "runctl/maxdim.h"
#include "runctl/numtext.h"
#include "runctl/textutil.h"
#include "viewer/commentblock.h"
#include "viewer/gams.h"
#include "viewer/inttext.h"
#include "viewer/labelprint.h"
#include "viewer/labelsets.h"
#include "viewer/outforms.h"
#include "viewer/realread.h"
#include "viewer/realtext.h"
#include "viewer/setdata.h"
#include "viewer/viewrun.h"
#include "viewer/workstore.h"

namespace zv {

namespace {

constexpr ChView NAME = "QBTHTX";
// The longest string the writer can hold.
constexpr int MLENCH = 800;
// The name INCPAR reports when a string length exceeds MLENCH.
constexpr ChView MLENCH_NAME = "MLENCH (declared locally in routine QBTHTX, part of QUIBEL)";

// One array read from the input file, as the writers receive it.
struct ArrayInHand {
    // k is the 1-based number of the array in the header tables, so each table entry is taken at k
    // - 1.
    explicit ArrayInHand(ViewerRun& run, int k)
        : k(k),
          header(run.tables.headers[std::size_t(k - 1)]),
          dataType(run.tables.dataTypes[std::size_t(k - 1)]),
          listed(run.tables.sizesOf(k)),
          coefText(run.tables.coefficients[std::size_t(k - 1)]),
          listedLongName(run.tables.longNames[std::size_t(k - 1)]) {}

    int k;
    Chars<4> header;
    Chars<2> dataType;
    std::span<const int, MAXDIM> listed;  // the sizes as the header list holds them
    ChView coefText;
    ChView listedLongName;
    int lastLong = 0;
    std::array<int, MAXDIM> sizes = ALL_ONES;  // as read
    Chars<70> longName;                             // as read
    SetData sets;
    // Work storage: one entry for the kinds this array does not use.
    std::vector<float> reals = std::vector<float>(1);
    std::vector<int> ints = std::vector<int>(1);
    // Each string entry holds MLENCH characters, the longest length readStrings accepts.
    CharTable strings{MLENCH, 1};
    CharTable stel{SET_NAME_LENGTH, 1};

    // Only an "RE" array with both set-record flags counts as labelled by sets for the writers.
    bool hasElementSets() const { return dataTypeOf(dataType) == DataType::RealSets && sets.hasElementSets(); }
    int realCapacity() const { return int(reals.size()); }
    int intCapacity() const { return int(ints.size()); }
};

// The STAT line is written with its own local error text, so err carries only the "insufficient
// memory" error.
bool allocationFailed(int status, ChRef err) {
    if (status == 0) return false;
    ErrText local;
    QVTO2("\\n Unable to allocate sufficient memory.", " (STAT is %i.)", " ", " ", status, 0, local);
    raise(err, "E-Insufficient memory", NAME);
    return true;
}

// The entries the array holds, at least 1 (the reader's room), or -1 for
// more than the reader can address.  An array with a size of 0 holds none,
// whatever its other sizes and their order: taking that size as 1 would ask
// for room for the product of the others, gigabytes for an empty array
// described as 0 x 2147483647 on a file of a few bytes, and the product of
// the sizes before it may pass the limit already (46341 x 46341 x 0).
std::int64_t storageCount(std::span<const int, MAXDIM> sizes) {
    const std::int64_t n = entriesUpTo(sizes, INT_MAX);
    // An empty array still gets one entry of room, and a count past INT_MAX becomes -1, which
    // readReal treats as a failed allocation.
    return n > INT_MAX ? -1 : std::max<std::int64_t>(n, 1);
}

// Returns the 1-based number of the last dimension longer than 1: sizes 3, 1, 4, 1, ... give 3,
// and all ones give 0.
int lastLongDimension(std::span<const int, MAXDIM> sizes) {
    int last = 0;
    for (int d = 0; d < MAXDIM; ++d)
        if (sizes[std::size_t(d)] > 1) last = d + 1;
    return last;
}

// Kind "e" dimensions become kind "k" with the address moved so that address
// + element number - 1 still names the one element.
void singleElementsAsSets(ArrayInHand& a, ChRef err) {
    // With elad 40 and elnum 3, the new address is 38, and 38 + 3 - 1 = 40 still names the
    // element. An "e" dimension must have size 1, and any kind other than "e", "k" or "u" is
    // refused. elnum is kept, so a converted dimension still has a nonzero element number.
    SetData& s = a.sets;
    for (int d = 0; d < s.acdim; ++d) {
        const char kind = s.kinds[std::size_t(d)][0];
        if (kind == 'e') {
            if (a.sizes[std::size_t(d)] != 1) {
                raiseInternal(err, "E-Unexpected DIMSH", NAME);
                return;
            }
            s.kinds[std::size_t(d)] = "k";
            s.elad[std::size_t(d)] = s.elad[std::size_t(d)] - s.elnum[std::size_t(d)] + 1;
        } else if (kind != 'k' && kind != 'u') {
            raiseInternal(err, "E-Unexpected RDELST", NAME);
            return;
        }
    }
}

void readReal(ViewerRun& run, ArrayInHand& a, std::vector<int>& elementCounts, ChRef err) {
    int& count = elementCounts[std::size_t(a.k - 1)];
    // A count of 0 is stored back as 1 in the run's tables, and this value also sizes the element
    // table, which gets count + 1 entries.
    if (count == 0) count = 1;
    // The element table is sized from the names an "RE" array's set record
    // counts (a count of 1 stands for none, within the set record's own
    // bytes); other arrays have no names on the file.
    const int names = dataTypeOf(a.dataType) == DataType::RealSets ? count : 0;
    if (!ha::checkArrayOnFile(run.inUnit, a.header, names, NAME, err)) return;
    const std::int64_t n = storageCount(a.listed);
    // A count of -1 is reported as a failed allocation without trying to allocate.
    if (allocationFailed(n < 0 ? work::ALLOC_FAILED : work::allocate(a.reals, n), err)) return;
    if (allocationFailed(work::allocate(a.stel, SET_NAME_LENGTH, std::int64_t{count} + 1), err)) return;
    GRVADE(run.inUnit, a.header, a.reals, a.realCapacity(), "MAXRSZ", 1, a.sizes, MAXDIM, a.longName, 1, a.sets, MAXDIM,
           int(a.stel.count()), "MMEL", a.stel, 1, err);
    if (passOn(err, NAME)) return;
    if (a.sets.dimflag != 0 && a.sets.elflag != 0) {
        singleElementsAsSets(a, err);
        if (isErr(err)) return;
    }
    // Every one of the MAXDIM sizes read must equal the listed size, not only the long dimensions.
    for (int d = 0; d < MAXDIM; ++d) {
        if (a.sizes[std::size_t(d)] != a.listed[std::size_t(d)]) {
            raise(err, "E--A dimension size doesn't match", NAME);
            return;
        }
    }
}

void readInts(ViewerRun& run, ArrayInHand& a, std::vector<int>& elementCounts, ChRef err) {
    elementCounts[std::size_t(a.k - 1)] = 1;
    if (!ha::checkArrayOnFile(run.inUnit, a.header, 0, NAME, err)) return;
    // Rows times columns, at least 1: a matrix with no rows or no columns
    // holds nothing, however large its other size.
    const std::int64_t n = std::max<std::int64_t>(1, std::int64_t{std::max(a.listed[0], 0)} * std::max(a.listed[1], 0));
    if (allocationFailed(n > INT_MAX ? work::ALLOC_FAILED : work::allocate(a.ints, n), err)) return;
    int rows = 0, cols = 0;
    GETIVN(run.inUnit, a.header, a.ints, a.intCapacity(), 1, rows, cols, a.longName, err);
    if (passOn(err, NAME)) return;
    if (rows != a.listed[0] || cols != a.listed[1]) {
        raise(err, "E-Row or column value doesn't match", NAME);
        return;
    }
    a.sizes[0] = rows;
    a.sizes[1] = cols;
}

void readStrings(ViewerRun& run, ArrayInHand& a, std::vector<int>& elementCounts, ChRef err) {
    elementCounts[std::size_t(a.k - 1)] = 1;
    // The string length (listed[1]) is checked against MLENCH before anything is read.
    INCPAR(a.listed[1], MLENCH, MLENCH_NAME, err);
    if (passOn(err, NAME)) return;
    if (!ha::checkArrayOnFile(run.inUnit, a.header, 0, NAME, err)) return;
    const std::int64_t n = a.listed[0] < 1 ? 1 : a.listed[0];
    if (allocationFailed(work::allocate(a.strings, MLENCH, n), err)) return;
    GETCVC(run.inUnit, a.header, a.strings, int(a.strings.count()), 1, a.listed[0], a.listed[1], a.longName, err);
    if (passOn(err, NAME)) return;
    a.sizes[0] = a.listed[0];
    a.sizes[1] = a.listed[1];
}

// --- the writers of each output form -----------------------------------------

void titleLines(const ArrayInHand& a, CharTable& titles, int& count) {
    // A blank long name gives one title line; otherwise the name goes on a second line in quotes.
    const std::string lead = "(This data is at header '" + a.header.str() + "' on the file.";
    if (a.longName.blank()) {
        titles[0] = ChView(lead + " Long name is ' '.)");
        count = 1;
    } else {
        titles[0] = ChView(lead + " Long name is");
        titles[1] = ChView(" '" + std::string(a.longName.view().trimmed().sv()) + "'.)");
        count = 2;
    }
}

void writeLabelled(ViewerRun& run, ArrayInHand& a, ChRef err) {
    const ViewerOptions& o = run.options;
    // Set-labelled "RE" arrays go to KVDSP with the element table; every other array goes to
    // OUTHAR. KVDSP receives the inverse of the newPageWhenNeeded option.
    if (a.hasElementSets()) {
        CharTable titles(80, 2);
        int ntitles = 0;
        titleLines(a, titles, ntitles);
        int decimals = o.decimals;
        std::array<int, MAXDIM> ones = ALL_ONES;
        std::array<float, 1> realWork{};
        std::array<int, 1> intWork{};
        KVDSP("ql", run.outUnit, "r", a.reals, a.ints, a.sets.coef, a.sets.acdim, a.listed, ones, a.listed, a.listed,
              a.sets.setno, a.sets.setno, a.sets.elnum, MAXDIM, a.sets.setnames.view(), a.sets.kinds.view(), a.sets.elad,
              int(a.stel.count()), a.stel.view(), ntitles, titles.view(), o.newPageWhenNeeded == 0 ? 1 : 0, 1,
              o.oneDimAsRows, run.page.pageNumber, run.page.linesUsed, o.pageWidth, o.pageLength, decimals, 0, 1,
              "?", realWork, 1, "?", intWork, err);
    } else {
        OUTHAR(run.outUnit, a.header, a.longName, a.dataType, a.sizes, MAXDIM, o.decimals, o.pageWidth, o.pageLength,
               a.reals, a.realCapacity(), a.ints, a.intCapacity(), a.strings.view(), int(a.strings.count()),
               run.terminalFlag, run.pageAnswer, o.oneDimAsRows, o.newPageWhenNeeded, run.page.pageNumber,
               run.page.linesUsed, err);
    }
    passOn(err, NAME);
}

// Every dimension must be kind "k" over its whole set (element number 0). A single-element
// dimension converted by singleElementsAsSets keeps its nonzero elnum, so it makes the array
// unsuitable.
bool suitableForGams(const ArrayInHand& a) {
    if (!a.hasElementSets()) return false;
    for (int d = 0; d < a.sets.acdim; ++d)
        if (a.sets.kinds[std::size_t(d)][0] != 'k' || a.sets.elnum[std::size_t(d)] != 0) return false;
    return true;
}

// Marks each dimension's set "w" (declared before) or "n" (new, added to the
// list); a full list means no SET statements for this array.
int markGamsSets(ViewerRun& run, const ArrayInHand& a, CharTable& marks, ChRef err) {
    // Returns 1 unless some new set did not fit in the list. The loop still goes on, so the sets
    // that already exist are marked "w", while a set that did not fit keeps an unset mark.
    GamsSetList& list = run.gamsSets;
    int setsToWrite = 1;
    for (int d = 0; d < a.sets.acdim; ++d) {
        const ChView name = a.sets.setnames[std::size_t(d)];
        bool found = false;
        int pos = 0;
        // Looks for the name among the first list.count entries; found and pos report the result.
        GICFD(name, GamsSetList::CAPACITY, list.names.view(), 1, list.count, found, pos, err);
        if (passOn(err, NAME)) return 0;
        if (found) {
            marks[std::size_t(d)] = "w";
        } else if (list.count + 1 > GamsSetList::CAPACITY) {
            setsToWrite = 0;
        } else {
            ++list.count;
            list.names[std::size_t(list.count - 1)] = name;
            marks[std::size_t(d)] = "n";
        }
    }
    return setsToWrite;
}

// The title of the PARAMETER statement: "coefficient text: size: long name"
// in double quotes, cut to 100 characters with ".." before the closing quote.
void gamsTitle(const ArrayInHand& a, ChRef title, ChRef err) {
    // A text under 100 characters gets the closing quote, which brings it to at most 100. A longer
    // one is cut to 96 characters and closed with `.."`, giving 99.
    int nd = a.sets.acdim;
    Chars<40> size;
    int slen = 0;
    QVCXSZ(nd, a.sizes, size, slen, err);
    if (passOn(err, NAME)) return;
    std::string t = "\"";
    t += a.coefText.trimmed().sv();
    t += ": ";
    t += size.view().sub(0, std::size_t(slen)).sv();
    t += ": ";
    t += a.listedLongName.trimmed().sv();
    if (t.size() < 100) {
        t += '"';
    } else {
        t.resize(96);
        t += "..\"";
    }
    title = ChView(t);
}

void writeGams(ViewerRun& run, ArrayInHand& a, ChRef err) {
    // An unsuitable array gives only a notice and no error, so the run goes on with the next
    // array.
    if (!suitableForGams(a)) {
        QVTO2("\\n (Array at header '%t' not written - not %s)\\n", "\\x", a.header, "suitable for GAMS output", 0, 0,
              err);
        passOn(err, NAME);
        return;
    }
    CharTable marks(1, MAXDIM);
    int setsToWrite = 0;
    // Sets are marked only when the gamsSets option is on; otherwise setsToWrite stays 0.
    if (run.options.gamsSets != 0) {
        setsToWrite = markGamsSets(run, a, marks, err);
        if (isErr(err)) return;
    }
    Chars<100> title;
    gamsTitle(a, title, err);
    if (isErr(err)) return;
    KVWRIG(run.outUnit, "r", a.sets.acdim, a.sizes, a.reals, a.ints, a.sets.coef, a.sets.setno, MAXDIM,
           a.sets.setnames.view(), a.sizes, a.sets.kinds.view(), a.sets.elad, int(a.stel.count()), a.stel.view(), 1,
           setsToWrite, MAXDIM, marks, run.options.gamsSetArguments, title, err);
    passOn(err, NAME);
}

void writeStringsAsText(ViewerRun& run, const ArrayInHand& a, ChRef err) {
    Chars<12> number, length;
    int n = 0;
    QVPITC(a.sizes[0], number, n, err);
    // n is not used after these calls; only the texts in number and length are written.
    if (!isErr(err)) QVPITC(a.sizes[1], length, n, err);
    if (passOn(err, NAME)) return;
    QVTOG("f", run.outUnit, " %t strings length %t header \"%s\"  longname", "\\x", "\\x", number, length, a.header,
          0, 0, 0.0f, 0.0f, err);
    if (!isErr(err))
        QVTOG("f", run.outUnit, "  \"%t\" ;", "\\x", "\\x", a.longName, " ", " ", 0, 0, 0.0f, 0.0f, err);
    if (passOn(err, NAME)) return;
    const auto len = std::size_t(a.sizes[1]);
    // Each string is cut to its length sizes[1], which readStrings checked against MLENCH.
    for (int i = 0; i < a.sizes[0]; ++i) {
        QVTOG("f", run.outUnit, "%s", "\\x", "\\x", a.strings[std::size_t(i)].sub(0, len), " ", " ", 0, 0, 0.0f,
              0.0f, err);
        if (passOn(err, NAME)) return;
    }
}

void writeText(ViewerRun& run, ArrayInHand& a, ChRef err) {
    const ViewerOptions& o = run.options;
    QBTCTX(run.outUnit, a.header, a.sizes, a.dataType, a.longName, a.coefText, err);
    if (passOn(err, NAME)) return;
    int success = 0;
    Chars<3> dftopt = o.dftopt;
    // Reals go to RWR7TX, an integer matrix to RWI2TX and strings to writeStringsAsText. A writer
    // that returns success 0 is turned into an error here.
    if (isReal(dataTypeOf(a.dataType))) {
        const std::array<int, MAXDIM> ones = ALL_ONES;
        std::array<int, MAXDIM> sizes{};
        std::copy(a.listed.begin(), a.listed.end(), sizes.begin());
        std::array<float, 1> unused{};
        RWR7TX("w", run.outUnit, "v", 1, 0, a.lastLong, ones, unused, ones, a.realCapacity(), "MAXRSZ", a.reals, 1,
               sizes, dftopt, o.separator, 0, run.recordLength, o.noElementLabels, a.hasElementSets() ? 1 : 0, a.sets,
               int(a.stel.count()), a.stel.view(), 1, success, 1, a.header, a.longName, err);
        if (passOn(err, NAME)) return;
        if (success == 0) raise(err, "E-Writing real array in RWR7TX failed", NAME);
    } else if (dataTypeOf(a.dataType) == DataType::IntMatrix) {
        const std::array<int, 4> setno{};
        const CharTable unusedNames(SET_NAME_LENGTH, 1), unusedKinds(1, 1);
        const std::array<int, 1> unusedElad{};
        RWI2TX("w", run.outUnit, dftopt, a.lastLong, a.ints, o.separator, run.recordLength, a.listed[0], a.listed[1],
               1, 1, a.listed[0], a.listed[1], o.noElementLabels, 0, " ", setno, 1, unusedNames.view(),
               unusedKinds.view(), unusedElad, 1, a.stel.view(), 1, success, 1, a.header, a.longName, err);
        if (passOn(err, NAME)) return;
        if (success == 0) raise(err, "E-Writing integer array in RWI2TX failed", NAME);
    } else if (dataTypeOf(a.dataType) == DataType::Strings) {
        writeStringsAsText(run, a, err);
    } else {
        raise(err, "E-Wrong TYPE detected", NAME);
    }
}

using WriteForm = void (*)(ViewerRun&, ArrayInHand&, ChRef);

// The writer of the form's row; nullptr for an unknown data format.
WriteForm writerOf(ChView dftopt) {
    // An unknown dftopt gives nullptr, which QBTHTX reports as an internal error.
    const OutputForm* form = outputForm(dftopt);
    if (form == nullptr) return nullptr;
    switch (form->writer) {
        case FormWriter::Labelled: return writeLabelled;
        case FormWriter::Gams: return writeGams;
        case FormWriter::Text: return writeText;
    }
    return nullptr;
}

}  // namespace

void QBTHTX(ViewerRun& run, int k, ChRef err) {
    ArrayInHand a(run, k);
    a.lastLong = lastLongDimension(a.listed);

    // A data type matching none of the three readers is not read here; it reaches the writers
    // unread, and writeText refuses it as a wrong type.
    if (isReal(dataTypeOf(a.dataType)))
        readReal(run, a, run.tables.elementCounts, err);
    else if (dataTypeOf(a.dataType) == DataType::IntMatrix)
        readInts(run, a, run.tables.elementCounts, err);
    else if (dataTypeOf(a.dataType) == DataType::Strings)
        readStrings(run, a, run.tables.elementCounts, err);
    if (isErr(err)) return;

    // The progress line goes out before the writer runs and the closing line after it, so an error
    // leaves only the first.
    QVTO1(" (Writing array \"%s\")", a.header, 0, err);
    if (passOn(err, NAME)) return;
    const WriteForm write = writerOf(run.options.dftopt);
    if (write == nullptr) {
        raiseInternal(err, "E-Unexpected DFTOPT", NAME);
        return;
    }
    write(run, a, err);
    if (isErr(err)) return;
    QVTO1(" (Finished writing array \"%s\")\\n", a.header, 0, err);
    passOn(err, NAME);
}

}  // namespace zv
