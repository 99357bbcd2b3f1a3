#include "runctl/formatter.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/numedit.h"
#include "runctl/constants.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/lineout.h"
#include "runctl/numtext.h"
#include "runctl/runend.h"
#include "runctl/textutil.h"
#include "runctl/unitpool.h"

namespace zv {

namespace {

constexpr std::size_t WORK = 1000;

// What starts each further line of a comment that the width breaks: a
// reader of text data files skips a line from its first "!" on.
constexpr std::string_view COMMENT_MARK = " !";
// Below this width a broken comment line would hold hardly more than its
// mark; such a line is broken as any other.
constexpr std::size_t NARROWEST_COMMENT = 10;

// One pass of the formatter over the message: the line being assembled and
// the bookkeeping of the text codes.
class Pass {
public:
    // comment: the message is made of comment lines (below).
    Pass(char act, int unit, bool terminal, int width, bool comment, ChRef err)
        : act_(act), unit_(unit), width_(static_cast<std::size_t>(width)), space_(terminal ? 'x' : 'a'),
          comment_(comment && width_ >= NARROWEST_COMMENT), err_(err) {
        line_.reserve(WORK);
    }

    // Returns false when the pass ended with an error (already reported).
    bool run(const ChView (&texts)[3], const ChView (&strs)[3], const int (&ints)[2], const float (&reals)[2]) {
        for (ChView t : texts) {
            if (t.size() == 0) return messageError("E - Error in format message");
            std::size_t i = 0;
            while (i < t.size()) {
                char c = t[i];
                if (c == '\\') {
                    if (i + 1 >= t.size()) return messageError("E Missing escape character");
                    char e = t[i + 1];
                    i += 2;
                    if (!escape(e)) return false;
                } else if (c == '%') {
                    if (i + 1 >= t.size()) return messageError("E Missing percent character");
                    char v = t[i + 1];
                    i += 2;
                    if (!value(v, strs, ints, reals)) return false;
                } else {
                    std::size_t j = i;
                    while (j < t.size() && t[j] != '\\' && t[j] != '%') ++j;
                    if (!add(t.sub(i, j - i))) return false;
                    i = j;
                }
            }
        }
        // End of the pass.
        if (!line_.empty()) return emit(ChView(line_));
        if (newline_ || noEscape_) return emit(" ");
        return true;
    }

private:
    bool escape(char e) {
        if (e != 'x' && e != 'b') noEscape_ = false;
        switch (e) {
            case 'n': {
                bool ok = line_.empty() ? emit(" ") : emit(ChView(line_));
                if (!ok) return false;
                newLine(false);
                newline_ = true;
                return true;
            }
            case 'f': {
                if (!line_.empty() && !emit(ChView(line_))) return false;
                newLine(false);
                int ff = 12;
                QVBNF1("ff", ff, err_);
                if (isErr(err_)) return callError();
                char fc = static_cast<char>(ff);
                QVTOW(ChView(&act_, 1), unit_, "a", ChView(&fc, 1), err_);
                if (isErr(err_)) return callError();
                newline_ = false;
                return true;
            }
            case 't': {
                int tab = 9;
                QVBNF1("tab", tab, err_);
                if (isErr(err_)) return callError();
                char tc = static_cast<char>(tab);
                return add(ChView(&tc, 1));
            }
            case 'b':
                mark_ = fresh_ ? 0 : line_.size();
                return true;
            case '\\':
                return add("\\");
            case '%':
                return add("%");
            case 'x':
                return true;
            default:
                return messageError("E Error in escape character");
        }
    }

    bool value(char v, const ChView (&strs)[3], const int (&ints)[2], const float (&reals)[2]) {
        switch (v) {
            case 's':
            case 't': {
                if (nextStr_ >= 3) return messageError("E -Too many character strings");
                ChView s = strs[nextStr_++];
                if (v == 's') return add(s);
                int n = 0;
                LENNB(s, n);
                return add(s.sub(0, static_cast<std::size_t>(n)));
            }
            case 'i': {
                if (nextInt_ >= 2) return messageError("E - Too many integer strings");
                Chars<12> digits;
                int n = 0;
                QVAITC(ints[nextInt_++], digits, n, err_);
                if (isErr(err_)) return callError();
                return add(digits.sub(0, static_cast<std::size_t>(n)));
            }
            case 'r': {
                if (nextReal_ >= 2) return messageError("E - Too many real strings");
                char field[plat::G15_WIDTH];
                plat::editG15(reals[nextReal_++], field);
                ChView f(field, sizeof field);
                std::size_t a = 0;
                while (a < f.size() && f[a] == ' ') ++a;
                return add(f.sub(a).trimmed());
            }
            default:
                return messageError("E - Error in percent character");
        }
    }

    // Adds a piece to the line, writing lines as the width demands.
    bool add(ChView piece) {
        newline_ = false;
        if (fits(piece.sv())) {
            append(piece.sv());
            return true;
        }
        if (mark_ > 0) {
            if (!emit(ChView(line_.data(), mark_))) return false;
            const std::string rest = line_.substr(mark_);
            newLine(true);
            append(rest);
            if (fits(piece.sv())) {
                append(piece.sv());
                return true;
            }
        }
        if (holdsText()) {
            if (!emit(ChView(line_))) return false;
            newLine(true);
        }
        mark_ = 0;
        // A piece wider than the rest of a line: cut it at its last blank in
        // the second half of each line, else hard at the width.
        std::string_view rest = piece.sv();
        while (!fits(rest)) {
            const std::size_t room = width_ - line_.size() - gap(rest);
            std::size_t cut = room - 1;
            for (std::size_t k = room - 1, lo = room / 2 > 0 ? room / 2 - 1 : 0; k + 1 > lo; --k) {
                if (rest[k] == ' ') {
                    cut = k;
                    break;
                }
            }
            append(rest.substr(0, cut + 1));
            if (!emit(ChView(line_))) return false;
            newLine(true);
            rest.remove_prefix(cut + 1);
        }
        append(rest);
        return true;
    }

    // Starts a new line: after a line end of the message an empty one; after
    // a break that the width forced, in a comment the comment mark, so that
    // the comment goes on as a comment.
    void newLine(bool broken) {
        fresh_ = broken && comment_;
        line_.assign(fresh_ ? COMMENT_MARK : "");
        mark_ = 0;
    }

    // The blank between a fresh mark and text that does not start with one.
    std::size_t gap(std::string_view text) const { return fresh_ && !text.empty() && text[0] != ' ' ? 1 : 0; }
    bool fits(std::string_view text) const { return line_.size() + gap(text) + text.size() <= width_; }
    bool holdsText() const { return !fresh_ && !line_.empty(); }

    void append(std::string_view text) {
        if (text.empty()) return;
        if (gap(text) > 0) line_ += ' ';
        fresh_ = false;
        line_.append(text);
    }

    bool emit(ChView line) {
        QVTOW(ChView(&act_, 1), unit_, ChView(&space_, 1), line, err_);
        if (isErr(err_)) return callError();
        return true;
    }

    // The line assembled so far, on an error exit.
    void flushPartial() {
        if (!line_.empty())
            QVTOL(ChView(&act_, 1), unit_, ChView(&space_, 1), ChView(line_));
        else if (newline_)
            QVTOL(ChView(&act_, 1), unit_, ChView(&space_, 1), " ");
    }

    bool messageError(ChView text) {
        err_ = text;
        flushPartial();
        QVIERR(0, err_);
        PERETM("QVTOG", err_);
        return false;
    }

    bool callError() {
        flushPartial();
        PERET("QVTOG");
        return false;
    }

    char act_;
    int unit_;
    std::size_t width_;
    char space_;
    bool comment_;
    ChRef err_;
    std::string line_;
    bool fresh_ = false;  // line_ holds the comment mark of a broken line alone
    std::size_t mark_ = 0;
    int nextStr_ = 0, nextInt_ = 0, nextReal_ = 0;
    bool newline_ = false;
    bool noEscape_ = true;
};

// QVTOG, for comment lines when `comment` is set.
void formatMessage(bool comment, ChView dest, int unit, const ChView (&texts)[3], const ChView (&strs)[3],
                   const int (&ints)[2], const float (&reals)[2], ChRef err) {
    if (isErr(err)) {
        QVTOL("t", 0, "x", " ");
        QVTOL("t", 0, "x", "(Stopping because QVTOG called in a fatal error situation.)");
        QVTOL("t", 0, "x", err);
        QVENDR("E-Fatal error at start of QVTOG");
    }
    const char d = dest.size() > 0 ? dest[0] : ' ';
    const bool terminalOnly = d == 't' || (d == 'u' && unit == 0);
    int width = 0;
    if (!terminalOnly) {
        width = unitLineWidth(unit, err);
        if (!isErr(err) && width <= 0) err = "E Output width not positive integer";
        if (isErr(err)) {
            PERET("QVTOG");
            return;
        }
    }
    if (terminalOnly || d == 'b') {
        Pass term('t', 0, true, 79, comment, err);
        if (!term.run(texts, strs, ints, reals)) return;
    }
    if (!terminalOnly) {
        Pass file(d == 'b' ? 'f' : d, unit, false, width, comment, err);
        file.run(texts, strs, ints, reals);
    }
}

}  // namespace

void QVTOG(ChView dest, int unit, ChView t1, ChView t2, ChView t3, ChView s1, ChView s2, ChView s3, int i1, int i2,
           float r1, float r2, ChRef err) {
    formatMessage(false, dest, unit, {t1, t2, t3}, {s1, s2, s3}, {i1, i2}, {r1, r2}, err);
}

void writeComment(ChView dest, int unit, ChView t1, ChView t2, ChView t3, ChView s1, ChView s2, ChView s3,
                  ChRef err) {
    formatMessage(true, dest, unit, {t1, t2, t3}, {s1, s2, s3}, {0, 0}, {0.0f, 0.0f}, err);
}

void QVTO(ChView text, ChRef err) {
    QVTOG("t", 0, text, "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
    passOn(err, "QVTO");
}

void QVTO1(ChView text, ChView s, int i, ChRef err) {
    QVTOG("t", 0, text, "\\x", "\\x", s, " ", " ", i, 0, 0.0f, 0.0f, err);
    passOn(err, "QVTO1");
}

void QVTO2(ChView t1, ChView t2, ChView s1, ChView s2, int i1, int i2, ChRef err) {
    QVTOG("t", 0, t1, t2, "\\x", s1, s2, " ", i1, i2, 0.0f, 0.0f, err);
    passOn(err, "QVTO2");
}

void QVTOAC(ChView dest, int unit, int nlines, ChListView lines, int first, int count, ChRef err) {
    TSTLEI(0, count, "E 1 110", err);
    if (!isErr(err)) TSTLEI(1, first, "E 1 120", err);
    if (!isErr(err)) {
        const long long last = static_cast<long long>(first) + count - 1;
        const int held = std::min(nlines, static_cast<int>(lines.count()));
        TSTLEI(static_cast<int>(std::min<long long>(last, INT_MAX)), held, "E 1 130", err);
    }
    if (isErr(err)) {
        PERETM("QVTOAC", err);
        return;
    }
    for (int k = 0; k < count; ++k) {
        QVTOG(dest, unit, "%t", "\\x", "\\x", lines[static_cast<std::size_t>(first - 1 + k)], " ", " ", 0, 0, 0.0f,
              0.0f, err);
        if (passOn(err, "QVTOAC")) return;
    }
}

}  // namespace zv
