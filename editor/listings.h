// Header listings and command lists.
#pragma once

#include <array>
#include <cstddef>

#include "editor/headtable.h"
#include "runctl/fixtext.h"

namespace zv {

// Lists entries of the header table: mode "a" entries 1 to nent, "o" the
// entries of one header asked for here, "e" the entries with status e.
// nent is the number of entries shown (NHDTAB, or one more while an array is
// being added).
void TVLH(HeadMod& hm, int nent, int maxdim, ChView mode, ChRef err);

// The codes (4 characters) and meanings (60 characters) of a command table
// (the commands or the sub-commands) as character lists, for the listing
// below and for matching an answer.
struct CodeLists {
    template <class Entry, std::size_t N>
    explicit CodeLists(const std::array<Entry, N>& table) : codes(4, N), meanings(60, N) {
        for (std::size_t k = 0; k < N; ++k) {
            codes[k] = table[k].code;
            meanings[k] = table[k].meaning;
        }
    }
    // Reads a code at the terminal and finds it among the codes: pos is its
    // entry (from 1), or 0 when it matched none.
    void readCode(int& pos, ChRef err) const;

    CharTable codes;
    CharTable meanings;
};

// Lists a command table in two columns under `title` (11 characters):
// entries 1 to n when all is true, else 1 to n - 1.
void TVLCOM(int n, ChListView codes, ChListView meanings, bool all, ChView title, ChRef err);

}  // namespace zv
