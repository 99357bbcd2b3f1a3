#include "hafile/headers.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "hafile/arrayio.h"
#include "hafile/layout.h"
#include "hafile/sets.h"
#include "platform/iostat.h"
#include "platform/recfile.h"
#include "platform/units.h"
#include "runctl/datatype.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/fileops.h"
#include "runctl/formatter.h"
#include "runctl/maxdim.h"
#include "runctl/runstate.h"

namespace zv {

namespace {

using std::int64_t;

// Rank of each byte in header order: 1 to 63 by place in the sequence, 64
// for every other byte.
constexpr std::array<int, 256> makeRanks() {
    std::array<int, 256> r{};
    for (int& v : r) v = 64;
    constexpr const char* order = " 0123456789AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz";
    for (int i = 0; order[i] != '\0'; ++i) r[static_cast<unsigned char>(order[i])] = i + 1;
    return r;
}
constexpr std::array<int, 256> RANKS = makeRanks();
constexpr std::size_t KEY_DIGITS = 10;  // 65^10 - 1 is the largest key that fits

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool tablesHold(int capacity, std::initializer_list<std::size_t> counts) {
    for (std::size_t n : counts)
        if (capacity > 0 && n < static_cast<std::size_t>(capacity)) return false;
    return true;
}

// " Headers on Header Array files must have exactly 4 characters, ..." for a
// header table of another cell width, then "E-UNEXPECTED HEADER LENGTH".
void headerWidthError(ChView first, std::size_t width, ChView routine, ChRef err) {
    QVTO1(first, " characters,", ha::HEADER_LENGTH, err);
    if (passOn(err, routine)) return;
    QVTO2("  but, in one call to subroutine '%t', the", "\\n   strings in the header vector have %i characters.",
          routine, " ", ha::clampInt(static_cast<int64_t>(width)), 0, err);
    if (passOn(err, routine)) return;
    raise(err, "E-UNEXPECTED HEADER LENGTH", routine);
}

// A header placed later goes before one already placed with an equal key
// when none of its bytes is greater than the byte at the same place.
bool tieBefore(ChView placing, ChView placed) {
    const std::size_t n = std::min(placing.size(), placed.size());
    for (std::size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(placing[i]) > static_cast<unsigned char>(placed[i])) return false;
    return true;
}

// The order of the insertion sort over rows 0..count-1: order[k] is the row
// that ends at place k.  The sort takes rows in turn and puts each at the
// first place, among the rows placed before it, whose key is greater or
// whose key is equal and passes the tie-break; otherwise after them.  The
// placed rows therefore always stand in key order, and a row's place among
// rows of other keys is fixed by its key alone: only within a run of equal
// keys does the tie-break decide.  So the rows are grouped by key (keeping
// their order) and the insertion is run within each group, which gives the
// same order without the quadratic work over the whole list.
std::vector<std::size_t> insertionOrder(ChListView headers, std::size_t count) {
    std::vector<int64_t> keys(count);
    for (std::size_t i = 0; i < count; ++i) keys[i] = HDSKEY(headers[i]);
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<std::size_t> group;
    for (std::size_t s = 0; s < count;) {
        std::size_t e = s + 1;
        while (e < count && keys[order[e]] == keys[order[s]]) ++e;
        if (e - s > 1) {
            group.clear();
            for (std::size_t m = s; m < e; ++m) {
                const std::size_t row = order[m];
                std::size_t k = 0;
                while (k < group.size() && !tieBefore(headers[row], headers[group[k]])) ++k;
                group.insert(group.begin() + static_cast<std::ptrdiff_t>(k), row);
            }
            std::copy(group.begin(), group.end(), order.begin() + static_cast<std::ptrdiff_t>(s));
        }
        s = e;
    }
    return order;
}

// Rearranges entries 0..count-1 of a character table into the order.
void permute(ChList list, const std::vector<std::size_t>& order) {
    const std::size_t w = list.entryLength();
    if (order.empty() || w == 0) return;
    std::vector<char> tmp(order.size() * w);
    for (std::size_t k = 0; k < order.size(); ++k) std::memcpy(tmp.data() + k * w, list[order[k]].data(), w);
    std::memcpy(list[0].data(), tmp.data(), tmp.size());
}

// The same for rows of `width` integers.
void permute(std::span<int> values, std::size_t width, const std::vector<std::size_t>& order) {
    if (order.empty() || width == 0) return;
    std::vector<int> tmp(order.size() * width);
    for (std::size_t k = 0; k < order.size(); ++k)
        std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(order[k] * width), width,
                    tmp.begin() + static_cast<std::ptrdiff_t>(k * width));
    std::copy(tmp.begin(), tmp.end(), values.begin());
}

// The lister's own rewind, with its report of a failure.
bool rewound(int unit, ChView routine, ChRef err) {
    const int ios = plat::rewindUnit(unit);
    if (ios <= 0) return true;
    QVTO2("\\n  ** ERROR rewinding file attached to unit number %i", "     (IOSTAT value: %i.)", " ", " ", unit, ios,
          err);
    if (passOn(err, routine)) return false;
    raise(err, "E-ERROR REWINDING FILE", routine);
    return false;
}

// The scan of LISTHD: rewinds, hands the header of each array to `store`
// (which returns false after an error) and rewinds again at the end.
template <class Store>
bool scanHeaders(int unit, ChView routine, Store store, ChRef err) {
    QVREW(unit, err);
    if (passOn(err, routine)) return false;
    int ios = plat::IOS_OK;
    bool stored = true;
    if (plat::RecordFile* f = ha::recordFileOf(unit, ios))
        ios = ha::scanArrays(*f, [&](ChView header) { return stored = store(header); });
    if (!stored) return false;
    if (ios != plat::IOS_EOF) {
        ha::readError("\\n  ** ERROR during read from unit number %i.", unit, ios, routine, err);
        return false;
    }
    QVREW(unit, err);
    return !passOn(err, routine);
}

// The duplicate check of the listers: "E-DUPLICATE HEADERS FOUND" after the
// warning block.
bool noDuplicatesOrError(int count, ChListView headers, ChView routine, ChRef err) {
    bool none = true;
    ErrText local;
    DUPHD(count, count, headers, none, local);
    if (isErr(local)) {
        err = local;
        PERET(routine);
        return false;
    }
    if (none) return true;
    raise(err, "E-DUPLICATE HEADERS FOUND", routine);
    return false;
}

// The set record of an "RE" array being listed: the row's component name
// (the coefficient name, or the name with its arguments when the record
// carries both set and element information) and its element count.
void listSetRecord(int unit, std::span<const int, MAXDIM> sizes, ChView separator, ChRef componentName,
                   int& elementCount, ChRef err) {
    bool dimflag = false;
    bool elflag = false;
    int acdim = 0;
    int nblk = 0;
    int neltrd = 0;
    int tpstel = 0;
    Chars<SET_NAME_LENGTH> coef;
    CharTable enames(SET_NAME_LENGTH, MAXDIM);
    CharTable setnames(SET_NAME_LENGTH, MAXDIM);
    CharTable kinds(1, MAXDIM);
    std::array<int, MAXDIM> setno{};
    std::array<int, MAXDIM> elnum{};
    RDHSET(unit, sizes, true, dimflag, acdim, coef, nblk, neltrd, enames, elflag, MAXDIM, setnames, setno, kinds, elnum,
           tpstel, err);
    if (isErr(err)) return;
    if (elflag) elementCount = tpstel;
    if (!(dimflag && elflag)) {
        componentName = coef;
        return;
    }
    const auto singles = static_cast<std::size_t>(std::clamp(neltrd, 0, MAXDIM));
    int length = 0;
    GRVCNM(acdim, coef, ChListView(enames[0].data(), SET_NAME_LENGTH, singles), MAXDIM, setnames, setno, kinds, elnum,
           separator, componentName, length, err);
}

}  // namespace

std::int64_t HDSKEY(ChView text) {
    const std::size_t m = std::min(text.size(), KEY_DIGITS);
    int64_t key = 0;
    for (std::size_t p = 0; p < m; ++p) key = key * 65 + RANKS[static_cast<unsigned char>(text[p])];
    return key;
}

void DUPHD(int capacity, int count, ChListView headers, bool& noDuplicates, ChRef err) {
    const ChView name = "DUPHD";
    noDuplicates = true;
    if (count < 2) return;
    if (ha::failLE(count, capacity, "E 1 110", name, err)) return;
    if (!tablesHold(capacity, {headers.count()})) {
        raiseInternal(err, ha::SHORT_ARRAY, name);
        return;
    }
    const std::size_t n = static_cast<std::size_t>(count);
    const std::size_t w = headers.entryLength();

    // Group equal headers (ignoring case) by a stable sort of their places;
    // each group then lists its places in file order.
    std::vector<char> folded(n * w);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t c = 0; c < w; ++c) folded[i * w + c] = lower(headers[i][c]);
    auto cell = [&](std::size_t i) { return std::string_view(folded.data() + i * w, w); };
    std::vector<std::size_t> idx(n);
    for (std::size_t i = 0; i < n; ++i) idx[i] = i;
    std::stable_sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) { return cell(a) < cell(b); });
    struct Group {
        std::size_t begin, end;  // in idx
    };
    std::vector<Group> groups;
    for (std::size_t s = 0; s < n;) {
        std::size_t e = s + 1;
        while (e < n && cell(idx[e]) == cell(idx[s])) ++e;
        if (e - s > 1) groups.push_back({s, e});
        s = e;
    }
    if (groups.empty()) return;
    // Groups are reported in the order of their first header on the file.
    std::sort(groups.begin(), groups.end(), [&](const Group& a, const Group& b) { return idx[a.begin] < idx[b.begin]; });

    QVTO2("\\n \\%\\%WARNING.   This Header Array file contains two or more",
          "\\n  different arrays with headers which are identical (apart", " ", " ", 0, 0, err);
    if (passOn(err, name)) return;
    QVTO2("   from possible differences between upper and lower case", "\\n    letters).", " ", " ", 0, 0, err);
    if (passOn(err, name)) return;
    QVTO2("\\n NOTE that a Header Array file should not contain two such",
          "\\n  headers because results of reading data from such a file", " ", " ", 0, 0, err);
    if (passOn(err, name)) return;
    QVTO2("   are unpredictable.", "\\n\\n Details of such duplicate headers are displayed below.", " ", " ", 0, 0,
          err);
    if (passOn(err, name)) return;
    int one = 1;
    QVWCNT("in", one);
    noDuplicates = false;

    for (const Group& g : groups) {
        QVTO1("\\n\\n **** Below are details %s", "of two (or more) identical headers. ***", 0, err);
        if (passOn(err, name)) return;
        QVTO("\\n   POSITION ON FILE        HEADER\\n", err);
        if (passOn(err, name)) return;
        for (std::size_t k = g.begin; k < g.end; ++k) {
            QVTO1("       %i                  %s", headers[idx[k]], static_cast<int>(idx[k] + 1), err);
            if (passOn(err, name)) return;
        }
    }
    QVTO("**** END OF WARNING about duplicate headers.  ********\\n", err);
    if (passOn(err, name)) return;
    err = "W-Duplicate headers";
}

void STHDAN(int capacity, ChList headers, int count, ChRef err) {
    const ChView name = "STHDAN";
    if (headers.entryLength() != ha::HEADER_LENGTH) {
        raise(err, "E-UNEXPECTED HEADER LENGTH", name);
        return;
    }
    if (count < 2) return;
    if (ha::failLE(count, capacity, "E 1 110", name, err)) return;
    if (!tablesHold(capacity, {headers.count()})) {
        raiseInternal(err, ha::SHORT_ARRAY, name);
        return;
    }
    permute(headers, insertionOrder(headers, static_cast<std::size_t>(count)));
}

void STHSAN(int capacity, ChList headers, int count, ChList dataTypes, std::span<int> sizes, int D,
            ChList longNames, ChList componentNames, std::span<int> elementCounts, ChRef err) {
    const ChView name = "STHSAN";
    if (D > MAXDIM) {
        raise(err, "E-Too many array dimensions", name);
        return;
    }
    if (headers.entryLength() != ha::HEADER_LENGTH) {
        headerWidthError(" Headers on Header Array files must have exactly %i%s", headers.entryLength(), name, err);
        return;
    }
    if (ha::failEQ(static_cast<int64_t>(dataTypes.entryLength()), 2, "E 1 110", name, err)) return;
    if (ha::failEQ(static_cast<int64_t>(longNames.entryLength()), ha::LONG_NAME_LENGTH, "E 1 120", name, err)) return;
    if (count < 2) return;
    if (ha::failLE(1, D, "E 1 130", name, err)) return;
    if (ha::failLE(count, capacity, "E 1 140", name, err)) return;
    const auto d = static_cast<std::size_t>(D);
    if (!tablesHold(capacity, {headers.count(), dataTypes.count(), longNames.count(), componentNames.count(),
                               elementCounts.size(), sizes.size() / d})) {
        raiseInternal(err, ha::SHORT_ARRAY, name);
        return;
    }
    const auto order = insertionOrder(headers, static_cast<std::size_t>(count));
    permute(headers, order);
    permute(dataTypes, order);
    permute(sizes, d, order);
    permute(longNames, order);
    permute(componentNames, order);
    permute(elementCounts, 1, order);
}

void LISTHD(int unit, int capacity, ChView parameterName, ChList headers, int& count, ChRef err) {
    const ChView name = "LISTHD";
    if (headers.entryLength() != ha::HEADER_LENGTH) {
        raise(err, "E-UNEXPECTED HEADER LENGTH", name);
        return;
    }
    if (!tablesHold(capacity, {headers.count()})) {
        raiseInternal(err, ha::SHORT_ARRAY, name);
        return;
    }
    count = 0;
    const bool scanned = scanHeaders(
        unit, name,
        [&](ChView header) {
            if (count >= capacity) {
                INCPAR(ha::clampInt(int64_t{count} + 1), capacity, parameterName, err);
                return !passOn(err, name);
            }
            headers[static_cast<std::size_t>(count)] = header;
            ++count;
            return true;
        },
        err);
    if (!scanned) return;
    if (!noDuplicatesOrError(count, headers, name, err)) return;
    STHDAN(capacity, headers, count, err);
    passOn(err, name);
}

namespace ha {

void listCheckHeaders(int unit, std::vector<char>& headers, int& count, ChRef err) {
    const ChView name = "LISTHD";
    headers.clear();
    count = 0;
    const bool scanned = scanHeaders(
        unit, name,
        [&](ChView header) {
            if (count == INT32_MAX) {  // beyond what a count can hold
                raise(err, "E-TOO MANY ARRAYS ON THE FILE", name);
                return false;
            }
            headers.insert(headers.end(), header.data(), header.data() + HEADER_LENGTH);
            ++count;
            return true;
        },
        err);
    if (!scanned) return;
    noDuplicatesOrError(count, ChListView(headers.data(), HEADER_LENGTH, static_cast<std::size_t>(count)), name, err);
}

}  // namespace ha

void GRVCNM(int nArgs, ChView coefficientName, ChListView singleElementNames, int maxDims, ChListView setNames,
            std::span<const int> setOfArg, ChListView kindOfArg, std::span<const int> elementOfArg, ChView separator,
            ChRef componentName, int& length, ChRef err) {
    const ChView name = "GRVCNM";
    length = 0;
    if (ha::failLE(0, nArgs, "E 1 110", name, err)) return;
    if (ha::failLE(nArgs, maxDims, "E 1 120", name, err)) return;
    const auto n = static_cast<std::size_t>(nArgs);
    if (setOfArg.size() < n || kindOfArg.count() < n || kindOfArg.entryLength() < 1 || elementOfArg.size() < n) {
        raiseInternal(err, ha::SHORT_ARRAY, name);
        return;
    }

    std::string built(coefficientName.trimmed().sv());
    if (built.empty()) built.push_back(' ');
    if (n > 0) built += '(';
    std::size_t nextSingle = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const int element = elementOfArg[k];
        if (element < 0) {
            raiseInternal(err, "E- negative element number?", name);
            return;
        }
        const int set = setOfArg[k];
        const bool needsSet = element == 0 || kindOfArg[k][0] == 'e';
        if (needsSet && (set < 1 || static_cast<std::size_t>(set) > setNames.count())) {
            raiseInternal(err, "E- set number out of range?", name);
            return;
        }
        if (element == 0) {
            built += setNames[static_cast<std::size_t>(set - 1)].trimmed().sv();
        } else if (kindOfArg[k][0] == 'e') {
            if (nextSingle >= singleElementNames.count()) {
                raiseInternal(err, "E- too few single element names?", name);
                return;
            }
            built += '"';
            built += singleElementNames[nextSingle++].trimmed().sv();
            built += "\":";
            built += setNames[static_cast<std::size_t>(set - 1)].trimmed().sv();
        } else {
            built += std::to_string(element);
        }
        if (k + 1 < n)
            built += separator.size() > 0 ? separator[0] : ' ';
        else
            built += ')';
    }
    // A cut name would be written as the coefficient line of text data
    // output and no longer read back, so a name that does not fit, with a
    // character to spare, ends the listing.
    if (built.size() >= componentName.size()) {
        raiseInternal(err, "E - CNMSTR too small", name);
        return;
    }
    componentName = ChView(built);
    length = static_cast<int>(built.size());
}

void LSTHDS(int unit, int capacity, ChView parameterName, ChList headers, int firstRow, int& lastRow,
            ChList dataTypes, std::span<int> sizes, int D, ChList longNames, bool sort, bool all, bool check,
            ChList componentNames, std::span<int> elementCounts, ChView separator, ChRef err) {
    const ChView name = "LSTHDS";
    constexpr int MAX_READ_DIMS = 10;
    if (headers.entryLength() != ha::HEADER_LENGTH) {
        headerWidthError(" Headers on Header Array files must have exactly %i%s", headers.entryLength(), name, err);
        return;
    }
    if (ha::failLE(1, D, "E 1 110", name, err)) return;
    if (ha::failLE(D, MAX_READ_DIMS, "E 1 120", name, err)) return;
    if (ha::failLE(1, firstRow, "E 1 130", name, err)) return;
    if (ha::failLE(int64_t{firstRow} - 1, capacity, "E 1 140", name, err)) return;
    const auto d = static_cast<std::size_t>(D);
    if (!tablesHold(capacity, {headers.count(), dataTypes.count(), longNames.count(), componentNames.count(),
                               elementCounts.size(), sizes.size() / d})) {
        raiseInternal(err, ha::SHORT_ARRAY, name);
        return;
    }

    lastRow = firstRow - 1;
    if (!rewound(unit, name, err)) return;
    int ios = plat::IOS_OK;

    // One row per array: its header, its description and, for "RE" arrays,
    // its set record.  Returns false after an error.
    const auto listArray = [&](ChView header) {
        if (!all && ha::reservedHeader(header)) return true;

        // An array: the next row.
        if (lastRow >= capacity) {
            INCPAR(ha::clampInt(int64_t{lastRow} + 1), capacity, parameterName, err);
            if (passOn(err, name)) return false;
        }
        ++lastRow;
        const auto row = static_cast<std::size_t>(lastRow - 1);
        headers[row] = header;

        Chars<4> storage;
        int ndim = 0;
        std::array<int, MAX_READ_DIMS> dims;
        dims.fill(1);  // sizes beyond those stored stay 1
        RDR2HA(unit, dataTypes[row], storage, MAX_READ_DIMS, ndim, dims, longNames[row], err);
        if (passOn(err, name)) return false;
        const DataType type = dataTypeOf(dataTypes[row]);
        const bool sevenD = isSevenD(type);

        // The sizes are checked before anything else is taken from them.
        if (!ha::sizesSound(header, dataTypes[row], std::span<const int>(dims.data(), d), name, err)) return false;
        std::span<int> rowSizes = sizes.subspan(row * d, d);
        std::fill(rowSizes.begin(), rowSizes.end(), 1);
        std::copy_n(dims.begin(), sevenD ? d : std::min<std::size_t>(2, d), rowSizes.begin());

        componentNames[row].fill();
        elementCounts[row] = 1;
        if (type == DataType::RealSets) {
            listSetRecord(unit, std::span<const int, MAXDIM>(dims.data(), MAXDIM), separator, componentNames[row],
                          elementCounts[row], err);
            if (passOn(err, name)) return false;
        }
        return true;
    };
    bool listed = true;
    if (plat::RecordFile* f = ha::recordFileOf(unit, ios))
        ios = ha::scanArrays(*f, [&](ChView header) { return listed = listArray(header); });
    if (!listed) return;
    if (ios != plat::IOS_EOF) {
        ha::readError("\\n  **STOP since error during read from unit number %i.", unit, ios, name, err);
        return;
    }

    if (!rewound(unit, name, err)) return;
    if (check && !noDuplicatesOrError(lastRow, headers, name, err)) return;
    if (sort) {
        STHSAN(capacity, headers, lastRow, dataTypes, sizes, D, longNames, componentNames, elementCounts, err);
        passOn(err, name);
    }
}

}  // namespace zv
