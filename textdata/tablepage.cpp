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
    const int e = block.names.blank() ? 0 : 1;
    const int s = pc.firstBlock == 0 ? run.onceOnly : 0;
    const bool firstRow = row == block.startRow;
    PageTexts texts;
    auto templates = [&](const TemplateLines& t, int from) {
        if (!texts.fill(pc.number, row + block.rowOffset, block.firstColumn, block.lastColumn, err)) return false;
        WRPARL(run.unit, t.lines, from, t.used, texts.values(), 5, texts.lengths(), pc.width, err);
        return !isErr(err);
    };

    if (pc.state == 0) {
        if (firstRow) {
            if (pc.used + (tpl.block.used - s) + e + 3 > pc.avail - pc.keep + 1) pc.state = 1;
        } else if (block.lastRow - row < pc.avail - pc.used) {
            // the rest of the block fits on this page
        } else if (pc.used >= pc.avail - pc.keep && block.lastRow - (pc.avail + row - pc.used) < pc.keep) {
            pc.state = 1;
        } else if (pc.used >= pc.avail) {
            pc.state = 1;
        }
    }

    if (pc.state == 1 || pc.state == 2) {
        // The end of the page: padding and footer.
        if (pc.begun && tpl.footer.used > 0) {
            if (run.unit != 0) {
                const int pad = std::max(0, pc.avail - pc.used + 1) + 1;
                for (int k = 0; k < pad; ++k) {
                    putLine("f", run.unit, " ", err);
                    if (passOn(err, "CHKNPG")) return;
                }
            } else {
                QVTO(" ", err);
                if (passOn(err, "CHKNPG")) return;
            }
            if (!templates(tpl.footer, 1)) {
                passOn(err, "CHKNPG");
                return;
            }
        }
        if (pc.state == 2) {
            pc.used = pc.avail;
            return;
        }
        // A new page.
        pc.state = 0;
        ++pc.number;
        if (run.unit == 0) {
            if (run.pause != 0) {
                Chars<80> answer;
                QVPAUS(answer, err);
                if (passOn(err, "CHKNPG")) return;
                const char a = answer[0];
                if (a == 'f' || a == 'F') {
                    run.answer = 'f';
                    return;
                }
                if (a == 'n' || a == 'N') {
                    run.answer = 'n';
                    run.pause = 0;
                    tpl.footer.used = 0;
                }
            } else {
                putLine("u", 0, " ", err);
                if (passOn(err, "CHKNPG")) return;
            }
        } else {
            QVTOG("f", run.unit, "%s", "\\x", "\\x", ChView(&pc.ff, 1), " ", " ", 0, 0, 0.0f, 0.0f, err);
            if (passOn(err, "CHKNPG")) return;
        }
        pc.begun = true;
        if (!templates(tpl.page, 1)) {
            passOn(err, "CHKNPG");
            return;
        }
        pc.used = tpl.page.used;
        started = true;
    }

    if (!started && !firstRow) return;

    // The head of the block.
    if (s < tpl.block.used) {
        putLine("u", run.unit, " ", err);
        if (passOn(err, "CHKNPG")) return;
        if (!templates(tpl.block, s + 1)) {
            passOn(err, "CHKNPG");
            return;
        }
        pc.used += tpl.block.used - s + 1;
        pc.firstBlock = 0;
    }
    for (ChView l : {ChView(" "), block.columns1, block.columns2}) {
        putLine("u", run.unit, l, err);
        if (passOn(err, "CHKNPG")) return;
    }
    pc.used += 3;
    if (e != 0) {
        putLine("u", run.unit, block.names, err);
        if (passOn(err, "CHKNPG")) return;
        pc.used += 1;
    }
}

}  // namespace zv
