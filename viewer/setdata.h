// The set data of a real array as the viewer's reader returns it and its
// writers use it: per dimension the first dimension with the same set
// (setno), the element number (0: the dimension runs over its set), the
// kind letter ("k" names stored, "e" one element named, "u" no names) and
// the element address (first name of its set in the element table).
#pragma once

#include <array>

#include "runctl/fixtext.h"
#include "runctl/maxdim.h"

namespace zv {

struct SetData {
    int dimflag = 0;
    int acdim = 0;
    Chars<SET_NAME_LENGTH> coef;
    int elflag = 0;
    CharTable setnames{SET_NAME_LENGTH, MAXDIM};
    std::array<int, MAXDIM> setno{};
    CharTable kinds{1, MAXDIM};
    std::array<int, MAXDIM> elnum{};
    std::array<int, MAXDIM> elad{};

    // An "RE" array with both set-record flags.
    bool hasElementSets() const { return dimflag != 0 && elflag != 0; }
};

}  // namespace zv
