// Deleting and restoring old-file arrays: only status letters (and, on a
// restore, perhaps the new header) change; no file is touched.
#include "editor/deleterestore.h"

#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/runstate.h"

namespace zv {

namespace {

void askHeader(ChView promptWord, ChRef header, ChRef err) {
    QVTO1("Enter HEADER %t (or carriage-return to end)", promptWord, 0, err);
    if (!isErr(err)) QVINCS(header, err);
}

void lookUp(HeadMod& hm, ChView header, const CharTable& column, int last, HeaderMatches& m, ChRef err) {
    TVFHS(header, hm.MMHEAD, column.view(), 1, last, hm.HDSTAT.view(), false, m, err);
}

void notRestorable(ChView header, bool written, ChRef err) {
    if (written) {
        QVTO2(" An array with new header '%s' has already been added to the ",
              "\\n new file so this array cannot be restored with this header.", header, " ", 0, 0, err);
    } else {
        QVTO2(" Another (undeleted) array with new header '%s' is on the old",
              "\\n file so this array cannot be restored with this header.", header, " ", 0, 0, err);
    }
}

// A replacement header for the restored entry r; false when the user gave
// up (r is deleted again).
bool replacementHeader(HeadMod& hm, int r, ChRef err) {
    while (true) {
        QVTO1("  Please enter a different (new) header for this array\\n%s", " (or carriage_return to end.)", 0,
              err);
        Chars<4> header;
        if (!isErr(err)) QVINCS(header, err);
        if (isErr(err)) return false;
        if (header.blank()) {
            hm.status(r) = 'd';
            return false;
        }
        HeaderMatches m;
        lookUp(hm, header, hm.NEWHDR, hm.NHDTAB, m, err);
        if (isErr(err)) return false;
        if (!m.VALID) {
            QVTO1(" '%s' is not a valid header name.", header, 0, err);
            if (isErr(err)) return false;
            continue;
        }
        // r itself (status o again) does not block its own header.
        const bool written = m.NNEW >= 1;
        const bool otherOld = m.NOLD - (sameHeaderText(hm.NEWHDR[r - 1], header) ? 1 : 0) > 0;
        if (written || otherOld) {
            notRestorable(header, written, err);
            if (isErr(err)) return false;
            continue;
        }
        hm.newHeader(r) = header;
        return true;
    }
}

// da: the entry of old header m deleted; false when the header is not on
// the old file.
bool deleteEntry(HeadMod& hm, const HeaderMatches& m, ChRef err) {
    if (m.NOLD == 0) {
        QVTO(" This header is not on the old file", err);
        return false;
    }
    hm.status(m.IPOLD) = 'd';
    return true;
}

// How a restore ended: done, the header was not deleted (ask for another),
// or the task ends (an error, or no replacement header given).
enum class Restore { Done, AskAgain, Stop };

// ra: the deleted entry r of old header m back to status o, under a new
// header that no other array of the old or new file has.
Restore restoreEntry(HeadMod& hm, const HeaderMatches& m, int& r, ChRef err) {
    if (m.NDEL == 0) {
        QVTO(" This header was not deleted.", err);
        return Restore::AskAgain;
    }
    r = m.IPDEL;
    hm.status(r) = 'o';
    HeaderMatches clash;
    lookUp(hm, hm.NEWHDR[r - 1], hm.NEWHDR, hm.NHDTAB, clash, err);
    if (isErr(err)) return Restore::Stop;
    if (clash.NNEW >= 1 || clash.NOLD > 1) {
        notRestorable(hm.NEWHDR[r - 1], clash.NNEW >= 1, err);
        if (isErr(err) || !replacementHeader(hm, r, err)) return Restore::Stop;
    }
    return Restore::Done;
}

void introduction(bool del, ChRef err) {
    if (del) {
        QVTO1(" Enter the ORIGINAL (or old) header for the array%s", " to be deleted.", 0, err);
        if (!isErr(err)) QVTO(" Only arrays on the old file can be deleted.", err);
    } else {
        QVTO1(" Enter the ORIGINAL (or old) header for the array%s", " to be restored.", 0, err);
        if (!isErr(err)) QVTO(" Only (deleted) arrays on the old file can be restored.", err);
    }
}

// What became of one header: deleted or not, restored (entry r, with its
// new header when that differs) or not.
void outcomeMessage(const HeadMod& hm, bool del, bool done, int r, ChRef err) {
    if (del) {
        QVTO(done ? ChView(" Header deleted from old file.\\n") : ChView(" Header not deleted.\\n"), err);
    } else if (done) {
        QVTO(" Header restored to old file.", err);
        if (!isErr(err) && !hm.OLDHDR[r - 1].sameAs(hm.NEWHDR[r - 1]))
            QVTO2(" The old header is '%s',", " the new header is '%s'.\\n", hm.OLDHDR[r - 1], hm.NEWHDR[r - 1], 0,
                  0, err);
    } else {
        QVTO(" Header not restored.\\n", err);
    }
}

}  // namespace

void TVDARA(EditorRun& run, ChView code, ChRef err) {
    HeadMod& hm = run.headmod;
    bool recov = true;
    QVREC(recov, err);
    if (passOn(err, "TVDARA")) return;
    if (!run.OLDOPN) {
        QVTO(" This command can only be used if there is an old file.", err);
        passOn(err, "TVDARA");
        return;
    }
    const bool del = code.sv().substr(0, 2) == "da";
    introduction(del, err);
    if (passOn(err, "TVDARA")) return;
    const ChView promptWord = del ? ChView("to delete") : ChView("to restore");

    while (true) {
        Chars<4> header;
        askHeader(promptWord, header, err);
        if (passOn(err, "TVDARA")) return;
        if (header.blank()) return;
        HeaderMatches m;
        lookUp(hm, header, hm.OLDHDR, hm.NOLDHD, m, err);
        if (passOn(err, "TVDARA")) return;
        bool done = false;
        int r = 0;
        if (!m.VALID) {
            QVTO1(" '%s' is not a valid header name.", header, 0, err);
        } else if (del) {
            done = deleteEntry(hm, m, err);
        } else {
            const Restore restore = restoreEntry(hm, m, r, err);
            if (restore == Restore::AskAgain) {
                if (passOn(err, "TVDARA")) return;
                continue;
            }
            if (restore == Restore::Stop) {
                passOn(err, "TVDARA");
                return;
            }
            done = true;
        }
        if (passOn(err, "TVDARA")) return;
        outcomeMessage(hm, del, done, r, err);
        if (passOn(err, "TVDARA")) return;
        if (!done && !recov) {
            raise(err, NONRECOVERY_ERROR, "TVDARA");
            return;
        }
    }
}

}  // namespace zv
