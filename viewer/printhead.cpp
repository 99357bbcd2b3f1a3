#include <string>
#include <vector>

#include "hafile/creation.h"
#include "hafile/history.h"
#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/lineout.h"
#include "runctl/logfile.h"
#include "runctl/maxdim.h"
#include "viewer/copycreation.h"
#include "viewer/quibel.h"
#include "viewer/summary.h"
#include "viewer/viewrun.h"

namespace zv {

namespace {

// The notice at the top of every output file (at most 54 characters).
constexpr ChView NOTICE = "Header array file shown as text by QUIBEL.";

void fileMessage(int unit, ChView t1, ChView t2, ChView t3, ChView s1, ChView s2, ChView s3, ChRef err) {
    QVTOG("f", unit, t1, t2, t3, s1, s2, s3, 0, 0, 0.0f, 0.0f, err);
}

// Lines of at most `width` characters, each beginning with the comment
// mark: the pieces are joined while they fit, and every line after the first
// starts " !", so that a reader of text data files skips all of them.  A
// piece too long for a line of its own is cut into parts of one.
std::vector<std::string> commentLines(const std::vector<std::string>& pieces, std::size_t width) {
    const std::string mark = " !";
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& piece : pieces) {
        if (line.empty()) {
            line = piece;
        } else if (line.size() + piece.size() <= width) {
            line += piece;
        } else {
            lines.push_back(line);
            line = mark + piece;
        }
        while (line.size() > width) {
            lines.push_back(line.substr(0, width));
            line = mark + " " + line.substr(width);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Three blank lines and the line naming the examined file.
void examinedFileLine(const ViewerRun& run, ChRef err) {
    const int width = unitLineWidth(run.outUnit, err);
    if (isErr(err)) return;
    const std::string name(run.inName.view().sub(0, std::size_t(run.inNameLength)).trimmed().sv());
    const std::vector<std::string> pieces{" " + run.commentChar.str() + " Information about the Header Array file",
                                          "  '" + name + "'", " you are examining."};
    ChView lead = "\\n\\n\\n%t";
    for (const std::string& line : commentLines(pieces, std::size_t(width > 4 ? width : 80))) {
        fileMessage(run.outUnit, lead, "\\x", "\\x", ChView(line), " ", " ", err);
        if (isErr(err)) return;
        lead = "%t";
    }
}

}  // namespace

void writePrintHead(ViewerRun& run, ChRef err) {
    const int out = run.outUnit;
    const ChView c = run.commentChar;
    fileMessage(out, "\\n", " %s", "\\n %s   %t", c, c, NOTICE, err);
    if (!isErr(err)) fileMessage(out, " %s\\n\\n", "\\x", "\\x", c, " ", " ", err);
    if (!isErr(err))
        fileMessage(out, "\\n", " %s  +++  INFORMATION ABOUT THIS PRINT FILE  +++", "\\n", c, " ", " ", err);
    if (!isErr(err)) QVIEFN(out, out, "This QUIBEL Print file is", err);
    if (!isErr(err)) WRCREF(out, quibelProgramLine(), "print", err);
    if (!isErr(err))
        fileMessage(out, "\\n %s  +++  END OF INFORMATION ABOUT THIS PRINT FILE  +++", "\\x", "\\x", c, " ", " ",
                    err);
    if (!isErr(err)) examinedFileLine(run, err);
    if (!isErr(err)) RWCRE2(run.inUnit, out, "header", err);
    if (!isErr(err)) RWHIST(run.inUnit, out, err);
    if (!isErr(err)) WSUMHA(out, run.tables, MAXDIM, run.recordLength, err);
}

}  // namespace zv
