#include "runctl/entrycount.h"

namespace zv {

namespace {

template <class T>
std::int64_t upTo(std::span<const T> sizes, std::int64_t cap) {
    bool empty = false;
    for (const T s : sizes) {
        if (s < 0) return cap + 1;
        empty = empty || s == 0;
    }
    if (empty) return 0;
    std::int64_t p = 1;
    for (const T s : sizes) {
        const std::int64_t x = s;
        if (p > cap / x) return cap + 1;
        p *= x;
    }
    return p;
}

}  // namespace

std::int64_t entriesUpTo(std::span<const int> sizes, std::int64_t cap) { return upTo(sizes, cap); }

std::int64_t entriesUpTo(std::span<const std::int64_t> sizes, std::int64_t cap) { return upTo(sizes, cap); }

}  // namespace zv
