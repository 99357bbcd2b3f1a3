// The viewer's output forms: what each value of the data format `DFTOPT`
// means, one row per form.  Every part of the viewer that behaves by form
// asks the form's row, never the three letters themselves.
#pragma once

#include <string_view>

#include "runctl/fixtext.h"

namespace zv {

// Who writes the arrays of a form.
enum class FormWriter { Labelled, Gams, Text };

struct OutputForm {
    std::string_view dftopt;   // the data format's three letters
    std::string_view option;   // the option code that chooses it ("" for the default)
    std::string_view chosen;   // the confirmation when the option code chooses it
    std::string_view suffix;   // of the default output name
    std::string_view commaSuffix;  // instead, with the data separator "," ("": none)
    std::string_view fileType;  // of the output file: "print" or "formatted"
    int fixedPageWidth;         // the page width the form always has (0: the option's)
    // Text data that the editor reads back: lines that must stay whole size
    // the record length (strings, coefficient lines, submatrix heads).
    bool textData;
    bool columnOrder;  // values written a column at a time
    // Spreadsheet lines: each value followed by the separator; a line holds
    // as many values as the record length allows after `sheetLead`
    // characters (the leading blank, and the row label with its separator).
    // Their set arguments are joined by ":" with the separator ",".
    bool sheet;
    int sheetLead;
    bool elementLabels;  // spreadsheet row and column labels from the element names
    FormWriter writer;
};

inline constexpr OutputForm OUTPUT_FORMS[] = {
    {"lbl", "", "", ".qbp", "", "print", 0, false, false, false, 0, false, FormWriter::Labelled},
    {"gms", "gms", "Output in GAMS style", ".gms", "", "print", 160, false, false, false, 0, false, FormWriter::Gams},
    {"col", "col", "Output in columns", ".col", "", "print", 0, true, true, false, 0, false, FormWriter::Text},
    {"row", "row", "Output in rows", ".row", "", "print", 0, true, false, false, 0, false, FormWriter::Text},
    {"sso", "ss", "Output in spreadsheet form, no element labels", ".ss", ".csv", "formatted", 0, false, false, true,
     1, false, FormWriter::Text},
    {"sse", "sse", "Output in spreadsheet form with element labels", ".ss", ".csv", "formatted", 0, false, false,
     true, 14, true, FormWriter::Text},
};

// The row of a data format; nullptr for any other value.
const OutputForm* outputForm(ChView dftopt);

// The row whose option code is `code`; nullptr when no form has it.
const OutputForm* formOfOption(ChView code);

}  // namespace zv
