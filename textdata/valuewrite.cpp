#include "textdata/valuewrite.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/numedit.h"
#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/lineout.h"
#include "runctl/numtext.h"
#include "textdata/placetext.h"

namespace zv {

namespace {

constexpr std::size_t LINE = 80;      // the value-line and label-line buffers
constexpr int FIELD = 16;             // a value field and the blank after it
constexpr std::size_t LABEL = 12;     // one label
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
    // The run must lie within the array.
    const std::int64_t room = std::min<std::int64_t>(dim, static_cast<std::int64_t>(values.size()));
    if (count < 0) {
        raiseInternal(err, "E-Bad FIRST, COUNT or STRIDE", "QVOARE");
        return;
    }
    if (count > 0) {
        const std::int64_t last = std::int64_t{first} + std::int64_t{count - 1} * stride;
        if (first < 1 || first > room || last < 1 || last > room) {
            raiseInternal(err, "E-Bad FIRST, COUNT or STRIDE", "QVOARE");
            return;
        }
    }

    const int p = labels ? 4 : 5;
    bool noteName = false, labelNames = false;
    std::int64_t offset = 0;  // label k of the run is element offset + k
    const bool labelLines = labels && labset >= 1 && (count > p || always);
    if (labels) {
        if (setno < 0 || labset < 0) {
            raiseInternal(err, "E-Bad SETNO", "QVOARE");
            return;
        }
        const int setRoom = static_cast<int>(std::min<std::size_t>(
            {static_cast<std::size_t>(std::max(setdim, 0)), kinds.count(), pointers.size()}));
        const std::int64_t elemRoom =
            std::min<std::int64_t>(std::max(elemdim, 0), static_cast<std::int64_t>(elements.count()));
        if (names && (setno > setRoom || labset > setRoom)) {
            raiseInternal(err, "E-Bad SETNO", "QVOARE");
            return;
        }
        noteName = setno > 0 && names && isK(kinds, setno);
        if (noteName) {
            const std::int64_t e = std::int64_t{pointers[static_cast<std::size_t>(setno - 1)]} - 1 + elemno;
            if (e < 1 || e > elemRoom) {
                raiseInternal(err, "E-Bad element position", "QVOARE");
                return;
            }
        }
        labelNames = labset > 0 && names && isK(kinds, labset);
        if (labelNames) {
            offset = std::int64_t{pointers[static_cast<std::size_t>(labset - 1)]} - 1;
            if (labelLines && count > 0 && (offset + 1 < 1 || offset + count > elemRoom)) {
                raiseInternal(err, "E-Bad element position", "QVOARE");
                return;
            }
        }
    }

    LineSink out(d == 't' || d == 'b' || (d == 'u' && unit == 0), d == 'f' || d == 'b' || (d == 'u' && unit != 0),
                 unit);
    const char* tag = labtag.size() > 0 && labtag[0] != ' ' ? labtag.data() : nullptr;
    static constexpr std::size_t labelCol[4] = {6, 21, 37, 53};

    LineBuf value, label;
    const int lines = count == 0 ? 1 : (count - 1) / p + 1;
    std::int64_t pos = first - 1;  // 0-based entry of the next value
    for (int k = 0; k < lines; ++k) {
        const int n = std::min(p, count - k * p);

        if (labelLines) {
            label.clear();
            if (tag) {
                label.cols(1, 4) = "!%?=";
                label.line()[2] = *tag;
            } else {
                label.line()[0] = '!';
            }
            for (int i = 0; i < n; ++i) {
                ChRef field = label.cols(labelCol[i], labelCol[i] + LABEL - 1);
                const std::int64_t e = offset + i + 1;
                if (labelNames) {
                    field = elements[static_cast<std::size_t>(e - 1)];
                } else {
                    Chars<12> digits;
                    putNumber(static_cast<int>(e), digits, err);
                    if (!isErr(err)) QVPTCS("c", digits, field, err);
                    if (passOn(err, "QVOARE")) return;
                }
            }
        }

        value.clear();
        char* v = value.line();
        for (int i = 0; i < n; ++i, pos += stride)
            plat::editG15(values[static_cast<std::size_t>(pos)], v + std::size_t{FIELD} * i);

        if (k == 0 && labels && setno > 0) {
            const std::size_t c = std::max<std::size_t>(std::size_t{FIELD} * n, 1);
            value.cols(c, c + 4) = " !%?=";
            value.line()[c + 2] = notetag.size() > 0 ? notetag[0] : ' ';
            if (noteName) {
                const auto e = static_cast<std::size_t>(pointers[static_cast<std::size_t>(setno - 1)] - 1 + elemno);
                QVPTCS("l", elements[e - 1], value.cols(c + 5, TERMINAL), err);
            } else {
                putNumber(elemno, value.cols(c + 5, LINE), err);
            }
            if (passOn(err, "QVOARE")) return;
        }

        if (out.toTerminal()) {
            if (labelLines) {
                if (k == 0) out.terminal(" ", err);
                if (!isErr(err)) out.terminal(label.asBuilt(), err);
            }
            if (!isErr(err)) out.terminal(value.asBuilt(), err);
            if (passOn(err, "QVOARE")) return;
        }
        if (out.toFile()) {
            if (labelLines) {
                if (k == 0) out.file(" ", err);
                if (!isErr(err)) out.file(label.asFileLine(), err);
            }
            if (!isErr(err)) out.file(value.asFileLine(), err);
            if (passOn(err, "QVOARE")) return;
        }
        if (labels) offset += p;
    }
}

void QVTOAR(ChView dest, int unit, int dim, std::span<const float> values, int first, int count, int stride,
            ChRef err) {
    QVOARE(dest, unit, dim, values, first, count, stride, false, false, false, " ", " ", 0, 0, 0, 0,
           ChListView(nullptr, 0, 0), {}, 0, ChListView(nullptr, 0, 0), err);
    passOn(err, "QVTOAR");
}

}  // namespace zv
