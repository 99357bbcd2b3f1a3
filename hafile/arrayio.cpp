#include "hafile/arrayio.h"

#include <algorithm>
#include <string>

#include "hafile/layout.h"
#include "hafile/lookup.h"
#include "platform/iostat.h"
#include "platform/recfile.h"
#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/formatter.h"
#include "runctl/runstate.h"

namespace zv::ha {

void damagedFileLine(int unit, ChView routine, ChRef err) {
    std::string name;
    plat::inquireName(unit, name);
    QVTO1("\\n The file '%t' ends inside a record: it is damaged.", ChView(std::string_view(name)), 0, err);
    passOn(err, routine);
}

void readError(ChView first, int unit, int ios, ChView routine, ChRef err) {
    QVTO2(first, "\\n     (IOSTAT value is %i.)", " ", " ", unit, ios, err);
    if (passOn(err, routine)) return;
    if (ios == plat::IOS_CUT_RECORD) {
        damagedFileLine(unit, routine, err);
        if (isErr(err)) return;
    }
    raise(err, "E--READ ERROR", routine);
}

void recordReadFailure(int unit, int ios, ChView routine, ChRef err) {
    int none = plat::IOS_OK;
    const plat::RecordFile* f = recordFileOf(unit, none);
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
    const bool sevenD = dataType.sv() == "RL" || dataType.sv() == "RE";
    const std::size_t checked = sevenD ? sizes.size() : std::min<std::size_t>(2, sizes.size());
    for (std::size_t c = 0; c < checked; ++c) {
        const int least = (dataType.sv() == "1C" && c == 1) ? 1 : 0;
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

bool findArrayDescription(int unit, ChView header, ArrayDescription& desc, ChRef longName, ChView routine,
                          ChRef err) {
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
    return sizesSound(header, desc.dataType, desc.sizes, routine, err);
}

bool failLE(std::int64_t a, std::int64_t b, ChView code, ChView routine, ChRef err) {
    if (a <= b) return false;
    // Values beyond an int are shown at the limit; the check must still fail.
    int ia = clampInt(a);
    int ib = clampInt(b);
    if (ia <= ib) {
        if (ia == INT_MIN) ia = INT_MIN + 1;
        ib = ia - 1;
    }
    TSTLEI(ia, ib, code, err);
    if (!isErr(err)) err = code;  // a code that is not an error code
    PERETM(routine, err);
    return true;
}

bool failEQ(std::int64_t a, std::int64_t b, ChView code, ChView routine, ChRef err) {
    if (a == b) return false;
    int ia = clampInt(a);
    int ib = clampInt(b);
    if (ia == ib) ib = ia == INT_MAX ? INT_MAX - 1 : ia + 1;
    TSTEQI(ia, ib, code, err);
    if (!isErr(err)) err = code;
    PERETM(routine, err);
    return true;
}

bool reservedHeader(ChView header) noexcept {
    return header.size() >= 2 && (header[0] == 'X' || header[0] == 'x') && (header[1] == 'X' || header[1] == 'x');
}

void reportArray(ChView header, ChView t1, ChView t2, int i1, int i2, ChRef err) {
    if (reservedHeader(header)) return;
    Chars<5> echo;
    QVEHA(echo, err);
    if (isErr(err)) return;
    if (echo.sv() != "on   " && echo.sv() != "local") return;
    QVTO2(t1, t2, header, " ", i1, i2, err);
}

}  // namespace zv::ha
