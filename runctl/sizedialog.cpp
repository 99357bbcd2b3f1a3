#include "runctl/sizedialog.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "platform/numedit.h"
#include "platform/units.h"
#include "runctl/datatype.h"
#include "runctl/entrycount.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/numinput.h"
#include "runctl/numtext.h"
#include "runctl/runstate.h"
#include "runctl/textutil.h"

namespace zv {

namespace {

using Dims = std::array<int, MAXDIM>;
constexpr std::int64_t INT4_MAX = std::numeric_limits<std::int32_t>::max();

std::size_t at(int k) { return static_cast<std::size_t>(k); }

// Messages of one routine: each writes to the terminal and log and returns
// false when the write failed (the trace line is then written).
class Talk {
public:
    Talk(ChRef err, ChView routine) : err_(err), me_(routine) {}
    bool say(ChView text) {
        QVTO(text, err_);
        return !passOn(err_, me_);
    }
    bool say(ChView text, ChView s, int i) {
        QVTO1(text, s, i, err_);
        return !passOn(err_, me_);
    }
    bool say(ChView t1, ChView t2, int i1, int i2, ChView s1 = " ", ChView s2 = " ") {
        QVTO2(t1, t2, s1, s2, i1, i2, err_);
        return !passOn(err_, me_);
    }
    bool real(ChView text, ChView s, float r) {
        QVTOG("t", 0, text, "\\x", "\\x", s, " ", " ", 0, 0, r, 0.0f, err_);
        return !passOn(err_, me_);
    }

private:
    ChRef err_;
    ChView me_;
};

// After a refused answer: true when recovery mode asks again.  Otherwise the
// error text holds the non-recovery error (or one met on the way) and the
// caller returns.
bool askAgain(ChRef err, ChView routine) {
    bool rec = false;
    QVREC(rec, err);
    if (passOn(err, routine)) return false;
    if (rec) return true;
    raise(err, NONRECOVERY_ERROR, routine);
    return false;
}

bool holds(std::size_t have, std::int64_t declared, ChRef err, ChView routine) {
    if (declared <= static_cast<std::int64_t>(have)) return true;
    raiseInternal(err, "E-Array holds fewer entries than its declared size", routine);
    return false;
}

// The words of an answer line, taken in turn.
class Words {
public:
    explicit Words(ChView line) : line_(line) {}
    void restart() { next_ = 1; }
    // False when the line holds no further word (or err was set).
    bool next(ChView& word, ChRef err, ChView routine) {
        bool found = false;
        int a = 0, b = 0;
        QVGNWL(line_, next_, found, a, b, err);
        if (passOn(err, routine) || !found) return false;
        word = line_.sub(at(a - 1), at(b - a + 1));
        next_ = b + 1;
        return true;
    }

private:
    ChView line_;
    int next_ = 1;
};

void put(std::string& row, std::int64_t v, int width) {
    char field[24];
    plat::editInt(v, width, field);
    row.append(field, at(width));
}

// Size text of the first ndim entries ("3x4x2"); shown is the text itself.
bool sizeText(int ndim, std::span<const int> sizes, ChRef text, ChView& shown, ChRef err, ChView routine) {
    int nd = ndim, len = 0;
    QVCXSZ(nd, sizes, text, len, err);
    if (passOn(err, routine)) return false;
    shown = text.view().sub(0, at(len));
    return true;
}

// The value word of a position line: a real in fixed or exponent form (E or
// D exponent).  A whole number is read as such, and a point written after the
// exponent ("1e5.") changes nothing.
bool readRealWord(ChView word, float& value) {
    std::string s(word.sv());
    const std::size_t ex = s.find_first_of("EeDd");
    if (ex != std::string::npos) {
        s[ex] = 'e';
        if (s.size() > ex + 1 && s.back() == '.') s.pop_back();
    }
    std::size_t i = 0;
    const std::size_t mantEnd = ex == std::string::npos ? s.size() : ex;
    if (i < mantEnd && (s[i] == '+' || s[i] == '-')) ++i;
    int digits = 0, points = 0;
    for (; i < mantEnd; ++i) {
        if (s[i] == '.')
            ++points;
        else if (std::isdigit(static_cast<unsigned char>(s[i])))
            ++digits;
        else
            return false;
    }
    if (digits == 0 || points > 1) return false;
    if (ex != std::string::npos) {
        i = ex + 1;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (i == s.size()) return false;
        for (; i < s.size(); ++i)
            if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    const char* b = s.data();
    const char* e = s.data() + s.size();
    if (*b == '+') ++b;
    double d = 0.0;
    const auto [p, ec] = std::from_chars(b, e, d, std::chars_format::general);
    if (ec != std::errc() || p != e) return false;
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    value = static_cast<float>(d);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------

void QVMSZE(int min1, int min2, int& value1, int& value2, ChRef err) {
    constexpr ChView me = "QVMSZE";
    Talk tk(err, me);
    for (;;) {
        std::array<int, 2> v{};
        QVINIA(2, v, 1, 2, 1, err);
        if (passOn(err, me)) return;
        value1 = v[0];
        value2 = v[1];
        if (value1 < min1) {
            if (!tk.say("\\n Your first input %i is lower than expected.", "\\n  It must be at least %i.", value1,
                        min1))
                return;
        } else if (value2 < min2) {
            if (!tk.say("\\n Your second input %i is lower than expected.", "\\n  It must be at least %i.", value2,
                        min2))
                return;
        } else {
            return;
        }
        if (!askAgain(err, me)) return;
        if (!tk.say("\\n Please input the two integers again.", "\\n  (The first at least %i.)", min1, 0) ||
            !tk.say("  (The second at least %i.)", " ", min2))
            return;
    }
}

void QVRNGE(int low, int high, int& first, int& second, ChRef err) {
    constexpr ChView me = "QVRNGE";
    TSTLEI(low, high, "E 1 110", err);
    if (isErr(err)) {
        PERETM(me, err);
        return;
    }
    Talk tk(err, me);
    for (;;) {
        std::array<int, 2> v{};
        QVINIA(2, v, 1, 2, 1, err);
        if (passOn(err, me)) return;
        first = v[0];
        second = v[1];
        if (first < low) {
            if (!tk.say("\\n Your first input %i is lower than expected.", "\\n  It must be at least %i.", first, low))
                return;
        } else if (second > high) {
            if (!tk.say("\\n Your second input %i is larger than expected.", "\\n  It must be no more than %i.", second,
                        high))
                return;
        } else if (second < first) {
            if (!tk.say("\\n Unexpected inputs.") ||
                !tk.say("  Your first input must not be greater than your second one.") ||
                !tk.say("  Your inputs were %i and %i.", "\\x", first, second))
                return;
        } else {
            return;
        }
        if (!askAgain(err, me)) return;
        if (!tk.say("\\n Please input the two integers again.", "\\n  (Between %i and %i.)", low, high)) return;
    }
}

void QVMTSZ(int arrayLength, std::span<const int> minSizes, std::span<int> sizes, int ndim, ChView dattp, ChRef err) {
    constexpr ChView me = "QVMTSZ";
    const DataType type = dataTypeOf(dattp);
    if (type == DataType::Bad || type == DataType::Unknown) {
        raise(err, "E-UNEXPECTED VALUE OF DATTP", me);
        return;
    }
    if (arrayLength <= 1 || ndim < 1 || ndim > arrayLength || ndim > MAXDIM) {
        raise(err, "E-Invalid variable value", me);
        return;
    }
    if (!holds(minSizes.size(), arrayLength, err, me) || !holds(sizes.size(), arrayLength, err, me)) return;
    Talk tk(err, me);
    for (;;) {
        std::fill_n(sizes.begin(), arrayLength, 1);
        QVINIA(arrayLength, sizes, 1, ndim, 1, err);
        if (passOn(err, me)) return;
        int bad = -1;
        for (int k = 0; k < ndim && bad < 0; ++k)
            if (sizes[at(k)] < minSizes[at(k)]) bad = k;
        if (bad < 0) {
            if (type == DataType::Strings) {
                tk.say(" -> You have specified an array of %i", " strings, each of length %i.", sizes[0], sizes[1]);
            } else {
                Chars<40> text;
                ChView shown;
                if (sizeText(ndim, sizes, text, shown, err, me))
                    tk.say(" -> You have specified an array of size : %s", shown, 0);
            }
            return;
        }
        if (!tk.say("\\n Input %i for dimension %i is lower than expected.", "\\x", sizes[at(bad)], bad + 1) ||
            !tk.say("  It must be at least %i.", " ", minSizes[at(bad)]))
            return;
        if (!askAgain(err, me)) return;
        Chars<40> text;
        ChView shown;
        if (!tk.say("\\n Please input the dimension sizes again.") || !sizeText(ndim, minSizes, text, shown, err, me) ||
            !tk.say(" -> The minimum size is : %s", shown, 0))
            return;
    }
}

// ---------------------------------------------------------------------------

namespace {

bool tableArgsOk(int lmdim, int ndim, ChRef err, ChView routine) {
    if (!lmdimIsMaxdim(lmdim, err, routine)) return false;
    if (ndim < 1 || ndim > lmdim) {
        raise(err, "E-Invalid variable value", routine);
        return false;
    }
    return true;
}

// What a step of a table dialogue came to.  Go: carry on with the line;
// LineDone: the line ended where a new entry would begin; Failed: err is set
// (or a message could not be written).
enum class Step { Go, LineDone, End, Default, Abort, Refused, Failed };

// The table dialogues.  Each pass writes the table when it is due, prompts,
// reads one answer line and takes its entries in turn: each entry a
// dimension and the numbers for it.  Several entries may stand on one line,
// and an entry may go on over the next lines.
class TableDialogue {
public:
    TableDialogue(const TableDialogue&) = delete;
    TableDialogue& operator=(const TableDialogue&) = delete;
    virtual ~TableDialogue() = default;

    // accepted is cleared by "abort" only; "end" and errors leave it set.
    void run(bool show, bool& accepted) {
        accepted = true;
        bool table = show;
        for (;;) {
            if (table && !writeTable()) return;
            table = show;
            if (!prompt() || !readLine()) return;
            switch (takeEntries()) {
                case Step::Go:
                case Step::LineDone:
                    break;
                case Step::Default:
                    restoreDefault();
                    table = true;
                    break;
                case Step::Refused:
                    if (!passOver()) return;
                    break;
                case Step::Abort:
                    accepted = false;
                    return;
                case Step::End:
                case Step::Failed:
                    return;
            }
        }
    }

protected:
    // ignored: the note written when recovery mode passes over a refused line.
    TableDialogue(int ndim, ChView routine, ChView ignored, ChRef err)
        : ndim_(ndim), me_(routine), err_(err), tk_(err, routine), ignored_(ignored) {}

    virtual bool writeTable() = 0;
    virtual bool prompt() = 0;
    virtual Step takeEntries() = 0;
    virtual void restoreDefault() = 0;

    // The word that begins an entry: "0" or "end", "default", "abort", or a
    // dimension number from 1 to ndim.
    Step dimension(int& d) {
        ChView w;
        const Step s = next(w, false);
        if (s != Step::Go) return s;
        if (sameWord(w, "0") || sameWord(w, "end")) return Step::End;
        if (sameWord(w, "default")) return Step::Default;
        if (sameWord(w, "abort")) return Step::Abort;
        int v = 0;
        const Step n = numberWord(w, v);
        if (n != Step::Go) return n;
        if (v < 1 || v > ndim_)
            return refusal(tk_.say(" Your input of %i for the dimension %s", "is ouside the valid range.", v) &&
                           tk_.say(" It must be between 1 and %i.", " ", ndim_));
        d = v;
        return Step::Go;
    }

    // A number further into an entry.
    Step number(int& v) {
        ChView w;
        const Step s = next(w, true);
        return s == Step::Go ? numberWord(w, v) : s;
    }

    static Step refusal(bool said) { return said ? Step::Refused : Step::Failed; }

    const int ndim_;
    const ChView me_;
    ChRef err_;
    Talk tk_;

private:
    bool readLine() {
        QVINCS(line_, err_);
        if (passOn(err_, me_)) return false;
        words_.restart();
        return true;
    }

    // The next word; a line that ends inside an entry is continued on the
    // next line.
    Step next(ChView& w, bool inEntry) {
        while (!words_.next(w, err_, me_)) {
            if (isErr(err_)) return Step::Failed;
            if (!inEntry) return Step::LineDone;
            if (!tk_.say(" More input needed >") || !readLine()) return Step::Failed;
        }
        return Step::Go;
    }

    Step numberWord(ChView w, int& v) {
        bool ok = false;
        QVCTAI(w, ok, v, err_);
        if (passOn(err_, me_)) return Step::Failed;
        return ok ? Step::Go : Step::Refused;
    }

    // The entries taken before the refusal stay.
    bool passOver() { return tk_.say("\\n Error reading your input.") && askAgain(err_, me_) && tk_.say(ignored_); }

    const ChView ignored_;
    Chars<120> line_;
    Words words_{line_};
};

bool mtdsTable(int ndim, std::span<const int> oldSizes, std::span<const int> extra, ChRef err, Talk& tk) {
    Dims now{};
    now.fill(1);
    for (int k = 0; k < ndim; ++k)
        now[at(k)] = static_cast<int>(std::min<std::int64_t>(std::int64_t{oldSizes[at(k)]} + extra[at(k)], INT4_MAX));
    Chars<40> text;
    ChView shown;
    if (!sizeText(ndim, now, text, shown, err, "QVMTDS") || !tk.say("\\nCURRENT MATRIX SIZE IS: %s", shown, 0) ||
        !tk.say("    !          ! NO OF") || !tk.say("DIM ! OLD SIZE ! EXTRA ELS") ||
        !tk.say("----!----------!-----------"))
        return false;
    for (int k = 0; k < ndim; ++k) {
        std::string row = "  ";
        put(row, k + 1, 1);
        row += "  !   ";
        put(row, oldSizes[at(k)], 4);
        row += "   ! ";
        put(row, extra[at(k)], 4);
        if (!tk.say("%s", ChView(row), 0)) return false;
    }
    return true;
}

// Extra elements per dimension: entries "d i".
class ExtraDialogue final : public TableDialogue {
public:
    ExtraDialogue(int ndim, std::span<const int> oldSizes, std::span<int> extra, bool full, ChRef err)
        : TableDialogue(ndim, "QVMTDS", "\\n Input ignored.", err), oldSizes_(oldSizes), extra_(extra), full_(full) {
        std::fill_n(extra_.begin(), MAXDIM, 0);
    }

private:
    bool writeTable() override { return mtdsTable(ndim_, oldSizes_, extra_, err_, tk_); }

    bool prompt() override {
        if (!full_) return tk_.say("\\n%s", " d i ,   'end',   'default',   'abort'   :", 0);
        return tk_.say("\\nTo increase the size of dimension 'd'") &&
               tk_.say("     by 'i' elements. . . . . . . . . %s", "ENTER:  d i (integers)", 0) &&
               tk_.say("To END selection  . . . . . . . . . . ENTER:  'end'") &&
               tk_.say("To return to DEFAULT selection. . . . %s", "ENTER:  'default'", 0) &&
               tk_.say("To ABORT selection of sub-array . . . ENTER:  'abort'");
    }

    Step takeEntries() override {
        for (;;) {
            int d = 0, v = 0;
            Step s = dimension(d);
            if (s == Step::Go) s = number(v);
            if (s != Step::Go) return s;
            if (v < 0)
                return refusal(tk_.say(" Your input of %i as the increase in size",
                                       " for dimension %i is invalid.\\n%s", v, d, " It must be a positive integer."));
            extra_[at(d - 1)] = v;
        }
    }

    void restoreDefault() override { std::fill_n(extra_.begin(), MAXDIM, 0); }

    const std::span<const int> oldSizes_;
    const std::span<int> extra_;
    const bool full_;
};

}  // namespace

void QVMTDS(int lmdim, int ndim, std::span<const int> oldSizes, bool show, std::span<int> extra, bool& accepted,
            ChRef err) {
    constexpr ChView me = "QVMTDS";
    if (!tableArgsOk(lmdim, ndim, err, me)) return;
    if (!holds(oldSizes.size(), lmdim, err, me) || !holds(extra.size(), lmdim, err, me)) return;
    bool full = false;
    QVFPRT(full, err);
    if (passOn(err, me)) return;
    ExtraDialogue(ndim, oldSizes, extra, full, err).run(show, accepted);
}

// ---------------------------------------------------------------------------

namespace {

// The sub-array sizes, entry count and ranging count from the positions.
bool smszCount(int ndim, std::span<const int> first, std::span<const int> last, Dims& sub, int& entries, int& ranging,
               ChRef err) {
    int nr = 0;
    for (int k = 0; k < MAXDIM; ++k) {
        sub[at(k)] = 1;
        if (k < ndim && first[at(k)] != last[at(k)]) {
            sub[at(k)] =
                static_cast<int>(std::clamp<std::int64_t>(std::int64_t{last[at(k)]} - first[at(k)] + 1, 0, INT4_MAX));
            ++nr;
        }
    }
    const std::int64_t product = entriesUpTo(sub, INT4_MAX);
    if (product > INT4_MAX) {
        raiseInternal(err, "E-Sub-array holds too many entries", "QVSMSZ");
        return false;
    }
    entries = static_cast<int>(product);
    ranging = std::max(nr, 1);
    return true;
}

bool smszTable(int ndim, std::span<const int> sizes, std::span<const int> first, std::span<const int> last,
               const Dims& sub, int entries, ChView purpose, ChRef err, Talk& tk) {
    constexpr ChView me = "QVSMSZ";
    Chars<40> text;
    ChView shown;
    if (!sizeText(ndim, sizes, text, shown, err, me) || !tk.say("\\nMATRIX SIZE IS: %s", shown, 0) ||
        !tk.say("DIM ! SIZE ! POSITIONS TO %s", purpose, 0) || !tk.say("----!------!---------------------------"))
        return false;
    for (int k = 0; k < ndim; ++k) {
        std::string row = "  ";
        put(row, k + 1, 1);
        row += "  ! ";
        put(row, sizes[at(k)], 4);
        row += " ! ";
        if (first[at(k)] == last[at(k)]) {
            row += "HELD AT ";
            put(row, first[at(k)], 4);
        } else {
            row += "RANGING ";
            put(row, first[at(k)], 4);
            row += " --> ";
            put(row, last[at(k)], 4);
        }
        if (!tk.say("%s", ChView(row), 0)) return false;
    }
    return sizeText(ndim, sub, text, shown, err, me) && tk.say("\\nSUB-ARRAY SIZE IS: %s", shown, 0) &&
           tk.say("\\n(and holds %i entries to %s).", "\\x", entries, 0, purpose);
}

// A sub-array: entries "d i j", the positions i to j of dimension d.  The
// entry count and the ranging count follow every accepted entry.
class SubArrayDialogue final : public TableDialogue {
public:
    SubArrayDialogue(int ndim, std::span<const int> sizes, std::span<int> first, std::span<int> last, int& entries,
                     int& ranging, ChView purpose, bool full, ChRef err)
        : TableDialogue(ndim, "QVSMSZ", "\\n Input ignored", err),
          sizes_(sizes),
          first_(first),
          last_(last),
          entries_(entries),
          ranging_(ranging),
          purpose_(purpose),
          full_(full) {
        sub_.fill(1);
    }

private:
    bool writeTable() override { return smszTable(ndim_, sizes_, first_, last_, sub_, entries_, purpose_, err_, tk_); }

    bool prompt() override {
        if (!full_) return tk_.say("\\n d i j,   'end',   'default',   'abort'   :");
        return tk_.say("\\n To select entries i to j in dim 'd' . %s", "ENTER:  d i j (integers)", 0) &&
               tk_.say(" To END selection  . . . . . . . . . . ENTER:  'end'") &&
               tk_.say(" To return to DEFAULT selection. . . . %s", "ENTER:  'default'", 0) &&
               tk_.say(" To ABORT selection of sub-array . . . ENTER:  'abort'");
    }

    Step takeEntries() override {
        for (;;) {
            int d = 0, i = 0, j = 0;
            Step s = dimension(d);
            if (s == Step::Go) s = firstPosition(d, i);
            if (s == Step::Go) s = lastPosition(d, i, j);
            if (s != Step::Go) return s;
            first_[at(d - 1)] = i;
            last_[at(d - 1)] = j;
            if (!smszCount(ndim_, first_, last_, sub_, entries_, ranging_, err_)) return Step::Failed;
        }
    }

    Step firstPosition(int d, int& i) {
        const Step s = number(i);
        const int size = sizes_[at(d - 1)];
        if (s != Step::Go || (i >= 1 && i <= size)) return s;
        return refusal(
            tk_.say(" Your input of %i as the first position ", "of subarray in dimension %i is invalid.", i, d) &&
            tk_.say(" It must be between 1 and %i.", " ", size));
    }

    Step lastPosition(int d, int i, int& j) {
        const Step s = number(j);
        const int size = sizes_[at(d - 1)];
        if (s != Step::Go || (j >= i && j <= size)) return s;
        return refusal(
            tk_.say(" Your input of %i as the last position ", "of subarray in dimension %i is invalid.", j, d) &&
            tk_.say(" It must be between %i and %i.", "\\x", i, size));
    }

    void restoreDefault() override {
        std::fill_n(first_.begin(), MAXDIM, 1);
        std::fill_n(last_.begin(), MAXDIM, 1);
        sub_.fill(1);
        entries_ = 1;
        ranging_ = 1;
    }

    const std::span<const int> sizes_;
    const std::span<int> first_, last_;
    int& entries_;
    int& ranging_;
    const ChView purpose_;
    const bool full_;
    Dims sub_{};
};

}  // namespace

void QVSMSZ(int lmdim, int ndim, std::span<const int> sizes, bool show, std::span<int> first, std::span<int> last,
            int& entries, int& ranging, bool& accepted, ChView purpose, ChRef err) {
    constexpr ChView me = "QVSMSZ";
    if (!tableArgsOk(lmdim, ndim, err, me)) return;
    if (!holds(sizes.size(), lmdim, err, me) || !holds(first.size(), lmdim, err, me) ||
        !holds(last.size(), lmdim, err, me))
        return;
    bool full = false;
    QVFPRT(full, err);
    if (passOn(err, me)) return;
    SubArrayDialogue(ndim, sizes, first, last, entries, ranging, purpose.trimmed(), full, err).run(show, accepted);
}

// ---------------------------------------------------------------------------

namespace {

constexpr ChView P7R = "QVSP7R";

bool positionArgsOk(int unit, int posLength, int numdim, std::span<const int> lower, std::span<const int> upper,
                    std::span<const int> pos, float value, ChView mode, ChRef err) {
    if (numdim < 1 || numdim > posLength || numdim > MAXDIM) {
        raise(err, "E-Invalid NUMDIM value", P7R);
        return false;
    }
    if (value != 0.0f && value != -1.0f) {
        raise(err, "E-Invalid VALUE value", P7R);
        return false;
    }
    if (!mode.sameAs("f") && !mode.sameAs("o")) {
        raise(err, "E-Invalid MODE value", P7R);
        return false;
    }
    if (unit < 0) {
        raise(err, "E-Invalid UNIT value", P7R);
        return false;
    }
    if (!holds(lower.size(), posLength, err, P7R) || !holds(upper.size(), posLength, err, P7R) ||
        !holds(pos.size(), posLength, err, P7R))
        return false;
    for (int k = 0; k < numdim; ++k) {
        TSTLEI(lower[at(k)], upper[at(k)], "E 1 110", err);
        if (isErr(err)) {
            PERETM(P7R, err);
            return false;
        }
    }
    return true;
}

// How one answer came out.  Closed: the end of the input, or the closing
// word; Failed: err is set (or a message could not be written).
enum class Answer { Read, Refused, Closed, Failed };

// One position, and optionally one value, from the dialogue source or from a
// text file.  A file gets no second chance: its refusal goes back to the
// caller as status 2, since only the caller knows what the file was for.
class PositionDialogue {
public:
    PositionDialogue(int unit, int numdim, std::span<const int> lower, std::span<const int> upper, std::span<int> pos,
                     bool wantValue, bool closable, int& status, ChRef err)
        : unit_(unit),
          numdim_(numdim),
          lower_(lower),
          upper_(upper),
          pos_(pos),
          wantValue_(wantValue),
          closable_(closable),
          status_(status),
          err_(err),
          tk_(err, P7R) {}
    PositionDialogue(const PositionDialogue&) = delete;
    PositionDialogue& operator=(const PositionDialogue&) = delete;

    void run(int posLength, bool echo, float& value) {
        for (;;) {
            status_ = 0;
            std::fill_n(pos_.begin(), posLength, 1);
            float v = 0.0f;
            Answer a = readAnswer(v);
            if (a == Answer::Read)
                a = checkBounds();
            else if (a == Answer::Refused && !reportBadAnswer())
                a = Answer::Failed;
            if (a == Answer::Failed) return;
            if (a == Answer::Closed) return endOfInput();
            if (a == Answer::Read) return accept(v, echo, value);
            if (!askAgain(err_, P7R)) return;
            if (unit_ != 0) {
                status_ = 2;
                return;
            }
            if (!askToRetype()) return;
        }
    }

private:
    // Reads the next line; false at the end of the input or on an error
    // (err set) or a failed file read (ios above 0).  A file's lines follow
    // the comment rule of every text data file, as the dialogue source's do:
    // a comment is dropped and a line that is only a comment is passed over.
    bool readLine() {
        if (unit_ == 0) {
            QVINCS(line_, err_);
            if (passOn(err_, P7R)) return false;
        } else {
            for (int kept = 0; kept == 0;) {
                ios_ = plat::readLine(unit_, record_);
                if (ios_ != 0) return false;
                line_ = ChView(record_);
                QVCMNT(line_, kept, err_);
            }
        }
        words_.restart();
        return true;
    }

    Answer nextLine() {
        if (readLine()) return Answer::Read;
        if (isErr(err_)) return Answer::Failed;
        return ios_ < 0 ? Answer::Closed : Answer::Refused;
    }

    // The position words, then the value word when one is wanted; words
    // beyond them are not looked at.  A line that ends too early is continued
    // on the next one.
    Answer readAnswer(float& v) {
        Answer a = nextLine();
        for (int got = 0; a == Answer::Read && got < expected();) {
            ChView w;
            if (!words_.next(w, err_, P7R)) {
                if (isErr(err_)) return Answer::Failed;
                if (unit_ == 0 && !tk_.say(" More input needed >")) return Answer::Failed;
                a = nextLine();
                continue;
            }
            if (got == 0 && closable_ && (sameWord(w, "0") || sameWord(w, "end"))) return Answer::Closed;
            a = got < numdim_ ? readPositionWord(w, got) : (readRealWord(w, v) ? Answer::Read : Answer::Refused);
            ++got;
        }
        return a;
    }

    int expected() const { return numdim_ + (wantValue_ ? 1 : 0); }

    Answer readPositionWord(ChView w, int k) {
        bool ok = false;
        int p = 0;
        QVCTIP(w, ok, p, err_);
        if (passOn(err_, P7R)) return Answer::Failed;
        if (!ok) return Answer::Refused;
        pos_[at(k)] = p;
        return Answer::Read;
    }

    // A file's message carries the status of its last read, so that a read
    // error can be told from a bad word (status 0).
    bool reportBadAnswer() {
        return unit_ == 0 ? tk_.say("\\n Error reading your input.")
                          : tk_.say(" Error reading input from file.", "\\n  (IOSTAT value is %i.)", ios_, 0);
    }

    // Only the first position outside its bounds is reported.
    Answer checkBounds() {
        for (int k = 0; k < numdim_; ++k) {
            const int p = pos_[at(k)];
            if (p < lower_[at(k)])
                return refusal(tk_.say("\\n Your input %i for dimension %i ", "is lower than expected.", p, k + 1) &&
                               tk_.say("\\n  It must be at least %i.", " ", lower_[at(k)]));
            if (p > upper_[at(k)])
                return refusal(tk_.say("\\n Your input %i for dimension %i ", "is greater than expected.", p, k + 1) &&
                               tk_.say("\\n  It must be no more than %i.", " ", upper_[at(k)]));
        }
        return Answer::Read;
    }

    static Answer refusal(bool said) { return said ? Answer::Refused : Answer::Failed; }

    void endOfInput() {
        status_ = 1;
        pos_[0] = 0;
    }

    void accept(float v, bool echo, float& value) {
        if (!wantValue_) return;
        value = v;
        if (!echo) return;
        Dims ones{};
        ones.fill(1);
        Chars<40> text;
        int len = 0;
        QVCPSZ(numdim_, pos_, ones, text, len, err_);
        if (passOn(err_, P7R)) return;
        tk_.real(" Value of %r at array position %s.", text.sub(0, at(len)), value);
    }

    bool askToRetype() {
        return tk_.say(" Please re-input %i integers for %s",
                       wantValue_ ? ChView("the array position and one real value.") : ChView("the array position."),
                       numdim_);
    }

    const int unit_;
    const int numdim_;
    const std::span<const int> lower_, upper_;
    const std::span<int> pos_;
    const bool wantValue_, closable_;
    int& status_;
    ChRef err_;
    Talk tk_;
    Chars<132> line_;
    Words words_{line_};
    std::string record_;
    int ios_ = 0;
};

}  // namespace

void QVSP7R(int unit, bool echo, int posLength, int numdim, std::span<const int> lower, std::span<const int> upper,
            std::span<int> pos, float& value, int& status, ChView mode, ChRef err) {
    if (!positionArgsOk(unit, posLength, numdim, lower, upper, pos, value, mode, err)) return;
    PositionDialogue dialogue(unit, numdim, lower, upper, pos, value == 0.0f, mode.sameAs("f"), status, err);
    dialogue.run(posLength, echo, value);
}

// ---------------------------------------------------------------------------

void QVSPIE(int lowRow, int lowCol, int highRow, int highCol, int& row, int& col, int& value, ChRef err) {
    constexpr ChView me = "QVSPIE";
    TSTLEI(lowRow, highRow, "E 1 110", err);
    if (!isErr(err)) TSTLEI(lowCol, highCol, "E 1 120", err);
    if (isErr(err)) {
        PERETM(me, err);
        return;
    }
    Talk tk(err, me);
    for (;;) {
        std::array<int, 3> v{};
        QVINIA(3, v, 1, 3, 1, err);
        if (passOn(err, me)) return;
        row = v[0];
        col = v[1];
        value = v[2];
        bool said = true;
        if (row < lowRow)
            said =
                tk.say("\\n Your first input %i is lower than expected.", "\\n  It must be at least %i.", row, lowRow);
        else if (row > highRow)
            said = tk.say("\\n Your first input %i is larger than expected.", "\\n  It must not be more than %i.", row,
                          highRow);
        else if (col < lowCol)
            said =
                tk.say("\\n Your second input %i is lower than expected.", "\\n  It must be at least %i.", col, lowCol);
        else if (col > highCol)
            said = tk.say("\\n Your second input %i is larger than expected.", "\\n  It must not be more than %i.", col,
                          highCol);
        else
            return;
        if (!said || !askAgain(err, me)) return;
        if (!tk.say("\\n Please input row, column and value again.", "\\n   (Row between %i and %i.)", lowRow,
                    highRow) ||
            !tk.say("   (Column between %i and %i.)", "\\x", lowCol, highCol))
            return;
    }
}

// ---------------------------------------------------------------------------

namespace {

// Offsets of the array's dimensions (dimension 1 varying fastest).  A
// stride beyond the array is held at n + 1: no position > 1 may use it.
struct Layout {
    std::int64_t n = 0;
    int numdim = 0;
    std::array<std::int64_t, MAXDIM> stride{};

    Layout(std::int64_t count, int nd, std::span<const int> sizes) : n(count), numdim(nd) {
        // The dimensions past the array's count as size 1.
        std::array<int, MAXDIM> dims = ALL_ONES;
        for (int k = 0; k < std::min(numdim, MAXDIM); ++k) dims[at(k)] = std::max(sizes[at(k)], 0);
        entryStrides(dims, n, stride);
    }
    // The 0-based array index of a position; false when the position lies
    // outside its dimensions or the array.
    bool index(const Dims& pos, std::span<const int> sizes, std::int64_t& idx) const {
        idx = 0;
        for (int k = 0; k < MAXDIM; ++k) {
            const int p = pos[at(k)];
            if (k >= numdim ? p != 1 : (p < 1 || p > sizes[at(k)])) return false;
            const std::int64_t step = std::int64_t{p - 1};
            if (step > 0 && (stride[at(k)] > n || step > (n - idx) / stride[at(k)])) return false;
            idx += step * stride[at(k)];
        }
        return idx < n;
    }
};

// The part of the array that QVBD7D copies from: per dimension the selected
// count and the first and last selected position.
struct Selection {
    int numdim;
    std::span<const int> sizes, nsels, sbst, sbend;
};

// Where the runs go: bndels (declared with vectorLength entries) from
// position bndsta on; neither run is longer than blockLength.
struct RunPlace {
    std::span<float> bndels;
    int bndsta, vectorLength, blockLength;
};

// The leading run starts at the selection's start and steps along
// dimension f; the trailing run ends at the selection's end and steps along
// dimension l (0-based: the first and last ranging dimensions, the first
// when none ranges).
struct Runs {
    int f = 0, l = 0;
    std::int64_t nFirst = 0, nLast = 0;
    Dims start{}, firstStop{}, lastBegin{}, stop{};
};

constexpr ChView BD7D = "QVBD7D";

// Every array argument holds the length its call declares.
bool boundaryArgsHeld(int lmdim, const Selection& sel, std::span<int> lastStart, std::span<int> firstEnd,
                      const RunPlace& place, ChRef err) {
    if (!lmdimIsMaxdim(lmdim, err, BD7D)) return false;
    for (const std::size_t have :
         {sel.sizes.size(), sel.nsels.size(), sel.sbst.size(), sel.sbend.size(), lastStart.size(), firstEnd.size()})
        if (!holds(have, lmdim, err, BD7D)) return false;
    return holds(place.bndels.size(), place.vectorLength, err, BD7D);
}

// Each dimension's selection lies inside its size.
bool selectionValid(int lmdim, const Selection& sel, ChRef err) {
    if (sel.numdim < 1 || sel.numdim > lmdim) {
        raise(err, "E-Invalid NUMDIM value", BD7D);
        return false;
    }
    for (int k = 0; k < sel.numdim; ++k) {
        const int size = sel.sizes[at(k)];
        const int count = sel.nsels[at(k)], first = sel.sbst[at(k)], last = sel.sbend[at(k)];
        if (count < 1 || count > size) {
            raise(err, "E-Invalid NSELS value", BD7D);
            return false;
        }
        if (first < 1 || first > size || first > last) {
            raise(err, "E-Invalid SBST value", BD7D);
            return false;
        }
        if (last < 1 || last > size) {
            raise(err, "E-Invalid SBEND value", BD7D);
            return false;
        }
    }
    return true;
}

bool placeValid(const RunPlace& place, ChRef err) {
    if (place.bndsta < 1 || place.bndsta > place.vectorLength) {
        raise(err, "E-Invalid BNDSTA value", BD7D);
        return false;
    }
    if (place.blockLength < 1) {
        raiseInternal(err, "E-Invalid variable value", BD7D);
        return false;
    }
    return true;
}

// The selected total, held below 2**62 (only its comparison with the
// block counts matters).
std::int64_t selectedTotal(std::span<const int> nsels) {
    constexpr std::int64_t CAP = std::int64_t{1} << 62;
    std::int64_t total = 1;
    for (int k = 0; k < MAXDIM; ++k) {
        const std::int64_t m = nsels[at(k)];
        total = m <= 0 ? 0 : (total > CAP / m ? CAP : total * m);
    }
    return total;
}

// The dimensions the runs step along and their lengths: the leading run
// ends within its dimension, the trailing run takes what it leaves.
Runs runLengths(const Selection& sel, int blockLength) {
    Runs r;
    int f = -1;
    for (int k = 0; k < sel.numdim; ++k)
        if (sel.nsels[at(k)] > 1) {
            if (f < 0) f = k;
            r.l = k;
        }
    r.f = f < 0 ? 0 : f;
    const std::int64_t total = selectedTotal(sel.nsels);
    const std::int64_t alongFirst = sel.nsels[at(r.f)];
    r.nFirst = std::max<std::int64_t>(0, std::min({std::int64_t{blockLength}, total, alongFirst}));
    if (total > r.nFirst) {
        const std::int64_t along = r.f == r.l ? sel.nsels[at(r.f)] - r.nFirst : sel.nsels[at(r.l)];
        r.nLast = std::max<std::int64_t>(0, std::min({std::int64_t{blockLength}, total - r.nFirst, along}));
    }
    return r;
}

bool runsFit(const Runs& r, const RunPlace& place, ChRef err) {
    if (place.bndsta - 1 + 2 * r.nFirst > place.vectorLength) {
        raise(err, "E-Size of BNDELS too small", BD7D);
        return false;
    }
    // The trailing run can be longer than the leading one.
    if (place.bndsta - 1 + r.nFirst + r.nLast > place.vectorLength) {
        raiseInternal(err, "E-Size of BNDELS too small", BD7D);
        return false;
    }
    return true;
}

// The positions where each run begins and ends.
void placeRuns(const Selection& sel, Runs& r) {
    std::copy_n(sel.sbst.begin(), MAXDIM, r.start.begin());
    std::copy_n(sel.sbend.begin(), MAXDIM, r.stop.begin());
    r.firstStop = r.start;
    r.firstStop[at(r.f)] = static_cast<int>(r.start[at(r.f)] + r.nFirst - 1);
    r.lastBegin = r.stop;
    if (r.nLast > 0) r.lastBegin[at(r.l)] = static_cast<int>(r.stop[at(r.l)] - r.nLast + 1);
}

// Both runs into bndels, the trailing one after the leading one.  Both ends
// of each run must lie inside the array; the positions between them then do
// too.
bool copyRuns(std::span<const float> array, const Selection& sel, const Runs& r, const RunPlace& place, ChRef err) {
    const Layout lay(static_cast<std::int64_t>(array.size()), sel.numdim, sel.sizes);
    std::int64_t i0 = 0, i1 = 0, j0 = 0, j1 = 0;
    const bool inside =
        (r.nFirst == 0 || (lay.index(r.start, sel.sizes, i0) && lay.index(r.firstStop, sel.sizes, i1))) &&
        (r.nLast == 0 || (lay.index(r.lastBegin, sel.sizes, j0) && lay.index(r.stop, sel.sizes, j1)));
    if (!inside) {
        raiseInternal(err, "E-Position outside the array", BD7D);
        return false;
    }
    float* out = place.bndels.data() + (place.bndsta - 1);
    for (std::int64_t k = 0; k < r.nFirst; ++k) *out++ = array[static_cast<std::size_t>(i0 + k * lay.stride[at(r.f)])];
    for (std::int64_t k = 0; k < r.nLast; ++k) *out++ = array[static_cast<std::size_t>(j0 + k * lay.stride[at(r.l)])];
    return true;
}

}  // namespace

void QVBD7D(int lmdim, std::span<const float> array, int numdim, std::span<const int> sizes, std::span<const int> nsels,
            std::span<const int> sbst, std::span<const int> sbend, int blockLength, int vectorLength,
            std::span<float> bndels, int bndsta, std::span<int> lastStart, std::span<int> firstEnd, int& firstCount,
            int& lastCount, ChRef err) {
    const Selection sel{numdim, sizes, nsels, sbst, sbend};
    const RunPlace place{bndels, bndsta, vectorLength, blockLength};
    if (!boundaryArgsHeld(lmdim, sel, lastStart, firstEnd, place, err) || !selectionValid(lmdim, sel, err) ||
        !placeValid(place, err))
        return;
    Runs runs = runLengths(sel, blockLength);
    if (!runsFit(runs, place, err)) return;
    placeRuns(sel, runs);
    if (!copyRuns(array, sel, runs, place, err)) return;
    std::copy(runs.firstStop.begin(), runs.firstStop.end(), firstEnd.begin());
    std::copy(runs.lastBegin.begin(), runs.lastBegin.end(), lastStart.begin());
    firstCount = static_cast<int>(runs.nFirst);
    lastCount = static_cast<int>(runs.nLast);
}

}  // namespace zv
