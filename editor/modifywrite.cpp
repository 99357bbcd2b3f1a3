/*
 * Carries out one "mw" or "aw" command: mw loads the old-file array named by its new header into
 * memory, and aw reads a new array from the terminal, a text file, the old file or another header
 * array file into the table entry after NHDTAB. Data read from a file is then echoed, and a loop
 * runs the SUBCMD() tasks on the array until one of them ends the loop. After a write the user may
 * keep the data in memory as the basis of another array, and the loop restarts on that new entry.
 * State is shared through the header table hm_ (status letters 'm', 'n' and 'o', sizes, types and
 * headers), through mem_ (MEMENT, NHDSUB, SOURCE, EXTOPN) and through the units of run_.
 * writeWholeArray is the task that writes the array to the new file.
 */
#include "editor/modifywrite.h"

#include <algorithm>
#include <string>

#include "editor/arrayshape.h"
#include "editor/choicetable.h"
#include "editor/readheader.h"
#include "editor/readtext.h"
#include "editor/listings.h"
#include "editor/subcommands.h"
#include "hafile/array7.h"
#include "hafile/arrayio.h"
#include "runctl/datatype.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/fileopen.h"
#include "runctl/fileops.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/maxdim.h"
#include "runctl/numtext.h"
#include "runctl/runstate.h"
#include "runctl/sizedialog.h"
#include "runctl/textutil.h"
#include "textdata/valuewrite.h"

namespace zv {

namespace {

// The routine name given to passOn, raise and raiseInternal, so traces and errors name TVMWAW.
constexpr ChView NAME("TVMWAW");

// The letter 'o' is offered only while the old file is open; the letters here match those accepted
// by ANSCK in readNew.
constexpr Choice SOURCES_WITH_OLD[]{{'t', "From the TERMINAL"},
                                    {'f', "From a FORMATTED (or TEXT) file"},
                                    {'o', "From the OLD Header Array file"},
                                    {'h', "From another HEADER Array file"}};
constexpr Choice SOURCES[]{
    {'t', "From the TERMINAL"}, {'f', "From a FORMATTED (or TEXT) file"}, {'h', "From a HEADER Array file"}};
constexpr Choice DATA_TYPES[]{{'i', "Integer data"}, {'r', "Real data"}, {'c', "Character data"}};

// What the sub-command loop ended with.
enum class End { Done, Refused };

class ModifyWrite {
public:
    // The code is kept in mem_.OPER; run() refuses any value other than "mw" or "aw".
    ModifyWrite(EditorRun& run, ChView code) : run_(run), hm_(run.headmod) { mem_.OPER = code; }
    void run(ChRef err);

private:
    bool mw() const { return mem_.OPER.view().sameAs("mw"); }
    End findOldEntry(ChRef err);
    End loadOld(ChRef err);
    End readNew(ChRef err);
    End readFromText(char source, ChRef err);
    End readFromHeaderFile(char source, ChRef err);
    bool askNewHeader(ChRef header, bool checkFirst, bool secondChance, ChRef err);
    void echoData(ChRef err);
    void echoIntegers(ChRef err);
    void echoReals(ChRef err);
    void echoStrings(ChRef err);
    End subCommands(ChRef err);
    bool showPrompt(bool& showList, ChRef err);
    bool reuse(bool& again, ChRef err);
    bool describeReused(ChRef err);
    void abandon(ChRef err);
    void refusal(ChRef err);
    void closeExtra(ChRef err);

    EditorRun& run_;
    HeadMod& hm_;
    MemArray mem_;
    // Both flags are replaced by QVREC and QVFPRT at the start of run().
    bool recovery_ = true;
    bool fullPrompts_ = true;
};

// After the messages of a refusal: Refused, or Done with the error met on
// the way.
End refusedAfterMessages(ChRef err) {
    // passOn is true when err holds an error, so a failed message gives Done with that error and a
    // message written without fault gives Refused.
    return passOn(err, NAME) ? End::Done : End::Refused;
}

// mw: the entry of the old-file array named by its new header, in MEMENT;
// Refused (messages written) when there is none that may be modified.
End ModifyWrite::findOldEntry(ChRef err) {
    if (!run_.OLDOPN) {
        QVTO2("\\n There is no existing file being modified, so", "  the 'mw' command cannot be used.\\n%s",
              " (Use the 'aw' command to add data to the new file.)", " ", 0, 0, err);
        return refusedAfterMessages(err);
    }
    if (hm_.NOLDHD == 0) {
        QVTO("\\n There are no arrays on the old file.", err);
        return refusedAfterMessages(err);
    }
    QVTO("\\n Input the header whose data is to be modified.", err);
    if (passOn(err, NAME)) return End::Done;
    Chars<4> header;
    QVINCS(header, err);
    if (passOn(err, NAME)) return End::Done;
    HeaderMatches m;
    // Looks the header up among the new headers of entries 1..NOLDHD; m tells whether it matches
    // an old, a new or a deleted entry.
    TVFHS(header, hm_.MMHEAD, hm_.NEWHDR.view(), 1, hm_.NOLDHD, hm_.HDSTAT.view(), true, m, err);
    if (passOn(err, NAME)) return End::Done;
    // No valid match gives Refused with no message of its own here.
    if (!m.VALID || m.NMATCH == 0) return End::Refused;
    if (m.NNEW > 0) {
        QVTO1("\\n This data cannot be modified because it has\\n%s", "  already been transferred to the new file.", 0,
              err);
        if (passOn(err, NAME)) return End::Done;
        QVTO2(" (If you wish to use this data as the basis for another",
              "\\n  array on the new file, you must use the command 'aw'\\n%s",
              "   rather than the command 'mw' you are using now.)", " ", 0, 0, err);
        return refusedAfterMessages(err);
    }
    if (m.NOLD == 0 && m.NDEL > 0) {
        QVTO1("\\n This data cannot be modified because its header has\\n%s", "   been deleted.", 0, err);
        if (passOn(err, NAME)) return End::Done;
        QVTO2(" (If you wish to use this data as the basis for another",
              "\\n  array on the new file, you must use the command 'ra'\\n%s", "   to restore the header first.)", " ",
              0, 0, err);
        return refusedAfterMessages(err);
    }
    // A match on an old entry is preferred; otherwise IPOS is used.
    mem_.MEMENT = m.NOLD > 0 ? m.IPOLD : m.IPOS;
    if (ha::reservedHeader(hm_.oldHeader(mem_.MEMENT))) {
        QVTO2("\\n Headers beginning with XX are reserved.  It is not possible",
              "\\n  to modify them or to write them to the new file.\\n%s",
              "   (See your ZORVANT Manager if this is a serious problem.)", " ", 0, 0, err);
        return refusedAfterMessages(err);
    }
    return End::Done;
}

// mw: the array of the old file named by its new header, read into memory.
End ModifyWrite::loadOld(ChRef err) {
    const End entry = findOldEntry(err);
    if (isErr(err) || entry == End::Refused) return entry;
    const int e = mem_.MEMENT;
    const ChView oldHeader = hm_.oldHeader(e);
    Chars<2> dtype(hm_.dataType(e));
    // The old sizes of the entry become the sizes in memory before TVRDH reads the data with them.
    std::copy(hm_.oldSizes(e).begin(), hm_.oldSizes(e).end(), mem_.SIZES.begin());
    Chars<70> longName;
    mem_.ND = hm_.OLDND[static_cast<std::size_t>(e - 1)];
    MemSets& s = mem_.sets;
    bool found = false, read = false;
    TVRDH(run_.arraymod, run_.OLDUN, oldHeader, 'e', 1, dtype, MAXDIM, mem_.SIZES, longName, mem_.ND, 1, 1, 1, true,
          s.dimflag, s.acdim, s.coef, s.elflag, MAXDIM, s.setNames.list(), s.setno, s.stelst.list(), s.elnum, s.elad,
          found, read, err);
    if (passOn(err, NAME)) return End::Done;
    // The table says the header is there, so a header not found on the old file is an
    // inconsistency rather than a user mistake.
    if (!found) {
        raise(err, "E-INCONSISTENT INFORMATION ABOUT OLD FILE", NAME);
        return End::Done;
    }
    if (!read) return End::Refused;
    // SETINF tells writeWholeArray to pass the set information to PUT7RE.
    mem_.SETINF = dataTypeOf(hm_.dataType(e)) == DataType::RealSets;
    // mw works in an existing entry: NHDSUB equals NHDTAB, so reuse() leaves NHDTAB unchanged
    // after the write.
    mem_.NHDSUB = hm_.NHDTAB;
    mem_.SOURCE = 'o';
    return End::Done;
}

// aw: new data, in entry NHDTAB + 1.
End ModifyWrite::readNew(ChRef err) {
    // Grows the table by 10 when it is full, so that entry NHDTAB + 1 exists.
    if (hm_.NHDTAB >= hm_.MMHEAD) {
        HDINC(hm_, 10, err);
        if (passOn(err, NAME)) return End::Done;
    }
    QVTO("\\n    PLACE WHERE NEW DATA IS TO BE READ FROM", err);
    if (passOn(err, NAME)) return End::Done;
    const bool old = run_.OLDOPN;
    if (fullPrompts_) {
        QVTO("    ---------------------------------------", err);
        const std::span<const Choice> sources = old ? std::span<const Choice>(SOURCES_WITH_OLD) : SOURCES;
        if (!isErr(err)) writeChoiceTable(sources, false, err);
    } else if (old) {
        QVTO1("\\n%s", " t(erminal),  f(ormatted),  o(ld),  h (another Header file)  :", 0, err);
    } else {
        QVTO("\\n t(erminal),  f(ormatted),  h (another Header file)  :", err);
    }
    if (passOn(err, NAME)) return End::Done;
    Chars<1> answer;
    ANSCK(answer, old ? ChView("tfoh") : ChView("tfh"), err);
    if (passOn(err, NAME)) return End::Done;
    const char source = answer[0];
    // t and f go to the text reader, o and h to the header array reader.
    const End end = source == 't' || source == 'f' ? readFromText(source, err) : readFromHeaderFile(source, err);
    if (isErr(err) || end == End::Refused) return end;
    mem_.SOURCE = source;
    // The new entry is NHDTAB + 1, but NHDTAB is not raised here: the entry joins the table only
    // in reuse(), after a write.
    mem_.MEMENT = hm_.NHDTAB + 1;
    mem_.NHDSUB = hm_.NHDTAB + 1;
    const int e = mem_.MEMENT;
    // Old and new sizes both start from the sizes that were read.
    std::copy(mem_.SIZES.begin(), mem_.SIZES.end(), hm_.oldSizes(e).begin());
    std::copy(mem_.SIZES.begin(), mem_.SIZES.end(), hm_.newSizes(e).begin());
    hm_.dataType(e) = mem_.DATTP;
    return End::Done;
}

// Reads the header of the array being added (with `checkFirst`, checks the
// one given first) until the table accepts it.  False when a refusal ends
// the attempt (non-recovery mode: at once, or with `secondChance` at the
// second refusal) or after an error.
bool ModifyWrite::askNewHeader(ChRef header, bool checkFirst, bool secondChance, ChRef err) {
    // Counts refusals: in non-recovery mode with secondChance the first refused header brings one
    // more prompt and the second ends the attempt.
    int refusals = 0;
    bool check = checkFirst;
    for (;;) {
        // With checkFirst the header already given is checked before anything is read.
        if (!check) {
            QVINCS(header, err);
            if (passOn(err, NAME)) return false;
        }
        check = false;
        bool ok = false;
        // TNWHD checks the header against the NHDTAB new headers and sets ok when it may be used.
        TNWHD(header, hm_.MMHEAD, hm_.NHDTAB, hm_.NEWHDR.view(), ok, hm_.HDSTAT.view(), err);
        if (passOn(err, NAME)) return false;
        if (ok) return true;
        ++refusals;
        if (!recovery_ && (!secondChance || refusals >= 2)) return false;
        QVTO2("\\n Please input a DIFFERENT header for this data.",
              "\\n  (If necessary, you can change other headers, and this one", " ", " ", 0, 0, err);
        if (passOn(err, NAME)) return false;
        QVTO2("   you are about to input, before you write the data to the", "\\n    new file.)", " ", " ", 0, 0, err);
        if (passOn(err, NAME)) return false;
    }
}

// aw from the terminal or a text file.
End ModifyWrite::readFromText(char source, ChRef err) {
    // From the terminal the type is asked; a file starts from DataType::Unknown.
    if (source == 't') {
        QVTO("\\n TYPE OF DATA TO BE READ", err);
        if (passOn(err, NAME)) return End::Done;
        if (fullPrompts_) {
            QVTO(" -----------------------", err);
            if (!isErr(err)) writeChoiceTable(DATA_TYPES, false, err);
            if (!isErr(err)) QVTO("\\n   Please input your choice now.", err);
        } else {
            QVTO("\\n i(nteger),  r(eal),  c(haracter)  :", err);
        }
        if (passOn(err, NAME)) return End::Done;
        Chars<1> kind;
        ANSCK(kind, "irc", err);
        if (passOn(err, NAME)) return End::Done;
        mem_.DATTP = dataTypeCode(kind[0] == 'i'   ? DataType::IntMatrix
                                  : kind[0] == 'r' ? DataType::AnyReal
                                                   : DataType::Strings);
    } else {
        mem_.DATTP = dataTypeCode(DataType::Unknown);
    }

    TextLineFound line;
    bool read = false;
    // ND is set to 0 before TVRDF reads the array and its sizes.
    mem_.ND = 0;
    TVRDF(run_.arraymod, source, 'n', mem_.DATTP, false, run_.EXTUN, run_.EXTNAM, false, mem_.SIZES, mem_.ND, MAXDIM,
          1, 1, 1, read, line, 1, 0, run_.tvdsmod.names(), false, err);
    if (passOn(err, NAME)) return End::Done;
    // Reaching the end of the file before the "how much data" line means no array can be read.
    if (line.eof && source == 'f') {
        // The file stays open on EXTUN; the next opening of the unit closes it.
        QVTO("\\n There is no \"how much data\" information on the file.", err);
        if (passOn(err, NAME)) return End::Done;
        return End::Refused;
    }
    if (!read) return End::Refused;

    // Entry NHDTAB + 1 gets a placeholder old header, "(TM)" or "(FL)", since the data has no old
    // header.
    const int e = hm_.NHDTAB + 1;
    if (source == 't') {
        hm_.oldHeader(e) = "(TM)";
        hm_.oldLongName(e) = " (Read from terminal)";
    } else {
        hm_.oldHeader(e) = "(FL)";
        hm_.oldLongName(e) = ChView("Read from file" + std::string(run_.EXTNAM.view().trimmed().sv()));
    }

    Chars<4> header;
    // A header found on the file is proposed and checked first; otherwise one is read at the first
    // pass of askNewHeader.
    if (line.headerFound) {
        header = line.header;
    } else {
        QVTO("\\n Please input (new) header for this data.", err);
        if (passOn(err, NAME)) return End::Done;
    }
    // Without secondChance, non-recovery mode ends the attempt at the first refusal.
    if (!askNewHeader(header, line.headerFound, false, err)) return isErr(err) ? End::Done : End::Refused;
    hm_.newHeader(e) = header;

    if (line.longNameFound) {
        hm_.newLongName(e) = line.longName;
    } else {
        QVTO("\\n Please input the LONG NAME for this data.", err);
        if (passOn(err, NAME)) return End::Done;
        Chars<70> longName;
        QVINCS(longName, err);
        if (passOn(err, NAME)) return End::Done;
        hm_.newLongName(e) = longName;
    }
    return End::Done;
}

// aw from the old file or another header array file.
End ModifyWrite::readFromHeaderFile(char source, ChRef err) {
    // The old file is read on OLDUN; 'h' switches to EXTUN once that file is opened.
    int unit = run_.OLDUN;
    if (source == 'h') {
        QVTO1("\\n HEADER ARRAY FILE CONTAINING THE NEW DATA TO BE ADDED\\n%s",
              " ----------------------------------------------------", 0, err);
        if (passOn(err, NAME)) return End::Done;
        bool opened = false;
        OPFILE(run_.EXTUN, "old", "header", run_.EXTNAM, opened, err);
        if (passOn(err, NAME)) return End::Done;
        if (!opened) return End::Refused;
        // EXTOPN makes closeExtra close the unit on every way out.
        mem_.EXTOPN = true;
        unit = run_.EXTUN;
        QVTO("\\n Input the header where the data is to be read.", err);
    } else {
        QVTO("\\n Input the old header where the data is to be read.", err);
    }
    if (passOn(err, NAME)) return End::Done;
    Chars<4> header;
    QVINCS(header, err);
    if (passOn(err, NAME)) return End::Done;

    mem_.ND = 0;
    Chars<70> longName;
    MemSets& s = mem_.sets;
    bool found = false, read = false;
    // TVRDH fills the type, sizes, ND, long name and set information of mem_ from the header array
    // file.
    TVRDH(run_.arraymod, unit, header, 'n', 0, mem_.DATTP, MAXDIM, mem_.SIZES, longName, mem_.ND, 1, 1, 1, true,
          s.dimflag, s.acdim, s.coef, s.elflag, MAXDIM, s.setNames.list(), s.setno, s.stelst.list(), s.elnum, s.elad,
          found, read, err);
    if (passOn(err, NAME)) return End::Done;
    if (!found) {
        QVTO1("\\n There is no header '%s' on this file.", header, 0, err);
        if (passOn(err, NAME)) return End::Done;
        return End::Refused;
    }
    if (!read) return End::Refused;
    // The other file is closed as soon as the array is in memory.
    closeExtra(err);
    if (passOn(err, NAME)) return End::Done;

    const int e = hm_.NHDTAB + 1;
    hm_.oldHeader(e) = header;
    hm_.oldLongName(e) = longName;
    // SETINF follows the type just read, as in loadOld.
    mem_.SETINF = dataTypeOf(mem_.DATTP) == DataType::RealSets;
    // The header found is proposed; in non-recovery mode one more may be
    // typed when it is refused.
    if (!askNewHeader(header, true, true, err)) return isErr(err) ? End::Done : End::Refused;
    hm_.newHeader(e) = header;
    // The long name read from the file is kept for the new array.
    hm_.newLongName(e) = longName;
    return End::Done;
}

// The first entries of data read from a file.
void ModifyWrite::echoData(ChRef err) {
    // SIZES and DATTP are refreshed from the table entry; data typed at the terminal is not
    // echoed.
    const int e = mem_.MEMENT;
    std::copy(hm_.oldSizes(e).begin(), hm_.oldSizes(e).end(), mem_.SIZES.begin());
    mem_.DATTP = hm_.dataType(e);
    if (mem_.SOURCE == 't') return;
    if (dataTypeOf(mem_.DATTP) == DataType::IntMatrix)
        echoIntegers(err);
    else if (isReal(dataTypeOf(mem_.DATTP)))
        echoReals(err);
    else if (dataTypeOf(mem_.DATTP) == DataType::Strings)
        echoStrings(err);
    else
        raiseInternal(err, ChView("E - Unexpected data type " + mem_.DATTP.str()), NAME);
}

// Shows entry (1,1), then (1,2), or (2,1) for a single column, "and so on" when there are more
// than 3 entries, and the last entry when there are at least 3; a 1 by 3 matrix shows (1,1), (1,2)
// and (1,3).
void ModifyWrite::echoIntegers(ChRef err) {
    const int rows = mem_.SIZES[0], cols = mem_.SIZES[1];
    // Nothing is shown for an empty matrix.
    if (rows < 1 || cols < 1) return;
    const auto entry = [&](int r, int c) {
        // Column-major, as in the work array: row r and column c are at (c-1)*rows + r - 1.
        const int v = run_.arraymod.intar[static_cast<std::size_t>(static_cast<std::int64_t>(c - 1) * rows + r - 1)];
        QVTO2(" (Entry in row %i and column %i is %s.)", "\\x", ChView(std::to_string(v)), " ", r, c, err);
        return !passOn(err, NAME);
    };
    QVTO(" ", err);
    if (passOn(err, NAME)) return;
    if (!entry(1, 1)) return;
    if (cols >= 2) {
        if (!entry(1, 2)) return;
    } else if (rows >= 2) {
        if (!entry(2, 1)) return;
    }
    const std::int64_t count = static_cast<std::int64_t>(rows) * cols;
    if (count > 3) {
        QVTO("           ( and so on, until )", err);
        if (passOn(err, NAME)) return;
    }
    if (count >= 3) entry(rows, cols);
}

// Shows up to 5 entries along dimension 2 for positions 1 and 2 of dimension 1, then, when there
// is more, the line of the last position of every dimension.
void ModifyWrite::echoReals(ChRef err) {
    const std::array<int, MAXDIM>& n = mem_.SIZES;
    if (entryCount(n, MAXDIM) == 0) {
        QVTO("There is no data in this array.", err);
        passOn(err, NAME);
        return;
    }
    QVTO(" ", err);
    if (passOn(err, NAME)) return;
    const int shown = std::min(5, n[1]);
    // nd is at least 1 so that QVCPSZ always has a dimension to describe.
    const int nd = std::max(mem_.ND, 1);
    // The line of dimension-1 position p with the higher positions `high`.
    const auto row = [&](int p, const std::array<int, MAXDIM>& high) {
        std::array<int, MAXDIM> first = high, counts = ALL_ONES;
        // The line starts at (p, 1) and keeps the higher positions of `high`; counts run over
        // dimension 2 only.
        first[0] = p;
        first[1] = 1;
        counts[1] = shown;
        Chars<80> text;
        int len = 0;
        QVCPSZ(nd, first, counts, text, len, err);
        if (passOn(err, NAME)) return false;
        QVTO1(" -> Entries in positions %s are:", text.sub(0, static_cast<std::size_t>(len)), 0, err);
        if (passOn(err, NAME)) return false;
        // Offset of (p, 1, p3, ..., p7).
        const std::int64_t offset = entryOffset(n, first, MAXDIM);
        const ArrayMod& am = run_.arraymod;
        QVTOAR("t", 0, capacityArg(am.MMREAL), am.WKREAL, static_cast<int>(offset + 1), shown, n[0], err);
        return !passOn(err, NAME);
    };
    const std::array<int, MAXDIM> ones = ALL_ONES;
    if (!row(1, ones)) return;
    if (n[0] >= 2 && !row(2, ones)) return;
    // There is more to show when dimension 1 has a third position or any higher dimension has a
    // second one.
    const bool more = n[0] >= 3 || std::any_of(n.begin() + 2, n.end(), [](int s) { return s >= 2; });
    if (!more) return;
    QVTO("           ( and so on, until )", err);
    if (passOn(err, NAME)) return;
    // The last line uses the last position in dimension 1 and in dimensions 3 up to 7, still from
    // column 1.
    row(n[0], n);
}

void ModifyWrite::echoStrings(ChRef err) {
    const int count = mem_.SIZES[0];
    if (count < 1) return;
    // Strings are cut to the length in the new sizes of the entry.
    const std::size_t length = static_cast<std::size_t>(hm_.newSizes(mem_.MEMENT)[1]);
    ChList strings = run_.arraymod.wkchar();
    const auto string = [&](int k) {
        QVTO2(" (String number %i is:\\b '%s'.)", "\\x", strings[static_cast<std::size_t>(k - 1)].view().sub(0, length),
              " ", k, 0, err);
        return !passOn(err, NAME);
    };
    if (!string(1)) return;
    if (count >= 2 && !string(2)) return;
    if (count > 3) {
        QVTO("\\n           ( and so on, until )", err);
        if (passOn(err, NAME)) return;
    }
    if (count >= 3) string(count);
}

// Before each sub-command: the list (when due), the array's description and the
// prompt.
bool ModifyWrite::showPrompt(bool& showList, ChRef err) {
    // The list is shown only before the first prompt of each pass of the outer loop.
    if (showList) {
        listSubCommands(run_, err);
        if (passOn(err, NAME)) return false;
        showList = false;
    }
    const int e = mem_.MEMENT;
    QVTO1(mw() ? ChView("\\n>> (You are modifying array with (new) header '%s')")
               : ChView("\\n>> (You are adding array with (new) header '%s')"),
          hm_.newHeader(e), 0, err);
    if (passOn(err, NAME)) return false;
    const ChView type = hm_.dataType(e);
    const std::span<const int, MAXDIM> sizes = hm_.newSizes(e);
    if (dataTypeOf(type) == DataType::IntMatrix) {
        QVTO2(">> (Integer array of size %i by %i)", "\\x", " ", " ", sizes[0], sizes[1], err);
    } else if (isReal(dataTypeOf(type))) {
        const std::string text = sizeString(mem_.ND, sizes, err);
        if (passOn(err, NAME)) return false;
        QVTO1(">> (Real array of size %s)", ChView(text), 0, err);
    } else if (dataTypeOf(type) == DataType::Strings) {
        QVTO2(">> (%i character strings , each of length %i)", "\\x", " ", " ", sizes[0], sizes[1], err);
    }
    if (passOn(err, NAME)) return false;
    QVTO(">>  Next Sub-command:  (or '?' for help)", err);
    return !passOn(err, NAME);
}

// The sub-command loop, with what follows a write (the reuse question) and
// what follows an abort.
End ModifyWrite::subCommands(ChRef err) {
    // readCode gives the 1-based place of the code in SUBCMD(), and 0 for an unknown code.
    const CodeLists lists(SUBCMD());
    for (;;) {
        const int e = mem_.MEMENT;
        // Status 'm' marks the entry being worked on; SAVSIZ keeps its sizes so that abandon() can
        // restore them.
        hm_.status(e) = 'm';
        std::copy(hm_.newSizes(e).begin(), hm_.newSizes(e).end(), mem_.SAVSIZ.begin());
        bool showList = true;
        SubOutcome outcome = SubOutcome::Continue;
        while (outcome == SubOutcome::Continue) {
            if (!showPrompt(showList, err)) return End::Done;
            int pos = 0;
            lists.readCode(pos, err);
            if (passOn(err, NAME)) return End::Done;
            if (pos == 0) {
                QVTO(" This is not one of the expected commands.", err);
                if (passOn(err, NAME)) return End::Done;
                if (!recovery_) {
                    raise(err, NONRECOVERY_ERROR, NAME);
                    return End::Done;
                }
                QVTO(" Try again.  Enter a '?' for a list of valid commands.", err);
                if (passOn(err, NAME)) return End::Done;
                continue;
            }
            // A task may change outcome; Continue keeps the loop going.
            SUBCMD()[static_cast<std::size_t>(pos - 1)].task(run_, mem_, outcome, err);
            if (passOn(err, NAME)) return End::Done;
        }
        // Abandon ends the command; any other outcome, such as Written, goes on to the reuse
        // question.
        if (outcome == SubOutcome::Abandon) {
            abandon(err);
            return End::Done;
        }
        bool again = false;
        // reuse() false without an error means a header was refused in non-recovery mode, which
        // becomes a refusal.
        if (!reuse(again, err)) return isErr(err) ? End::Done : End::Refused;
        if (!again) return End::Done;
    }
}

// The array is on the new file; the data in memory may serve as the
// basis of another array.  again: the loop runs on for the new entry.
bool ModifyWrite::reuse(bool& again, ChRef err) {
    again = false;
    // The written entry becomes 'n' and NHDTAB becomes NHDSUB: for aw this adds the entry (NHDSUB
    // = NHDTAB + 1), for mw it changes nothing.
    hm_.status(mem_.MEMENT) = 'n';
    hm_.NHDTAB = mem_.NHDSUB;
    QVTO1("\\n Do you wish to use the data currently in memory as the\\n%s",
          "  basis for another array on the new file ?      [y/N]", 0, err);
    if (passOn(err, NAME)) return false;
    if (fullPrompts_) {
        QVTO2("\\n (If not, AND THIS IS THE MORE NORMAL CHOICE, you can",
              "\\n  return to modify other data from the old file, or to\\n%s", "   add other new data.)", " ", 0, 0,
              err);
        if (passOn(err, NAME)) return false;
    }
    Chars<1> answer;
    // A blank answer counts as no, just like 'n'.
    ANSCK(answer, " yn", err);
    if (passOn(err, NAME)) return false;
    if (answer[0] != 'y') return true;

    // From here on the array counts as added, so mw() is false and an abandon leaves the entry
    // outside the table.
    mem_.OPER = "aw";
    mem_.NHDSUB = hm_.NHDTAB + 1;
    if (mem_.NHDSUB >= hm_.MMHEAD) {
        HDINC(hm_, 10, err);
        if (passOn(err, NAME)) return false;
    }
    const int e = mem_.NHDSUB;
    QVTO("\\n Please input the HEADER for this new array.", err);
    if (passOn(err, NAME)) return false;
    for (;;) {
        QVINCS(hm_.newHeader(e), err);
        if (passOn(err, NAME)) return false;
        bool ok = false;
        TNWHD(hm_.newHeader(e), hm_.MMHEAD, hm_.NHDTAB, hm_.NEWHDR.view(), ok, hm_.HDSTAT.view(), err);
        if (passOn(err, NAME)) return false;
        if (ok) break;
        // In non-recovery mode a refused header ends with false and no error, which leads to
        // refusal() raising the non-recovery error.
        if (!recovery_) return false;
        QVTO("\\n Please input a different header.", err);
        if (passOn(err, NAME)) return false;
    }
    QVTO("\\n Please input the LONG NAME for this new array.", err);
    if (passOn(err, NAME)) return false;
    QVINCS(hm_.newLongName(e), err);
    if (passOn(err, NAME)) return false;

    const int from = mem_.MEMENT;
    // The new sizes come from memory; the old sizes, old header and long name are copied from the
    // entry just written.
    std::copy(mem_.SIZES.begin(), mem_.SIZES.end(), hm_.newSizes(e).begin());
    std::copy(hm_.oldSizes(from).begin(), hm_.oldSizes(from).end(), hm_.oldSizes(e).begin());
    hm_.dataType(e) = mem_.DATTP;
    hm_.oldHeader(e) = hm_.oldHeader(from);
    hm_.oldLongName(e) = hm_.oldLongName(from);
    hm_.status(e) = 'm';
    // The loop continues on the new entry.
    mem_.MEMENT = e;
    if (!describeReused(err)) return false;
    again = true;
    return true;
}

// The data in memory under the new entry MEMENT: its size and header.
bool ModifyWrite::describeReused(ChRef err) {
    if (dataTypeOf(mem_.DATTP) == DataType::IntMatrix) {
        QVTO2("\\n The integer array in memory has %i rows and %i columns.", "\\x", " ", " ", mem_.SIZES[0],
              mem_.SIZES[1], err);
    } else if (isReal(dataTypeOf(mem_.DATTP))) {
        const std::string text = sizeString(mem_.ND, mem_.SIZES, err);
        if (passOn(err, NAME)) return false;
        QVTO1("\\n The real array in memory has size %s.", ChView(text), 0, err);
    } else {
        QVTO2("\\n There are %i character strings, each of length %i, %s", "\\x", "in memory.", " ", mem_.SIZES[0],
              mem_.SIZES[1], err);
    }
    if (passOn(err, NAME)) return false;
    QVTO1(" The associated header is '%s'.", hm_.newHeader(mem_.MEMENT), 0, err);
    return !passOn(err, NAME);
}

// The array is abandoned; mw gives the entry back its status and
// sizes, aw leaves its entry outside the table.
void ModifyWrite::abandon(ChRef err) {
    const int e = mem_.MEMENT;
    if (mw())
        QVTO2("\\n (Aborting the attempt to modify array ", "with (new) header '%s')", hm_.newHeader(e), " ", 0, 0,
              err);
    else
        QVTO2("\\n (Aborting the attempt to add a new array ", "with header '%s')", hm_.newHeader(e), " ", 0, 0, err);
    if (passOn(err, NAME)) return;
    if (mw()) {
        // mw gives the old entry back status 'o' and the new sizes it had before the loop.
        hm_.status(e) = 'o';
        std::copy(mem_.SAVSIZ.begin(), mem_.SAVSIZ.end(), hm_.newSizes(e).begin());
    }
}

// The attempt is given up before the loop.
void ModifyWrite::refusal(ChRef err) {
    // Called only when no error is set.
    QVTO(mw() ? ChView("\\n (Unable to modify this old array.)") : ChView("\\n (Unable to add this new array.)"), err);
    if (passOn(err, NAME)) return;
    if (!recovery_) {
        raise(err, NONRECOVERY_ERROR, NAME);
        return;
    }
    QVTO(" (Return for another command.)", err);
    if (passOn(err, NAME)) return;
    QVTO("\\n\\n    --->       Type Carriage-Return to continue", err);
    if (passOn(err, NAME)) return;
    Chars<80> line;
    // Waits for a Return before the next command.
    QVPAUS(line, err);
    passOn(err, NAME);
}

void ModifyWrite::closeExtra(ChRef err) {
    // The flag is cleared before closing, so the unit is closed at most once.
    if (!mem_.EXTOPN) return;
    mem_.EXTOPN = false;
    CLSEQ(run_.EXTUN, "keep", err);
}

void ModifyWrite::run(ChRef err) {
    QVREC(recovery_, err);
    if (passOn(err, NAME)) return;
    QVFPRT(fullPrompts_, err);
    if (passOn(err, NAME)) return;
    // Unused dimensions stay 1 unless a reader sets them.
    mem_.SIZES.fill(1);
    mem_.SETINF = false;
    mem_.EXTOPN = false;
    if (!mw() && !mem_.OPER.view().sameAs("aw")) {
        raise(err, "E-UNEXPECTED VALUE OF OPER", NAME);
        return;
    }

    End end = mw() ? loadOld(err) : readNew(err);
    if (!isErr(err) && end == End::Done) {
        echoData(err);
        if (!isErr(err)) end = subCommands(err);
    }
    // On an error the other file is closed with a separate error text, so the first error stays in
    // err.
    if (isErr(err)) {
        // The other header array file is closed on the way out.
        ErrText closing;
        closeExtra(closing);
        return;
    }
    // The file is closed before refusal() asks for a Return or raises the non-recovery error.
    if (end == End::Refused) {
        ErrText closing;
        closeExtra(closing);
        refusal(err);
        return;
    }
    closeExtra(err);
    passOn(err, NAME);
}

}  // namespace

// The sub-command task that writes the array in memory to the new file under the new header and
// long name of entry MEMENT.
void writeWholeArray(EditorRun& run, MemArray& mem, SubOutcome& outcome, ChRef err) {
    HeadMod& hm = run.headmod;
    ArrayMod& am = run.arraymod;
    const int e = mem.MEMENT;
    // SIZES and DATTP are refreshed from the entry, since other sub-commands may have changed its
    // new sizes.
    std::copy(hm.newSizes(e).begin(), hm.newSizes(e).end(), mem.SIZES.begin());
    mem.DATTP = hm.dataType(e);
    const ChView header = hm.newHeader(e);
    const ChView longName = hm.newLongName(e);
    const std::array<int, MAXDIM>& n = mem.SIZES;
    // When putWorkMatrix does not write the array, only a seven-dimensional real type is accepted,
    // and it goes through PUT7RE with its set information.
    if (!putWorkMatrix(am, run.NEWUN, header, mem.DATTP, n[0], n[1], longName, err)) {
        if (!isSevenD(dataTypeOf(mem.DATTP))) {
            raiseInternal(err, ChView("E-Unexpected data type " + mem.DATTP.str()), NAME);
            return;
        }
        const std::array<int, MAXDIM> first = ALL_ONES;
        const MemSets& s = mem.sets;
        // The whole array is written: it starts at all ones and counts the full sizes n.
        PUT7RE(run.NEWUN, header, am.WKREAL, n, first, n, mem.SETINF, s.dimflag, s.acdim, s.coef, s.elflag, MAXDIM,
               s.setNames.view(), s.stelst.view(), s.elnum, s.elad, capacityArg(am.MMELE), am.stel(), longName,
               run.MMRLR, true, err);
    }
    // The sub-command loop writes the task's trace line for an error here.
    if (isErr(err)) return;
    QVTO("\\n (Data written as requested.)", err);
    if (isErr(err)) return;
    // Written ends the sub-command loop and leads to the reuse question.
    outcome = SubOutcome::Written;
}

// One ModifyWrite per command; all its state ends with the call, apart from what it leaves in run.
void TVMWAW(EditorRun& run, ChView code, ChRef err) {
    ModifyWrite task(run, code);
    task.run(err);
}

}  // namespace zv
