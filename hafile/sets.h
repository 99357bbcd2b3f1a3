// Set and element information of real arrays of data type "RE".
//
// Between the description record and the data records of an "RE" array
// stand one set record and then the element blocks it announces.
//
// Set record (4-byte length prefix; integers and logicals 4 bytes, least
// significant byte first; logicals written 1 or 0, true when their lowest
// byte is not 0):
//   0   4        code, four blanks
//   4   4        number of element blocks that follow
//   8   4        dimensions flag: every size beyond ACDIM is at most 1
//   12  4        ACDIM, the dimensions that carry set information (0..7)
//   16  12       coefficient name
//   28  4        element flag: kinds, element numbers and element blocks used
//   32  12 each  ACDIM set names
//   then         ACDIM kind letters: "k" names stored in an element block,
//                "e" one element whose name is in this record, "u" no names
//   then         ACDIM element numbers
//   then         NELTRD, the number of kind "e" dimensions, and their NELTRD
//                element names, 12 characters each
// The record is 36 + 17 ACDIM + 12 NELTRD bytes long.
//
// Element blocks: one character block (see chararray.h) of 12-character names
// for each kind "k" dimension, in dimension order, whose set name (compared
// without regard to case) no earlier kind "k" dimension has.  A set shared by
// two dimensions is stored once, with its first dimension.  With the element
// flag off the record announces no blocks and NELTRD is 0.
//
// The element table STEL (the caller's list of 12-character names) receives
// the names of each stored set in turn and one name for each kind "e"
// dimension, in dimension order; ELAD(i) is the position (1-based) of
// dimension i's first name there (0 for kind "u"), and setno(i) the first
// dimension with the same kind "k" set.
//
// Per-dimension lists (setnames, kinds, setno, elnum, ELAD, enames) hold DDSET
// entries, DDSET at least 7 wherever the whole record is read.  Kind letters
// are lists of 1-character entries.  Every routine takes the error text last.
#pragma once

#include <cstdint>
#include <span>

#include "runctl/errtext.h"
#include "runctl/fixtext.h"
#include "runctl/maxdim.h"

namespace zv {

// A logical as stored: true (1) exactly when its lowest byte is not 0.
void LOGNRM(std::int32_t& flag);

// Reads set information in one of four modes:
//   't'  the block count of the set record (nblk); the file is left after it;
//   'b'  skips nblk element blocks; the file is left at the first data record;
//   'T'  the whole set record: every field is an output, and tpstel receives
//        the number of names mode 'B' will put into the element table;
//   'B'  reads the element blocks into stel (capacity mmel, reported as
//        parname), with the fields as mode 'T' returned them as inputs.
// `sizes` are the array's seven sizes.
void RDHSE(int unit, std::span<const int, MAXDIM> sizes, char mode, bool& dimflag, int& acdim, ChRef coef, int& nblk,
           int& neltrd, ChList enames, bool& elflag, int ddset, ChList setnames, std::span<int> setno, ChList kinds,
           std::span<int> elnum, std::span<int> elad, int& nsets, std::span<int> setsizes, int mmel, ChView parname,
           ChList stel, int& tpstel, ChRef err);

// RDHSE in mode 'T' (readall) or 't'.
void RDHSET(int unit, std::span<const int, MAXDIM> sizes, bool readall, bool& dimflag, int& acdim, ChRef coef,
            int& nblk, int& neltrd, ChList enames, bool& elflag, int ddset, ChList setnames, std::span<int> setno,
            ChList kinds, std::span<int> elnum, int& tpstel, ChRef err);

// RDHSE in mode 'B' (readall) or 'b'.
void RDHSEB(int unit, std::span<const int, MAXDIM> sizes, bool readall, int& acdim, int& nblk, int& neltrd,
            ChList enames, bool& elflag, int ddset, ChList setnames, std::span<int> setno, ChList kinds,
            std::span<int> elnum, std::span<int> elad, int& nsets, std::span<int> setsizes, int mmel, ChView parname,
            ChList stel, int& tpstel, ChRef err);

// RDHSET, then (when it succeeded) RDHSEB, both with `readall`.
void RDHASE(int unit, std::span<const int, MAXDIM> sizes, bool readall, bool& dimflag, int& acdim, ChRef coef,
            bool& elflag, int ddset, ChList setnames, std::span<int> setno, ChList kinds, std::span<int> elnum,
            std::span<int> elad, int& nsets, std::span<int> setsizes, int mmel, ChView parname, ChList stel,
            int& tpstel, ChRef err);

namespace ha {

// The set information of an "RE" array about to be written (as PUT7RE takes
// it).  Per-dimension lists hold ddset entries; elad gives, for each kind "k"
// dimension, the position in stel of the first name of its set and, for each
// kind "e" dimension, the position of its single name; tpstel names of stel
// are in use.
struct SetInfoOut {
    bool dimflag = false;
    int acdim = 0;
    ChView coef;
    bool elflag = false;
    int ddset = 0;
    ChListView setnames{nullptr, 0, 0};
    ChListView kinds{nullptr, 0, 0};
    std::span<const int> elnum;
    std::span<const int> elad;
    int tpstel = 0;
    ChListView stel{nullptr, 0, 0};
};

// Checks the set information against the array's sizes before anything of
// the array is written; an error is reported under `routine`.
bool checkSetInfo(const SetInfoOut& s, std::span<const int, MAXDIM> sizes, ChView routine, ChRef err);

// Writes the set record and the element blocks (the information was checked
// with checkSetInfo); element blocks use the record length `mmrlch`.
void writeSetInfo(int unit, const SetInfoOut& s, std::span<const int, MAXDIM> sizes, int mmrlch, ChView routine,
                  ChRef err);

}  // namespace ha

}  // namespace zv
