// Reading one array of a header array file into the work arrays.
#pragma once

#include <span>

#include "editor/workarrays.h"
#include "runctl/fixtext.h"

namespace zv {

// TVRDH: reads the array `header` from the open header array file on `unit`.
//   chtype     'e' exact type, 'c' compatible kind, 'n' any type
//   sizeCheck  0: sizes taken from the file; else checked against `sizes`
//   dtype      the data type expected (2 characters; set when chtype is 'n')
//   lmdim      must be 7; `sizes` holds 7 sizes (in and out)
//   longName   70 characters, out
//   ndim       number of dimensions (in and out)
//   intst, realst, charst: start positions; 1 reads into the main work
//              array of the kind (growing it), 2 or more into the
//              modifying-data array (never grown)
//   setInfo    read the set information and element names of an RE array
//   dimflag .. elad: the set record's fields (written only for an RE array
//              whose set information was read); lists of ddset entries
//   found      the header is on the file; read: the data were read
void TVRDH(ArrayMod& am, int unit, ChView header, char chtype, int sizeCheck, ChRef dtype, int lmdim,
           std::span<int> sizes, ChRef longName, int& ndim, int intst, int realst, int charst, bool setInfo,
           bool& dimflag, int& acdim, ChRef coef, bool& elflag, int ddset, ChList setnames, std::span<int> setno,
           ChList stelst, std::span<int> elnum, std::span<int> elad, bool& found, bool& read, ChRef err);

}  // namespace zv
