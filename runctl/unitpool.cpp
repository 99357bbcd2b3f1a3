#include "runctl/unitpool.h"

#include <array>
#include <string>

#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/numtext.h"
#include "runctl/textutil.h"

namespace zv {

namespace {

constexpr int kPoolSize = 40;

// QVUTAB: the pool numbers in hand-out order, their in-use flags and width
// tags.  Lives for the whole run; changed only here.
struct UnitPool {
    std::array<int, kPoolSize> number{};
    std::array<int, kPoolSize> inUse{};
    std::array<Chars<4>, kPoolSize> tag{};

    UnitPool() {
        int k = 0;
        for (int u = 1; u <= 4; ++u) number[k++] = u;
        for (int u = 7; u <= 42; ++u) number[k++] = u;
        // Tags start empty (all blank): nothing reads them before "new".
    }
};

UnitPool& pool() {
    static UnitPool p;
    return p;
}

// Hands an error of a callee on to the caller's text with the trace line.
bool failed(ChView local, ChRef err) {
    if (!isErr(local)) return false;
    err = local;
    PERET("QVUNIT");
    return true;
}

}  // namespace

void QVUNIT(ChRef action, int& unit, ChRef err) {
    UnitPool& p = pool();
    const ChView word = action.view().trimmed();

    if (word.sameAs("begin")) {
        p.inUse.fill(0);
        return;
    }
    if (word.sameAs("new")) {
        for (int k = 0; k < kPoolSize; ++k) {
            if (p.inUse[k] == 0) {
                p.inUse[k] = 1;
                p.tag[k] = "w80 ";
                unit = p.number[k];
                return;
            }
        }
        err = "E - No unit numbers left";
        PERET("QVUNIT");
        return;
    }

    const bool isEnd = word.sameAs("end");
    const bool isWidth = word.size() > 0 && word[0] == 'w';
    if (!isEnd && !isWidth) return;  // unknown actions do nothing

    // Callees report into a text of their own, so that their outcome is
    // judged apart from anything the caller's text already holds.
    ErrText local;
    bool found = false;
    int pos = 0;
    IARFD(unit, kPoolSize, p.number, 1, kPoolSize, found, pos, local);
    if (failed(local, err)) return;
    if (!found) {
        raise(err, "E - LUNIT does not exist", "QVUNIT");
        return;
    }
    const int k = pos - 1;

    if (isEnd) {
        p.inUse[k] = 0;
        return;
    }
    if (word.size() >= 2 && word[1] == '?') {
        action.fill();
        action = p.tag[k];
        return;
    }

    // "w" followed by the width in digits.
    int width = 0;
    QVCHTI(word.sub(1), width, local);
    if (failed(local, err)) return;
    if (width > WIDEST_LINE) {
        p.tag[k] = ChView("w" + std::to_string(WIDEST_LINE));
    } else if (word.size() == 1) {
        p.tag[k] = "w";
    } else {
        // The tag is built from the value, so that leading zeros ("w0080")
        // cannot push digits out of the four characters.
        const std::string t = "w" + std::to_string(width);
        p.tag[k] = ChView(t);
    }
}

void QVUNIT(ChView action, int& unit, ChRef err) {
    Text a(action.size(), action);
    QVUNIT(a.ref(), unit, err);
}

namespace unitpool {
void reset() { pool() = UnitPool(); }
}  // namespace unitpool

}  // namespace zv
