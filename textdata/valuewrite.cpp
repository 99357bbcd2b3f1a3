#include "textdata/valuewrite.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/numedit.h"
#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/lineout.h"
#include "runctl/maxdim.h"
#include "runctl/numtext.h"
#include "textdata/placetext.h"

namespace zv {

namespace {

constexpr std::size_t LINE = 80;      // the value-line and label-line buffers
constexpr int FIELD = 16;             // a value field and the blank after it
constexpr std::size_t TERMINAL = 79;  // the widest terminal line of the formatter

// A line buffer with one leading blank: data() + 1 is the line as built,
// data() the same line as written to a file.
class LineBuf {
public:
    LineBuf() { clear(); }
    void clear() { std::memset(buf_, ' ', sizeof buf_); }
    char* line() { return buf_ + 1; }
    // 1-based columns of the line as built.
    ChRef cols(std::size_t from, std::size_t to) { return ChRef(buf_ + from, to - from + 1); }
    ChView asBuilt() const { return ChView(buf_ + 1, LINE).trimmed(); }
    ChView asFileLine() const { return ChView(buf_, LINE + 1).trimmed(); }

private:
    char buf_[LINE + 1];
};

// Writes finished lines to the terminal and the file.  A line that fits the
// destination's width goes straight to the line writer; that is exactly what
// the formatter does with "%t" and such a line.  Anything else (a unit whose
// width is unknown, a line too wide) goes through the formatter, which then
// reports the problem in its own words.
class LineSink {
public:
    LineSink(bool terminal, bool file, int unit) : terminal_(terminal), file_(file), unit_(unit) {
        if (file_) {
            ErrText probe;
            const int w = unitLineWidth(unit_, probe);
            width_ = isErr(probe) ? -1 : w;
        }
    }
    bool toTerminal() const { return terminal_; }
    bool toFile() const { return file_; }

    // The same line to the terminal ("x" spacing) or to the file (with its
    // added leading blank).
    void terminal(ChView line, ChRef err) {
        if (line.size() <= TERMINAL)
            QVTOW("t", 0, "x", line, err);
        else
            QVTOG("t", 0, "%t", "\\x", "\\x", line, " ", " ", 0, 0, 0.0f, 0.0f, err);
    }
    void file(ChView line, ChRef err) {
        if (width_ > 0 && line.size() <= static_cast<std::size_t>(width_))
            QVTOW("f", unit_, "a", line, err);
        else
            QVTOG("f", unit_, "%t", "\\x", "\\x", line, " ", " ", 0, 0, 0.0f, 0.0f, err);
    }

private:
    bool terminal_;
    bool file_;
    int unit_;
    int width_ = -1;
};

bool isK(ChListView kinds, int s) {
    const ChView k = kinds[static_cast<std::size_t>(s - 1)];
    return k.size() > 0 && k[0] == 'k';
}

// Plain digits of a non-negative number into a field.
void putNumber(int v, ChRef field, ChRef err) {
    int n = 0;
    QVPITC(v, field, n, err);
}

// The run must lie within the array.
bool checkRun(int dim, std::span<const float> values, int first, int count, int stride, ChRef err) {
    const std::int64_t room = std::min<std::int64_t>(dim, static_cast<std::int64_t>(values.size()));
    bool sound = count >= 0;
    if (sound && count > 0) {
        const std::int64_t last = std::int64_t{first} + std::int64_t{count - 1} * stride;
        sound = first >= 1 && first <= room && last >= 1 && last <= room;
    }
    if (!sound) raiseInternal(err, "E-Bad FIRST, COUNT or STRIDE", "QVOARE");
    return sound;
}

// What the labels and the note show: element names where the set has them,
// else numbers.
struct LabelPlan {
    bool lines = false;      // label lines above the value lines
    bool labelNames = false;
    bool noteName = false;
    std::int64_t offset = 0;  // label k of the run is element offset + k
};

// The element names used must lie within the caller's lists.
bool planLabels(int count, int p, bool names, bool always, int setno, int elemno, int labset, int setdim,
                ChListView kinds, std::span<const int> pointers, int elemdim, ChListView elements, LabelPlan& plan,
                ChRef err) {
    plan.lines = labset >= 1 && (count > p || always);
    if (setno < 0 || labset < 0) {
        raiseInternal(err, "E-Bad SETNO", "QVOARE");
        return false;
    }
    const int setRoom = static_cast<int>(
        std::min<std::size_t>({static_cast<std::size_t>(std::max(setdim, 0)), kinds.count(), pointers.size()}));
    const std::int64_t elemRoom =
        std::min<std::int64_t>(std::max(elemdim, 0), static_cast<std::int64_t>(elements.count()));
    if (names && (setno > setRoom || labset > setRoom)) {
        raiseInternal(err, "E-Bad SETNO", "QVOARE");
        return false;
    }
    plan.noteName = setno > 0 && names && isK(kinds, setno);
    if (plan.noteName) {
        const std::int64_t e = std::int64_t{pointers[static_cast<std::size_t>(setno - 1)]} - 1 + elemno;
        if (e < 1 || e > elemRoom) {
            raiseInternal(err, "E-Bad element position", "QVOARE");
            return false;
        }
    }
    plan.labelNames = labset > 0 && names && isK(kinds, labset);
    if (plan.labelNames) {
        plan.offset = std::int64_t{pointers[static_cast<std::size_t>(labset - 1)]} - 1;
        if (plan.lines && count > 0 && (plan.offset + 1 < 1 || plan.offset + count > elemRoom)) {
            raiseInternal(err, "E-Bad element position", "QVOARE");
            return false;
        }
    }
    return true;
}

// The note on the first line: which element of which set the run is.
struct Note {
    bool on = false;
    char tag = ' ';
    bool named = false;
    ChView name;  // the element's name when named
    int number = 0;
};

// The lines of one run, built and written one after the other.
class ValueLines {
public:
    ValueLines(LineSink& out, std::span<const float> values, int p, const LabelPlan& plan, ChView labtag,
               ChListView elements, const Note& note)
        : out_(out), values_(values), p_(p), plan_(plan), elements_(elements), note_(note),
          tag_(labtag.size() > 0 && labtag[0] != ' ' ? labtag.data() : nullptr) {}

    void write(int first, int count, int stride, bool labels, ChRef err) {
        const int lines = count == 0 ? 1 : (count - 1) / p_ + 1;
        std::int64_t pos = first - 1;  // 0-based entry of the next value
        std::int64_t offset = plan_.offset;
        for (int k = 0; k < lines; ++k) {
            const int n = std::min(p_, count - k * p_);
            if (plan_.lines && !labelLine(n, offset, err)) return;
            valueLine(n, pos, stride);
            if (k == 0 && note_.on && !addNote(n, err)) return;
            if (out_.toTerminal() && !emit<false>(k, err)) return;
            if (out_.toFile() && !emit<true>(k, err)) return;
            if (labels) offset += p_;
        }
    }

private:
    // The labels of elements offset + 1 .. offset + n: names, or numbers
    // centred over their values.
    bool labelLine(int n, std::int64_t offset, ChRef err) {
        static constexpr std::size_t labelCol[4] = {6, 21, 37, 53};
        label_.clear();
        if (tag_) {
            label_.cols(1, 4) = "!%?=";
            label_.line()[2] = *tag_;
        } else {
            label_.line()[0] = '!';
        }
        for (int i = 0; i < n; ++i) {
            ChRef field = label_.cols(labelCol[i], labelCol[i] + SET_NAME_LENGTH - 1);
            const std::int64_t e = offset + i + 1;
            if (plan_.labelNames) {
                field = elements_[static_cast<std::size_t>(e - 1)];
            } else {
                Chars<12> digits;
                putNumber(static_cast<int>(e), digits, err);
                if (!isErr(err)) QVPTCS("c", digits, field, err);
                if (passOn(err, "QVOARE")) return false;
            }
        }
        return true;
    }

    void valueLine(int n, std::int64_t& pos, int stride) {
        value_.clear();
        char* v = value_.line();
        for (int i = 0; i < n; ++i, pos += stride)
            plat::editG15(values_[static_cast<std::size_t>(pos)], v + std::size_t{FIELD} * i);
    }

    // The note after the first line's values: its tag, then the element.
    bool addNote(int n, ChRef err) {
        const std::size_t c = std::max<std::size_t>(std::size_t{FIELD} * n, 1);
        value_.cols(c, c + 4) = " !%?=";
        value_.line()[c + 2] = note_.tag;
        if (note_.named)
            QVPTCS("l", note_.name, value_.cols(c + 5, TERMINAL), err);
        else
            putNumber(note_.number, value_.cols(c + 5, LINE), err);
        return !passOn(err, "QVOARE");
    }

    // The line pair to one destination; a blank line before the first label
    // line.  On the file every line has a blank in front.
    template <bool File>
    bool emit(int k, ChRef err) {
        if (plan_.lines) {
            if (k == 0) put<File>(" ", err);
            if (!isErr(err)) put<File>(File ? label_.asFileLine() : label_.asBuilt(), err);
        }
        if (!isErr(err)) put<File>(File ? value_.asFileLine() : value_.asBuilt(), err);
        return !passOn(err, "QVOARE");
    }
    template <bool File>
    void put(ChView line, ChRef err) {
        if constexpr (File)
            out_.file(line, err);
        else
            out_.terminal(line, err);
    }

    LineSink& out_;
    std::span<const float> values_;
    int p_;
    const LabelPlan& plan_;
    ChListView elements_;
    const Note& note_;
    const char* tag_;
    LineBuf value_, label_;
};

}  // namespace

void QVOARE(ChView dest, int unit, int dim, std::span<const float> values, int first, int count, int stride,
            bool labels, bool names, bool always, ChView notetag, ChView labtag, int setno, int elemno, int labset,
            int setdim, ChListView kinds, std::span<const int> pointers, int elemdim, ChListView elements,
            ChRef err) {
    const char d = dest.size() > 0 ? dest[0] : ' ';
    if (d != 't' && d != 'f' && d != 'b' && d != 'u') {
        raiseInternal(err, "E-Unexpected DEST", "QVOARE");
        return;
    }
    if (!checkRun(dim, values, first, count, stride, err)) return;
    const int p = labels ? 4 : 5;
    LabelPlan plan;
    if (labels && !planLabels(count, p, names, always, setno, elemno, labset, setdim, kinds, pointers, elemdim,
                              elements, plan, err))
        return;
    Note note;
    note.on = labels && setno > 0;
    if (note.on) {
        note.tag = notetag.size() > 0 ? notetag[0] : ' ';
        note.named = plan.noteName;
        note.number = elemno;
        if (note.named) {
            const auto e = static_cast<std::size_t>(pointers[static_cast<std::size_t>(setno - 1)] - 1 + elemno);
            note.name = elements[e - 1];
        }
    }
    LineSink out(d == 't' || d == 'b' || (d == 'u' && unit == 0), d == 'f' || d == 'b' || (d == 'u' && unit != 0),
                 unit);
    ValueLines lines(out, values, p, plan, labtag, elements, note);
    lines.write(first, count, stride, labels, err);
}

void QVTOAR(ChView dest, int unit, int dim, std::span<const float> values, int first, int count, int stride,
            ChRef err) {
    QVOARE(dest, unit, dim, values, first, count, stride, false, false, false, " ", " ", 0, 0, 0, 0,
           ChListView(nullptr, 0, 0), {}, 0, ChListView(nullptr, 0, 0), err);
    passOn(err, "QVTOAR");
}

}  // namespace zv
