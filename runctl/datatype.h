// The data types of arrays: the 2-character codes that the description record
// of every header array file holds, and two more that only the editor uses
// while it does not yet know which of them an array read from text will be.
//   "2I"  integer matrix               IntMatrix
//   "2R"  real matrix                  RealMatrix
//   "RL"  real array of up to 7 dims   Real
//   "RE"  the same with set and element information   RealSets
//   "1C"  character strings            Strings
//   "WR"  reals whose dimensions come with their sizes (editor)   AnyReal
//   "DK"  a type not known until the data are read (editor)       Unknown
// A code is matched with its exact characters; trailing blanks do not count.
// The codes are written from the enum, so a file holds what it read.
#pragma once

#include "fixtext.h"

namespace zv {

enum class DataType { IntMatrix, RealMatrix, Real, RealSets, Strings, AnyReal, Unknown, Bad };

DataType dataTypeOf(ChView code);

// The code of a type ("  " for Bad).
ChView dataTypeCode(DataType t);

// The three real types of a file ("2R", "RL", "RE"); not AnyReal.
constexpr bool isReal(DataType t) {
    return t == DataType::RealMatrix || t == DataType::Real || t == DataType::RealSets;
}

// The types whose description has 7 sizes ("RL", "RE").
constexpr bool isSevenD(DataType t) {
    return t == DataType::Real || t == DataType::RealSets;
}

// The types a file holds as matrices, with 2 sizes ("2I", "2R", "1C").
constexpr bool isMatrix(DataType t) {
    return t == DataType::IntMatrix || t == DataType::RealMatrix || t == DataType::Strings;
}

// The letter of the text data layer for the kind of values of a file's
// type: 'i' for "2I", 'r' for "2R", "RL" and "RE", 'c' for "1C", a blank
// for any other (AnyReal too: its caller says what it means there).
constexpr char kindLetter(DataType t) {
    if (t == DataType::IntMatrix) return 'i';
    if (isReal(t)) return 'r';
    if (t == DataType::Strings) return 'c';
    return ' ';
}

}  // namespace zv
