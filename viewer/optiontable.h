// The viewer's own option codes, one row per code: what the code does when
// it is selected and deselected, the confirmations, where it stands on the
// options screen and its help page.  The options dialogue, the screen and
// the help pages all read this table; none of them names a code itself.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "runctl/fixtext.h"
#include "viewer/optionmarks.h"
#include "viewer/options.h"

namespace zv {

// What selecting a code does.
enum class OptionKind {
    Form,             // chooses the output form `form` (DFTOPT); a spreadsheet form asks for its separator
    GamsInformation,  // shows what the GAMS codes mean and changes nothing
    Flag,             // sets its mark; at the end `value` takes `on` when marked, else 1 - `on`
    Number,           // asks for `value` (the dialogue `prompt`, `low` to `high`) and sets its mark
};

// Members a row leaves out take the defaults below.
struct ViewerOption {
    std::string_view code = "";  // as typed, in small letters
    OptionKind kind = OptionKind::Flag;
    // The flag of the options screen that the code sets; the forms share the
    // marks of their forms (GMS, GM1 and GM2 one mark).
    bool OptionScreenState::*mark = nullptr;

    std::string_view form = "";                 // Form: the data format chosen
    int gamsSets = 0, gamsSetArguments = 0;     // Form of the GAMS writer: the flags set
    int ViewerOptions::*value = nullptr;        // Flag, Number: the option it settles
    int on = 1;                                 // Flag: the value when marked
    // Number: the first text of the prompt and its value, the range (no upper
    // bound when `high` < `low`), and the line that sets the number back to
    // its default at the end when the output is not labelled.
    std::string_view prompt = "", promptValue = " ";
    int low = 0, high = 0;
    std::string_view setBack = "";

    // The confirmation of a selection (a Number's new value follows it) and of
    // a deselection (a Number's default between `dropped` and `droppedEnd`);
    // no `dropped`: the code cannot be deselected.
    std::string_view chosen = "", dropped = "", droppedEnd = "";

    // The options screen: line 1 to 6 (0: not shown), left or right column,
    // the code in capitals and the title.
    int screenLine = 0;
    bool screenRight = false;
    std::string_view screenTitle = "";

    // The help page ("": none): the title and the lines, in which "%c" stands
    // for the code in capitals and "%o" for `helpOrder`.
    std::string_view helpTitle = "";
    std::span<const std::string_view> help = {};
    std::string_view helpOrder = "";
};

// Every code, in the order "??" shows their help pages.
std::span<const ViewerOption> viewerOptions();

// The row of a code (trailing blanks do not count); nullptr for no such code.
const ViewerOption* viewerOption(ChView code);

// A line of a code's help page, its "%c" and "%o" filled in.
std::string helpLine(const ViewerOption& option, std::string_view line);

}  // namespace zv
