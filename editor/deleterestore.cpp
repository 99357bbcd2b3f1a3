// Deleting and restoring old-file arrays: only status letters (and, on a
// restore, perhaps the new header) change; no file is touched.
#include "editor/deleterestore.h"

#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/runstate.h"

namespace zv {

namespace {

// Skips the read once the prompt has failed; the caller ends its loop on a blank answer.
void askHeader(ChView promptWord, ChRef header, ChRef err) {
    QVTO1("Enter HEADER %t (or carriage-return to end)", promptWord, 0, err);
    if (!isErr(err)) QVINCS(header, err);
}

// Matches the header against one column of header names, entries 1 to last, together with the
// status letters, and fills m with the counts and positions the callers test.
void lookUp(HeadMod& hm, ChView header, const CharTable& column, int last, HeaderMatches& m, ChRef err) {
    TVFHS(header, hm.MMHEAD, column.view(), 1, last, hm.HDSTAT.view(), false, m, err);
}

// `written` picks the reason: either the header is already taken on the new file, or another
// undeleted old array holds it.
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
    // Asks until a free header is given or the user gives up; an invalid or taken header prints
    // why and asks again.
    while (true) {
        QVTO1("  Please enter a different (new) header for this array\\n%s", " (or carriage_return to end.)", 0,
              err);
        Chars<4> header;
        if (!isErr(err)) QVINCS(header, err);
        if (isErr(err)) return false;
        if (header.blank()) {
            // Giving up undoes the restore by setting the status back to d, so the entry is never
            // left restored under a clashing header.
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
        // r already has status o, so it counts in NOLD when its current new header equals the
        // answer. For example, a NOLD of 1 for r's own header becomes 0 and does not block.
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
    if (del) {
        QVTO1(" Enter the ORIGINAL (or old) header for the array%s", " to be deleted.", 0, err);
        if (!isErr(err)) QVTO(" Only arrays on the old file can be deleted.", err);
    } else {
        QVTO1(" Enter the ORIGINAL (or old) header for the array%s", " to be restored.", 0, err);
        if (!isErr(err)) QVTO(" Only (deleted) arrays on the old file can be restored.", err);
    }
    if (passOn(err, "TVDARA")) return;
    const ChView promptWord = del ? ChView("to delete") : ChView("to restore");

    while (true) {
        Chars<4> header;
        askHeader(promptWord, header, err);
        if (passOn(err, "TVDARA")) return;
        if (header.blank()) return;
        HeaderMatches m;
        // Deleting and restoring both look up the original header, in the old-header column over
        // the NOLDHD old entries.
        lookUp(hm, header, hm.OLDHDR, hm.NOLDHD, m, err);
        if (passOn(err, "TVDARA")) return;
        bool done = false;
        int r = 0;
        if (!m.VALID) {
            QVTO1(" '%s' is not a valid header name.", header, 0, err);
        } else if (del) {
            if (m.NOLD == 0) {
                QVTO(" This header is not on the old file", err);
            } else {
                // Only the status letter of the matched old entry changes, at the 1-based position
                // IPOLD.
                hm.status(m.IPOLD) = 'd';
                done = true;
            }
        } else {
            if (m.NDEL == 0) {
                QVTO(" This header was not deleted.", err);
                if (passOn(err, "TVDARA")) return;
                // Asks again at once, skipping the not-restored message and the non-recovery check
                // below.
                continue;
            }
            r = m.IPDEL;
            // The status returns to o before the clash check, so the check counts r itself among
            // the old entries. That is why a clash needs NOLD above 1, while any NNEW blocks.
            hm.status(r) = 'o';
            done = true;
            HeaderMatches clash;
            lookUp(hm, hm.NEWHDR[r - 1], hm.NEWHDR, hm.NHDTAB, clash, err);
            if (passOn(err, "TVDARA")) return;
            if (clash.NNEW >= 1 || clash.NOLD > 1) {
                notRestorable(hm.NEWHDR[r - 1], clash.NNEW >= 1, err);
                if (passOn(err, "TVDARA")) return;
                // If the user gives up, the entry is deleted again and the command ends without a
                // further message.
                if (!replacementHeader(hm, r, err)) {
                    passOn(err, "TVDARA");
                    return;
                }
            }
        }
        if (passOn(err, "TVDARA")) return;

        if (del) {
            QVTO(done ? ChView(" Header deleted from old file.\\n") : ChView(" Header not deleted.\\n"), err);
        } else if (done) {
            QVTO(" Header restored to old file.", err);
            // Both headers are shown only when they differ, as after a replacement header.
            if (!isErr(err) && !hm.OLDHDR[r - 1].view().sameAs(hm.NEWHDR[r - 1]))
                QVTO2(" The old header is '%s',", " the new header is '%s'.\\n", hm.OLDHDR[r - 1],
                      hm.NEWHDR[r - 1], 0, 0, err);
        } else {
            QVTO(" Header not restored.\\n", err);
        }
        if (passOn(err, "TVDARA")) return;
        // In non-recovery mode the first header not deleted or not restored ends the command with
        // an error; in recovery mode the prompt comes again.
        if (!done && !recov) {
            raise(err, "E-INVALID INPUT IN NON-RECOVERY MODE", "TVDARA");
            return;
        }
    }
}

}  // namespace zv
