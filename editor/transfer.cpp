// Transfer at exit: the user chooses which untouched old-file arrays go to
// the new file (all, a list, all but a list, one by one, or none), and each
// chosen array is copied under its new header and long name.
#include "editor/transfer.h"

#include <array>

#include "editor/readheader.h"
#include "hafile/array7.h"
#include "hafile/arrayio.h"
#include "runctl/datatype.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/maxdim.h"
#include "runctl/runstate.h"

namespace zv {

namespace {

// Routine name for the trace lines written by passOn and raise.
constexpr ChView NAME = "TVEX";

void chooseMessages(bool full, ChRef err) {
    // Full prompts list every choice on its own line; otherwise one line of abbreviations is
    // shown. Each message is tried only while no error stands, and the caller checks once.
    if (full) {
        QVTO(" --------------------------------------------------------", err);
        if (!isErr(err)) QVTO("\\n  [a]    ALL remaining arrays to be transferred.", err);
        if (!isErr(err))
            QVTO2("  [L]    LIST headers of arrays to be transferred.",
                  "\\n  [m]    MOST of the arrays (List those NOT transferred)\\n%s",
                  "  [p]    Respond to PROMPTS to enter which to transfer", " ", 0, 0, err);
        if (!isErr(err)) QVTO("  [n]    NONE of the arrays to be transferred.", err);
        if (!isErr(err)) QVTO("\\n Please enter your response now.", err);
    } else {
        QVTO("\\n         a(ll),  n(one),  L(ist),  m(ost),  p(rompt)   :", err);
    }
}

// Choices L and m: headers typed one at a time, by their new headers.
void listChoice(HeadMod& hm, bool transfer, ChRef err) {
    const ChView word = transfer ? ChView("to transfer") : ChView("not to transfer");
    // Loops until a blank header. With L the entries start as x and each named one becomes t; with
    // m they start as t and each named one becomes x.
    while (true) {
        QVTO1("Enter HEADER %t (or carriage-return to end)", word, 0, err);
        Chars<4> header;
        if (!isErr(err)) QVINCS(header, err);
        if (passOn(err, NAME)) return;
        if (header.blank()) return;
        HeaderMatches m;
        // Searches the new headers of the old-file entries 1..NOLDHD only, so a header added
        // during the run is never found here.
        TVFHS(header, hm.MMHEAD, hm.NEWHDR.view(), 1, hm.NOLDHD, hm.HDSTAT.view(), false, m, err);
        if (passOn(err, NAME)) return;
        if (!m.VALID) {
            QVTO(" This is not a valid name.", err);
        } else if (m.NMATCH == 0 || m.NMATCH == m.NDEL) {
            QVTO1(" This header is not in the old file%s", " or has been deleted.", 0, err);
        } else {
            // The last live entry with that header: a deleted entry is never
            // transferred in the place of a live one.
            int pos = 0;
            for (int i = 1; i <= hm.NOLDHD; ++i)
                if (hm.status(i) != 'd' && sameHeaderText(hm.NEWHDR[i - 1], header)) pos = i;
            // An entry already written to the new file (n) keeps its status.
            if (hm.status(pos) != 'n') hm.status(pos) = transfer ? 't' : 'x';
        }
        // Any error left by the messages of this pass ends the loop.
        if (passOn(err, NAME)) return;
    }
}

void promptHelp(ChRef err) {
    QVTO2(" Input:   y    if you want this array transferred.",
          "\\n Input:   n    if you do NOT want this array transferred.", " ", " ", 0, 0, err);
    if (!isErr(err))
        QVTO2(" Input:   r    if you want this and ALL REMAINING %s",
              "\\n Input:   q    if you do NOT want this array or ANY\\n%s", "arrays transferred.",
              "                       REMAINING ARRAYS transferred.", 0, 0, err);
    if (!isErr(err)) QVTO(" Input:   ?    if you want this menu displayed again.\\n", err);
    if (!isErr(err)) QVTO(" Please enter your response now.", err);
}

// Choice p: a question for each remaining array, by its old header.
void promptChoice(HeadMod& hm, bool full, ChRef err) {
    QVTO2("\\n What follows is a list of (old) header names of any array ",
          "\\n  on the old file, not yet transferred to the new file \\n%s.", "  or deleted.", " ", 0, 0, err);
    if (full && !isErr(err)) {
        QVTO("\\n After each one, make one of the following responses.\\n", err);
        if (!isErr(err))
            QVTO2(" [y]    Transfer this array to the new file.", "\\n [n]    Do NOT transfer this array.", " ",
                  " ", 0, 0, err);
        if (!isErr(err))
            QVTO2(" [r]    Transfer this and ALL REMAINING arrays \\n", " [q]    Do NOT tranfer this or ANY %s",
                  "REMAINING ARRAYS.", " ", 0, 0, err);
        if (!isErr(err)) QVTO(" [?]    Display this menu again.\\n", err);
    }
    if (passOn(err, NAME)) return;
    bool quit = false, remaining = false;
    // Only untouched entries (o) are asked about. After q every later one becomes x, and after r
    // every later one becomes t, without a question; reserved headers are always x.
    for (int i = 1; i <= hm.NOLDHD; ++i) {
        if (hm.status(i) != 'o') continue;
        if (quit || ha::reservedHeader(hm.OLDHDR[i - 1])) {
            hm.status(i) = 'x';
            continue;
        }
        if (remaining) {
            hm.status(i) = 't';
            continue;
        }
        QVTO1("  '%s'    <Y(es),N(o),R(emaining),Q(uit),? (help)>?", hm.OLDHDR[i - 1], 0, err);
        if (passOn(err, NAME)) return;
        // Only ? repeats the question, after the help; ANSCK admits nothing outside ynrq?.
        while (true) {
            Chars<1> answer;
            ANSCK(answer, "ynrq?", err);
            if (passOn(err, NAME)) return;
            if (answer[0] == '?') {
                promptHelp(err);
                if (passOn(err, NAME)) return;
                continue;
            }
            // y and r mark this entry t, while n and q mark it x; r and q also set the flag for
            // the rest.
            hm.status(i) = answer[0] == 'y' || answer[0] == 'r' ? 't' : 'x';
            remaining = answer[0] == 'r';
            quit = answer[0] == 'q';
            break;
        }
    }
}

void transferMarked(EditorRun& run, int& transferred, int& failed, ChRef err) {
    HeadMod& hm = run.headmod;
    for (int i = 1; i <= hm.NOLDHD; ++i) {
        const char s = hm.status(i);
        if (s == 'x' || s == 'd') {
            hm.status(i) = 'o';
            continue;
        }
        // Only entries marked t are copied.
        if (s != 't') continue;
        HeaderMatches m;
        // All NHDTAB entries are searched, new arrays included. NNEW counts matches already on the
        // new file, and such a header is skipped so it is not written a second time.
        TVFHS(hm.NEWHDR[i - 1], hm.MMHEAD, hm.NEWHDR.view(), 1, hm.NHDTAB, hm.HDSTAT.view(), false, m, err);
        if (passOn(err, NAME)) return;
        if (m.NNEW >= 1) {
            QVTO1("   Header '%s' omitted because it is already on the new file.", hm.NEWHDR[i - 1], 0, err);
            if (passOn(err, NAME)) return;
            continue;
        }
        QVTO2("\\n ****  ARRAY NUMBER: %i      NEW HEADER: '%s'   ****", "\\x", hm.NEWHDR[i - 1], " ", i, 0, err);
        if (passOn(err, NAME)) return;
        bool found = false;
        const bool copied = copyArrayEntry(run, run.OLDUN, i, found, NAME, err);
        if (isErr(err)) return;
        // An entry listed from the old file but not found there again is a hard error, not a
        // failed transfer.
        if (!found) {
            raise(err, "E-INCONSISTENT INFORMATION FROM OLD FILE", NAME);
            return;
        }
        // A refused copy returns the entry to o and counts it in failed; the remaining entries are
        // still tried.
        if (!copied) {
            hm.status(i) = 'o';
            QVTO1("\\n Unable to transfer this array to the new file.\\n%s",
                  " Continue attempting to transfer other arrays.", 0, err);
            if (passOn(err, NAME)) return;
            ++failed;
            continue;
        }
        // n marks the entry as on the new file, so a later transfer skips it.
        hm.status(i) = 'n';
        ++transferred;
        QVTO("\\n             (Transferred to the new file.)", err);
        if (passOn(err, NAME)) return;
    }
}

}  // namespace

// Reads old array i by its old header into the work arrays with TVRDH, then writes it under the
// new header and long name. It returns false, without error, when the array was not found or not
// read. It returns true after a write even when the write left an error, so callers test err
// first.
bool copyArrayEntry(EditorRun& run, int unit, int i, bool& found, ChView routine, ChRef err) {
    HeadMod& hm = run.headmod;
    ArrayMod& am = run.arraymod;
    Chars<2> dtype(hm.HDTYPE[i - 1]);
    std::array<int, MAXDIM> sizes = ALL_ONES;
    Chars<70> longName;
    int ndim = 0;
    bool dimflag = false, elflag = false, read = false;
    int acdim = 0;
    Chars<SET_NAME_LENGTH> coef;
    CharTable setnames(SET_NAME_LENGTH, MAXDIM), stelst(1, MAXDIM);
    std::array<int, MAXDIM> setno{}, elnum{}, elad{};
    TVRDH(am, unit, hm.OLDHDR[i - 1], 'e', 0, dtype, MAXDIM, sizes, longName, ndim, 1, 1, 1, true, dimflag,
          acdim, coef, elflag, MAXDIM, setnames.list(), setno, stelst.list(), elnum, elad, found, read, err);
    if (passOn(err, routine)) return false;
    if (!found || !read) return false;

    const ChView header = hm.NEWHDR[i - 1];
    const ChView name = hm.NEWLNM[i - 1];
    // putWorkMatrix is tried first; when it declines, the data go out as a 7-dimensional real
    // array, with set and element labels only when the type is RealSets.
    if (!putWorkMatrix(am, run.NEWUN, header, dtype, sizes[0], sizes[1], name, err)) {
        const std::array<int, MAXDIM> first = ALL_ONES;
        const bool withsets = dataTypeOf(dtype) == DataType::RealSets;
        PUT7RE(run.NEWUN, header, am.WKREAL, sizes, first, sizes, withsets, dimflag, acdim, coef, elflag,
               MAXDIM, setnames.view(), stelst.view(), elnum, elad, capacityArg(am.MMELE), am.stel(), name, run.MMRLR,
               true, err);
    }
    // A long name cut to fit is only a warning of the writer.
    if (isWarn(err)) err = " ";
    passOn(err, routine);
    return true;
}

// Reports the failed count, then sets err to the W- warning text, replacing what err held.
void notTransferredWarning(bool recov, int failed, ChView routine, ChRef err) {
    QVTO1("\\n \\%\\%WARNING.\\n%s", " It was not possible to transfer all arrays requested.", 0, err);
    if (!isErr(err))
        QVTO1(" Number requested but not transferred is: %i.\\n%s", "    END OF WARNING ************ ", failed, err);
    if (passOn(err, routine)) return;
    int one = 1;
    QVWCNT("in", one);
    err = "W-One or more arrays not transferred";
    // Only in recovery mode does the run wait for a carriage return; a failed pause replaces the
    // warning with its error and writes the trace line.
    if (!recov) return;
    ErrText local;
    QVTO("\\n\\n    --->       Type Carriage-Return to continue", local);
    Chars<1> answer;
    if (!isErr(local)) QVPAUS(answer, local);
    if (isErr(local)) {
        err = local;
        PERET(routine);
    }
}

void TVEX(EditorRun& run, ChRef err) {
    HeadMod& hm = run.headmod;
    bool recov = true, full = true;
    QVREC(recov, err);
    if (!isErr(err)) QVFPRT(full, err);
    if (passOn(err, NAME)) return;
    // Without an old file there is nothing to choose; only the message is written.
    if (!run.OLDOPN) {
        QVTO1(" Since an old file was not used, %s.", "there are no arrays to transfer.", 0, err);
        passOn(err, NAME);
        return;
    }
    int remaining = 0, deleted = 0;
    // Counts untouched entries (o), and those deleted or marked not to go (d, x), for the report:
    // statuses o, n, d, o give 2 remaining and 1 deleted.
    for (int i = 1; i <= hm.NOLDHD; ++i) {
        if (hm.status(i) == 'o') ++remaining;
        if (hm.status(i) == 'd' || hm.status(i) == 'x') ++deleted;
    }
    // With no o entry left, no question is asked and nothing is copied.
    if (remaining == 0) {
        QVTO1("\\n All (non-deleted) arrays on the old file have\\n%s", "  been transferred to the new file.", 0,
              err);
        passOn(err, NAME);
        return;
    }
    QVTO2("\\n There are %i arrays on the old file", " which have\\n%s", "  not yet been transferred to the new file.",
          " ", remaining, 0, err);
    if (!isErr(err)) QVTO1("  %i headers have been deleted.", " ", deleted, err);
    if (!isErr(err))
        QVTO1("\\n For the remaining arrays, choose which ones \\n%s", "will be transferred to the new file.", 0, err);
    if (!isErr(err)) QVTO("\\n ARRAYS ON THE OLD FILE TO BE TRANSFERRED TO THE NEW FILE", err);
    if (!isErr(err)) chooseMessages(full, err);
    if (passOn(err, NAME)) return;
    Chars<1> choice;
    ANSCK(choice, "anLmp", err);
    if (passOn(err, NAME)) return;

    const char c = choice[0];
    // For every choice but p, reserved headers become x first. o entries become t for a and m and
    // x for n and L, so a copies all, n copies none, and listChoice then refines L and m.
    if (c != 'p') {
        for (int i = 1; i <= hm.NOLDHD; ++i) {
            if (ha::reservedHeader(hm.OLDHDR[i - 1])) hm.status(i) = 'x';
            else if (hm.status(i) == 'o') hm.status(i) = c == 'a' || c == 'm' ? 't' : 'x';
        }
    }
    if (c == 'L' || c == 'm') listChoice(hm, c == 'L', err);
    if (c == 'p') promptChoice(hm, full, err);
    if (isErr(err)) return;

    // failed counts only refused copies; an error ends TVEX before the total is shown.
    int transferred = 0, failed = 0;
    transferMarked(run, transferred, failed, err);
    if (isErr(err)) return;
    QVTO1("\\n TRANSFERRED A TOTAL OF %i ARRAYS TO THE NEW FILE.", " ", transferred, err);
    if (passOn(err, NAME)) return;
    // The warning is written only when at least one copy was refused.
    if (failed >= 1) notTransferredWarning(recov, failed, NAME, err);
}

}  // namespace zv
