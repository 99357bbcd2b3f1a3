// What the fuzz targets share: a silent console (or one that keeps its
// lines), a process stop that throws, the shared run areas reset before
// every input, the scratch file an input is written to, the contract checks
// and vectors with guard cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "runctl/fixtext.h"

namespace zvfuzz {

// Thrown by the stop hook: the run ended through QVENDR, a clean stop.
struct Stopped {
    int code;
};

constexpr int GUARD = 16;  // guard cells after the room given
constexpr int GUARD_INT = 0x5A5A5A5A;
constexpr float GUARD_REAL = -7.25e11f;

// A broken contract of a reader.  A caller that reads many inputs catches it
// to name the input that broke it; uncaught it ends the process abnormally,
// which is what a fuzz target reports as a finding.
struct Broken : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws Broken with the contract broken.
[[noreturn]] void broken(const char* what);
inline void expect(bool ok, const char* what) {
    if (!ok) broken(what);
}

// Every error text is blank, an error ("E") or a warning ("W").
void checkText(zv::ChView err);

// The silent console, the throwing stop hook, every unit closed and the
// shared areas reset.  Given `lines`, the console appends what is written
// to it there instead of dropping it (until the next setUp).
void setUp(std::string* lines = nullptr);

// The scratch file of this process (removed at exit), named `name` inside
// the process's own scratch folder; writeScratch puts the input there.
std::string scratchFile(const std::string& name);
bool writeScratch(const std::string& file, const std::uint8_t* data, std::size_t size);

// Opens the file on a new pool unit with the status and form given; the
// unit, or 0 when it did not open (its error text checked).
int openUnit(const std::string& name, zv::ChView status, zv::ChView form);

// Vectors with guard cells before `start` and after `dim`.  A reader may
// store values only inside the room it was given, and after a success only
// the `used` values of the array from `start` on.
template <class T>
struct Guarded {
    std::vector<T> v;
    int dim;
    int start;
    T mark;
    Guarded(int d, int s, T m) : v(static_cast<std::size_t>(d + GUARD), m), dim(d), start(s), mark(m) {}
    std::span<T> span() { return v; }
    void check(bool ok, std::int64_t used) const {
        const std::int64_t end = ok ? start - 1 + used : dim;
        for (std::int64_t i = 0; i < std::int64_t(v.size()); ++i) {
            if (i < start - 1) expect(same(v[std::size_t(i)]), "value stored before the start");
            if (i >= end) expect(same(v[std::size_t(i)]), "value stored past the array or the room given");
        }
    }
    bool same(T x) const { return std::memcmp(&x, &mark, sizeof(T)) == 0; }
};

}  // namespace zvfuzz
