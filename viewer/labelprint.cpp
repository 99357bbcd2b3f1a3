/*
 * Prints one array without element sets: real and integer arrays as paged tables through WR7DMT,
 * character arrays as a numbered list through WCVECT, and an array with a zero size as a short
 * notice. OUTHAR checks the dimension limit, the header and the type first. It then fills a
 * PrintJob with the page sizes, the page-break character and the rule lines shared by every writer
 * here. With newPageWhenNeeded, tables and notices continue the caller's page number and line
 * count and hand them back.
 */
#include "viewer/labelprint.h"

#include <algorithm>
#include <array>
#include <string>

#include "runctl/datatype.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/formatter.h"
#include "runctl/maxdim.h"
#include "runctl/numtext.h"
#include "textdata/table7d.h"
#include "viewer/printpage.h"
#include "viewer/stringlist.h"

namespace zv {

namespace {

constexpr ChView NAME = "OUTHAR";

// Capacities of the template groups of a table.
constexpr std::size_t HEADING_LINES = 10;
constexpr std::size_t FOOTER_LINES = 4;
constexpr std::size_t FIRST_LINES = 8;

// What one array's print needs besides its values.
struct PrintJob {
    int unit;
    int width;
    int length;
    bool fnp;
    std::string header;    // as stored, 4 characters
    std::string longName;  // without trailing blanks
    std::string rule;
    std::string emphasis;
    // Replaced through pageBreakChar before any line is written.
    char ff = '\f';
    bool traced = false;  // a failed write of OUTHAR's own, already in the trace

    // One record of OUTHAR's own; false after an error.
    bool put(const std::string& text, ChRef err) {
        // Nothing is written once err is set. The first failure of OUTHAR's own write adds OUTHAR
        // to the trace through PERETM, and traced keeps the name from being added again at the
        // end.
        if (isErr(err)) return false;
        if (printRecord(unit, ChView(text), err)) return true;
        if (!traced) PERETM(NAME, err);
        traced = true;
        return false;
    }
};

bool sizeText(const std::array<int, MAXDIM>& sizes, std::string& text, ChRef err) {
    Chars<80> t;
    int ndim = -1;
    int n = 0;
    // QVCXSZ builds the size text from the sizes, here with ndim -1, and only its first n
    // characters are kept.
    QVCXSZ(ndim, sizes, t, n, err);
    if (isErr(err)) return false;
    text.assign(t.sub(0, static_cast<std::size_t>(n)).sv());
    return true;
}

// The notice of an array with a zero size, in place of its table or list.
void zeroNotice(PrintJob& job, const std::string& heading, const std::string& longNameLine, int& pageNumber,
                int& linesUsed, ChRef err) {
    // Without newPageWhenNeeded, the notice opens a new page with the break character. With it,
    // QBLNPG starts a new page only when fewer than the notice's 8 lines remain: length 60 with 55
    // used breaks the page, but 50 used does not.
    if (!job.fnp) {
        job.put(std::string(1, job.ff), err);
    } else if (job.length < std::int64_t{linesUsed} + 8) {
        QBLNPG(ChView(&job.ff, 1), job.unit, pageNumber, linesUsed, ChView(job.rule), err);
    }
    if (job.fnp) {
        job.put("  ", err);
        job.put(job.emphasis, err);
    }
    job.put(heading, err);
    job.put(longNameLine, err);
    if (!job.fnp) job.put("  " + job.rule, err);
    for (const char* line : {"", "       This array has a zero dimension and hence", "        contains no data.", ""})
        job.put(line, err);
    // The 8 lines are the blank, the emphasis line, the heading, the long name and the four notice
    // lines.
    if (job.fnp) linesUsed = pageLines(std::int64_t{linesUsed} + 8);
}

// A real or integer array as paged tables.
void printTable(PrintJob& job, char type, const std::array<int, MAXDIM>& sizes, int decimals,
                std::span<const float> reals, std::span<const int> ints, int terminalFlag, ChRef pageAnswer,
                int oneDimAsRows, int& pageNumber, int& linesUsed, ChRef err) {
    std::string s;
    if (!sizeText(sizes, s, err)) return;
    const std::string& h = job.header;
    const std::string longNameLine = " '" + job.longName + "'";
    const char* kindWord = type == 'r' ? "real" : "integer";

    // A zero size in any dimension gives the notice in place of a table.
    if (std::any_of(sizes.begin(), sizes.end(), [](int v) { return v == 0; })) {
        zeroNotice(job, "  Page 1 of real array of size " + s + " at header '" + h + "'",
                   "  Long Name: '" + job.longName + "'", pageNumber, linesUsed, err);
        return;
    }

    TemplateGroup heading(HEADING_LINES), footer(FOOTER_LINES), first(FIRST_LINES);
    // On pages of its own, a heading with page number %1, size, header and long name repeats on
    // every page, and a footer names the header. When continuing, pages get a short heading, and
    // the array's own lines go in the first group, written once before the first table.
    if (!job.fnp) {
        heading.add(std::string(" Page %1 of ") + kindWord + " array of size " + s + " at header '" + h +
                    "' with long name:");
        heading.add(longNameLine);
        heading.add(job.rule);
        footer.add("%C(Page %1 of Header Array '" + h + "'%C)");
    } else {
        heading.add("Page %1 of this QUIBEL output");
        heading.add(job.rule);
        first.add(job.emphasis);
        first.add(std::string(type == 'r' ? " Real" : " Integer") + " array of size " + s + " at header '" + h +
                  "' with long name:");
        first.add(longNameLine);
        first.add(" ");
    }
    TableTemplates tpl;
    tpl.page = heading.templates();
    tpl.footer = footer.templates();
    tpl.block = first.templates();

    PageOptions page = tablePages(job.length, job.width, job.fnp, pageNumber, linesUsed, 2);
    TotalsOptions totals;  // mode 1, rows and columns numbered from 1
    NumberFormat format = tableNumbers(11, decimals, 1);
    TableRun run;
    run.unit = job.unit;
    run.pause = terminalFlag;
    // With no answer given, the run starts at 'c'. The run's last answer is written back even
    // after an error, so the caller keeps what was answered.
    run.answer = pageAnswer.size() > 0 ? pageAnswer[0] : 'c';
    run.firstBlock = 1;
    // Every line of the first group is written once only.
    run.onceOnly = first.used;
    const std::array<int, MAXDIM> ones = ALL_ONES;
    ErrText message;
    WR7DMT(ChView(&type, 1), reals, ints, sizes, sizes, ones, -1, TableWork{}, page, totals, format, tpl, run, message,
           ArrayLabels{}, SetTable{}, oneDimAsRows != 0, err);
    if (pageAnswer.size() > 0) pageAnswer[0] = run.answer;
    if (isErr(err)) return;
    // The page state goes back only when the print continued the caller's pages.
    if (job.fnp) {
        pageNumber = page.number;
        linesUsed = page.used;
    }
}

// A character array as a numbered list of strings.
void printStrings(PrintJob& job, const std::array<int, MAXDIM>& sizes, ChListView strings, int& pageNumber,
                  int& linesUsed, ChRef err) {
    // sizes[0] is the number of strings and sizes[1] their length.
    const int number = sizes[0];
    const int length = sizes[1];
    const std::string heading = std::to_string(number) + " strings each of length " + std::to_string(length) +
                                " at header '" + job.header + "' with long name:";
    const std::string longNameLine = "'" + job.longName + "'";
    // No strings, or strings of no characters, hold nothing to list.
    if (number <= 0 || length <= 0) {
        zeroNotice(job, "  " + heading, "  " + longNameLine, pageNumber, linesUsed, err);
        return;
    }
    const Chars<TemplateGroup::LINE> h{ChView(heading)}, l{ChView(longNameLine)};
    WCVECT(strings, number, length, 1, number, h, l, job.unit, job.width, job.length, job.fnp ? 1 : 0, pageNumber,
           linesUsed, err);
}

}  // namespace

void OUTHAR(int unit, ChView header, ChView longName, ChView dataType, std::span<const int, MAXDIM> sizes, int maxdim,
            int decimals, int pageWidth, int pageLength, std::span<const float> reals, int /*realCapacity*/,
            std::span<const int> ints, int /*intCapacity*/, ChListView strings, int /*stringCapacity*/,
            int terminalFlag, ChRef pageAnswer, int oneDimAsRows, int newPageWhenNeeded, int& pageNumber,
            int& linesUsed, ChRef err) {
    // A maxdim above the local limit is refused before anything is written.
    if (maxdim > MAXDIM) {
        raise(err, "E-Local maximum dim too small", NAME);
        return;
    }
    if (header.blank()) {
        raise(err, "E-Header name HEAD is all blanks", NAME);
        return;
    }
    const ChView type = dataType.trimmed();
    // kindLetter gives ' ' for a type with no print here; that is reported at the terminal and
    // passed on.
    const char letter = kindLetter(dataTypeOf(type));
    if (letter == ' ') {
        QVTO2(" Header array called \"%s\" is of type %s", "\\n which is not implemented.\\n", header, dataType, 0, 0,
              err);
        passOn(err, NAME);
        return;
    }

    PrintJob job{unit,
                 pageWidth,
                 pageLength,
                 newPageWhenNeeded != 0,
                 std::string(header.sv()),
                 std::string(longName.trimmed().sv()),
                 ruleLine('-', pageWidth),
                 ruleLine('+', pageWidth)};
    // The page-break character may be replaced here.
    pageBreakChar(job.ff, err);
    if (passOn(err, NAME)) return;

    std::array<int, MAXDIM> dims{};
    std::copy(sizes.begin(), sizes.end(), dims.begin());
    // The spans carry the room of the caller's storage: the capacities add
    // nothing to them.
    if (letter == 'c') {
        printStrings(job, dims, strings, pageNumber, linesUsed, err);
    } else {
        // A matrix has two sizes whatever the rest of the list holds.
        if (dataTypeOf(type) == DataType::RealMatrix || dataTypeOf(type) == DataType::IntMatrix)
            std::fill(dims.begin() + 2, dims.end(), 1);
        printTable(job, letter, dims, decimals, reals, ints, terminalFlag, pageAnswer, oneDimAsRows, pageNumber,
                   linesUsed, err);
    }
    // After a failed write of OUTHAR's own, the name is already in the trace, so it is not added
    // twice.
    if (!job.traced) passOn(err, NAME);
}

}  // namespace zv
