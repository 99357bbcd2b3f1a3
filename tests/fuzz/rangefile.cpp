#include "rangefile.h"

#include "fuzzcommon.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "hafile/array7.h"
#include "hafile/chararray.h"
#include "hafile/layout.h"
#include "hafile/matrix.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/runstart.h"

namespace zvfuzz {

namespace {

using namespace zv;
using Sizes = std::array<int, 7>;

constexpr ChView ROUTINE = "RANGES";
constexpr int WIDTH = 80;  // the harness's cell width: the longest string it reads

// The first record of every array holds plain values only, and the later
// records the extremes: a reader takes the first record itself and the
// later ones in large transfers, so a check of the values that one path
// alone makes fires on that path alone, and the two reads differ.  (Were
// the extremes in the first record too, such a check would refuse the
// array at its first record on both paths alike.)

// A column of 5 plain integers, then columns of 5 that each hold the
// extremes, both sides of -2^30 and a small value: every record after the
// first (a column a record) carries all kinds.
std::vector<int> rangeInts(int cols) {
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    constexpr int p30 = 1 << 30;
    std::vector<int> v{1, 2, 3, 4, 5};
    for (int c = 1; c < cols; ++c) {
        const int more[] = {lo + c, -p30 - 1 - c, hi - c, c - 2, -p30 + c};
        v.insert(v.end(), std::begin(more), std::end(more));
    }
    return v;
}

// Values in a real array's first record: as many as its longest first
// record holds (below).
constexpr std::size_t PLAIN_REALS = 5;

// PLAIN_REALS plain reals, then reals of every kind, over and over: the
// largest and smallest normal, subnormal ones, both zeros, big and tiny
// values and some plain ones, in an order that puts a few kinds into every
// record of two to five values.
std::vector<float> rangeReals(std::size_t n) {
    using L = std::numeric_limits<float>;
    const float kinds[] = {L::max(),      -0.0f,        L::denorm_min(), 1e30f,     -L::min(),     0.0f,
                           -L::max(),     L::min(),     -1e-30f,         0.1f,      -L::denorm_min(), 3.0e38f,
                           0x1p-130f,     -2.5f,        16777216.0f,     -1e-38f,   1.0f / 3.0f,   -3.0e38f};
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = i < PLAIN_REALS ? 1.5f * float(i + 1) : kinds[(i - PLAIN_REALS) % std::size(kinds)];
    return v;
}

CharTable table(std::size_t width, const std::vector<std::string>& list) {
    CharTable t(width, list.size());
    for (std::size_t i = 0; i < list.size(); ++i) t[i] = ChView(list[i]);
    return t;
}

// Two plain strings (the first record), then strings of the full width and
// blank ones, from the first character to the last.
CharTable rangeStrings() {
    std::string printable;
    for (char c = ' '; c <= '~'; ++c) printable.push_back(c);
    return table(WIDTH, {
                            "plain",
                            "text",
                            printable.substr(1, WIDTH),
                            std::string(WIDTH, ' '),
                            std::string(WIDTH - 1, ' ') + "z",
                            "A" + std::string(WIDTH - 1, ' '),
                            std::string(WIDTH, '~'),
                            printable.substr(printable.size() - WIDTH),
                            " ",
                        });
}

void matrices(int unit, ChRef err) {
    const std::vector<int> ints = rangeInts(5);
    ha::writeArrayHead(unit, "IRNG", "2I", Chars<70>("integers 5 x 5, a column a record"), std::array{5, 5}, ROUTINE,
                       err);
    if (!isErr(err)) XW1I2B(unit, 25, ints, 1, 5, 5, 5 + 9, ha::BLANK_CODE, err);
    if (isErr(err)) return;
    const std::vector<float> reals = rangeReals(24);
    ha::writeArrayHead(unit, "RRNG", "2R", Chars<70>("reals 6 x 4, two values a record"), std::array{6, 4}, ROUTINE,
                       err);
    if (!isErr(err)) XW1R2B(unit, 24, reals, 1, 6, 4, 2 + 9, ha::BLANK_CODE, err);
}

// "RL", then "RE" with element names and without, each 3 x 2 x 3 in blocks
// of `mmrecl` - 4 values (5, 2 and 3: PLAIN_REALS covers the first block of
// each).
void arrays(int unit, ChRef err) {
    const Sizes n{3, 2, 3, 1, 1, 1, 1}, one{1, 1, 1, 1, 1, 1, 1};
    const std::vector<float> v = rangeReals(18);
    PUT7R(unit, "LRNG", v, n, one, n, "reals 3 x 2 x 3 without sets", 5 + 4, false, err);
    if (isErr(err)) return;
    const CharTable sets = table(12, {"COM", "REG", "COM"}), kinds = table(1, {"k", "k", "k"});
    const CharTable stel = table(12, {"a", "manufactures", " ", "n", "SOUTH-WEST-12"});
    const std::array<int, 7> elnum{}, elad{1, 4, 1, 0, 0, 0, 0};
    PUT7RE(unit, "ERNG", v, n, one, n, true, true, 3, "FLOWS", true, 7, sets.view(), kinds.view(), elnum, elad, 5,
           stel.view(), "reals 3 x 2 x 3 with sets and element names", 2 + 4, false, err);
    if (isErr(err)) return;
    const std::array<int, 7> none{};
    PUT7RE(unit, "NRNG", v, n, one, n, true, false, 3, "FLOWS", false, 7, sets.view(), kinds.view(), none, none, 0,
           stel.view(), "reals 3 x 2 x 3 with sets, no element names", 3 + 4, false, err);
}

void strings(int unit, ChRef err) {
    const CharTable s = rangeStrings();
    const int number = static_cast<int>(s.count());
    ha::writeArrayHead(unit, "CRNG", "1C", Chars<70>("strings of 80 characters, two a record"),
                       std::array{number, WIDTH}, ROUTINE, err);
    if (!isErr(err)) XMPWCB(unit, number, s.view(), 1, number, WIDTH, 4 + 2 * WIDTH, ha::BLANK_CODE, err);
}

}  // namespace

bool writeRangeFile(const std::string& path, std::string& problem) {
    setUp();
    ErrText err;
    setStartValues(ROUTINE, err);
    const int unit = isErr(err) ? 0 : openUnit(path, "new", "unformatted");
    if (unit != 0) {
        matrices(unit, err);
        if (!isErr(err)) arrays(unit, err);
        if (!isErr(err)) strings(unit, err);
        if (!isErr(err)) {
            CLSEQ(unit, "keep", err);
        } else {
            ErrText local;
            CLSEQ(unit, "delete", local);
        }
    }
    const bool ok = unit != 0 && !isErr(err);
    problem = unit == 0 ? "the file did not open" : std::string(err.sv());
    setUp();
    return ok;
}

}  // namespace zvfuzz
