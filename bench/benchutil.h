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
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "runctl/errtext.h"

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

// A cheap fingerprint of a large array, to check that a read got it back.
inline double checksum(const std::vector<float>& v) {
    double s = 0;
    for (std::size_t i = 0; i < v.size(); i += 4099) s += v[i] * double(i % 97 + 1);
    return s;
}

}  // namespace bench
