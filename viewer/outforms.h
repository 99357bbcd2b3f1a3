// The viewer's output forms: what each value of the data format `DFTOPT`
// means, one row per form.  Every part of the viewer that behaves by form
// asks the form's row, never the three letters themselves.  The option codes
// that choose a form are rows of the option table (viewer/optiontable.h).
#pragma once

#include <string_view>

#include "runctl/fixtext.h"

namespace zv {

// Who writes the arrays of a form.
enum class FormWriter { Labelled, Gams, Text };

// Members a row leaves out take the defaults below.
struct OutputForm {
    std::string_view dftopt = "";  // the data format's three letters
    std::string_view suffix = "";  // of the default output name
    std::string_view commaSuffix = "";  // instead, with the data separator "," ("": none)
    std::string_view fileType = "print";  // of the output file: "print" or "formatted"
    int fixedPageWidth = 0;               // the page width the form always has (0: the option's)
    // Text data that the editor reads back: the lines that must stay whole
    // size the record length (strings, coefficient lines, submatrix heads).
    bool textData = false;
    bool columnOrder = false;  // values written a column at a time
    // Spreadsheet lines: each value followed by the separator; a line holds
    // as many values as the record length allows after `sheetLead`
    // characters (the leading blank, and the row label with its separator).
    // Their set arguments are joined by ":" with the separator ",".
    bool sheet = false;
    int sheetLead = 0;
    bool elementLabels = false;  // spreadsheet row and column labels from the element names
    FormWriter writer = FormWriter::Text;
};

inline constexpr OutputForm OUTPUT_FORMS[] = {
    {.dftopt = "lbl", .suffix = ".qbp", .writer = FormWriter::Labelled},
    {.dftopt = "gms", .suffix = ".gms", .fixedPageWidth = 160, .writer = FormWriter::Gams},
    {.dftopt = "col", .suffix = ".col", .textData = true, .columnOrder = true},
    {.dftopt = "row", .suffix = ".row", .textData = true},
    {.dftopt = "sso", .suffix = ".ss", .commaSuffix = ".csv", .fileType = "formatted", .sheet = true, .sheetLead = 1},
    {.dftopt = "sse", .suffix = ".ss", .commaSuffix = ".csv", .fileType = "formatted", .sheet = true, .sheetLead = 14, .elementLabels = true},
};

// The row of a data format; nullptr for any other value.
const OutputForm* outputForm(ChView dftopt);

}  // namespace zv
