// Value lines, written and read back: 10 million reals written as value
// lines (QVOARE, 1PG15.6E2 fields) to a file and read back with the value
// reader (R7RVTX), against a plain baseline in the same run that formats
// each value with snprintf("%15.6E") and parses it with strtod.
//
//   values_bench [count]
//
// Targets: the writer at least twice as fast as the snprintf baseline, the
// reader no slower than the strtod baseline.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "benchutil.h"
#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"
#include "textdata/valueread.h"
#include "textdata/valuewrite.h"

using namespace zv;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }


struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The baseline writer: five fields to a line, one blank before each.
void baselineWrite(const std::string& path, const std::vector<float>& v) {
    File f(std::fopen(path.c_str(), "wb"));
    std::setvbuf(f.get(), nullptr, _IOFBF, 1 << 20);
    char line[128];
    std::size_t len = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        len += static_cast<std::size_t>(std::snprintf(line + len, sizeof line - len, " %15.6E", v[i]));
        if (i % 5 == 4 || i + 1 == v.size()) {
            line[len++] = '\r';
            line[len++] = '\n';
            std::fwrite(line, 1, len, f.get());
            len = 0;
        }
    }
}

// The baseline reader: line by line, strtod over each line.
std::size_t baselineRead(const std::string& path, std::vector<float>& out) {
    File f(std::fopen(path.c_str(), "rb"));
    std::setvbuf(f.get(), nullptr, _IOFBF, 1 << 20);
    char line[256];
    std::size_t k = 0;
    while (k < out.size() && std::fgets(line, sizeof line, f.get())) {
        char* p = line;
        for (;;) {
            char* end = nullptr;
            const double d = std::strtod(p, &end);
            if (end == p || k >= out.size()) break;
            out[k++] = static_cast<float>(d);
            p = end;
        }
    }
    return k;
}

// Largest relative difference, as a check that the reading got the values.
double worst(const std::vector<float>& a, const std::vector<float>& b) {
    double w = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double d = std::fabs(double(a[i]) - double(b[i]));
        const double m = std::fabs(double(a[i]));
        w = std::max(w, m > 0 ? d / m : d);
    }
    return w;
}

// Speeds of ours and of the baseline; the ratio is how many times faster
// ours is.
void report(const char* what, std::size_t n, double ours, double base, double target) {
    const double r = base / ours;
    std::printf("%-16s %11.0f values/s   baseline %11.0f values/s   ratio %5.2f (target >= %.1f) %s\n", what,
                double(n) / ours, double(n) / base, r, target, r >= target ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t n = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10'000'000;
    if (n == 0 || n > 200'000'000 || n % 5 != 0) {
        std::fprintf(stderr, "count must be a positive multiple of 5 up to 200000000\n");
        return 2;
    }
    const std::filesystem::path dir = bench::scratchFolder("values");
    const std::string ours = (dir / "values.txt").string();
    const std::string base = (dir / "baseline.txt").string();

    const int unit = bench::startRunState("VALBENCH");
    ErrText err;

    const std::vector<float> values = bench::mixedReals(n);
    const int count = static_cast<int>(n);
    int status = 0;

    // Writing.
    auto t0 = Clock::now();
    plat::openUnit(unit, ours, plat::Access::Create, plat::Form::Formatted, 0);
    QVOARE("f", unit, count, values, 1, count, 1, false, false, false, " ", " ", 0, 0, 0, 0,
           ChListView(nullptr, 0, 0), {}, 0, ChListView(nullptr, 0, 0), err);
    plat::closeUnit(unit, false);
    auto t1 = Clock::now();
    baselineWrite(base, values);
    auto t2 = Clock::now();
    if (isErr(err)) {
        std::fprintf(stderr, "writing failed: %s\n", std::string(err.view().trimmed().sv()).c_str());
        status = 1;
    }

    // Reading back: one run of all the values.
    std::vector<float> back(n), backBase(n);
    const int sizes[7] = {count, 1, 1, 1, 1, 1, 1};
    int done = 0;
    auto t3 = Clock::now();
    plat::openUnit(unit, ours, plat::Access::Read, plat::Form::Formatted, 0);
    R7RVTX(unit, "row", sizes, 1, back, count, 1, done, err);
    plat::closeUnit(unit, false);
    auto t4 = Clock::now();
    const std::size_t gotBase = baselineRead(base, backBase);
    auto t5 = Clock::now();
    if (isErr(err) || done != 1 || gotBase != n) {
        std::fprintf(stderr, "reading failed: done %d, baseline read %zu\n", done, gotBase);
        status = 1;
    }

    std::printf("%zu reals; file %.1f MB, baseline file %.1f MB\n", n,
                double(std::filesystem::file_size(ours)) / 1e6, double(std::filesystem::file_size(base)) / 1e6);
    report("write (QVOARE)", n, seconds(t0, t1), seconds(t1, t2), 2.0);
    report("read (R7RVTX)", n, seconds(t3, t4), seconds(t4, t5), 1.0);
    std::printf("largest relative difference read back: %.2e (values), %.2e (baseline)\n", worst(values, back),
                worst(values, backBase));

    std::filesystem::remove_all(dir);
    return status;
}
