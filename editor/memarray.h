// The one array held in memory while the modify-and-write task runs (mw and
// aw): owned by TVMWAW and handed to its sub-commands.  Its values live from
// entry 1 of the main work array of its type (ArrayMod); its entry in the
// header table (MEMENT) carries its headers, long names and sizes, with
// status "m" while it is in memory.
#pragma once

#include <array>

#include "runctl/fixtext.h"
#include "runctl/maxdim.h"

namespace zv {

// The set and element information of an RE array read from a header array
// file, held unchanged and handed to the writer.  The element names are in
// STEL from entry 1.
struct MemSets {
    bool dimflag = false;
    int acdim = 0;
    Chars<SET_NAME_LENGTH> coef;
    bool elflag = false;
    CharTable setNames{SET_NAME_LENGTH, MAXDIM};
    std::array<int, MAXDIM> setno{};
    CharTable stelst{1, MAXDIM};  // k, e or u per dimension
    std::array<int, MAXDIM> elnum{};
    std::array<int, MAXDIM> elad{};
};

struct MemArray {
    Chars<4> OPER;  // "mw" or "aw"; "aw" once the data are reused
    int MEMENT = 0;  // the header-table entry of the array
    int ND = 0;      // number of dimensions, as the reader gave it
    bool SETINF = false;  // the array carries set and element information
    int NHDSUB = 0;       // entries the sub-commands see (NHDTAB, +1 while adding)
    std::array<int, MAXDIM> SAVSIZ{};                    // NEWSIZ of MEMENT when the loop was (re-)entered
    std::array<int, MAXDIM> SIZES = ALL_ONES;  // sizes of the data as read
    Chars<2> DATTP;   // type of the data as read
    char SOURCE = ' ';  // t terminal, f text file, o old file, h other header array file
    bool EXTOPN = false;  // another header array file is open on EXTUN
    MemSets sets;
};

}  // namespace zv
