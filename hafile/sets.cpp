/*
 * Reads and writes the set record that describes an array's dimensions, and the element blocks of
 * set names that follow it. RDHSE reads in four modes: 't' takes only the block count, and 'b'
 * skips that many blocks. 'T' reads the whole record into the caller's lists and works out how
 * many names the element table takes, and 'B' then reads the blocks into that table, using 'T''s
 * results as inputs. RDHASE runs the two in that order. checkSetInfo and writeSetInfo are the
 * writing side, sharing planBlocks' rule for which dimensions own a block.
 */
#include "hafile/sets.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "hafile/arrayio.h"
#include "hafile/chararray.h"
#include "hafile/layout.h"
#include "platform/iostat.h"
#include "platform/recfile.h"
#include "runctl/errtrace.h"
#include "runctl/fileops.h"
#include "runctl/maxdim.h"
#include "runctl/textutil.h"

namespace zv {

namespace {

using ha::BLANK_CODE;
using ha::SHORT_ARRAY;

using std::int64_t;

using ha::SET_ACDIM_AT;
using ha::SET_BLOCKS_AT;
using ha::SET_COEF_AT;
using ha::SET_DIMFLAG_AT;
using ha::SET_ELFLAG_AT;
using ha::SET_FIXED_BYTES;
using ha::SET_PER_DIM;

// Any error ICCHEQ reports goes into a local text and is dropped.
bool sameSet(ChView a, ChView b) {
    bool equal = false;
    ErrText none;
    ICCHEQ(a, b, equal, none);
    return equal;
}

// LOGNRM reduces the 4-byte value to 0 or 1, so only its low byte decides.
bool logical(const unsigned char* p) {
    std::int32_t v = ha::loadInt(p);
    LOGNRM(v);
    return v != 0;
}

// An internal error of the set reader whose text ends in a character.
void unexpectedLetter(ChView text, char letter, ChView routine, ChRef err) {
    char buf[40];
    // Keeps at most 39 characters of the text so that the letter always fits in the 40-byte
    // buffer; the view carries its length, so no terminator is needed.
    const std::size_t n = std::min(text.size(), sizeof buf - 1);
    std::memcpy(buf, text.data(), n);
    buf[n] = letter;
    raiseInternal(err, ChView(buf, n + 1), routine);
}

// Mode 't': the code and the block count; the rest of the record is skipped.
void readBlockCount(int unit, int& nblk, ChRef err) {
    int ios = plat::IOS_OK;
    // Only the bytes up to and including the 4-byte block count are taken.
    std::array<unsigned char, SET_BLOCKS_AT + 4> head{};
    if (plat::RecordFile* f = ha::recordFileOf(unit, ios)) {
        ios = f->beginRead();
        if (ios == plat::IOS_OK) ios = f->get(head.data(), head.size());
        if (ios == plat::IOS_OK) ios = f->endRead();
    }
    if (ios != plat::IOS_OK) {
        ha::recordReadFailure(unit, ios, "RDHSE", err);
        return;
    }
    nblk = ha::loadInt(head.data() + SET_BLOCKS_AT);
}

// What mode 'T' reads from the set record.
struct SetRecord {
    int nblk = 0;
    bool dimflag = false;
    int acdim = 0;
    std::array<char, SET_NAME_LENGTH> coef{};
    bool elflag = false;
    // Set names of dimensions 1..acdim, end to end; kinds and elnum hold one entry per dimension
    // in the same order.
    std::array<char, SET_NAME_LENGTH * MAXDIM> names{};
    std::array<char, MAXDIM> kinds{};
    std::array<int, MAXDIM> elnum{};
    int neltrd = 0;
    // Names of the single elements, one for each kind 'e' dimension in dimension order, as
    // writeSetInfo lays them out.
    std::array<char, SET_NAME_LENGTH * MAXDIM> enames{};
};

// Reads the whole set record.  ACDIM and NELTRD outside 0..7 are refused
// (the rest of the record is skipped, nothing beyond 7 entries is kept).
bool readSetRecord(int unit, SetRecord& r, ChRef err) {
    const ChView name = "RDHSE";
    int ios = plat::IOS_OK;
    plat::RecordFile* f = ha::recordFileOf(unit, ios);
    // The record is read in stages (fixed part, then acdim entries, then the element count, then
    // the element names) so that each count is checked before it sizes the next get into buffers
    // of MAXDIM entries.
    std::array<unsigned char, SET_FIXED_BYTES> head{};
    std::array<unsigned char, SET_PER_DIM * MAXDIM> dims{};
    std::array<unsigned char, 4> count{};
    bool acdimBad = false;
    bool neltrdBad = false;
    if (f != nullptr) ios = f->beginRead();
    if (ios == plat::IOS_OK) ios = f->get(head.data(), head.size());
    if (ios == plat::IOS_OK) {
        r.nblk = ha::loadInt(head.data() + SET_BLOCKS_AT);
        r.dimflag = logical(head.data() + SET_DIMFLAG_AT);
        r.acdim = ha::loadInt(head.data() + SET_ACDIM_AT);
        std::memcpy(r.coef.data(), head.data() + SET_COEF_AT, SET_NAME_LENGTH);
        r.elflag = logical(head.data() + SET_ELFLAG_AT);
        acdimBad = r.acdim < 0 || r.acdim > MAXDIM;
    }
    if (ios == plat::IOS_OK && !acdimBad) {
        const auto a = static_cast<std::size_t>(r.acdim);
        // The dimension entries lie grouped by field: all names, then all kind letters, then all
        // 4-byte element numbers.
        ios = f->get(dims.data(), SET_PER_DIM * a);
        if (ios == plat::IOS_OK) ios = f->get(count.data(), count.size());
        if (ios == plat::IOS_OK) {
            std::memcpy(r.names.data(), dims.data(), SET_NAME_LENGTH * a);
            for (std::size_t i = 0; i < a; ++i) {
                // With acdim 2 the kinds sit at SET_NAME_LENGTH * 2 and SET_NAME_LENGTH * 2 + 1,
                // and the second element number starts at (SET_NAME_LENGTH + 1) * 2 + 4.
                r.kinds[i] = static_cast<char>(dims[SET_NAME_LENGTH * a + i]);
                r.elnum[i] = ha::loadInt(dims.data() + (SET_NAME_LENGTH + 1) * a + 4 * i);
            }
            r.neltrd = ha::loadInt(count.data());
            neltrdBad = r.neltrd < 0 || r.neltrd > MAXDIM;
        }
        if (ios == plat::IOS_OK && !neltrdBad)
            ios = f->get(r.enames.data(), SET_NAME_LENGTH * static_cast<std::size_t>(r.neltrd));
    }
    // endRead still runs when ACDIM or NELTRD is refused, and a read failure is reported ahead of
    // either refusal.
    if (ios == plat::IOS_OK) ios = f->endRead();
    if (ios != plat::IOS_OK) {
        ha::recordReadFailure(unit, ios, name, err);
        return false;
    }
    if (acdimBad) {
        raiseInternal(err, "E-ACDIM problem", name);
        return false;
    }
    if (neltrdBad) {
        raiseInternal(err, "E-NELTRD problem", name);
        return false;
    }
    return true;
}

// RDHSE's output lists, gathered into one argument for its helpers.
struct Lists {
    ChList enames;
    ChList setnames;
    std::span<int> setno;
    ChList kinds;
    std::span<int> elnum;
    std::span<int> elad;
    std::span<int> setsizes;
};

// The caller's lists must hold what the mode writes into them.
bool listsFit(char mode, int ddset, const Lists& l, int mmel, ChList stel, ChRef err) {
    const auto n = static_cast<std::size_t>(ddset);
    // Kinds are read by their first character, so each kind entry needs at least one; mode 'B'
    // also writes elad, up to MAXDIM set sizes and up to mmel table entries.
    bool fit = l.enames.count() >= n && l.setnames.count() >= n && l.setno.size() >= n && l.kinds.count() >= n &&
               l.kinds.entryLength() >= 1 && l.elnum.size() >= n;
    if (mode == 'B')
        fit = fit && l.elad.size() >= n && l.setsizes.size() >= static_cast<std::size_t>(MAXDIM) &&
              mmel <= static_cast<int64_t>(stel.count());
    if (!fit) raiseInternal(err, SHORT_ARRAY, "RDHSE");
    return fit;
}

// Mode 'b': the element blocks skipped, the file then at the first data
// record.
void skipElementBlocks(int unit, int nblk, ChRef err) {
    // A count below 1 means no block follows.
    if (nblk < 1) return;
    SKARB(unit, nblk, BLANK_CODE, err);
    passOn(err, "RDHSE");
}

// The modes that read the whole set information need the full set lists.
bool modeKnown(char mode, int ddset, ChRef err) {
    // Modes 'T' and 'B' write ddset entries of each list, and acdim may reach MAXDIM, so a ddset
    // below MAXDIM is refused.
    if (ddset < MAXDIM) {
        raiseInternal(err, "E-DDSET problem", "RDHSE");
        return false;
    }
    if (mode != 'T' && mode != 'B') {
        raiseInternal(err, "E-Unexpected HMTORD", "RDHSE");
        return false;
    }
    return true;
}

// Mode 'T': the names, kinds and element numbers of the set record into the
// caller's lists, blank (and element numbers 0 when there are elements)
// beyond what the record holds.
void giveNames(const SetRecord& r, std::size_t dd, const Lists& l) {
    const auto a = static_cast<std::size_t>(r.acdim);
    for (std::size_t i = 0; i < dd; ++i) {
        const bool set = i < a;
        l.setnames[i] = set ? ChView(r.names.data() + SET_NAME_LENGTH * i, SET_NAME_LENGTH) : ChView();
        l.kinds[i] = set ? ChView(&r.kinds[i], 1) : ChView();
        // Beyond acdim, element numbers are set to 0 only when elflag is set; otherwise those
        // entries keep what the caller held.
        if (set) l.elnum[i] = r.elnum[i];
        else if (r.elflag) l.elnum[i] = 0;
        l.enames[i] = i < static_cast<std::size_t>(r.neltrd)
                          ? ChView(r.enames.data() + SET_NAME_LENGTH * i, SET_NAME_LENGTH)
                          : ChView();
    }
}

// The element table that the set information describes, worked out
// dimension by dimension: a set of kind 'k' takes its size in names at its
// first dimension (in mode 'B' read there from its element block, later
// dimensions of the same set pointing back to it), a single element of kind
// 'e' one name, kind 'u' none.  `names` counts the names the table takes.
class ElementTable {
public:
    // nsets is held by reference, so mode 'B' counts sets straight into the caller's variable.
    ElementTable(int unit, char mode, std::span<const int, MAXDIM> sizes, const Lists& l, int& nsets, int mmel,
                 ChView parname, ChList stel, ChRef err)
        : unit_(unit),
          mode_(mode),
          sizes_(sizes),
          l_(l),
          nsets_(nsets),
          mmel_(mmel),
          parname_(parname),
          stel_(stel),
          err_(err) {}

    // Dimensions 1..acdim in turn; false after an error.
    bool walk(std::size_t acdim) {
        for (std::size_t i = 0; i < acdim; ++i) {
            // Only the first character of a kind entry counts.
            const char kind = l_.kinds[i][0];
            if (kind == 'k') {
                if (!setDimension(i)) return false;
            } else if (kind == 'e') {
                if (!singleElement(i)) return false;
            } else if (kind == 'u') {
                // Kind 'u' takes no names; in mode 'B' its table address is 0.
                if (mode_ == 'B') l_.elad[i] = 0;
            } else {
                unexpectedLetter("E-Unexpected RDELST ", kind, ME, err_);
                return false;
            }
        }
        return true;
    }

    // Mode 'T' gives the caller the table's size; mode 'B' must have found
    // the size that mode 'T' gave.
    bool sizeAgrees(int& tpstel) {
        if (mode_ == 'T') {
            // Mode 'T' hands its count out as tpstel for the later mode 'B' call.
            tpstel = ha::clampInt(names_);
            return true;
        }
        // In mode 'B' tpstel is an input, the count the mode 'T' call gave, and the count just
        // made must equal it.
        if (names_ == tpstel) return true;
        raiseInternal(err_, "E-TPSTEL problem", ME);
        return false;
    }

private:
    static constexpr ChView ME = "RDHSE";

    bool setDimension(std::size_t i) {
        std::size_t j = 0;
        while (j < i && !(l_.kinds[j][0] == 'k' && sameSet(l_.setnames[j], l_.setnames[i]))) ++j;
        const bool repeat = j < i;
        int64_t size = 0;
        if (repeat) {
            if (mode_ == 'B') {
                l_.elad[i] = l_.elad[j];
                // In mode 'B' a repeated set shares its first dimension's table address, and its
                // setno becomes that dimension's 1-based number instead of the i + 1 RDHSE gave
                // it.
                l_.setno[i] = static_cast<int>(j + 1);
            }
            // A repeat takes the first dimension's size, so the check below demands equal sizes:
            // sizes 3 and 4 for one set are refused.
            size = sizes_[j];
        } else if (mode_ == 'T') {
            size = sizes_[i];
        } else {
            // Mode 'B' reads the block; the number of names found becomes the size and is kept in
            // setsizes in order of first appearance (nsets never passes acdim, at most MAXDIM).
            int total = 0;
            if (!readElementBlock(i, total)) return false;
            size = total;
            l_.setsizes[static_cast<std::size_t>(nsets_)] = total;
            ++nsets_;
        }
        // In mode 'B' this refuses a block whose name count differs from the array's size in that
        // dimension.
        if (size != sizes_[i] || size < 0) {
            raiseInternal(err_, "E-Size problem", ME);
            return false;
        }
        // Kinds k(A), e, k(A) with set A of size 3 take 3 + 1 names, so tpstel is 4.
        if (!repeat) names_ += size;
        return true;
    }

    // The set's element block into the table after the names so far.
    bool readElementBlock(std::size_t i, int& total) {
        // The set's names start right after those so far, 1-based: after 5 names its address is 6,
        // set even when the table is full.
        l_.elad[i] = ha::clampInt(names_ + 1);
        if (names_ + 1 <= mmel_) {
            // XMRCBD reads the block into stel from that position, with mmel as the table's size,
            // and returns in total how many names it held.
            XMRCBD(unit_, mmel_, parname_, stel_, static_cast<int>(names_ + 1), SET_NAME_LENGTH, total, BLANK_CODE,
                   err_);
            return !passOn(err_, ME);
        }
        // The table is full: only an empty set still fits.  A set that
        // should hold names is refused before its block is read; an empty
        // one takes no room.
        if (sizes_[i] > 0) {
            INCPAR(ha::clampInt(names_ + sizes_[i]), mmel_, parname_, err_);
            if (passOn(err_, ME)) return false;
        }
        // The block is still read, into a one-entry scratch table, so the file moves past it;
        // names_ is already at least mmel, so the INCPAR below refuses any total above 0.
        CharTable none(SET_NAME_LENGTH, 1);
        XMRCBD(unit_, 1, parname_, none, 1, SET_NAME_LENGTH, total, BLANK_CODE, err_);
        if (passOn(err_, ME)) return false;
        INCPAR(ha::clampInt(names_ + total), mmel_, parname_, err_);
        return !passOn(err_, ME);
    }

    bool singleElement(std::size_t i) {
        // Each kind 'e' dimension takes one name in both modes, so 'T' and 'B' reach the same
        // count.
        ++singles_;
        ++names_;
        if (mode_ != 'B') return true;
        // Mode 'B' checks for room, then puts the singles_-th element name at the new last
        // position: after 3 set names the first single element goes to position 4.
        INCPAR(ha::clampInt(names_), mmel_, parname_, err_);
        if (passOn(err_, ME)) return false;
        stel_[static_cast<std::size_t>(names_ - 1)] = l_.enames[static_cast<std::size_t>(singles_ - 1)];
        l_.elad[i] = static_cast<int>(names_);
        return true;
    }

    int unit_;
    char mode_;
    std::span<const int, MAXDIM> sizes_;
    const Lists& l_;
    int& nsets_;
    int mmel_;
    ChView parname_;
    ChList stel_;
    ChRef err_;
    int64_t names_ = 0;  // names the table takes so far
    int singles_ = 0;    // kind 'e' dimensions so far
};

// Mode 'B' read one element block for each set and one single name for
// each kind 'e' dimension, as the set record counts them.
void blockCountsAgree(bool elflag, std::size_t acdim, ChList kinds, int nsets, int nblk, int neltrd, ChRef err) {
    int blocks = 0;
    int singles = 0;
    if (elflag) {
        // Without elflag both expected counts stay 0, so nblk and neltrd must be 0.
        for (std::size_t i = 0; i < acdim; ++i) singles += kinds[i][0] == 'e' ? 1 : 0;
        blocks = nsets;
    }
    // The name count is checked only if the block count passed.
    if (ha::failEQ(blocks, nblk, "E 1 160", "RDHSE", err)) return;
    ha::failEQ(neltrd, singles, "E 1 170", "RDHSE", err);
}

}  // namespace

// 0x100 has a zero low byte and becomes 0; 1, 0x101 and -1 become 1.
void LOGNRM(std::int32_t& flag) { flag = (static_cast<std::uint32_t>(flag) & 0xFFu) != 0 ? 1 : 0; }

void RDHSE(int unit, std::span<const int, MAXDIM> sizes, char mode, bool& dimflag, int& acdim, ChRef coef, int& nblk,
           int& neltrd, ChList enames, bool& elflag, int ddset, ChList setnames, std::span<int> setno, ChList kinds,
           std::span<int> elnum, std::span<int> elad, int& nsets, std::span<int> setsizes, int mmel, ChView parname,
           ChList stel, int& tpstel, ChRef err) {
    // Mode 't' sets only nblk; no list is checked or written.
    if (mode == 't') {
        readBlockCount(unit, nblk, err);
        return;
    }
    // Mode 'b' takes nblk as an input, the count a mode 't' call gave.
    if (mode == 'b') {
        skipElementBlocks(unit, nblk, err);
        return;
    }
    if (!modeKnown(mode, ddset, err)) return;
    const Lists l{enames, setnames, setno, kinds, elnum, elad, setsizes};
    if (!listsFit(mode, ddset, l, mmel, stel, err)) return;
    const auto dd = static_cast<std::size_t>(ddset);

    // In mode 'B', acdim, elflag, nblk, neltrd, tpstel and the kind, name and element lists are
    // inputs from the mode 'T' call, not read here.
    if (mode == 'T') {
        SetRecord r;
        if (!readSetRecord(unit, r, err)) return;
        nblk = r.nblk;
        dimflag = r.dimflag;
        acdim = r.acdim;
        coef = ChView(r.coef.data(), SET_NAME_LENGTH);
        elflag = r.elflag;
        neltrd = r.neltrd;
        giveNames(r, dd, l);
    } else {
        nsets = 0;
        // acdim is the caller's here, so its range is checked before it indexes the lists.
        if (acdim < 0 || acdim > MAXDIM) {
            raiseInternal(err, "E-ACDIM problem", "RDHSE");
            return;
        }
    }

    const auto a = static_cast<std::size_t>(acdim);
    // Dimension i gets set number i + 1 and entries beyond acdim get 0; mode 'B' later points
    // repeated sets back to their first dimension.
    for (std::size_t i = 0; i < dd; ++i) setno[i] = i < a ? static_cast<int>(i + 1) : 0;
    if (elflag) {
        ElementTable table(unit, mode, sizes, l, nsets, mmel, parname, stel, err);
        if (!table.walk(a) || !table.sizeAgrees(tpstel)) return;
    } else if (mode == 'T') {
        // Nothing is stored: the element table needs no names.
        tpstel = 0;
    }
    // In mode 'B' without elflag, tpstel is left as given and only the block counts are checked.
    if (mode == 'B') blockCountsAgree(elflag, a, kinds, nsets, nblk, neltrd, err);
}

void RDHSET(int unit, std::span<const int, MAXDIM> sizes, bool readall, bool& dimflag, int& acdim, ChRef coef,
            int& nblk, int& neltrd, ChList enames, bool& elflag, int ddset, ChList setnames, std::span<int> setno,
            ChList kinds, std::span<int> elnum, int& tpstel, ChRef err) {
    // Scratch for the arguments modes 'T' and 't' never write: elad, setsizes and a one-entry
    // stel, with mmel 1.
    std::array<int, MAXDIM> elad{};
    std::array<int, MAXDIM> setsizes{};
    int nsets = 0;
    CharTable stel(SET_NAME_LENGTH, 1);
    RDHSE(unit, sizes, readall ? 'T' : 't', dimflag, acdim, coef, nblk, neltrd, enames, elflag, ddset, setnames,
          setno, kinds, elnum, elad, nsets, setsizes, 1, "MMEL", stel, tpstel, err);
    passOn(err, "RDHSET");
}

void RDHSEB(int unit, std::span<const int, MAXDIM> sizes, bool readall, int& acdim, int& nblk, int& neltrd,
            ChList enames, bool& elflag, int ddset, ChList setnames, std::span<int> setno, ChList kinds,
            std::span<int> elnum, std::span<int> elad, int& nsets, std::span<int> setsizes, int mmel, ChView parname,
            ChList stel, int& tpstel, ChRef err) {
    // Modes 'B' and 'b' neither read nor set dimflag and coef.
    bool dimflag = false;
    Chars<SET_NAME_LENGTH> coef;
    RDHSE(unit, sizes, readall ? 'B' : 'b', dimflag, acdim, coef, nblk, neltrd, enames, elflag, ddset, setnames,
          setno, kinds, elnum, elad, nsets, setsizes, mmel, parname, stel, tpstel, err);
    passOn(err, "RDHSEB");
}

void RDHASE(int unit, std::span<const int, MAXDIM> sizes, bool readall, bool& dimflag, int& acdim, ChRef coef,
            bool& elflag, int ddset, ChList setnames, std::span<int> setno, ChList kinds, std::span<int> elnum,
            std::span<int> elad, int& nsets, std::span<int> setsizes, int mmel, ChView parname, ChList stel,
            int& tpstel, ChRef err) {
    // nblk, neltrd and the element names carry the first call's results to the second, which needs
    // them as inputs; enames holds MAXDIM entries, the most the record allows.
    int nblk = 0;
    int neltrd = 0;
    CharTable enames(SET_NAME_LENGTH, MAXDIM);
    RDHSET(unit, sizes, readall, dimflag, acdim, coef, nblk, neltrd, enames, elflag, ddset, setnames, setno, kinds,
           elnum, tpstel, err);
    // The element blocks come after the set record, so they are not read when it failed.
    if (passOn(err, "RDHASE")) return;
    RDHSEB(unit, sizes, readall, acdim, nblk, neltrd, enames, elflag, ddset, setnames, setno, kinds, elnum, elad,
           nsets, setsizes, mmel, parname, stel, tpstel, err);
    passOn(err, "RDHASE");
}

namespace ha {

namespace {

// Marks the kind "k" dimensions whose set gets an element block and counts
// the kind "e" dimensions.  Returns false after an error.
bool planBlocks(const SetInfoOut& s, std::span<const int, MAXDIM> sizes, std::array<bool, MAXDIM>& block, int& blocks,
                int& neltrd, ChView routine, ChRef err) {
    block.fill(false);
    blocks = 0;
    neltrd = 0;
    // Without elflag no block and no single name are written.
    if (!s.elflag) return true;
    const auto a = static_cast<std::size_t>(s.acdim);
    for (std::size_t i = 0; i < a; ++i) {
        const char kind = s.kinds[i][0];
        if (kind == 'k') {
            // The same first-occurrence rule as ElementTable::setDimension, so the writer puts one
            // block per set where the reader expects it.
            std::size_t j = 0;
            while (j < i && !(s.kinds[j][0] == 'k' && sameSet(s.setnames[j], s.setnames[i]))) ++j;
            if (j < i) continue;
            block[i] = true;
            ++blocks;
            // The names of the set must lie inside the element table.
            if (sizes[i] > 0 && (s.elad[i] < 1 || int64_t{s.elad[i]} - 1 + sizes[i] > s.tpstel)) {
                raiseInternal(err, "E-Unexpected ELAD", routine);
                return false;
            }
        } else if (kind == 'e') {
            ++neltrd;
            if (s.elad[i] < 1 || s.elad[i] > s.tpstel) {
                raiseInternal(err, "E-Unexpected ELAD", routine);
                return false;
            }
        } else if (kind != 'u') {
            unexpectedLetter("E-Unexpected STELST ", kind, routine, err);
            return false;
        }
    }
    return true;
}

}  // namespace

bool checkSetInfo(const SetInfoOut& s, std::span<const int, MAXDIM> sizes, ChView routine, ChRef err) {
    if (s.acdim < 0 || s.acdim > MAXDIM) {
        raiseInternal(err, "E-Unexpected ACDIM", routine);
        return false;
    }
    // The lists must hold at least acdim entries.
    if (s.ddset < s.acdim) {
        raiseInternal(err, "E-DDSET problem", routine);
        return false;
    }
    const auto a = static_cast<std::size_t>(s.acdim);
    // tpstel bounds every element address and those addresses index stel, so it must lie within
    // stel.
    if (s.setnames.count() < a || s.kinds.count() < a || s.kinds.entryLength() < 1 || s.elnum.size() < a ||
        s.elad.size() < a || s.tpstel < 0 || static_cast<std::size_t>(s.tpstel) > s.stel.count()) {
        raiseInternal(err, SHORT_ARRAY, routine);
        return false;
    }
    if (s.dimflag) {
        // With dimflag, the dimensions beyond acdim must have size 0 or 1: sizes 4, 2, 1, ... with
        // acdim 1 are refused because of the 2.
        for (std::size_t k = a; k < static_cast<std::size_t>(MAXDIM); ++k) {
            if (sizes[k] > 1) {
                raiseInternal(err, "E-ACDIM,ARDIM problem", routine);
                return false;
            }
        }
    }
    std::array<bool, MAXDIM> block{};
    int blocks = 0;
    int neltrd = 0;
    if (!planBlocks(s, sizes, block, blocks, neltrd, routine, err)) return false;
    // Element names are written 12 characters each from the table's cells.
    if (blocks > 0 || neltrd > 0) {
        if (failLE(int64_t{SET_NAME_LENGTH}, static_cast<int64_t>(s.stel.entryLength()), "E 1 145", routine, err))
            return false;
    }
    return true;
}

void writeSetInfo(int unit, const SetInfoOut& s, std::span<const int, MAXDIM> sizes, int mmrlch, ChView routine,
                  ChRef err) {
    std::array<bool, MAXDIM> block{};
    int blocks = 0;
    int neltrd = 0;
    // The block count written is the number of distinct sets this plan finds, not a caller's
    // value.
    if (!planBlocks(s, sizes, block, blocks, neltrd, routine, err)) return;
    const auto a = static_cast<std::size_t>(s.acdim);

    // Sized to exactly what is stored and filled with blanks first, so any byte not stored stays a
    // blank.
    std::vector<unsigned char> rec(
        SET_FIXED_BYTES + SET_PER_DIM * a + 4 + SET_NAME_LENGTH * static_cast<std::size_t>(neltrd), ' ');
    storeInt(rec.data() + SET_BLOCKS_AT, blocks);
    storeInt(rec.data() + SET_DIMFLAG_AT, s.dimflag ? 1 : 0);
    storeInt(rec.data() + SET_ACDIM_AT, s.acdim);
    ChRef(reinterpret_cast<char*>(rec.data() + SET_COEF_AT), SET_NAME_LENGTH) = s.coef;
    storeInt(rec.data() + SET_ELFLAG_AT, s.elflag ? 1 : 0);
    unsigned char* p = rec.data() + SET_FIXED_BYTES;
    // Names, then kinds, then element numbers, grouped as readSetRecord takes them.
    for (std::size_t i = 0; i < a; ++i)
        ChRef(reinterpret_cast<char*>(p + SET_NAME_LENGTH * i), SET_NAME_LENGTH) = s.setnames[i];
    p += SET_NAME_LENGTH * a;
    for (std::size_t i = 0; i < a; ++i) p[i] = static_cast<unsigned char>(s.kinds[i][0]);
    p += a;
    for (std::size_t i = 0; i < a; ++i) storeInt(p + 4 * i, s.elnum[i]);
    p += 4 * a;
    storeInt(p, neltrd);
    p += 4;
    // The single element names follow in dimension order, each from the table at its address; the
    // reader gives the k-th of them to the k-th kind 'e' dimension.
    if (s.elflag) {
        for (std::size_t i = 0; i < a; ++i) {
            if (s.kinds[i][0] != 'e') continue;
            ChRef(reinterpret_cast<char*>(p), SET_NAME_LENGTH) = s.stel[static_cast<std::size_t>(s.elad[i] - 1)];
            p += SET_NAME_LENGTH;
        }
    }

    int ios = plat::IOS_OK;
    if (plat::RecordFile* f = recordFileOf(unit, ios)) ios = f->writeRecord(rec.data(), rec.size(), true);
    if (ios != plat::IOS_OK) {
        QVWERR(unit, ios, err);
        PERETM(routine, err);
        return;
    }

    int written = 0;
    // One block for the first dimension of each set, in dimension order, the order ElementTable
    // reads them in mode 'B'.
    if (s.elflag && s.acdim > 0) {
        const CharTable empty(SET_NAME_LENGTH, 1);
        for (std::size_t i = 0; i < a; ++i) {
            if (!block[i]) continue;
            // A set of size 0 still gets a block, written from an empty one-entry table, so the
            // count of blocks matches the record.
            if (sizes[i] > 0)
                XMPWCB(unit, s.tpstel, s.stel, s.elad[i], sizes[i], SET_NAME_LENGTH, mmrlch, BLANK_CODE, err);
            else
                XMPWCB(unit, 1, empty.view(), 1, 0, SET_NAME_LENGTH, mmrlch, BLANK_CODE, err);
            if (passOn(err, routine)) return;
            ++written;
        }
    }
    // The blocks written must match the block count stored in the record.
    failEQ(written, blocks, "E 1 160", routine, err);
}

}  // namespace ha

}  // namespace zv
