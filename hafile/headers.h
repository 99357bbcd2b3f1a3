// Listing the arrays of a header array file, keeping header lists in header
// order and checking them for duplicates.
//
// Header order: each character has a rank by its place in
//     " 0123456789AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz"
// (blank 1 ... "z" 63, every other character 64); the key of a text is its
// ranks read as digits in base 65, leftmost most significant (HDSKEY).  The
// sorts are an insertion sort over these keys with a tie-break on the bytes
// of headers of equal key; the relation is not a total order, so the result
// is that of the insertion sort and of no other sort.
//
// The header-lister tables are parallel tables of `capacity` rows supplied by
// the caller; rows are 1-based as everywhere in the library:
//   headers          4 characters
//   dataTypes        2 characters
//   sizes            `capacity` rows of D integers, row after row: the sizes
//                    of row i are sizes[(i-1)*D] .. sizes[(i-1)*D + D-1]
//   longNames        70 characters
//   componentNames   any width (both programs use 120): blank but for "RE"
//                    arrays, which get the coefficient name or the component
//                    name built by GRVCNM, which must be shorter than the
//                    width
//   elementCounts    1 but for "RE" arrays with element information, which
//                    get the number of element names their set record needs
// Every table must hold at least `capacity` rows.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "runctl/fixtext.h"

namespace zv {

// Scans the file from its start and lists its arrays from row firstRow on;
// lastRow receives the row of the last array listed (firstRow - 1 when
// none).  `all` false leaves out the reserved arrays (header "XX" in either
// case).  `check` refuses duplicate headers among rows 1 to lastRow
// ("E-DUPLICATE HEADERS FOUND", after the warning block of DUPHD); `sort`
// then puts rows 1 to lastRow into header order (D at most 7).  More arrays
// than the capacity is the parameter error naming `parameterName`.
// `separator` (1 character) separates the arguments of component names.
// After success the file is rewound.
void LSTHDS(int unit, int capacity, ChView parameterName, ChList headers, int firstRow, int& lastRow,
            ChList dataTypes, std::span<int> sizes, int D, ChList longNames, bool sort, bool all, bool check,
            ChList componentNames, std::span<int> elementCounts, ChView separator, ChRef err);

// Lists the header of every array of the file (reserved ones included) into
// headers 1 to count, refuses duplicates ("E-DUPLICATE HEADERS FOUND") and
// sorts them.  Headers must be 4 characters.  The file is left rewound.
void LISTHD(int unit, int capacity, ChView parameterName, ChList headers, int& count, ChRef err);

// Checks headers 1 to count for two that are equal apart from the case of
// letters.  When there are any, writes the warning block with the positions
// of each group, counts one warning and returns "W-Duplicate headers".
void DUPHD(int capacity, int count, ChListView headers, bool& noDuplicates, ChRef err);

// Sorts rows 1 to count of the header-lister tables into header order,
// moving the cells of each row together.  D at most 7.
void STHSAN(int capacity, ChList headers, int count, ChList dataTypes, std::span<int> sizes, int D,
            ChList longNames, ChList componentNames, std::span<int> elementCounts, ChRef err);

// Sorts headers 1 to count (4 characters each) into header order.
void STHDAN(int capacity, ChList headers, int count, ChRef err);

// The sort key of a text.  Keys are exact for texts of up to 10 characters
// (the key of m characters is below 65^m); longer texts are keyed by their
// first 10 characters.
std::int64_t HDSKEY(ChView text);

// Builds the component name of an array with set and element information:
// the coefficient name without trailing blanks, then, when there are
// arguments, "(", each argument followed by the separator and ")" after the
// last.  An argument is the name of its set when its element number is 0;
// for kind 'e' a double quote, the next single element name, a double quote,
// a colon and the set name; otherwise its element number in digits.
//   setOfArg[k]     1-based index of argument k's set into setNames
//   kindOfArg[k]    the kind letter of argument k (first character)
//   elementOfArg[k] the element number of argument k
// The tables must hold at least nArgs entries (nArgs <= maxDims).  The name
// must be shorter than the componentName field; a longer one is the internal
// error "E - CNMSTR too small".  length receives the length of the name.
void GRVCNM(int nArgs, ChView coefficientName, ChListView singleElementNames, int maxDims, ChListView setNames,
            std::span<const int> setOfArg, ChListView kindOfArg, std::span<const int> elementOfArg, ChView separator,
            ChRef componentName, int& length, ChRef err);

namespace ha {

// Collects the header of every array of the file (reserved ones included)
// into a list that grows as needed, 4 characters per header, and checks them
// for duplicates as LISTHD does, with its messages and error texts.  There
// is no capacity to exceed and the headers are left in file order.  The file
// is left rewound.
void listCheckHeaders(int unit, std::vector<char>& headers, int& count, ChRef err);

}  // namespace ha

}  // namespace zv
