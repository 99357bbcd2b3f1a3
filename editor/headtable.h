// The header table (shared area headmod): one entry per array the run knows,
// with where it comes from, what it becomes on the new file and its status
// letter.
//
// Status letters: o on the old file, not yet written; n written to the new
// file; m in memory; d deleted; e on an extra header array file, offered for
// adding; t to be transferred; x left out of a transfer.
//
// Entries are numbered from 1.  The columns are allocated, grown and freed
// together; the growth routine HDINC is the only way to enlarge them.  The
// size blocks hold 7 sizes per entry (1 beyond an array's dimensions).
#pragma once

#include <span>
#include <vector>

#include "runctl/fixtext.h"
#include "runctl/maxdim.h"

namespace zv {

struct HeadMod {
    int MMHEAD = 0;  // capacity
    int NOLDHD = 0;  // entries 1..NOLDHD come from the old file
    int NHDTAB = 0;  // entries in use

    // Character columns, MMHEAD + 2 entries each.
    CharTable OLDHDR{4, 0};
    CharTable NEWHDR{4, 0};
    CharTable HDTYPE{2, 0};
    CharTable OLDLNM{70, 0};
    CharTable NEWLNM{70, 0};
    CharTable HDSTAT{1, 0};
    CharTable HDCNAM{120, 0};
    // LSTSIZ: the sizes as the header lister returns them, entry after entry.
    std::vector<int> LSTSIZ;
    // OLDSIZ, NEWSIZ: 7 sizes per entry, entry after entry.
    std::vector<int> OLDSIZ;
    std::vector<int> NEWSIZ;
    std::vector<int> OLDND;
    std::vector<int> NEWND;
    std::vector<int> HDCINT;

    // 1-based accessors.
    ChRef oldHeader(int i) { return OLDHDR[i - 1]; }
    ChRef newHeader(int i) { return NEWHDR[i - 1]; }
    ChRef dataType(int i) { return HDTYPE[i - 1]; }
    ChRef oldLongName(int i) { return OLDLNM[i - 1]; }
    ChRef newLongName(int i) { return NEWLNM[i - 1]; }
    char& status(int i) { return HDSTAT[i - 1][0]; }
    char status(int i) const { return HDSTAT[i - 1][0]; }
    std::span<int, MAXDIM> oldSizes(int i) { return std::span<int, MAXDIM>(OLDSIZ.data() + (i - 1) * MAXDIM, MAXDIM); }
    std::span<int, MAXDIM> newSizes(int i) { return std::span<int, MAXDIM>(NEWSIZ.data() + (i - 1) * MAXDIM, MAXDIM); }
    std::span<const int, MAXDIM> oldSizes(int i) const {
        return std::span<const int, MAXDIM>(OLDSIZ.data() + (i - 1) * MAXDIM, MAXDIM);
    }
    std::span<const int, MAXDIM> newSizes(int i) const {
        return std::span<const int, MAXDIM>(NEWSIZ.data() + (i - 1) * MAXDIM, MAXDIM);
    }
};

// Two headers (or names) equal without regard to the case of letters,
// trailing blanks ignored.
bool sameHeaderText(ChView a, ChView b);

// The number of dimensions of a size list: the highest position whose size
// is 0 or greater than 1, or 1 when every size is 1.
int dimensionsOf(std::span<const int, MAXDIM> sizes);

// Fills entry i from what the header lister put in it (LSTSIZ, the old
// header, data type and long name): its sizes and dimensions on the source
// and for the new file, its new header and long name, and `status`.
void completeListedEntry(HeadMod& hm, int i, char status);

// Allocates the table empty with `capacity` entries (main program at start).
// Failure: the memory message and "E-Insufficient memory".
void allocateHeadTable(HeadMod& hm, int capacity, ChRef err);

// Grows the table by nadd entries, keeping entries 1 to NHDTAB.
void HDINC(HeadMod& hm, int nadd, ChRef err);

// What TVFHS found.  The IPxx outputs name the last matching entry of their
// status and are set only by a match.
struct HeaderMatches {
    bool VALID = true;
    int NMATCH = 0, IPOS = 0;
    int NOLD = 0, IPOLD = 0;
    int NDEL = 0, IPDEL = 0;
    int NNEW = 0, IPNEW = 0;
};

// Looks `header` up in entries first..last of a header column (4
// characters), ignoring case; with `report` one line per match (or the
// no-match line).  A blank header or one beginning "XX" is not valid.
void TVFHS(ChView header, int maxent, ChListView hdrcol, int first, int last, ChListView hdstat, bool report,
           HeaderMatches& m, ChRef err);

// Checks a header for a new array against the new headers of entries 1 to
// nhdtab; ok is false for a reserved or blank header or one that a
// not-deleted entry carries.
void TNWHD(ChView header, int maxent, int nhdtab, ChListView newhdr, bool& ok, ChListView hdstat, ChRef err);

}  // namespace zv
