// Benchmark of the writer and reader of real arrays of up to 7 dimensions
// against plain large writes and reads of the same bytes.
//
//   array7_bench [n1 [n2 [n3 [n4 [repeats [folder]]]]]]
//
// Defaults: an "RL" array of 100 x 100 x 100 x 100 reals (400 MB), written
// with PUT7R and read with RD7RB1, 3 repeats (the best time of each is
// shown), files in the current folder.  Targets: both within 1.5 times the
// plain transfer, peak memory at most the array plus 64 MB.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "hafile/array7.h"
#include "bench/benchutil.h"
#include "hafile/layout.h"
#include "hafile/lookup.h"
#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/runstate.h"

using namespace zv;
using namespace bench;

namespace {

constexpr int UNIT = 10;

}  // namespace

int main(int argc, char** argv) {
    programName() = "array7_bench";
    std::array<int, 7> sizes{100, 100, 100, 100, 1, 1, 1};
    for (int k = 0; k < 4; ++k)
        if (argc > k + 1) sizes[std::size_t(k)] = std::atoi(argv[k + 1]);
    const int repeats = argc > 5 ? std::max(1, std::atoi(argv[5])) : 3;
    const std::string folder = argc > 6 ? std::string(argv[6]) + "/" : std::string();
    std::int64_t total = 1;
    for (int n : sizes) {
        if (n < 1) fail("sizes must be at least 1");
        total *= n;
        if (total > INT32_MAX) fail("array too large for a vector of int size");
    }
    const std::string haFile = folder + "array7_bench.har";
    const std::string rawFile = folder + "array7_bench.raw";

    ErrText err;
    QVSEHA("off", err);
    check(err, "setup");

    const long rssStart = maxRssKb();
    const std::size_t n = std::size_t(total);
    const std::size_t bytes = n * sizeof(float);
    std::vector<float> a(n);
    for (std::size_t i = 0; i < n; ++i) a[i] = float(i % 1000003) * 0.5f;
    const double sum = checksum(a);
    std::printf("array %d x %d x %d x %d: %.1f MB, best of %d\n", sizes[0], sizes[1], sizes[2], sizes[3], bytes / 1e6,
                repeats);

    const std::array<int, 7> first{1, 1, 1, 1, 1, 1, 1};
    const auto putFile = [&] {
        if (plat::openUnit(UNIT, haFile, plat::Access::Create, plat::Form::Unformatted, 0) != 0) fail("open");
        PUT7R(UNIT, "BIG ", a, sizes, first, sizes, "benchmark array", 8000, false, err);
        check(err, "PUT7R");
        if (plat::closeUnit(UNIT, false) != 0) fail("close");
    };
    const auto getFile = [&](std::array<int, 7>& got) {
        if (plat::openUnit(UNIT, haFile, plat::Access::Read, plat::Form::Unformatted, 0) != 0) fail("open");
        bool found = false;
        PS4BFS(UNIT, "BIG ", found, err);
        check(err, "PS4BFS");
        if (!found) fail("array not found");
        Chars<2> type;
        Chars<4> storage;
        Chars<70> longName;
        int ndim = 0;
        std::array<int, 7> fs{};
        RDR2HA(UNIT, type, storage, 7, ndim, fs, longName, err);
        check(err, "RDR2HA");
        RD7RB1(UNIT, "    ", int(n), a, 1, got, err);
        check(err, "RD7RB1");
        plat::closeUnit(UNIT, false);
    };

    // Each timed write starts from a removed file with the dirty pages of the
    // one before written out, and the two kinds take turns.
    double tPlainW = 1e300, tPut = 1e300, tPlainR = 1e300, tGet = 1e300;
    for (int i = 0; i < repeats; ++i) {
        std::remove(rawFile.c_str());
        ::sync();
        tPlainW = std::min(tPlainW, seconds([&] { plainWrite(rawFile, reinterpret_cast<const char*>(a.data()), bytes); }));
        std::remove(haFile.c_str());
        ::sync();
        tPut = std::min(tPut, seconds(putFile));
    }
    for (int i = 0; i < repeats; ++i) {
        std::fill(a.begin(), a.end(), 0.0f);
        tPlainR = std::min(tPlainR, seconds([&] { plainRead(rawFile, reinterpret_cast<char*>(a.data()), bytes); }));
        if (checksum(a) != sum) fail("plain read gave other values");
        std::fill(a.begin(), a.end(), 0.0f);
        std::array<int, 7> got{};
        tGet = std::min(tGet, seconds([&] { getFile(got); }));
        if (checksum(a) != sum || got != sizes) fail("RD7RB1 gave other values");
    }

    std::printf("write: PUT7R  %.3f s, plain %.3f s, ratio %.2f (target <= 1.5)\n", tPut, tPlainW, tPut / tPlainW);
    std::printf("read:  RD7RB1 %.3f s, plain %.3f s, ratio %.2f (target <= 1.5)\n", tGet, tPlainR, tGet / tPlainR);

    const long rss = maxRssKb();
    const double overheadMb = (double(rss - rssStart) * 1024.0 - double(bytes)) / 1e6;
    std::printf("peak memory: %.1f MB, of which %.1f MB beyond the array (target <= 64 MB)\n", rss * 1024.0 / 1e6,
                overheadMb);

    std::remove(haFile.c_str());
    std::remove(rawFile.c_str());
    return 0;
}
