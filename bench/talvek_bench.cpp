// Benchmark of the editor copying a large header array file with "ex" and
// choice "a", against a plain copy of the same bytes (read all, write all),
// measured side by side in one run.
//
//   talvek_bench [talvekcon [repeats [folder]]]
//
// The file (about 400 MB): a 10000 x 10000 real matrix, a 4-dimensional "RE"
// array with sets, and 300 small matrices.  Defaults: the talvekcon built
// beside this program (../editor/talvekcon), 2 repeats (the best time of
// each is shown), files in the current folder, removed at the end.
// Targets: the editor within 1.5 times the plain copy, its peak memory at
// most the largest array plus 64 MB.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/benchutil.h"
#include "hafile/array7.h"
#include "hafile/creation.h"
#include "hafile/matrix.h"
#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/runstate.h"

using namespace zv;
using namespace bench;

namespace {

constexpr int UNIT = 10;
constexpr int ROWS = 10000, COLS = 10000;
constexpr int SMALL = 300;

void makeInput(const std::string& path) {
    ErrText err;
    QVSEHA("off", err);
    std::remove(path.c_str());  // a new file is made only where none is
    if (plat::openUnit(UNIT, path, plat::Access::Create, plat::Form::Unformatted, 0) != 0) fail("open " + path);
    WRCREF(UNIT, "talvek_bench input", "header", err);
    check(err, "WRCREF");
    {
        std::vector<float> m(std::size_t(ROWS) * COLS);
        for (std::size_t i = 0; i < m.size(); ++i) m[i] = float(i % 1000003) * 0.5f;
        PUTRV(UNIT, "BIG ", m, int(m.size()), 1, ROWS, COLS, "the large matrix", err);
        check(err, "PUTRV");
    }
    const std::array<int, 7> s{40, 30, 20, 10, 1, 1, 1}, first{1, 1, 1, 1, 1, 1, 1};
    std::vector<float> a(40 * 30 * 20 * 10);
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = float(i);
    CharTable names(12, 7), kinds(1, 7), stel(12, 100);
    const char* sets[] = {"COM", "REG", "IND", "TIME"};
    std::array<int, 7> elnum{}, elad{1, 41, 71, 91, 0, 0, 0};
    for (int d = 0; d < 4; ++d) {
        names[d] = ChView(sets[d], std::char_traits<char>::length(sets[d]));
        kinds[d] = "k";
    }
    for (int e = 0; e < 100; ++e) stel[e] = ChView("el" + std::to_string(e + 1));
    PUT7RE(UNIT, "SETA", a, s, first, s, true, true, 4, "FLOWS", true, 7, names.view(), kinds.view(), elnum, elad,
           100, stel.view(), "a 4-dimensional array with sets", 8000, false, err);
    check(err, "PUT7RE");
    std::vector<float> small(12);
    for (int k = 1; k <= SMALL; ++k) {
        for (int i = 0; i < 12; ++i) small[i] = float(k * 100 + i);
        char h[5];
        std::snprintf(h, sizeof h, "S%03d", k);
        PUTRV(UNIT, ChView(h, 4), small, 12, 1, 3, 4, "a small matrix", err);
        check(err, "PUTRV");
    }
    plat::closeUnit(UNIT, false);
}

// Runs talvekcon from the stored-input file; returns its peak memory (kB).
long runEditor(const std::string& program, const std::string& folder) {
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0) fail("fork");
    if (pid == 0) {
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(3);
        if (!freopen("/dev/null", "w", stdout)) _exit(3);
        execl(program.c_str(), program.c_str(), "-sti", "talvek_bench.sti", static_cast<char*>(nullptr));
        _exit(3);
    }
    int status = 0;
    rusage u{};
    if (wait4(pid, &status, 0, &u) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail("talvekcon did not end normally");
    return u.ru_maxrss;
}

std::size_t fileSize(const std::string& path) {
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    return std::size_t(f.tellg());
}

}  // namespace

int main(int argc, char** argv) {
    programName() = "talvek_bench";
    std::string self = argv[0];
    const std::string dir = self.find('/') == std::string::npos ? "." : self.substr(0, self.rfind('/'));
    const std::string given = argc > 1 ? argv[1] : dir + "/../editor/talvekcon";
    char* resolved = realpath(given.c_str(), nullptr);
    if (!resolved) fail("no program " + given);
    const std::string program = resolved;
    std::free(resolved);
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2;
    const std::string folder = argc > 3 ? std::string(argv[3]) : std::string();
    const std::string at = folder.empty() ? std::string() : folder + "/";
    const std::string in = at + "talvek_bench.har", out = at + "talvek_bench_new.har", raw = at + "talvek_bench.raw";

    makeInput(in);
    std::ofstream(at + "talvek_bench.sti") << "\ny\ntalvek_bench.har\ntalvek_bench_new.har\nex\na\n0\n";
    const std::size_t bytes = fileSize(in);
    std::printf("input: %.1f MB (a %d x %d real matrix, a 40x30x20x10 RE array, %d small matrices), best of %d\n",
                bytes / 1e6, ROWS, COLS, SMALL, repeats);

    double tEditor = 1e300, tPlain = 1e300;
    long rss = 0;
    for (int i = 0; i < repeats; ++i) {
        std::remove(raw.c_str());
        ::sync();
        // A copying program's own buffer, fresh each time as the editor's is.
        tPlain = std::min(tPlain, seconds([&] {
                              const auto buffer = std::make_unique_for_overwrite<char[]>(bytes);
                              plainRead(in, buffer.get(), bytes);
                              plainWrite(raw, buffer.get(), bytes);
                          }));
        std::remove(out.c_str());
        ::sync();
        tEditor = std::min(tEditor, seconds([&] { rss = std::max(rss, runEditor(program, folder)); }));
    }
    const double largest = double(ROWS) * COLS * sizeof(float);
    std::printf("copy:   talvekcon ex/a %.3f s, plain read-all write-all %.3f s, ratio %.2f (target <= 1.5)\n",
                tEditor, tPlain, tEditor / tPlain);
    std::printf("memory: talvekcon peak %.1f MB, %.1f MB beyond the largest array (target <= 64 MB)\n",
                rss * 1024.0 / 1e6, (rss * 1024.0 - largest) / 1e6);
    std::printf("new file: %.1f MB\n", fileSize(out) / 1e6);
    if (!std::getenv("TALVEK_BENCH_KEEP"))
        for (const std::string& f : {in, out, raw, at + "talvek_bench.sti"}) std::remove(f.c_str());
    return 0;
}
