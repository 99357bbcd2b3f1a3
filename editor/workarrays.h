// The work arrays (shared area arraymod): the one array in memory lives in
// the main work array of its type, entries numbered from 1:
//   intar   2I matrices, column by column             capacity MMINT
//   WKREAL  2R matrices, RL and RE arrays             capacity MMREAL
//   WKCHAR  1C arrays, one 200-character string each  capacity MMCHAR
//   STEL    element names (12 characters) of RE sets  capacity MMELE
// The modifying-data arrays WKIMOD, WKRMOD and WKCMOD live for one
// modification; DWORK for one display of a real array.  Each capacity always
// equals the number of entries allocated.  The four main arrays grow only
// through RLINC, INTINC, CHRINC and INCST; their entries are undefined until
// written (a file's amount-of-data line may ask for far more room than its
// values fill), and an array that was not read whole is never used.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "editor/workbuffer.h"
#include "runctl/fixtext.h"
#include "runctl/maxdim.h"

namespace zv {

constexpr int WKCHAR_LENGTH = 200;  // characters of each string in WKCHAR and WKCMOD

struct ArrayMod {
    WorkBuffer<int> intar;
    std::int64_t MMINT = 0;
    WorkBuffer<float> WKREAL;
    std::int64_t MMREAL = 0;
    WorkBuffer<char> WKCHAR;  // MMCHAR strings of WKCHAR_LENGTH characters
    std::int64_t MMCHAR = 0;
    WorkBuffer<char> STEL;  // MMELE names of SET_NAME_LENGTH characters
    std::int64_t MMELE = 0;

    std::vector<int> WKIMOD;
    std::int64_t MMIMOD = 0;
    std::vector<float> WKRMOD;
    std::int64_t MMRMOD = 0;
    std::vector<char> WKCMOD;
    std::int64_t MMCMOD = 0;
    std::vector<float> DWORK;
    std::int64_t MMDWRK = 0;

    // A test seam: when positive, an allocation that would bring the bytes
    // of the four main work arrays above this budget fails as if memory had
    // run out.
    std::int64_t budgetBytes = 0;

    ChList wkchar() { return ChList(WKCHAR.data(), WKCHAR_LENGTH, static_cast<std::size_t>(MMCHAR)); }
    ChList stel() { return ChList(STEL.data(), SET_NAME_LENGTH, static_cast<std::size_t>(MMELE)); }
    ChList wkcmod() { return ChList(WKCMOD.data(), WKCHAR_LENGTH, static_cast<std::size_t>(MMCMOD)); }
};

// A capacity as the library's int-sized arguments take it.
int capacityArg(std::int64_t capacity);

// Writes to `unit` the matrix (2I, 2R) or the strings (1C) held whole from
// entry 1 of the main work array of its type.  False, nothing written, for
// any other type: a real array of up to 7 dimensions is written with its set
// information, which only the caller has.
bool putWorkMatrix(ArrayMod& am, int unit, ChView header, ChView type, int rows, int cols, ChView longName,
                   ChRef err);

// The highest last position an array read into a work array may have: the
// file and text routines address the arrays with int-sized positions, and the
// capacity must stay above the last position.
constexpr std::int64_t HIGHEST_LAST_POSITION = std::int64_t(INT32_MAX) - 2;

// The number of values of an array with these sizes.  A size of 0 makes it
// 0; a negative size (a damaged file) or a count beyond HIGHEST_LAST_POSITION
// gives HIGHEST_LAST_POSITION + 1, so that the count never wraps round and
// such an array never fits.
std::int64_t valueCount(std::span<const int> sizes);

// The main program's allocation at start: the four main work arrays with
// `entries` entries each.  ok is false when memory could not be had.
void allocateWorkArrays(ArrayMod& am, std::int64_t entries, bool& ok);

// Growth: keep entries 1 to firstFree - 1, make room for `needed` entries
// (plus 100 spare).  ok is false when no memory could be had (error text
// blank); an error text is set on a deallocation failure.
void RLINC(ArrayMod& am, std::int64_t firstFree, std::int64_t needed, bool& ok, ChRef err);
void INTINC(ArrayMod& am, std::int64_t firstFree, std::int64_t needed, bool& ok, ChRef err);
void CHRINC(ArrayMod& am, std::int64_t firstFree, std::int64_t needed, bool& ok, ChRef err);
void INCST(ArrayMod& am, std::int64_t firstFree, std::int64_t needed, bool& ok, ChRef err);

// Room for `count` values of kind 'i', 'r' or 'c' (intar, WKREAL, WKCHAR)
// from position `start`, as the array readers need it: from 2 on in the
// modifying-data array of the kind, which is never grown; otherwise in the
// main work array, grown when it is too small (entries before `start` kept).
// fits is false when there is no room (a last position beyond
// HIGHEST_LAST_POSITION never fits); the error text is set only by a failed
// growth.
void roomInWorkArray(ArrayMod& am, char kind, std::int64_t start, std::int64_t count, bool& fits, ChRef err);

}  // namespace zv

namespace zv {

// The editor's own memory messages: "Unable to allocate sufficient memory."
// (allocation) or "Error deallocating memory.", then the allocator's status.
constexpr int ALLOCATION_FAILED = 1;  // the status reported for a failed allocation
void memoryMessage(bool allocation, int stat, ChRef err);

}  // namespace zv
