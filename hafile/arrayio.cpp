/*
 * Checks and reports used while reading arrays from header files. Read failures become error text
 * that names the unit and IOSTAT value, with an added damaged-file line when the file ends inside
 * a record. A found array's description is checked for negative sizes and for a file long enough
 * to hold its data before any reader starts. failLE and failEQ turn a failed comparison into the
 * TSTLEI or TSTEQI error even for values beyond an int. Each routine returns early once passOn
 * finds `err` set.
 */
#include "hafile/arrayio.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "hafile/layout.h"
#include "hafile/lookup.h"
#include "platform/iostat.h"
#include "platform/recfile.h"
#include "platform/units.h"
#include "runctl/datatype.h"
#include "runctl/entrycount.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/fileops.h"
#include "runctl/formatter.h"
#include "runctl/maxdim.h"
#include "runctl/runstate.h"

namespace zv::ha {

// Only adds the line naming the file as damaged; the caller raises its own error code afterwards.
void damagedFileLine(int unit, ChView routine, ChRef err) {
    std::string name;
    plat::inquireName(unit, name);
    QVTO1("\\n The file '%t' ends inside a record: it is damaged.", ChView(std::string_view(name)), 0, err);
    passOn(err, routine);
}

void readError(ChView first, int unit, int ios, ChView routine, ChRef err) {
    QVTO2(first, "\\n     (IOSTAT value is %i.)", " ", " ", unit, ios, err);
    if (passOn(err, routine)) return;
    // A cut-record status adds the damaged-file line between the IOSTAT line and "E--READ ERROR".
    if (ios == plat::IOS_CUT_RECORD) {
        damagedFileLine(unit, routine, err);
        if (isErr(err)) return;
    }
    raise(err, "E--READ ERROR", routine);
}

void recordReadFailure(int unit, int ios, ChView routine, ChRef err) {
    int none = plat::IOS_OK;
    const plat::RecordFile* f = recordFileOf(unit, none);
    // End of file gets its own text and code. The damaged line is added only when the unit has a
    // record file that ended inside a record; every other status goes to readError.
    if (ios == plat::IOS_EOF) {
        QVTO2("\\n  **STOP since end of file reached during", "\\n    a read statement from unit number %i.", " ", " ",
              unit, 0, err);
        if (passOn(err, routine)) return;
        if (f != nullptr && f->endedInsideRecord()) {
            damagedFileLine(unit, routine, err);
            if (isErr(err)) return;
        }
        raise(err, "E--END OF FILE DURING READ", routine);
        return;
    }
    readError("\\n  **STOP since error during read from unit number %i.", unit, ios, routine, err);
}

bool sizesSound(ChView header, ChView dataType, std::span<const int> sizes, ChView routine, ChRef err) {
    const DataType type = dataTypeOf(dataType);
    // Seven-dimensional types have every size checked; other types check at most the first two.
    // For example, "2R" sizes {3, -1, ...} fail at c = 1 and report NELS(2) = -1.
    const std::size_t checked = isSevenD(type) ? sizes.size() : std::min<std::size_t>(2, sizes.size());
    for (std::size_t c = 0; c < checked; ++c) {
        // For strings the second size must be at least 1; every other checked size may be 0.
        const int least = (type == DataType::Strings && c == 1) ? 1 : 0;
        if (sizes[c] >= least) continue;
        QVTO1("\\n  ** Error reading array with header '%s'.", header, 0, err);
        if (!isErr(err)) QVTO("\\n  ** Unexpected size of data.", err);
        if (!isErr(err)) QVTO2("   NELS(%i) = %i", "\\x", " ", " ", static_cast<int>(c + 1), sizes[c], err);
        if (passOn(err, routine)) return false;
        raise(err, "E-UNEXPECTED SIZE OF DATA", routine);
        return false;
    }
    return true;
}

namespace {

// Products that may exceed every file stay at this bound.
constexpr std::int64_t BYTES_BOUND = std::int64_t{1} << 62;

std::int64_t boundedProduct(std::int64_t a, std::int64_t b) {
    // A zero or negative factor gives 0. The test a > BYTES_BOUND / b catches overflow before
    // multiplying: a = 2^40 and b = 2^30 give 2^32 < a, so the result stays at 2^62.
    if (a <= 0 || b <= 0) return 0;
    return a > BYTES_BOUND / b ? BYTES_BOUND : a * b;
}

// The least data bytes of the records after a description: the fields of
// the first record that every reader takes (code and counts), then the
// declared strings or values.  Negative sizes count as 0.
std::int64_t leastDataBytes(ChView dataType, std::span<const int, MAXDIM> sizes) {
    const DataType t = dataTypeOf(dataType);
    const auto size = [&](std::size_t k) { return std::max<std::int64_t>(0, sizes[k]); };
    // A 16-byte head plus size(0) x size(1) bytes.
    if (t == DataType::Strings) return 16 + boundedProduct(size(0), size(1));  // block record head
    if (isMatrix(t)) return 32 + boundedProduct(4, boundedProduct(size(0), size(1)));  // "2I", "2R"
    if (isSevenD(t)) {
        std::array<int, MAXDIM> counted{};
        for (std::size_t k = 0; k < sizes.size(); ++k) counted[k] = static_cast<int>(size(k));
        // The limit BYTES_BOUND / 4 is the most values whose 4 bytes each stay within the bound.
        const std::int64_t values = entriesUpTo(counted, BYTES_BOUND / 4);
        return 12 + std::min(BYTES_BOUND, 4 * values);  // sizes record: code, countdown, dimensions
    }
    // Other data types ask for no bytes, so fileHoldsArray passes them.
    return 0;
}

}  // namespace

// Refuses the array when its least data bytes, plus SET_NAME_LENGTH for each element name, exceed
// the bytes after the current position. For example, an RL array of 3x4x2 needs 12 + 4 x 24 = 108
// bytes, so a file with 100 bytes left is reported as ending during the read.
bool fileHoldsArray(int unit, ChView header, ChView dataType, std::span<const int, MAXDIM> sizes,
                    std::int64_t elementNames, ChView routine, ChRef err) {
    int ios = plat::IOS_OK;
    plat::RecordFile* f = recordFileOf(unit, ios);
    std::uint64_t left = 0;
    // A file that cannot be asked is left to the reader, which reports it.
    if (f == nullptr || f->bytesAfterPosition(left) != plat::IOS_OK) return true;
    const std::int64_t least =
        std::min(BYTES_BOUND, leastDataBytes(dataType, sizes) + boundedProduct(SET_NAME_LENGTH, elementNames));
    if (static_cast<std::uint64_t>(least) <= left) return true;
    std::string name;
    plat::inquireName(unit, name);
    QVTO2("\\n The file '%t' is too short to hold the array '%s':", " it is damaged.",
          ChView(std::string_view(name)), header, 0, 0, err);
    if (passOn(err, routine)) return false;
    raise(err, "E--END OF FILE DURING READ", routine);
    return false;
}

bool checkArrayOnFile(int unit, ChView header, std::int64_t elementNames, ChView routine, ChRef err) {
    ArrayDescription desc;
    Chars<70> longName;
    // The description is used only for the checks and is then dropped.
    if (!findArrayDescription(unit, header, desc, longName, routine, err)) return false;
    if (elementNames > 0 && !fileHoldsArray(unit, header, desc.dataType, desc.sizes, elementNames, routine, err))
        return false;
    QVBSP(unit, 2, err);
    return !passOn(err, routine);
}

bool findArrayDescription(int unit, ChView header, ArrayDescription& desc, ChRef longName, ChView routine,
                          ChRef err) {
    // The header must have exactly HEADER_LENGTH characters; no padding or trimming is done.
    if (header.size() != HEADER_LENGTH) {
        raise(err, "E-UNEXPECTED HEADER LENGTH", routine);
        return false;
    }
    bool found = false;
    PS4BFS(unit, header, found, err);
    if (passOn(err, routine)) return false;
    if (!found) {
        QVTO1("\\n There is no header '%s' on the file.", header, 0, err);
        if (passOn(err, routine)) return false;
        raise(err, "E-HEADER NOT FOUND", routine);
        return false;
    }
    RDR2HA(unit, desc.dataType, desc.storage, static_cast<int>(desc.sizes.size()), desc.ndim, desc.sizes, longName,
           err);
    if (passOn(err, routine)) return false;
    if (!sizesSound(header, desc.dataType, desc.sizes, routine, err)) return false;
    // No element names are counted here; checkArrayOnFile adds them in a second check.
    return fileHoldsArray(unit, header, desc.dataType, desc.sizes, 0, routine, err);
}

bool failLE(std::int64_t a, std::int64_t b, ChView code, ChView routine, ChRef err) {
    if (a <= b) return false;
    // Values beyond an int are shown at the limit; the check must still fail.
    int ia = clampInt(a);
    int ib = clampInt(b);
    // When both values clamp to the same int, TSTLEI would pass. For example, 3e9 and 2.5e9 both
    // clamp to INT_MAX, so ib becomes INT_MAX - 1 and the test still fails.
    if (ia <= ib) {
        // Keeps ia - 1 from overflowing.
        if (ia == INT_MIN) ia = INT_MIN + 1;
        ib = ia - 1;
    }
    TSTLEI(ia, ib, code, err);
    // If TSTLEI left no error, the code itself is stored so the caller still sees a failure.
    if (!isErr(err)) err = code;  // a code that is not an error code
    PERETM(routine, err);
    return true;
}

bool failEQ(std::int64_t a, std::int64_t b, ChView code, ChView routine, ChRef err) {
    if (a == b) return false;
    int ia = clampInt(a);
    int ib = clampInt(b);
    // When the clamped values are equal, ib is moved one step away, and downward at INT_MAX to
    // avoid overflow.
    if (ia == ib) ib = ia == INT_MAX ? INT_MAX - 1 : ia + 1;
    TSTEQI(ia, ib, code, err);
    if (!isErr(err)) err = code;
    PERETM(routine, err);
    return true;
}

bool reservedHeader(ChView header) noexcept {
    // Headers starting with "XX", in either case, are never reported.
    return header.size() >= 2 && (header[0] == 'X' || header[0] == 'x') && (header[1] == 'X' || header[1] == 'x');
}

void reportArray(ChView header, ChView t1, ChView t2, int i1, int i2, ChRef err) {
    if (reservedHeader(header)) return;
    Chars<5> echo;
    QVEHA(echo, err);
    if (isErr(err)) return;
    // The echo value is five characters with padding, so "on" is compared as "on   ".
    if (echo.sv() != "on   " && echo.sv() != "local") return;
    QVTO2(t1, t2, header, " ", i1, i2, err);
}

}  // namespace zv::ha
