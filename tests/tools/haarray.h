// Shared pieces of the header array test tools (hamake, hacopy, hadump):
// opening files on pool units, listing a file's arrays and reading or writing
// one whole array of any data type through the library's typed routines.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runctl/fixtext.h"
#include "runctl/maxdim.h"

namespace zvtool {

using zv::MAXDIM;
constexpr std::size_t SET_NAME = 12;

// One row of the listing of a file, in file order.
struct ListedArray {
    zv::Chars<4> header;
    zv::Chars<2> type;
    std::array<int, MAXDIM> sizes{};
};

// A whole array as read from a file.
struct HaArray {
    zv::Chars<4> header;
    zv::Chars<2> type;
    zv::Chars<70> longName;
    std::array<int, MAXDIM> sizes{1, 1, 1, 1, 1, 1, 1};
    // "1C": `number` strings of `length` characters, one after another.
    int number = 0;
    int length = 0;
    std::vector<char> strings;
    // "2I"
    std::vector<int> ints;
    // "2R", "RL", "RE": the values, dimension 1 fastest.
    std::vector<float> reals;
    // "RL" only, for damaged test files: sizes that the description record
    // gives instead of `sizes`, which the data records keep.
    std::optional<std::array<int, MAXDIM>> described;
    // "RE": the set and element information as the readers return it.
    bool dimflag = false;
    bool elflag = false;
    int acdim = 0;
    zv::Chars<SET_NAME> coef;
    zv::CharTable setnames{SET_NAME, MAXDIM};
    zv::CharTable kinds{1, MAXDIM};
    std::array<int, MAXDIM> elnum{};
    std::array<int, MAXDIM> elad{};
    int tpstel = 0;
    zv::CharTable stel{SET_NAME, 1};
};

// Opens a file on a new pool unit ("old" or "new", unformatted); returns the
// unit, or 0 with err set.
int openFile(const std::string& name, zv::ChView status, zv::ChRef err);

// Lists the arrays of the file (HAHMA for the count, then LSTHDS with the
// duplicate check), in file order.
void listArrays(int unit, std::vector<ListedArray>& arrays, zv::ChRef err);

// Reads the whole array of the listed row through the reader of its type.
void readArray(int unit, const ListedArray& row, HaArray& a, zv::ChRef err);

// Writes the array through the writer of its type ("XXHS" of 60-character
// lines through WRHIST).
void writeArray(int unit, const HaArray& a, zv::ChRef err);

// Product of the sizes (0 when one is 0, wherever it stands), or -1 when one
// is negative or the product exceeds `cap`.
std::int64_t valueCount(const std::array<int, MAXDIM>& sizes, std::int64_t cap);

}  // namespace zvtool
