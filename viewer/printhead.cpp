#include <string>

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

// Every line of the head is a comment, and stays one however long the
// names and texts it shows.
void fileMessage(int unit, ChView t1, ChView t2, ChView t3, ChView s1, ChView s2, ChView s3, ChRef err) {
    writeComment("f", unit, t1, t2, t3, s1, s2, s3, err);
}

// Three blank lines and the line naming the examined file, on as many
// lines as the name needs.
void examinedFileLine(const ViewerRun& run, ChRef err) {
    const std::string name(run.inName.view().sub(0, std::size_t(run.inNameLength)).trimmed().sv());
    const std::string head = " " + run.commentChar.str() + " Information about the Header Array file";
    fileMessage(run.outUnit, "\\n\\n\\n%s%s%s", "\\x", "\\x", ChView(head), ChView("  '" + name + "'"),
                " you are examining.", err);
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
