/*
 * Holds the defined sets in three vectors: blank-padded set names, pointers with one entry more
 * than the names, and all element names back to back. allocate and grow build each new vector in a
 * local through remake and swap it in only after every needed one was made, so a failed allocation
 * leaves the tables and counts unchanged. append then fills the room that grow made.
 */
#include "editor/settables.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "editor/workarrays.h"

namespace zv {

namespace {

// A vector of exactly `n` cells filled with `fill`, the first `keep` cells
// copied from `old`; false when the memory could not be had.
template <class T>
bool remake(std::vector<T>& fresh, std::int64_t n, const std::vector<T>& old, std::int64_t keep, T fill) {
    // A size too large for memory or for the vector ends in false; the callers then drop fresh
    // without touching the old tables.
    try {
        fresh.assign(static_cast<std::size_t>(n), fill);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    // keep is bounded by the new size and by the old contents: with n 24, an old vector of 12
    // characters and keep 36, only 12 are copied.
    keep = std::clamp<std::int64_t>(keep, 0, std::min<std::int64_t>(n, static_cast<std::int64_t>(old.size())));
    std::copy_n(old.begin(), keep, fresh.begin());
    return true;
}

void growOne(SetTables& sets, SetTables::Table which, int p, int need, bool& ok, ChView routine, ChRef err) {
    ok = false;
    if (sets.grow(which, p, need)) {
        ok = true;
        return;
    }
    // On failure the memory message is written and ok stays false; a message that itself fails
    // ends with the routine's trace line.
    memoryMessage(true, ALLOCATION_FAILED, err);
    if (isErr(err)) {
        PERET(routine);
        return;
    }
    PERETM(routine, err);
}

}  // namespace

ChView SetTables::setName(int s) const noexcept {
    if (!validSet(s)) return ChView("            ");
    return names()[std::size_t(s - 1)];
}

int SetTables::firstBefore(int s) const noexcept { return validSet(s) ? pointers_[std::size_t(s - 1)] : 0; }

// With pointers {0,3,5}, set 2 has firstBefore 3 and setSize 5-3 = 2, so its names are elements 4
// and 5.
int SetTables::setSize(int s) const noexcept {
    return validSet(s) ? pointers_[std::size_t(s)] - pointers_[std::size_t(s - 1)] : 0;
}

ChView SetTables::element(int p) const noexcept {
    if (p < 1 || p > ndsel_) return ChView("            ");
    return elements()[std::size_t(p - 1)];
}

bool SetTables::allocate() {
    std::vector<char> n, e;
    std::vector<std::int32_t> pt;
    if (!remake(n, SET_NAME_LENGTH, names_, 0, ' ') || !remake(pt, 2, pointers_, 0, 0) ||
        !remake(e, SET_NAME_LENGTH, elements_, 0, ' ')) {
        return false;
    }
    names_.swap(n);
    pointers_.swap(pt);
    elements_.swap(e);
    mxdset_ = 1;
    mxdsel_ = 1;
    ndset_ = 0;
    ndsel_ = 0;
    return true;
}

void SetTables::append(ChView name, int count) noexcept {
    // The caller grew both tables first; a call without room changes nothing.
    if (ndset_ >= mxdset_ || count < 0 || std::int64_t{ndsel_} + count > mxdsel_) return;
    // The name goes into cell ndset_+1 (1-based) and the end pointer follows: ndsel 3 with count 2
    // sets pointers[ndset] to 5.
    ChList(names_.data(), SET_NAME_LENGTH, std::size_t(mxdset_))[std::size_t(ndset_)] = name;
    ++ndset_;
    ndsel_ += count;
    pointers_[std::size_t(ndset_)] = ndsel_;
}

bool SetTables::grow(Table which, int p, int need) {
    const bool forNames = which == Table::Names;
    // A table is never shrunk: enough room already is success, with nothing copied.
    if (need <= (forNames ? mxdset_ : mxdsel_)) return true;
    // Entries before p are kept: p 3 keeps 2 names (24 characters) and 3 pointers, pointers[0]
    // included.
    const std::int64_t keep = std::max(0, p - 1);
    constexpr std::int64_t W = SET_NAME_LENGTH;
    if (forNames) {
        std::vector<char> n;
        std::vector<std::int32_t> pt;
        // The pointers keep one entry more than the names: that of the end.
        if (!remake(n, W * need, names_, W * keep, ' ') ||
            !remake(pt, std::int64_t{need} + 1, pointers_, keep + 1, std::int32_t{0})) {
            return false;
        }
        names_.swap(n);
        pointers_.swap(pt);
        mxdset_ = need;
    } else {
        std::vector<char> e;
        if (!remake(e, W * need, elements_, W * keep, ' ')) {
            return false;
        }
        elements_.swap(e);
        mxdsel_ = need;
    }
    return true;
}

void allocateSetTables(SetTables& sets, bool& ok) { ok = sets.allocate(); }

void DSTINC(SetTables& sets, int p, int need, bool& ok, ChRef err) {
    growOne(sets, SetTables::Table::Names, p, need, ok, "DSTINC", err);
}

void DSMINC(SetTables& sets, int p, int need, bool& ok, ChRef err) {
    growOne(sets, SetTables::Table::Elements, p, need, ok, "DSMINC", err);
}

}  // namespace zv
