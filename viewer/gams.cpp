/*
 * Writes one array as GAMS statements. KVWRIG first checks the kind, the set numbers and the set
 * lists. For each of the array's sets still marked "n", it writes a SET statement through KVWSEG
 * and marks that set "w", so a later array sharing the same marks skips it. It then writes the
 * PARAMETER line, one data line per nonzero value and the closing "/;". GamsSets views the
 * parallel set lists by 1-based first-dimension number, so both routines read kinds, names, sizes
 * and element names alike. Every line passes through writeStatementLine.
 */
#include "viewer/gams.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "hafile/array7.h"
#include "platform/numedit.h"
#include "runctl/entrycount.h"
#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/maxdim.h"

namespace zv {

namespace {

// A statement line holds at most this many characters; the rest is cut.
constexpr std::size_t STATEMENT = 200;
// The value field of a data line: E20.12.
constexpr int VALUE_WIDTH = 20;
constexpr int VALUE_DIGITS = 12;

// The message is the QVTOG format and line its text argument; line itself is shortened in place to
// 200 characters.
void writeStatementLine(int unit, ChView message, std::string& line, ChRef err) {
    if (line.size() > STATEMENT) line.resize(STATEMENT);
    QVTOG("u", unit, message, "\\x", "\\x", ChView(line), " ", " ", 0, 0, 0.0f, 0.0f, err);
}

// The sets of the array, indexed by first-dimension number (1-based).
struct GamsSets {
    // Sets held in the lists; holds rejects f above it.
    int nst;
    ChListView setnames;
    std::span<const int> setSizes;
    ChListView kinds;
    // For each set, the 1-based position in stel of its first element name.
    std::span<const int> elad;
    ChListView stel;

    // The accessors do not check f; callers use holds first, and namesWithin before element.
    char kind(int f) const { return kinds[static_cast<std::size_t>(f - 1)][0]; }
    ChView name(int f) const { return setnames[static_cast<std::size_t>(f - 1)].trimmed(); }
    int size(int f) const { return setSizes[static_cast<std::size_t>(f - 1)]; }
    // Element m (1-based) of the set at f.
    ChView element(int f, int m) const {
        // Both elad and m are 1-based, hence the -2. For example, elad 5 and m 1 give index 4, the
        // fifth entry.
        return stel[static_cast<std::size_t>(elad[static_cast<std::size_t>(f - 1)] + m - 2)].trimmed();
    }
    bool holds(int f) const {
        // f must lie within nst and within every list. The element table is checked separately by
        // namesWithin.
        return f >= 1 && f <= nst && static_cast<std::size_t>(f) <= setnames.count() &&
               static_cast<std::size_t>(f) <= kinds.count() && static_cast<std::size_t>(f) <= setSizes.size() &&
               static_cast<std::size_t>(f) <= elad.size();
    }
    // The element names of the set at f lie within the element table.
    bool namesWithin(int f) const {
        const long long first = elad[static_cast<std::size_t>(f - 1)];
        // An empty set passes. Otherwise, for example, elad 5 and size 3 need at least 7 entries
        // in stel. The sum is taken in long long.
        return size(f) <= 0 || (first >= 1 && first + size(f) - 1 <= static_cast<long long>(stel.count()));
    }
};

// "PARAMETER name( A, B) title /".
bool parameterLine(int acdim, ChView coef, std::span<const int, MAXDIM> setno, const GamsSets& sets, bool setArgs,
                   ChView title, std::string& line, ChRef err) {
    line = "PARAMETER ";
    // Only the first 10 characters of the coefficient name are used.
    line += coef.trimmed().sub(0, 10).sv();
    for (int k = 0; k < acdim; ++k) {
        const int f = setno[static_cast<std::size_t>(k)];
        if (!sets.holds(f)) {
            raiseInternal(err, "E-SETNO problem", "KVWRIG");
            return false;
        }
        if (sets.kind(f) != 'k') {
            raiseInternal(err, "E-The elements of one of the sets have not been specified", "KVWRIG");
            return false;
        }
        // Without setArgs the sets are still checked, but only the name and title are written.
        if (setArgs) {
            line += k == 0 ? "( " : ", ";
            line += sets.name(f).sv();
            if (k == acdim - 1) line += ')';
        }
    }
    line += ' ';
    line += title.trimmed().sv();
    line += " /";
    return true;
}

// The data lines: the nonzero values in storage order, each labelled by its
// element names; the last element also when nothing was written before it.
void dataLines(int unit, ChView kind, int acdim, std::span<const int, MAXDIM> sizes, std::span<const float> reals,
               std::span<const int> ints, std::span<const int, MAXDIM> setno, const GamsSets& sets, ChRef err) {
    // Dimensions past acdim count 1, so they stay at position 0.
    std::array<int, MAXDIM> n = ALL_ONES;
    for (int k = 0; k < acdim; ++k)
        n[static_cast<std::size_t>(k)] = std::max(sets.size(setno[static_cast<std::size_t>(k)]), 0);
    for (int k = 0; k < MAXDIM; ++k) {
        const int nk = n[static_cast<std::size_t>(k)];
        // A set may exceed its dimension only when the set has at most one element.
        if (nk > std::max(sizes[static_cast<std::size_t>(k)], 0) && nk > 1) {
            raiseInternal(err, "E-Set larger than its dimension", "KVWRIG");
            return;
        }
    }
    // No more than the values: each set is no larger than its dimension.
    const std::int64_t count = entriesUpTo(n, INT64_MAX / 2);
    const bool real = kind.sameAs("r");
    // An array with a size of 0 has no entries, also when that size lies
    // beyond the dimensions with sets.
    const std::int64_t values = entriesUpTo(sizes, INT64_MAX / 2);
    // With no entries on either side, nothing is written between "/" and "/;".
    if (count <= 0 || values == 0) return;
    // Indexes are built from the full sizes, so the stored values must cover every entry those
    // sizes describe.
    if (static_cast<std::uint64_t>(values) > (real ? reals.size() : ints.size())) {
        raiseInternal(err, "E-Values fewer than the sizes", "KVWRIG");
        return;
    }
    std::array<std::int64_t, MAXDIM> stride{};
    // The strides come from the full sizes, so a set shorter than its dimension walks only the
    // leading positions of that dimension.
    entryStrides(sizes, INT64_MAX / 2, stride);
    std::array<int, MAXDIM> at{};  // 0-based position in each dimension
    bool written = false;
    std::string line;
    char field[VALUE_WIDTH];
    for (std::int64_t e = 0; e < count; ++e) {
        std::int64_t index = 0;
        for (int k = 0; k < MAXDIM; ++k) index += at[static_cast<std::size_t>(k)] * stride[static_cast<std::size_t>(k)];
        const float v =
            real ? reals[static_cast<std::size_t>(index)] : static_cast<float>(ints[static_cast<std::size_t>(index)]);
        // Zeros are skipped, but when every value is zero the last one is still written, so the
        // statement has one data line.
        if (v != 0.0f || (!written && e == count - 1)) {
            line.clear();
            // With no dimensions the line is a blank followed by the value.
            if (acdim == 0) line = " ";
            for (int k = 0; k < acdim; ++k) {
                if (k > 0) line += '.';
                // Labels are joined by "." and followed by two blanks, as in "A.B  " before the
                // value.
                line += sets.element(setno[static_cast<std::size_t>(k)], at[static_cast<std::size_t>(k)] + 1).sv();
            }
            if (acdim > 0) line += "  ";
            plat::editE(v, VALUE_WIDTH, VALUE_DIGITS, field);
            line.append(field, VALUE_WIDTH);
            writeStatementLine(unit, "%t", line, err);
            if (isErr(err)) return;
            written = true;
        }
        // The positions advance like an odometer, with the first dimension fastest. For n = (2,3)
        // the order is (0,0), (1,0), (0,1), (1,1) and so on.
        for (int k = 0; k < MAXDIM; ++k) {
            auto& a = at[static_cast<std::size_t>(k)];
            if (++a < n[static_cast<std::size_t>(k)]) break;
            a = 0;
        }
    }
}

}  // namespace

void KVWRIG(int unit, ChView kind, int acdim, std::span<const int, MAXDIM> sizes, std::span<const float> reals,
            std::span<const int> ints, ChView coef, std::span<const int, MAXDIM> setno, int nst, ChListView setnames,
            std::span<const int> setSizes, ChListView kinds, std::span<const int> elad, int /*elemCapacity*/,
            ChListView stel, int report, int setsToWrite, int nmarks, ChList marks, int setArgs, ChView title,
            ChRef err) {
    const ChView NAME = "KVWRIG";
    if (!kind.sameAs("r") && !kind.sameAs("i")) {
        raiseInternal(err, "E-Unexpected DATTP", NAME);
        return;
    }
    // Marking sets needs exactly one mark per set.
    if (setsToWrite != 0 && nmarks != nst) {
        raiseInternal(err, "E-MMNST2 problem", NAME);
        return;
    }
    if (acdim < 0 || acdim > MAXDIM) {
        raiseInternal(err, "E-SETNO problem", NAME);
        return;
    }
    const GamsSets sets{nst, setnames, setSizes, kinds, elad, stel};
    // Every set named must lie in the lists, with its names in the table.
    for (int k = 0; k < acdim; ++k) {
        const int f = setno[static_cast<std::size_t>(k)];
        // Every set is also checked against marks and the element table before anything is
        // written.
        if (!sets.holds(f) || static_cast<std::size_t>(f) > marks.count() || !sets.namesWithin(f)) {
            raiseInternal(err, "E-SETNO problem", NAME);
            return;
        }
    }

    if (setsToWrite != 0) {
        for (int k = 0; k < acdim; ++k) {
            const int f = setno[static_cast<std::size_t>(k)];
            ChRef mark = marks[static_cast<std::size_t>(f - 1)];
            // "n" means the set is not yet declared, so it is written now; "w" means it is already
            // written; any other mark is an error.
            if (mark[0] == 'n') {
                KVWSEG(unit, f, nst, setnames, setSizes, kinds, elad, static_cast<int>(stel.count()), stel, err);
                if (passOn(err, NAME)) return;
                mark = "w";
            } else if (mark[0] != 'w') {
                raiseInternal(err, "E-SETDN problem", NAME);
                return;
            }
        }
    }

    std::string line;
    // The PARAMETER checks come after any SET statements are already written.
    if (!parameterLine(acdim, coef, setno, sets, setArgs != 0, title, line, err)) return;
    writeStatementLine(unit, "\\n%t\\n", line, err);
    if (passOn(err, NAME)) return;
    dataLines(unit, kind, acdim, sizes, reals, ints, setno, sets, err);
    if (passOn(err, NAME)) return;
    line = "/;";
    writeStatementLine(unit, "\\n%t", line, err);
    if (passOn(err, NAME)) return;
    if (report != 0) {
        // Only the sizes of the first acdim dimensions are passed.
        RPRWHS("w", "r", acdim, sizes.first(static_cast<std::size_t>(acdim)), false, "    ", 0, err);
        passOn(err, NAME);
    }
}

void KVWSEG(int unit, int f, int nst, ChListView setnames, std::span<const int> setSizes, ChListView kinds,
            std::span<const int> elad, int /*elemCapacity*/, ChListView stel, ChRef err) {
    const ChView NAME = "KVWSEG";
    const GamsSets sets{nst, setnames, setSizes, kinds, elad, stel};
    if (!sets.holds(f) || !sets.namesWithin(f)) {
        raiseInternal(err, "E-SETNO problem", NAME);
        return;
    }
    if (sets.kind(f) != 'k') {
        const char k = sets.kind(f);
        // The error text ends with the kind character found.
        raiseInternal(err, ChView(std::string("E-Unexpected STELST ") + k), NAME);
        return;
    }
    // "SET name /" is followed by one element name per line and then "/;".
    std::string line = "SET " + std::string(sets.name(f).sv()) + " /";
    writeStatementLine(unit, "\\n%t\\n", line, err);
    if (passOn(err, NAME)) return;
    for (int m = 1; m <= sets.size(f); ++m) {
        line.assign(sets.element(f, m).sv());
        writeStatementLine(unit, "%t", line, err);
        if (passOn(err, NAME)) return;
    }
    line = "/;";
    writeStatementLine(unit, "\\n%t", line, err);
    passOn(err, NAME);
}

}  // namespace zv
