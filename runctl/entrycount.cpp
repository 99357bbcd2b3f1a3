/*
 * Counts the entries that an array's sizes make. The capped counts and the strides share one
 * template over int and 64-bit sizes, and each stride is a capped count of a leading run of sizes.
 * The exact decimal text multiplies groups of nine digits, so no product of sizes can overflow it.
 */
#include "runctl/entrycount.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace zv {

namespace {

template <class T>
std::int64_t upTo(std::span<const T> sizes, std::int64_t cap) {
    bool empty = false;
    for (const T s : sizes) {
        // A negative size returns at once, even after a 0 has been seen, so it wins over the zero
        // rule.
        if (s < 0) return cap + 1;
        empty = empty || s == 0;
    }
    if (empty) return 0;
    std::int64_t p = 1;
    for (const T s : sizes) {
        const std::int64_t x = s;
        // Testing p against cap / x before multiplying keeps p at most cap, so it never overflows;
        // cap 10 with sizes 3 and 4 gives p = 3, then 3 > 10 / 4 = 2, so the result is 11.
        if (p > cap / x) return cap + 1;
        p *= x;
    }
    return p;
}

template <class T>
void stridesOf(std::span<const T> sizes, std::int64_t cap, std::span<std::int64_t> strides) {
    const std::size_t n = std::min(sizes.size(), strides.size());
    // sizes.first(k) holds dimensions 1 to k, so strides[0] is the empty product 1, and each
    // stride is counted afresh.
    for (std::size_t k = 0; k < n; ++k) strides[k] = upTo(sizes.first(k), cap);
}

// Decimal digits in groups of nine, the lowest group first.
constexpr std::uint32_t GROUP = 1000000000;

}  // namespace

std::int64_t entriesUpTo(std::span<const int> sizes, std::int64_t cap) { return upTo(sizes, cap); }

std::int64_t entriesUpTo(std::span<const std::int64_t> sizes, std::int64_t cap) { return upTo(sizes, cap); }

void entryStrides(std::span<const int> sizes, std::int64_t cap, std::span<std::int64_t> strides) {
    stridesOf(sizes, cap, strides);
}

void entryStrides(std::span<const std::int64_t> sizes, std::int64_t cap, std::span<std::int64_t> strides) {
    stridesOf(sizes, cap, strides);
}

std::string entriesText(std::span<const int> sizes) {
    if (std::any_of(sizes.begin(), sizes.end(), [](int s) { return s < 0; })) return "";
    if (std::any_of(sizes.begin(), sizes.end(), [](int s) { return s == 0; })) return "0";
    // Starting from the single group 1 makes no sizes give "1"; each size multiplies every group
    // with a carry, and what is left of the carry spills into new top groups.
    std::vector<std::uint32_t> groups{1};
    for (const int s : sizes) {
        std::uint64_t carry = 0;
        for (std::uint32_t& g : groups) {
            const std::uint64_t v = std::uint64_t{g} * std::uint64_t(s) + carry;
            g = static_cast<std::uint32_t>(v % GROUP);
            carry = v / GROUP;
        }
        for (; carry > 0; carry /= GROUP) groups.push_back(static_cast<std::uint32_t>(carry % GROUP));
    }
    // The top group prints without leading zeros, and each lower group is padded to nine digits.
    std::string text = std::to_string(groups.back());
    char nine[10];
    for (auto g = groups.rbegin() + 1; g != groups.rend(); ++g) {
        std::snprintf(nine, sizeof nine, "%09u", *g);
        text += nine;
    }
    return text;
}

}  // namespace zv
