/*
 * Writes a strided run of integers, five to a line, to the terminal, a file or both. The
 * destination, the set numbers and the index range are checked before any line goes out. With
 * labels, the run may open with a blank line and label lines that name each position by element
 * name or by "#" and its number. The first value line then ends with the fixed dimension's code
 * and its position or name. putLine sends every line to each target chosen, and the first failed
 * write ends the run.
 */
#include "viewer/intlines.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "textdata/placetext.h"
#include "viewer/intfield.h"

namespace zv {

namespace {

constexpr ChView NAME = "QVOAIE";
constexpr int PER_LINE = 5;

// True only when first-dimension number f (1-based) lies within kinds and that set's kind text
// starts with 'k'; only then are element names looked up.
bool kindK(ChListView kinds, int f) {
    return f >= 1 && std::size_t(f) <= kinds.count() && kinds[std::size_t(f - 1)].size() > 0 &&
           kinds[std::size_t(f - 1)][0] == 'k';
}

// Where the lines go: the terminal through the formatter (which adds the
// leading blank), a file with one leading blank, so that both look alike.
void putLine(bool terminal, bool file, int unit, const std::string& line, ChRef err) {
    // An empty line goes out as a single blank rather than through %t with an empty text.
    if (line.empty()) {
        if (terminal) QVTOG("t", 0, " ", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
        if (!isErr(err) && file) QVTOG("f", unit, " ", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
        return;
    }
    if (terminal) QVTOG("t", 0, "%t", "\\x", "\\x", ChView(line), " ", " ", 0, 0, 0.0f, 0.0f, err);
    // The file copy gets one leading blank to match the blank the formatter adds at the terminal;
    // nothing goes to the file once the terminal write has failed.
    if (!isErr(err) && file)
        QVTOG("f", unit, "%t", "\\x", "\\x", ChView(" " + line), " ", " ", 0, 0, 0.0f, 0.0f, err);
}

}  // namespace

void QVOAIE(ChView dest, int unit, int /*capacity*/, std::span<const int> values, int first, int count, int stride,
            bool labels, bool names, bool always, ChView fixcode, ChView labcode, int fixset, int fixpos, int labset,
            int nst, ChListView kinds, std::span<const int> elad, int elemCapacity, ChListView stel, ChRef err) {
    // An empty DEST is taken as a blank and so is rejected.
    const char d = dest.size() > 0 ? dest[0] : ' ';
    if (d != 't' && d != 'f' && d != 'b' && d != 'u') {
        raiseInternal(err, "E-Unexpected DEST", NAME);
        return;
    }
    // Set numbers may not be negative when labelling; 0 means the dimension has no set.
    if (labels && (fixset < 0 || labset < 0)) {
        raiseInternal(err, "E-Bad SETNO", NAME);
        return;
    }
    if (count > 0) {
        // The last index is reckoned in 64 bits so that count times stride cannot overflow: first
        // 3, count 4 and stride 10 give 33, and both ends must lie in 1..values.size(). A count of
        // 0 or less skips the check.
        const std::int64_t last = std::int64_t{first} + std::int64_t{count - 1} * stride;
        if (first < 1 || last < 1 || std::size_t(std::max<std::int64_t>(first, last)) > values.size()) {
            raiseInternal(err, "E-Bad FIRST, COUNT or STRIDE", NAME);
            return;
        }
    }
    // Names are used only for sets within the shortest of nst, kinds and elad, so elad[f - 1] is
    // never read past its end; other sets fall back to numbers.
    const int setRoom = std::min<int>(nst, int(std::min(kinds.count(), elad.size())));
    const int elemRoom = std::min<int>(elemCapacity, int(stel.count()));
    // Element m of set f sits at entry elad[f - 1] + m - 1 of the 1-based element table: offset 20
    // and m 3 give entry 22. Outside the table, ok turns false and a blank comes back; the callers
    // then raise a bad element position.
    auto nameAt = [&](int f, std::int64_t m, bool& ok) -> ChView {
        const std::int64_t e = std::int64_t{elad[std::size_t(f - 1)]} + m - 1;
        ok = e >= 1 && e <= elemRoom;
        return ok ? stel[std::size_t(e - 1)] : ChView(" ");
    };
    const bool fixNames = names && fixset > 0 && fixset <= setRoom && kindK(kinds, fixset);
    const bool labNames = names && labset > 0 && labset <= setRoom && kindK(kinds, labset);
    // A label line needs a labelling set and either more than one line of values or always.
    const bool labelLines = labels && labset >= 1 && (count > PER_LINE || always);
    const bool terminal = d == 't' || d == 'b' || (d == 'u' && unit == 0);
    const bool file = d == 'f' || d == 'b' || (d == 'u' && unit != 0);
    const char lab = labcode.size() > 0 ? labcode[0] : ' ';

    std::string label, value;
    std::int64_t pos = first - 1;
    // A count of 0 still gives one line, with no values; count 12 gives three lines of 5, 5 and 2
    // values.
    const int lines = count == 0 ? 1 : (count - 1) / PER_LINE + 1;
    for (int k = 0; k < lines; ++k) {
        const int n = std::min(PER_LINE, count - k * PER_LINE);
        if (labelLines) {
            // Both prefixes are four characters, like the three-blank indent plus separating blank
            // of a labelled value line, so each 11-column label field stands over its value.
            label = lab == ' ' ? "!   " : std::string("!%") + lab + "=";
            for (int i = 0; i < n; ++i) {
                // m counts positions through the whole run, so the labels of the second line start
                // at 6.
                const std::int64_t m = std::int64_t{k} * PER_LINE + i + 1;
                Chars<11> field;
                bool ok = true;
                const std::string text = labNames ? std::string(nameAt(labset, m, ok).sv()) : "#" + std::to_string(m);
                if (!ok) {
                    raiseInternal(err, "E-Bad element position", NAME);
                    return;
                }
                // Each label is placed in 11 columns, the width of a labelled value, by QVPTCS
                // with option "r".
                QVPTCS("r", ChView(text), field, err);
                if (passOn(err, NAME)) return;
                (label += field.sv()) += ' ';
            }
        }
        value.assign(labels ? 3 : 0, ' ');
        for (int i = 0; i < n; ++i, pos += stride) {
            value += ' ';
            appendIntField(value, values[std::size_t(pos)], labels ? 11 : 10);
        }
        // Only the first value line of a run carries the fixed dimension's tag.
        if (k == 0 && labels && fixset > 0) {
            // A labelled line is 3 + 12 * n long, so n 5 pads 63 columns to 64 before " !%" and
            // the code follow.
            if (value.size() < std::size_t(12 * n + 4)) value.resize(std::size_t(12 * n + 4), ' ');
            value += " !%";
            value += fixcode.size() > 0 ? fixcode[0] : ' ';
            value += '=';
            bool ok = true;
            // The fixed position appears as its trimmed element name when its set has names, and
            // otherwise as its number.
            value += fixNames ? std::string(nameAt(fixset, fixpos, ok).trimmed().sv()) : std::to_string(fixpos);
            if (!ok) {
                raiseInternal(err, "E-Bad element position", NAME);
                return;
            }
        }
        if (labelLines) {
            // Only the first label line of a run is preceded by a blank line.
            if (k == 0) putLine(terminal, file, unit, "", err);
            if (!isErr(err)) putLine(terminal, file, unit, label, err);
        }
        if (!isErr(err)) putLine(terminal, file, unit, value, err);
        // Every write is skipped once err is set, and the first error ends the run with this
        // routine's name added.
        if (passOn(err, NAME)) return;
    }
}

}  // namespace zv
