/*
 * Writes a strided run of integers as spreadsheet lines, each value in 10 columns followed by the
 * separator, after checking that every index lies in the array. success turns 1 only after the
 * last line was written. It also turns 1 for a count of 0, when no line is written.
 */
#include "viewer/intsheet.h"

#include <string>

#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "viewer/intfield.h"

namespace zv {

void TXWISS(int unit, int /*capacity*/, std::span<const int> values, int first, int count, int stride, int recl,
            ChView sep, int& success, ChRef err) {
    const ChView name = "TXWISS";
    success = 0;
    // Each value is reckoned at 12 columns after the leading blank: recl 80 gives 6 values to a
    // line, and a record shorter than 13 still takes one.
    const int perLine = std::max(1, (recl - 1) / 12);
    if (count > 0) {
        const std::int64_t last = std::int64_t{first} + std::int64_t{count - 1} * stride;
        if (first < 1 || last < 1 || std::size_t(std::max<std::int64_t>(first, last)) > values.size()) {
            raiseInternal(err, "E-Bad FIRST, COUNT or STRIDE", name);
            return;
        }
    }
    // An empty separator falls back to a comma.
    const char separator = sep.size() > 0 ? sep[0] : ',';
    std::string line;
    std::size_t pos = std::size_t(first - 1);
    for (int done = 0; done < count;) {
        const int n = std::min(perLine, count - done);
        line.assign(1, ' ');
        for (int i = 0; i < n; ++i, pos += std::size_t(stride)) {
            appendIntField(line, values[pos], 10);
            line += separator;
        }
        done += n;
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (plat::writeLine(unit, line) != 0) {
            QVTO1("\\n Error writing integer data to text file in %s", "spreadsheet form.", 0, err);
            passOn(err, name);
            return;
        }
    }
    success = 1;
}

}  // namespace zv
