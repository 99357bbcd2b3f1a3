#include "platform/numedit.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zv::plat {

void editInt(std::int64_t v, int w, char* out) {
    if (w <= 0) return;
    char digits[24];
    int n = 0;
    // Magnitude as unsigned, so that the most negative value has one.
    std::uint64_t mag = v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    do {
        digits[n++] = static_cast<char>('0' + mag % 10);
        mag /= 10;
    } while (mag != 0);
    const int len = n + (v < 0 ? 1 : 0);
    if (len > w) {
        std::memset(out, '*', static_cast<std::size_t>(w));
        return;
    }
    const int pad = w - len;
    std::memset(out, ' ', static_cast<std::size_t>(pad));
    char* p = out + pad;
    if (v < 0) *p++ = '-';
    while (n > 0) *p++ = digits[--n];
}

std::string editInt(std::int64_t v, int w) {
    if (w <= 0) return {};
    std::string s(static_cast<std::size_t>(w), ' ');
    editInt(v, w, s.data());
    return s;
}

// ---------------------------------------------------------------------------
// 1PG15.6E2.
//
// The edit needs the value rounded to 6 significant digits (to choose between
// fixed point and exponent form, and for the fixed point digits) or to 7 (the
// exponent form), rounded as the exact binary value is, ties to even.
//
// A float converted to double is exact.  The digits are the integer nearest
// to x * 10^s for the scale s that gives P digits.  That product is computed
// exactly where exact halves can occur at all:
//   - 0 <= s <= 12: x = m * 2^e with m < 2^24 and 10^s = 5^s * 2^s with
//     5^s < 2^28, so m * 5^s fits the 53-bit significand: the double product
//     is exact;
//   - s < 0 and 2^23 <= x < 2^64: x is an integer and the division by 10^-s
//     is done in 64-bit integers.
// Everywhere else (tiny values with s > 12, values of 2^64 and above) the
// product can carry a rounding error of a few units in its last place, but
// no exact half can occur there: x * 10^s is a half only when x has a
// terminating expansion ending at that digit, which a 24-bit significand
// allows for 0 < s <= 9 and, with s < 0, only for s = -1 and x < 2^24.  The
// double result then decides the rounding unless it lies within 1e-6 of a
// half (its error is at most a few times 1e-9 at these magnitudes); such
// rare values are handed to the C library's exact conversion.
//
// Checked against the C library's conversion for all 2^32 bit patterns.
// ---------------------------------------------------------------------------

namespace {

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

constexpr std::uint64_t kPow10u[] = {1ull,
                                     10ull,
                                     100ull,
                                     1000ull,
                                     10000ull,
                                     100000ull,
                                     1000000ull,
                                     10000000ull,
                                     100000000ull,
                                     1000000000ull,
                                     10000000000ull,
                                     100000000000ull,
                                     1000000000000ull,
                                     10000000000000ull,
                                     100000000000000ull,
                                     1000000000000000ull,
                                     10000000000000000ull,
                                     100000000000000000ull,
                                     1000000000000000000ull,
                                     10000000000000000000ull};

constexpr double kTwo23 = 8388608.0;
constexpr double kTwo64 = 18446744073709551616.0;

// x * 10^s (approximately, for the ranges not handled exactly).
double scaleApprox(double x, int s) {
    while (s > 22) {
        x *= 1e22;
        s -= 22;
    }
    while (s < -22) {
        x /= 1e22;
        s += 22;
    }
    return s >= 0 ? x * kPow10[s] : x / kPow10[-s];
}

// The integer nearest to x * 10^s, ties to even.  False when the result
// cannot be decided without exact arithmetic.
bool scaledRound(double x, int s, std::uint64_t& d) {
    if (s >= 0 && s <= 12) {
        const double y = x * kPow10[s];  // exact
        const double f = std::floor(y);
        const double r = y - f;
        std::uint64_t q = static_cast<std::uint64_t>(f);
        if (r > 0.5 || (r == 0.5 && (q & 1u) != 0)) ++q;
        d = q;
        return true;
    }
    if (s < 0 && s >= -19 && x >= kTwo23 && x < kTwo64) {
        const std::uint64_t xi = static_cast<std::uint64_t>(x);  // exact: x is an integer
        const std::uint64_t p = kPow10u[-s];
        std::uint64_t q = xi / p;
        const std::uint64_t r = xi % p;
        if (r > p - r || (r == p - r && (q & 1u) != 0)) ++q;
        d = q;
        return true;
    }
    const double y = scaleApprox(x, s);
    if (!(y < 1e15)) return false;
    const double f = std::floor(y);
    const double r = y - f;
    if (std::fabs(r - 0.5) < 1e-6) return false;
    d = static_cast<std::uint64_t>(f) + (r > 0.5 ? 1u : 0u);
    return true;
}

// A positive value rounded to P significant digits: digits in
// [10^(P-1), 10^P) and the decimal exponent of the first digit.
struct Rounded {
    std::uint64_t digits;
    int exp;
};

// The exact conversion of the C library, for the rare undecided cases.
Rounded roundedExact(double x, int P) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*e", P - 1, x);
    Rounded r{0, 0};
    const char* p = buf;
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') r.digits = r.digits * 10 + static_cast<std::uint64_t>(*p - '0');
    ++p;
    const bool neg = *p == '-';
    ++p;
    int e = 0;
    for (; *p != '\0'; ++p) e = e * 10 + (*p - '0');
    r.exp = neg ? -e : e;
    return r;
}

// floor(log10(x)) or one less.
int estimateExp10(float v) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(v) & 0x7fffffffu;
    const int field = static_cast<int>(bits >> 23);
    int b;  // floor(log2(v))
    if (field == 0)
        b = static_cast<int>(std::bit_width(bits)) - 1 - 149;
    else
        b = field - 127;
    // floor(b * log10(2)) for the small range of b met here.
    return (b * 78913) >> 18;
}

Rounded roundSig(float v, double x, int P) {
    int e10 = estimateExp10(v);
    if (e10 + 1 >= 0 && e10 + 1 <= 22 && x >= kPow10[e10 + 1]) ++e10;
    const std::uint64_t lo = kPow10u[P - 1];
    const std::uint64_t hi = kPow10u[P];
    for (int tries = 0; tries < 4; ++tries) {
        std::uint64_t d = 0;
        if (!scaledRound(x, P - 1 - e10, d)) break;
        if (d < lo)
            --e10;
        else if (d > hi)
            ++e10;
        else if (d == hi)
            return {lo, e10 + 1};  // rounded up to the next power of ten
        else
            return {d, e10};
    }
    return roundedExact(x, P);
}

// Writes the `n` decimal digits of d to p.
void putDigits(std::uint64_t d, int n, char* p) {
    for (int i = n - 1; i >= 0; --i) {
        p[i] = static_cast<char>('0' + d % 10);
        d /= 10;
    }
}

}  // namespace

void editG15(float v, char* out) {
    std::memset(out, ' ', G15_WIDTH);
    if (!std::isfinite(v)) {
        std::memset(out, '*', G15_WIDTH);
        return;
    }
    const bool neg = std::signbit(v);
    const double x = std::fabs(static_cast<double>(v));
    char buf[16];
    int len = 0;
    if (neg) buf[len++] = '-';

    if (x == 0.0) {
        // Fixed point "0.00000" in the first 11 columns.
        std::memcpy(buf + len, "0.00000", 7);
        len += 7;
        std::memcpy(out + 11 - len, buf, static_cast<std::size_t>(len));
        return;
    }

    if (x >= 0.0999 && x < 1e6) {
        const Rounded r = roundSig(v, x, 6);
        if (r.exp >= -1 && r.exp <= 5) {
            // Fixed point: six significant digits, exp+1 of them before the
            // point; a value below 1 gets "0." first.  Four blanks follow.
            char dg[6];
            putDigits(r.digits, 6, dg);
            const int before = r.exp + 1;
            if (before == 0) {
                buf[len++] = '0';
                buf[len++] = '.';
                std::memcpy(buf + len, dg, 6);
                len += 6;
            } else {
                std::memcpy(buf + len, dg, static_cast<std::size_t>(before));
                len += before;
                buf[len++] = '.';
                std::memcpy(buf + len, dg + before, static_cast<std::size_t>(6 - before));
                len += 6 - before;
            }
            std::memcpy(out + 11 - len, buf, static_cast<std::size_t>(len));
            return;
        }
    }

    // Exponent form d.ddddddE+dd.
    const Rounded r = roundSig(v, x, 7);
    char dg[7];
    putDigits(r.digits, 7, dg);
    buf[len++] = dg[0];
    buf[len++] = '.';
    std::memcpy(buf + len, dg + 1, 6);
    len += 6;
    buf[len++] = 'E';
    const int e = r.exp < 0 ? -r.exp : r.exp;
    buf[len++] = r.exp < 0 ? '-' : '+';
    buf[len++] = static_cast<char>('0' + e / 10);
    buf[len++] = static_cast<char>('0' + e % 10);
    std::memcpy(out + G15_WIDTH - len, buf, static_cast<std::size_t>(len));
}

std::string editG15(float v) {
    std::string s(G15_WIDTH, ' ');
    editG15(v, s.data());
    return s;
}

std::string editG15Trimmed(float v) {
    char field[G15_WIDTH];
    editG15(v, field);
    std::size_t b = 0;
    std::size_t e = G15_WIDTH;
    while (b < e && field[b] == ' ') ++b;
    while (e > b && field[e - 1] == ' ') --e;
    return std::string(field + b, e - b);
}

void editE(double v, int w, int d, char* out) {
    if (w <= 0) return;
    std::memset(out, ' ', static_cast<std::size_t>(w));
    auto place = [&](const char* t, int n) {
        if (n > w)
            std::memset(out, '*', static_cast<std::size_t>(w));
        else
            std::memcpy(out + (w - n), t, static_cast<std::size_t>(n));
    };
    if (!std::isfinite(v)) {
        const char* t = std::isnan(v) ? "NaN" : (v > 0 ? "Inf" : "-Inf");
        place(t, static_cast<int>(std::strlen(t)));
        return;
    }
    if (d < 1 || d > 40) {
        std::memset(out, '*', static_cast<std::size_t>(w));
        return;
    }
    // The C library rounds the exact value to d significant digits:
    // "m.mmmme+xx", one digit before the point.
    char sci[64];
    std::snprintf(sci, sizeof sci, "%.*e", d - 1, std::fabs(v));
    const char* ep = std::strchr(sci, 'e');
    const int exp = v == 0 ? 0 : std::atoi(ep + 1) + 1;
    char buf[64];
    int len = 0;
    if (std::signbit(v) && v != 0) buf[len++] = '-';
    buf[len++] = '0';
    buf[len++] = '.';
    buf[len++] = sci[0];
    std::memcpy(buf + len, sci + 2, static_cast<std::size_t>(d - 1));
    len += d - 1;
    const int mag = exp < 0 ? -exp : exp;
    if (mag <= 99) {
        buf[len++] = 'E';
        buf[len++] = exp < 0 ? '-' : '+';
        buf[len++] = static_cast<char>('0' + mag / 10);
        buf[len++] = static_cast<char>('0' + mag % 10);
    } else {
        buf[len++] = exp < 0 ? '-' : '+';
        buf[len++] = static_cast<char>('0' + mag / 100 % 10);
        buf[len++] = static_cast<char>('0' + mag / 10 % 10);
        buf[len++] = static_cast<char>('0' + mag % 10);
    }
    // The leading 0 is optional: it goes first when the field is short.
    if (len > w) {
        const int zero = std::signbit(v) && v != 0 ? 1 : 0;
        std::memmove(buf + zero, buf + zero + 1, static_cast<std::size_t>(len - zero - 1));
        --len;
    }
    place(buf, len);
}

std::string editE(double v, int w, int d) {
    if (w <= 0) return {};
    std::string s(static_cast<std::size_t>(w), ' ');
    editE(v, w, d, s.data());
    return s;
}

}  // namespace zv::plat
