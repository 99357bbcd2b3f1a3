// GAMS statements of a large array: a 4-dimensional real array with element
// sets (2 million values, one in ten zero) written as SET and PARAMETER
// statements (KVWRIG, E20.12 fields) to a file, against a plain baseline in
// the same run that writes the same data lines with fprintf("%s  %20.12E").
//
//   gams_bench [size of the first dimension, 200 by default]
//
// Target: no more than twice the baseline's time.
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "benchutil.h"
#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"
#include "viewer/gams.h"

using namespace zv;

namespace {

// The set data KVWRIG takes with the array: a 12-character name and a 1-character kind per
// dimension, all element names of every set in one table, and in elad the 1-based row in that
// table where each dimension's elements start (zero for dimensions without a set).
struct Sets {
    std::array<int, 7> sizes{1, 1, 1, 1, 1, 1, 1};
    CharTable names{12, 7}, kinds{1, 7}, elements{12, 1};
    std::array<int, 7> elad{};
};

// Fills four sets of first, 100, 10 and 10 elements named e<d>_<k>, one set after another; with
// first = 200, elad is 1, 201, 301, 311 and the table holds 320 names.
Sets makeSets(int first) {
    Sets s;
    s.sizes = {first, 100, 10, 10, 1, 1, 1};
    int total = 0;
    for (int d = 0; d < 4; ++d) total += s.sizes[std::size_t(d)];
    // Replaces the one-row table with one row per element of the four sets.
    s.elements = CharTable(12, std::size_t(total));
    int at = 0;
    for (int d = 0; d < 4; ++d) {
        s.names[std::size_t(d)] = ChView("SET" + std::to_string(d + 1));
        s.kinds[std::size_t(d)] = "k";
        s.elad[std::size_t(d)] = at + 1;
        for (int e = 0; e < s.sizes[std::size_t(d)]; ++e)
            s.elements[std::size_t(at++)] = ChView("e" + std::to_string(d + 1) + "_" + std::to_string(e + 1));
    }
    return s;
}

void baseline(const std::string& path, const Sets& s, const std::vector<float>& v) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A 1 MB buffer, so the many small fprintf calls reach the file in large blocks.
    std::setvbuf(f, nullptr, _IOFBF, 1 << 20);
    std::size_t k = 0;
    for (int l = 0; l < s.sizes[3]; ++l)
        for (int j3 = 0; j3 < s.sizes[2]; ++j3)
            for (int j2 = 0; j2 < s.sizes[1]; ++j2)
                for (int j1 = 0; j1 < s.sizes[0]; ++j1, ++k) {
                    // Zeros get no line, so about nine tenths of v is written.
                    if (v[k] == 0.0f) continue;
                    // elad is 1-based, hence the minus one before the offset within the set.
                    std::fprintf(f, "%s.%s.%s.%s  %20.12E\r\n",
                                 std::string(s.elements[std::size_t(s.elad[0] - 1 + j1)].trimmed().sv()).c_str(),
                                 std::string(s.elements[std::size_t(s.elad[1] - 1 + j2)].trimmed().sv()).c_str(),
                                 std::string(s.elements[std::size_t(s.elad[2] - 1 + j3)].trimmed().sv()).c_str(),
                                 std::string(s.elements[std::size_t(s.elad[3] - 1 + l)].trimmed().sv()).c_str(),
                                 double(v[k]));
                }
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
    bench::programName() = "gams_bench";
    const int first = argc > 1 ? std::atoi(argv[1]) : 200;
    // v holds first * 100000 reals, so the upper limit means 10^9 values (4 GB); a non-numeric
    // argument gives 0 from atoi and is rejected.
    if (first < 1 || first > 10000) {
        std::fprintf(stderr, "the first dimension must lie from 1 to 10000\n");
        return 2;
    }
    const std::filesystem::path dir = bench::scratchFolder("gams");
    const std::string ours = (dir / "values.gms").string();
    const std::string base = (dir / "baseline.gms").string();

    const int unit = bench::startRunState("GMSBENCH");
    ErrText err;

    const Sets s = makeSets(first);
    std::vector<float> v(std::size_t(first) * 100 * 10 * 10);
    // Every tenth value is zero and the rest lie from -150 to 218.52 (996 * 0.37 - 150).
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = i % 10 == 3 ? 0.0f : float(i % 997) * 0.37f - 150.0f;
    CharTable marks(1, 7);
    for (int d = 0; d < 4; ++d) marks[std::size_t(d)] = "n";

    // The open and close of the unit are inside the time, as fopen and fclose are inside the
    // baseline's.
    const double t = bench::seconds([&] {
        plat::openUnit(unit, ours, plat::Access::Create, plat::Form::Formatted, 160);
        KVWRIG(unit, "r", 4, s.sizes, v, {}, "BIG", std::array<int, 7>{1, 2, 3, 4, 0, 0, 0}, 7, s.names.view(),
               s.sizes, s.kinds.view(), s.elad, int(s.elements.count()), s.elements.view(), 0, 1, 7, marks.list(), 1,
               "\"a large array\"", err);
        plat::closeUnit(unit, false);
    });
    // Checked only after the timing, so a failed write ends the run before any ratio is shown.
    bench::check(err, "KVWRIG");
    const double tb = bench::seconds([&] { baseline(base, s, v); });
    std::printf("%zu values, %.1f MB written\n", v.size(), double(std::filesystem::file_size(ours)) / 1e6);
    // The time ratio is KVWRIG's seconds over the baseline's, so lower is better.
    std::printf("KVWRIG %10.0f values/s   baseline %10.0f values/s   time ratio %.2f (target <= 2.0) %s\n",
                double(v.size()) / t, double(v.size()) / tb, t / tb, t / tb <= 2.0 ? "met" : "MISSED");
    std::filesystem::remove_all(dir);
    return 0;
}
