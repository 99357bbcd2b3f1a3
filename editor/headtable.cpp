/*
 * Builds, grows and searches the header table. allocateHeadTable and HDINC build a whole
 * replacement table through buildTable and move it into place only when every column was
 * allocated, so a failure leaves the caller's table as it was and reports through
 * insufficientMemory. completeListedEntry turns one entry filled by the header lister into sizes,
 * dimension counts and a status. TVFHS counts the entries carrying a header by status letter, and
 * TNWHD decides whether a header may name a new array. Errors travel in err, and each routine
 * stops as soon as passOn reports one.
 */
#include "editor/headtable.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

#include "editor/workarrays.h"
#include "hafile/arrayio.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/formatter.h"
#include "runctl/textutil.h"

namespace zv {

int dimensionsOf(std::span<const int, MAXDIM> sizes) {
    // Scans from the highest dimension down. Example: {3,1,5,1,1,1,1} skips positions 7 to 4 and
    // returns 3 at the 5; {4,0,1,1,1,1,1} returns 2, because a 0 size counts as a dimension.
    for (int k = MAXDIM; k >= 1; --k)
        if (sizes[k - 1] == 0 || sizes[k - 1] > 1) return k;
    return 1;
}

void completeListedEntry(HeadMod& hm, int i, char status) {
    auto old = hm.oldSizes(i);
    // The span `old` writes into the entry's OLDSIZ block, so the old sizes and OLDND both come
    // from the lister's LSTSIZ values.
    for (int k = 0; k < MAXDIM; ++k) old[k] = hm.LSTSIZ[(i - 1) * MAXDIM + k];
    hm.OLDND[i - 1] = dimensionsOf(old);
    hm.newHeader(i) = hm.oldHeader(i);
    hm.newLongName(i) = hm.oldLongName(i);
    hm.NEWND[i - 1] = hm.OLDND[i - 1];
    std::copy(old.begin(), old.end(), hm.newSizes(i).begin());
    hm.status(i) = status;
}

namespace {

// A table of the given capacity with entries 1..keep of `from` copied.
bool buildTable(HeadMod& to, int capacity, const HeadMod* from, int keep) {
    try {
        // Character columns and HDCINT get two entries beyond capacity, while the size blocks and
        // dimension counts get exactly capacity.
        const std::size_t n = static_cast<std::size_t>(capacity) + 2;
        to.OLDHDR = CharTable(4, n);
        to.NEWHDR = CharTable(4, n);
        to.HDTYPE = CharTable(2, n);
        to.OLDLNM = CharTable(70, n);
        to.NEWLNM = CharTable(70, n);
        to.HDSTAT = CharTable(1, n);
        to.HDCNAM = CharTable(120, n);
        // Sizes default to 1, so dimensions beyond an array's own count as 1 in dimensionsOf.
        to.LSTSIZ.assign(static_cast<std::size_t>(capacity) * MAXDIM, 1);
        to.OLDSIZ.assign(static_cast<std::size_t>(capacity) * MAXDIM, 1);
        to.NEWSIZ.assign(static_cast<std::size_t>(capacity) * MAXDIM, 1);
        to.OLDND.assign(capacity, 0);
        to.NEWND.assign(capacity, 0);
        to.HDCINT.assign(n, 1);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    // MMHEAD is set only once every column exists.
    to.MMHEAD = capacity;
    if (from) {
        // Only entries 1..keep are copied; later entries keep the defaults set above.
        for (int i = 1; i <= keep; ++i) {
            to.OLDHDR[i - 1] = from->OLDHDR[i - 1];
            to.NEWHDR[i - 1] = from->NEWHDR[i - 1];
            to.HDTYPE[i - 1] = from->HDTYPE[i - 1];
            to.OLDLNM[i - 1] = from->OLDLNM[i - 1];
            to.NEWLNM[i - 1] = from->NEWLNM[i - 1];
            to.HDSTAT[i - 1] = from->HDSTAT[i - 1];
            to.HDCNAM[i - 1] = from->HDCNAM[i - 1];
            to.HDCINT[i - 1] = from->HDCINT[i - 1];
            to.OLDND[i - 1] = from->OLDND[i - 1];
            to.NEWND[i - 1] = from->NEWND[i - 1];
            for (int k = 0; k < MAXDIM; ++k) {
                to.LSTSIZ[(i - 1) * MAXDIM + k] = from->LSTSIZ[(i - 1) * MAXDIM + k];
                to.OLDSIZ[(i - 1) * MAXDIM + k] = from->OLDSIZ[(i - 1) * MAXDIM + k];
                to.NEWSIZ[(i - 1) * MAXDIM + k] = from->NEWSIZ[(i - 1) * MAXDIM + k];
            }
        }
        to.NOLDHD = from->NOLDHD;
        to.NHDTAB = from->NHDTAB;
    }
    return true;
}

void insufficientMemory(ChRef err, ChView routine) {
    memoryMessage(true, ALLOCATION_FAILED, err);
    if (passOn(err, routine)) return;
    raise(err, "E-Insufficient memory", routine);
}

}  // namespace

void allocateHeadTable(HeadMod& hm, int capacity, ChRef err) {
    HeadMod fresh;
    // A negative capacity is reported as insufficient memory, and hm is not touched.
    if (capacity < 0 || !buildTable(fresh, capacity, nullptr, 0)) {
        insufficientMemory(err, "TALVEK");
        return;
    }
    hm = std::move(fresh);
}

void HDINC(HeadMod& hm, int nadd, ChRef err) {
    HeadMod grown;
    // The sum is taken in 64 bits so MMHEAD + nadd cannot overflow int, and the cap keeps capacity
    // + 2 within INT32_MAX.
    const std::int64_t capacity = std::int64_t(hm.MMHEAD) + nadd;
    if (nadd < 0 || capacity > INT32_MAX - 2 || !buildTable(grown, static_cast<int>(capacity), &hm, hm.NHDTAB)) {
        insufficientMemory(err, "HDINC");
        return;
    }
    hm = std::move(grown);
}

namespace {

bool reservedOrBlank(ChView header) {
    return header.blank() || ha::reservedHeader(header);
}

}  // namespace

bool sameHeaderText(ChView a, ChView b) {
    return sameWord(a.trimmed(), b.trimmed());
}

void TVFHS(ChView header, int maxent, ChListView hdrcol, int first, int last, ChListView hdstat, bool report,
           HeaderMatches& m, ChRef err) {
    // The header must have the same length as one entry of the column.
    TSTEQI(static_cast<int>(header.size()), static_cast<int>(hdrcol.entryLength()), "E 1 110", err);
    if (passOn(err, "TVFHS")) return;
    m.NMATCH = m.NOLD = m.NDEL = m.NNEW = 0;
    m.VALID = true;
    // A blank or reserved header leaves every count at 0 and prints nothing, not even the no-match
    // line.
    if (reservedOrBlank(header)) {
        m.VALID = false;
        return;
    }
    // An empty range returns valid with no matches and without the no-match report.
    if (last < first) return;
    TSTLEI(1, first, "E 1 120", err);
    if (passOn(err, "TVFHS")) return;
    TSTLEI(last, maxent, "E 1 130", err);
    if (passOn(err, "TVFHS")) return;
    // Entries are visited in ascending order, so the position outputs end on the last match.
    // Example: matches at 2 ('o') and 5 ('d') give NMATCH 2, IPOS 5, NOLD 1, IPOLD 2, NDEL 1,
    // IPDEL 5.
    for (int p = first; p <= last; ++p) {
        if (!sameHeaderText(hdrcol[p - 1], header)) continue;
        ++m.NMATCH;
        m.IPOS = p;
        ChView line;
        switch (hdstat[p - 1][0]) {
            case 'o':
                ++m.NOLD;
                m.IPOLD = p;
                line = " It is on the old file.";
                break;
            case 'n':
                ++m.NNEW;
                m.IPNEW = p;
                line = " It is on the new file.";
                break;
            case 'm':
                line = " It is in memory, being modified.";
                break;
            case 'd':
                ++m.NDEL;
                m.IPDEL = p;
                line = " It has been deleted.";
                break;
            case 'e':
                line = " It is on an extra file";
                break;
            // Statuses t and x, like m and e, add only to NMATCH; t and x print no line.
            default:
                break;
        }
        if (report && line.size() > 0) {
            QVTO(line, err);
            if (passOn(err, "TVFHS")) return;
        }
    }
    if (m.NMATCH == 0 && report) {
        QVTO1("\\n There is no array with (new) header '%s' on the file.", header, 0, err);
        if (passOn(err, "TVFHS")) return;
    }
}

void TNWHD(ChView header, int maxent, int nhdtab, ChListView newhdr, bool& ok, ChListView hdstat, ChRef err) {
    TSTEQI(static_cast<int>(header.size()), 4, "E 1 110", err);
    if (passOn(err, "TNWHD")) return;
    TSTEQI(static_cast<int>(newhdr.entryLength()), 4, "E 1 120", err);
    if (passOn(err, "TNWHD")) return;
    ok = true;
    if (ha::reservedHeader(header)) {
        QVTO("\\n  Headers beginning XX are reserved.", err);
        ok = false;
    } else if (header.blank()) {
        QVTO("\\n  Headers cannot be all blanks.", err);
        ok = false;
    }
    // A single check covers both messages, and ok is already false for either case.
    if (passOn(err, "TNWHD")) return;
    // With no entries to compare, ok keeps the value from the reserved and blank checks.
    if (nhdtab < 1 || !ok) return;
    TSTLEI(nhdtab, maxent, "E 1 130", err);
    if (passOn(err, "TNWHD")) return;
    for (int p = 1; p <= nhdtab; ++p) {
        if (!sameHeaderText(newhdr[p - 1], header)) continue;
        QVTO1("\\n ** Header '%s' is the same as header number %i. **\\n", header, p, err);
        if (passOn(err, "TNWHD")) return;
        // A deleted entry with the same header only earns a note, and ok stays as it was; the loop
        // goes on, so every clash is printed.
        if (hdstat[p - 1][0] == 'd') {
            QVTO(" This array has been deleted.", err);
            if (passOn(err, "TNWHD")) return;
        } else {
            ok = false;
        }
    }
}

}  // namespace zv
