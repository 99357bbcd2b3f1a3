#include "runctl/numtext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

#include "platform/numedit.h"
#include "runctl/constants.h"
#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/maxdim.h"
#include "runctl/textutil.h"

namespace zv {

namespace {

constexpr std::int64_t INT_MAX4 = std::numeric_limits<std::int32_t>::max();

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Value of an all-digit text; -1 when it exceeds a 4-byte integer.
std::int64_t digitValue(ChView digits) {
    std::int64_t v = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        v = v * 10 + (digits[i] - '0');
        if (v > INT_MAX4) return -1;
    }
    return v;
}

// The decimal exponent of the leading non-zero digit of a text that has
// the form of a number (0 and below for a value below 1).
std::int64_t leadingExponent(ChView t) {
    std::int64_t intDigits = 0, fracZeros = 0, ex = 0;
    bool nonZero = false, afterPoint = false, inExponent = false, expNegative = false;
    for (const char c : t.sv()) {
        if (inExponent) {
            if (c == '-') expNegative = true;
            if (isDigit(c)) ex = std::min<std::int64_t>(ex * 10 + (c - '0'), 1000000);
        } else if (c == 'E' || c == 'e') {
            inExponent = true;
        } else if (c == '.') {
            afterPoint = true;
        } else if (!isDigit(c)) {
            // the sign
        } else if (!afterPoint) {
            if (nonZero || c != '0') {
                nonZero = true;
                ++intDigits;
            }
        } else if (!nonZero) {
            if (c == '0')
                ++fracZeros;
            else
                nonZero = true;
        }
    }
    const std::int64_t lead = intDigits > 0 ? intDigits - 1 : -(fracZeros + 1);
    return lead + (expNegative ? -ex : ex);
}

// Appends `s` to text at `len`, as far as it fits.  False when it was cut.
bool append(ChRef text, int& len, ChView s) {
    const std::size_t room = text.size() - static_cast<std::size_t>(len);
    const std::size_t k = std::min(room, s.size());
    text.sub(static_cast<std::size_t>(len), k) = s.sub(0, k);
    len += static_cast<int>(k);
    return k == s.size();
}

}  // namespace

void QVCHTI(ChView digits, int& value, ChRef err) {
    for (std::size_t i = digits.size(); i > 0; --i) {
        if (!isDigit(digits[i - 1])) {
            raiseInternal(err, "E-Character is not a digit", "QVCHTI");
            return;
        }
    }
    const std::int64_t v = digitValue(digits);
    if (v < 0) {
        raiseInternal(err, "E-Integer too large", "QVCHTI");
        return;
    }
    value = static_cast<int>(v);
}

void QVCTIP(ChView text, bool& isInt, int& value, ChRef err) {
    const ChView t = text.sub(0, static_cast<std::size_t>(lennb(text)));
    isInt = false;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (!isDigit(t[i])) return;
    // Digits beyond the range of a 4-byte integer are not an integer either.
    if (digitValue(t) < 0) return;
    QVCHTI(t, value, err);
    if (passOn(err, "QVCTIP")) return;
    isInt = true;
}

void QVCHTR(ChView text, bool& isReal, float& value, ChRef err) {
    isReal = false;
    const std::size_t L = static_cast<std::size_t>(lennb(text));
    if (L == 0) return;
    const ChView t = text.sub(0, L);

    // The form of a number: optional sign, digits with at most one point,
    // optionally an exponent letter with an optional sign and digits.
    std::size_t point = 0, expo = 0;  // 1-based positions, 0 when absent
    int points = 0, expos = 0;
    int mantDigits = 0, expDigits = 0;
    for (std::size_t i = 0; i < L; ++i) {
        const char c = t[i];
        if ((c == '+' || c == '-') && i == 0) {
            if (L == 1) return;
        } else if (c == '.') {
            ++points;
            point = i + 1;
        } else if (c == 'E' || c == 'e') {
            ++expos;
            expo = i + 1;
        } else if ((c == '+' || c == '-') && expo != 0 && i == expo) {
            // the exponent's sign
        } else if (isDigit(c)) {
            ++(expo != 0 ? expDigits : mantDigits);
        } else {
            return;
        }
    }
    if (points > 1 || expos > 1 || (points == 1 && expos == 1 && point > expo) || expo == L) return;
    // A text of that form without digits in its number, or with an exponent
    // without digits, is not a number either.
    if (mantDigits == 0 || (expo != 0 && expDigits == 0)) return;

    // The conversion itself; from_chars takes no plus sign.
    const char* b = t.data();
    const char* e = t.data() + L;
    if (*b == '+') ++b;
    float v = 0.0f;
    const auto [ptr, ec] = std::from_chars(b, e, v, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Out of range one way or the other: the decimal exponent of the
        // leading digit tells which.
        // Beyond the largest real the text is bad input, like any other
        // text that gives no number: the callers refuse it and ask again
        // or complain about the file, instead of ending the run.
        if (leadingExponent(t) >= 0) return;
        // Below the smallest real: zero with the text's sign.
        double d = 0.0;
        const auto rd = std::from_chars(b, e, d, std::chars_format::general);
        v = rd.ec == std::errc() ? static_cast<float>(d) : 0.0f;
        if (t[0] == '-' && v == 0.0f) v = -0.0f;
    } else if (ec != std::errc() || ptr != e) {
        raiseInternal(err, "E-Conversion error", "QVCHTR");
        return;
    }
    value = v;
    isReal = true;
}

void QVISDG(char c, bool& isDig, ChRef /*err*/) { isDig = isDigit(c); }

void QVPITC(int value, ChRef text, int& count, ChRef err) {
    if (value < 0) {
        raiseInternal(err, "E-Negative integer not allowed here", "QVPITC");
        return;
    }
    char field[20];
    plat::editInt(value, 20, field);
    std::size_t first = 20;
    while (first > 0 && field[first - 1] != ' ') --first;
    const ChView digits(field + first, 20 - first);
    text = digits;
    count = static_cast<int>(digits.size());
}

void QVAITC(int value, ChRef text, int& count, ChRef err) {
    if (value < 0 && value != std::numeric_limits<int>::min()) {
        if (text.size() > 0) text[0] = '-';
        int n = 0;
        QVPITC(-value, text.sub(1), n, err);
        if (passOn(err, "QVAITC")) return;
        count = n + 1;
        return;
    }
    QVPITC(value, text, count, err);
    passOn(err, "QVAITC");
}

void QVGNW2(ChView line, int start, bool useSeparators, ChView separators, bool& found, int& wordStart,
            int& wordEnd, ChRef err) {
    found = false;
    const std::size_t n = line.size();
    // Positions before the first count as the first.
    const std::size_t s = static_cast<std::size_t>(std::max(start, 1));
    if (s > n) return;
    const ChView rest = line.sub(s - 1);
    if (rest.blank()) return;
    int tabCode = 9;
    QVBNF1("tab", tabCode, err);
    if (passOn(err, "QVGNW2")) return;
    const char tab = static_cast<char>(tabCode);
    auto isSep = [&](char c) { return useSeparators && separators.sv().find(c) != std::string_view::npos; };
    for (std::size_t i = s - 1; i < n; ++i) {
        const char c = line[i];
        if (isSep(c)) {
            found = true;
            wordStart = wordEnd = static_cast<int>(i + 1);
            return;
        }
        if (c == ' ' || c == tab) continue;
        std::size_t j = i + 1;
        while (j < n && line[j] != ' ' && line[j] != tab && !isSep(line[j])) ++j;
        found = true;
        wordStart = static_cast<int>(i + 1);
        wordEnd = static_cast<int>(j);
        return;
    }
}

void QVGNWL(ChView line, int start, bool& found, int& wordStart, int& wordEnd, ChRef err) {
    QVGNW2(line, start, false, " ", found, wordStart, wordEnd, err);
    passOn(err, "QVGNWL");
}

void QVCXSZ(int& ndim, std::span<const int> sizes, ChRef text, int& length, ChRef err) {
    const int avail = static_cast<int>(std::min<std::size_t>(MAXDIM, sizes.size()));
    if (ndim < 0) {
        ndim = 0;
        for (int i = avail; i >= 1; --i) {
            const int v = sizes[static_cast<std::size_t>(i - 1)];
            if (v == 0 || v > 1) {
                ndim = i;
                break;
            }
        }
    }
    if (ndim == 0) {
        text = "1";
        length = std::min<int>(1, static_cast<int>(text.size()));
        ndim = 1;
        return;
    }
    if (ndim > avail) {
        raiseInternal(err, "E-Unexpected number of dimensions", "QVCXSZ");
        return;
    }
    // A text too short for the whole size text keeps its beginning.
    text.fill();
    int len = 0;
    for (int i = 0; i < ndim; ++i) {
        Chars<20> digits;
        int k = 0;
        QVPITC(sizes[static_cast<std::size_t>(i)], digits, k, err);
        if (passOn(err, "QVCXSZ")) return;
        if (i > 0) append(text, len, "x");
        append(text, len, digits.sub(0, static_cast<std::size_t>(k)));
    }
    length = len;
}

std::string sizeString(int ndim, std::span<const int> sizes, ChRef err) {
    Chars<80> text;
    int len = 0;
    QVCXSZ(ndim, sizes, text, len, err);
    if (isErr(err)) return {};
    return std::string(text.data(), static_cast<std::size_t>(len));
}

void QVCPSZ(int ndim, std::span<const int> first, std::span<const int> counts, ChRef text, int& length,
            ChRef err) {
    if (ndim < 1) {
        raiseInternal(err, "E-Expected ACDIM at least 1", "QVCPSZ");
        return;
    }
    if (static_cast<std::size_t>(ndim) > std::min<std::size_t>({MAXDIM, first.size(), counts.size()})) {
        raiseInternal(err, "E-Expected ACDIM at most 7", "QVCPSZ");
        return;
    }
    text.fill();
    int len = 0;
    int freeNo = 0;
    auto put = [&](ChView s) {
        if (append(text, len, s)) return true;
        raise(err, "E-CHAR not long enough", "QVCPSZ");
        return false;
    };
    auto putNumber = [&](std::int64_t v) {
        char field[20];
        plat::editInt(v, 20, field);
        std::size_t b = 0;
        while (field[b] == ' ') ++b;
        return put(ChView(field + b, 20 - b));
    };
    if (!put("(")) return;
    for (int i = 0; i < ndim; ++i) {
        const int f = first[static_cast<std::size_t>(i)];
        const int c = counts[static_cast<std::size_t>(i)];
        if (f < 0) {
            if (!put("%") || !putNumber(++freeNo)) return;
        } else if (c == 1) {
            if (!putNumber(f)) return;
        } else if (c == 0) {
            if (!put("0")) return;
        } else if (c > 1) {
            if (!putNumber(f) || !put("-") || !putNumber(std::int64_t{f} + c - 1)) return;
        } else {
            raiseInternal(err, "E-Unexpected N value", "QVCPSZ");
            return;
        }
        if (!put(i + 1 < ndim ? ChView(", ") : ChView(")"))) return;
    }
    length = len;
}

void QVCHMD(std::span<const int> expected, int& fileNdim, std::span<const int> fileSizes, bool& agree,
            bool& agreeExactly, ChRef err) {
    const int nexp = static_cast<int>(std::min<std::size_t>(MAXDIM, expected.size()));
    const int nfile = std::clamp(fileNdim, 0, static_cast<int>(std::min<std::size_t>(MAXDIM, fileSizes.size())));
    auto exp = [&](int i) { return expected[static_cast<std::size_t>(i)]; };
    auto got = [&](int i) { return fileSizes[static_cast<std::size_t>(i)]; };

    bool exact = nfile <= nexp;
    for (int i = 0; i < nfile && exact; ++i) exact = got(i) == exp(i);
    for (int i = nfile; i < nexp && exact; ++i) exact = exp(i) == 1;
    if (exact) {
        agree = agreeExactly = true;
        return;
    }
    agreeExactly = false;

    std::array<int, MAXDIM> redExp{}, redFile{};
    int ne = 0, nf = 0;
    for (int i = 0; i < nexp; ++i)
        if (exp(i) > 1) redExp[static_cast<std::size_t>(ne++)] = exp(i);
    for (int i = 0; i < nfile; ++i)
        if (got(i) > 1) redFile[static_cast<std::size_t>(nf++)] = got(i);
    agree = ne == nf && std::equal(redExp.begin(), redExp.begin() + ne, redFile.begin());
    if (agree) return;

    // The size texts are 20 characters and shown whole ("%s"): a text too
    // long for them is cut.
    Chars<20> expText, fileText;
    int expLen = 0, fileLen = 0;
    QVCXSZ(ne, redExp, expText, expLen, err);
    if (passOn(err, "QVCHMD")) return;
    std::array<int, MAXDIM> fileAll{};
    std::copy(fileSizes.begin(), fileSizes.begin() + nfile, fileAll.begin());
    int nd = nfile;
    QVCXSZ(nd, fileAll, fileText, fileLen, err);
    if (passOn(err, "QVCHMD")) return;
    if (fileNdim == 0) fileNdim = nd;
    QVTO2("\\n Expecting data of size %s but found data of size %s", " on the file.",
          expText, fileText, 0, 0, err);
    passOn(err, "QVCHMD");
}

}  // namespace zv
