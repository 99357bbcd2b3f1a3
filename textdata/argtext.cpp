/*
 * Builds the argument text of an array in two passes: QVSES2 checks every set number and every
 * element name it will use against the rooms the tables really have, and only then blanks text and
 * writes the items into it. A failed check leaves text untouched, and a text too short still gets
 * the items that fit before the error is raised.
 */
#include "textdata/argtext.h"

#include <algorithm>
#include <string>

#include "runctl/errtext.h"
#include "runctl/maxdim.h"
#include "runctl/numtext.h"

namespace zv {

namespace {

// The decimal digits of v, as the first k characters that QVPITC leaves in t.
std::string digitsOf(int v, ChRef err) {
    Chars<12> t;
    int k = 0;
    QVPITC(v, t, k, err);
    return std::string(t.sub(0, static_cast<std::size_t>(k)).sv());
}

}  // namespace

void QVSES2(int nd, ChView sep, std::span<const int> setnos, std::span<const int> elemnos, int nsets,
            ChListView setNames, ChListView kinds, std::span<const int> offsets, int nelems, ChListView elements,
            ChRef text, int& length, ChRef err) {
    if (nd < 0 || nd > MAXDIM || static_cast<std::size_t>(nd) > std::min(setnos.size(), elemnos.size())) {
        raiseInternal(err, "E-Invalid variable value", "QVSES2");
        return;
    }
    // The rooms the tables really have.
    const int setRoom = static_cast<int>(std::min<std::size_t>(
        {static_cast<std::size_t>(std::max(nsets, 0)), setNames.count(), kinds.count(), offsets.size()}));
    const int elemRoom =
        static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(nelems, 0)), elements.count()));
    for (int d = 0; d < nd; ++d) {
        const int s = setnos[static_cast<std::size_t>(d)];
        if (s < 1 || s > setRoom) {
            raiseInternal(err, "E-Bad SETNO", "QVSES2");
            return;
        }
        const int p = elemnos[static_cast<std::size_t>(d)];
        const auto si = static_cast<std::size_t>(s - 1);
        if (p > 0 && kinds[si].size() > 0 && kinds[si][0] == 'k') {
            // Element p of set s sits at 1-based position offsets(s) + p - 1, summed in long long
            // so the addition cannot overflow; other set kinds print the number and need no name.
            const long long e = static_cast<long long>(offsets[si]) + p - 1;
            if (e < 1 || e > elemRoom) {
                raiseInternal(err, "E-Bad element position", "QVSES2");
                return;
            }
        }
    }

    const char sepc = sep.size() > 0 ? sep[0] : ' ';
    const std::size_t room = text.size();
    text.fill();
    std::size_t len = 0;
    auto put = [&](std::string_view s) {
        std::copy(s.begin(), s.end(), text.data() + len);
        len += s.size();
    };
    if (room > 0) put("(");
    bool short_ = room == 0;
    int running = 0;
    for (int d = 0; d < nd; ++d) {
        const int s = setnos[static_cast<std::size_t>(d)];
        const int p = elemnos[static_cast<std::size_t>(d)];
        const auto si = static_cast<std::size_t>(s - 1);
        std::string item;
        if (p == 0) {
            item = std::string(setNames[si].trimmed().sv());
        } else if (p < 0) {
            // Each negative element number takes the next count, whatever its value: elemnos {-5,
            // 0, -2} give "(%1,COM,%2)" when set 2 is COM.
            item = "%" + digitsOf(++running, err);
        } else if (kinds[si].size() > 0 && kinds[si][0] == 'k') {
            const auto e = static_cast<std::size_t>(offsets[si] + p - 2);
            item = "\"" + std::string(elements[e].trimmed().sv()) + "\"";
        } else {
            item = digitsOf(p, err);
        }
        if (passOn(err, "QVSES2")) return;
        // The item needs one more character for its separator or ")": for "(COM,REG)" len is 5
        // before REG, and 3 + 5 < 9, so 9 characters hold it exactly.
        if (item.size() + len < room) {
            put(item);
            put(std::string_view(d + 1 < nd ? &sepc : ")", 1));
        } else {
            short_ = true;
        }
    }
    length = static_cast<int>(len);
    if (short_) raiseInternal(err, "E-SECH too small", "QVSES2");
}

void QVSESZ(int nd, std::span<const int> setnos, std::span<const int> elemnos, int nsets, ChListView setNames,
            ChListView kinds, std::span<const int> offsets, int nelems, ChListView elements, ChRef text, int& length,
            ChRef err) {
    QVSES2(nd, ",", setnos, elemnos, nsets, setNames, kinds, offsets, nelems, elements, text, length, err);
    passOn(err, "QVSESZ");
}

}  // namespace zv
