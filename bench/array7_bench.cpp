// Benchmark of the writer and readers of real arrays of up to 7 dimensions
// against plain large writes and reads of the same bytes.
//
//   array7_bench [repeats [folder [n ...]]]
//
// Defaults: 5 repeats, files in the current folder, "RL" arrays of n x n x
// n x n reals for n = 32, 70 and 100 (the largest 400 MB), written with
// PUT7R and read with RD7RB1 (into a vector) and RD7RM (into a declared
// array).  For each size it shows min and median of the write, of the reads
// from a warm page cache and of the reads with both files evicted first
// (fsync, then posix_fadvise(POSIX_FADV_DONTNEED)), library and plain
// transfer taking turns.  Targets: within 1.3 times the plain transfer,
// memory at most the array plus a few MB.  The files are removed at the end.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/benchutil.h"
#include "hafile/array7.h"
#include "hafile/layout.h"
#include "hafile/lookup.h"
#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/runstate.h"

using namespace zv;
using namespace bench;

namespace {

constexpr int UNIT = 10;
using Sizes = std::array<int, 7>;
const Sizes FIRST{1, 1, 1, 1, 1, 1, 1};

struct Files {
    std::string ha, raw;
};

void putFile(const Files& f, const std::vector<float>& a, const Sizes& sizes) {
    ErrText err;
    if (plat::openUnit(UNIT, f.ha, plat::Access::Create, plat::Form::Unformatted, 0) != 0) fail("open");
    PUT7R(UNIT, "BIG ", a, sizes, FIRST, sizes, "benchmark array", 8000, false, err);
    check(err, "PUT7R");
    if (plat::closeUnit(UNIT, false) != 0) fail("close");
}

// Finds the array and reads it with RD7RB1 (vector) or RD7RM (declared array).
void getFile(const Files& f, std::vector<float>& a, const Sizes& sizes, bool declared) {
    ErrText err;
    if (plat::openUnit(UNIT, f.ha, plat::Access::Read, plat::Form::Unformatted, 0) != 0) fail("open");
    bool found = false;
    PS4BFS(UNIT, "BIG ", found, err);
    check(err, "PS4BFS");
    if (!found) fail("array not found");
    Chars<2> type;
    Chars<4> storage;
    Chars<70> longName;
    int ndim = 0;
    Sizes fs{};
    RDR2HA(UNIT, type, storage, 7, ndim, fs, longName, err);
    check(err, "RDR2HA");
    Sizes got{};
    if (declared) {
        RD7RM(UNIT, "seq", "    ", 0, sizes, a, FIRST, got, err);
        check(err, "RD7RM");
    } else {
        RD7RB1(UNIT, "    ", int(a.size()), a, 1, got, err);
        check(err, "RD7RB1");
    }
    plat::closeUnit(UNIT, false);
    if (got != sizes) fail("the reader gave other sizes");
}

void transfers(const Files& f, int n4, int repeats) {
    const Sizes sizes{n4, n4, n4, n4, 1, 1, 1};
    const std::size_t n = std::size_t(n4) * n4 * n4 * n4;
    const std::size_t bytes = n * sizeof(float);
    std::vector<float> a(n);
    for (std::size_t i = 0; i < n; ++i) a[i] = float(i % 1000003) * 0.5f;
    const double sum = checksum(a);
    std::printf("\narray %d x %d x %d x %d: %.1f MB, %d repeats\n", n4, n4, n4, n4, bytes / 1e6, repeats);
    printPairHeading();

    compareWrites("write PUT7R", repeats, f.ha, f.raw, [&] { putFile(f, a, sizes); },
                  [&] { plainWrite(f.raw, reinterpret_cast<const char*>(a.data()), bytes); });
    struct Read {
        const char* what;
        bool cold, declared;
    };
    for (const Read r : {Read{"warm read RD7RB1", false, false}, Read{"warm read RD7RM", false, true},
                         Read{"cold read RD7RB1", true, false}, Read{"cold read RD7RM", true, true}}) {
        compareReads(
            r.what, r.cold, repeats, f.ha, f.raw, [&] { std::fill(a.begin(), a.end(), 0.0f); },
            [&] {
                getFile(f, a, sizes, r.declared);
                if (checksum(a) != sum) fail("the reader gave other values");
            },
            [&] {
                plainRead(f.raw, reinterpret_cast<char*>(a.data()), bytes);
                if (checksum(a) != sum) fail("plain read gave other values");
            });
    }
}

}  // namespace

int main(int argc, char** argv) {
    programName() = "array7_bench";
    const Args args = parseArgs(argc, argv, {32, 70, 100});
    const int repeats = args.repeats;
    const std::string& folder = args.folder;
    const std::vector<int>& sizes = args.sizes;
    for (int s : sizes)
        if (s < 1 || std::int64_t{s} * s * s * s > INT32_MAX) fail("size out of range");
    const Files f{folder + "array7_bench.har", folder + "array7_bench.raw"};

    ErrText err;
    QVSEHA("off", err);
    check(err, "setup");
    printLoad();
    const long rssStart = maxRssKb();
    for (int s : sizes) transfers(f, s, repeats);
    const long rss = maxRssKb();
    const double largest = double(sizes.back()) * sizes.back() * sizes.back() * sizes.back() * sizeof(float);
    std::printf("\npeak memory: %.1f MB beyond the largest array\n", (double(rss - rssStart) * 1024.0 - largest) / 1e6);
    printLoad();
    std::remove(f.ha.c_str());
    std::remove(f.raw.c_str());
    return 0;
}
