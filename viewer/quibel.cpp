#include "viewer/quibel.h"

#include <algorithm>
#include <new>

#include "hafile/arrayio.h"
#include "hafile/headers.h"
#include "hafile/history.h"
#include "hafile/layout.h"
#include "platform/units.h"
#include "runctl/datatype.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/filenames.h"
#include "runctl/fileopen.h"
#include "runctl/fileops.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/lineout.h"
#include "runctl/logfile.h"
#include "runctl/maxdim.h"
#include "runctl/runend.h"
#include "runctl/runstart.h"
#include "runctl/runstate.h"
#include "runctl/textutil.h"
#include "runctl/unitpool.h"
#include "viewer/defaultname.h"
#include "viewer/headwidth.h"
#include "viewer/optdialog.h"
#include "viewer/outforms.h"
#include "viewer/printpage.h"
#include "viewer/summary.h"
#include "viewer/viewrun.h"
#include "viewer/writearray.h"

namespace zv {

namespace {

constexpr ChView NAME = "QUIBEL";
// Said whenever a failed run takes the output away.
constexpr ChView OUTPUT_DELETED = " QUIBEL Print file has been deleted due to program error.";

// The output form's suffix, file type and record length.
struct OutputFileKind {
    Chars<20> suffix;
    Chars<9> fileType;
    int recordLength = 0;
};

// Values on one line of the spreadsheet forms for an array of these sizes,
// as the writers lay the rows out: the size of the second dimension whose
// size is not 1 (one value a line when there is none); an integer matrix
// with one row or one column is one run.
int valuesPerRow(ChView dataType, std::span<const int, MAXDIM> sizes) {
    if (dataTypeOf(dataType) == DataType::IntMatrix) {
        if (sizes[0] == 1) return sizes[1];
        if (sizes[1] == 1) return sizes[0];
        return sizes[1];
    }
    int effective = 0;
    for (int s : sizes) {
        if (s == 1) continue;
        if (++effective == 2) return s;
    }
    return 1;
}

// The longest row among the arrays not yet output (0 when there is none).
int longestRow(const HeaderTables& t) {
    int c = 0;
    for (int k = 1; k <= t.nhead; ++k)
        if (!t.output(k)) c = std::max(c, valuesPerRow(t.dataTypes[std::size_t(k - 1)], t.sizesOf(k)));
    return c;
}

// The longest line among the arrays not yet output that the text forms must
// write whole (0 when there is none): each string of a character array is a
// line of its own (an array of no strings has none), and so is the
// coefficient line of a real array with set information (" coefficient "
// and its text), which is read back as one line.  A line longer than the
// record length is broken, and the file no longer reads back.
int longestWholeLine(const HeaderTables& t) {
    constexpr int COEFFICIENT_LEAD = 13;  // " coefficient "
    int n = 0;
    for (int k = 1; k <= t.nhead; ++k) {
        if (t.output(k)) continue;
        const auto i = std::size_t(k - 1);
        if (dataTypeOf(t.dataTypes[i]) == DataType::Strings && t.sizesOf(k)[0] > 0)
            n = std::max(n, t.stringLengths[i]);
        const ChView coefficient = t.coefficients[i];
        if (dataTypeOf(t.dataTypes[i]) == DataType::RealSets && !coefficient.blank())
            n = std::max(n, COEFFICIENT_LEAD + int(coefficient.trimmed().size()));
    }
    return n;
}

// headWidth: the longest submatrix head of the forms read back.
bool outputKind(const ViewerRun& run, int headWidth, OutputFileKind& kind) {
    const ViewerOptions& o = run.options;
    const OutputForm* form = outputForm(o.dftopt);
    if (form == nullptr) return false;
    const bool comma = o.separator[0] == ',';
    kind.suffix = ChView(comma && !form->commaSuffix.empty() ? form->commaSuffix : form->suffix);
    kind.fileType = ChView(form->fileType);
    kind.recordLength = o.pageWidth;
    if (form->textData) kind.recordLength = std::max({kind.recordLength, longestWholeLine(run.tables), headWidth});
    if (form->sheet) {
        // Capped where the open caps it, so that the product cannot overflow.
        const long c = longestRow(run.tables);
        const long whole = longestWholeLine(run.tables);
        kind.recordLength =
            int(std::max({75L, std::min(16L * c + form->sheetLead, 32000L), std::min(whole, 32000L)}));
    }
    return true;
}

void showInputHeading(ChRef err) {
    QVTO("\\n Header Array file you wish to examine.", err);
    if (!isErr(err)) QVTO(" --------------------------------------", err);
}

void openInput(ViewerRun& run, ChRef err) {
    showInputHeading(err);
    if (passOn(err, NAME)) return;
    bool opened = false;
    OPFILE(run.inUnit, "old", "header", run.inName, opened, err);
    if (passOn(err, NAME)) return;
    if (!opened) {
        raise(err, "E-CANNOT OPEN OLD HEADER ARRAY FILE", NAME);
        return;
    }
    run.inOpened = true;
    run.inNameLength = FNLEGL(run.inName, 128, err);
    passOn(err, NAME);
}

void fillTables(ViewerRun& run, ChRef err) {
    int count = 0;
    HAHMA(run.inUnit, count, err);
    if (passOn(err, NAME)) return;
    try {
        run.tables = HeaderTables(std::max(1, count));
    } catch (const std::bad_alloc&) {
        QVAERR(1, err);
        PERETM(NAME, err);
        return;
    }
    HeaderTables& t = run.tables;
    LSTHDS(run.inUnit, t.mmhead, "MMHEAD", t.headers, 1, t.nhead, t.dataTypes, t.sizes, MAXDIM, t.longNames, true, true,
           true, t.coefficients, t.elementCounts, run.argumentSeparator, err);
    if (passOn(err, NAME)) return;
    for (int k = 1; k <= t.nhead; ++k) {
        const auto i = std::size_t(k - 1);
        if (dataTypeOf(t.dataTypes[i]) == DataType::Strings) t.stringLengths[i] = t.sizesOf(k)[1];
        t.outputFlags[i] = ha::reservedHeader(t.headers[i]) ? ChView("YES") : ChView("NO");
    }
}

void openOutput(ViewerRun& run, ChRef err) {
    QVTO("\\n Output file to contain arrays you request.", err);
    if (!isErr(err)) QVTO(" ------------------------------------------", err);
    if (passOn(err, NAME)) return;
    int headWidth = 0;
    const OutputForm* form = outputForm(run.options.dftopt);
    if (form != nullptr && form->textData) {
        headWidth = longestSubmatrixHead(run, err);
        if (passOn(err, NAME)) return;
    }
    OutputFileKind kind;
    if (!outputKind(run, headWidth, kind)) {
        raiseInternal(err, "E-Unexpected DFTOPT", NAME);
        return;
    }
    int made = 0;
    Chars<128> defaultName;
    QVDFLN(run.inName, kind.suffix, made, defaultName, err);
    if (passOn(err, NAME)) return;
    bool opened = false;
    int nameLength = 0;
    // Exit keeps it, but a run that still fails after that must not: it is
    // the run's output, held from its open on.
    setRunOutput(run.outUnit, OUTPUT_DELETED, false);
    OPSFL(run.outUnit, "new", kind.fileType.view().trimmed(), made == 1, defaultName, kind.recordLength,
          run.recordLength, run.outName, nameLength, true, opened, err);
    if (passOn(err, NAME)) return;
    run.outOpened = opened;
}

// --- the menu ----------------------------------------------------------------

[[noreturn]] void errorExit(ViewerRun& run, ChRef err) {
    if (run.inOpened) closeKeepingError(run.inUnit, NAME, err);
    if (run.outOpened) {
        ErrText local;
        // Only the run's own file goes, and is said to go: not a file that
        // someone else put under its name meanwhile.
        closeDeletingAndSay(run.outUnit, CLSEQ, OUTPUT_DELETED, false, local);
        run.outOpened = false;
    }
    QVENDR(err);
}

// The input is closed once: a close that fails has let the file go (or
// leaves it to the end of run, which closes every file still open), so the
// error exit does not close it a second time and report a second error.
void closeInput(ViewerRun& run, ChRef err) {
    closeKeepingError(run.inUnit, NAME, err);
    run.inOpened = false;
}

void exitRun(ViewerRun& run, ChRef err) {
    if (run.inOpened) {
        closeInput(run, err);
        if (isErr(err)) return;
    }
    markRunOutputNaming();
    QVIEFN(0, run.outUnit, "QUIBEL Print file is", err);
    if (!isErr(err)) QVFNRP("Print file", run.outUnit, err);
    if (passOn(err, NAME)) return;
    CLSEQ(run.outUnit, "keep", err);
    if (passOn(err, NAME)) return;
    run.outOpened = false;
    // A normal end: warnings met on the way were counted where they arose.
    err = " ";
    QVENDR(err);
}

// Returns false when the user takes the quit back.
bool quitRun(ViewerRun& run, ChRef err) {
    if (run.recovery) {
        QVTO2("\\n If you quit, all output so far will be deleted.", "\\n Do you still want to quit [Y/N] : ", " ",
              " ", 0, 0, err);
        Chars<1> answer;
        if (!isErr(err)) ANSCK(answer, "yn", err);
        if (passOn(err, NAME)) return true;
        if (answer[0] == 'n') return false;
    }
    if (run.inOpened) {
        closeInput(run, err);
        if (isErr(err)) return true;
    }
    QVTO(" Unsuccessful completion\\n\\n", err);
    if (passOn(err, NAME)) return true;
    // The file is named once it is gone, and only when it was the run's own.
    closeDeletingAndSay(run.outUnit, CLSEQ, "QUIBEL Print file", true, err);
    run.outOpened = false;
    if (passOn(err, NAME)) return true;
    err = " ";
    QVENDR(err);
}

void writeEntry(ViewerRun& run, int k, ChRef err) {
    run.pageAnswer = "c";
    QBTHTX(run, k, err);
    if (passOn(err, NAME)) return;
    run.tables.outputFlags[std::size_t(k - 1)] = "YES";
}

void writeRemaining(ViewerRun& run, ChRef err) {
    for (int k = 1; k <= run.tables.nhead && !isErr(err); ++k)
        if (!run.tables.output(k)) writeEntry(run, k, err);
}

void writeChosen(ViewerRun& run, ChRef err) {
    QVTO1(" Type in the name of the array you%s", " want to write to the output file.", 0, err);
    Chars<4> answer;
    if (!isErr(err)) QVINCS(answer, err);
    if (passOn(err, NAME)) return;
    const HeaderTables& t = run.tables;
    int pos = 0;
    Chars<2> code;
    ICFD(answer, t.nhead, t.headers.view(), pos, code, err);
    if (passOn(err, NAME)) return;
    const bool found = ChView(code).sameAs("ok");
    if (found && !t.output(pos)) {
        writeEntry(run, pos, err);
        return;
    }
    if (found)
        QVTO1(" Array '%s' has already been output\\n", answer, 0, err);
    else
        QVTO2(" Your input of '%t' does not correspond", " to any header array on this Header Array file.\\n", answer,
              " ", 0, 0, err);
    if (passOn(err, NAME)) return;
    if (!run.recovery) raise(err, NONRECOVERY_INPUT_ERROR, NAME);
}

void menuLoop(ViewerRun& run, ChRef err) {
    while (true) {
        if (run.recovery) {
            QVTO("\\n   ---> Type a Carriage_Return to continue\\n", err);
            Chars<1> pause;
            if (!isErr(err)) QVINCS(pause, err);
            if (passOn(err, NAME)) return;
        }
        MENU(err);
        if (passOn(err, NAME)) return;
        Chars<1> choice;
        ANSCK(choice, "roeqhs", err);
        if (passOn(err, NAME)) return;
        switch (choice[0]) {
            case 'e': exitRun(run, err); return;
            case 'q':
                if (quitRun(run, err)) return;
                break;
            case 'h':
                RWHIST(run.inUnit, 0, err);
                if (passOn(err, NAME)) return;
                break;
            case 's':
                WSUMHA(0, run.tables, MAXDIM, run.recordLength, err);
                if (passOn(err, NAME)) return;
                break;
            case 'r':
                writeRemaining(run, err);
                if (!isErr(err)) exitRun(run, err);
                return;
            case 'o':
                writeChosen(run, err);
                if (isErr(err)) return;
                break;
        }
    }
}

void takeUnits(ViewerRun& run, ChRef err) {
    QVUNIT(ChView("new"), run.inUnit, err);
    if (!isErr(err)) QVUNIT(ChView("new"), run.outUnit, err);
    passOn(err, NAME);
}

void run(ViewerRun& run, ChRef err) {
    QVSTRT(quibelProgramLine(), false, NAME, err);
    if (passOn(err, NAME)) return;
    run.commentChar = "!";
    run.gamsSets.count = 0;
    QBLCOP(run.options, quibelProgramLine(), err);
    if (passOn(err, NAME)) return;
    const ViewerOptions& o = run.options;
    const OutputForm* form = outputForm(o.dftopt);
    // Set arguments stay one field of a comma-separated line.
    const bool commaSheet = form != nullptr && form->sheet && o.separator[0] == ',';
    run.argumentSeparator = commaSheet ? ChView(":") : ChView(",");
    takeUnits(run, err);
    if (isErr(err)) return;
    if (form != nullptr && form->fixedPageWidth > 0) run.options.pageWidth = form->fixedPageWidth;
    QVREC(run.recovery, err);
    if (passOn(err, NAME)) return;
    openInput(run, err);
    if (isErr(err)) return;
    RWHIST(run.inUnit, 0, err);
    if (passOn(err, NAME)) return;
    run.terminalFlag = 0;
    fillTables(run, err);
    if (isErr(err)) return;
    openOutput(run, err);
    if (isErr(err)) return;
    writePrintHead(run, err);
    if (passOn(err, NAME)) return;
    if (form != nullptr && form->writer == FormWriter::Labelled) {
        QVTO1("\\n (Real numbers will be displayed with %i%s)", " figures after the decimal place.", o.decimals, err);
        if (passOn(err, NAME)) return;
    }
    if (o.newPageWhenNeeded != 0) {
        run.page.pageNumber = 0;
        run.page.linesUsed = pageLines(std::int64_t{o.pageLength} + 5);
    }
    menuLoop(run, err);
}

}  // namespace

ChView quibelProgramLine() {
    static const Chars<70> line("<QUIBEL  Version 4.0 ZV2612  August 1997>");
    return line;
}

void QUIBEL() {
    ViewerRun state;
    ErrText err;
    run(state, err);
    errorExit(state, err);
}

}  // namespace zv
