/*
 * Implements the shared tool routines declared in haarray.h on top of the library's typed readers
 * and writers. listArrays turns the file's header listing into rows, and readArray resets an
 * HaArray, copies the row's header and type, then dispatches on the two-character type to the
 * string, matrix or real reader. Each reader sizes its buffers from the listed or described sizes,
 * checks them against the file, and then keeps the sizes the reader actually returned. writeArray
 * dispatches on the same types to the matching writers. Errors travel in err with "HATOOL" passed
 * on, and after an error the HaArray may be only partly filled.
 */
#include "haarray.h"

#include <algorithm>
#include <climits>

#include "hafile/array7.h"
#include "hafile/arrayio.h"
#include "hafile/chararray.h"
#include "hafile/headers.h"
#include "hafile/history.h"
#include "hafile/layout.h"
#include "hafile/lookup.h"
#include "hafile/matrix.h"
#include "hafile/sets.h"
#include "runctl/constants.h"
#include "runctl/entrycount.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/unitpool.h"

namespace zvtool {

using namespace zv;

namespace {

constexpr ChView BLANK_CODE = "    ";
// writeArray sends "XXHS" through WRHIST only when its lines are this wide; history lines of any
// other width go through PUTCV like other "1C" arrays.
constexpr int HISTORY_WIDTH = 60;

// The number of values of an array the tools are willing to hold.
bool holdable(const HaArray& a, std::int64_t& count, ChRef err) {
    // The cap is INT_MAX because counts are handed to the readers as int. For example, sizes 50000
    // x 50000 give 2.5e9, which is over the cap, so count is -1 and an error is raised.
    count = valueCount(a.sizes, INT_MAX);
    if (count < 0) raise(err, "E-Array too large for the test tools", "HATOOL");
    return count >= 0;
}

void readStrings(int unit, const ListedArray& row, HaArray& a, ChRef err) {
    // The listing's sizes give the room; the readers check the file against it.
    const int number = std::max(0, row.sizes[0]);
    // Both are clamped so the CharTable always has at least one cell of width at least 1, even for
    // a listing with 0 strings.
    const int length = std::max(1, row.sizes[1]);
    if (!ha::checkArrayOnFile(unit, row.header, 0, "HATOOL", err)) return;
    CharTable cells(static_cast<std::size_t>(length), static_cast<std::size_t>(std::max(1, number)));
    int gotNumber = number;
    int gotLength = length;
    // Reserved headers other than "XXHS" go to GETCVC, which takes number and length as inputs.
    // All others go to GETCVN, which returns the counts it found in gotNumber and gotLength.
    if (ha::reservedHeader(row.header) && row.header.sv() != "XXHS") {
        // The creation information: the numbers are known from the listing.
        GETCVC(unit, row.header, cells, static_cast<int>(cells.count()), 1, number, length, a.longName, err);
    } else {
        GETCVN(unit, row.header, cells, static_cast<int>(cells.count()), 1, gotNumber, gotLength, a.longName, err);
    }
    if (passOn(err, "HATOOL")) return;
    a.number = gotNumber;
    a.length = gotLength;
    a.sizes[0] = gotNumber;
    a.sizes[1] = gotLength;
    const ChListView v = cells.view();
    // The table is contiguous, so copying from the first cell takes every string in order. With 0
    // strings the copy is empty, even though the table holds one cell.
    a.strings.assign(v[0].data(), v[0].data() + static_cast<std::size_t>(gotNumber) * std::size_t(gotLength));
}

template <class T, class Reader>
void readMatrix(int unit, const ListedArray& row, HaArray& a, std::vector<T>& values, Reader reader, ChRef err) {
    a.sizes[0] = row.sizes[0];
    a.sizes[1] = row.sizes[1];
    std::int64_t count = 0;
    if (!holdable(a, count, err)) return;
    if (!ha::checkArrayOnFile(unit, a.header, 0, "HATOOL", err)) return;
    // The buffer gets at least one element so the reader never receives an empty span. It is cut
    // back to count at the end, so a 0 x 5 matrix ends with an empty vector.
    values.assign(static_cast<std::size_t>(std::max<std::int64_t>(1, count)), T{});
    int nrows = 0;
    int ncols = 0;
    reader(unit, a.header, std::span<T>(values), static_cast<int>(values.size()), 1, nrows, ncols, a.longName, err);
    if (passOn(err, "HATOOL")) return;
    // The reader's row and column counts replace the listed sizes.
    a.sizes[0] = nrows;
    a.sizes[1] = ncols;
    values.resize(static_cast<std::size_t>(count));
}

void readReal7(int unit, HaArray& a, ChRef err) {
    bool found = false;
    // The header must be found before the description record can be read; a missing header is
    // reported as an error.
    PS4BFS(unit, a.header, found, err);
    if (passOn(err, "HATOOL")) return;
    if (!found) {
        raise(err, "E-HEADER NOT FOUND", "HATOOL");
        return;
    }
    Chars<2> type;
    Chars<4> storage;
    int ndim = 0;
    // Dimensions beyond the ndim that RDR2HA reports stay 1, so the count and the size comparison
    // below see 1 there.
    a.sizes.fill(1);
    RDR2HA(unit, type, storage, MAXDIM, ndim, a.sizes, a.longName, err);
    if (passOn(err, "HATOOL")) return;
    // The type on the file must match the listed type, or the wrong reader path would be taken.
    if (type.sv() != a.type.sv()) {
        raise(err, "E-Data type differs from the listing", "HATOOL");
        return;
    }
    if (!ha::fileHoldsArray(unit, a.header, type, a.sizes, 0, "HATOOL", err)) return;
    if (a.type.sv() == "RE") {
        int nblk = 0;
        int neltrd = 0;
        CharTable enames(SET_NAME, MAXDIM);
        std::array<int, MAXDIM> setno{};
        RDHSET(unit, a.sizes, true, a.dimflag, a.acdim, a.coef, nblk, neltrd, enames, a.elflag, MAXDIM, a.setnames,
               setno, a.kinds, a.elnum, a.tpstel, err);
        if (passOn(err, "HATOOL")) return;
        // A second check now also counts the element names still to be read, which are tpstel
        // minus the neltrd already read.
        if (!ha::fileHoldsArray(unit, a.header, type, a.sizes, std::int64_t{a.tpstel} - neltrd, "HATOOL", err))
            return;
        // The table is capped at 10,000,000 names before it is allocated.
        if (a.tpstel < 0 || a.tpstel > 10'000'000) {
            raise(err, "E-Element table too large for the test tools", "HATOOL");
            return;
        }
        a.stel = CharTable(SET_NAME, static_cast<std::size_t>(std::max(1, a.tpstel)));
        int nsets = 0;
        std::array<int, MAXDIM> setsizes{};
        RDHSEB(unit, a.sizes, true, a.acdim, nblk, neltrd, enames, a.elflag, MAXDIM, a.setnames, setno, a.kinds,
               a.elnum, a.elad, nsets, setsizes, static_cast<int>(a.stel.count()), "MMEL", a.stel, a.tpstel, err);
        if (passOn(err, "HATOOL")) return;
    }
    std::int64_t count = 0;
    if (!holdable(a, count, err)) return;
    // As with the matrices, the buffer holds at least one value while reading and is cut back to
    // count afterwards.
    a.reals.assign(static_cast<std::size_t>(std::max<std::int64_t>(1, count)), 0.0f);
    std::array<int, MAXDIM> got{};
    RD7RB1(unit, BLANK_CODE, static_cast<int>(count), a.reals, 1, got, err);
    if (passOn(err, "HATOOL")) return;
    // The data records must agree with the description in every dimension, so an "RL" array
    // written with described sizes is refused here.
    if (got != a.sizes) {
        raise(err, "E-Sizes of the data records differ", "HATOOL");
        return;
    }
    a.reals.resize(static_cast<std::size_t>(count));
}

}  // namespace

std::int64_t valueCount(const std::array<int, MAXDIM>& sizes, std::int64_t cap) {
    const std::int64_t n = entriesUpTo(sizes, cap);
    // A product above the cap becomes -1, so callers only need to test for a negative result.
    return n > cap ? -1 : n;
}

int openFile(const std::string& name, ChView status, ChRef err) {
    int unit = 0;
    // Each call takes a fresh unit from the pool; the unit is returned only when OPSEQ reports the
    // file as opened.
    QVUNIT("new", unit, err);
    if (passOn(err, "HATOOL")) return 0;
    bool opened = false;
    int used = 0;
    OPSEQ(unit, ChView(name), status, "unformatted", 0, used, opened, err);
    if (passOn(err, "HATOOL")) return 0;
    if (!opened) {
        raise(err, "E-Unable to open the file", "HATOOL");
        return 0;
    }
    return unit;
}

void listArrays(int unit, std::vector<ListedArray>& arrays, ChRef err) {
    arrays.clear();
    int count = 0;
    HAHMA(unit, count, err);
    if (passOn(err, "HATOOL")) return;
    // The tables get at least one row so the lister receives valid storage even for a file without
    // arrays; lastRow is then 0 and no rows are added.
    const auto cap = static_cast<std::size_t>(std::max(1, count));
    CharTable headers(4, cap), types(2, cap), longNames(70, cap), components(120, cap);
    std::vector<int> sizes(cap * MAXDIM);
    std::vector<int> elementCounts(cap);
    int lastRow = 0;
    LSTHDS(unit, static_cast<int>(cap), "MMHEAD in HATOOL", headers, 1, lastRow, types, sizes, MAXDIM, longNames,
           false, true, true, components, elementCounts, ",", err);
    if (passOn(err, "HATOOL")) return;
    for (int r = 0; r < lastRow; ++r) {
        const auto i = static_cast<std::size_t>(r);
        ListedArray row;
        row.header = headers[i];
        row.type = types[i];
        // The lister returns sizes flat, MAXDIM per row, so row i starts at i * MAXDIM.
        std::copy_n(sizes.begin() + static_cast<std::ptrdiff_t>(i * MAXDIM), MAXDIM, row.sizes.begin());
        arrays.push_back(row);
    }
}

void readArray(int unit, const ListedArray& row, HaArray& a, ChRef err) {
    // The reset matters because callers reuse one HaArray across rows: without it, vectors or set
    // data left from the previous array would carry over.
    a = HaArray{};
    a.header = row.header;
    a.type = row.type;
    const std::string_view t = row.type.sv();
    if (t == "1C") {
        readStrings(unit, row, a, err);
    } else if (t == "2I") {
        readMatrix<int>(unit, row, a, a.ints,
                        [](int u, ChView h, std::span<int> v, int dim, int start, int& nr, int& nc, ChRef ln,
                           ChRef e) { GETIVN(u, h, v, dim, start, nr, nc, ln, e); },
                        err);
    } else if (t == "2R") {
        readMatrix<float>(unit, row, a, a.reals,
                          [](int u, ChView h, std::span<float> v, int dim, int start, int& nr, int& nc, ChRef ln,
                             ChRef e) { GETRVN(u, h, v, dim, start, nr, nc, ln, e); },
                          err);
    } else if (t == "RL" || t == "RE") {
        readReal7(unit, a, err);
    } else {
        raise(err, "E-UNEXPECTED DATA TYPE", "HATOOL");
    }
    passOn(err, "HATOOL");
}

void writeArray(int unit, const HaArray& a, ChRef err) {
    const std::string_view t = a.type.sv();
    if (t == "1C") {
        // Strings are copied into a blank-filled buffer of at least one cell. A "1C" array with 0
        // strings is written from one blank cell with number 0.
        const std::size_t cells = static_cast<std::size_t>(std::max(1, a.number));
        std::vector<char> buf(cells * static_cast<std::size_t>(a.length), ' ');
        std::copy(a.strings.begin(), a.strings.end(), buf.begin());
        const ChListView list(buf.data(), static_cast<std::size_t>(a.length), cells);
        if (a.header.sv() == "XXHS" && a.length == HISTORY_WIDTH)
            WRHIST(unit, static_cast<int>(cells), list, a.number, err);
        else
            PUTCV(unit, a.header, list, static_cast<int>(cells), 1, a.number, a.length, a.longName, err);
    } else if (t == "2I") {
        // An empty vector is replaced by one zero so the writer gets storage, while the sizes
        // still say 0.
        const std::vector<int> v = a.ints.empty() ? std::vector<int>(1) : a.ints;
        PUTIV(unit, a.header, v, static_cast<int>(v.size()), 1, a.sizes[0], a.sizes[1], a.longName, err);
    } else if (t == "2R") {
        const std::vector<float> v = a.reals.empty() ? std::vector<float>(1) : a.reals;
        PUTRV(unit, a.header, v, static_cast<int>(v.size()), 1, a.sizes[0], a.sizes[1], a.longName, err);
    } else if (t == "RL" || t == "RE") {
        int mmrecl = 0;
        QVBNF1("mmrlr", mmrecl, err);
        if (passOn(err, "HATOOL")) return;
        const std::array<int, MAXDIM> one{1, 1, 1, 1, 1, 1, 1};
        // The head is written with the described sizes, and the data records are then written with
        // a.sizes.
        if (t == "RL" && a.described) {
            // A damaged array: a description record whose sizes differ from
            // those of its data records, written record by record.
            Chars<70> fitted;
            // CKHLN fits the long name into fitted before the head record is written; each later
            // step runs only if no error occurred.
            CKHLN(a.header, a.longName, fitted, err);
            if (!isErr(err)) ha::writeArrayHead(unit, a.header, "RL", fitted, *a.described, "HATOOL", err);
            if (!isErr(err)) WR7RM(unit, "seq", BLANK_CODE, 0, a.sizes, a.reals, one, a.sizes, mmrecl, err);
        } else if (t == "RL")
            PUT7R(unit, a.header, a.reals, a.sizes, one, a.sizes, a.longName, mmrecl, true, err);
        else
            PUT7RE(unit, a.header, a.reals, a.sizes, one, a.sizes, true, a.dimflag, a.acdim, a.coef, a.elflag, MAXDIM,
                   a.setnames.view(), a.kinds.view(), a.elnum, a.elad, a.tpstel, a.stel.view(), a.longName, mmrecl,
                   true, err);
    } else {
        raise(err, "E-UNEXPECTED DATA TYPE", "HATOOL");
    }
    passOn(err, "HATOOL");
}

}  // namespace zvtool
