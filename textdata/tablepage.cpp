#include "textdata/tablepage.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/numtext.h"

namespace zv {

namespace {

// One line "%t" to a destination of the formatter.
void putLine(ChView dest, int unit, ChView text, ChRef err) {
    QVTOG(dest, unit, "%t", "\\x", "\\x", text, " ", " ", 0, 0, 0.0f, 0.0f, err);
}

// ---------------------------------------------------------------------------
// Template expansion.

// The output of one nesting level: a line of `width` columns (blank at
// first), the length reached by appending and the column after which
// appending stops.
struct LevelOut {
    explicit LevelOut(int width) : buf(static_cast<std::size_t>(std::max(width, 0)), ' '), limit(width) {}
    std::string buf;
    int len = 0;
    int limit;

    bool full() const { return len >= limit; }
    void append(std::string_view chunk) {
        const int room = std::max(0, std::min(limit, static_cast<int>(buf.size())) - len);
        const int n = std::min(room, static_cast<int>(chunk.size()));
        if (n > 0) buf.replace(static_cast<std::size_t>(len), static_cast<std::size_t>(n), chunk.substr(0, n));
        len += n;
    }
    // The group's text as placed into the enclosing level: up to its length,
    // or further when a centred group inside it reaches beyond that.
    std::string_view text() const {
        std::size_t n = buf.find_last_not_of(' ');
        n = (n == std::string::npos) ? 0 : n + 1;
        return std::string_view(buf).substr(0, std::max(n, static_cast<std::size_t>(len)));
    }
};

constexpr int MAX_LEVELS = 4;

class Expander {
public:
    Expander(ChListView values, int nvalues, std::span<const int> lengths, int width)
        : values_(values), lengths_(lengths), width_(width) {
        // Codes can only name value texts that the caller has room for.
        nvalues_ = std::max(0, std::min({nvalues, static_cast<int>(values.count()), static_cast<int>(lengths.size())}));
    }

    std::string line(ChView tmpl) {
        // The line shows width - 1 columns; a right-aligned group ends at
        // the last of them rather than in the column that is cut off.
        LevelOut out(width_);
        out.limit = width_ - 1;
        scan(tmpl.sv(), 1, out);
        const std::size_t cut = static_cast<std::size_t>(std::max(0, width_ - 1));
        return out.buf.substr(0, std::min(cut, out.buf.size()));
    }

private:
    // Plain text; at the end of the template line itself its trailing blanks
    // are left out (at least one character is kept).
    static void plain(LevelOut& out, std::string_view chunk, bool endOfLine) {
        if (endOfLine) {
            std::size_t n = chunk.find_last_not_of(' ');
            n = (n == std::string_view::npos) ? 0 : n + 1;
            chunk = chunk.substr(0, std::max<std::size_t>(n, chunk.empty() ? 0 : 1));
        }
        out.append(chunk);
    }

    // A decimal integer with an optional sign, the whole token.
    static bool readInt(std::string_view t, long& v) {
        std::size_t i = 0;
        bool neg = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
        if (i == t.size()) return false;
        long r = 0;
        for (; i < t.size(); ++i) {
            if (t[i] < '0' || t[i] > '9') return false;
            r = r * 10 + (t[i] - '0');
            if (r > 1000000000L) return false;
        }
        v = neg ? -r : r;
        return true;
    }

    void scan(std::string_view text, int level, LevelOut& out) {
        const bool top = level == 1;
        const std::size_t n = text.size();
        std::size_t pos = 0;
        while (pos < n && !out.full()) {
            const std::string_view rest = text.substr(pos);
            char kind = 0;
            std::size_t f = std::string_view::npos;
            for (char k : {'L', 'C', 'R'}) {
                const char opener[3] = {'%', k, '('};
                f = rest.find(std::string_view(opener, 3));
                if (f != std::string_view::npos) {
                    kind = k;
                    break;
                }
            }
            if (kind == 0) f = rest.find('%');
            if (f == std::string_view::npos) {
                plain(out, rest, top);
                return;
            }
            out.append(rest.substr(0, f));
            if (out.full()) return;
            const std::size_t at = pos + f;
            if (kind != 0) {
                if (level == MAX_LEVELS) {
                    out.append(text.substr(at, 3));
                    pos = at + 3;
                    continue;
                }
                if (n - at < 6) {
                    plain(out, text.substr(at), top);
                    return;
                }
                const char closer[3] = {'%', kind, ')'};
                const std::size_t c = text.find(std::string_view(closer, 3), at + 3);
                if (c == std::string_view::npos) {
                    out.append(text.substr(at, 3));
                    pos = at + 3;
                    continue;
                }
                if (c > at + 3) {
                    LevelOut group(width_);
                    scan(text.substr(at + 3, c - at - 3), level + 1, group);
                    place(kind, group.text(), out);
                }
                pos = c + 3;
                continue;
            }
            // A value code: "%" and the characters up to the next blank.
            if (at + 1 >= n || text[at + 1] == ' ') {
                out.append("%");
                pos = at + 1;
                continue;
            }
            std::size_t e = text.find(' ', at + 1);
            if (e == std::string_view::npos) e = n;
            long k = 0;
            if (readInt(text.substr(at + 1, e - at - 1), k) && k >= 1 && k <= nvalues_) {
                const std::size_t i = static_cast<std::size_t>(k - 1);
                const int len = std::clamp(lengths_[i], 0, static_cast<int>(values_.entryLength()));
                out.append(values_[i].sub(0, static_cast<std::size_t>(len)).sv());
                pos = e;
            } else {
                out.append("%");
                pos = at + 1;
            }
        }
    }

    void place(char kind, std::string_view g, LevelOut& out) const {
        const int gl = static_cast<int>(g.size());
        const int cap = static_cast<int>(out.buf.size());
        if (kind == 'L') {
            out.append(g);
        } else if (kind == 'C') {
            const int start = std::max(1, (width_ - gl) / 2 + 1);  // 1-based column
            const int n = std::min(gl, cap - start + 1);
            if (n > 0) out.buf.replace(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(n), g.substr(0, n));
        } else {
            const int start = std::max(out.limit - gl + 1, out.len + 1);
            const int end = std::min(out.limit, cap);
            const int n = std::min(gl, end - start + 1);
            if (n > 0) out.buf.replace(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(n), g.substr(0, n));
            out.limit = std::min(out.limit, start - 1);
        }
    }

    ChListView values_;
    std::span<const int> lengths_;
    int width_;
    int nvalues_ = 0;
};

// The value texts that the page check hands to the templates: page number,
// printed row, nothing, first and last printed column of the block.
class PageTexts {
public:
    bool fill(int page, int row, int firstColumn, int lastColumn, ChRef err) {
        buf_.fill(' ');
        len_ = {0, 0, 0, 0, 0};
        const int nums[5] = {page, row, -1, firstColumn, lastColumn};
        for (std::size_t i = 0; i < 5; ++i) {
            if (nums[i] < 0) continue;
            QVPITC(nums[i], ChRef(buf_.data() + i * LEN, LEN), len_[i], err);
            if (isErr(err)) return false;
        }
        return true;
    }
    ChListView values() const { return ChListView(buf_.data(), LEN, 5); }
    std::span<const int> lengths() const { return len_; }

private:
    static constexpr std::size_t LEN = 200;
    std::array<char, 5 * LEN> buf_;  // filled by fill()
    std::array<int, 5> len_{};
};

// Whether the row needs a new page: a block's head and its first lines
// must fit the page; inside a block, the last lines of a block are kept
// together with the lines before them.
bool needsNewPage(int row, const PageCheck& pc, const BlockHeading& block, int headLines) {
    // Wide: lines used may stand at a page length as large as an int holds.
    if (row == block.startRow) return std::int64_t{pc.used} + headLines > std::int64_t{pc.avail} - pc.keep + 1;
    if (block.lastRow - row < pc.avail - pc.used) return false;  // the rest of the block fits on this page
    if (pc.used >= pc.avail - pc.keep && block.lastRow - (std::int64_t{pc.avail} + row - pc.used) < pc.keep)
        return true;
    return pc.used >= pc.avail;
}

// One page check: the page's end, the next page's start and the block's
// head, as the row needs them.
class PageStep {
public:
    PageStep(int row, PageCheck& pc, const BlockHeading& block, TableTemplates& tpl, TableRun& run)
        : row_(row), pc_(pc), block_(block), tpl_(tpl), run_(run),
          names_(block.names.blank() ? 0 : 1), once_(pc.firstBlock == 0 ? run.onceOnly : 0) {}

    // Lines of the block head besides the once-only heading lines.
    int headLines() const { return (tpl_.block.used - once_) + names_ + 3; }

    // Padding (on a file) or a blank line (at the terminal) and the footer,
    // at the end of a begun page that has a footer.
    bool finishPage(ChRef err) {
        if (!pc_.begun || tpl_.footer.used <= 0) return true;
        if (run_.unit != 0) {
            const std::int64_t pad = std::max<std::int64_t>(0, std::int64_t{pc_.avail} - pc_.used + 1) + 1;
            for (std::int64_t k = 0; k < pad; ++k) {
                putLine("f", run_.unit, " ", err);
                if (passOn(err, "CHKNPG")) return false;
            }
        } else {
            QVTO(" ", err);
            if (passOn(err, "CHKNPG")) return false;
        }
        return templates(tpl_.footer, 1, err);
    }

    // The next page and its heading.  False also when the user asked to
    // finish at the pause.
    bool startPage(ChRef err) {
        pc_.state = 0;
        ++pc_.number;
        if (run_.unit != 0) {
            QVTOG("f", run_.unit, "%s", "\\x", "\\x", ChView(&pc_.ff, 1), " ", " ", 0, 0, 0.0f, 0.0f, err);
            if (passOn(err, "CHKNPG")) return false;
        } else if (run_.pause != 0) {
            if (!pause(err)) return false;
        } else {
            putLine("u", 0, " ", err);
            if (passOn(err, "CHKNPG")) return false;
        }
        pc_.begun = true;
        if (!templates(tpl_.page, 1, err)) return false;
        pc_.used = tpl_.page.used;
        return true;
    }

    // The block heading lines (the once-only ones before the first block),
    // the column-number lines and the element-name line.
    void writeBlockHead(ChRef err) {
        if (once_ < tpl_.block.used) {
            putLine("u", run_.unit, " ", err);
            if (passOn(err, "CHKNPG")) return;
            if (!templates(tpl_.block, once_ + 1, err)) return;
            pc_.used += tpl_.block.used - once_ + 1;
            pc_.firstBlock = 0;
        }
        for (ChView l : {ChView(" "), block_.columns1, block_.columns2}) {
            putLine("u", run_.unit, l, err);
            if (passOn(err, "CHKNPG")) return;
        }
        pc_.used += 3;
        if (names_ != 0) {
            putLine("u", run_.unit, block_.names, err);
            if (passOn(err, "CHKNPG")) return;
            pc_.used += 1;
        }
    }

private:
    // The footer just written is the prompt: "f" finishes the listing, "n"
    // turns the pauses (and the footer) off.
    bool pause(ChRef err) {
        Chars<80> answer;
        QVPAUS(answer, err);
        if (passOn(err, "CHKNPG")) return false;
        const char a = answer[0];
        if (a == 'f' || a == 'F') {
            run_.answer = 'f';
            return false;
        }
        if (a == 'n' || a == 'N') {
            run_.answer = 'n';
            run_.pause = 0;
            tpl_.footer.used = 0;
        }
        return true;
    }

    bool templates(const TemplateLines& t, int from, ChRef err) {
        if (texts_.fill(pc_.number, row_ + block_.rowOffset, block_.firstColumn, block_.lastColumn, err))
            WRPARL(run_.unit, t.lines, from, t.used, texts_.values(), 5, texts_.lengths(), pc_.width, err);
        return !passOn(err, "CHKNPG");
    }

    int row_;
    PageCheck& pc_;
    const BlockHeading& block_;
    TableTemplates& tpl_;
    TableRun& run_;
    int names_;  // 1 when the block has an element-name line
    int once_;   // block heading lines that are not written again
    PageTexts texts_;
};

}  // namespace

void WRPARL(int unit, ChListView lines, int first, int last, ChListView values, int nvalues,
            std::span<const int> lengths, int width, ChRef err) {
    if (first > last) return;
    if (first < 1 || last > static_cast<int>(lines.count())) {
        raiseInternal(err, "E-Template lines outside their array", "WRPARL");
        return;
    }
    Expander ex(values, nvalues, lengths, width);
    for (int k = first; k <= last; ++k) {
        const std::string out = ex.line(lines[static_cast<std::size_t>(k - 1)]);
        putLine("u", unit, ChView(out), err);
        if (passOn(err, "WRPARL")) return;
    }
}

void CHKNPG(int row, PageCheck& pc, const BlockHeading& block, TableTemplates& tpl, TableRun& run, bool& started,
            ChRef err) {
    started = false;
    run.answer = 'c';
    PageStep step(row, pc, block, tpl, run);
    if (pc.state == 0 && needsNewPage(row, pc, block, step.headLines())) pc.state = 1;
    if (pc.state == 1 || pc.state == 2) {
        if (!step.finishPage(err)) return;
        if (pc.state == 2) {
            // The end of the table.
            pc.used = pc.avail;
            return;
        }
        if (!step.startPage(err)) return;
        started = true;
    }
    if (started || row == block.startRow) step.writeBlockHead(err);
}

}  // namespace zv
