#include "runctl/numtext.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "platform/numedit.h"
#include "runctl/constants.h"
#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/maxdim.h"
#include "runctl/numword.h"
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

// Appends `s` to text at `len`, as far as it fits.  False when it was cut.
bool append(ChRef text, int& len, ChView s) {
    const std::size_t room = text.size() - static_cast<std::size_t>(len);
    const std::size_t k = std::min(room, s.size());
    text.sub(static_cast<std::size_t>(len), k) = s.sub(0, k);
    len += static_cast<int>(k);
    return k == s.size();
}

// The digits of a magnitude left-aligned in the text, filled up with
// blanks; a text too short keeps the leading digits, and the count still
// counts all of them.
void putDigits(std::int64_t magnitude, ChRef text, int& count) {
    char field[20];
    plat::editInt(magnitude, 20, field);
    std::size_t first = 20;
    while (first > 0 && field[first - 1] != ' ') --first;
    const ChView digits(field + first, 20 - first);
    text = digits;
    count = static_cast<int>(digits.size());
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
    float v = 0.0f;
    switch (realWord(text.sub(0, L).sv(), v)) {
        case WordValue::Ok:
        case WordValue::TooSmall:  // zero or a subnormal, with the text's sign
            break;
        case WordValue::Bad:
        // Beyond the largest real the text is bad input, like any other
        // text that gives no number: the callers refuse it and ask again or
        // complain about the file, instead of ending the run.
        case WordValue::TooLarge:
            return;
        case WordValue::Unconverted:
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
    putDigits(value, text, count);
}

void QVAITC(int value, ChRef text, int& count, ChRef err) {
    if (value < 0) {
        // The magnitude is taken in 64 bits: the most negative integer has
        // none among the 4-byte integers, yet it is a value like any other
        // that a message may have to show.
        if (text.size() > 0) text[0] = '-';
        int n = 0;
        putDigits(-std::int64_t{value}, text.sub(1), n);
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
