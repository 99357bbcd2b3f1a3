#include "runctl/numinput.h"

#include <climits>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "platform/units.h"
#include "runctl/constants.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/numtext.h"
#include "runctl/runstate.h"
#include "runctl/textutil.h"

namespace zv {

namespace {

constexpr std::size_t LINE = 510;     // the line buffer
constexpr std::size_t MAX_LINE = 500;  // longest line accepted
constexpr std::int64_t INT4_MAX = std::numeric_limits<int>::max();

// Plain digits of a non-negative number (clamped to the 4-byte range).
std::string digits(std::int64_t v, ChRef err) {
    Chars<12> t;
    int k = 0;
    QVPITC(static_cast<int>(std::clamp<std::int64_t>(v, 0, INT4_MAX)), t, k, err);
    return std::string(t.sub(0, static_cast<std::size_t>(k)).sv());
}

// What differs between the integer and the real reader.
struct IntKind {
    using Value = int;
    static constexpr ChView name = "QVINI2";
    static constexpr std::string_view found = " integers but found (at least) ";
    static constexpr ChView fromFile = "\\n (Reading integer data from a text file.)";
    static constexpr ChView againMany = "\\n Please input the %i integers again.";
    static constexpr ChView againOne = "\\n Please input the integer again.";

    // One item at 1-based column `col`.  Returns false with the complaint and
    // its marker column when the item is bad.
    static bool convert(ChView item, int col, int& repeat, int& value, std::string_view& complaint, int& marker,
                        ChRef err) {
        const std::size_t n = item.size();
        const std::size_t star = item.sv().find('*');
        ChView text = item;
        int textCol = col;
        repeat = 1;
        if (star != std::string_view::npos) {
            if (star == 0) {
                complaint = "Expecting a (positive) integer.";
                marker = col;
                return false;
            }
            if (star == n - 1) {
                complaint = "Expecting an integer.";
                marker = col + static_cast<int>(star);
                return false;
            }
            bool isInt = false;
            QVCTIP(item.sub(0, star), isInt, repeat, err);
            if (isErr(err)) return false;
            if (!isInt) {
                complaint = "Expecting a (positive) integer.";
                marker = col;
                return false;
            }
            text = item.sub(star + 1);
            textCol = col + static_cast<int>(star) + 1;
        }
        bool ok = false;
        QVCTAI(text, ok, value, err);
        if (isErr(err)) return false;
        if (!ok) {
            complaint = "Expecting an integer.";
            marker = textCol;
            return false;
        }
        return true;
    }

    static bool fromText(std::string_view t, int& v) {
        if (!t.empty() && t[0] == '+') t.remove_prefix(1);
        if (t.empty()) return false;
        const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        return ec == std::errc() && p == t.data() + t.size();
    }
};

struct RealKind {
    using Value = float;
    static constexpr ChView name = "QVINRA";
    static constexpr std::string_view found = " real numbers but found (at least) ";
    static constexpr ChView fromFile = "\\n (Reading real data from a text file.)";
    static constexpr ChView againMany = "\\n Please input the %i numbers again.";
    static constexpr ChView againOne = "\\n Please input the number again.";

    static bool convert(ChView item, int col, int& repeat, float& value, std::string_view& complaint, int& marker,
                        ChRef err) {
        bool ok = false;
        Chars<80> message;
        int pos = 1;
        QVCTMR(item, ok, repeat, value, message, pos, err);
        if (isErr(err)) return false;
        if (!ok) {
            complaint = "Expecting one or more real numbers.";
            marker = col + pos - 1;
            return false;
        }
        return true;
    }

    static bool fromText(std::string_view t, float& v) {
        if (t.empty() || t.find_first_not_of("0123456789+-.eE") != std::string_view::npos) return false;
        if (t[0] == '+') t.remove_prefix(1);
        if (t.empty() || t[0] == '+') return false;
        const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
        return ec == std::errc() && p == t.data() + t.size();
    }
};

// Where the values go: position k (0-based) of the run is entry
// start - 1 + k * stride of the array; the arguments were checked to keep
// every such entry inside it.
template <class T>
struct Target {
    std::span<T> array;
    std::int64_t first;  // 0-based entry of the first value
    std::int64_t stride;
    std::int64_t n;

    // Stores `value` as values number `from` to `from + repeat - 1` (0-based),
    // as far as they fall within the run.
    void store(std::int64_t from, std::int64_t repeat, T value) const {
        const std::int64_t to = std::min(n, from + repeat);
        for (std::int64_t k = from; k < to; ++k) array[static_cast<std::size_t>(first + k * stride)] = value;
    }
};

// The checks of a call, before anything is read: the style, the consistency
// checks of the run, and every position of the run inside an array that
// really holds dim entries.
bool checkCall(int unit, ChView style, int dim, std::size_t held, int start, int n, int stride, ChRef err,
               ChView name) {
    const bool qv = style.sameAs("qv"), ft = style.sameAs("ft");
    if (!qv && !ft) {
        raiseInternal(err, "E-Unexpected STYLE", name);
        return false;
    }
    if (unit == 0 && !qv) {
        raiseInternal(err, "E-Bad terminal STYLE", name);
        return false;
    }
    const std::int64_t last = static_cast<std::int64_t>(start) + n - 1;
    TSTLEI(1, start, "E 1 110", err);
    if (!isErr(err)) TSTLEI(0, n, "E 1 120", err);
    if (!isErr(err)) TSTLEI(static_cast<int>(std::min(last, INT4_MAX)), dim, "E 1 130", err);
    if (isErr(err)) {
        PERETM(name, err);
        return false;
    }
    if (static_cast<std::uint64_t>(dim) > held) {
        raiseInternal(err, "E-Array holds fewer entries than its declared size", name);
        return false;
    }
    if (n > 0) {
        const std::int64_t end = static_cast<std::int64_t>(start) + static_cast<std::int64_t>(n - 1) * stride;
        if (last > dim || end < 1 || end > dim) {
            raiseInternal(err, "E-Stride takes the values outside the array", name);
            return false;
        }
    }
    return true;
}

// Style "ft": a plain free-format read of n values, starting at the next
// line of the file.  Values are separated by blanks, tabs, commas or line
// ends; a value may carry a repeat factor (k*v).  Values left on the line of
// the last one are passed over.
template <class Kind>
void readFree(int unit, const Target<typename Kind::Value>& to, int& done, ChRef err) {
    done = 0;
    std::string buf;
    std::int64_t count = 0;
    int tabCode = 9;
    QVBNF1("tab", tabCode, err);
    if (passOn(err, Kind::name)) return;
    const char tab = static_cast<char>(tabCode);
    auto isSep = [tab](char c) { return c == ' ' || c == ',' || c == tab; };
    while (count < to.n) {
        const int st = plat::readLine(unit, buf);
        if (st != 0) {
            QVTO1(st == -1 ? ChView("\\n  End of file reached unexpectedly while reading %s")
                           : ChView("\\n  There was an error reading %s"),
                  "data from a text file.", 0, err);
            passOn(err, Kind::name);
            return;
        }
        const std::string_view line(buf);
        std::size_t i = 0;
        while (count < to.n) {
            while (i < line.size() && isSep(line[i])) ++i;
            if (i >= line.size()) break;
            std::size_t j = i;
            while (j < line.size() && !isSep(line[j])) ++j;
            std::string_view item = line.substr(i, j - i);
            i = j;
            std::int64_t repeat = 1;
            if (const std::size_t star = item.find('*'); star != std::string_view::npos) {
                int r = 0;
                const auto [p, ec] = std::from_chars(item.data(), item.data() + star, r);
                if (ec != std::errc() || p != item.data() + star || r < 0 || item[0] == '-') repeat = -1;
                else repeat = r;
                item.remove_prefix(star + 1);
            }
            typename Kind::Value v{};
            if (repeat < 0 || !Kind::fromText(item, v)) {
                QVTO1("\\n  There was an error reading %s", "data from a text file.", 0, err);
                passOn(err, Kind::name);
                return;
            }
            to.store(count, repeat, v);
            count += repeat;
        }
    }
    done = 1;
}

// The error display of a bad item (or of too many values) in line.
void showBad(int unit, ChView line, char tab, int marker, int itemFirst, int itemLast, std::string_view complaint,
             ChRef err) {
    const int L = lennb(line);
    if (unit == 0 || (marker <= 78 && L <= 79)) {
        QVTO1("\\n%t", line.sub(0, static_cast<std::size_t>(L)), 0, err);
        if (isErr(err)) return;
        Text mark(static_cast<std::size_t>(marker));
        for (int c = 1; c < marker; ++c)
            if (static_cast<std::size_t>(c) <= line.size() && line[static_cast<std::size_t>(c - 1)] == tab)
                mark[static_cast<std::size_t>(c - 1)] = tab;
        mark[static_cast<std::size_t>(marker - 1)] = '?';
        QVTO1("%t", mark, 0, err);
    } else {
        const std::size_t w = static_cast<std::size_t>(itemLast - itemFirst + 1);
        QVTO1("%t", line.sub(static_cast<std::size_t>(itemFirst - 1), w), 0, err);
        if (isErr(err)) return;
        Text mark(w);
        mark[w - 1] = '?';
        QVTO1("%t", mark, 0, err);
    }
    if (isErr(err)) return;
    QVTO1("%t", ChView(complaint), 0, err);
}

template <class Kind>
void tooLong(int unit, ChView line, ChRef err) {
    if (unit != 0) {
        QVTO(Kind::fromFile, err);
        if (isErr(err)) return;
    }
    QVTO1(" \\%\\% Line is too long. Line length should not exceed %i.", " ", static_cast<int>(MAX_LINE), err);
    if (!isErr(err)) QVTO1(" Positions 1 to 70 in this line are \\n '%s'", line.sub(0, 70), 0, err);
    if (!isErr(err))
        QVTO2(" Positions %i to %i in this line are \\n '%s'", "\\x", line.sub(459, 51), " ", 460, 510, err);
}

// Style "qv": lines of items under the comment rule, each line read by
// QVINC2, until the values of the run are complete.  A refused line (a bad
// item, too many values, a line too long) is shown with its complaint; in
// recovery mode the terminal asks for the whole run again.
template <class Kind>
class QvReader {
public:
    using Value = typename Kind::Value;

    QvReader(int unit, const Target<Value>& to, char tab, ChRef err) : unit_(unit), to_(to), tab_(tab), err_(err) {}

    void run(bool recovery, int& done) {
        done = 0;
        for (;;) {
            if (count_ == to_.n) {
                done = 1;
                return;
            }
            switch (count_ > to_.n ? tooMany() : takeLine()) {
                case Line::Taken:
                    continue;
                case Line::Refused:
                    break;
                case Line::Ended:
                case Line::Failed:
                    return;
            }
            if (!askAgain(recovery)) return;
            count_ = 0;
        }
    }

private:
    // Taken: the line's values are stored; Ended: the input ended (the run
    // is not done); Failed: err is set.
    enum class Line { Taken, Refused, Ended, Failed };

    Line failedOr(Line line) const { return passOn(err_, Kind::name) ? Line::Failed : line; }

    // The count complaint marks the last item scanned.
    Line tooMany() {
        const std::string complaint =
            "Expecting " + digits(to_.n, err_) + std::string(Kind::found) + digits(count_, err_) + ".";
        if (passOn(err_, Kind::name)) return Line::Failed;
        showBad(unit_, line_, tab_, lastEnd_, lastFirst_, lastEnd_, complaint, err_);
        return failedOr(Line::Refused);
    }

    Line takeLine() {
        int got = 0;
        bool overLong = false;
        QVINC2(unit_, line_, got, overLong, err_);
        if (passOn(err_, Kind::name)) return Line::Failed;
        if (got == 0) return Line::Ended;
        if (overLong || !line_.view().sub(MAX_LINE).blank()) {
            tooLong<Kind>(unit_, line_, err_);
            return failedOr(Line::Refused);
        }
        return takeItems();
    }

    // The items: runs of characters other than blank, tab and comma; a
    // comma is an item of its own, passed over after a value.
    Line takeItems() {
        const ChView lv = line_.view();
        const std::size_t L = lv.trimmedSize();
        bool afterValue = false;
        std::size_t i = 0;
        for (;;) {
            while (i < L && (lv[i] == ' ' || lv[i] == tab_)) ++i;
            if (i >= L) return Line::Taken;
            std::size_t j = i + 1;
            if (lv[i] != ',')
                while (j < L && lv[j] != ' ' && lv[j] != tab_ && lv[j] != ',') ++j;
            const ChView item = lv.sub(i, j - i);
            const int col = static_cast<int>(i) + 1;
            lastFirst_ = col;
            lastEnd_ = static_cast<int>(j);
            i = j;
            if (item.size() == 1 && item[0] == ',' && afterValue) {
                afterValue = false;
                continue;
            }
            if (!takeItem(item, col)) return badItem();
            afterValue = true;
        }
    }

    bool takeItem(ChView item, int col) {
        int repeat = 1;
        Value v{};
        if (!Kind::convert(item, col, repeat, v, why_, marker_, err_)) return false;
        to_.store(count_, repeat, v);
        count_ += repeat;
        return true;
    }

    Line badItem() {
        if (passOn(err_, Kind::name)) return Line::Failed;
        showBad(unit_, line_, tab_, marker_, lastFirst_, lastEnd_, why_, err_);
        return failedOr(Line::Refused);
    }

    // After a refused line: non-recovery mode ends the run with an error, a
    // file without one; the terminal asks for the run again.
    bool askAgain(bool recovery) {
        if (!recovery) {
            raise(err_, NONRECOVERY_INPUT_ERROR, Kind::name);
            return false;
        }
        if (unit_ != 0) return false;
        if (to_.n != 1)
            QVTO1(Kind::againMany, " ", static_cast<int>(to_.n), err_);
        else
            QVTO(Kind::againOne, err_);
        return !passOn(err_, Kind::name);
    }

    const int unit_;
    const Target<Value>& to_;
    const char tab_;
    ChRef err_;
    Text line_{LINE};
    std::int64_t count_ = 0;
    // The last item scanned (1-based columns).
    int lastFirst_ = 1, lastEnd_ = 1;
    // The complaint about a bad item and its marker column.
    std::string_view why_;
    int marker_ = 0;
};

template <class Kind>
void readQv(int unit, const Target<typename Kind::Value>& to, bool recovery, int& done, ChRef err) {
    done = 0;
    int tabCode = 9;
    QVBNF1("tab", tabCode, err);
    if (passOn(err, Kind::name)) return;
    QvReader<Kind>(unit, to, static_cast<char>(tabCode), err).run(recovery, done);
}

template <class Kind>
void readRun(int unit, ChView style, int dim, std::span<typename Kind::Value> array, int start, int n, int stride,
             int& done, ChRef err) {
    const ChView name = Kind::name;
    if (!checkCall(unit, style, dim, array.size(), start, n, stride, err, name)) return;
    bool recovery = true;
    QVREC(recovery, err);
    if (passOn(err, name)) return;
    const Target<typename Kind::Value> to{array, start - 1, stride, n};
    if (style.sameAs("ft"))
        readFree<Kind>(unit, to, done, err);
    else
        readQv<Kind>(unit, to, recovery, done, err);
}

}  // namespace

void QVINI2(int unit, ChView style, int dim, std::span<int> array, int start, int n, int stride, int& done,
            ChRef err) {
    readRun<IntKind>(unit, style, dim, array, start, n, stride, done, err);
}

void QVINRA(int unit, ChView style, int dim, std::span<float> array, int start, int n, int stride, int& done,
            ChRef err) {
    readRun<RealKind>(unit, style, dim, array, start, n, stride, done, err);
}

void QVINIA(int dim, std::span<int> array, int start, int n, int stride, ChRef err) {
    int done = 0;
    QVINI2(0, "qv", dim, array, start, n, stride, done, err);
    if (passOn(err, "QVINIA")) return;
    if (done == 0) raiseInternal(err, "E-DONEOK problem", "QVINIA");
}

void QVINNT(int& value, ChRef err) {
    int v[1] = {0};
    QVINIA(1, v, 1, 1, 1, err);
    if (passOn(err, "QVINNT")) return;
    value = v[0];
}

void QVINRL(float& value, ChRef err) {
    float v[1] = {0.0f};
    int done = 0;
    QVINRA(0, "qv", 1, v, 1, 1, 1, done, err);
    if (passOn(err, "QVINRL")) return;
    if (done == 0) {
        raiseInternal(err, "E-DONEOK error", "QVINRL");
        return;
    }
    value = v[0];
}

void QVBET(int low, int high, int& value, ChRef err) {
    TSTLEI(low, high, "E 1 110", err);
    if (isErr(err)) {
        PERETM("QVBET ", err);
        return;
    }
    for (;;) {
        int v = 0;
        QVINNT(v, err);
        if (passOn(err, "QVBET ")) return;
        if (v < low)
            QVTO2("\\n Your input %i is lower than expected.", "\\n  It must be at least %i.", " ", " ", v, low, err);
        else if (v > high)
            QVTO2("\\n Your input %i is larger than expected.", "\\n  It must not be more than %i.", " ", " ", v, high,
                  err);
        else {
            value = v;
            return;
        }
        if (passOn(err, "QVBET ")) return;
        bool recovery = true;
        QVREC(recovery, err);
        if (passOn(err, "QVBET ")) return;
        if (!recovery) {
            raise(err, NONRECOVERY_ERROR, "QVBET ");
            return;
        }
        QVTO2("\\n Please input the integer again.", "\\n  (It must be between %i and %i.)", " ", " ", low, high, err);
        if (passOn(err, "QVBET ")) return;
    }
}

void QVCTAI(ChView text, bool& ok, int& value, ChRef err) {
    ok = false;
    const bool negative = text.size() > 0 && text[0] == '-';
    const ChView body = negative ? text.sub(1) : text;
    if (negative && body.size() == 0) return;
    bool isInt = false;
    int v = 0;
    QVCTIP(body, isInt, v, err);
    if (passOn(err, "QVCTAI")) return;
    if (!isInt) {
        // The most negative integer has no positive counterpart; it is
        // still a value that files hold and text data files show.
        const std::string_view digits = body.trimmed().sv();
        const std::size_t lead = std::min(digits.find_first_not_of('0'), digits.size());
        if (negative && digits.substr(lead) == "2147483648") {
            value = INT_MIN;
            ok = true;
        }
        return;
    }
    value = negative ? -v : v;
    ok = true;
}

void QVCTMR(ChView token, bool& ok, int& repeat, float& value, ChRef message, int& position, ChRef err) {
    ok = false;
    const std::size_t T = token.size();
    const std::size_t star = token.sv().find('*');
    std::size_t from = 0;  // 0-based start of the value text
    if (star == std::string_view::npos) {
        repeat = 1;
    } else if (star == 0) {
        message = "Expecting a (positive) integer.";
        position = 1;
        return;
    } else if (star == T - 1) {
        message = "Expecting a real number.";
        position = static_cast<int>(T);
        return;
    } else {
        bool isInt = false;
        int r = 0;
        QVCTIP(token.sub(0, star), isInt, r, err);
        if (passOn(err, "QVCTMR")) return;
        if (!isInt) {
            message = "Expecting a (positive) integer.";
            position = 1;
            return;
        }
        repeat = r;
        from = star + 1;
    }
    bool isReal = false;
    float v = 0.0f;
    QVCHTR(token.sub(from), isReal, v, err);
    if (passOn(err, "QVCTMR")) return;
    if (!isReal) {
        message = "Expecting a real number.";
        position = static_cast<int>(from) + 1;
        return;
    }
    value = v;
    ok = true;
}

}  // namespace zv
