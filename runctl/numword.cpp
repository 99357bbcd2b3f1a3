/*
 * Decides whether one word is a real or an integer and converts it. realWord checks the form with
 * realForm before any conversion and converts with from_chars into a float. On a range error it
 * uses leadingExponent, the decimal exponent of the leading digit, to tell an overflow from an
 * underflow. intWord checks every character first and then accumulates the digits in a wider
 * integer.
 */
#include "runctl/numword.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace zv {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number form: [sign] digits/point [E|e [sign] digits].
bool realForm(std::string_view w) {
    std::size_t i = 0;
    const std::size_t n = w.size();
    if (i < n && (w[i] == '+' || w[i] == '-')) ++i;
    int mant = 0, points = 0;
    // A second point ends the loop like any other character, and since it is no exponent letter
    // the word is rejected: "1.2.3" is false.
    for (; i < n; ++i) {
        if (isDigit(w[i]))
            ++mant;
        else if (w[i] == '.' && points == 0)
            ++points;
        else
            break;
    }
    // A sign or a point alone ("-", ".") holds no digit and fails, while "5." and ".5" pass.
    if (mant == 0) return false;
    if (i == n) return true;
    if (w[i] != 'E' && w[i] != 'e') return false;
    ++i;
    if (i < n && (w[i] == '+' || w[i] == '-')) ++i;
    // An exponent needs at least one digit, so "1e" and "1e+" fail.
    if (i == n) return false;
    for (; i < n; ++i)
        if (!isDigit(w[i])) return false;
    return true;
}

// The decimal exponent of the first non-zero digit of a word of the number
// form that holds one (the exponent part clamped far beyond any real).
long leadingExponent(std::string_view w) {
    // Only called on words that realForm accepted. For "0.00123e-40": intDigits is 1 and the first
    // non-zero digit has index 3, giving 1 - 1 - 3 = -3; adding -40 gives -43.
    std::size_t i = (w[0] == '+' || w[0] == '-') ? 1 : 0;
    long intDigits = 0;     // digits before the point
    long firstNonZero = -1; // index among all mantissa digits
    long k = 0;
    bool point = false;
    for (; i < w.size() && (isDigit(w[i]) || w[i] == '.'); ++i) {
        if (w[i] == '.') {
            point = true;
            continue;
        }
        if (firstNonZero < 0 && w[i] != '0') firstNonZero = k;
        ++k;
        if (!point) ++intDigits;
    }
    long x = 0;
    if (i < w.size()) {  // the exponent
        ++i;
        const bool neg = w[i] == '-';
        if (w[i] == '+' || w[i] == '-') ++i;
        // The clamp keeps x from overflowing on a very long exponent while staying far outside the
        // float range.
        for (; i < w.size(); ++i) x = std::min(x * 10 + (w[i] - '0'), 100000L);
        if (neg) x = -x;
    }
    return intDigits - 1 - firstNonZero + x;
}

}  // namespace

WordValue realWord(std::string_view w, float& v) {
    if (!realForm(w)) return WordValue::Bad;
    const char* b = w.data();
    const char* e = w.data() + w.size();
    // from_chars does not accept a leading '+', so it is skipped; a '-' is left for from_chars to
    // read.
    if (*b == '+') ++b;
    const auto [ptr, ec] = std::from_chars(b, e, v, std::chars_format::general);
    if (ec == std::errc() && ptr == e) return WordValue::Ok;
    if (ec != std::errc::result_out_of_range) return WordValue::Unconverted;
    // A range error whose leading digit stands at 10^0 or above can only be an overflow; below
    // that it is an underflow.
    if (leadingExponent(w) >= 0) return WordValue::TooLarge;
    double d = 0.0;
    // The double reading gives the tiny value, which the cast rounds to a float subnormal or zero.
    const auto rd = std::from_chars(b, e, d, std::chars_format::general);
    v = rd.ec == std::errc() ? static_cast<float>(d) : 0.0f;
    // A cast that came out zero keeps the word's sign.
    if (v == 0.0f && *b == '-') v = -0.0f;
    return WordValue::TooSmall;
}


// Only '-' is taken as a sign, so "+5" is Bad; v is left alone on every result but Ok.
WordValue intWord(std::string_view w, int& v) {
    const bool neg = !w.empty() && w[0] == '-';
    const std::string_view digits = neg ? w.substr(1) : w;
    if (digits.empty()) return WordValue::Bad;
    for (char c : digits)
        if (!isDigit(c)) return WordValue::Bad;
    long long x = 0;
    for (char c : digits) {
        x = x * 10 + (c - '0');
        // Stops once the value passes 2147483648, one above the largest int. This keeps long long
        // from overflowing on long digit runs and still lets "-2147483648" through.
        if (x > 2147483648LL) return WordValue::TooLarge;
    }
    if (neg) x = -x;
    // Only an unsigned "2147483648" reaches this test and is rejected.
    if (x > std::numeric_limits<int>::max()) return WordValue::TooLarge;
    v = static_cast<int>(x);
    return WordValue::Ok;
}

}  // namespace zv
