// Benchmark of the real-matrix writer and reader against plain large writes
// and reads of the same bytes, and of the header scans over the file.
//
//   matrix_bench [repeats [folder [size ...]]]
//
// Defaults: 5 repeats, files in the current folder, square matrices of
// 1000, 5000 and 10000 rows (the largest 400 MB).  For each size it shows
// min and median of the write, of the read from a warm page cache and of
// the read with both files evicted first (fsync, then
// posix_fadvise(POSIX_FADV_DONTNEED)), library and plain transfer taking
// turns.  On the largest file it times the header scans against a plain
// read of the whole file and shows the bytes they read.  Targets: reads and
// writes within 1.3 times the plain transfer, scans in at most half the
// plain read and reading well under 1 MB, memory at most the matrix plus a
// few MB.  The files are removed at the end.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/benchutil.h"
#include "hafile/headers.h"
#include "hafile/layout.h"
#include "hafile/lookup.h"
#include "hafile/matrix.h"
#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/runstate.h"

using namespace zv;
using namespace bench;

namespace {

constexpr int UNIT = 10;

struct Files {
    std::string ha, raw;
};

void putFile(const Files& f, const std::vector<float>& m, int rows, int cols) {
    ErrText err;
    if (plat::openUnit(UNIT, f.ha, plat::Access::Create, plat::Form::Unformatted, 0) != 0) fail("open");
    PUTRV(UNIT, "BIG ", m, int(m.size()), 1, rows, cols, "benchmark matrix", err);
    check(err, "PUTRV");
    const float one = 1.0f;
    PUTRV(UNIT, "LAST", std::span<const float>(&one, 1), 1, 1, 1, 1, "after the big one", err);
    check(err, "PUTRV");
    if (plat::closeUnit(UNIT, false) != 0) fail("close");
}

void getFile(const Files& f, std::vector<float>& m, int rows, int cols) {
    ErrText err;
    Chars<70> longName;
    int r = 0, c = 0;
    if (plat::openUnit(UNIT, f.ha, plat::Access::Read, plat::Form::Unformatted, 0) != 0) fail("open");
    GETRVN(UNIT, "BIG ", m, int(m.size()), 1, r, c, longName, err);
    check(err, "GETRVN");
    plat::closeUnit(UNIT, false);
    if (r != rows || c != cols) fail("GETRVN gave other sizes");
}

// Write, warm read and cold read of one size.
void transfers(const Files& f, int size, int repeats) {
    const int rows = size, cols = size;
    const std::size_t n = std::size_t(rows) * std::size_t(cols);
    const std::size_t bytes = n * sizeof(float);
    std::vector<float> m(n);
    for (std::size_t i = 0; i < n; ++i) m[i] = float(i % 1000003) * 0.5f;
    const double sum = checksum(m);
    std::printf("\nmatrix %d x %d: %.1f MB, %d repeats\n", rows, cols, bytes / 1e6, repeats);
    printPairHeading();

    compareWrites("write PUTRV", repeats, f.ha, f.raw, [&] { putFile(f, m, rows, cols); },
                  [&] { plainWrite(f.raw, reinterpret_cast<const char*>(m.data()), bytes); });
    for (const bool cold : {false, true}) {
        compareReads(
            cold ? "cold read GETRVN" : "warm read GETRVN", cold, repeats, f.ha, f.raw,
            [&] { std::fill(m.begin(), m.end(), 0.0f); },
            [&] {
                getFile(f, m, rows, cols);
                if (checksum(m) != sum) fail("GETRVN gave other values");
            },
            [&] {
                plainRead(f.raw, reinterpret_cast<char*>(m.data()), bytes);
                if (checksum(m) != sum) fail("plain read gave other values");
            });
    }
}

// The scans over the file of the last size, warm, against a plain read of
// the whole file.
void scans(const Files& f, int repeats) {
    const auto fileBytes = static_cast<std::uint64_t>(std::filesystem::file_size(f.ha));
    std::vector<char> whole(fileBytes);
    Times plain;
    for (int i = 0; i < repeats; ++i) plain.add(seconds([&] { plainRead(f.ha, whole.data(), whole.size()); }));
    std::vector<char>().swap(whole);
    std::printf("\nheader scans of the %.1f MB file (warm); plain read of the whole file min %.4f s, median %.4f s\n",
                fileBytes / 1e6, plain.min(), plain.median());
    std::printf("  %-26s %8s %8s %6s %10s\n", "", "min", "median", "ratio", "bytes read");

    if (plat::openUnit(UNIT, f.ha, plat::Access::Read, plat::Form::Unformatted, 0) != 0) fail("open");
    auto scan = [&](const char* what, const std::function<void()>& step) {
        Times t;
        std::uint64_t read = 0;
        for (int i = 0; i < repeats; ++i) {
            const std::uint64_t before = readChars();
            t.add(seconds(step));
            read = readChars() - before;
        }
        std::printf("  %-26s %8.4f %8.4f %6.2f %10llu\n", what, t.min(), t.median(), t.min() / plain.min(),
                    static_cast<unsigned long long>(read));
    };
    ErrText err;
    scan("HAHMA", [&] {
        int count = 0;
        HAHMA(UNIT, count, err);
        check(err, "HAHMA");
        if (count != 2) fail("HAHMA counted other arrays");
    });
    scan("PS4BFS after the matrix", [&] {
        bool found = false;
        plat::rewindUnit(UNIT);
        PS4BFS(UNIT, "LAST", found, err);
        check(err, "PS4BFS");
        if (!found) fail("PS4BFS missed LAST");
    });
    scan("PS4BFS missing header", [&] {
        bool found = true;
        PS4BFS(UNIT, "NONE", found, err);
        check(err, "PS4BFS");
        if (found) fail("PS4BFS found NONE");
    });
    scan("FNDARR after the matrix", [&] {
        bool found = false;
        Chars<2> type;
        Chars<70> longName;
        int s1 = 0, s2 = 0;
        plat::rewindUnit(UNIT);
        FNDARR(UNIT, "LAST", type, s1, s2, longName, found, err);
        check(err, "FNDARR");
        if (!found) fail("FNDARR missed LAST");
    });
    scan("LISTHD", [&] {
        CharTable headers(4, 4);
        int count = 0;
        LISTHD(UNIT, 4, "MMHEAD", headers.list(), count, err);
        check(err, "LISTHD");
        if (count != 2) fail("LISTHD listed other arrays");
    });
    plat::closeUnit(UNIT, false);
}

}  // namespace

int main(int argc, char** argv) {
    programName() = "matrix_bench";
    const Args args = parseArgs(argc, argv, {1000, 5000, 10000});
    const int repeats = args.repeats;
    const std::string& folder = args.folder;
    const std::vector<int>& sizes = args.sizes;
    for (int s : sizes)
        if (s < 1 || std::int64_t{s} * s > INT32_MAX) fail("size out of range");
    const Files f{folder + "matrix_bench.har", folder + "matrix_bench.raw"};

    ErrText err;
    QVSEHA("off", err);
    check(err, "setup");
    printLoad();
    const long rssStart = maxRssKb();
    for (int s : sizes) transfers(f, s, repeats);
    const long rss = maxRssKb();
    scans(f, repeats);

    const double largest = double(sizes.back()) * sizes.back() * sizeof(float);
    std::printf("\npeak memory of the transfers: %.1f MB beyond the largest matrix\n",
                (double(rss - rssStart) * 1024.0 - largest) / 1e6);
    printLoad();
    std::remove(f.ha.c_str());
    std::remove(f.raw.c_str());
    return 0;
}
