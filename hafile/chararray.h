// Character arrays (data type "1C") and character blocks.
//
// A character block is the run of data records that holds a list of strings
// of one length L: the data records of a "1C" array and the element blocks of
// arrays with set information.  Each record (always with the 4-byte length
// prefix) holds
//     code (4 characters, four blanks), records still to come (this one
//     included), total strings of the block, strings in this record,
//     then the strings, L characters each.
// A writer puts (record length - 4) / W strings in a record, W being the cell
// width of its list (the entry length of the ChListView); readers follow the
// counts of each record.  A block of 0 strings is one record.
//
// Lists: `strings` holds the caller's cells; `capacity` is the number of
// cells the routine may use (at most strings.count()).  Positions (`first`)
// are 1-based.  Every routine takes the error text last.
#pragma once

#include "runctl/errtext.h"
#include "runctl/fixtext.h"

namespace zv {

// Writes strings first..first+number-1 of the list as the "1C" array
// `header`, strings of `length` characters (1 <= length <= cell width), with
// the long name fitted to 70 characters.  Record length "mmrlch".
void PUTCV(int unit, ChView header, ChListView strings, int capacity, int first, int number, int length,
           ChView longName, ChRef err);

// Reads the "1C" array `header` into the list from position `first` on; the
// file's array must hold exactly `number` strings of `length` characters.
// `longName` (70 characters) receives the array's long name.
void GETCVC(int unit, ChView header, ChList strings, int capacity, int first, int number, int length,
            ChRef longName, ChRef err);

// As GETCVC, taking the number of strings and their length from the file.
void GETCVN(int unit, ChView header, ChList strings, int capacity, int first, int& number, int& length,
            ChRef longName, ChRef err);

// Writes one character block of strings first..first+number-1, the first
// `length` characters of each, with the given record length and code.
void XMPWCB(int unit, int capacity, ChListView strings, int first, int number, int length, int recordLength,
            ChView code, ChRef err);

// Reads one character block into the list from position `first` on, taking
// `length` characters of each string; `total` receives the block's number of
// strings.  `parameterName` is reported when the list is too short.
// After the first record of the block, records laid out as the writer's plan
// gives are taken in large transfers that compare only their framing and
// record heads (readExpectedBlocks in chararray.cpp): a new check of the
// data records must be made there too.  The same holds for GETCVC, GETCVN
// and the element blocks of hafile/sets, which read through here.  The test
// `fuzz_both_paths` (tests/fuzz/bothpaths.cpp) holds this: it reads damaged
// files with the large transfers on and off and requires the same result.
void XMRCBD(int unit, int capacity, ChView parameterName, ChList strings, int first, int length, int& total,
            ChView code, ChRef err);

// Skips `blocks` character blocks, checking their codes and countdowns.
void SKARB(int unit, int blocks, ChView code, ChRef err);

}  // namespace zv
