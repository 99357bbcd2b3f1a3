// Benchmark of the real-matrix writer and reader against plain large writes
// and reads of the same bytes, and of the header scanners over the file.
//
//   matrix_bench [rows [columns [repeats [folder]]]]
//
// Defaults: a 10000 x 10000 real matrix (400 MB), 3 repeats (the best time of
// each is shown), files in the current folder.  Targets: the writer and the
// reader within 1.5 times the plain transfer, peak memory at most the matrix
// plus 64 MB, the scanners reading well under 1 MB.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/benchutil.h"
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

}  // namespace

int main(int argc, char** argv) {
    programName() = "matrix_bench";
    const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int cols = argc > 2 ? std::atoi(argv[2]) : 10000;
    const int repeats = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const std::string folder = argc > 4 ? std::string(argv[4]) + "/" : std::string();
    if (rows < 1 || cols < 1 || std::int64_t{rows} * cols > INT32_MAX) fail("rows and columns out of range");
    const std::string haFile = folder + "matrix_bench.har";
    const std::string rawFile = folder + "matrix_bench.raw";

    ErrText err;
    QVSEHA("off", err);
    check(err, "setup");

    const long rssStart = maxRssKb();
    const std::size_t n = std::size_t(rows) * std::size_t(cols);
    const std::size_t bytes = n * sizeof(float);
    std::vector<float> m(n);
    for (std::size_t i = 0; i < n; ++i) m[i] = float(i % 1000003) * 0.5f;
    const double sum = checksum(m);
    std::printf("matrix %d x %d: %.1f MB, best of %d\n", rows, cols, bytes / 1e6, repeats);

    // Each timed write starts from a removed file with the dirty pages of the
    // one before written out, and the two kinds take turns, so that neither
    // pays for the other's write-back.
    const auto putFile = [&] {
        if (plat::openUnit(UNIT, haFile, plat::Access::Create, plat::Form::Unformatted, 0) != 0) fail("open");
        PUTRV(UNIT, "BIG ", m, int(n), 1, rows, cols, "benchmark matrix", err);
        check(err, "PUTRV");
        const float one = 1.0f;
        PUTRV(UNIT, "LAST", std::span<const float>(&one, 1), 1, 1, 1, 1, "after the big one", err);
        check(err, "PUTRV");
        if (plat::closeUnit(UNIT, false) != 0) fail("close");
    };
    const auto getFile = [&](int& r, int& c) {
        Chars<70> longName;
        if (plat::openUnit(UNIT, haFile, plat::Access::Read, plat::Form::Unformatted, 0) != 0) fail("open");
        GETRVN(UNIT, "BIG ", m, int(n), 1, r, c, longName, err);
        check(err, "GETRVN");
        plat::closeUnit(UNIT, false);
    };
    double tPlainW = 1e300, tPutrv = 1e300, tPlainR = 1e300, tGetrvn = 1e300;
    for (int i = 0; i < repeats; ++i) {
        std::remove(rawFile.c_str());
        ::sync();
        tPlainW = std::min(tPlainW, seconds([&] { plainWrite(rawFile, reinterpret_cast<const char*>(m.data()), bytes); }));
        std::remove(haFile.c_str());
        ::sync();
        tPutrv = std::min(tPutrv, seconds(putFile));
    }
    for (int i = 0; i < repeats; ++i) {
        std::fill(m.begin(), m.end(), 0.0f);
        tPlainR = std::min(tPlainR, seconds([&] { plainRead(rawFile, reinterpret_cast<char*>(m.data()), bytes); }));
        if (checksum(m) != sum) fail("plain read gave other values");
        std::fill(m.begin(), m.end(), 0.0f);
        int r = 0, c = 0;
        tGetrvn = std::min(tGetrvn, seconds([&] { getFile(r, c); }));
        if (checksum(m) != sum || r != rows || c != cols) fail("GETRVN gave other values");
    }

    std::printf("write: PUTRV %.3f s, plain %.3f s, ratio %.2f (target <= 1.5)\n", tPutrv, tPlainW,
                tPutrv / tPlainW);
    std::printf("read:  GETRVN %.3f s, plain %.3f s, ratio %.2f (target <= 1.5)\n", tGetrvn, tPlainR,
                tGetrvn / tPlainR);

    // --- scanning ------------------------------------------------------------
    if (plat::openUnit(UNIT, haFile, plat::Access::Read, plat::Form::Unformatted, 0) != 0) fail("open");
    int count = 0;
    std::uint64_t before = readChars();
    const double tHahma = seconds([&] { HAHMA(UNIT, count, err); });
    check(err, "HAHMA");
    const std::uint64_t hahmaBytes = readChars() - before;
    bool found = false;
    before = readChars();
    const double tFind = seconds([&] { PS4BFS(UNIT, "LAST", found, err); });
    check(err, "PS4BFS");
    const std::uint64_t findBytes = readChars() - before;
    bool missing = true;
    before = readChars();
    const double tMiss = seconds([&] { PS4BFS(UNIT, "NONE", missing, err); });
    check(err, "PS4BFS");
    const std::uint64_t missBytes = readChars() - before;
    plat::closeUnit(UNIT, false);
    if (count != 2 || !found || missing) fail("scanners found other arrays");
    std::printf("HAHMA:  %d arrays, %.4f s, %llu bytes read (target well under 1 MB)\n", count, tHahma,
                static_cast<unsigned long long>(hahmaBytes));
    std::printf("PS4BFS: found after the matrix %.4f s, %llu bytes read; missing header %.4f s, %llu bytes read\n",
                tFind, static_cast<unsigned long long>(findBytes), tMiss, static_cast<unsigned long long>(missBytes));

    const long rss = maxRssKb();
    const double overheadMb = (double(rss - rssStart) * 1024.0 - double(bytes)) / 1e6;
    std::printf("peak memory: %.1f MB, of which %.1f MB beyond the matrix (target <= 64 MB)\n", rss * 1024.0 / 1e6,
                overheadMb);

    std::remove(haFile.c_str());
    std::remove(rawFile.c_str());
    return 0;
}
