// Work storage of the viewer's writers: allocation that reports failure as a
// status instead of unwinding, so the caller can give the run's own message.
#pragma once

#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

#include "runctl/fixtext.h"

namespace zv::work {

// Status of a failed allocation as the messages show it.
inline constexpr int ALLOC_FAILED = 1;

// Sizes the vector to n elements (n >= 0); returns 0 or ALLOC_FAILED.
template <class T>
int allocate(std::vector<T>& v, std::int64_t n) {
    try {
        v.assign(static_cast<std::size_t>(n), T{});
    } catch (const std::bad_alloc&) {
        return ALLOC_FAILED;
    } catch (const std::length_error&) {
        return ALLOC_FAILED;
    }
    return 0;
}

// A character table of n entries of len characters; returns 0 or
// ALLOC_FAILED.
inline int allocate(CharTable& t, std::size_t len, std::int64_t n) {
    try {
        t = CharTable(len, static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        return ALLOC_FAILED;
    } catch (const std::length_error&) {
        return ALLOC_FAILED;
    }
    return 0;
}

}  // namespace zv::work
