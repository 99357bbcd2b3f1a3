/*
 * Manages the editor's main work arrays. Each array keeps its capacity in entries beside its
 * storage, and every allocation goes through allocateMain, which releases the old storage and then
 * checks the optional byte budget against the bytes of the other three arrays. The growth routines
 * RLINC, INTINC, CHRINC and INCST share grow. grow saves the entries to be kept and reallocates;
 * if that fails, it frees two other main arrays, retries, gives those arrays one entry back each,
 * and then restores the kept bytes. roomInWorkArray chooses between a modifying-data array and a
 * main array and calls the matching growth routine.
 */
#include "editor/workarrays.h"

#include <climits>
#include <new>

#include "hafile/chararray.h"
#include "hafile/matrix.h"
#include "runctl/datatype.h"
#include "runctl/entrycount.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/formatter.h"

namespace zv {

// Library arguments are int-sized, so a capacity above INT_MAX is passed as INT_MAX instead of
// wrapping to a negative value.
int capacityArg(std::int64_t capacity) {
    return capacity > INT_MAX ? INT_MAX : static_cast<int>(capacity);
}

bool putWorkMatrix(ArrayMod& am, int unit, ChView header, ChView type, int rows, int cols, ChView longName,
                   ChRef err) {
    const DataType t = dataTypeOf(type);
    if (t == DataType::IntMatrix) {
        PUTIV(unit, header, am.intar, capacityArg(am.MMINT), 1, rows, cols, longName, err);
    } else if (t == DataType::RealMatrix) {
        PUTRV(unit, header, am.WKREAL, capacityArg(am.MMREAL), 1, rows, cols, longName, err);
    } else if (t == DataType::Strings) {
        PUTCV(unit, header, am.wkchar(), capacityArg(am.MMCHAR), 1, rows, cols, longName, err);
    } else {
        return false;
    }
    return true;
}

std::int64_t valueCount(std::span<const int> sizes) { return entriesUpTo(sizes, HIGHEST_LAST_POSITION); }

// The status line follows only when the first line went out without an error, so a failed write
// adds no further text.
void memoryMessage(bool allocation, int stat, ChRef err) {
    QVTO(allocation ? ChView("\\n Unable to allocate sufficient memory.") : ChView("\\n Error deallocating memory."),
         err);
    if (isErr(err)) return;
    QVTO1(" (STAT is %i.)", " ", stat, err);
}

namespace {

// The four main work arrays by what the growth routines need of them.
enum class Main { Int, Real, Char, Stel };

// Bytes per entry: one int, one float, one WKCHAR_LENGTH-character string or one
// SET_NAME_LENGTH-character name. The final return is reached only by a value outside the enum.
constexpr std::int64_t entryBytes(Main a) {
    switch (a) {
        case Main::Int: return sizeof(int);
        case Main::Real: return sizeof(float);
        case Main::Char: return WKCHAR_LENGTH;
        case Main::Stel: return SET_NAME_LENGTH;
    }
    return 1;
}

// Returns a reference, so allocate can zero and then set the capacity in place.
std::int64_t& capacityOf(ArrayMod& am, Main a) {
    switch (a) {
        case Main::Int: return am.MMINT;
        case Main::Real: return am.MMREAL;
        case Main::Char: return am.MMCHAR;
        case Main::Stel: return am.MMELE;
    }
    return am.MMINT;
}

// Total bytes of the four main arrays at their current capacities, which allocateMain compares
// with budgetBytes.
std::int64_t mainBytes(ArrayMod& am) {
    return am.MMINT * entryBytes(Main::Int) + am.MMREAL * entryBytes(Main::Real) +
           am.MMCHAR * entryBytes(Main::Char) + am.MMELE * entryBytes(Main::Stel);
}

// Gives the array `entries` entries (contents undefined); false when memory
// could not be had, the array then being empty with capacity 0.
template <class T>
bool allocate(WorkBuffer<T>& v, std::int64_t& capacity, std::int64_t entries, std::int64_t perEntry,
              std::int64_t othersBytes, std::int64_t budget) {
    // The old storage is released before the new storage is requested, so one array never holds
    // both at once; its old contents are lost, which is why grow saves its entries first.
    v = {};
    capacity = 0;
    if (entries < 0) return false;
    // Example: with a budget of 10000 and others at 6000, 1100 string entries need 220000 bytes;
    // 6000 + 220000 exceeds 10000, so the call fails before any memory is requested.
    if (budget > 0 && othersBytes + entries * perEntry > budget) return false;
    try {
        // The element count is the bytes divided by the element size: 3 string entries of 200
        // bytes give 600 chars, and 3 int entries of 4 bytes give 3 ints.
        v = WorkBuffer<T>(static_cast<std::size_t>(entries * perEntry / static_cast<std::int64_t>(sizeof(T))));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The capacity is set only on success, so it always equals the entries actually allocated.
    capacity = entries;
    return true;
}

bool allocateMain(ArrayMod& am, Main a, std::int64_t entries) {
    // Taken before allocate zeroes this array's capacity, so it counts only the current bytes of
    // the other three arrays.
    const std::int64_t others = mainBytes(am) - capacityOf(am, a) * entryBytes(a);
    switch (a) {
        case Main::Int: return allocate(am.intar, am.MMINT, entries, 4, others, am.budgetBytes);
        case Main::Real: return allocate(am.WKREAL, am.MMREAL, entries, 4, others, am.budgetBytes);
        case Main::Char: return allocate(am.WKCHAR, am.MMCHAR, entries, WKCHAR_LENGTH, others, am.budgetBytes);
        case Main::Stel: return allocate(am.STEL, am.MMELE, entries, SET_NAME_LENGTH, others, am.budgetBytes);
    }
    return false;
}

// The bytes of entries 1..count of a main array.
std::vector<char> saveEntries(ArrayMod& am, Main a, std::int64_t count, bool& ok) {
    std::vector<char> kept;
    ok = true;
    // Nothing to keep gives an empty copy, with ok still true.
    if (count <= 0) return kept;
    try {
        kept.resize(static_cast<std::size_t>(count * entryBytes(a)));
    } catch (const std::exception&) {
        ok = false;
        return kept;
    }
    const char* src = nullptr;
    switch (a) {
        case Main::Int: src = reinterpret_cast<const char*>(am.intar.data()); break;
        case Main::Real: src = reinterpret_cast<const char*>(am.WKREAL.data()); break;
        case Main::Char: src = am.WKCHAR.data(); break;
        case Main::Stel: src = am.STEL.data(); break;
    }
    std::copy(src, src + kept.size(), kept.begin());
    return kept;
}

// Writes the saved bytes to the front of the new storage. The storage must hold at least
// kept.size() bytes; grow ensures this because keep never exceeds either the old or the new
// capacity.
void restoreEntries(ArrayMod& am, Main a, const std::vector<char>& kept) {
    char* dst = nullptr;
    switch (a) {
        case Main::Int: dst = reinterpret_cast<char*>(am.intar.data()); break;
        case Main::Real: dst = reinterpret_cast<char*>(am.WKREAL.data()); break;
        case Main::Char: dst = am.WKCHAR.data(); break;
        case Main::Stel: dst = am.STEL.data(); break;
    }
    std::copy(kept.begin(), kept.end(), dst);
}

// The allocation-failure report: the memory message, success false, the
// error text blank; RLINC alone also writes its trace line.
void allocationFailure(ChView routine, bool& ok, ChRef err) {
    memoryMessage(true, ALLOCATION_FAILED, err);
    // When passOn returns true for the error text, the routine stops there and ok stays false, as
    // grow set it.
    if (passOn(err, routine)) return;
    ok = false;
    if (routine.sv() == "RLINC") PERETM(routine, err);
}

void grow(ArrayMod& am, Main a, Main other1, Main other2, ChView routine, std::int64_t firstFree,
          std::int64_t needed, bool& ok, ChRef err) {
    ok = false;
    // There is already enough room, so nothing is moved or reallocated.
    if (needed <= capacityOf(am, a)) {
        ok = true;
        return;
    }
    // Only entries 1..P-1 are kept, and never more than the array holds.
    const std::int64_t keep = std::min(std::max<std::int64_t>(firstFree - 1, 0), capacityOf(am, a));
    bool saved = false;
    // Example: firstFree 11 with capacity 50 saves 10 entries; firstFree 0 or 1 saves none.
    const std::vector<char> kept = saveEntries(am, a, keep, saved);
    if (!saved) {
        allocationFailure(routine, ok, err);
        return;
    }
    // The 100 spare entries put off the next growth: needed 80 allocates 180.
    const std::int64_t entries = needed + 100;
    const std::int64_t before = capacityOf(am, a);
    // When this fails, allocateMain has already freed the array, so the kept copy is the only
    // record of its entries.
    if (!allocateMain(am, a, entries)) {
        // The fallback: the two other arrays shrink to one entry to make room.
        allocateMain(am, other1, 0);
        allocateMain(am, other2, 0);
        const bool grown = allocateMain(am, a, entries);
        // Each sacrificed array gets one entry back, whether or not the retry succeeded.
        const bool one1 = allocateMain(am, other1, 1);
        const bool one2 = allocateMain(am, other2, 1);
        if (!grown || !one1 || !one2) {
            // The array held in memory lives in the entries kept: a refused
            // growth gives them back at the size they had, never loses them.
            if (!grown && allocateMain(am, a, before)) restoreEntries(am, a, kept);
            allocationFailure(routine, ok, err);
            return;
        }
    }
    restoreEntries(am, a, kept);
    ok = true;
}

}  // namespace

// The && chain stops at the first failed allocation and leaves the arrays after it untouched.
void allocateWorkArrays(ArrayMod& am, std::int64_t entries, bool& ok) {
    ok = allocateMain(am, Main::Int, entries) && allocateMain(am, Main::Real, entries) &&
         allocateMain(am, Main::Char, entries) && allocateMain(am, Main::Stel, entries);
}

void RLINC(ArrayMod& am, std::int64_t firstFree, std::int64_t needed, bool& ok, ChRef err) {
    // RLINC sacrifices intar and WKCHAR, INTINC sacrifices WKREAL and WKCHAR, CHRINC sacrifices
    // intar and WKREAL, and INCST sacrifices intar and WKCHAR.
    grow(am, Main::Real, Main::Int, Main::Char, "RLINC", firstFree, needed, ok, err);
}

void INTINC(ArrayMod& am, std::int64_t firstFree, std::int64_t needed, bool& ok, ChRef err) {
    grow(am, Main::Int, Main::Real, Main::Char, "INTINC", firstFree, needed, ok, err);
}

void CHRINC(ArrayMod& am, std::int64_t firstFree, std::int64_t needed, bool& ok, ChRef err) {
    grow(am, Main::Char, Main::Int, Main::Real, "CHRINC", firstFree, needed, ok, err);
}

void INCST(ArrayMod& am, std::int64_t firstFree, std::int64_t needed, bool& ok, ChRef err) {
    grow(am, Main::Stel, Main::Int, Main::Char, "INCST", firstFree, needed, ok, err);
}

void roomInWorkArray(ArrayMod& am, char kind, std::int64_t start, std::int64_t count, bool& fits, ChRef err) {
    fits = false;
    // Example: start 1 with count 10 gives last position 10.
    const std::int64_t last = start - 1 + count;
    if (last > HIGHEST_LAST_POSITION) return;
    if (start >= 2) {
        // From position 2 on, only count is compared with the modifying-data capacity of the kind;
        // any kind other than 'i' or 'r' is treated as 'c'.
        fits = count <= (kind == 'i' ? am.MMIMOD : kind == 'r' ? am.MMRMOD : am.MMCMOD);
        return;
    }
    // The capacity must exceed the last position: MMREAL 10 with last 10 does not fit, so the
    // array grows.
    if ((kind == 'i' ? am.MMINT : kind == 'r' ? am.MMREAL : am.MMCHAR) > last) {
        fits = true;
        return;
    }
    // Growth asks for last + 1 entries and keeps the entries before start. Example: start 1, count
    // 10 and MMREAL 10 call RLINC(am, 1, 11), which keeps nothing and allocates 111 entries.
    if (kind == 'i')
        INTINC(am, start, last + 1, fits, err);
    else if (kind == 'r')
        RLINC(am, start, last + 1, fits, err);
    else
        CHRINC(am, start, last + 1, fits, err);
}

}  // namespace zv
