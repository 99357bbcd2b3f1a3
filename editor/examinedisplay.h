// The display settings of the examine sub-command: set once by the main
// program, read only by the examiner, which hands them to the table writer.
#pragma once

#include <array>

#include "runctl/fixtext.h"

namespace zv {

struct ExamineDisplay {
    // In order: a leading 1; page length, page width, page number, page
    // control, lines used, rows kept together; totals mode, first row number,
    // first column number, 1; field width, decimals, 1, identical-rows
    // threshold, 1; the counts of the heading, footer and first-line groups.
    std::array<int, 19> settings{};
    CharTable headingLines{70, 5};
    CharTable footerLines{70, 5};  // the pause prompts
    CharTable firstLines{70, 5};
};

// The start values; with pauses off the footer count is 0.
void setExamineDisplay(ExamineDisplay& d, bool pauses);

}  // namespace zv
