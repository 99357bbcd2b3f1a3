// The defined sets of the run (the shared area tvdsmod): named sets of
// element names that `ds` takes from character arrays and that `at` uses to
// label real arrays read from text files.
//
//   names     MDSTNM  set names, 12 characters, mxdset entries
//   pointers  MDSTPT  mxdset + 1 entries: pointers[0] = 0, and the names of
//                     set k (1-based) are elements pointers[k-1]+1 ..
//                     pointers[k] (1-based positions into elements)
//   elements  DSMMEL  element names of all sets back to back, 12 characters,
//                     mxdsel entries
//   ndset, ndsel      entries of names and elements in use
//
// Only `ds` adds sets; the tables only grow, through growSetTables.  Every
// lookup by set number or element position is checked against the counts in
// use, so a bad number from a reader can never reach past the tables.
#pragma once

#include <cstdint>
#include <vector>

#include "runctl/fixtext.h"
#include "runctl/maxdim.h"

namespace zv {

class SetTables {
public:
    // Capacities and counts (MXDSET, NDSET, MXDSEL, NDSEL).
    int mxdset() const noexcept { return mxdset_; }
    int ndset() const noexcept { return ndset_; }
    int mxdsel() const noexcept { return mxdsel_; }
    int ndsel() const noexcept { return ndsel_; }

    // The whole tables, as the readers and writers of the library take them.
    ChListView names() const noexcept { return {names_.data(), SET_NAME_LENGTH, std::size_t(mxdset_)}; }
    ChListView elements() const noexcept { return {elements_.data(), SET_NAME_LENGTH, std::size_t(mxdsel_)}; }
    ChList elementCells() noexcept { return {elements_.data(), SET_NAME_LENGTH, std::size_t(mxdsel_)}; }

    // Set s (1-based, 1..ndset): its name, the position in elements of the
    // cell before its first name, and its number of names.  `valid` says
    // whether s names a defined set; the others return blanks or 0 otherwise.
    bool validSet(int s) const noexcept { return s >= 1 && s <= ndset_; }
    ChView setName(int s) const noexcept;
    int firstBefore(int s) const noexcept;
    int setSize(int s) const noexcept;
    // Element name at position p (1-based, 1..ndsel); blank outside.
    ChView element(int p) const noexcept;

    // The state before any set is defined: one cell in each table.
    bool allocate();

    // Records the set of `count` names just read into elements from position
    // ndsel + 1 under `name`.  The caller has grown both tables for it.
    void append(ChView name, int count) noexcept;

    // Growth of one table (which: the set names with their pointers, or the
    // element names): keeps the entries before position p, makes room for
    // exactly `need` entries.  False when memory could not be had; the
    // tables are then as they were.
    enum class Table { Names, Elements };
    bool grow(Table which, int p, int need);

private:
    std::vector<char> names_;
    std::vector<std::int32_t> pointers_;
    std::vector<char> elements_;
    int mxdset_ = 0;
    int ndset_ = 0;
    int mxdsel_ = 0;
    int ndsel_ = 0;
};

// The main program's allocation at start: one cell in each table, no set
// defined.  ok is false when memory could not be had.
void allocateSetTables(SetTables& sets, bool& ok);

// DSTINC: the set names (and their pointers) hold at least `need` entries.
// DSMINC: the element names hold at least `need` entries.  Entries before
// position p are kept; nothing changes when the table already holds `need`.
// A failed allocation is reported ("\n Unable to allocate sufficient
// memory.", the status) with ok false and the error text blank: the caller
// says what could not be done.
void DSTINC(SetTables& sets, int p, int need, bool& ok, ChRef err);
void DSMINC(SetTables& sets, int p, int need, bool& ok, ChRef err);

}  // namespace zv
