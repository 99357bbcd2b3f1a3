#include "viewer/headwidth.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "hafile/sets.h"
#include "runctl/datatype.h"
#include "runctl/errtext.h"
#include "runctl/maxdim.h"
#include "viewer/realread.h"
#include "viewer/viewrun.h"

namespace zv {

namespace {

// " ! The matrix " before the coefficient name.
constexpr int HEAD_LEAD = 14;
// Up to this length the whole head, pluses and all, is one line that fits
// the narrowest record (80); longer heads are broken after their arguments
// by the writer itself, and the second line is short.
constexpr int ONE_LINE_HEAD = 72;

int digits(int n) { return int(std::to_string(n).size()); }

// The set and element information of one array and the element names of
// its sets.
struct ArraySets {
    SetData sets;
    CharTable names{SET_NAME_LENGTH, 1};
};

// Errors are traced by the routines that find them and by the caller.
bool readSets(const ViewerRun& run, int k, std::span<int, MAXDIM> sizes, ArraySets& a, ChRef err) {
    RealArrayDetails det;
    Chars<70> longName;
    GRVDET(run.inUnit, run.tables.headers[std::size_t(k - 1)], sizes, longName, 1, a.sets, MAXDIM, det, err);
    if (isErr(err)) return false;
    a.names = CharTable(SET_NAME_LENGTH, std::size_t(std::max(det.tpstel, 1)));
    bool elflag = a.sets.elflag != 0;
    int nsets = 0;
    std::array<int, MAXDIM> setsizes{};
    RDHSEB(run.inUnit, sizes, true, a.sets.acdim, det.nblk, det.neltrd, det.enames, elflag, MAXDIM, a.sets.setnames,
           a.sets.setno, a.sets.kinds, a.sets.elnum, a.sets.elad, nsets, setsizes, int(a.names.count()), "MMELE",
           a.names.list(), det.tpstel, err);
    return !isErr(err);
}

// The widest item of positions `from` to `to` of a dimension: an element
// name in double quotes when its set has names, else the position.  The one
// element of a single-element dimension stands at its set's address.
int widestItem(const ArraySets& a, int set, int from, int to) {
    const auto s = std::size_t(set - 1);
    const char kind = a.sets.kinds[s][0];
    if (kind != 'k' && kind != 'e') return digits(to);
    const int first = kind == 'e' ? a.sets.elad[s] : a.sets.elad[s] + from - 1;
    int w = 0;
    for (int e = first; e <= first + (to - from); ++e)
        if (e >= 1 && std::size_t(e) <= a.names.count())
            w = std::max(w, 2 + int(a.names[std::size_t(e - 1)].trimmed().size()));
    return w;
}

// The first part of the widest head of the array: up to its arguments, as
// the submatrix writer lays them out (running dimensions "%1" and "%2",
// further ones at each of their positions, fixed ones at their element).
int widestHead(const ArraySets& a, std::span<const int, MAXDIM> sizes) {
    int lastLong = 0;
    for (int d = 1; d <= MAXDIM; ++d)
        if (sizes[std::size_t(d - 1)] > 1) lastLong = d;
    const int nd = std::max(lastLong, 1);
    int width = HEAD_LEAD + int(a.sets.coef.view().trimmed().size()) + 1 + nd;  // "(", separators, ")"
    int effective = 0;
    for (int d = 1; d <= nd; ++d) {
        const int size = sizes[std::size_t(d - 1)];
        const int set = a.sets.setno[std::size_t(d - 1)];
        if (set < 1 || set > MAXDIM) return 0;
        const int elnum = a.sets.elnum[std::size_t(d - 1)];
        if (size != 1) {
            if (effective++ < 2)
                width += 2;
            else
                width += widestItem(a, set, 1, size);
        } else if (elnum > 0) {
            width += widestItem(a, set, elnum, elnum);
        } else {
            width += int(a.sets.setnames[std::size_t(set - 1)].trimmed().size());
        }
    }
    return effective > 1 ? width : 0;
}

// Without reading anything: whether a head of the array could be longer
// than one line.  Heads are written with two effective dimensions or more,
// and no argument is wider than an element name in double quotes (the
// digits of a size are fewer).
bool mayOverflow(ChView componentName, std::span<const int, MAXDIM> sizes) {
    constexpr int WIDEST_ITEM = 14;
    int lastLong = 0, effective = 0;
    for (int d = 1; d <= MAXDIM; ++d) {
        if (sizes[std::size_t(d - 1)] > 1) lastLong = d;
        if (sizes[std::size_t(d - 1)] != 1) ++effective;
    }
    const int nd = std::max(lastLong, 1);
    const int coefficient = int(componentName.sv().find('('));
    return effective > 1 && HEAD_LEAD + coefficient + 1 + nd * (WIDEST_ITEM + 1) > ONE_LINE_HEAD;
}

}  // namespace

int longestSubmatrixHead(const ViewerRun& run, ChRef err) {
    const HeaderTables& t = run.tables;
    int longest = 0;
    for (int k = 1; k <= t.nhead; ++k) {
        const auto i = std::size_t(k - 1);
        // Only arrays with set and element information have arguments in
        // their component name and heads that name elements.
        if (t.output(k) || dataTypeOf(t.dataTypes[i]) != DataType::RealSets ||
            t.coefficients[i].sv().find('(') == std::string::npos)
            continue;
        std::array<int, MAXDIM> sizes{};
        std::copy_n(t.sizesOf(k).begin(), MAXDIM, sizes.begin());
        // An array with no entries (a size of 0 in any dimension) has no
        // submatrix, and so no head.
        if (std::any_of(sizes.begin(), sizes.end(), [](int s) { return s < 1; })) continue;
        if (!mayOverflow(t.coefficients[i], sizes)) continue;
        ArraySets a;
        if (!readSets(run, k, sizes, a, err)) return 0;
        if (!a.sets.hasElementSets()) continue;
        const int w = widestHead(a, sizes);
        if (w > ONE_LINE_HEAD) longest = std::max(longest, w);
    }
    return longest;
}

}  // namespace zv
