/*
 * Resets the display to its start settings and three empty 70-by-5 line tables, then writes the
 * three pause prompts into the footer table.
 */
#include "editor/examinedisplay.h"

namespace zv {

void setExamineDisplay(ExamineDisplay& d, bool pauses) {
    d.settings = {1, 30, 70, 1, 0, 1, 1, 4, 1, 1, 1, 10, 4, 1, 0, 1, 0, 3, 0};
    // Index 17 is the footer-group count, so with pauses off no footer prompt lines are used.
    if (!pauses) d.settings[17] = 0;
    d.headingLines = CharTable(70, 5);
    d.footerLines = CharTable(70, 5);
    d.firstLines = CharTable(70, 5);
    d.footerLines[0] = "--->      Carriage_Return to continue";
    d.footerLines[1] = "---> (or   n   and Return for NO more pauses this display)";
    d.footerLines[2] = "---> (or   f   and Return to FINISH this display)";
}

}  // namespace zv
