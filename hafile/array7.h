// Real arrays of up to 7 dimensions: data types "RL" (without set and element
// information) and "RE" (with it, see sets.h), always in full storage.
//
// An array of sizes N1..N7 (1 for a dimension it does not have) runs with
// dimension 1 fastest.  On the file it is the header record, the description
// record (n = 7), for "RE" the set record and element blocks, then its data
// records (integers 4 bytes, least significant byte first):
//   sizes record   code, NREC, 7, N1..N7                 (shortest prefix)
//   bounds record  code, NREC, first and last index of
//                  the block in each of the 7 dimensions  (shortest prefix)
//   values record  code, NREC, the block's values,
//                  dimension 1 fastest                    (4-byte prefix)
// a bounds and a values record for each block.  NREC counts the records
// still to come, this one included: T = 1 + 2 B for B blocks, down to 1.
//
// Record plan, for P = MMRECL - 4 values a block: m is the number of leading
// dimensions whose product does not exceed P.  When all 7 fit the array is
// one block.  Otherwise dimensions 1..m go whole into each block, dimension
// m+1 is cut into pieces of P div (N1..Nm) indices, and every index of the
// dimensions after it makes blocks of its own; blocks follow in the array's
// order.  A size of 0 after the cut dimension leaves no block: the array is
// its sizes record alone (NREC 1), which the readers take as an empty array.
//
// Memory forms:
//   declared array  extents d[0..6], the file's array placed from the start
//                   positions s[0..6] (1-based): element (i1..i7) of the
//                   file's array is element (s1-1+i1, ..., s7-1+i7); the
//                   span holds at least d1 x ... x d7 values.
//   vector          `dim` usable values; the array from position `start`
//                   (1-based) on, dimension 1 fastest.
// The direct-access form ("dir") has no file of its kind on this platform and
// is refused; "seq" is the form of every file.  Every routine takes the error
// text last.
#pragma once

#include <span>

#include "runctl/errtext.h"
#include "runctl/fixtext.h"
#include "runctl/maxdim.h"

namespace zv {

// Writes a whole array: header record, description record, for `withsets`
// ("RE") the set record and element blocks, then the data records with
// record length `mmrecl`, and with `echo` the report line.  Every argument is
// checked before the first byte is written.
void PUT7RE(int unit, ChView header, std::span<const float> array, std::span<const int, MAXDIM> d,
            std::span<const int, MAXDIM> s, std::span<const int, MAXDIM> sizes, bool withsets, bool dimflag, int acdim,
            ChView coef, bool elflag, int ddset, ChListView setnames, ChListView kinds, std::span<const int> elnum,
            std::span<const int> elad, int tpstel, ChListView stel, ChView longName, int mmrecl, bool echo, ChRef err);

// PUT7RE without set information: an "RL" array.
void PUT7R(int unit, ChView header, std::span<const float> array, std::span<const int, MAXDIM> d,
           std::span<const int, MAXDIM> s, std::span<const int, MAXDIM> sizes, ChView longName, int mmrecl, bool echo,
           ChRef err);

// Writes the data records of the array of `sizes` held in the declared array
// from `s` on.  `access` "seq"; `code` goes at the head of every record;
// `recno` belongs to the refused direct form.
void WR7RM(int unit, ChView access, ChView code, int recno, std::span<const int, MAXDIM> d,
           std::span<const float> array, std::span<const int, MAXDIM> s, std::span<const int, MAXDIM> sizes, int mmrecl,
           ChRef err);

// Reads the data records of one array into `vector` (dim usable values) from
// position `start`; `sizes` receives the array's sizes.  Every record must
// carry `code`.
// After the first block, blocks laid out as the writer's plan gives are taken
// in large transfers that compare only their framing and record heads
// (ExpectedBlocks in array7.cpp): a new check of the data records must be
// made there too.  The same holds for RD7RM.  The test `fuzz_both_paths`
// (tests/fuzz/bothpaths.cpp) holds this: it reads damaged files with the
// large transfers on and off and requires the same result.
void RD7RB1(int unit, ChView code, int dim, std::span<float> vector, int start, std::span<int, MAXDIM> sizes,
            ChRef err);

// RD7RB1 for an array whose description record gave the sizes `described`:
// a sizes record that gives others marks a damaged file, refused by the
// consistency check "E 3 510" before any value is read.  The readers of an
// array found by its header read its data this way.
void RD7RB1(int unit, ChView code, int dim, std::span<float> vector, int start, std::span<const int, MAXDIM> described,
            std::span<int, MAXDIM> sizes, ChRef err);

// Reads the data records of one array into the declared array from `s` on.
void RD7RM(int unit, ChView access, ChView code, int recno, std::span<const int, MAXDIM> d, std::span<float> array,
           std::span<const int, MAXDIM> s, std::span<int, MAXDIM> sizes, ChRef err);

// RD7RM with the sizes of the description record, checked as RD7RB1 does.
void RD7RM(int unit, ChView access, ChView code, int recno, std::span<const int, MAXDIM> d, std::span<float> array,
           std::span<const int, MAXDIM> s, std::span<const int, MAXDIM> described, std::span<int, MAXDIM> sizes,
           ChRef err);

// Finds the real array `header` ("RL", "RE" or "2R"), checks that its sizes
// are `expect` up to dimensions of size 1, and reads it into the declared
// array from `s` on in the shape of `expect`, through the work vector `dwork`
// (dwsize usable values from dwstart) when the shapes differ.  `longName` (70
// characters) receives the long name; for "RE" the set and element
// information is read as RDHASE reads it (with `readall`).
void FGR7CE(int unit, ChView header, std::span<float> array, std::span<const int, MAXDIM> d,
            std::span<const int, MAXDIM> s, std::span<const int, MAXDIM> expect, bool echo, ChRef longName,
            bool readall, bool& dimflag, int& acdim, ChRef coef, bool& elflag, int ddset, ChList setnames,
            std::span<int> setno, ChList kinds, std::span<int> elnum, std::span<int> elad, int mmel, ChView parname,
            ChList stel, int dwsize, std::span<float> dwork, int dwstart, ChRef err);

// FGR7CE without set information (that of an "RE" array is skipped).
void FGTR7C(int unit, ChView header, std::span<float> array, std::span<const int, MAXDIM> d,
            std::span<const int, MAXDIM> s, std::span<const int, MAXDIM> expect, bool echo, ChRef longName, int dwsize,
            std::span<float> dwork, int dwstart, ChRef err);

// The report line after an array was read (act "r") or written ("w"), of
// reals (type "r") or integers ("i"): "(Read real array, size 3x4x2.)", with
// `hdrflag` ", header 'ABCD'" before ".)".  Written unless the array echo is
// off; `ndim` sizes are given, the rest count as 1.
void RPRWHS(ChView act, ChView type, int ndim, std::span<const int> sizes, bool hdrflag, ChView header, int maxlen,
            ChRef err);

}  // namespace zv
