#include "runctl/filenames.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>

#include "platform/iostat.h"
#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/numtext.h"

namespace zv {

namespace {

// Letters, digits and . \ : _ - ~, and "/" so that names may carry folders
// on systems whose path separator it is.
constexpr bool legalNameChar(char c) noexcept {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '\\' || c == ':' || c == '_' || c == '-' || c == '~' || c == '/';
}

struct SuffixRow {
    std::string_view code;
    std::string_view suffix;
};

constexpr std::array<SuffixRow, 46> kSuffixes{{
    {"sln", ".sl4"}, {"eq", ".eq4"},  {"env", ".en4"}, {"lu", ".lu4"},  {"rhs", ".rh4"}, {"lhs", ".lh4"},
    {"sbt", ".sbt"}, {"stp", ".st4"}, {"smd", ".d4t"}, {"woltan_print", ".pi5"},      {"for", ".for"},
    {"cdc", ".tbc"}, {"cds", ".tb7"}, {"csw", ".tb8"}, {"cmw", ".tbm"}, {"axs", ".axs"}, {"axt", ".axt"},
    {"gss", ".gss"}, {"gst", ".gst"}, {"exs", ".exs"}, {"log", ".log"}, {"tab", ".tab"}, {"inf", ".inf"},
    {"rec", ".tbr"}, {"inr", ".tb0"}, {"tbl", ".tbt"}, {"elt", ".tbe"}, {"cve", ".tb5"}, {"cnw", ".tb3"},
    {"bcv", ".bcv"}, {"cwk", ".cwk"}, {"swk", ".swk"}, {"pwk", ".pwk"}, {"ewk", ".ewk"}, {"uwk", ".uwk"},
    {"dwk", ".dwk"}, {"iwk", ".iwk"}, {"xac", ".xac"}, {"ud3", ".ud3"}, {"ud4", ".ud4"}, {"ud5", ".ud5"},
    {"ud6", ".ud6"}, {"ud7", ".ud7"}, {"ud8", ".ud8"}, {"ud9", ".ud9"}, {"inx", ".inx"},
}};

}  // namespace

int FNLEGL(ChView name, int maxlen, ChRef /*err*/) {
    const std::size_t limit = std::min<std::size_t>(name.size(), maxlen > 0 ? std::size_t(maxlen) : 0);
    std::size_t n = 0;
    while (n < limit && legalNameChar(name[n])) ++n;
    return int(n);
}

int illegalNameCharAt(ChView name) {
    std::size_t n = 0;
    while (n < name.size() && legalNameChar(name[n])) ++n;
    // Trailing blanks are the padding of a fixed-length name, never part of
    // it.
    if (name.sub(n).blank()) return -1;
    return int(n);
}

void QVSUF(ChView code, ChRef suffix, int& length, ChRef err) {
    length = 4;
    const std::string_view word = code.trimmed().sv();
    for (const SuffixRow& row : kSuffixes) {
        if (row.code == word) {
            suffix = ChView(row.suffix);
            return;
        }
    }
    raise(err, "E-Unknown codeword", "QVSUF");
}

void QVTMPN(ChView suffix, int unit, ChRef name, bool& opened, ChRef err) {
    opened = false;
    // "qvxxx" and the whole suffix, padded or cut to the name's length.
    std::string full = "qvxxx" + suffix.str();
    name = ChView(full);

    for (int i = 1; i <= 99; ++i) {
        Chars<20> digits;
        int k = 0;
        QVPITC(i, digits, k, err);
        if (passOn(err, "QVTMPN")) return;
        std::copy_n(digits.data(), k, full.begin() + (5 - k));
        name = ChView(full);

        // The name without the blanks that pad it, as the opener takes it.
        const int n = FNLEGL(name, int(name.size()), err);
        if (n == 0) break;
        // Creating the file claims the name: a second run in the same folder
        // moves on to the next number instead of sharing or deleting it.  The
        // unit keeps the file from its creation on: it is never opened again
        // by a name that someone else may have taken over by then.
        const std::string file(name.data(), std::size_t(n));
        const int ios = plat::openUnit(unit, file, plat::Access::Create, plat::Form::Formatted, 0);
        opened = ios == plat::IOS_OK;
        if (opened) return;
        if (ios != EEXIST) break;
    }
    // All taken, or the file system cannot make them: the plain stem.
    full.replace(0, 5, "qvxxx");
    name = ChView(full);
}

}  // namespace zv
