#include "runctl/constants.h"

#include <array>
#include <string_view>

#include "runctl/errtext.h"

namespace zv {

namespace {

struct Constant {
    std::string_view key;
    int value;
};

constexpr std::array<Constant, 14> CONSTANTS{{
    {"ff", 12},                          // form feed
    {"mmrli", 8000},                     // record-length limit, integer matrices
    {"mmrlr", 8000},                     // record-length limit, real arrays
    {"mmrlch", 30000},                   // record-length limit, character data
    {"mmrdr", 200},
    {"tab", 9},                          // tab character
    {"page width", 80},                  // default page width of print files
    {"page length", 58},                 // default page length of print files
    {"chprl", 4},
    {"chpi", 4},
    {"machf", 6},
    {"mxrecl", 32000},                   // longest record of a formatted file
    {"max read length", 512},            // longest line read from a file
    {"case-sensitive file names", 0},
}};

constexpr ChView RELEASE = "<ZORVANT  Release 5.9.6 (test for Release 6)  21 June 1998>";

}  // namespace

void QVBNF1(ChView key, int& value, ChRef err) {
    const std::string_view k = key.trimmed().sv();
    for (const Constant& c : CONSTANTS) {
        if (c.key == k) {
            value = c.value;
            return;
        }
    }
    raiseInternal(err, "E-Unexpected key", "QVBNF1");
}

void QVRELS(ChRef release, ChRef /*err*/) { release = RELEASE; }

}  // namespace zv
