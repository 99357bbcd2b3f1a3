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

constexpr std::size_t NAME = 12;         // set and element names
constexpr std::size_t FIXED_BYTES = 32;  // code .. element flag
constexpr std::size_t PER_DIM = 17;      // set name, kind letter, element number

bool sameSet(ChView a, ChView b) {
    bool equal = false;
    ErrText none;
    ICCHEQ(a, b, equal, none);
    return equal;
}

bool logical(const unsigned char* p) {
    std::int32_t v = ha::loadInt(p);
    LOGNRM(v);
    return v != 0;
}

// An internal error of the set reader whose text ends in a character.
void unexpectedLetter(ChView text, char letter, ChView routine, ChRef err) {
    char buf[40];
    const std::size_t n = std::min(text.size(), sizeof buf - 1);
    std::memcpy(buf, text.data(), n);
    buf[n] = letter;
    raiseInternal(err, ChView(buf, n + 1), routine);
}

// Mode 't': the code and the block count; the rest of the record is skipped.
void readBlockCount(int unit, int& nblk, ChRef err) {
    int ios = plat::IOS_OK;
    std::array<unsigned char, 8> head{};
    if (plat::RecordFile* f = ha::recordFileOf(unit, ios)) {
        ios = f->beginRead();
        if (ios == plat::IOS_OK) ios = f->get(head.data(), head.size());
        if (ios == plat::IOS_OK) ios = f->endRead();
    }
    if (ios != plat::IOS_OK) {
        ha::recordReadFailure(unit, ios, "RDHSE", err);
        return;
    }
    nblk = ha::loadInt(head.data() + 4);
}

// What mode 'T' reads from the set record.
struct SetRecord {
    int nblk = 0;
    bool dimflag = false;
    int acdim = 0;
    std::array<char, NAME> coef{};
    bool elflag = false;
    std::array<char, NAME * MAXDIM> names{};
    std::array<char, MAXDIM> kinds{};
    std::array<int, MAXDIM> elnum{};
    int neltrd = 0;
    std::array<char, NAME * MAXDIM> enames{};
};

// Reads the whole set record.  ACDIM and NELTRD outside 0..7 are refused
// (the rest of the record is skipped, nothing beyond 7 entries is kept).
bool readSetRecord(int unit, SetRecord& r, ChRef err) {
    const ChView name = "RDHSE";
    int ios = plat::IOS_OK;
    plat::RecordFile* f = ha::recordFileOf(unit, ios);
    std::array<unsigned char, FIXED_BYTES> head{};
    std::array<unsigned char, PER_DIM * MAXDIM> dims{};
    std::array<unsigned char, 4> count{};
    bool acdimBad = false;
    bool neltrdBad = false;
    if (f != nullptr) ios = f->beginRead();
    if (ios == plat::IOS_OK) ios = f->get(head.data(), head.size());
    if (ios == plat::IOS_OK) {
        r.nblk = ha::loadInt(head.data() + 4);
        r.dimflag = logical(head.data() + 8);
        r.acdim = ha::loadInt(head.data() + 12);
        std::memcpy(r.coef.data(), head.data() + 16, NAME);
        r.elflag = logical(head.data() + 28);
        acdimBad = r.acdim < 0 || r.acdim > MAXDIM;
    }
    if (ios == plat::IOS_OK && !acdimBad) {
        const auto a = static_cast<std::size_t>(r.acdim);
        ios = f->get(dims.data(), PER_DIM * a);
        if (ios == plat::IOS_OK) ios = f->get(count.data(), count.size());
        if (ios == plat::IOS_OK) {
            std::memcpy(r.names.data(), dims.data(), NAME * a);
            for (std::size_t i = 0; i < a; ++i) {
                r.kinds[i] = static_cast<char>(dims[NAME * a + i]);
                r.elnum[i] = ha::loadInt(dims.data() + 13 * a + 4 * i);
            }
            r.neltrd = ha::loadInt(count.data());
            neltrdBad = r.neltrd < 0 || r.neltrd > MAXDIM;
        }
        if (ios == plat::IOS_OK && !neltrdBad)
            ios = f->get(r.enames.data(), NAME * static_cast<std::size_t>(r.neltrd));
    }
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
    bool fit = l.enames.count() >= n && l.setnames.count() >= n && l.setno.size() >= n && l.kinds.count() >= n &&
               l.kinds.entryLength() >= 1 && l.elnum.size() >= n;
    if (mode == 'B')
        fit = fit && l.elad.size() >= n && l.setsizes.size() >= static_cast<std::size_t>(MAXDIM) &&
              mmel <= static_cast<int64_t>(stel.count());
    if (!fit) raiseInternal(err, SHORT_ARRAY, "RDHSE");
    return fit;
}

}  // namespace

void LOGNRM(std::int32_t& flag) { flag = (static_cast<std::uint32_t>(flag) & 0xFFu) != 0 ? 1 : 0; }

void RDHSE(int unit, std::span<const int, 7> sizes, char mode, bool& dimflag, int& acdim, ChRef coef, int& nblk,
           int& neltrd, ChList enames, bool& elflag, int ddset, ChList setnames, std::span<int> setno, ChList kinds,
           std::span<int> elnum, std::span<int> elad, int& nsets, std::span<int> setsizes, int mmel,
           ChView parname, ChList stel, int& tpstel, ChRef err) {
    const ChView name = "RDHSE";
    if (mode == 't') {
        readBlockCount(unit, nblk, err);
        return;
    }
    if (mode == 'b') {
        if (nblk < 1) return;
        SKARB(unit, nblk, BLANK_CODE, err);
        passOn(err, name);
        return;
    }
    if (ddset < MAXDIM) {
        raiseInternal(err, "E-DDSET problem", name);
        return;
    }
    if (mode != 'T' && mode != 'B') {
        raiseInternal(err, "E-Unexpected HMTORD", name);
        return;
    }
    const Lists l{enames, setnames, setno, kinds, elnum, elad, setsizes};
    if (!listsFit(mode, ddset, l, mmel, stel, err)) return;
    const auto dd = static_cast<std::size_t>(ddset);

    if (mode == 'T') {
        SetRecord r;
        if (!readSetRecord(unit, r, err)) return;
        nblk = r.nblk;
        dimflag = r.dimflag;
        acdim = r.acdim;
        coef = ChView(r.coef.data(), NAME);
        elflag = r.elflag;
        neltrd = r.neltrd;
        const auto a = static_cast<std::size_t>(acdim);
        for (std::size_t i = 0; i < dd; ++i) {
            const bool set = i < a;
            setnames[i] = set ? ChView(r.names.data() + NAME * i, NAME) : ChView();
            kinds[i] = set ? ChView(&r.kinds[i], 1) : ChView();
            if (set) elnum[i] = r.elnum[i];
            else if (elflag) elnum[i] = 0;
            enames[i] = i < static_cast<std::size_t>(neltrd) ? ChView(r.enames.data() + NAME * i, NAME) : ChView();
        }
    } else {
        nsets = 0;
        if (acdim < 0 || acdim > MAXDIM) {
            raiseInternal(err, "E-ACDIM problem", name);
            return;
        }
    }

    const auto a = static_cast<std::size_t>(acdim);
    for (std::size_t i = 0; i < dd; ++i) setno[i] = i < a ? static_cast<int>(i + 1) : 0;
    if (!elflag) {
        // Nothing is stored: the element table needs no names.
        if (mode == 'T') tpstel = 0;
    } else {
        int64_t p = 0;
        int ecount = 0;
        for (std::size_t i = 0; i < a; ++i) {
            const char kind = kinds[i][0];
            if (kind == 'k') {
                std::size_t j = 0;
                while (j < i && !(kinds[j][0] == 'k' && sameSet(setnames[j], setnames[i]))) ++j;
                int64_t size = 0;
                const bool repeat = j < i;
                if (repeat) {
                    if (mode == 'B') {
                        elad[i] = elad[j];
                        setno[i] = static_cast<int>(j + 1);
                    }
                    size = sizes[j];
                } else if (mode == 'T') {
                    size = sizes[i];
                } else {
                    elad[i] = ha::clampInt(p + 1);
                    int total = 0;
                    if (p + 1 <= mmel) {
                        XMRCBD(unit, mmel, parname, stel, static_cast<int>(p + 1), static_cast<int>(NAME), total,
                               BLANK_CODE, err);
                        if (passOn(err, name)) return;
                    } else {
                        // The table is full: only an empty set still fits.
                        // A set that should hold names is refused before
                        // its block is read; an empty one takes no room.
                        if (sizes[i] > 0) {
                            INCPAR(ha::clampInt(p + sizes[i]), mmel, parname, err);
                            if (passOn(err, name)) return;
                        }
                        CharTable none(NAME, 1);
                        XMRCBD(unit, 1, parname, none, 1, static_cast<int>(NAME), total, BLANK_CODE, err);
                        if (passOn(err, name)) return;
                        INCPAR(ha::clampInt(p + total), mmel, parname, err);
                        if (passOn(err, name)) return;
                    }
                    size = total;
                    setsizes[static_cast<std::size_t>(nsets)] = total;
                    ++nsets;
                }
                if (size != sizes[i] || size < 0) {
                    raiseInternal(err, "E-Size problem", name);
                    return;
                }
                if (!repeat) p += size;
            } else if (kind == 'e') {
                ++ecount;
                ++p;
                if (mode == 'B') {
                    INCPAR(ha::clampInt(p), mmel, parname, err);
                    if (passOn(err, name)) return;
                    stel[static_cast<std::size_t>(p - 1)] = enames[static_cast<std::size_t>(ecount - 1)];
                    elad[i] = static_cast<int>(p);
                }
            } else if (kind == 'u') {
                if (mode == 'B') elad[i] = 0;
            } else {
                unexpectedLetter("E-Unexpected RDELST ", kind, name, err);
                return;
            }
        }
        if (mode == 'T') {
            tpstel = ha::clampInt(p);
        } else if (p != tpstel) {
            raiseInternal(err, "E-TPSTEL problem", name);
            return;
        }
    }
    if (mode == 'T') return;
    int blocks = 0;
    int singles = 0;
    if (elflag) {
        for (std::size_t i = 0; i < a; ++i) singles += kinds[i][0] == 'e' ? 1 : 0;
        blocks = nsets;
    }
    if (ha::failEQ(blocks, nblk, "E 1 160", name, err)) return;
    ha::failEQ(neltrd, singles, "E 1 170", name, err);
}

void RDHSET(int unit, std::span<const int, 7> sizes, bool readall, bool& dimflag, int& acdim, ChRef coef,
            int& nblk, int& neltrd, ChList enames, bool& elflag, int ddset, ChList setnames, std::span<int> setno,
            ChList kinds, std::span<int> elnum, int& tpstel, ChRef err) {
    std::array<int, MAXDIM> elad{};
    std::array<int, MAXDIM> setsizes{};
    int nsets = 0;
    CharTable stel(NAME, 1);
    RDHSE(unit, sizes, readall ? 'T' : 't', dimflag, acdim, coef, nblk, neltrd, enames, elflag, ddset, setnames,
          setno, kinds, elnum, elad, nsets, setsizes, 1, "MMEL", stel, tpstel, err);
    passOn(err, "RDHSET");
}

void RDHSEB(int unit, std::span<const int, 7> sizes, bool readall, int& acdim, int& nblk, int& neltrd,
            ChList enames, bool& elflag, int ddset, ChList setnames, std::span<int> setno, ChList kinds,
            std::span<int> elnum, std::span<int> elad, int& nsets, std::span<int> setsizes, int mmel,
            ChView parname, ChList stel, int& tpstel, ChRef err) {
    bool dimflag = false;
    Chars<NAME> coef;
    RDHSE(unit, sizes, readall ? 'B' : 'b', dimflag, acdim, coef, nblk, neltrd, enames, elflag, ddset, setnames,
          setno, kinds, elnum, elad, nsets, setsizes, mmel, parname, stel, tpstel, err);
    passOn(err, "RDHSEB");
}

void RDHASE(int unit, std::span<const int, 7> sizes, bool readall, bool& dimflag, int& acdim, ChRef coef,
            bool& elflag, int ddset, ChList setnames, std::span<int> setno, ChList kinds, std::span<int> elnum,
            std::span<int> elad, int& nsets, std::span<int> setsizes, int mmel, ChView parname, ChList stel,
            int& tpstel, ChRef err) {
    int nblk = 0;
    int neltrd = 0;
    CharTable enames(NAME, MAXDIM);
    RDHSET(unit, sizes, readall, dimflag, acdim, coef, nblk, neltrd, enames, elflag, ddset, setnames, setno, kinds,
           elnum, tpstel, err);
    if (passOn(err, "RDHASE")) return;
    RDHSEB(unit, sizes, readall, acdim, nblk, neltrd, enames, elflag, ddset, setnames, setno, kinds, elnum, elad,
           nsets, setsizes, mmel, parname, stel, tpstel, err);
    passOn(err, "RDHASE");
}

namespace ha {

namespace {

// Marks the kind "k" dimensions whose set gets an element block and counts
// the kind "e" dimensions.  Returns false after an error.
bool planBlocks(const SetInfoOut& s, std::span<const int, 7> sizes, std::array<bool, MAXDIM>& block, int& blocks,
                int& neltrd, ChView routine, ChRef err) {
    block.fill(false);
    blocks = 0;
    neltrd = 0;
    if (!s.elflag) return true;
    const auto a = static_cast<std::size_t>(s.acdim);
    for (std::size_t i = 0; i < a; ++i) {
        const char kind = s.kinds[i][0];
        if (kind == 'k') {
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

bool checkSetInfo(const SetInfoOut& s, std::span<const int, 7> sizes, ChView routine, ChRef err) {
    if (s.acdim < 0 || s.acdim > MAXDIM) {
        raiseInternal(err, "E-Unexpected ACDIM", routine);
        return false;
    }
    if (s.ddset < s.acdim) {
        raiseInternal(err, "E-DDSET problem", routine);
        return false;
    }
    const auto a = static_cast<std::size_t>(s.acdim);
    if (s.setnames.count() < a || s.kinds.count() < a || s.kinds.entryLength() < 1 || s.elnum.size() < a ||
        s.elad.size() < a || s.tpstel < 0 || static_cast<std::size_t>(s.tpstel) > s.stel.count()) {
        raiseInternal(err, SHORT_ARRAY, routine);
        return false;
    }
    if (s.dimflag) {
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
        if (failLE(static_cast<int64_t>(NAME), static_cast<int64_t>(s.stel.entryLength()), "E 1 145", routine, err))
            return false;
    }
    return true;
}

void writeSetInfo(int unit, const SetInfoOut& s, std::span<const int, 7> sizes, int mmrlch, ChView routine,
                  ChRef err) {
    std::array<bool, MAXDIM> block{};
    int blocks = 0;
    int neltrd = 0;
    if (!planBlocks(s, sizes, block, blocks, neltrd, routine, err)) return;
    const auto a = static_cast<std::size_t>(s.acdim);

    std::vector<unsigned char> rec(FIXED_BYTES + PER_DIM * a + 4 + NAME * static_cast<std::size_t>(neltrd), ' ');
    storeInt(rec.data() + 4, blocks);
    storeInt(rec.data() + 8, s.dimflag ? 1 : 0);
    storeInt(rec.data() + 12, s.acdim);
    ChRef(reinterpret_cast<char*>(rec.data() + 16), NAME) = s.coef;
    storeInt(rec.data() + 28, s.elflag ? 1 : 0);
    unsigned char* p = rec.data() + FIXED_BYTES;
    for (std::size_t i = 0; i < a; ++i) ChRef(reinterpret_cast<char*>(p + NAME * i), NAME) = s.setnames[i];
    p += NAME * a;
    for (std::size_t i = 0; i < a; ++i) p[i] = static_cast<unsigned char>(s.kinds[i][0]);
    p += a;
    for (std::size_t i = 0; i < a; ++i) storeInt(p + 4 * i, s.elnum[i]);
    p += 4 * a;
    storeInt(p, neltrd);
    p += 4;
    if (s.elflag) {
        for (std::size_t i = 0; i < a; ++i) {
            if (s.kinds[i][0] != 'e') continue;
            ChRef(reinterpret_cast<char*>(p), NAME) = s.stel[static_cast<std::size_t>(s.elad[i] - 1)];
            p += NAME;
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
    if (s.elflag && s.acdim > 0) {
        const CharTable empty(NAME, 1);
        for (std::size_t i = 0; i < a; ++i) {
            if (!block[i]) continue;
            if (sizes[i] > 0)
                XMPWCB(unit, s.tpstel, s.stel, s.elad[i], sizes[i], static_cast<int>(NAME), mmrlch, BLANK_CODE, err);
            else
                XMPWCB(unit, 1, empty.view(), 1, 0, static_cast<int>(NAME), mmrlch, BLANK_CODE, err);
            if (passOn(err, routine)) return;
            ++written;
        }
    }
    failEQ(written, blocks, "E 1 160", routine, err);
}

}  // namespace ha

}  // namespace zv
