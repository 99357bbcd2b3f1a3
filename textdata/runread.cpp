#include "textdata/runread.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/textfile.h"
#include "platform/units.h"
#include "runctl/constants.h"
#include "runctl/errtext.h"
#include "runctl/lineinput.h"
#include "runctl/numinput.h"
#include "runctl/numword.h"

namespace zv::textdata {

namespace {

constexpr std::size_t READ_CAP = 512;  // the longest line QVINC2 takes from a file
constexpr std::size_t MAX_LINE = 500;  // the longest line QVINRA accepts

// How a line came out of the scan.
enum class Scan { Fine, Irregular };

struct Run {
    std::span<float> array;
    std::int64_t first;  // 0-based entry of value 0
    std::int64_t stride;
    std::int64_t n;
    std::int64_t count = 0;

    void store(std::int64_t repeat, float v) {
        const std::int64_t to = std::min(n, count + repeat);
        for (std::int64_t k = count; k < to; ++k) array[static_cast<std::size_t>(first + k * stride)] = v;
        count += repeat;
    }
};

// The digits of a repeat factor (QVINRA takes them up to any length; longer
// ones are left to it).
bool repeatWord(std::string_view w, std::int64_t& r) {
    if (w.empty() || w.size() > 9) return false;
    std::int64_t x = 0;
    for (char c : w) {
        if (c < '0' || c > '9') return false;
        x = x * 10 + (c - '0');
    }
    r = x;
    return true;
}

// The items of one line as QVINRA sees them: runs of characters other than
// blank, tab and comma, and each comma an item of its own that separates
// two values.  Anything QVINRA would refuse, or that would take the count
// past the run, makes the line irregular.
Scan scanLine(std::string_view line, char tab, Run& run) {
    const std::size_t L = line.size();
    bool afterValue = false;
    std::size_t i = 0;
    for (;;) {
        while (i < L && (line[i] == ' ' || line[i] == tab)) ++i;
        if (i >= L) return run.count > run.n ? Scan::Irregular : Scan::Fine;
        if (line[i] == ',') {
            if (!afterValue) return Scan::Irregular;
            afterValue = false;
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < L && line[j] != ' ' && line[j] != tab && line[j] != ',') ++j;
        std::string_view item = line.substr(i, j - i);
        i = j;
        std::int64_t repeat = 1;
        if (const std::size_t star = item.find('*'); star != std::string_view::npos) {
            if (!repeatWord(item.substr(0, star), repeat) || star + 1 == item.size()) return Scan::Irregular;
            item.remove_prefix(star + 1);
        }
        float v = 0.0f;
        if (realWord(item, v) != WordValue::Ok) return Scan::Irregular;
        run.store(repeat, v);
        afterValue = true;
    }
}

}  // namespace

void readRealRun(int unit, int dim, std::span<float> array, int start, int n, int stride, int& done, ChRef err) {
    auto byQvinra = [&](int from, int left) {
        QVINRA(unit, "qv", dim, array, from, left, stride, done, err);
    };
    plat::TextFile* file = unit != 0 ? plat::textFile(unit) : nullptr;
    const std::int64_t last = std::int64_t{start} + (std::int64_t{n} - 1) * stride;
    const bool plain = file != nullptr && stride >= 1 && start >= 1 && n >= 1 &&
                       std::int64_t{start} + n - 1 <= std::int64_t{dim} && static_cast<std::uint64_t>(dim) <= array.size() &&
                       last <= dim;
    if (!plain) {
        byQvinra(start, n);
        return;
    }
    int tabCode = 9, maxRead = 0;
    QVBNF1("tab", tabCode, err);
    if (!isErr(err)) QVBNF1("max read length", maxRead, err);
    if (isErr(err)) return;
    const char tab = static_cast<char>(tabCode);
    const std::size_t readLength = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(maxRead, 1)), 1, READ_CAP);

    done = 0;
    Run run{array, start - 1, stride, n};
    std::string buf;
    std::int64_t linesRead = 0;
    while (run.count < run.n) {
        const std::int64_t before = run.count;
        if (file->readLine(buf) != 0) {
            // The end of the file or a failed read: QVINRA meets it again.
            byQvinra(static_cast<int>(start + before * stride), static_cast<int>(n - before));
            return;
        }
        ++linesRead;
        // A line longer than QVINRA takes is judged by QVINRA, which knows
        // whether text was left beyond what it takes.
        const bool cut = buf.size() > readLength;
        std::size_t L = buf.size();
        if (!cut && std::memchr(buf.data(), '!', L) != nullptr) {
            int kept = 0;
            ErrText none;
            QVCMNT(ChRef(buf.data(), L), kept, none);
            L = static_cast<std::size_t>(kept);
        }
        while (L > 0 && buf[L - 1] == ' ') --L;
        if (!cut && L <= MAX_LINE && scanLine(std::string_view(buf.data(), L), tab, run) == Scan::Fine) continue;

        if (run.count > run.n) {
            // Too many values: the complaint counts the whole run, so
            // QVINRA reads the whole run again.
            for (std::int64_t k = 0; k < linesRead; ++k)
                if (file->backspace() != 0) break;
            byQvinra(start, n);
            return;
        }
        // QVINRA reads this line again and goes on from there.
        file->backspace();
        byQvinra(static_cast<int>(start + before * stride), static_cast<int>(n - before));
        return;
    }
    done = 1;
}

}  // namespace zv::textdata
