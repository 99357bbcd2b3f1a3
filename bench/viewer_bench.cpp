// The viewer writing a large real array as text: quibelcon (run as a child
// process from a stored-input file) writes a 10-million-value real array as
// a spreadsheet file ("sso") and as a row-order text data file ("row"),
// against the library's value-line writer alone (QVOARE) on the same values,
// five to a line and in the row-order layout, and a plain
// snprintf("%15.6E") baseline, in one run.
//
//   viewer_bench QUIBELCON [count]
//
// Targets: the program within 1.3 times the writer alone and at least twice
// as fast as the snprintf baseline; its memory the array plus 64 MB.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "benchutil.h"
#include "hafile/array7.h"
#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/runstart.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"
#include "textdata/valuewrite.h"

using namespace zv;

namespace {


// Runs the program in dir with the stored input; returns the wall time and
// the child's peak memory in kB.
double runProgram(const std::string& prog, const std::string& dir, const std::string& sti, long& rssKb) {
    std::ofstream(dir + "/run.sti") << sti;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(2);
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "r", stdin)) _exit(2);
        execl(prog.c_str(), prog.c_str(), "-sti", "run.sti", static_cast<char*>(nullptr));
        _exit(2);
    }
    int status = 0;
    rusage u{};
    wait4(pid, &status, 0, &u);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) bench::fail("quibelcon failed");
    rssKb = u.ru_maxrss;
    return s;
}

void baselineWrite(const std::string& path, const std::vector<float>& v) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::setvbuf(f, nullptr, _IOFBF, 1 << 20);
    char line[100];
    for (std::size_t i = 0; i < v.size(); i += 5) {
        int k = 0;
        for (std::size_t j = i; j < std::min(v.size(), i + 5); ++j)
            k += std::snprintf(line + k, sizeof line - std::size_t(k), " %15.6E", double(v[j]));
        line[k++] = '\r';
        line[k++] = '\n';
        std::fwrite(line, 1, std::size_t(k), f);
    }
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
    bench::programName() = "viewer_bench";
    if (argc < 2) bench::fail("usage: viewer_bench QUIBELCON [count]");
    const std::string prog = std::filesystem::absolute(argv[1]).string();
    const std::size_t n = argc > 2 ? std::stoul(argv[2]) : 10000000;
    const int rows = int(n / 4);
    const std::filesystem::path dir = bench::scratchFolder("viewer");

    ErrText err;
    setStartValues("VWBENCH", err);
    QVSLOG(false, 0, " ", err);
    QVSEHA("off", err);
    int unit = 0;
    QVUNIT(ChView("new"), unit, err);
    const std::vector<float> values = bench::mixedReals(std::size_t(rows) * 4);

    // The input: one real array of rows x 4.
    {
        int used = 0;
        bool opened = false;
        OPSEQ(unit, ChView((dir / "big.har").string()), "new", "unformatted", 0, used, opened, err);
        const std::array<int, 7> sizes{rows, 4, 1, 1, 1, 1, 1}, one{1, 1, 1, 1, 1, 1, 1};
        PUT7R(unit, "BIG ", values, sizes, one, sizes, "ten million reals", 8000, false, err);
        CLSEQ(unit, "keep", err);
        bench::check(err, "writing the input");
    }

    long rssSheet = 0, rssRow = 0;
    const double sheet = runProgram(prog, dir.string(), "ss\n\n\nbig.har\nbig.csv\nr\n", rssSheet);
    const double row = runProgram(prog, dir.string(), "row\n\nbig.har\nbig.row\nr\n", rssRow);

    const std::string alone = (dir / "alone.txt").string();
    const double writer = bench::seconds([&] {
        plat::openUnit(unit, alone, plat::Access::Create, plat::Form::Formatted, 0);
        QVOARE("f", unit, int(values.size()), values, 1, int(values.size()), 1, false, false, false, " ", " ", 0, 0,
               0, 0, ChListView(nullptr, 0, 0), {}, 0, ChListView(nullptr, 0, 0), err);
        plat::closeUnit(unit, false);
    });
    bench::check(err, "the value-line writer");
    // The same writer in the row-order layout: one run a row, four values
    // to a line under labels, the row's position noted on its line.
    const std::array<int, 1> kindsPointer{1};
    std::remove(alone.c_str());  // a new file is made only where none is
    const double writerRows = bench::seconds([&] {
        plat::openUnit(unit, alone, plat::Access::Create, plat::Form::Formatted, 0);
        for (int i = 1; i <= rows && !isErr(err); ++i)
            QVOARE("f", unit, int(values.size()), values, i, 4, rows, true, false, i == 1, "1", "2", 1, i, 1, 1,
                   ChListView("u", 1, 1), kindsPointer, 0, ChListView(nullptr, 0, 0), err);
        plat::closeUnit(unit, false);
    });
    bench::check(err, "the value-line writer in rows");
    const double base = bench::seconds([&] { baselineWrite((dir / "base.txt").string(), values); });

    const double arrayMb = double(values.size()) * 4 / 1e6;
    std::printf("%zu reals (%d x 4)\n", values.size(), rows);
    std::printf("quibelcon sso        %7.2f s  (%.2f x writer alone, %.2f x faster than snprintf)  peak %.0f MB\n",
                sheet, sheet / writer, base / sheet, double(rssSheet) / 1024);
    std::printf("quibelcon row        %7.2f s  (%.2f x writer alone, %.2f x the writer in the row layout, %.2f x "
                "faster than snprintf)  peak %.0f MB\n",
                row, row / writer, row / writerRows, base / row, double(rssRow) / 1024);
    std::printf("writer alone (QVOARE)%7.2f s  (in the row layout %.2f s)\n", writer, writerRows);
    std::printf("snprintf baseline    %7.2f s\n", base);
    std::printf("array %.0f MB; goal: peak at most %.0f MB\n", arrayMb, arrayMb + 64);
    std::filesystem::remove_all(dir);
    return 0;
}
