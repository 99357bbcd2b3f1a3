#include "platform/numedit.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

using zv::plat::editG15;
using zv::plat::editG15Trimmed;
using zv::plat::editInt;

TEST(EditInt, RightAlignedOrAsterisks) {
    struct Case {
        std::int64_t v;
        int w;
        const char* want;
    } cases[] = {
        {42, 5, "   42"},
        {0, 1, "0"},
        {-42, 3, "-42"},
        {-42, 2, "**"},
        {123456, 5, "*****"},
        {std::numeric_limits<std::int64_t>::min(), 20, "-9223372036854775808"},
        {std::numeric_limits<std::int64_t>::max(), 19, "9223372036854775807"},
        {7, 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(editInt(c.v, c.w), c.want) << c.v << " in " << c.w;
}

// The field as the C library's exact conversions give it: the magnitude
// rounded to six digits decides between fixed point (with a point always
// written and four blanks after it) and the exponent form.
std::string reference(float v) {
    if (!std::isfinite(v)) return std::string(15, '*');
    char b[64];
    if (v == 0) {
        std::snprintf(b, sizeof b, "%11s    ", std::signbit(v) ? "-0.00000" : "0.00000");
        return b;
    }
    const double x = v;
    std::snprintf(b, sizeof b, "%.5e", std::fabs(x));
    const int e = std::atoi(std::strchr(b, 'e') + 1);
    if (e >= -1 && e <= 5)
        std::snprintf(b, sizeof b, "%#11.*f    ", 5 - e, x);
    else
        std::snprintf(b, sizeof b, "%15.6E", x);
    return b;
}

TEST(EditG15, KnownFields) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float v;
        const char* want;
    } cases[] = {
        {0.5f, "   0.500000    "},
        {123456.4f, "    123456.    "},
        {0.0f, "    0.00000    "},
        {-0.0f, "   -0.00000    "},
        {-1.5f, "   -1.50000    "},
        {-123.456f, "   -123.456    "},
        {9.999996f, "    10.0000    "},    // six digits carry into a new place
        {0.1f, "   0.100000    "},
        {0.09999999f, "   0.100000    "},  // rounds up to 0.1: fixed point
        {0.0999994f, "   9.999940E-02"},
        {1.5e7f, "   1.500000E+07"},
        {999999.7f, "   9.999997E+05"},  // 1.00000E+06 at six digits
        {999999.5f, "   9.999995E+05"},  // exact tie, to even: 1000000
        {999998.5f, "    999998.    "},  // exact tie, to even: 999998
        {123457.5f, "    123458.    "},
        {12345675.0f, "   1.234568E+07"},  // exact ties at seven digits
        {12345665.0f, "   1.234566E+07"},
        {-2.5e-20f, "  -2.500000E-20"},
        {std::numeric_limits<float>::denorm_min(), "   1.401298E-45"},
        {std::numeric_limits<float>::max(), "   3.402823E+38"},
        {-std::numeric_limits<float>::max(), "  -3.402823E+38"},
        {inf, "***************"},
        {-inf, "***************"},
        {std::numeric_limits<float>::quiet_NaN(), "***************"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(editG15(c.v), c.want) << c.v;
        EXPECT_EQ(editG15(c.v), reference(c.v)) << c.v;
    }
    EXPECT_EQ(editG15Trimmed(0.5f), "0.500000");
    EXPECT_EQ(editG15Trimmed(-1.5e7f), "-1.500000E+07");
    EXPECT_EQ(editG15Trimmed(std::numeric_limits<float>::quiet_NaN()), "***************");
}

void expectSame(float v) {
    char field[16];
    editG15(v, field);
    const std::string want = reference(v);
    ASSERT_EQ(std::string(field, 15), want) << std::hexfloat << v << " bits " << std::bit_cast<std::uint32_t>(v);
}

TEST(EditG15, MatchesExactConversionOnRandomBitPatterns) {
    std::mt19937 gen(20240611u);
    for (int i = 0; i < 2'000'000; ++i) expectSame(std::bit_cast<float>(static_cast<std::uint32_t>(gen())));
}

TEST(EditG15, MatchesExactConversionNearBoundariesAndTies) {
    // Around every power of ten, where the digit count and the choice of form
    // change, and around the values that round to 0.1 and to 1000000.
    for (int e = -45; e <= 38; ++e) {
        const float p = static_cast<float>(std::pow(10.0, e));
        float lo = p, hi = p;
        for (int k = 0; k < 300; ++k) {
            expectSame(lo);
            expectSame(hi);
            lo = std::nextafter(lo, 0.0f);
            hi = std::nextafter(hi, std::numeric_limits<float>::infinity());
        }
    }
    for (float edge : {0.0999995f, 999999.5f, 99999.95f, 9.999995f}) {
        float lo = edge, hi = edge;
        for (int k = 0; k < 2000; ++k) {
            expectSame(lo);
            expectSame(-hi);
            lo = std::nextafter(lo, 0.0f);
            hi = std::nextafter(hi, 1e30f);
        }
    }
    // Exact halves at the sixth digit (fixed point) and at the seventh
    // (exponent form), and small dyadic fractions.
    for (int k = 100000; k < 1000000; k += 7) expectSame(static_cast<float>(k) + 0.5f);
    for (int k = 10000000; k < 16777216; k += 5) expectSame(static_cast<float>(k));
    for (int k = 1; k < 4096; ++k)
        for (int s = 1; s <= 40; ++s) expectSame(std::ldexp(static_cast<float>(k), -s));
}

// Ew.d: "0." and d digits of a mantissa from 0.1 up to 1, the exponent in
// two digits; the 0 goes first when the field is short.
TEST(EditE, KnownFields) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double v;
        int w, d;
        const char* want;
    } cases[] = {
        {-2.5, 20, 12, " -0.250000000000E+01"},
        {2.5, 20, 12, "  0.250000000000E+01"},
        {0.0, 20, 12, "  0.000000000000E+00"},
        {static_cast<double>(0.1f), 20, 12, "  0.100000001490E+00"},
        {1.0, 20, 12, "  0.100000000000E+01"},
        {9.9999999999996e2, 20, 12, "  0.100000000000E+04"},  // rounding carries into the exponent
        {1.5e-7, 20, 12, "  0.150000000000E-06"},
        {3.40282347e38, 20, 12, "  0.340282347000E+39"},
        {-1.0, 18, 12, "-.100000000000E+01"},  // no room for the 0
        {-1.0, 17, 12, "*****************"},
        {1e120, 12, 4, "  0.1000+121"},
        {-inf, 6, 2, "  -Inf"},
        {std::nan(""), 5, 2, "  NaN"},
    };
    for (const Case& c : cases) EXPECT_EQ(zv::plat::editE(c.v, c.w, c.d), c.want) << c.v;
}

}  // namespace
