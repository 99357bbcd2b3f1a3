// What the benchmarks share: timing, peak memory, bytes read, and the plain
// large writes and reads that the library's transfers are measured against.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "runctl/errtext.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"

namespace bench {

// Reals over many magnitudes, both signs, some zeros: the fixed and the
// exponent form of the 15-character real field.
inline std::vector<float> mixedReals(std::size_t n) {
    std::vector<float> v(n);
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (std::size_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        const double m = static_cast<double>(x >> 11) / 9007199254740992.0;  // [0, 1)
        const int e = static_cast<int>((x >> 3) % 17) - 8;
        v[i] = (i % 97 == 0) ? 0.0f : static_cast<float>((m - 0.5) * std::pow(10.0, e));
    }
    return v;
}

// The benchmark's name in its failure messages.
inline std::string& programName() {
    static std::string name = "bench";
    return name;
}

[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", programName().c_str(), what.c_str());
    std::exit(1);
}

inline void check(zv::ChView err, const char* what) {
    if (zv::isErr(err)) fail(std::string(what) + ": " + std::string(err.trimmed().sv()));
}

inline double seconds(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

inline long maxRssKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Bytes this process has read so far (all reads, cached or not).
inline std::uint64_t readChars() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t v = 0;
    while (io >> key >> v)
        if (key == "rchar:") return v;
    return 0;
}

inline void plainWrite(const std::string& path, const char* data, std::size_t n) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) fail("cannot create " + path);
    const std::size_t chunk = std::size_t(64) << 20;
    for (std::size_t done = 0; done < n;) {
        const ssize_t k = ::write(fd, data + done, std::min(chunk, n - done));
        if (k <= 0) fail("write failed");
        done += std::size_t(k);
    }
    ::close(fd);
}

inline void plainRead(const std::string& path, char* data, std::size_t n) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) fail("cannot open " + path);
    const std::size_t chunk = std::size_t(64) << 20;
    for (std::size_t done = 0; done < n;) {
        const ssize_t k = ::read(fd, data + done, std::min(chunk, n - done));
        if (k <= 0) fail("read failed");
        done += std::size_t(k);
    }
    ::close(fd);
}

// The command line of the transfer benchmarks: [repeats [folder [size ...]]].
struct Args {
    int repeats = 5;
    std::string folder;  // with its trailing slash, or empty
    std::vector<int> sizes;
};

inline Args parseArgs(int argc, char** argv, std::vector<int> defaultSizes) {
    Args a;
    if (argc > 1) a.repeats = std::max(1, std::atoi(argv[1]));
    if (argc > 2) a.folder = std::string(argv[2]) + "/";
    for (int i = 3; i < argc; ++i) a.sizes.push_back(std::atoi(argv[i]));
    if (a.sizes.empty()) a.sizes = std::move(defaultSizes);
    return a;
}

// Writes the file's pages out and drops them from the page cache, so that
// the next read of it comes from the disk.
inline void evict(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) fail("cannot open " + path);
    if (::fsync(fd) != 0) fail("fsync failed on " + path);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// Times of repeated runs of one step.
struct Times {
    std::vector<double> t;
    void add(double s) { t.push_back(s); }
    double min() const { return t.empty() ? 0 : *std::min_element(t.begin(), t.end()); }
    double median() const {
        if (t.empty()) return 0;
        std::vector<double> v = t;
        std::sort(v.begin(), v.end());
        const std::size_t h = v.size() / 2;
        return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
    }
};

// One line of a library-against-plain comparison: min and median of each
// and the ratios of the mins and of the medians.
inline void printPair(const char* what, const Times& lib, const Times& plain) {
    std::printf("  %-22s %8.4f %8.4f   %8.4f %8.4f   %5.2f %5.2f\n", what, lib.min(), lib.median(), plain.min(),
                plain.median(), lib.min() / plain.min(), lib.median() / plain.median());
}

inline void printPairHeading() {
    std::printf("  %-22s %17s   %17s   %11s\n", "", "library min  med", "plain min  med", "ratio min med");
}

// The machine's load when the run started: the figures are only as quiet
// as the machine.
inline void printLoad() {
    double l[3] = {0, 0, 0};
    if (::getloadavg(l, 3) == 3) std::printf("load average %.2f %.2f %.2f\n", l[0], l[1], l[2]);
}

// Runs one library step and one plain step `repeats` times each, taking
// turns (the first of each pair alternating), with `prepare(libTurn)` before
// every single run.
inline void alternate(int repeats, Times& lib, Times& plain, const std::function<void(bool)>& prepare,
                      const std::function<void()>& libStep, const std::function<void()>& plainStep) {
    for (int i = 0; i < repeats; ++i) {
        for (int k = 0; k < 2; ++k) {
            const bool libTurn = (k == 0) == (i % 2 == 0);
            prepare(libTurn);
            if (libTurn)
                lib.add(seconds(libStep));
            else
                plain.add(seconds(plainStep));
        }
    }
}

// The write of a library file against the plain write of the same bytes,
// each from a removed file with the dirty pages of the one before written
// out, taking turns.
inline void compareWrites(const char* what, int repeats, const std::string& libFile, const std::string& plainFile,
                          const std::function<void()>& lib, const std::function<void()>& plain) {
    Times tl, tp;
    alternate(
        repeats, tl, tp,
        [&](bool libTurn) {
            std::remove((libTurn ? libFile : plainFile).c_str());
            ::sync();
        },
        lib, plain);
    printPair(what, tl, tp);
}

// The read of a library file against the plain read of the same bytes,
// taking turns, from a warm page cache or with both files evicted before
// every run; `clear` runs before every run (outside the time).
inline void compareReads(const char* what, bool cold, int repeats, const std::string& libFile,
                         const std::string& plainFile, const std::function<void()>& clear,
                         const std::function<void()>& lib, const std::function<void()>& plain) {
    Times tl, tp;
    alternate(
        repeats, tl, tp,
        [&](bool) {
            clear();
            if (cold) {
                evict(libFile);
                evict(plainFile);
            }
        },
        lib, plain);
    printPair(what, tl, tp);
}

// A cheap fingerprint of a large array, to check that a read got it back.
inline double checksum(const std::vector<float>& v) {
    double s = 0;
    for (std::size_t i = 0; i < v.size(); i += 4099) s += v[i] * double(i % 97 + 1);
    return s;
}

// A fresh folder of this run under the temporary folder, for files too large
// for the working directory; the caller removes it at the end.
inline std::filesystem::path scratchFolder(const std::string& tag) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zv-" + tag + "-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// The run state the library's writers and readers consult (program `name`,
// recovery mode, no log, no stored input) and a free unit for the files.
inline int startRunState(zv::ChView name) {
    zv::ErrText err;
    zv::QVSPRN(name, err);
    zv::QVSREC(true);
    zv::QVSLOG(false, 0, " ", err);
    zv::QVSSTI("n", 0, err);
    int unit = 0;
    zv::QVUNIT(zv::ChView("new"), unit, err);
    check(err, "run state");
    return unit;
}

}  // namespace bench
