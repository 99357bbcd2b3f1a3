#include "hafile/matrix.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "hafile/arrayio.h"
#include "hafile/layout.h"
#include "hafile/recordbatch.h"
#include "platform/iostat.h"
#include "platform/recfile.h"
#include "runctl/constants.h"
#include "runctl/datatype.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/fileops.h"
#include "runctl/formatter.h"

namespace zv {

// Values move between the caller's arrays and the records as they lie in
// memory: records hold 4-byte little-endian integers and IEEE reals.
static_assert(std::endian::native == std::endian::little, "records hold values in the memory order of the platform");
static_assert(sizeof(int) == 4 && sizeof(float) == 4 && std::numeric_limits<float>::is_iec559);

namespace {

using ha::BLANK_CODE;
using ha::SHORT_ARRAY;
using ha::TOO_LARGE;

using std::int64_t;

constexpr std::size_t HEAD_INTS = 7;  // NREC, N1, N2, first row, last row, first column, last column

// What differs between the integer and the real routines.
template <class T>
struct Kind;

template <>
struct Kind<int> {
    static constexpr DataType type = DataType::IntMatrix;
    static constexpr ChView constant = "mmrli";
    static constexpr ChView putV = "PUTIV";
    static constexpr ChView putS = "PUTIS";
    static constexpr ChView getN = "GETIVN";
    static constexpr ChView xw1 = "XW1I2B";
    static constexpr ChView xw2 = "XW2I2B";
    static constexpr ChView xr1 = "XR2I1B";
    static constexpr ChView report = "  (Integer matrix with %i rows and %i columns";
    static constexpr ChView because = "  integer matrix, because";
    static constexpr ChView into = "   (ii) you are attempting to read into an integer vector in ";
    // The message for a data type that is not "2I".
    static ChView wrongType(ChView t) {
        if (isReal(dataTypeOf(t))) return "\\n Expected integer data, found real data";
        if (dataTypeOf(t) == DataType::Strings) return "\\n Expected integer data, found character data";
        return "\\n Unexpected data type and storage method";
    }
};

template <>
struct Kind<float> {
    static constexpr DataType type = DataType::RealMatrix;
    static constexpr ChView constant = "mmrlr";
    static constexpr ChView putV = "PUTRV";
    static constexpr ChView putS = "PUTRS";
    static constexpr ChView getN = "GETRVN";
    static constexpr ChView xw1 = "XW1R2B";
    static constexpr ChView xw2 = "XW2R2B";
    static constexpr ChView xr1 = "XR2R1B";
    static constexpr ChView report = "  (Real matrix with %i rows and %i columns";
    static constexpr ChView because = "  real matrix, because";
    static constexpr ChView into = "   (ii) you are attempting to read into a real vector in ";
    static ChView wrongType(ChView t) {
        if (dataTypeOf(t) == DataType::IntMatrix) return "\\n Expected real data, found integer data";
        if (dataTypeOf(t) == DataType::Strings) return "\\n Expected real data, found character data";
        return "\\n Unexpected data type and storage method";
    }
};

// --- the record plan ---------------------------------------------------------

// How a matrix of n1 x n2 values is cut into records of at most p values.
struct Plan {
    enum class Cut { Empty, Columns, Pieces };
    Cut cut = Cut::Empty;
    int64_t n1 = 0;
    int64_t n2 = 0;
    int64_t p = 0;
    int64_t perRecord = 0;  // columns per record (Columns) or pieces per column (Pieces)
    int64_t records = 1;

    Plan(int64_t rows, int64_t cols, int64_t values) : n1(rows), n2(cols), p(values) {
        if (n1 == 0 || n2 == 0) return;
        if (n1 <= p) {
            cut = Cut::Columns;
            perRecord = p / n1;
            records = (n2 - 1) / perRecord + 1;
        } else {
            cut = Cut::Pieces;
            perRecord = (n1 - 1) / p + 1;
            records = perRecord * n2;
        }
    }

    // Rows and columns (1-based within the matrix) of record j (0-based).
    void record(int64_t j, int64_t& s1, int64_t& e1, int64_t& s2, int64_t& e2) const {
        switch (cut) {
            case Cut::Empty:
                s1 = 1, e1 = n1, s2 = 1, e2 = n2;
                break;
            case Cut::Columns:
                s1 = 1, e1 = n1;
                s2 = j * perRecord + 1;
                e2 = std::min((j + 1) * perRecord, n2);
                break;
            case Cut::Pieces: {
                const int64_t piece = j % perRecord;
                s2 = e2 = j / perRecord + 1;
                s1 = piece * p + 1;
                e1 = std::min((piece + 1) * p, n1);
                break;
            }
        }
    }

    int64_t largestRecord() const {
        switch (cut) {
            case Cut::Columns:
                return n1 * std::min(perRecord, n2);
            case Cut::Pieces:
                return p;
            default:
                return 0;
        }
    }
};

// Refuses a plan whose records or record count the file format cannot carry.
bool planFits(const Plan& plan, std::size_t codeLength, ChView routine, ChRef err) {
    const int64_t longest = static_cast<int64_t>(codeLength + 4 * HEAD_INTS) + 4 * plan.largestRecord();
    if (plan.records > std::numeric_limits<std::int32_t>::max() ||
        longest > static_cast<int64_t>(plat::REC_MAX_LENGTH) - 4) {
        raise(err, TOO_LARGE, routine);
        return false;
    }
    return true;
}

// Where the matrix lies in the caller's array: element (r, c), 1-based, is
// base[(c - 1) * stride + r - 1].
template <class P>
struct Place {
    P* base = nullptr;
    int64_t stride = 0;
};

// Calls run(at, n) for each run of consecutive places that rows s1..e1 of
// columns s2..e2 (none empty) take: one run when the rows are whole columns
// of the place or there is one column, else one run a column.  Stops at a
// non-zero result and returns it.
template <class P, class F>
int forEachRun(Place<P> place, int64_t s1, int64_t e1, int64_t s2, int64_t e2, F run) {
    const int64_t rows = e1 - s1 + 1, cols = e2 - s2 + 1;
    P* first = place.base + (s2 - 1) * place.stride + (s1 - 1);
    if (rows == place.stride || cols == 1) return run(first, rows * cols);
    for (int64_t c = 0; c < cols; ++c)
        if (const int rc = run(first + c * place.stride, rows)) return rc;
    return 0;
}

// --- writing -------------------------------------------------------------------

// Writes the records of the plan, the values taken from `src`.  `left`
// receives the countdown after the last record written.  Returns the I/O
// status of the first failed write.
template <class T>
int writeRecords(plat::RecordFile& f, ChView code, const Plan& plan, Place<const T> src, int64_t& left) {
    std::vector<unsigned char> head(code.size() + 4 * HEAD_INTS);
    std::memcpy(head.data(), code.data(), code.size());
    unsigned char* ints = head.data() + code.size();
    left = plan.records;
    for (int64_t j = 0; j < plan.records; ++j) {
        int64_t s1 = 0, e1 = 0, s2 = 0, e2 = 0;
        plan.record(j, s1, e1, s2, e2);
        const int64_t rows = std::max<int64_t>(0, e1 - s1 + 1);
        const int64_t cols = std::max<int64_t>(0, e2 - s2 + 1);
        const int64_t values = rows * cols;
        const std::int32_t fields[HEAD_INTS] = {static_cast<std::int32_t>(left), static_cast<std::int32_t>(plan.n1),
                                                static_cast<std::int32_t>(plan.n2), static_cast<std::int32_t>(s1),
                                                static_cast<std::int32_t>(e1), static_cast<std::int32_t>(s2),
                                                static_cast<std::int32_t>(e2)};
        for (std::size_t k = 0; k < HEAD_INTS; ++k) ha::storeInt(ints + 4 * k, fields[k]);

        int ios = f.beginWrite(head.size() + 4 * static_cast<std::uint64_t>(values), true);
        if (ios == plat::IOS_OK) ios = f.put(head.data(), head.size());
        if (ios == plat::IOS_OK && values > 0)
            ios = forEachRun(src, s1, e1, s2, e2, [&](const T* at, int64_t n) {
                return f.putBorrowed(at, sizeof(T) * static_cast<std::size_t>(n));
            });
        if (ios == plat::IOS_OK) ios = f.endWrite();
        if (ios != plat::IOS_OK) return ios;
        --left;
    }
    return plat::IOS_OK;
}

// Writes the records and checks the countdown; the arguments were checked.
template <class T>
void writeMatrix(int unit, ChView code, const Plan& plan, Place<const T> src, ChView routine, ChRef err) {
    int ios = plat::IOS_OK;
    plat::RecordFile* f = ha::recordFileOf(unit, ios);
    int64_t left = plan.records;
    if (f != nullptr) {
        // The values go to the file from the caller's array without a copy,
        // and must be written before it is handed back.
        ios = writeRecords<T>(*f, code, plan, src, left);
        const int settled = f->settle();
        if (ios == plat::IOS_OK) ios = settled;
    }
    if (ios != plat::IOS_OK) {
        QVWERR(unit, ios, err);
        PERETM(routine, err);
        return;
    }
    if (plan.cut == Plan::Cut::Columns && ha::failEQ(left, 0, "E 4 210", routine, err)) return;
    if (plan.cut == Plan::Cut::Pieces && ha::failEQ(left, 0, "E 4 310", routine, err)) return;
}

// The checks of the vector-form writer, made before anything is written.
template <class T>
bool checkVectorWrite(std::span<const T> vector, int dim, int start, int nrows, int ncols, int mmrecl, ChView code,
                      ChView routine, ChRef err) {
    if (ha::failLE(1, start, "E 1 110", routine, err)) return false;
    if (ha::failLE(0, nrows, "E 1 120", routine, err)) return false;
    if (ha::failLE(0, ncols, "E 1 130", routine, err)) return false;
    if (ha::failLE(int64_t{start} - 1 + int64_t{nrows} * ncols, dim, "E 1 140", routine, err)) return false;
    if (ha::failLE(1, int64_t{mmrecl} - 9, "E 1 150", routine, err)) return false;
    if (static_cast<std::size_t>(dim) > vector.size()) {
        raiseInternal(err, SHORT_ARRAY, routine);
        return false;
    }
    return planFits(Plan(nrows, ncols, int64_t{mmrecl} - 9), code.size(), routine, err);
}

// The checks of the sub-matrix writer, made before anything is written.
template <class T>
bool checkBlockWrite(std::span<const T> matrix, int d1, int d2, int sr, int sc, int nrows, int ncols, int mmrecl,
                     ChView code, ChView routine, ChRef err) {
    if (ha::failLE(1, sr, "E 1 110", routine, err)) return false;
    if (ha::failLE(1, sc, "E 1 120", routine, err)) return false;
    if (ha::failLE(sr, d1, "E 1 130", routine, err)) return false;
    if (ha::failLE(sc, d2, "E 1 140", routine, err)) return false;
    if (ha::failLE(0, nrows, "E 1 150", routine, err)) return false;
    if (ha::failLE(0, ncols, "E 1 160", routine, err)) return false;
    if (ha::failLE(int64_t{sr} - 1 + nrows, d1, "E 1 170", routine, err)) return false;
    if (ha::failLE(int64_t{sc} - 1 + ncols, d2, "E 1 180", routine, err)) return false;
    if (ha::failLE(1, int64_t{mmrecl} - 9, "E 1 190", routine, err)) return false;
    if (static_cast<std::uint64_t>(int64_t{d1} * d2) > matrix.size()) {
        raiseInternal(err, SHORT_ARRAY, routine);
        return false;
    }
    return planFits(Plan(nrows, ncols, int64_t{mmrecl} - 9), code.size(), routine, err);
}

template <class T>
void xw1(int unit, int dim, std::span<const T> vector, int start, int nrows, int ncols, int mmrecl, ChView code,
         ChRef err) {
    const ChView name = Kind<T>::xw1;
    if (!checkVectorWrite<T>(vector, dim, start, nrows, ncols, mmrecl, code, name, err)) return;
    const Place<const T> src{vector.data() + (start - 1), nrows};
    writeMatrix<T>(unit, code, Plan(nrows, ncols, int64_t{mmrecl} - 9), src, name, err);
}

template <class T>
void xw2(int unit, int d1, int d2, std::span<const T> matrix, int sr, int sc, int nrows, int ncols, int mmrecl,
         ChView code, ChRef err) {
    const ChView name = Kind<T>::xw2;
    if (!checkBlockWrite<T>(matrix, d1, d2, sr, sc, nrows, ncols, mmrecl, code, name, err)) return;
    const Place<const T> src{matrix.data() + (int64_t{sc} - 1) * d1 + (sr - 1), d1};
    writeMatrix<T>(unit, code, Plan(nrows, ncols, int64_t{mmrecl} - 9), src, name, err);
}

// Steps shared by the whole-array writers up to the array's head: the record
// length, the header and long name, the checks of the record writer (so that
// a refused call writes nothing), then the header and description records.
// Returns the record length, or 0 after an error.
template <class T, class Check>
int startArray(int unit, ChView header, ChView longName, int nrows, int ncols, ChView routine, Check check,
               ChRef err) {
    int mmrecl = 0;
    QVBNF1(Kind<T>::constant, mmrecl, err);
    if (passOn(err, routine)) return 0;
    Chars<70> fitted;
    CKHLN(header, longName, fitted, err);
    if (passOn(err, routine)) return 0;
    if (!check(mmrecl)) {
        PERET(routine);
        return 0;
    }
    const std::array<int, 2> sizes{nrows, ncols};
    ha::writeArrayHead(unit, header, dataTypeCode(Kind<T>::type), fitted, sizes, routine, err);
    if (isErr(err)) return 0;
    return mmrecl;
}

template <class T>
void putV(int unit, ChView header, std::span<const T> vector, int dim, int start, int nrows, int ncols,
          ChView longName, ChRef err) {
    const ChView name = Kind<T>::putV;
    const int mmrecl = startArray<T>(
        unit, header, longName, nrows, ncols, name,
        [&](int recl) {
            return checkVectorWrite<T>(vector, dim, start, nrows, ncols, recl, BLANK_CODE, Kind<T>::xw1, err);
        },
        err);
    if (mmrecl == 0) return;
    xw1<T>(unit, dim, vector, start, nrows, ncols, mmrecl, BLANK_CODE, err);
    if (passOn(err, name)) return;
    ha::reportArray(header, Kind<T>::report, " written. Header '%s')", nrows, ncols, err);
    passOn(err, name);
}

template <class T>
void putS(int unit, ChView header, std::span<const T> matrix, int d1, int d2, int sr, int sc, int nrows, int ncols,
          ChView longName, ChRef err) {
    const ChView name = Kind<T>::putS;
    const int mmrecl = startArray<T>(
        unit, header, longName, nrows, ncols, name,
        [&](int recl) {
            return checkBlockWrite<T>(matrix, d1, d2, sr, sc, nrows, ncols, recl, BLANK_CODE, Kind<T>::xw2, err);
        },
        err);
    if (mmrecl == 0) return;
    xw2<T>(unit, d1, d2, matrix, sr, sc, nrows, ncols, mmrecl, BLANK_CODE, err);
    if (passOn(err, name)) return;
    ha::reportArray(header, Kind<T>::report, " written. Header '%s')", nrows, ncols, err);
    passOn(err, name);
}

// --- reading -------------------------------------------------------------------

// The caller's array the records are read into: a vector from `start` on
// (vector form) or a declared d1 x d2 array from (sr, sc) on.
template <class T>
struct Target {
    bool vector = true;
    T* data = nullptr;
    int64_t dim = 0, start = 0;         // vector form
    int64_t d1 = 0, d2 = 0, sr = 0, sc = 0;  // declared array
};

// The records after the first, as the writer's plan lays them out, read
// many at a time straight into the caller's array.  The plan is the one
// that gives the first record its rows and columns; each later record must
// then be exactly the one the plan gives, with its countdown one less than
// the record before.  Such records pass every check of the record reader by
// construction, and their framing is compared byte for byte; the first that
// differs is left to the record reader.  The values go into the caller's
// array unseen (the rule of this path: hafile/recordbatch.h; test
// fuzz_both_paths).
template <class T>
class ExpectedRecords {
public:
    ExpectedRecords(ChView code, int prefixForm, int64_t n1, int64_t n2, int64_t s1, int64_t e1, int64_t s2,
                    int64_t e2, Place<T> dst)
        : code_(code), prefixForm_(prefixForm), dst_(dst), plan_(0, 0, 1) {
        const int64_t rows = e1 - s1 + 1, cols = e2 - s2 + 1;
        if (n1 <= 0 || n2 <= 0 || s1 != 1 || s2 != 1 || rows <= 0 || cols <= 0) return;
        plan_ = rows < n1 ? Plan(n1, n2, rows) : Plan(n1, n2, n1 * cols);
        int64_t a = 0, b = 0, c = 0, d = 0;
        plan_.record(0, a, b, c, d);
        usable_ = a == s1 && b == e1 && c == s2 && d == e2 && (rows == n1 || cols == 1);
    }
    bool usable() const { return usable_; }

    // Reads the records from record `index` (0-based) on, whose countdowns
    // follow `prev`; `index`, `prev` and `count` (values read) move on over
    // the records taken.  False when a record was not as expected.
    bool read(plat::RecordFile& f, int64_t& index, int64_t& prev, int64_t& count) {
        constexpr int64_t batch = 512;
        while (prev > 1 && index < plan_.records) {
            const int64_t n = std::min({batch, plan_.records - index, prev - 1});
            build(index, prev, n);
            const std::size_t taken = batch_.read(f);
            for (std::size_t k = 0; k < taken; ++k) count += values_[k];
            index += static_cast<int64_t>(taken);
            prev -= static_cast<int64_t>(taken);
            if (static_cast<int64_t>(taken) < n) return false;
        }
        return true;
    }

private:
    // Records index..index+n-1 of the plan, as the writer puts them.
    void build(int64_t index, int64_t prev, int64_t n) {
        const std::size_t lc = code_.size();
        batch_.clear();
        values_.clear();
        for (int64_t k = 0; k < n; ++k) {
            int64_t s1 = 0, e1 = 0, s2 = 0, e2 = 0;
            plan_.record(index + k, s1, e1, s2, e2);
            unsigned char* h = batch_.addRecord(lc + 4 * HEAD_INTS, prefixForm_);
            std::memcpy(h, code_.data(), lc);
            const std::int32_t fields[HEAD_INTS] = {
                static_cast<std::int32_t>(prev - 1 - k), static_cast<std::int32_t>(plan_.n1),
                static_cast<std::int32_t>(plan_.n2),     static_cast<std::int32_t>(s1),
                static_cast<std::int32_t>(e1),           static_cast<std::int32_t>(s2),
                static_cast<std::int32_t>(e2)};
            for (std::size_t i = 0; i < HEAD_INTS; ++i) ha::storeInt(h + lc + 4 * i, fields[i]);
            forEachRun(dst_, s1, e1, s2, e2, [&](T* at, int64_t values) {
                batch_.addData(at, sizeof(T) * static_cast<std::size_t>(values));
                return 0;
            });
            values_.push_back((e1 - s1 + 1) * (e2 - s2 + 1));
        }
    }

    ChView code_;
    int prefixForm_;
    Place<T> dst_;
    Plan plan_;
    bool usable_ = false;
    ha::RecordBatch batch_;
    std::vector<int64_t> values_;
};

// The fields of a 2-D data record after its code.
struct RecordHead {
    int64_t nrec = 0, n1 = 0, n2 = 0, s1 = 0, e1 = 0, s2 = 0, e2 = 0;
    explicit RecordHead(const unsigned char* p)
        : nrec(ha::loadInt(p)), n1(ha::loadInt(p + 4)), n2(ha::loadInt(p + 8)), s1(ha::loadInt(p + 12)),
          e1(ha::loadInt(p + 16)), s2(ha::loadInt(p + 20)), e2(ha::loadInt(p + 24)) {}
    int64_t rows() const { return std::max<int64_t>(0, e1 - s1 + 1); }
    int64_t cols() const { return std::max<int64_t>(0, e2 - s2 + 1); }
};

// Reads the data records of one array.  The record reader checks every
// record's head before it stores any of its values, and the records must run
// on through the matrix column by column, so that a damaged record never
// stores a value outside the matrix's place in the caller's array and a
// success means that every value was read.  (Records taken in large
// transfers may fill places inside the matrix before one of them is found to
// differ; the record reader then reads that one again.)
template <class T>
class RecordReader {
public:
    RecordReader(int unit, const Target<T>& t, int& nrows, int& ncols, ChView code, ChRef codeBuffer,
                 ChView routine, ChRef err)
        : unit_(unit), t_(t), nrows_(nrows), ncols_(ncols), code_(code), codeBuffer_(codeBuffer), routine_(routine),
          err_(err), head_(code.size() + 4 * HEAD_INTS) {}

    void run() {
        f_ = ha::recordFileOf(unit_, ios_);
        if (f_ == nullptr) {
            ha::recordReadFailure(unit_, ios_, routine_, err_);
            return;
        }
        for (;;) {
            if (!readHead()) return;
            const RecordHead h(head_.data() + code_.size());
            if (!recordHolds(h) || !headSound(h)) return;
            if (index_ == 0 && !takeSizes(h)) return;
            if (!continuesMatrix(h)) return;
            if (index_ == 0) placeMatrix();
            if (!readValues(h)) return;
            if (++index_ == 1 && !f_->escaped()) readExpectedRecords(h);
            if (prev_ <= 1) break;
        }
        ha::failEQ(count_, int64_t{nrows_} * ncols_, "E 4 360", routine_, err_);
    }

private:
    bool readHead() {
        ios_ = f_->beginRead();
        if (ios_ == plat::IOS_OK) ios_ = f_->get(head_.data(), head_.size());
        if (!readSucceeded()) return false;
        codeBuffer_.assign(ChView(reinterpret_cast<const char*>(head_.data()), code_.size()));
        return true;
    }

    // A record shorter than its fields say is a failed read.
    bool recordHolds(const RecordHead& h) {
        const int64_t rows = h.rows();
        if (f_->escaped() || rows <= 0 ||
            static_cast<std::uint64_t>(h.cols()) <= f_->remaining() / sizeof(T) / static_cast<std::uint64_t>(rows))
            return true;
        ha::recordReadFailure(unit_, plat::IOS_RECORD_SHORT, routine_, err_);
        return false;
    }

    // The code, the countdown and the record's rows and columns.
    bool headSound(const RecordHead& h) {
        TSTEQC(codeBuffer_, code_, "E 2 205", err_);
        if (isErr(err_)) {
            PERETM(routine_, err_);
            return false;
        }
        if (index_ > 0 && ha::failEQ(h.nrec, prev_ - 1, "E 2 210", routine_, err_)) return false;
        if (ha::failLE(1, h.s1, "E 2 220", routine_, err_)) return false;
        if (ha::failLE(1, h.s2, "E 2 230", routine_, err_)) return false;
        if (h.n1 > 0 && ha::failLE(h.s1, h.e1, "E 2 240", routine_, err_)) return false;
        if (h.n2 > 0 && ha::failLE(h.s2, h.e2, "E 2 250", routine_, err_)) return false;
        if (ha::failLE(h.e1, h.n1, "E 2 260", routine_, err_)) return false;
        return !ha::failLE(h.e2, h.n2, "E 2 270", routine_, err_);
    }

    // The first record gives the matrix's sizes, which must fit the
    // caller's array.
    bool takeSizes(const RecordHead& h) {
        nrows_ = static_cast<int>(h.n1);
        ncols_ = static_cast<int>(h.n2);
        if (t_.vector) return !ha::failLE(t_.start - 1 + h.n1 * h.n2, t_.dim, "E 3 310", routine_, err_);
        if (ha::failLE(t_.sr - 1 + h.n1, t_.d1, "E 3 310", routine_, err_)) return false;
        return !ha::failLE(t_.sc - 1 + h.n2, t_.d2, "E 3 320", routine_, err_);
    }

    // The record has the matrix's sizes, which are not negative, and its
    // values continue the matrix where the record before ended: a piece of
    // one column, or whole columns.
    bool continuesMatrix(const RecordHead& h) {
        if (ha::failEQ(h.n1, nrows_, "E 3 330", routine_, err_)) return false;
        if (ha::failEQ(h.n2, ncols_, "E 3 340", routine_, err_)) return false;
        if (ha::failLE(0, h.n1, "E 2 280", routine_, err_)) return false;
        if (ha::failLE(0, h.n2, "E 2 280", routine_, err_)) return false;
        if (h.rows() * h.cols() == 0) return true;
        if (ha::failEQ((h.s2 - 1) * h.n1 + (h.s1 - 1), count_, "E 2 280", routine_, err_)) return false;
        return !(h.cols() > 1 && ha::failEQ(h.rows(), h.n1, "E 2 280", routine_, err_));
    }

    // Where the matrix lies in the caller's array.
    void placeMatrix() {
        dst_ = t_.vector ? Place<T>{t_.data + (t_.start - 1), nrows_}
                         : Place<T>{t_.data + (t_.sc - 1) * t_.d1 + (t_.sr - 1), t_.d1};
    }

    bool readValues(const RecordHead& h) {
        const int64_t values = h.rows() * h.cols();
        if (values > 0)
            ios_ = forEachRun(dst_, h.s1, h.e1, h.s2, h.e2, [&](T* at, int64_t n) {
                return f_->get(at, sizeof(T) * static_cast<std::size_t>(n));
            });
        if (ios_ == plat::IOS_OK) ios_ = f_->endRead();
        if (!readSucceeded()) return false;
        count_ += values;
        prev_ = h.nrec;
        return true;
    }

    // The rest in large transfers while the records are as the writer lays
    // them out; the record reader takes over at the first one that is not
    // (the rule of that path: hafile/recordbatch.h; test fuzz_both_paths).
    void readExpectedRecords(const RecordHead& h) {
        ExpectedRecords<T> rest(code_, f_->prefixForm(), h.n1, h.n2, h.s1, h.e1, h.s2, h.e2, dst_);
        if (rest.usable()) rest.read(*f_, index_, prev_, count_);
    }

    bool readSucceeded() {
        if (ios_ == plat::IOS_OK) return true;
        ha::recordReadFailure(unit_, ios_, routine_, err_);
        return false;
    }

    int unit_;
    const Target<T>& t_;
    int& nrows_;
    int& ncols_;
    ChView code_;
    ChRef codeBuffer_;
    ChView routine_;
    ChRef err_;
    plat::RecordFile* f_ = nullptr;
    int ios_ = plat::IOS_OK;
    std::vector<unsigned char> head_;
    Place<T> dst_;
    int64_t count_ = 0;  // values read
    int64_t prev_ = 0;   // countdown of the record before
    int64_t index_ = 0;  // records read
};

template <class T>
void readRecords(int unit, const Target<T>& t, int& nrows, int& ncols, ChView code, ChRef codeBuffer,
                 ChView routine, ChRef err) {
    RecordReader<T>(unit, t, nrows, ncols, code, codeBuffer, routine, err).run();
}

template <class T>
void xr1(int unit, int dim, std::span<T> vector, int start, int& nrows, int& ncols, ChView code, ChRef codeBuffer,
         ChRef err) {
    const ChView name = Kind<T>::xr1;
    if (ha::failLE(1, start, "E 1 110", name, err)) return;
    if (ha::failLE(start, dim, "E 1 120", name, err)) return;
    if (ha::failEQ(static_cast<int64_t>(code.size()), static_cast<int64_t>(codeBuffer.size()), "E 1 150", name, err))
        return;
    if (static_cast<std::size_t>(dim) > vector.size()) {
        raiseInternal(err, SHORT_ARRAY, name);
        return;
    }
    Target<T> t;
    t.data = vector.data();
    t.dim = dim;
    t.start = start;
    readRecords<T>(unit, t, nrows, ncols, code, codeBuffer, name, err);
}

template <class T>
void getN(int unit, ChView header, std::span<T> vector, int dim, int start, int& nrows, int& ncols, ChRef longName,
          ChRef err) {
    const ChView name = Kind<T>::getN;
    ha::ArrayDescription desc;
    if (!ha::findArrayDescription(unit, header, desc, longName, name, err)) return;
    if (dataTypeOf(desc.dataType) != Kind<T>::type) {
        QVTO(Kind<T>::wrongType(desc.dataType), err);
        if (passOn(err, name)) return;
        QVTO1("  at header '%s'.", header, 0, err);
        if (passOn(err, name)) return;
        raise(err, "E-Unexpected data type and storage method", name);
        return;
    }
    if (desc.storage.sv() != ha::STORAGE_FULL.sv()) {
        raise(err, "E-UNEXPECTED STORAGE METHOD", name);
        return;
    }
    const int f1 = desc.sizes[0];
    const int f2 = desc.sizes[1];
    if (ha::failLE(0, f1, "E 3 340", name, err)) return;
    if (ha::failLE(0, f2, "E 3 350", name, err)) return;
    const int64_t needed = int64_t{start} - 1 + int64_t{f1} * f2;
    if (needed > dim) {
        QVTO1("\\n  ** Unable to read matrix with header '%s'.", header, 0, err);
        if (!isErr(err))
            QVTO1("\\n Insufficient memory has been allocated to read this\\n%s", Kind<T>::because, 0, err);
        if (!isErr(err))
            QVTO2("    (i) the matrix on the file has %i rows", "\\n        and %i columns, but", " ", " ", f1, f2, err);
        if (!isErr(err)) QVTO2(Kind<T>::into, "\\n        memory of total size %i,", " ", " ", dim, 0, err);
        if (!isErr(err)) QVTO1("        starting in position %i.", " ", start, err);
        if (!isErr(err)) QVTO(" This can only be remedied by increasing the size of the", err);
        if (!isErr(err)) QVTO1("  vector in (ii) to at least %i.", " ", ha::clampInt(needed), err);
        if (!isErr(err))
            QVTO1("   (You may be able to do this by increasing one or more\\n%s",
                  "    parameter values, as declared in the main program.)", 0, err);
        if (passOn(err, name)) return;
        raise(err, "E-INSUFFICIENT MEMORY TO READ DATA", name);
        return;
    }
    Chars<4> codeBuffer;
    xr1<T>(unit, dim, vector, start, nrows, ncols, BLANK_CODE, codeBuffer, err);
    if (passOn(err, name)) return;
    if (ha::failEQ(nrows, f1, "E 3 510", name, err)) return;
    if (ha::failEQ(ncols, f2, "E 3 520", name, err)) return;
    ha::reportArray(header, Kind<T>::report, " read. Header '%s')", nrows, ncols, err);
    passOn(err, name);
}

}  // namespace

// --- whole arrays -----------------------------------------------------------------

void PUTIV(int unit, ChView header, std::span<const int> vector, int dim, int start, int nrows, int ncols,
           ChView longName, ChRef err) {
    putV<int>(unit, header, vector, dim, start, nrows, ncols, longName, err);
}

void PUTRV(int unit, ChView header, std::span<const float> vector, int dim, int start, int nrows, int ncols,
           ChView longName, ChRef err) {
    putV<float>(unit, header, vector, dim, start, nrows, ncols, longName, err);
}

void PUTIS(int unit, ChView header, std::span<const int> matrix, int d1, int d2, int sr, int sc, int nrows,
           int ncols, ChView longName, ChRef err) {
    putS<int>(unit, header, matrix, d1, d2, sr, sc, nrows, ncols, longName, err);
}

void PUTRS(int unit, ChView header, std::span<const float> matrix, int d1, int d2, int sr, int sc, int nrows,
           int ncols, ChView longName, ChRef err) {
    putS<float>(unit, header, matrix, d1, d2, sr, sc, nrows, ncols, longName, err);
}

void PUTIM(int unit, ChView header, std::span<const int> matrix, int d1, int d2, int nrows, int ncols,
           ChView longName, ChRef err) {
    PUTIS(unit, header, matrix, d1, d2, 1, 1, nrows, ncols, longName, err);
    passOn(err, "PUTIM");
}

void GETIVN(int unit, ChView header, std::span<int> vector, int dim, int start, int& nrows, int& ncols,
            ChRef longName, ChRef err) {
    getN<int>(unit, header, vector, dim, start, nrows, ncols, longName, err);
}

void GETRVN(int unit, ChView header, std::span<float> vector, int dim, int start, int& nrows, int& ncols,
            ChRef longName, ChRef err) {
    getN<float>(unit, header, vector, dim, start, nrows, ncols, longName, err);
}

// --- data records -------------------------------------------------------------------

void XW1I2B(int unit, int dim, std::span<const int> vector, int start, int nrows, int ncols, int mmrecl,
            ChView code, ChRef err) {
    xw1<int>(unit, dim, vector, start, nrows, ncols, mmrecl, code, err);
}

void XW1R2B(int unit, int dim, std::span<const float> vector, int start, int nrows, int ncols, int mmrecl,
            ChView code, ChRef err) {
    xw1<float>(unit, dim, vector, start, nrows, ncols, mmrecl, code, err);
}

void XW2I2B(int unit, int d1, int d2, std::span<const int> matrix, int sr, int sc, int nrows, int ncols,
            int mmrecl, ChView code, ChRef err) {
    xw2<int>(unit, d1, d2, matrix, sr, sc, nrows, ncols, mmrecl, code, err);
}

void XW2R2B(int unit, int d1, int d2, std::span<const float> matrix, int sr, int sc, int nrows, int ncols,
            int mmrecl, ChView code, ChRef err) {
    xw2<float>(unit, d1, d2, matrix, sr, sc, nrows, ncols, mmrecl, code, err);
}

void XR2I1B(int unit, int dim, std::span<int> vector, int start, int& nrows, int& ncols, ChView code,
            ChRef codeBuffer, ChRef err) {
    xr1<int>(unit, dim, vector, start, nrows, ncols, code, codeBuffer, err);
}

void XR2R1B(int unit, int dim, std::span<float> vector, int start, int& nrows, int& ncols, ChView code,
            ChRef codeBuffer, ChRef err) {
    xr1<float>(unit, dim, vector, start, nrows, ncols, code, codeBuffer, err);
}

void XR2R2B(int unit, int d1, int d2, std::span<float> matrix, int sr, int sc, int& nrows, int& ncols,
            ChView code, ChRef codeBuffer, ChRef err) {
    const ChView name = "XR2R2B";
    if (ha::failLE(1, sr, "E 1 110", name, err)) return;
    if (ha::failLE(1, sc, "E 1 120", name, err)) return;
    if (ha::failLE(sr, d1, "E 1 130", name, err)) return;
    if (ha::failLE(sc, d2, "E 1 140", name, err)) return;
    if (ha::failEQ(static_cast<std::int64_t>(code.size()), static_cast<std::int64_t>(codeBuffer.size()), "E 1 150",
                   name, err))
        return;
    if (static_cast<std::uint64_t>(std::int64_t{d1} * d2) > matrix.size()) {
        raiseInternal(err, SHORT_ARRAY, name);
        return;
    }
    Target<float> t;
    t.vector = false;
    t.data = matrix.data();
    t.d1 = d1;
    t.d2 = d2;
    t.sr = sr;
    t.sc = sc;
    readRecords<float>(unit, t, nrows, ncols, code, codeBuffer, name, err);
}

}  // namespace zv
