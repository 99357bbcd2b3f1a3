// Shared pieces of the array readers and writers: the report of a failed
// record read, consistency checks on 64-bit values, and the report line
// written after an array was read or written.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <span>

#include "runctl/fixtext.h"
#include "runctl/maxdim.h"

namespace zv::ha {

// The reaction of every record reader to a failed read (ios != 0): the
// message of the end of file (-1) or of the read error, then the error text
// "E--END OF FILE DURING READ" or "E--READ ERROR" with the trace under
// `routine`.  An end of file met inside a record adds a line that names the
// file as damaged (damagedFileLine).  When the message itself cannot be
// written, the formatter's error is returned with a plain trace line.
void recordReadFailure(int unit, int ios, ChView routine, ChRef err);

// "\n The file '<name>' ends inside a record: it is damaged." for the file
// on the unit; a failure to write it gets a trace line under `routine`.
void damagedFileLine(int unit, ChView routine, ChRef err);

// A read error of the scans and description reads: `first` (a message text
// with the unit for %i), "\n     (IOSTAT value is %i.)", for a file cut
// inside a record a line naming the damaged file, then "E--READ ERROR" with
// the trace under `routine`.
void readError(ChView first, int unit, int ios, ChView routine, ChRef err);

// A 64-bit value brought into the range of a message value.
constexpr int clampInt(std::int64_t v) noexcept {
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}

// Consistency checks (TSTLEI / TSTEQI) on values that may exceed an int.  On
// failure the check's message is written, err holds the expanded code, the
// trace with the message is written under `routine` and true is returned.
bool failLE(std::int64_t a, std::int64_t b, ChView code, ChView routine, ChRef err);
bool failEQ(std::int64_t a, std::int64_t b, ChView code, ChView routine, ChRef err);

// The description record of an array found by its header.
struct ArrayDescription {
    Chars<2> dataType;
    Chars<4> storage;
    int ndim = 0;
    std::array<int, MAXDIM> sizes = ALL_ONES;  // sizes beyond n stay 1
};

// The sizes of a description record, checked before anything is taken from
// them: for "RL" and "RE" every one of `sizes` at least 0, for the other
// types the first two (the string length of "1C" at least 1).  A failure
// writes "\n  ** Error reading array with header '<header>'.", "\n  **
// Unexpected size of data." and "   NELS(<k>) = <size>", and gives
// "E-UNEXPECTED SIZE OF DATA" with the trace under `routine`: such a file is
// damaged.  Returns true when the sizes are sound.
bool sizesSound(ChView header, ChView dataType, std::span<const int> sizes, ChView routine, ChRef err);

// The check made before storage is sized from a file's word: the records
// that follow an array's description (the file standing just after it) must
// have room on the file for what the description declares, with
// `elementNames` further element names of 12 characters still to come in
// element blocks.  The least they can take is counted: each string of a
// "1C" array at its length, each value 4 bytes, and the first record's
// fields that are certain; framing bytes are not counted, so files of any
// prefix form or the escaped form pass.  A file that is shorter is damaged:
// "\n The file '<name>' is too short to hold the array '<header>': it is
// damaged." and "E--END OF FILE DURING READ" under `routine`, before
// anything is read or allocated.  Returns true when the file can hold it.
bool fileHoldsArray(int unit, ChView header, ChView dataType, std::span<const int, MAXDIM> sizes,
                    std::int64_t elementNames, ChView routine, ChRef err);

// For a caller that sizes its storage before its reader looks for the
// array: finds the array of `header` as findArrayDescription does (errors
// and all), makes the check of fileHoldsArray and leaves the file at the
// array's header record, where the reader's search finds it at once.
bool checkArrayOnFile(int unit, ChView header, std::int64_t elementNames, ChView routine, ChRef err);

// The first steps of the readers of an array by header: a header of other
// than 4 characters is refused ("E-UNEXPECTED HEADER LENGTH"), the header is
// searched for with PS4BFS ("There is no header ..." and "E-HEADER NOT FOUND"
// when it is missing) and the description record that follows it is read
// with RDR2HA (7 dimensions at most), the long name into `longName` (70
// characters), its sizes are checked by sizesSound, and the file is
// checked to hold what the description declares (fileHoldsArray).  Errors
// are reported under `routine`; returns true when the description was read
// and is sound, the file then standing after it.
bool findArrayDescription(int unit, ChView header, ArrayDescription& desc, ChRef longName, ChView routine,
                          ChRef err);

// Headers of the library's own arrays ("XX" in either case) are read and
// written without a report line.
bool reservedHeader(ChView header) noexcept;

// The report line after a whole array was read or written: one message of
// the two texts, with the header for "%s" and the two numbers, written when
// the header is not reserved and the array echo is "on" or "local".
void reportArray(ChView header, ChView t1, ChView t2, int i1, int i2, ChRef err);

}  // namespace zv::ha
