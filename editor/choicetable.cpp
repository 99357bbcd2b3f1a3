/*
 * Formats each choice as one fixed-width line and writes the table through the formatter, checking
 * the error text before each line so that the first failure stops the loop.
 */
#include "editor/choicetable.h"

#include <string>

#include "runctl/errtext.h"
#include "runctl/formatter.h"

namespace zv {

namespace {

std::string choiceLine(const Choice& c) {
    std::string line = "     ";
    line += c.letter;
    line += "        ";
    line.append(c.meaning.sv());
    return line;
}

}  // namespace

void writeChoiceTable(std::span<const Choice> choices, bool paired, ChRef err) {
    QVTO("\\n  CHOICE                    MEANING\\n", err);
    const std::size_t n = choices.size();
    for (std::size_t k = 0; k < n && !isErr(err); ++k) {
        const std::string line = choiceLine(choices[k]);
        if (paired && k + 1 < n) {
            QVTO2("%t", "\\n%t", ChView(line), ChView(choiceLine(choices[k + 1])), 0, 0, err);
            ++k;
        } else {
            QVTO1("%t", ChView(line), 0, err);
        }
    }
}

}  // namespace zv
