// The command `at`: the arrays of a text data file, one after another, each
// written as a new array of the new file; real arrays whose amount-of-data
// line names a coefficient over defined sets get set and element labels.
#include "editor/addtext.h"

#include <array>
#include <cstdint>

#include "editor/readtext.h"
#include "hafile/array7.h"
#include "runctl/datatype.h"
#include "runctl/entrycount.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/fileopen.h"
#include "runctl/fileops.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/maxdim.h"
#include "runctl/runstate.h"
#include "runctl/sizedialog.h"
#include "runctl/textutil.h"

namespace zv {

namespace {

constexpr ChView NAME = "TVAT";
constexpr ChView HEADER_PROMPT = " Please enter a valid HEADER for this array \\n%s";
constexpr ChView HEADER_PROMPT_HINT = "          (XXX to skip over this array or XXQ to end)";

// One array as the text file's reader returned it.
struct TextArray {
    Chars<2> type{dataTypeCode(DataType::Unknown)};
    std::array<int, MAXDIM> sizes = ALL_ONES;
    int ndim = 0;
    bool read = false;
    TextLineFound line;
};

// The set record of a labelled array, built from the defined sets.
struct Labels {
    int nargs = 0;
    CharTable setNames{SET_NAME_LENGTH, MAXDIM};
    CharTable kinds{1, MAXDIM};
    std::array<int, MAXDIM> elnum{};
    std::array<int, MAXDIM> elad{};
    std::array<int, MAXDIM> argSize{};
};

// What one call works with.
struct TextRun {
    EditorRun& run;
    HeadMod& hm;
    const SetTables& sets;
    bool recovery = true;
    char choice = 'a';
    int transferred = 0;
    int skipped = 0;
};

enum class Next { Write, Skip, End };

bool startsWith(ChView header, ChView prefix) {
    return header.size() >= prefix.size() && sameWord(header.sub(0, prefix.size()), prefix);
}

// Step 5a: the next array of the file into the work arrays, its entry
// prepared with type "DK".
void readNextArray(TextRun& t, TextArray& a, ChRef err) {
    HeadMod& hm = t.hm;
    const int i = hm.NHDTAB + 1;
    if (hm.MMHEAD < i) {
        HDINC(hm, 10, err);
        if (passOn(err, NAME)) return;
    }
    hm.dataType(i) = dataTypeCode(DataType::Unknown);
    a.type = hm.dataType(i);
    int unit = t.run.EXTUN;
    TVRDF(t.run.arraymod, 'f', 'n', a.type, false, unit, t.run.EXTNAM, true, a.sizes, a.ndim, MAXDIM, 1, 1, 1, a.read,
          a.line, t.sets.mxdset(), t.sets.ndset(), t.sets.names(), true, err);
    passOn(err, NAME);
}

// Step 5c: every set argument counted, every element argument found in its
// set.  A set number the tables do not hold is a fault of the reader.
void buildLabels(TextRun& t, const TextArray& a, Labels& l, ChRef err) {
    const SetTables& sets = t.sets;
    for (int k = 0; k < MAXDIM; ++k) {
        const int code = a.line.argNums[std::size_t(k)];
        if (code == 0) continue;
        const int s = code > 0 ? code : -code;
        if (!sets.validSet(s)) {
            raiseInternal(err, "E-Unexpected set number", NAME);
            return;
        }
        const std::size_t n = std::size_t(l.nargs);
        ++l.nargs;
        l.setNames[n] = sets.setName(s);
        if (code > 0) {
            l.kinds[n] = "k";
            l.elnum[n] = 0;
            l.elad[n] = sets.firstBefore(s) + 1;
            l.argSize[n] = sets.setSize(s);
            continue;
        }
        bool found = false;
        int pos = 0;
        GICFD(a.line.argNames[std::size_t(k)], sets.mxdsel(), sets.elements(), sets.firstBefore(s) + 1, sets.setSize(s),
              found, pos, err);
        if (passOn(err, NAME)) return;
        if (!found) {
            QVTO2(" Element %t not found in set %t", "\\x", a.line.argNames[std::size_t(k)], sets.setName(s), 0, 0, err);
            if (passOn(err, NAME)) return;
            raise(err, "E -element in set error", NAME);
            return;
        }
        l.kinds[n] = "e";
        l.elnum[n] = pos - sets.firstBefore(s);
        l.elad[n] = pos;
        l.argSize[n] = 1;
    }
}

// Step 5h, before a labelled array is written: its sizes checked against
// the arguments and replaced by the argument sizes.  The array's sizes
// other than 1 must be those of the whole-set arguments, in order; with
// single elements only, it must have none, so no value is ever dropped.
void fitSizesToLabels(const TextArray& a, const Labels& l, std::array<int, MAXDIM>& sizes, ChRef err) {
    const int nargs = std::max(l.nargs, 1);
    if (nargs != a.ndim) {
        QVTO1(" Dimensions in coefficient information = %i", " ", nargs, err);
        if (!isErr(err)) QVTO1(" Number of dimensions in array = %i", " ", a.ndim, err);
        if (passOn(err, NAME)) return;
        if (nargs < a.ndim) {
            raise(err, "E- error in coefficient information", NAME);
            return;
        }
    }
    std::vector<int> setSizes, arraySizes;
    for (int k = 0; k < l.nargs; ++k)
        if (l.kinds[std::size_t(k)][0] == 'k' && l.argSize[std::size_t(k)] > 1)
            setSizes.push_back(l.argSize[std::size_t(k)]);
    for (int k = 0; k < a.ndim; ++k)
        if (a.sizes[std::size_t(k)] > 1) arraySizes.push_back(a.sizes[std::size_t(k)]);
    if (setSizes.size() != arraySizes.size()) {
        raise(err, "E - array and coefficient set dimensions do not match", NAME);
        return;
    }
    if (setSizes != arraySizes) {
        raise(err, "E - coefficient sets do not match array dimensions", NAME);
        return;
    }
    sizes = a.sizes;
    for (int k = 0; k < l.nargs; ++k) sizes[std::size_t(k)] = l.argSize[std::size_t(k)];
    // Sizes of 0 and 1 compare alike above; the values must still be those
    // read, neither fewer nor more.
    if (entriesUpTo(a.sizes, INT64_MAX / 2) != entriesUpTo(sizes, INT64_MAX / 2))
        raise(err, "E - coefficient sets do not match array dimensions", NAME);
}

// Step 5e: true when the header may be given to a new array.
bool headerAccepted(TextRun& t, ChView header, ChRef err) {
    HeaderMatches m;
    TVFHS(header, t.hm.MMHEAD, t.hm.NEWHDR.view(), 1, t.hm.NHDTAB, t.hm.HDSTAT.view(), false, m, err);
    if (passOn(err, NAME)) return false;
    if (!m.VALID) {
        QVTO(" This is not a valid header.", err);
        if (!isErr(err)) QVTO(" A header cannot be all blanks or start with XX.", err);
    } else if (m.NOLD > 0) {
        QVTO1(" Header '%s' is on the old file and has not been deleted", t.hm.newHeader(m.IPOLD), 0, err);
        if (!isErr(err)) QVTO(" so adding this header may cause duplicate headers.", err);
    } else if (m.NNEW > 0) {
        QVTO1(" Header '%s' is already on the new file ", t.hm.newHeader(m.IPNEW), 0, err);
    } else {
        return true;
    }
    passOn(err, NAME);
    return false;
}

void refusedInBatch(ChRef err) { raise(err, NONRECOVERY_ERROR, NAME); }

void readAnswer(ChView prompt, ChView hint, Chars<4>& header, ChRef err) {
    QVTO1(prompt, hint, 0, err);
    if (passOn(err, NAME)) return;
    header.fill();
    QVINCS(header, err);
    passOn(err, NAME);
}

// Step 5f: a typed or confirmed header; XXQ ends, XXX skips, anything else
// is checked and asked again in recovery mode.  Then the long name, when
// the file gave none.
Next typedHeader(TextRun& t, TextArray& a, Chars<4>& header, ChRef err) {
    for (;;) {
        if (startsWith(header, "XXQ")) {
            QVTO("  Transfer from text file ended.", err);
            passOn(err, NAME);
            return Next::End;
        }
        if (startsWith(header, "XXX")) {
            ++t.skipped;
            QVTO1(" Array was not written to the new file.\\n%s", " Continue with the next array on the text file.",
                  0, err);
            passOn(err, NAME);
            return Next::Skip;
        }
        const bool ok = headerAccepted(t, header, err);
        if (isErr(err)) return Next::End;
        if (ok) break;
        if (!t.recovery) {
            refusedInBatch(err);
            return Next::End;
        }
        readAnswer(HEADER_PROMPT, HEADER_PROMPT_HINT, header, err);
        if (isErr(err)) return Next::End;
    }
    if (!a.line.longNameFound) {
        QVTO(" Please enter a long name for this header", err);
        if (passOn(err, NAME)) return Next::End;
        a.line.longName.fill();
        QVINCS(a.line.longName, err);
        if (passOn(err, NAME)) return Next::End;
    }
    return Next::Write;
}

// Step 5d: the header from the file, confirmed or replaced, or asked for.
Next chooseHeader(TextRun& t, TextArray& a, Chars<4>& header, ChRef err) {
    if (a.line.headerFound) {
        if (a.line.longNameFound) QVTO1(" Longname '%t'\\n", a.line.longName, 0, err);
        if (!isErr(err)) QVTO1(" Header found on the text file '%s'.\\n", a.line.header, 0, err);
        if (passOn(err, NAME)) return Next::End;
        const bool ok = headerAccepted(t, a.line.header, err);
        if (isErr(err)) return Next::End;
        if (ok) {
            header = a.line.header;
            if (t.choice == 'a') return Next::Write;
            QVTO1(" Enter  a carriage_return to accept this header\\n%s",
                  " or the correct header if this is not the required header.", 0, err);
            Chars<4> answer;
            if (!isErr(err)) readAnswer("   (XXX to skip over this array, XXQ to end)", " ", answer, err);
            if (isErr(err)) return Next::End;
            if (!answer.blank()) header = answer;
            return typedHeader(t, a, header, err);
        }
        if (!t.recovery) {
            refusedInBatch(err);
            return Next::End;
        }
    }
    readAnswer(HEADER_PROMPT, HEADER_PROMPT_HINT, header, err);
    if (isErr(err)) return Next::End;
    return typedHeader(t, a, header, err);
}

// Step 5h: the entry filled and the array written by the writer of its type.
void writeArray(TextRun& t, const TextArray& a, const Labels& l, ChView header, ChRef err) {
    EditorRun& run = t.run;
    HeadMod& hm = t.hm;
    ArrayMod& am = run.arraymod;
    const int i = hm.NHDTAB + 1;
    const bool labelled = dataTypeOf(a.type) == DataType::RealSets && a.line.coefFound;
    std::array<int, MAXDIM> sizes = a.sizes;
    if (labelled) {
        fitSizesToLabels(a, l, sizes, err);
        if (isErr(err)) return;
    }
    hm.dataType(i) = a.type;
    hm.oldHeader(i) = "(TF)";
    hm.oldLongName(i) = " ";
    hm.newHeader(i) = header;
    hm.newLongName(i) = a.line.longName;
    hm.OLDND[std::size_t(i - 1)] = a.ndim;
    hm.NEWND[std::size_t(i - 1)] = a.ndim;
    for (int k = 0; k < MAXDIM; ++k) {
        hm.oldSizes(i)[std::size_t(k)] = sizes[std::size_t(k)];
        hm.newSizes(i)[std::size_t(k)] = sizes[std::size_t(k)];
    }
    if (!putWorkMatrix(am, run.NEWUN, header, a.type, sizes[0], sizes[1], a.line.longName, err)) {
        const std::array<int, MAXDIM> ones = ALL_ONES;
        PUT7RE(run.NEWUN, header, am.WKREAL, sizes, ones, sizes, labelled, true, l.nargs, a.line.coefName, true, MAXDIM,
               l.setNames.view(), l.kinds.view(), l.elnum, l.elad, t.sets.ndsel(), t.sets.elements(), a.line.longName,
               run.MMRLR, true, err);
    }
    passOn(err, NAME);
}

// Step 5 for one array: false when the transfer ends.
bool addOneArray(TextRun& t, ChRef err) {
    TextArray a;
    readNextArray(t, a, err);
    if (isErr(err)) return false;
    if (a.line.eof || !a.read) {
        QVTO(a.line.eof ? ChView(" Last array on file has been read. Transfer completed.")
                         : ChView("  Transfer from text file terminated."),
             err);
        passOn(err, NAME);
        return false;
    }
    Labels l;
    if (a.line.coefFound) {
        buildLabels(t, a, l, err);
        if (isErr(err)) return false;
    }
    Chars<4> header;
    const Next next = chooseHeader(t, a, header, err);
    if (isErr(err) || next == Next::End) return false;
    if (next == Next::Skip) return true;
    writeArray(t, a, l, header, err);
    if (isErr(err)) return false;
    HeadMod& hm = t.hm;
    hm.status(hm.NHDTAB + 1) = 'n';
    ++hm.NHDTAB;
    ++t.transferred;
    QVTO2("\\n Header '%s' transferred to the new file.\\n", " Longname '%t'", header, a.line.longName, 0, 0, err);
    return !passOn(err, NAME);
}

// Step 3: a, s or n.
void askChoice(bool fullPrompts, Chars<1>& choice, ChRef err) {
    if (fullPrompts) {
        QVTO2(" From this file, do you wish to add\\n%s", "   [A]      ALL of the data arrays on the file\\n", " ", " ",
              0, 0, err);
        if (!isErr(err))
            QVTO2("    [s]      Some of the arrays (Process arrays one by one)\\n",
                  "                       (XXX to skip, XXQ to exit)\\n%s", "    [n]      NONE of the arrays.", " ", 0,
                  0, err);
        if (!isErr(err)) QVTO("\\n Please enter your choice. ([A] is the default.)", err);
    } else {
        QVTO("  Choose [A] All, [s] Some, [n] none >", err);
    }
    if (passOn(err, NAME)) return;
    ANSCK(choice, " asn", err);
    if (passOn(err, NAME)) return;
    if (choice[0] == ' ') choice = "a";
}

}  // namespace

void TVAT(EditorRun& run, ChRef err) {
    TextRun t{run, run.headmod, run.tvdsmod};
    bool fullPrompts = true;
    QVREC(t.recovery, err);
    if (!isErr(err)) QVFPRT(fullPrompts, err);
    if (passOn(err, NAME)) return;
    QVTO1("\\n TEXT FILE CONTAINING THE NEW DATA TO BE ADDED\\n%s", " ---------------------------------------------", 0,
          err);
    if (passOn(err, NAME)) return;
    bool opened = false;
    OPFILE(run.EXTUN, "old", "formatted", run.EXTNAM, opened, err);
    if (passOn(err, NAME)) return;
    if (!opened) {
        QVTO1(" Unable to open new data file '%t'.", run.EXTNAM, 0, err);
        if (passOn(err, NAME)) return;
        if (!t.recovery) {
            raise(err, NONRECOVERY_ERROR, NAME);
            return;
        }
        QVTO(" (Enter a '?' for a list of valid commands.)", err);
        passOn(err, NAME);
        return;
    }
    Chars<1> choice;
    askChoice(fullPrompts, choice, err);
    if (isErr(err)) {
        closeKeepingError(t.run.EXTUN, NAME, err);
        return;
    }
    t.choice = choice[0];
    if (t.choice == 'n') {
        closeKeepingError(t.run.EXTUN, NAME, err);
        if (isErr(err)) return;
        QVTO(" No arrays transferred.", err);
        passOn(err, NAME);
        return;
    }
    while (addOneArray(t, err)) {
    }
    if (isErr(err)) {
        closeKeepingError(t.run.EXTUN, NAME, err);
        return;
    }
    QVTO1(" TRANSFERRED A TOTAL OF %i ARRAYS TO THE NEW FILE.", " ", t.transferred, err);
    if (!isErr(err) && t.skipped > 0) QVTO1("  (%i arrays were skipped)", " ", t.skipped, err);
    passOn(err, NAME);
    closeKeepingError(t.run.EXTUN, NAME, err);
}

}  // namespace zv
