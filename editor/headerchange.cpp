// The three dialogues on the names an array gets on the new file.  They
// touch only NEWHDR and NEWLNM of one entry: arrays are always read by their
// old header, so no file changes here.
#include "editor/headerchange.h"

#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/runstate.h"

namespace zv {

namespace {

constexpr ChView NONINTERACTIVE("E-INVALID INPUT IN NON-INTERACTIVE MODE");

// The end of every refusal: a note (none for TVELN), then in non-recovery
// mode the error that ends the run.
void noChange(ChView note, bool recovery, ChView name, ChRef err) {
    if (note.size() > 0) {
        QVTO(note, err);
        if (passOn(err, name)) return;
    }
    if (!recovery) raise(err, NONINTERACTIVE, name);
}

// The column holds entries of the length the dialogue reads.
bool columnLength(const CharTable& column, int length, ChView name, ChRef err) {
    TSTEQI(static_cast<int>(column.entryLength()), length, "E 1 110", err);
    if (!isErr(err)) return true;
    PERETM(name, err);
    return false;
}

// The start of each dialogue: the recovery mode, the check of the column it
// may change, its title and the refusal of an empty table.  False when the
// dialogue ends here.
bool begin(const CharTable* column, int length, ChView title, int nent, ChView note, bool& recovery, ChView name,
           ChRef err) {
    QVREC(recovery, err);
    if (passOn(err, name)) return false;
    if (column != nullptr && !columnLength(*column, length, name, err)) return false;
    QVTO(title, err);
    if (passOn(err, name)) return false;
    if (nent >= 1) return true;
    QVTO("\\n There are no headers.", err);
    if (passOn(err, name)) return false;
    noChange(note, recovery, name, err);
    return false;
}

// Asks for a header and looks it up among entries 1 to nent.
bool askAndFind(HeadMod& hm, int nent, ChRef header, HeaderMatches& m, ChView name, ChRef err) {
    QVINCS(header, err);
    if (passOn(err, name)) return false;
    TVFHS(header, hm.MMHEAD, hm.NEWHDR.view(), 1, nent, hm.HDSTAT.view(), false, m, err);
    return !passOn(err, name);
}

// Asks for the header whose long name is wanted (`wish` ends the question)
// and finds it; an invalid or unknown header is said and ends the dialogue
// (false).
bool findLongNameHeader(HeadMod& hm, int nent, ChView wish, ChView note, bool recovery, HeaderMatches& m,
                        ChView name, ChRef err) {
    QVTO1("\\n Enter the (new) HEADER whose associated long name you\\n%s", wish, 0, err);
    if (passOn(err, name)) return false;
    Chars<4> header;
    if (!askAndFind(hm, nent, header, m, name, err)) return false;
    if (m.VALID && m.NMATCH > 0) return true;
    QVTO(!m.VALID ? ChView(" This is not a valid header.") : ChView(" Header not found."), err);
    if (passOn(err, name)) return false;
    noChange(note, recovery, name, err);
    return false;
}

// "The long name associated with this header <where> is" and the name.
void showLongName(ChView where, ChView longName, ChView name, ChRef err) {
    QVTO2(where, "\\n   '%t'.", longName, " ", 0, 0, err);
    passOn(err, name);
}

constexpr ChView ON_OLD("\\n The long name associated with this header on the old file is");
constexpr ChView ON_NEW("\\n The long name associated with this header on the new file is");
constexpr ChView DELETED("\\n The long name associated with this (deleted) header is");
constexpr ChView IN_MEMORY("\\n The long name associated with this header is:");

}  // namespace

void TVCH(HeadMod& hm, int nent, ChRef err) {
    constexpr ChView NAME("TVCH");
    constexpr ChView NOTE("\\n (No header has been changed.)");
    bool recovery = true;
    if (!begin(&hm.NEWHDR, 4, "         (Changing a header)", nent, NOTE, recovery, NAME, err)) return;
    QVTO(" Enter the (new) header name you wish to change.", err);
    if (passOn(err, NAME)) return;
    Chars<4> header;
    HeaderMatches m;
    if (!askAndFind(hm, nent, header, m, NAME, err)) return;
    if (!m.VALID || m.NMATCH == 0) {
        noChange(NOTE, recovery, NAME, err);
        return;
    }

    int entry = 0;
    if (m.NNEW > 0) {
        QVTO1("\\n Because this header is already written on the\\n%s", "  new file, it is not possible to change it.",
              0, err);
        if (passOn(err, NAME)) return;
        noChange(NOTE, recovery, NAME, err);
        return;
    }
    if (m.NOLD > 0) {
        QVTO(" Changing header on old file.", err);
        entry = m.IPOLD;
    } else if (m.NDEL > 0) {
        QVTO(" This header has been deleted.", err);
        if (passOn(err, NAME)) return;
        QVTO1(" Only headers associated with arrays on the old file\\n%s",
              " which have not been deleted can be changed.", 0, err);
        if (passOn(err, NAME)) return;
        noChange(NOTE, recovery, NAME, err);
        return;
    } else if (hm.status(m.IPOS) == 'm') {
        QVTO(" This header is in memory.", err);
        entry = m.IPOS;
    } else {
        // Only o, n, d and m entries can match outside the task ah.
        QVTO(" Unexpected header type.", err);
        if (passOn(err, NAME)) return;
        QVIERR(0, err);
        PERET(NAME);
        return;
    }
    if (passOn(err, NAME)) return;

    QVTO1("\\n  Please enter a replacement for header '%s'.", hm.newHeader(entry), 0, err);
    if (passOn(err, NAME)) return;
    Chars<4> replacement;
    QVINCS(replacement, err);
    if (passOn(err, NAME)) return;
    bool ok = false;
    TNWHD(replacement, hm.MMHEAD, nent, hm.NEWHDR.view(), ok, hm.HDSTAT.view(), err);
    if (passOn(err, NAME)) return;
    if (!ok) {
        noChange(NOTE, recovery, NAME, err);
        return;
    }
    QVTO2("\\n  New header number %i is '%s'.", "\\x", replacement, " ", entry, 0, err);
    if (passOn(err, NAME)) return;
    hm.newHeader(entry) = replacement;
}

void TVCLN(HeadMod& hm, int nent, ChRef err) {
    constexpr ChView NAME("TVCLN");
    constexpr ChView NOTE("\\n (No long name has been changed.)");
    bool recovery = true;
    if (!begin(&hm.NEWLNM, 70, "          (Changing a long name)", nent, NOTE, recovery, NAME, err)) return;
    QVTO1(" Only (non-deleted) arrays on the old file can have their%s", " names changed.", 0, err);
    if (passOn(err, NAME)) return;
    HeaderMatches m;
    if (!findLongNameHeader(hm, nent, "  wish to change.", NOTE, recovery, m, NAME, err)) return;

    int entry = 0;
    if (m.NOLD > 0) {
        entry = m.IPOLD;
        showLongName(ON_OLD, hm.newLongName(entry), NAME, err);
    } else if (m.NNEW > 0 || m.NDEL > 0) {
        const bool written = m.NNEW > 0;
        showLongName(written ? ON_NEW : DELETED, hm.newLongName(written ? m.IPNEW : m.IPDEL), NAME, err);
        if (isErr(err)) return;
        QVTO2(written ? ChView("\\n Because this header is already written on the new")
                      : ChView("\\n Because this header has been deleted from the old"),
              "\\n  file, it is not possible to change %s", "its associated long name.", " ", 0, 0, err);
        if (passOn(err, NAME)) return;
        noChange(NOTE, recovery, NAME, err);
        return;
    } else {
        entry = m.IPOS;
        showLongName(IN_MEMORY, hm.newLongName(entry), NAME, err);
    }
    if (isErr(err)) return;

    QVTO("\\n Please enter the replacement LONG NAME.", err);
    if (passOn(err, NAME)) return;
    Chars<70> longName;
    QVINCS(longName, err);
    if (passOn(err, NAME)) return;
    hm.newLongName(entry) = longName;
    QVTO2("\\n  New long name for header number %i is:\\n   '%t'.", "\\x", longName, " ", entry, 0, err);
    passOn(err, NAME);
}

void TVELN(HeadMod& hm, int nent, ChRef err) {
    constexpr ChView NAME("TVELN");
    bool recovery = true;
    if (!begin(nullptr, 0, "          (Examining a long name)", nent, ChView(), recovery, NAME, err)) return;
    HeaderMatches m;
    if (!findLongNameHeader(hm, nent, "  wish to examine.", ChView(), recovery, m, NAME, err)) return;
    if (m.NOLD > 0) showLongName(ON_OLD, hm.newLongName(m.IPOLD), NAME, err);
    if (!isErr(err) && m.NNEW > 0) showLongName(ON_NEW, hm.newLongName(m.IPNEW), NAME, err);
    if (!isErr(err) && m.NDEL > 0) showLongName(DELETED, hm.newLongName(m.IPDEL), NAME, err);
    if (isErr(err)) return;
    const char last = hm.status(m.IPOS);
    if (last != 'o' && last != 'n' && last != 'd') showLongName(IN_MEMORY, hm.newLongName(m.IPOS), NAME, err);
}

}  // namespace zv
