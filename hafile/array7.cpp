#include "hafile/array7.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "hafile/arrayio.h"
#include "hafile/layout.h"
#include "hafile/lookup.h"
#include "hafile/matrix.h"
#include "hafile/recordbatch.h"
#include "hafile/sets.h"
#include "platform/iostat.h"
#include "platform/numedit.h"
#include "platform/recfile.h"
#include "runctl/constants.h"
#include "runctl/datatype.h"
#include "runctl/entrycount.h"
#include "runctl/errtrace.h"
#include "runctl/fileops.h"
#include "runctl/formatter.h"
#include "runctl/maxdim.h"
#include "runctl/numtext.h"
#include "runctl/runstate.h"

namespace zv {

// Values move between the caller's arrays and the records as they lie in
// memory: records hold 4-byte little-endian IEEE reals.
static_assert(std::endian::native == std::endian::little, "records hold values in the memory order of the platform");
static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559);

namespace {

using ha::BLANK_CODE;
using ha::SHORT_ARRAY;
using ha::TOO_LARGE;

using std::int64_t;
using Index7 = std::array<int64_t, MAXDIM>;

constexpr ChView NO_DIRECT = "E-Direct access not implemented";
constexpr ChView NO_ROOM = "\\n Not enough room in array to read data.";
constexpr std::size_t SIZES_INTS = 2 + MAXDIM;      // NREC, MAXDIM, N1..N7
constexpr std::size_t BOUNDS_INTS = 1 + 2 * MAXDIM;  // NREC, first and last index of each dimension
constexpr std::size_t MAX_CODE = 200;

constexpr int64_t STRIDE_CAP = int64_t{1} << 62;

// Where the array's values lie in the caller's memory: element (i1..i7),
// 1-based, is at base + sum (i_k - 1) stride_k.
struct Layout {
    int64_t base = 0;
    Index7 stride{};
};

// Strides of a column-major array of the given extents (entryStrides: a
// stride past a zero extent, or past the cap, is never used, since such an
// array holds no value or does not fit the caller's memory).
template <class T>
Index7 stridesOf(const T& extents) {
    Index7 st{};
    entryStrides(std::span(extents), STRIDE_CAP, st);
    return st;
}

Layout declaredLayout(std::span<const int, MAXDIM> d, std::span<const int, MAXDIM> s) {
    Layout l;
    l.stride = stridesOf(d);
    for (std::size_t k = 0; k < MAXDIM; ++k) l.base += (int64_t{s[k]} - 1) * l.stride[k];
    return l;
}

// Calls run(offset, count) for each run of consecutive values of the block
// lo..hi (1-based indices inside the array) in the order of the values,
// dimension 1 fastest; leading dimensions that the block covers whole in the
// caller's memory join one run.  Returns the first non-zero result of run.
template <class Run>
int forEachRun(const Layout& l, const Index7& lo, const Index7& hi, Run run) {
    Index7 len{};
    for (std::size_t k = 0; k < MAXDIM; ++k) {
        len[k] = hi[k] - lo[k] + 1;
        if (len[k] <= 0) return 0;
    }
    // The values of the first r ranges, while they fill the stride of the
    // next dimension.
    const auto values = [&len](std::size_t r) {
        return entriesUpTo(std::span<const int64_t>(len).first(r), INT64_MAX / 2);
    };
    std::size_t r = 1;
    while (r < MAXDIM && values(r) == l.stride[r]) ++r;
    const int64_t count = values(r);
    int64_t first = l.base;
    for (std::size_t k = 0; k < MAXDIM; ++k) first += (lo[k] - 1) * l.stride[k];
    Index7 at{};
    for (;;) {
        int64_t off = first;
        for (std::size_t k = r; k < MAXDIM; ++k) off += at[k] * l.stride[k];
        if (const int rc = run(off, count)) return rc;
        std::size_t k = r;
        while (k < MAXDIM && ++at[k] == len[k]) at[k++] = 0;
        if (k == MAXDIM) return 0;
    }
}

// The number of values of the block lo..hi (0 when a range is empty).
int64_t blockValues(const Index7& lo, const Index7& hi) {
    Index7 len{};
    for (std::size_t k = 0; k < MAXDIM; ++k) {
        if (hi[k] < lo[k]) return 0;
        len[k] = hi[k] - lo[k] + 1;
    }
    return entriesUpTo(len, INT64_MAX / 2);
}

// --- the record plan -----------------------------------------------------------

struct Plan {
    Index7 n{};
    int m = MAXDIM;         // leading dimensions whole in every block
    int64_t piece = 0;      // indices of dimension m+1 in a block
    int64_t pieces = 1;     // blocks along dimension m+1
    int64_t blocks = 1;
    int64_t records = 3;
    int64_t largest = 0;    // values of the largest block

    Plan(std::span<const int, MAXDIM> sizes, int64_t p) {
        for (std::size_t k = 0; k < MAXDIM; ++k) n[k] = sizes[k];
        int64_t prod = 1;
        for (int k = 0; k < MAXDIM; ++k) {
            // The values of dimensions 1 to k + 1, held just past p.
            const int64_t next = entriesUpTo(std::span<const int64_t>(n).first(static_cast<std::size_t>(k) + 1), p);
            if (next > p) {
                m = k;
                break;
            }
            prod = next;
        }
        if (m == MAXDIM) {
            largest = prod;
            return;
        }
        // prod is the product of dimensions 1..m (at least 1).
        const auto cut = static_cast<std::size_t>(m);
        piece = p / prod;
        pieces = (n[cut] - 1) / piece + 1;
        const int64_t outer = entriesUpTo(std::span<const int64_t>(n).subspan(cut + 1), INT32_MAX);
        blocks = outer * pieces;
        records = 1 + 2 * blocks;
        largest = prod * std::min(piece, n[cut]);
    }

    // Bounds of block b (0-based, in file order), for m < MAXDIM.
    void block(int64_t b, Index7& lo, Index7& hi) const {
        const auto cut = static_cast<std::size_t>(m);
        for (std::size_t k = 0; k < cut; ++k) lo[k] = 1, hi[k] = n[k];
        const int64_t j = b % pieces;
        lo[cut] = j * piece + 1;
        hi[cut] = std::min((j + 1) * piece, n[cut]);
        int64_t outer = b / pieces;
        for (std::size_t k = cut + 1; k < MAXDIM; ++k) {
            lo[k] = hi[k] = outer % n[k] + 1;
            outer /= n[k];
        }
    }

    // Calls f(lo, hi) for each block in file order; stops at a non-zero result.
    template <class F>
    int forEachBlock(F f) const {
        Index7 lo{}, hi{};
        if (m == MAXDIM) {
            lo.fill(1);
            hi = n;
            return f(lo, hi);
        }
        if (blocks == 0) return 0;
        const auto cut = static_cast<std::size_t>(m);
        for (std::size_t k = 0; k < cut; ++k) lo[k] = 1, hi[k] = n[k];
        for (std::size_t k = cut + 1; k < MAXDIM; ++k) lo[k] = hi[k] = 1;
        for (;;) {
            for (int64_t j = 0; j < pieces; ++j) {
                lo[cut] = j * piece + 1;
                hi[cut] = std::min((j + 1) * piece, n[cut]);
                if (const int rc = f(lo, hi)) return rc;
            }
            std::size_t k = cut + 1;
            while (k < MAXDIM && hi[k] == n[k]) lo[k] = hi[k] = 1, ++k;
            if (k == MAXDIM) return 0;
            lo[k] = hi[k] = hi[k] + 1;
        }
    }
};

// --- writing --------------------------------------------------------------------

// The checks of the data-record writer, made before anything is written.
bool checkWrite(ChView access, ChView code, std::span<const int, MAXDIM> d, std::span<const float> array,
                std::span<const int, MAXDIM> s, std::span<const int, MAXDIM> sizes, int mmrecl, ChRef err) {
    const ChView name = "WR7RM";
    if (access.sameAs("dir")) {
        raiseInternal(err, NO_DIRECT, name);
        return false;
    }
    if (!access.sameAs("seq")) {
        raise(err, "E-Unexpected access type", name);
        return false;
    }
    const int64_t p = int64_t{mmrecl} - 4;
    if (p < 1) {
        raiseInternal(err, "E-MMRECL too small", name);
        return false;
    }
    for (std::size_t k = 0; k < MAXDIM; ++k) {
        if (ha::failLE(1, s[k], "E 1 110", name, err)) return false;
        if (ha::failLE(0, sizes[k], "E 1 120", name, err)) return false;
        if (ha::failLE(int64_t{s[k]} - 1 + sizes[k], d[k], "E 1 130", name, err)) return false;
    }
    const auto room = static_cast<int64_t>(std::min<std::size_t>(array.size(), INT64_MAX / 2));
    if (entriesUpTo(d, room) > room) {
        raiseInternal(err, SHORT_ARRAY, name);
        return false;
    }
    const Plan plan(sizes, p);
    const int64_t longest = static_cast<int64_t>(code.size()) + 4 + 4 * plan.largest;
    if (plan.records > INT32_MAX || longest > static_cast<int64_t>(plat::REC_MAX_LENGTH) - 4 ||
        static_cast<int64_t>(code.size()) + 4 * static_cast<int64_t>(BOUNDS_INTS) >
            static_cast<int64_t>(plat::REC_MAX_LENGTH) - 4) {
        raise(err, TOO_LARGE, name);
        return false;
    }
    return true;
}

// Writes the data records; `last` receives the countdown of the last record
// written.  Returns the I/O status of the first failed write.
int writeRecords(plat::RecordFile& f, ChView code, const Plan& plan, const float* data, const Layout& l,
                 int64_t& last) {
    const std::size_t lc = code.size();
    std::vector<unsigned char> head(lc + 4 * BOUNDS_INTS);
    std::memcpy(head.data(), code.data(), lc);
    unsigned char* ints = head.data() + lc;
    int64_t left = plan.records;

    ha::storeInt(ints, static_cast<std::int32_t>(left));
    ha::storeInt(ints + 4, MAXDIM);
    for (std::size_t k = 0; k < MAXDIM; ++k) ha::storeInt(ints + 8 + 4 * k, static_cast<std::int32_t>(plan.n[k]));
    int ios = f.writeRecord(head.data(), lc + 4 * SIZES_INTS);
    if (ios != plat::IOS_OK) return ios;
    last = left--;

    return plan.forEachBlock([&](const Index7& lo, const Index7& hi) {
        ha::storeInt(ints, static_cast<std::int32_t>(left));
        for (std::size_t k = 0; k < MAXDIM; ++k) {
            ha::storeInt(ints + 4 + 8 * k, static_cast<std::int32_t>(lo[k]));
            ha::storeInt(ints + 8 + 8 * k, static_cast<std::int32_t>(hi[k]));
        }
        int rc = f.writeRecord(head.data(), lc + 4 * BOUNDS_INTS);
        if (rc != plat::IOS_OK) return rc;
        last = left--;

        const int64_t values = blockValues(lo, hi);
        ha::storeInt(ints, static_cast<std::int32_t>(left));
        rc = f.beginWrite(lc + 4 + 4 * static_cast<std::uint64_t>(values), true);
        if (rc == plat::IOS_OK) rc = f.put(head.data(), lc + 4);
        if (rc == plat::IOS_OK)
            rc = forEachRun(l, lo, hi, [&](int64_t off, int64_t count) {
                return f.putBorrowed(data + off, sizeof(float) * static_cast<std::size_t>(count));
            });
        if (rc == plat::IOS_OK) rc = f.endWrite();
        if (rc != plat::IOS_OK) return rc;
        last = left--;
        return plat::IOS_OK;
    });
}

// --- reading --------------------------------------------------------------------

// The caller's memory the records are read into.
struct Target {
    bool vector = true;
    float* data = nullptr;
    int64_t dim = 0, start = 1;             // vector form
    std::array<int, MAXDIM> d{}, s{};       // declared array
    Target(float* p, int64_t dm, int64_t st) : data(p), dim(dm), start(st) {}
    Target(float* p, std::span<const int, MAXDIM> dd, std::span<const int, MAXDIM> ss) : vector(false), data(p) {
        std::copy(dd.begin(), dd.end(), d.begin());
        std::copy(ss.begin(), ss.end(), s.begin());
    }
};


// One number of each dimension, right-aligned in a field of 7 characters.
constexpr std::size_t SIZE_FIELD = 7;
template <class T>
Chars<SIZE_FIELD * MAXDIM> sevenFields(const T& v) {
    Chars<SIZE_FIELD * MAXDIM> t;
    for (std::size_t k = 0; k < MAXDIM; ++k) plat::editInt(v[k], SIZE_FIELD, t.data() + SIZE_FIELD * k);
    return t;
}

void roomMessages(const Target& t, const Index7& n, ChView routine, ChRef err) {
    QVTO(NO_ROOM, err);
    if (t.vector) {
        if (!isErr(err)) QVTO1(" Start at position %i.", " ", ha::clampInt(t.start), err);
        if (!isErr(err)) QVTO1(" Data size is: %t", sevenFields(n), 0, err);
        if (!isErr(err)) QVTO1(" Array size is %i.", " ", ha::clampInt(t.dim), err);
    } else {
        if (!isErr(err)) QVTO1(" Start at positions: %t.", sevenFields(t.s), 0, err);
        if (!isErr(err)) QVTO1(" Data size is: %t.", sevenFields(n), 0, err);
        if (!isErr(err)) QVTO1(" Array size is: %t.", sevenFields(t.d), 0, err);
    }
    if (passOn(err, routine)) return;
    raise(err, "E-Not enough room in array", routine);
}

// Which values of the array the blocks read so far have covered, so that a
// block that covers a value again is refused: a read whose blocks overlap
// yet add up to the whole array would leave a value of the caller's array
// unset.  Blocks in the writer's order each start at the first value not
// yet read and run on in the array's order without a gap; they are checked
// by a count alone.  A file whose blocks come in another order switches to
// a bitmap of the array's values.
class Coverage {
public:
    explicit Coverage(const Index7& sizes) : n_(sizes), stride_(stridesOf(sizes)) {}

    // Takes the block lo..hi (inside the sizes); false when it covers a
    // value already covered.
    bool take(const Index7& lo, const Index7& hi) {
        const int64_t values = blockValues(lo, hi);
        if (values == 0) return true;
        if (bits_.empty() && inOrder(lo, hi)) {
            next_ += values;
            return true;
        }
        if (bits_.empty()) startBitmap();
        Layout own;
        own.stride = stride_;
        bool fresh = true;
        forEachRun(own, lo, hi, [&](int64_t off, int64_t count) {
            for (int64_t i = off; i < off + count; ++i) {
                auto& word = bits_[static_cast<std::size_t>(i >> 6)];
                const std::uint64_t bit = std::uint64_t{1} << (i & 63);
                if (word & bit) fresh = false;
                word |= bit;
            }
            return 0;
        });
        return fresh;
    }

private:
    // The block starts at the next value and is one run in the array's
    // order: the dimensions before some j whole, dimension j any range, the
    // ones after it a single index.
    bool inOrder(const Index7& lo, const Index7& hi) const {
        int64_t first = 0;
        for (std::size_t k = 0; k < MAXDIM; ++k) first += (lo[k] - 1) * stride_[k];
        if (first != next_) return false;
        std::size_t j = 0;
        while (j < MAXDIM && lo[j] == 1 && hi[j] == n_[j]) ++j;
        for (std::size_t k = j + 1; k < MAXDIM; ++k)
            if (lo[k] != hi[k]) return false;
        return true;
    }

    void startBitmap() {
        const int64_t total = entriesUpTo(n_, INT64_MAX / 2);
        bits_.assign(static_cast<std::size_t>((total + 63) / 64) + 1, 0);
        const auto whole = static_cast<std::size_t>(next_ >> 6);
        std::fill_n(bits_.begin(), whole, ~std::uint64_t{0});
        if (next_ & 63) bits_[whole] = (std::uint64_t{1} << (next_ & 63)) - 1;
    }

    Index7 n_;
    Index7 stride_;
    int64_t next_ = 0;  // values covered in order so far
    std::vector<std::uint64_t> bits_;
};

// The blocks after the first, as the writer's plan lays them out, read
// many at a time straight into the caller's memory.  The plan is the one
// whose first block is the block just read; each later block must then be
// exactly the plan's next one (its bounds record and its values record,
// with countdowns falling by one and the prefix forms of the first block's
// records).  Such blocks lie inside the sizes, cover each value once and
// pass every check of the record reader; their framing is compared byte
// for byte, and the first block that differs is left to the record reader.
// The values go into the caller's memory unseen (the rule of this path:
// hafile/recordbatch.h; test fuzz_both_paths).
class ExpectedBlocks {
public:
    ExpectedBlocks(ChView code, const Index7& sizes, const Index7& lo, const Index7& hi, const Layout& l,
                   float* data, int boundsForm, int valuesForm)
        : code_(code), l_(l), data_(data), boundsForm_(boundsForm), valuesForm_(valuesForm), plan_(sizeInts(sizes), 1) {
        const int64_t v = blockValues(lo, hi);
        if (v <= 0) return;
        plan_ = Plan(sizeInts(sizes), v);
        Index7 plo{}, phi{};
        plan_.forEachBlock([&](const Index7& a, const Index7& b) {
            plo = a, phi = b;
            return 1;
        });
        usable_ = plan_.m < MAXDIM && plo == lo && phi == hi;
    }
    bool usable() const { return usable_; }

    // Reads the blocks from block `index` (0-based) on, whose countdowns
    // follow `prev`; moves `index`, `prev` and `stored` over the blocks
    // taken, which are handed to `taken(lo, hi)`.
    template <class Taken>
    void read(plat::RecordFile& f, int64_t& index, int64_t& prev, int64_t& stored, Taken taken) {
        constexpr int64_t batch = 256;
        while (prev > 2 && index < plan_.blocks) {
            const int64_t n = std::min({batch, plan_.blocks - index, (prev - 1) / 2});
            build(index, prev, n);
            const std::size_t records = batch_.read(f);
            const auto whole = static_cast<int64_t>(records / 2);
            for (int64_t k = 0; k < whole; ++k) {
                const std::size_t b = static_cast<std::size_t>(k);
                taken(lo_[b], hi_[b]);
                stored += blockValues(lo_[b], hi_[b]);
            }
            index += whole;
            prev -= 2 * whole;
            if (records % 2 != 0) {
                // The bounds record of a block was taken but not its values
                // record: go back over it for the record reader.
                f.backspace();
            }
            if (whole < n) return;
        }
    }

private:
    // The sizes as the plan takes them; the plan copies them, so the value
    // need live only while the plan is made.
    static std::array<int, MAXDIM> sizeInts(const Index7& sizes) {
        std::array<int, MAXDIM> s{};
        for (std::size_t k = 0; k < MAXDIM; ++k) s[k] = static_cast<int>(sizes[k]);
        return s;
    }

    // Blocks index..index+n-1 of the plan, as the writer puts them.
    void build(int64_t index, int64_t prev, int64_t n) {
        const std::size_t lc = code_.size();
        batch_.clear();
        lo_.clear();
        hi_.clear();
        for (int64_t b = index; b < index + n; ++b) {
            Index7 lo{}, hi{};
            plan_.block(b, lo, hi);
            const int64_t countdown = prev - 1 - 2 * (b - index);
            unsigned char* h = batch_.addRecord(lc + 4 * BOUNDS_INTS, boundsForm_);
            std::memcpy(h, code_.data(), lc);
            ha::storeInt(h + lc, static_cast<std::int32_t>(countdown));
            for (std::size_t d = 0; d < MAXDIM; ++d) {
                ha::storeInt(h + lc + 4 + 8 * d, static_cast<std::int32_t>(lo[d]));
                ha::storeInt(h + lc + 8 + 8 * d, static_cast<std::int32_t>(hi[d]));
            }
            unsigned char* v = batch_.addRecord(lc + 4, valuesForm_);
            std::memcpy(v, code_.data(), lc);
            ha::storeInt(v + lc, static_cast<std::int32_t>(countdown - 1));
            forEachRun(l_, lo, hi, [&](int64_t off, int64_t count) {
                batch_.addData(data_ + off, sizeof(float) * static_cast<std::size_t>(count));
                return 0;
            });
            lo_.push_back(lo);
            hi_.push_back(hi);
        }
    }

    ChView code_;
    Layout l_;
    float* data_;
    int boundsForm_, valuesForm_;
    Plan plan_;
    bool usable_ = false;
    std::vector<Index7> lo_, hi_;
    ha::RecordBatch batch_;
};

// Reads the data records of one array (sequential form).  The record reader
// checks each record's head before it stores any of its values (blocks taken
// in large transfers may fill places inside the array before one of them is
// found to differ); each block must lie inside the sizes, so no value lands
// outside the array's place, must not cover a value again, and the values
// stored must add up to the whole array.  When the caller gives the sizes
// that the array's description record stated (`described`, else empty), the
// sizes record must repeat them: a file whose two records disagree is
// damaged, and it is refused before any value is stored.
class RecordReader {
public:
    RecordReader(int unit, ChView code, const Target& t, ChView routine, ChRef err)
        : unit_(unit), code_(code), t_(t), routine_(routine), err_(err), head_(code.size() + 4 * BOUNDS_INTS),
          found_(reinterpret_cast<const char*>(head_.data()), code.size()), ints_(head_.data() + code.size()) {}

    void run(std::span<const int> described, std::span<int, MAXDIM> sizesOut) {
        if (code_.size() > MAX_CODE) {
            raiseInternal(err_, "E-Blanks too long", routine_);
            return;
        }
        f_ = ha::recordFileOf(unit_, ios_);
        int n = 0;
        if (!readSizesRecord(n) || !sevenDimensions(n)) return;
        if (!takeSizes(described, sizesOut) || !placeArray()) return;
        if (prev_ < 1) {
            raiseInternal(err_, "E-NREC not as expected", routine_);
            return;
        }
        while (prev_ >= 2) {
            Index7 lo{}, hi{};
            if (!readBoundsRecord(lo, hi) || !readValuesRecord(lo, hi)) return;
            if (++index_ == 1 && !f_->escaped()) readExpectedBlocks(lo, hi);
        }
        ha::failEQ(stored_, total_, "E 4 160", routine_, err_);
    }

private:
    // The sizes record: code, NREC, n and the first min(n, 7) sizes.
    bool readSizesRecord(int& n) {
        if (f_ != nullptr) ios_ = f_->beginRead();
        if (ios_ == plat::IOS_OK) ios_ = f_->get(head_.data(), code_.size() + 8);
        if (ios_ == plat::IOS_OK) {
            n = ha::loadInt(ints_ + 4);
            ios_ = f_->get(ints_ + 8, 4 * static_cast<std::size_t>(std::clamp(n, 0, MAXDIM)));
        }
        if (ios_ == plat::IOS_OK) ios_ = f_->endRead();
        return readSucceeded() && codeFound();
    }

    bool sevenDimensions(int n) {
        if (n >= 1 && n < MAXDIM) {
            if (t_.vector) {
                QVTO(" Not yet implemented.", err_);
                if (passOn(err_, routine_)) return false;
            }
            raiseInternal(err_, "E-Unexpected value of DIM", routine_);
            return false;
        }
        if (n != MAXDIM) {
            raiseInternal(err_, "E-DIM out of range", routine_);
            return false;
        }
        return true;
    }

    bool takeSizes(std::span<const int> described, std::span<int, MAXDIM> sizesOut) {
        prev_ = ha::loadInt(ints_);
        for (std::size_t k = 0; k < MAXDIM; ++k)
            sizesOut[k] = static_cast<int>(sz_[k] = ha::loadInt(ints_ + 8 + 4 * k));
        for (std::size_t k = 0; k < MAXDIM; ++k)
            if (ha::failLE(0, sz_[k], "E 2 120", routine_, err_)) return false;
        for (std::size_t k = 0; k < described.size(); ++k)
            if (ha::failEQ(sz_[k], described[k], "E 3 510", routine_, err_)) return false;
        covered_ = Coverage(sz_);
        return true;
    }

    // The array must fit the caller's memory; its place there.
    bool placeArray() {
        if (t_.vector) {
            const int64_t room = std::max<int64_t>(-1, t_.dim - t_.start + 1);
            total_ = room < 0 ? 1 : entriesUpTo(sz_, room);
            if (room < 0 || total_ > room) {
                roomMessages(t_, sz_, routine_, err_);
                return false;
            }
            l_.base = t_.start - 1;
            l_.stride = stridesOf(sz_);
            return true;
        }
        for (std::size_t k = 0; k < MAXDIM; ++k) {
            if (int64_t{t_.s[k]} - 1 + sz_[k] > t_.d[k]) {
                roomMessages(t_, sz_, routine_, err_);
                return false;
            }
        }
        total_ = entriesUpTo(sz_, INT64_MAX / 2);
        l_ = declaredLayout(t_.d, t_.s);
        return true;
    }

    // A bounds record whose block lies inside the sizes and covers no value
    // twice.
    bool readBoundsRecord(Index7& lo, Index7& hi) {
        ios_ = f_->beginRead();
        if (ios_ == plat::IOS_OK) ios_ = f_->get(head_.data(), head_.size());
        if (ios_ == plat::IOS_OK) ios_ = f_->endRead();
        if (!readSucceeded()) return false;
        boundsForm_ = f_->prefixForm();
        if (!countdownFollows() || !codeFound()) return false;
        for (std::size_t k = 0; k < MAXDIM; ++k) {
            lo[k] = ha::loadInt(ints_ + 4 + 8 * k);
            hi[k] = ha::loadInt(ints_ + 8 + 8 * k);
            if (ha::failLE(1, lo[k], "E 2 130", routine_, err_)) return false;
            if (ha::failLE(lo[k] - 1, hi[k], "E 2 140", routine_, err_)) return false;
            if (ha::failLE(hi[k], sz_[k], "E 2 150", routine_, err_)) return false;
        }
        if (ha::failEQ(covered_.take(lo, hi) ? 0 : 1, 0, "E 2 160", routine_, err_)) return false;
        prev_ = ha::loadInt(ints_);
        return true;
    }

    // The values record of the block, its head checked before any value is
    // stored.
    bool readValuesRecord(const Index7& lo, const Index7& hi) {
        ios_ = f_->beginRead();
        if (ios_ == plat::IOS_OK) ios_ = f_->get(head_.data(), code_.size() + 4);
        if (!readSucceeded() || !countdownFollows() || !codeFound()) return false;
        const int64_t values = blockValues(lo, hi);
        if (!f_->escaped() && static_cast<std::uint64_t>(values) > f_->remaining() / sizeof(float)) {
            ha::recordReadFailure(unit_, plat::IOS_RECORD_SHORT, routine_, err_);
            return false;
        }
        ios_ = forEachRun(l_, lo, hi, [&](int64_t off, int64_t count) {
            return f_->get(t_.data + off, sizeof(float) * static_cast<std::size_t>(count));
        });
        if (ios_ == plat::IOS_OK) ios_ = f_->endRead();
        if (!readSucceeded()) return false;
        stored_ += values;
        prev_ = ha::loadInt(ints_);
        return true;
    }

    // The rest in large transfers while the blocks are as the writer lays
    // them out; the record reader takes over at the first one that is not
    // (the rule of that path: hafile/recordbatch.h; test fuzz_both_paths).
    void readExpectedBlocks(const Index7& lo, const Index7& hi) {
        ExpectedBlocks rest(code_, sz_, lo, hi, l_, t_.data, boundsForm_, f_->prefixForm());
        if (rest.usable())
            rest.read(*f_, index_, prev_, stored_, [&](const Index7& a, const Index7& b) { covered_.take(a, b); });
    }

    bool readSucceeded() {
        if (ios_ == plat::IOS_OK) return true;
        ha::recordReadFailure(unit_, ios_, routine_, err_);
        return false;
    }

    bool codeFound() {
        if (found_.sameAs(code_)) return true;
        raise(err_, "E-Expected blanks not found", routine_);
        return false;
    }

    // The record's NREC is one less than that of the record before.
    bool countdownFollows() {
        if (int64_t{ha::loadInt(ints_)} == prev_ - 1) return true;
        raiseInternal(err_, "E-NREC not as expected", routine_);
        return false;
    }

    int unit_;
    ChView code_;
    const Target& t_;
    ChView routine_;
    ChRef err_;
    plat::RecordFile* f_ = nullptr;
    int ios_ = plat::IOS_OK;
    std::vector<unsigned char> head_;
    ChView found_;                // the code of the record last read
    unsigned char* ints_;         // its integers
    Index7 sz_{};
    Coverage covered_{Index7{}};
    Layout l_;
    int64_t total_ = 0;
    int64_t prev_ = 0;    // NREC of the record before
    int64_t stored_ = 0;  // values stored
    int64_t index_ = 0;   // blocks read
    int boundsForm_ = 0;  // prefix form of the bounds record last read
};

void readRecords(int unit, ChView code, const Target& t, std::span<const int> described,
                 std::span<int, MAXDIM> sizesOut, ChView routine, ChRef err) {
    RecordReader(unit, code, t, routine, err).run(described, sizesOut);
}

// The message of a data type that is not a real array.
ChView wrongType(ChView t) {
    const DataType type = dataTypeOf(t);
    if (type == DataType::IntMatrix) return "\\n Expected real data, found integer data";
    if (type == DataType::Strings) return "\\n Expected real data, found character data";
    return "\\n Unexpected data type and storage method";
}

// The description of the real array `header`: a "2R" matrix taken as an
// array of 7 dimensions, the last five of size 1.
bool realArrayDescription(int unit, ChView header, ha::ArrayDescription& desc, ChRef longName, bool& matrix,
                          ChView routine, ChRef err) {
    if (!ha::findArrayDescription(unit, header, desc, longName, routine, err)) return false;
    const Chars<2>& type = desc.dataType;
    matrix = dataTypeOf(type) == DataType::RealMatrix;
    if (matrix) {
        if (desc.ndim != 2) {
            raiseInternal(err, "E-Expected NSUM=2", routine);
            return false;
        }
        std::fill(desc.sizes.begin() + 2, desc.sizes.end(), 1);
        desc.ndim = MAXDIM;
    }
    if (!(matrix || isSevenD(dataTypeOf(type))) || desc.storage.sv() != ha::STORAGE_FULL.sv()) {
        QVTO(wrongType(type), err);
        if (!isErr(err)) QVTO1("  at header '%s'.", header, 0, err);
        if (passOn(err, routine)) return false;
        raise(err, "E-Unexpected data type and storage method", routine);
        return false;
    }
    if (desc.ndim != MAXDIM) {
        raiseInternal(err, "E-Not implemented", routine);
        return false;
    }
    return true;
}

// The file's sizes must be the expected ones up to dimensions of size 1;
// `exact` when they are the same dimension by dimension.
bool shapesAgree(ChView header, std::span<const int, MAXDIM> expect, const std::array<int, MAXDIM>& fs, bool& exact,
                 ChView routine, ChRef err) {
    bool agree = false;
    exact = false;
    int ndim = MAXDIM;
    QVCHMD(expect, ndim, fs, agree, exact, err);
    if (passOn(err, routine)) return false;
    // Dimensions of size 0 do not take part in the comparison of the shapes,
    // but the amounts of data must still be the same.
    if (agree && !exact) {
        const bool sound = std::all_of(fs.begin(), fs.end(), [](int v) { return v >= 0; }) &&
                           std::all_of(expect.begin(), expect.end(), [](int v) { return v >= 0; });
        agree = sound && entriesUpTo(fs, INT64_MAX / 2) == entriesUpTo(expect, INT64_MAX / 2);
    }
    if (agree) return true;
    QVTO1(" Amount of data at header '%s' is not as expected.", header, 0, err);
    if (passOn(err, routine)) return false;
    raise(err, "E-Unexpected amount of data", routine);
    return false;
}

// The declared array must hold the expected shape from the start positions.
bool roomForExpected(ChView header, std::span<const float> array, std::span<const int, MAXDIM> d,
                     std::span<const int, MAXDIM> s, std::span<const int, MAXDIM> expect, ChView routine, ChRef err) {
    for (std::size_t k = 0; k < MAXDIM; ++k) {
        if (ha::failLE(1, s[k], "E 1 110", routine, err)) return false;
        if (ha::failLE(0, expect[k], "E 1 120", routine, err)) return false;
    }
    for (std::size_t k = 0; k < MAXDIM; ++k) {
        if (int64_t{s[k]} - 1 + expect[k] > d[k]) {
            QVTO1("\\n  ** Unable to read array with header '%s'.", header, 0, err);
            if (!isErr(err)) QVTO1(" because insufficient memory has been allocated %s", "to read this array.", 0, err);
            if (passOn(err, routine)) return false;
            raise(err, "E-INSUFFICIENT MEMORY TO READ DATA", routine);
            return false;
        }
    }
    const auto room = static_cast<int64_t>(std::min<std::size_t>(array.size(), INT64_MAX / 2));
    if (entriesUpTo(d, room) > room) {
        raiseInternal(err, SHORT_ARRAY, routine);
        return false;
    }
    return true;
}

// The work vector must hold the expected shape from `dwstart`.
bool workVectorFits(std::span<const float> dwork, int dwsize, int dwstart, std::span<const int, MAXDIM> expect,
                    ChView routine, ChRef err) {
    if (ha::failLE(1, dwstart, "E 1 130", routine, err)) return false;
    if (dwsize > 0 && static_cast<std::size_t>(dwsize) > dwork.size()) {
        raiseInternal(err, SHORT_ARRAY, routine);
        return false;
    }
    const int64_t workRoom = std::max<int64_t>(0, int64_t{dwsize} - dwstart + 1);
    if (entriesUpTo(expect, workRoom) <= workRoom) return true;
    QVTO("\\n Must increase dimension of WORK array.", err);
    if (passOn(err, routine)) return false;
    raise(err, "E-DWORK too small", routine);
    return false;
}

// The values in the order read from the work vector, placed in the
// expected shape.
void placeFromWork(std::span<const float> dwork, int dwstart, std::span<float> array, std::span<const int, MAXDIM> d,
                   std::span<const int, MAXDIM> s, std::span<const int, MAXDIM> expect) {
    const float* from = dwork.data() + (dwstart - 1);
    Index7 lo{}, hi{};
    for (std::size_t k = 0; k < MAXDIM; ++k) lo[k] = 1, hi[k] = expect[k];
    forEachRun(declaredLayout(d, s), lo, hi, [&](int64_t off, int64_t count) {
        std::memcpy(array.data() + off, from, sizeof(float) * static_cast<std::size_t>(count));
        from += count;
        return 0;
    });
}

}  // namespace

// --- writers --------------------------------------------------------------------------

void PUT7RE(int unit, ChView header, std::span<const float> array, std::span<const int, MAXDIM> d,
            std::span<const int, MAXDIM> s, std::span<const int, MAXDIM> sizes, bool withsets, bool dimflag, int acdim,
            ChView coef, bool elflag, int ddset, ChListView setnames, ChListView kinds, std::span<const int> elnum,
            std::span<const int> elad, int tpstel, ChListView stel, ChView longName, int mmrecl, bool echo, ChRef err) {
    const ChView name = "PUT7RE";
    int mmrlch = 0;
    if (withsets) {
        QVBNF1("mmrlch", mmrlch, err);
        if (passOn(err, name)) return;
    }
    Chars<70> fitted;
    CKHLN(header, longName, fitted, err);
    if (passOn(err, name)) return;
    if (!checkWrite("seq", BLANK_CODE, d, array, s, sizes, mmrecl, err)) {
        PERET(name);
        return;
    }
    ha::SetInfoOut info;
    if (withsets) {
        info.dimflag = dimflag;
        info.acdim = acdim;
        info.coef = coef;
        info.elflag = elflag;
        info.ddset = ddset;
        info.setnames = setnames;
        info.kinds = kinds;
        info.elnum = elnum;
        info.elad = elad;
        info.tpstel = tpstel;
        info.stel = stel;
        if (!ha::checkSetInfo(info, sizes, name, err)) return;
    }
    const DataType type = withsets ? DataType::RealSets : DataType::Real;
    ha::writeArrayHead(unit, header, dataTypeCode(type), fitted, sizes, name, err);
    if (isErr(err)) return;
    if (withsets) {
        ha::writeSetInfo(unit, info, sizes, mmrlch, name, err);
        if (isErr(err)) return;
    }
    WR7RM(unit, "seq", BLANK_CODE, 0, d, array, s, sizes, mmrecl, err);
    if (passOn(err, name)) return;
    if (echo) {
        RPRWHS("w", "r", MAXDIM, sizes, true, header, 78, err);
        passOn(err, name);
    }
}

void PUT7R(int unit, ChView header, std::span<const float> array, std::span<const int, MAXDIM> d,
           std::span<const int, MAXDIM> s, std::span<const int, MAXDIM> sizes, ChView longName, int mmrecl, bool echo,
           ChRef err) {
    const CharTable none(SET_NAME_LENGTH, 1);
    PUT7RE(unit, header, array, d, s, sizes, false, false, 0, "            ", false, MAXDIM, none.view(),
           none.view(), {}, {}, 0, none.view(), longName, mmrecl, echo, err);
    passOn(err, "PUT7R");
}

void WR7RM(int unit, ChView access, ChView code, int /*recno*/, std::span<const int, MAXDIM> d,
           std::span<const float> array, std::span<const int, MAXDIM> s, std::span<const int, MAXDIM> sizes, int mmrecl,
           ChRef err) {
    const ChView name = "WR7RM";
    if (!checkWrite(access, code, d, array, s, sizes, mmrecl, err)) return;
    const Plan plan(sizes, int64_t{mmrecl} - 4);
    int ios = plat::IOS_OK;
    plat::RecordFile* f = ha::recordFileOf(unit, ios);
    int64_t last = 0;
    if (f != nullptr) {
        // The values go to the file from the caller's array without a copy,
        // and must be written before it is handed back.
        ios = writeRecords(*f, code, plan, array.data(), declaredLayout(d, s), last);
        const int settled = f->settle();
        if (ios == plat::IOS_OK) ios = settled;
    }
    if (ios != plat::IOS_OK) {
        QVWERR(unit, ios, err);
        PERETM(name, err);
        return;
    }
    if (last != 1) raiseInternal(err, "E-Unexpected KREC", name);
}

// --- readers --------------------------------------------------------------------------

namespace {

void readVector(int unit, ChView code, int dim, std::span<float> vector, int start, std::span<const int> described,
                std::span<int, MAXDIM> sizes, ChRef err) {
    const ChView name = "RD7RB1";
    if (ha::failLE(1, start, "E 1 110", name, err)) return;
    if (dim > 0 && static_cast<std::size_t>(dim) > vector.size()) {
        raiseInternal(err, SHORT_ARRAY, name);
        return;
    }
    readRecords(unit, code, Target(vector.data(), dim, start), described, sizes, name, err);
}

void readDeclared(int unit, ChView access, ChView code, int /*recno*/, std::span<const int, MAXDIM> d,
                  std::span<float> array, std::span<const int, MAXDIM> s, std::span<const int> described,
                  std::span<int, MAXDIM> sizes, ChRef err) {
    const ChView name = "RD7RM";
    if (access.sameAs("dir")) {
        raiseInternal(err, NO_DIRECT, name);
        return;
    }
    if (!access.sameAs("seq")) {
        raise(err, "E-Unexpected access type", name);
        return;
    }
    for (std::size_t k = 0; k < MAXDIM; ++k)
        if (ha::failLE(1, s[k], "E 1 110", name, err)) return;
    const auto room = static_cast<int64_t>(std::min<std::size_t>(array.size(), INT64_MAX / 2));
    for (std::size_t k = 0; k < MAXDIM; ++k) {
        if (d[k] < 0) {
            raiseInternal(err, SHORT_ARRAY, name);
            return;
        }
    }
    if (entriesUpTo(d, room) > room) {
        raiseInternal(err, SHORT_ARRAY, name);
        return;
    }
    readRecords(unit, code, Target(array.data(), d, s), described, sizes, name, err);
}

}  // namespace

void RD7RB1(int unit, ChView code, int dim, std::span<float> vector, int start, std::span<int, MAXDIM> sizes,
            ChRef err) {
    readVector(unit, code, dim, vector, start, {}, sizes, err);
}

void RD7RB1(int unit, ChView code, int dim, std::span<float> vector, int start, std::span<const int, MAXDIM> described,
            std::span<int, MAXDIM> sizes, ChRef err) {
    readVector(unit, code, dim, vector, start, described, sizes, err);
}

void RD7RM(int unit, ChView access, ChView code, int recno, std::span<const int, MAXDIM> d, std::span<float> array,
           std::span<const int, MAXDIM> s, std::span<int, MAXDIM> sizes, ChRef err) {
    readDeclared(unit, access, code, recno, d, array, s, {}, sizes, err);
}

void RD7RM(int unit, ChView access, ChView code, int recno, std::span<const int, MAXDIM> d, std::span<float> array,
           std::span<const int, MAXDIM> s, std::span<const int, MAXDIM> described, std::span<int, MAXDIM> sizes,
           ChRef err) {
    readDeclared(unit, access, code, recno, d, array, s, described, sizes, err);
}

void FGR7CE(int unit, ChView header, std::span<float> array, std::span<const int, MAXDIM> d,
            std::span<const int, MAXDIM> s, std::span<const int, MAXDIM> expect, bool echo, ChRef longName,
            bool readall, bool& dimflag, int& acdim, ChRef coef, bool& elflag, int ddset, ChList setnames,
            std::span<int> setno, ChList kinds, std::span<int> elnum, std::span<int> elad, int mmel, ChView parname,
            ChList stel, int dwsize, std::span<float> dwork, int dwstart, ChRef err) {
    const ChView name = "FGR7CE";
    ha::ArrayDescription desc;
    bool matrix = false;
    if (!realArrayDescription(unit, header, desc, longName, matrix, name, err)) return;
    std::array<int, MAXDIM>& fs = desc.sizes;
    bool exact = false;
    if (!shapesAgree(header, expect, fs, exact, name, err)) return;
    // The values go straight into the array when the shapes are the same;
    // a matrix can land only in the first two dimensions.
    bool direct = exact;
    if (matrix) {
        for (std::size_t k = 2; k < MAXDIM; ++k) direct = direct && s[k] == 1;
    }
    if (!roomForExpected(header, array, d, s, expect, name, err)) return;

    dimflag = false;
    acdim = 0;
    coef.fill();
    elflag = false;
    if (dataTypeOf(desc.dataType) == DataType::RealSets) {
        int nsets = 0;
        std::array<int, MAXDIM> setsizes{};
        int tpstel = 0;
        RDHASE(unit, fs, readall, dimflag, acdim, coef, elflag, ddset, setnames, setno, kinds, elnum, elad, nsets,
               setsizes, mmel, parname, stel, tpstel, err);
        if (passOn(err, name)) return;
    }

    if (!direct && !workVectorFits(dwork, dwsize, dwstart, expect, name, err)) return;
    std::array<int, MAXDIM> got;
    got.fill(1);
    Chars<4> codeBuffer;
    if (matrix) {
        if (direct)
            XR2R2B(unit, d[0], d[1], array, s[0], s[1], got[0], got[1], BLANK_CODE, codeBuffer, err);
        else
            XR2R1B(unit, dwsize, dwork, dwstart, got[0], got[1], BLANK_CODE, codeBuffer, err);
    } else if (direct) {
        RD7RM(unit, "seq", BLANK_CODE, 0, d, array, s, fs, got, err);
    } else {
        RD7RB1(unit, BLANK_CODE, dwsize, dwork, dwstart, fs, got, err);
    }
    if (passOn(err, name)) return;
    if (got != fs) {
        raiseInternal(err, "E-Size mismatch", name);
        return;
    }
    if (!direct) placeFromWork(dwork, dwstart, array, d, s, expect);
    if (echo) {
        RPRWHS("r", "r", MAXDIM, fs, true, header, 78, err);
        passOn(err, name);
    }
}

void FGTR7C(int unit, ChView header, std::span<float> array, std::span<const int, MAXDIM> d,
            std::span<const int, MAXDIM> s, std::span<const int, MAXDIM> expect, bool echo, ChRef longName, int dwsize,
            std::span<float> dwork, int dwstart, ChRef err) {
    bool dimflag = false;
    bool elflag = false;
    int acdim = 0;
    Chars<SET_NAME_LENGTH> coef;
    CharTable setnames(SET_NAME_LENGTH, MAXDIM), kinds(1, MAXDIM), stel(SET_NAME_LENGTH, 1);
    std::array<int, MAXDIM> setno{}, elnum{}, elad{};
    FGR7CE(unit, header, array, d, s, expect, echo, longName, false, dimflag, acdim, coef, elflag, 1, setnames,
           setno, kinds, elnum, elad, 1, " ", stel, dwsize, dwork, dwstart, err);
    passOn(err, "FGTR7C");
}

// --- report line ----------------------------------------------------------------------

void RPRWHS(ChView act, ChView type, int ndim, std::span<const int> sizes, bool hdrflag, ChView header, int maxlen,
            ChRef err) {
    const ChView name = "RPRWHS";
    Chars<5> echo;
    QVEHA(echo, err);
    if (passOn(err, name)) return;
    if (echo.view().trimmed().sv() == "off") return;
    if (act.size() != 1 || type.size() != 1 || (hdrflag && header.size() != 4)) {
        raiseInternal(err, "E-length error", name);
        return;
    }
    std::string line;
    line.reserve(200);
    if (act[0] == 'r') line = "(Read ";
    else if (act[0] == 'w') line = "(Written ";
    if (type[0] == 'r') line += "real array, size ";
    else if (type[0] == 'i') line += "integer array, size ";
    if ((act[0] != 'r' && act[0] != 'w') || (type[0] != 'r' && type[0] != 'i')) {
        raiseInternal(err, "E-ACT or TYPE incorrect", name);
        return;
    }
    if (ha::failLE(ndim, MAXDIM, "E 1 110", name, err)) return;
    if (ndim < 0 || static_cast<std::size_t>(ndim) > sizes.size()) {
        raiseInternal(err, SHORT_ARRAY, name);
        return;
    }
    std::array<int, MAXDIM> all;
    all.fill(1);
    std::copy_n(sizes.begin(), ndim, all.begin());
    Chars<100> text;
    int used = -1;
    int length = 0;
    QVCXSZ(used, all, text, length, err);
    if (passOn(err, name)) return;
    line += text.view().sub(0, static_cast<std::size_t>(length)).sv();
    if (hdrflag) {
        const std::string tail = ", header '" + header.str() + "'";
        if (ha::failLE(static_cast<int64_t>(line.size() + tail.size() + 2), maxlen, "E 3 120", name, err)) return;
        line += tail;
    }
    line += ".)";
    QVTO1("%t", ChView(line), 0, err);
    passOn(err, name);
}

}  // namespace zv
