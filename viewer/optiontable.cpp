/*
 * Holds the one table of the viewer's option codes that the dialogue, the options screen and the
 * help pages all read. Each row ties a code to its kind, the screen mark it sets, the option value
 * or output form it changes, its messages, its screen position and its help text. viewerOption
 * finds a row by code, and helpLine fills in one help line for a row.
 */
#include "viewer/optiontable.h"

#include "runctl/textutil.h"

namespace zv {

namespace {

using S = OptionScreenState;
using V = ViewerOptions;

// ROW and COL say the same of their own order.
constexpr std::string_view ORDER_HELP[] = {
    "Normally each number in the output is labelled with its position",
    "in the array.  This does not suit programs that read unlabelled",
    "arrays from text files.",
    "",
    "With option %c each array is written as an unlabelled text array",
    "in %o order: each new %o starts on a new line.",
    "",
    "See the family's documentation of text arrays for details."};

// SS and SSE share one page of text.
constexpr std::string_view SHEET_HELP[] = {
    "Options SS and SSE both put the arrays into a form that a",
    "spreadsheet program reads.  SSE adds element labels and is meant",
    "for reports.  SS is meant for data that is read into a spreadsheet,",
    "changed there and read back into a header array file.",
    "",
    "The data separator can be a comma, a tab or any other character;",
    "you are asked for it when you select the option.",
    "",
    "See the family's documentation of spreadsheet order for details."};

// Only GMS has this page. GM1 and GM2 have no help title, so asking for their help gives the
// not-available message.
constexpr std::string_view GMS_HELP[] = {
    "Arrays are written as statements of the GAMS modelling language.",
    "Only real arrays with set and element information whose arguments",
    "are all sets with known elements are written; others are skipped.",
    "The sets used as arguments are written too, though some may be",
    "left out in unusual cases.",
    "",
    "The output is meant to be read by machine.  You answer for the",
    "soundness of the set and element information on the file."};

// Each help array gives the lines below a page's boxed heading, and an empty string gives a blank
// line. W1C's row has on 0 because oneDimAsRows is 1 when arrays go as rows.
constexpr std::string_view W1C_HELP[] = {"One-dimensional arrays are normally written as rows.  With option",
                                         "W1C each is written as a column.", "",
                                         "This has no effect on ROW or COL output."};

constexpr std::string_view NEL_HELP[] = {"ROW and COL output normally carry element numbers that show the",
                                         "position of each number.  Option NEL leaves them out.", "",
                                         "It affects only ROW and COL output."};

// This states the same 75 to 200 range as the CPW row's low and high.
constexpr std::string_view CPW_HELP[] = {"Changes the page width of labelled output (75 to 200 characters).", "",
                                         "It has no effect on ROW, COL or SS output."};

// CPL has no upper bound: its row gives high 0, which is below low 20, so the dialogue asks only
// for a minimum.
constexpr std::string_view CPL_HELP[] = {"Changes the page length of labelled output (20 lines or more).", "",
                                         "It has no effect on ROW, COL or SS output."};

// The 0 to 10 range matches the DEC row's bounds and KVDSP's clamp of decimals.
constexpr std::string_view DEC_HELP[] = {"Changes the number of figures after the decimal point in labelled",
                                         "output (0 to 10).", "", "It has no effect on ROW, COL or SS output."};

// Neither FNP's nor NEL's row gives an on value, so finish uses ViewerOption's own default for
// them.
constexpr std::string_view FNP_HELP[] = {"Labelled output normally starts each array on a new page.  With",
                                         "option FNP a new page starts only when needed.", "",
                                         "Only labelled output is affected, not ROW, COL, SS or GMS output."};

// Deselecting any form code goes back to the labelled print.
constexpr std::string_view TO_LABELLED = "Header arrays will be output in default (=labelled) form";

// viewerOption searches the rows in this order and the full help lists them in this order, while
// the screen places them by screenLine and screenRight. Form rows name an output form and exclude
// each other, Flag rows map a mark to a value through on, and Number rows read a value between low
// and high that can be set back. Rows with empty dropped text cannot be deselected, and rows with
// no helpTitle have no help page.
constexpr ViewerOption OPTIONS[] = {
    {.code = "row", .kind = OptionKind::Form, .mark = &S::row, .form = "row", .chosen = "Output in rows",
     .dropped = TO_LABELLED, .screenLine = 2, .screenRight = true, .screenTitle = "Output in row order",
     .helpTitle = "Unlabelled output (row order)", .help = ORDER_HELP, .helpOrder = "row"},
    {.code = "col", .kind = OptionKind::Form, .mark = &S::col, .form = "col", .chosen = "Output in columns",
     .dropped = TO_LABELLED, .screenLine = 1, .screenRight = true, .screenTitle = "Output in column order",
     .helpTitle = "Unlabelled output (column order)", .help = ORDER_HELP, .helpOrder = "column"},
    {.code = "ss", .kind = OptionKind::Form, .mark = &S::ss, .form = "sso",
     .chosen = "Output in spreadsheet form, no element labels", .dropped = TO_LABELLED, .screenLine = 3,
     .screenRight = true, .screenTitle = "Spreadsheet output, no element labels",
     .helpTitle = "Spreadsheet output, no element labels", .help = SHEET_HELP},
    {.code = "sse", .kind = OptionKind::Form, .mark = &S::sse, .form = "sse",
     .chosen = "Output in spreadsheet form with element labels", .dropped = TO_LABELLED, .screenLine = 4,
     .screenRight = true, .screenTitle = "Spreadsheet output with element labels",
     .helpTitle = "Spreadsheet with element labels", .help = SHEET_HELP},
    {.code = "gms", .kind = OptionKind::Form, .mark = &S::gms, .form = "gms", .gamsSets = 1, .gamsSetArguments = 1,
     .chosen = "Output in GAMS style", .dropped = TO_LABELLED, .helpTitle = "GAMS style output", .help = GMS_HELP},
    {.code = "gm1", .kind = OptionKind::Form, .mark = &S::gms, .form = "gms", .gamsSets = 0, .gamsSetArguments = 1,
     .chosen = "Output in GAMS style (but no sets)"},
    {.code = "gm2", .kind = OptionKind::Form, .mark = &S::gms, .form = "gms", .gamsSets = 0, .gamsSetArguments = 0,
     .chosen = "Output in GAMS style (no sets or set arguments)"},
    // The screen shows the three GAMS codes as GM; selecting GM explains them.
    {.code = "gm", .kind = OptionKind::GamsInformation, .mark = &S::gms, .screenLine = 6,
     .screenTitle = "GAMS output options"},
    {.code = "w1c", .kind = OptionKind::Flag, .mark = &S::w1c, .value = &V::oneDimAsRows, .on = 0,
     .chosen = "One-dimensional arrays will be written as columns",
     .dropped = "One-dimensional arrays will be written as rows", .screenLine = 5, .screenRight = true,
     .screenTitle = "Write 1-dim arrays as columns", .helpTitle = "Write 1-dim arrays as columns", .help = W1C_HELP},
    {.code = "nel", .kind = OptionKind::Flag, .mark = &S::nel, .value = &V::noElementLabels,
     .chosen = "Element number labels will not be put on 'ROW' or 'COL' output",
     .dropped = "Element number labels will be put on 'ROW' or 'COL' output", .screenLine = 6, .screenRight = true,
     .screenTitle = "No element labels on 'ROW','COL' output", .helpTitle = "No element labels on 'ROW','COL' output",
     .help = NEL_HELP},
    {.code = "cpw", .kind = OptionKind::Number, .mark = &S::widthChanged, .value = &V::pageWidth,
     .prompt = "\\n Please enter new page width (between 75 and 200).", .low = 75, .high = 200,
     .setBack = "\\n (Page width set back to %i since %s.)", .chosen = "Display page width changed to ",
     .dropped = "Page width set back to default value of ", .screenLine = 3, .screenTitle = "Change page width",
     .helpTitle = "Change page width", .help = CPW_HELP},
    {.code = "cpl", .kind = OptionKind::Number, .mark = &S::lengthChanged, .value = &V::pageLength,
     .prompt = "\\n Please enter new page length (at least 20).", .low = 20, .high = 0,
     .setBack = "\\n (Page length set back to %i since %s.)", .chosen = "Display page length changed to ",
     .dropped = "Page length set back to default value of ", .screenLine = 4, .screenTitle = "Change page length",
     .helpTitle = "Change page length", .help = CPL_HELP},
    {.code = "dec", .kind = OptionKind::Number, .mark = &S::decChanged, .value = &V::decimals,
     .prompt = "\\n Please enter number of figures after the %s", .promptValue = "decimal place (between 0 and 10).",
     .low = 0, .high = 10, .setBack = "\\n (Number of decimals set back to %i since %s.)",
     .chosen = "Number of figures after decimal point in labelled output reset to ", .dropped = "Will show ",
     .droppedEnd = " figures after the decimal point in labelled output", .screenLine = 2,
     .screenTitle = "Number of decimals", .helpTitle = "Number of decimals", .help = DEC_HELP},
    {.code = "fnp", .kind = OptionKind::Flag, .mark = &S::fnp, .value = &V::newPageWhenNeeded,
     .chosen = "Will only start new page when needed in labelled output",
     .dropped = "Will start new page for each array", .screenLine = 5, .screenTitle = "Fewer new pages",
     .helpTitle = "Fewer new pages", .help = FNP_HELP},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const ViewerOption> viewerOptions() { return OPTIONS; }

const ViewerOption* viewerOption(ChView code) {
    // Returns the first row whose code matches, or null for an unknown code, which the dialogue
    // reports as invalid.
    for (const ViewerOption& o : OPTIONS)
        if (ChView(o.code).sameAs(code)) return &o;
    return nullptr;
}

// Copies a help line, putting the row's code in capitals for %c and its helpOrder for %o. For
// example, ROW turns 'in %o order: each new %o starts' into 'in row order: each new row starts',
// and COL gives 'column'.
std::string helpLine(const ViewerOption& option, std::string_view line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A '%' at the end or before any other letter is copied as it stands; the index moves past
        // the letter only when it is replaced.
        if (line[i] == '%' && i + 1 < line.size() && (line[i + 1] == 'c' || line[i + 1] == 'o')) {
            out += line[++i] == 'c' ? capitals(option.code) : std::string(option.helpOrder);
        } else {
            out += line[i];
        }
    }
    return out;
}

}  // namespace zv
