#include "editor/increase.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "editor/arrayshape.h"
#include "editor/talk.h"
#include "runctl/datatype.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/maxdim.h"
#include "runctl/numtext.h"
#include "runctl/runstate.h"
#include "runctl/sizedialog.h"

namespace zv {

namespace {

constexpr ChView ME = "TVIS";

using Sizes64 = std::array<std::int64_t, MAXDIM>;

// The strides of an array of these sizes (entryStrides).
Sizes64 stridesOf(std::span<const std::int64_t, MAXDIM> sizes) {
    Sizes64 strides{};
    entryStrides(sizes, ENTRY_LIMIT, strides);
    return strides;
}

// The 0-based offset of the run along dimension 1 that starts at the
// 0-based positions p (dimensions 2..7) under these strides.
std::int64_t runOffset(const Sizes64& p, const Sizes64& strides) {
    std::int64_t off = 0;
    for (int d = 1; d < MAXDIM; ++d) off += p[at(d)] * strides[at(d)];
    return off;
}

// Steps p (dimensions 2..7) to the next position under `sizes`, dimension 2
// fastest; false after the last one.
bool nextRun(Sizes64& p, std::span<const std::int64_t, MAXDIM> sizes) {
    for (int d = 1; d < MAXDIM; ++d) {
        if (++p[at(d)] < sizes[at(d)]) return true;
        p[at(d)] = 0;
    }
    return false;
}

// The same backwards from the last position; false after the first one.
bool previousRun(Sizes64& p, std::span<const std::int64_t, MAXDIM> sizes) {
    for (int d = 1; d < MAXDIM; ++d) {
        if (p[at(d)] > 0) {
            --p[at(d)];
            return true;
        }
        p[at(d)] = sizes[at(d)] - 1;
    }
    return false;
}

// The entries of dimensions from+1 to 7 (0 when one of them is 0).
std::int64_t product(std::span<const std::int64_t, MAXDIM> sizes, int from) {
    return entriesUpTo(sizes.subspan(at(from)), INT64_MAX / 2);
}

// The runs along dimension 1 move whole, from the last down to the first:
// no run moves to a lower position, so a run never lands on one that has
// not moved yet.  Then each run under the new sizes gets its new entries:
// the whole run when it lies beyond the old sizes in a higher dimension,
// else its tail beyond the old size of dimension 1.
template <class T>
void spread(std::span<T> data, std::span<const std::int64_t, MAXDIM> oldSizes,
            std::span<const std::int64_t, MAXDIM> newSizes) {
    const std::int64_t n1old = oldSizes[0], n1new = newSizes[0];
    const Sizes64 oldStrides = stridesOf(oldSizes), newStrides = stridesOf(newSizes);
    if (n1old > 0 && product(oldSizes, 1) > 0) {
        Sizes64 p{};
        for (int d = 1; d < MAXDIM; ++d) p[at(d)] = oldSizes[at(d)] - 1;
        do {
            const std::int64_t from = runOffset(p, oldStrides), to = runOffset(p, newStrides);
            if (to != from) std::memmove(&data[at(to)], &data[at(from)], at(n1old) * sizeof(T));
        } while (previousRun(p, oldSizes));
    }
    if (n1new <= 0 || product(newSizes, 1) <= 0) return;
    Sizes64 p{};
    do {
        bool beyond = false;
        for (int d = 1; d < MAXDIM; ++d) beyond = beyond || p[at(d)] >= oldSizes[at(d)];
        const std::int64_t off = runOffset(p, newStrides);
        const std::int64_t first = beyond ? 0 : n1old;
        std::fill(data.begin() + off + first, data.begin() + off + n1new, T{});
    } while (nextRun(p, newSizes));
}

class Increase : private Talk {
public:
    Increase(ArrayMod& am, int nd, std::span<int> sizes, ChView dattp, ChRef err)
        : Talk(err, ME), am_(am), nd_(nd), sizes_(sizes), dattp_(dattp) {}
    // True when the sizes were increased.
    bool run();

private:
    bool askExtra(bool& accepted);
    bool newSizesFit();
    bool roomForStrings(bool& possible);
    bool roomForNumbers(bool& possible);
    bool apply();
    bool report();
    bool sizeText(std::span<const int> sizes, ChRef text, int& len);

    ArrayMod& am_;
    int nd_;
    std::span<int> sizes_;
    ChView dattp_;
    char kind_ = ' ';
    bool fits_ = true;  // the new sizes can be counted at all
    std::array<int, MAXDIM> extra_{};
    std::array<int, MAXDIM> old_{};
    std::array<int, MAXDIM> new_{};
};

bool Increase::run() {
    kind_ = kindLetter(dataTypeOf(dattp_));
    if (kind_ == ' ') {
        raiseInternal(err_, ChView("E - Unexpected data type " + dattp_.str()), ME);
        return false;
    }
    const int dims = kind_ == 'r' ? nd_ : 2;
    if (dims < 1 || dims > MAXDIM || sizes_.size() < static_cast<std::size_t>(MAXDIM)) {
        raiseInternal(err_, "E-UNEXPECTED NUM OF DIMS", ME);
        return false;
    }
    nd_ = dims;
    bool recov = true;
    QVREC(recov, err_);
    if (passOn(err_, ME)) return false;
    for (;;) {
        std::copy_n(sizes_.begin(), MAXDIM, old_.begin());
        extra_.fill(0);
        bool accepted = false;
        if (!askExtra(accepted)) return false;
        if (!accepted) {
            if (!say("\\n RECOMMENCING SPECIFICATION OF SIZE INCREASE")) return false;
            continue;
        }
        fits_ = newSizesFit();
        bool possible = false;
        if (!(kind_ == 'c' ? roomForStrings(possible) : roomForNumbers(possible))) return false;
        if (possible) {
            if (apply()) report();
            return true;
        }
        if (!recov) {
            err_ = NONRECOVERY_ERROR;
            PERET(ME);
            return false;
        }
        if (!say("\\n Do you want to specify again the extra size?   (y/n)")) return false;
        Chars<1> answer;
        ANSCK(answer, "yn", err_);
        if (passOn(err_, ME)) return false;
        if (answer[0] == 'y') continue;
        QVTO1("\\n (Size not increased.)\\n%s", " (Continue with the program.)", 0, err_);
        passOn(err_, ME);
        return false;
    }
}

bool Increase::askExtra(bool& accepted) {
    accepted = true;
    if (kind_ == 'r') {
        QVMTDS(MAXDIM, nd_, old_, true, extra_, accepted, err_);
        return !passOn(err_, ME);
    }
    const bool strings = kind_ == 'c';
    QVTO1(strings ? ChView("\\n Please input the number of extra strings and the number\\n%s")
                  : ChView("\\n Please input the number of extra rows and the number\\n%s"),
          strings ? ChView("  of extra characters in each string.") : ChView("  of extra columns."), 0, err_);
    if (passOn(err_, ME)) return false;
    if (!say(strings ? ChView(" (All new strings and extra characters will be made blank.)")
                     : ChView(" (All new entries of the matrix will be set equal to zero.)")))
        return false;
    QVMSZE(0, 0, extra_[0], extra_[1], err_);
    return !passOn(err_, ME);
}

// Every new size must stay a 4-byte size of the file format, and the new
// total (for 1C the number of strings) within what the file routines and
// the readers of both programs address: an array past it could be written
// but never read back.  Checked before any memory is taken.  A string
// length past the format is left to the string-length check.
bool Increase::newSizesFit() {
    bool fit = true;
    for (int d = 0; d < MAXDIM; ++d) {
        const std::int64_t n = std::int64_t{old_[at(d)]} + (d < nd_ ? extra_[at(d)] : 0);
        fit = fit && (n <= INT_MAX || (kind_ == 'c' && d == 1));
        new_[at(d)] = static_cast<int>(std::min<std::int64_t>(n, INT_MAX));
    }
    if (!fit) return false;
    return (kind_ == 'c' ? std::int64_t{new_[0]} : entryCount(new_, nd_)) <= HIGHEST_LAST_POSITION;
}

bool Increase::roomForStrings(bool& possible) {
    possible = true;
    if (!fits_ || new_[0] > am_.MMCHAR) {
        const int held = capacityArg(am_.MMCHAR);
        bool ok = false;
        if (fits_) CHRINC(am_, std::int64_t{old_[0]} + 1, new_[0], ok, err_);
        if (passOn(err_, ME)) return false;
        if (!ok) {
            possible = false;
            if (!say2("\\n There is only room in memory for a maximum of",
                      "\\n  %i strings, so it is not possible\\n%s", "  to add this many strings.", " ", held))
                return false;
        }
    }
    if (new_[1] > WKCHAR_LENGTH) {
        possible = false;
        if (!say2("\\n The strings allocated in memory have", "\\n length %i so it is not possible\\n%s",
                  "  to add this many extra characters to each string.", " ", WKCHAR_LENGTH))
            return false;
    }
    return true;
}

bool Increase::roomForNumbers(bool& possible) {
    possible = true;
    std::int64_t& capacity = kind_ == 'i' ? am_.MMINT : am_.MMREAL;
    const std::int64_t needed = fits_ ? entryCount(new_, nd_) : 0;
    if (fits_ && needed <= capacity) return true;
    const int held = capacityArg(capacity);
    bool ok = false;
    if (!fits_)
        ok = false;
    else if (kind_ == 'i')
        INTINC(am_, entryCount(old_, nd_) + 1, needed, ok, err_);
    else
        RLINC(am_, entryCount(old_, nd_) + 1, needed, ok, err_);
    if (passOn(err_, ME)) return false;
    if (ok) return true;
    possible = false;
    return say2("\\n The array in memory has %i entries, and it is not\\n%s", "\\x",
                "  possible to add this many extra rows and columns.", " ", held);
}

bool Increase::apply() {
    if (kind_ == 'c') {
        ChList strings = am_.wkchar();
        for (int s = old_[0]; s < new_[0]; ++s) strings[at(s)].fill();
        if (new_[1] > old_[1])
            for (int s = 0; s < old_[0]; ++s) strings[at(s)].sub(at(old_[1]), at(new_[1] - old_[1])).fill();
    } else {
        Sizes64 from{}, to{};
        for (int d = 0; d < MAXDIM; ++d) {
            from[at(d)] = d < nd_ ? std::max(old_[at(d)], 0) : 1;
            to[at(d)] = d < nd_ ? std::max(new_[at(d)], 0) : 1;
        }
        if (kind_ == 'i')
            spread(std::span<int>(am_.intar.data(), at(am_.MMINT)), from, to);
        else
            spread(std::span<float>(am_.WKREAL.data(), at(am_.MMREAL)), from, to);
    }
    for (int d = 0; d < nd_; ++d) sizes_[at(d)] = new_[at(d)];
    return true;
}

bool Increase::sizeText(std::span<const int> sizes, ChRef text, int& len) {
    int nd = nd_;
    QVCXSZ(nd, sizes, text, len, err_);
    return !passOn(err_, ME);
}

bool Increase::report() {
    if (kind_ == 'c') {
        if (extra_[0] > 0 && !sayInts("\\n  (Added %i extra strings.)", "\\n  (The total number of strings is now %i.)",
                                      extra_[0], new_[0]))
            return false;
        if (extra_[1] > 0 && !sayInts("\\n  (Added %i extra characters to each string.)",
                                      "\\n  (Each string now has %i characters.)", extra_[1], new_[1]))
            return false;
        return say("\\n (All new characters have been set equal to a blank.)");
    }
    if (kind_ == 'i')
        return sayInts("\\n  (Added %i extra rows and %i extra columns.)", "\\x", extra_[0], extra_[1]) &&
               sayInts("  (The array now has %i rows and %i columns.)", "\\x", new_[0], new_[1]) &&
               say("\\n (The new entries have all been set equal to zero.)");
    Chars<40> before, after;
    int lb = 0, la = 0;
    return sizeText(old_, before, lb) && sizeText(new_, after, la) &&
           say2("\\n  (The original array was of size: %s.)", "\\n  (Its size has been increased to: %s.)",
                before.sub(0, at(lb)), after.sub(0, at(la))) &&
           say(" (The new entries have all been set equal to zero.)");
}

}  // namespace

void spreadToNewSizes(std::span<float> data, std::span<const std::int64_t, MAXDIM> oldSizes,
                      std::span<const std::int64_t, MAXDIM> newSizes) {
    spread(data, oldSizes, newSizes);
}

void spreadToNewSizes(std::span<int> data, std::span<const std::int64_t, MAXDIM> oldSizes,
                      std::span<const std::int64_t, MAXDIM> newSizes) {
    spread(data, oldSizes, newSizes);
}

void TVIS(ArrayMod& am, int lmdim, int nd, std::span<int> sizes, ChView dattp, bool& increased, ChRef err) {
    err.fill();
    increased = false;
    if (!lmdimIsMaxdim(lmdim, err, ME)) return;
    increased = Increase(am, nd, sizes, dattp, err).run();
}

}  // namespace zv
