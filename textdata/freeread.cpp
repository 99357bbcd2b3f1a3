/*
 * Reads numbers line by line with plat::readLine, cuts each line at its comment, splits it into
 * words at blanks, tabs and commas, and stores each value, repeated when it carries a factor, at
 * its strided place in the array. One template serves reals and integers through the overloaded
 * toValue. afterValue lives across lines, so a comma may end one line and its value start the
 * next.
 */
#include "textdata/freeread.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/lineinput.h"
#include "runctl/numword.h"

namespace zv::textdata {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isSeparator(char c) { return c == ','; }

// The library's one number test, as the runs of row and column order take it
// (a real below the smallest one reads as its nearest value there too).
bool toValue(std::string_view w, float& v) {
    // TooSmall is taken, since realWord has then left the nearest value in v.
    const WordValue r = realWord(w, v);
    return r == WordValue::Ok || r == WordValue::TooSmall;
}
bool toValue(std::string_view w, int& v) { return intWord(w, v) == WordValue::Ok; }

template <class T>
FreeRead freeRead(int unit, std::span<T> array, std::size_t first, std::size_t n, std::size_t stride) {
    std::string buf;
    std::size_t count = 0;
    bool afterValue = false;  // a value came last: one separator may follow
    while (count < n) {
        const int st = plat::readLine(unit, buf);
        if (st == -1) return FreeRead::End;
        if (st != 0) return FreeRead::Failed;
        std::size_t L = buf.size();
        // QVCMNT runs only on lines holding a "!"; its errors go to a local text and are dropped.
        if (std::memchr(buf.data(), '!', L) != nullptr) {
            int kept = 0;
            ErrText none;
            QVCMNT(ChRef(buf), kept, none);
            L = static_cast<std::size_t>(kept);  // 0 for a comment line
        }
        const std::string_view line(buf.data(), L);
        std::size_t i = 0;
        while (count < n) {
            while (i < L && isBlank(line[i])) ++i;
            if (i >= L) break;
            if (isSeparator(line[i])) {
                // A comma with no value before it since the last comma, or at the very start,
                // fails: "1,,2" stops at its second comma.
                if (!afterValue) return FreeRead::Failed;  // an empty value
                afterValue = false;
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < L && !isBlank(line[j]) && !isSeparator(line[j])) ++j;
            std::string_view word = line.substr(i, j - i);
            i = j;
            std::size_t repeat = 1;
            if (const std::size_t star = word.find('*'); star != std::string_view::npos) {
                int r = 0;
                // The factor must be a whole number of at least 1 with no minus sign: "3*2.5"
                // stores 2.5 three times, or fewer when fewer of the n entries remain.
                if (intWord(word.substr(0, star), r) != WordValue::Ok || r < 1 || word[0] == '-')
                    return FreeRead::Failed;
                repeat = static_cast<std::size_t>(r);
                word.remove_prefix(star + 1);
            }
            T v{};
            if (!toValue(word, v)) return FreeRead::Failed;
            for (std::size_t k = 0; k < repeat && count < n; ++k, ++count) array[first + count * stride] = v;
            afterValue = true;
        }
    }
    return FreeRead::Ok;
}

}  // namespace

FreeRead freeReadReals(int unit, std::span<float> array, std::size_t first, std::size_t n, std::size_t stride) {
    return freeRead(unit, array, first, n, stride);
}

FreeRead freeReadInts(int unit, std::span<int> array, std::size_t first, std::size_t n, std::size_t stride) {
    return freeRead(unit, array, first, n, stride);
}

}  // namespace zv::textdata
