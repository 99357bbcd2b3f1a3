// The command `ah`: the arrays of a further header array file are appended
// to the header table with status e while the user chooses, those chosen are
// copied unchanged to the new file, and the table then keeps only the
// entries actually written.
#include "editor/addheader.h"

#include <algorithm>

#include "editor/listings.h"
#include "editor/transfer.h"
#include "hafile/headers.h"
#include "hafile/history.h"
#include "hafile/layout.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/fileopen.h"
#include "runctl/fileops.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/runstate.h"
#include "runctl/sizedialog.h"

namespace zv {

namespace {

constexpr ChView NAME = "TVAH";
constexpr ChView OMITTED = " This header will be omitted.";

// What one call works with: the run, the number of entries before the task
// (N0) and the two counts.
struct AddRun {
    EditorRun& run;
    HeadMod& hm;
    int n0 = 0;
    bool recovery = true;
    int transferred = 0;
    int notTransferred = 0;
};

// Copies what describes entry `from` into entry `to` (the columns that only
// the header lister fills are not moved).
void moveEntry(HeadMod& hm, int from, int to) {
    hm.newHeader(to) = hm.newHeader(from);
    hm.oldHeader(to) = hm.oldHeader(from);
    hm.dataType(to) = hm.dataType(from);
    hm.newLongName(to) = hm.newLongName(from);
    hm.oldLongName(to) = hm.oldLongName(from);
    hm.NEWND[std::size_t(to - 1)] = hm.NEWND[std::size_t(from - 1)];
    hm.OLDND[std::size_t(to - 1)] = hm.OLDND[std::size_t(from - 1)];
    const auto newFrom = hm.newSizes(from), oldFrom = hm.oldSizes(from);
    std::copy(newFrom.begin(), newFrom.end(), hm.newSizes(to).begin());
    std::copy(oldFrom.begin(), oldFrom.end(), hm.oldSizes(to).begin());
    hm.status(to) = hm.status(from);
}

HeaderMatches lookUp(AddRun& a, ChView header, int first, int last, ChRef err) {
    HeaderMatches m;
    TVFHS(header, a.hm.MMHEAD, a.hm.NEWHDR.view(), first, last, a.hm.HDSTAT.view(), false, m, err);
    return m;
}

void closeExtra(AddRun& a, ChRef err) {
    ErrText local;
    CLSEQ(a.run.EXTUN, "keep", local);
    if (!isErr(err) && isErr(local)) {
        err = local;
        PERET(NAME);
    }
}

// Step 5: the extra file's arrays as entries N0+1 onward, status e.
void appendExtraEntries(AddRun& a, int count, ChRef err) {
    HDINC(a.hm, count, err);
    if (passOn(err, NAME)) return;
    HeadMod& hm = a.hm;
    int last = a.n0;
    LSTHDS(a.run.EXTUN, hm.MMHEAD, "MMHEAD", hm.OLDHDR.list(), a.n0 + 1, last, hm.HDTYPE.list(), hm.LSTSIZ, MAXDIM,
           hm.OLDLNM.list(), false, false, false, hm.HDCNAM.list(), hm.HDCINT, ",", err);
    if (passOn(err, NAME)) return;
    hm.NHDTAB = last;
    for (int i = a.n0 + 1; i <= last; ++i) completeListedEntry(hm, i, 'e');
}

// Step 6: a, L, m or n.
void askChoice(AddRun& a, bool fullPrompts, Chars<1>& choice, ChRef err) {
    if (fullPrompts) {
        TVLH(a.hm, a.hm.NHDTAB, MAXDIM, "e", err);
        if (passOn(err, NAME)) return;
        QVTO1(" From this file, do you wish to add\\n%s", "      [a]      ALL of the headers on the file ", 0, err);
        if (!isErr(err))
            QVTO2("      [L]      Some of the headers (LIST ones to add)\\n",
                  "      [m]      MOST of the headers (List ones to omit)\\n%s", "      [n]      NONE of the headers.",
                  " ", 0, 0, err);
        if (!isErr(err)) QVTO("\\n Please enter your choice ([a] is default).", err);
    } else {
        QVTO("  Choose [a] All(default), [L] List, [m] Most, [n] none >", err);
    }
    if (passOn(err, NAME)) return;
    ANSCK(choice, " aLmn", err);
    if (passOn(err, NAME)) return;
    if (choice[0] == ' ') choice = "a";
}

void onOldFileMessage(AddRun& a, int entry, ChRef err) {
    QVTO1(" Header '%s' is on the old file and has not been deleted", a.hm.newHeader(entry), 0, err);
    if (!isErr(err)) QVTO1(" so adding this header may cause duplicate headers.\\n%s", OMITTED, 0, err);
}

void onNewFileMessage(AddRun& a, ChView form, int entry, ChRef err) {
    QVTO1(form, a.hm.newHeader(entry), 0, err);
    if (!isErr(err)) QVTO(OMITTED, err);
}

// Step 8: entry i (an extra-file entry) becomes t or x.
void markEntry(AddRun& a, int i, char choice, ChRef err) {
    HeadMod& hm = a.hm;
    if (choice == 'L') {
        hm.status(i) = 'x';
        return;
    }
    const HeaderMatches m = lookUp(a, hm.oldHeader(i), 1, a.n0, err);
    if (passOn(err, NAME)) return;
    if (m.NMATCH > m.NDEL) {
        hm.status(i) = 'x';
        if (m.NOLD > 0)
            onOldFileMessage(a, m.IPOLD, err);
        else
            onNewFileMessage(a, " Header '%s' is already on the new file.", m.NNEW > 0 ? m.IPNEW : m.IPOS, err);
        passOn(err, NAME);
        return;
    }
    // An earlier array of the extra file with the same header is added
    // already: a second one would make the new file's headers clash.
    const HeaderMatches earlier = lookUp(a, hm.oldHeader(i), a.n0 + 1, i - 1, err);
    if (passOn(err, NAME)) return;
    if (earlier.NMATCH > 0) {
        hm.status(i) = 'x';
        onNewFileMessage(a, " Header '%s' is already on the new file.", earlier.IPOS, err);
        passOn(err, NAME);
        return;
    }
    hm.status(i) = 't';
}

// Step 9 for one typed header of a list.  `refused`: an invalid header in
// non-recovery mode.
void listedHeader(AddRun& a, ChView header, char choice, bool& refused, ChRef err) {
    HeadMod& hm = a.hm;
    const HeaderMatches m = lookUp(a, header, a.n0 + 1, hm.NHDTAB, err);
    if (passOn(err, NAME)) return;
    if (!m.VALID) {
        QVTO("\\n This header is not a valid name. \\n", err);
        refused = !a.recovery;
        passOn(err, NAME);
        return;
    }
    if (m.NMATCH == 0) {
        QVTO(" This header is not on the extra file", err);
        passOn(err, NAME);
        return;
    }
    if (m.NMATCH > 1) {
        Chars<70> text;
        text = ChView("E-More than one header " + std::string(header.sv()) + " on extra file");
        raise(err, text, NAME);
        return;
    }
    if (choice == 'm') {
        hm.status(m.IPOS) = 'x';
        return;
    }
    const HeaderMatches old = lookUp(a, header, 1, a.n0, err);
    if (passOn(err, NAME)) return;
    if (old.NOLD > 0) {
        hm.status(m.IPOS) = 'x';
        onOldFileMessage(a, old.IPOLD, err);
    } else if (old.NNEW > 0) {
        hm.status(m.IPOS) = 'x';
        onNewFileMessage(a, " Header '%s' is already on the new file ", old.IPNEW, err);
    } else {
        hm.status(m.IPOS) = 't';
    }
    passOn(err, NAME);
}

void listDialogue(AddRun& a, char choice, bool& refused, ChRef err) {
    const ChView what = choice == 'L' ? ChView("to transfer") : ChView("not to transfer");
    for (;;) {
        QVTO1("Enter HEADER %t (or carriage-return to end)", what, 0, err);
        if (passOn(err, NAME)) return;
        Chars<4> header;
        QVINCS(header, err);
        if (passOn(err, NAME)) return;
        if (header.blank()) return;
        listedHeader(a, header, choice, refused, err);
        if (isErr(err) || refused) return;
    }
}

// Step 10 for one entry marked t: read from the extra file, write to the
// new file; the entry becomes n, or o when the reader refused it.
void transferEntry(AddRun& a, int i, ChRef err) {
    HeadMod& hm = a.hm;
    bool found = false;
    const bool written = copyArrayEntry(a.run, a.run.EXTUN, i, found, NAME, err);
    if (isErr(err)) return;
    if (!found) {
        raiseInternal(err, "E-INCONSISTENT INFORMATION FROM EXTRA FILE", NAME);
        return;
    }
    if (!written) {
        QVTO1("\\n Unable to transfer this array to the new file.\\n%s", " Continue attempting to transfer other arrays.",
              0, err);
        hm.status(i) = 'o';
        ++a.notTransferred;
        passOn(err, NAME);
        return;
    }
    hm.status(i) = 'n';
    ++a.transferred;
    QVTO("\\n             (Transferred to the new file.)", err);
    passOn(err, NAME);
}

// Steps 10 and 11: the chosen arrays copied, the written ones moved up to
// follow entry N0 in the extra file's order, the others dropped.
void transferAndCompact(AddRun& a, ChRef err) {
    HeadMod& hm = a.hm;
    int k = a.n0;
    for (int i = a.n0 + 1; i <= hm.NHDTAB; ++i) {
        if (hm.status(i) == 't') {
            transferEntry(a, i, err);
            if (isErr(err)) return;
        }
        if (hm.status(i) != 'n') continue;
        ++k;
        if (k != i) moveEntry(hm, i, k);
    }
    hm.NHDTAB = k;
}

// Steps 3 to 13, on the open extra file.  `refused`: an invalid header in a
// list in non-recovery mode.
void chooseAndTransfer(AddRun& a, bool fullPrompts, bool& refused, ChRef err) {
    const int unit = a.run.EXTUN;
    RWHIST(unit, 0, err);
    if (passOn(err, NAME)) return;
    int count = 0;
    HAHMA(unit, count, err);
    if (passOn(err, NAME)) return;
    if (count == 0) {
        raise(err, "E-No headers on extra file", NAME);
        return;
    }
    appendExtraEntries(a, count, err);
    if (isErr(err)) return;
    Chars<1> choice;
    askChoice(a, fullPrompts, choice, err);
    if (isErr(err)) return;
    const char c = choice[0];
    if (c == 'n') {
        a.hm.NHDTAB = a.n0;
        return;
    }
    for (int i = a.n0 + 1; i <= a.hm.NHDTAB; ++i) {
        markEntry(a, i, c, err);
        if (isErr(err)) return;
    }
    if (c == 'L' || c == 'm') {
        listDialogue(a, c, refused, err);
        if (isErr(err) || refused) return;
    }
    transferAndCompact(a, err);
    if (isErr(err)) return;
    QVTO1("\\n TRANSFERRED A TOTAL OF %i ARRAYS TO THE NEW FILE.", " ", a.transferred, err);
    if (passOn(err, NAME)) return;
    if (a.notTransferred > 0) notTransferredWarning(a.recovery, a.notTransferred, NAME, err);
}

// Step 14.
void refusalEnd(AddRun& a, bool opened, ChRef err) {
    if (a.recovery) {
        QVTO(" (Enter a '?' for a list of valid commands.)", err);
        passOn(err, NAME);
    } else {
        raise(err, "E-INVALID INPUT IN NON-RECOVERY MODE", NAME);
    }
    if (opened) closeExtra(a, err);
}

}  // namespace

void TVAH(EditorRun& run, ChRef err) {
    AddRun a{run, run.headmod, run.headmod.NHDTAB};
    bool fullPrompts = true;
    QVREC(a.recovery, err);
    if (!isErr(err)) QVFPRT(fullPrompts, err);
    if (passOn(err, NAME)) return;
    QVTO1("\\n HEADER ARRAY FILE CONTAINING THE NEW DATA TO BE ADDED\\n%s",
          " ----------------------------------------------------", 0, err);
    if (passOn(err, NAME)) return;
    bool opened = false;
    OPFILE(run.EXTUN, "old", "header", run.EXTNAM, opened, err);
    if (passOn(err, NAME)) return;
    if (!opened) {
        QVTO1(" Unable to open file containing new data '%t'.", run.EXTNAM, 0, err);
        if (passOn(err, NAME)) return;
        refusalEnd(a, false, err);
        return;
    }
    bool refused = false;
    chooseAndTransfer(a, fullPrompts, refused, err);
    if (refused) {
        refusalEnd(a, true, err);
        return;
    }
    closeExtra(a, err);
}

}  // namespace zv
