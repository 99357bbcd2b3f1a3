/*
 * Reads one real array in two steps. GRVDET finds the array by its header, requires a real type
 * and full storage, fills the seven sizes and, for a sets array, reads the set record. GRVDEB
 * checks the caller's room, reads the element names of a sets array and then the values. GRVADE
 * runs the two in that order and passes the RealArrayDetails that GRVDET fills on to GRVDEB. It
 * stops after GRVDET when that step leaves an error, and every failure is traced through err with
 * the routine's name.
 */
#include "viewer/realread.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "hafile/array7.h"
#include "hafile/arrayio.h"
#include "hafile/layout.h"
#include "hafile/matrix.h"
#include "hafile/sets.h"
#include "runctl/datatype.h"
#include "runctl/entrycount.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/formatter.h"
#include "runctl/maxdim.h"

namespace zv {

namespace {

// The record code given to both value readers, XR2R1B and RD7RB1.
constexpr ChView RECORD_CODE = "    ";

// Runs for every real array GRVDET accepts, so an array without a set record leaves no set
// information behind from a previous use of the same SetData.
void clearSetData(SetData& s) {
    s.dimflag = 0;
    s.acdim = 0;
    s.coef = " ";
    s.elflag = 0;
}

// The second line, naming the header, is written only when the first line was written without
// error.
void wrongTypeMessage(ChView header, ChView dataType, ChRef err) {
    ChView text = "\\n Unexpected data type";
    // Integer and character data get their own wording; any other type keeps the general text.
    if (dataTypeOf(dataType) == DataType::IntMatrix) text = "\\n Expected real data, found integer data";
    if (dataTypeOf(dataType) == DataType::Strings) text = "\\n Expected real data, found character data";
    QVTO(text, err);
    if (!isErr(err)) QVTO1("  at header '%s'.", header, 0, err);
}

// The set record of an "RE" array: in full with `detail`, else its block
// count only.
void readSetRecord(int unit, std::span<int, MAXDIM> sizes, int detail, SetData& s, RealArrayDetails& det, ChRef err) {
    // RDHSET reports the two flags as bools, and SetData keeps them as 0 or 1.
    bool dimflag = false, elflag = false;
    RDHSET(unit, sizes, detail != 0, dimflag, s.acdim, s.coef, det.nblk, det.neltrd, det.enames, elflag, MAXDIM,
           s.setnames, s.setno, s.kinds, s.elnum, det.tpstel, err);
    s.dimflag = dimflag ? 1 : 0;
    s.elflag = elflag ? 1 : 0;
}

}  // namespace

void GRVDET(int unit, ChView header, std::span<int, MAXDIM> sizes, ChRef longName, int detail, SetData& sets,
            int maxdim, RealArrayDetails& det, ChRef err) {
    const ChView name = "GRVDET";
    // If maxdim does not agree with MAXDIM, nothing is read.
    if (!lmdimIsMaxdim(maxdim, err, name)) return;
    ha::ArrayDescription desc;
    // Every size starts at 1, so a size the description leaves unset counts as 1.
    desc.sizes.fill(1);
    if (!ha::findArrayDescription(unit, header, desc, longName, name, err)) return;
    det.dataType = desc.dataType;
    det.storage = desc.storage;
    if (!isReal(dataTypeOf(desc.dataType))) {
        wrongTypeMessage(header, desc.dataType, err);
        // If writing the message failed, that error is passed on instead of the type error.
        if (passOn(err, name)) return;
        raise(err, "E--UNEXPECTED DATA TYPE", name);
        return;
    }
    if (!ChView(desc.storage).sameAs(ha::STORAGE_FULL)) {
        raise(err, "E-UNEXPECTED STORAGE METHOD", name);
        return;
    }
    // A real matrix has only two sizes, and the other five stay 1. Any other real type takes all
    // seven sizes from the description.
    std::fill(sizes.begin(), sizes.end(), 1);
    if (dataTypeOf(desc.dataType) == DataType::RealMatrix) {
        sizes[0] = desc.sizes[0];
        sizes[1] = desc.sizes[1];
        // Each size is checked against 0 under its own error code, and the first failure stops the
        // read.
        if (ha::failLE(0, sizes[0], "E 3 340", name, err)) return;
        if (ha::failLE(0, sizes[1], "E 3 350", name, err)) return;
    } else {
        for (int d = 0; d < MAXDIM; ++d) {
            sizes[std::size_t(d)] = desc.sizes[std::size_t(d)];
            if (ha::failLE(0, sizes[std::size_t(d)], "E 3 360", name, err)) return;
        }
    }
    clearSetData(sets);
    if (dataTypeOf(desc.dataType) == DataType::RealSets) {
        // detail decides whether the whole record is read or only its block count.
        readSetRecord(unit, sizes, detail, sets, det, err);
        passOn(err, name);
    }
}

void GRVDEB(int unit, ChView header, std::span<float> values, int capacity, ChView capName, int start,
            std::span<const int, MAXDIM> sizes, int ndimUsed, int detail, SetData& sets, int maxdim, int elemCapacity,
            ChView elemCapName, ChList stel, int report, RealArrayDetails& det, ChRef err) {
    const ChView name = "GRVDEB";
    if (!lmdimIsMaxdim(maxdim, err, name)) return;
    // The claimed capacities must fit inside the spans actually passed, and the start position is
    // 1-based.
    if (capacity < 0 || std::size_t(capacity) > values.size() || start < 1 || elemCapacity < 0 ||
        std::size_t(elemCapacity) > stel.count()) {
        raiseInternal(err, "E-Unexpected work storage", name);
        return;
    }
    // Only the first ndimUsed sizes count, at most seven and none when ndimUsed is 0 or less. For
    // example, start 5 and sizes 3×4 with ndimUsed 2 need 4 + 12 = 16 values. A capacity of 15 is
    // then reported through INCPAR(16, 15).
    const int used = std::min(MAXDIM, ndimUsed);
    std::int64_t needed = std::int64_t{start} - 1;
    if (used > 0) {
        const std::int64_t entries = entriesUpTo(sizes.first(std::size_t(used)), INT_MAX);
        // The sum is capped at INT_MAX so that it fits the int that INCPAR takes.
        needed = std::min<std::int64_t>(needed + entries, INT_MAX);
    }
    if (needed > capacity) {
        INCPAR(int(needed), capacity, capName, err);
        passOn(err, name);
        return;
    }

    if (dataTypeOf(det.dataType) == DataType::RealSets) {
        bool elflag = sets.elflag != 0;
        int nsets = 0;
        std::array<int, MAXDIM> setsizes{};
        // Gives RDHSEB a view of exactly the first elemCapacity names of stel, the capacity
        // checked above.
        ChList table(stel[0].data(), stel.entryLength(), std::size_t(elemCapacity));
        RDHSEB(unit, sizes, detail != 0, sets.acdim, det.nblk, det.neltrd, det.enames, elflag, MAXDIM, sets.setnames,
               sets.setno, sets.kinds, sets.elnum, sets.elad, nsets, setsizes, elemCapacity, elemCapName, table,
               det.tpstel, err);
        if (passOn(err, name)) return;
    }
    // det is used as GRVDET left it for this array. A storage method other than full is treated
    // here as an internal error.
    if (!ChView(det.storage).sameAs(ha::STORAGE_FULL)) {
        raiseInternal(err, "E-Unexpected STMETH", name);
        return;
    }

    std::span<float> room = values.first(std::size_t(capacity));
    int ndim = used;
    if (dataTypeOf(det.dataType) == DataType::RealMatrix) {
        int n1 = 0, n2 = 0;
        Chars<4> code;
        XR2R1B(unit, capacity, room, start, n1, n2, RECORD_CODE, code, err);
        if (passOn(err, name)) return;
        // XR2R1B returns the two sizes it found in the data record, and both must equal the
        // described sizes.
        if (ha::failEQ(n1, sizes[0], "E 3 510", name, err)) return;
        if (ha::failEQ(n2, sizes[1], "E 3 520", name, err)) return;
        // A matrix is reported with two dimensions. Seven-dimensional data keeps the ndimUsed
        // count (at most 7).
        ndim = 2;
    } else if (isSevenD(dataTypeOf(det.dataType))) {
        // Data records whose sizes differ from the description's mark a
        // damaged file: the reader refuses them before any value is read.
        std::array<int, MAXDIM> found{};
        RD7RB1(unit, RECORD_CODE, capacity, room, start, sizes, found, err);
        if (passOn(err, name)) return;
    } else {
        raiseInternal(err, "E-Unexpected DTYPE", name);
        return;
    }

    // Reserved headers get no read report line.
    if (report != 0 && !ha::reservedHeader(header)) {
        RPRWHS("r", "r", std::max(ndim, 0), sizes, true, header, 78, err);
        passOn(err, name);
    }
}

void GRVADE(int unit, ChView header, std::span<float> values, int capacity, ChView capName, int start,
            std::span<int, MAXDIM> sizes, int ndimUsed, ChRef longName, int detail, SetData& sets, int maxdim,
            int elemCapacity, ChView elemCapName, ChList stel, int report, ChRef err) {
    RealArrayDetails det;
    GRVDET(unit, header, sizes, longName, detail, sets, maxdim, det, err);
    // GRVDEB runs only when GRVDET ended without error.
    if (passOn(err, "GRVADE")) return;
    GRVDEB(unit, header, values, capacity, capName, start, sizes, ndimUsed, detail, sets, maxdim, elemCapacity,
           elemCapName, stel, report, det, err);
    passOn(err, "GRVADE");
}

}  // namespace zv
