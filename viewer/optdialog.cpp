#include "viewer/optdialog.h"

#include <string>
#include <string_view>

#include "runctl/cmdline.h"
#include "runctl/constants.h"
#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/numinput.h"
#include "runctl/numtext.h"
#include "runctl/options.h"
#include "runctl/runstate.h"
#include "runctl/textutil.h"
#include "viewer/intminimum.h"
#include "viewer/outforms.h"

namespace zv {

namespace {

constexpr ChView NAME = "QBLCOP";

// The mark on the options screen beside each form's option code.
struct FormMark {
    std::string_view option;
    bool OptionScreenState::*mark;
};
constexpr FormMark FORM_MARKS[] = {{"col", &OptionScreenState::col},
                                   {"row", &OptionScreenState::row},
                                   {"ss", &OptionScreenState::ss},
                                   {"sse", &OptionScreenState::sse},
                                   {"gms", &OptionScreenState::gms}};

// The form with no option code: the labelled print.
const OutputForm& defaultForm() {
    for (const OutputForm& f : OUTPUT_FORMS)
        if (f.option.empty()) return f;
    return OUTPUT_FORMS[0];
}

// The working state of one dialogue beside the options it returns.
struct Dialogue {
    ViewerOptions& opt;
    ChView programLine;
    OptionScreenState s;
    bool tempLog = true, report = false, keepLog = false;
    int defaultWidth = 80, defaultLength = 58;
    Chars<70> confirmation;

    // The form becomes the only one marked on the options screen.
    void formatOnly(const OutputForm& form) {
        for (const FormMark& m : FORM_MARKS) s.*m.mark = m.option == form.option;
        opt.dftopt = ChView(form.dftopt);
    }
};

std::string digits(int v) { return std::to_string(v); }

void separatorPrompt(Dialogue& d, ChRef err) {
    QVTO1("\\n\\nPlease input the single-character data %s", "separator you wish to use.", 0, err);
    if (!isErr(err)) QVTO1("Type 'x' for a space separator or %s", "<carriage-return> for \",\". ", 0, err);
    Chars<10> answer;
    if (!isErr(err)) QVINCS(answer, err);
    if (isErr(err)) return;
    if (answer.blank())
        d.opt.separator = ",";
    else if (answer[0] == 'x' || answer[0] == 'X')
        d.opt.separator = " ";
    else
        d.opt.separator = answer.sub(0, 1);
    QVTO1("\\n (Data separator is '%s'.)\\n", d.opt.separator, 0, err);
}

void gamsInformation(ChRef err) {
    struct Call {
        ChView t1, t2, s1, s2;
    };
    static constexpr Call CALLS[] = {
        {"\\n %t", "\\x", "There are several options for slightly different GAMS output.", " "},
        {"\\n %t", "\\n %t", "You can select these options directly from the main QUIBEL",
         " options menu (even though they are not shown on it)."},
        {"\\n %t", "\\n %t", "  Option  Meaning", "   GMS   Output both data (as GAMS PARAMETERs) and related sets"},
        {" %t", "\\n %t", "   GM1   As for option GMS except no sets are output",
         "   GM2   As for option GM1 except set arguments are not shown"},
        {" %t\\n", "\\x", "          [eg PARAMETER A instead of PARAMETER A(COM,IND)]", " "},
        {" %t", "\\n %t\\n", " Selecting option \"?gms\" will give more details about", "  GAMS output."},
    };
    for (const Call& c : CALLS) {
        QVTO2(c.t1, c.t2, c.s1, c.s2, 0, 0, err);
        if (isErr(err)) return;
    }
}

void numberDialogue(ChView t1, ChView s1, int current, int low, int high, int& value, ChRef err) {
    QVTO2(t1, "\\n  (Current value is %i.)", s1, " ", current, 0, err);
    if (isErr(err)) return;
    if (high >= low)
        QVBET(low, high, value, err);
    else
        QVINIM(value, low, err);
}

// Selection of a code; ok is false for an invalid code.  An empty
// confirmation means none is written.
void select(Dialogue& d, ChView answer, bool& ok, ChRef err) {
    ViewerOptions& o = d.opt;
    OptionScreenState& s = d.s;
    ChView code = answer.sub(0, 3);
    const ChView two = answer.sub(0, 2);
    const bool twoLetter = answer.size() > 2 && answer[2] == ' ';
    d.confirmation = " ";
    ok = true;
    bool shared = false;
    QVISBO(code, shared, err);
    if (isErr(err)) return;
    if (shared) {
        QVPBOP("+", code, s.batch, s.brief, s.sti, s.storing, s.log, d.confirmation, d.programLine, d.tempLog,
               d.report, d.keepLog, err);
    } else if (const OutputForm* form = formOfOption(code); form != nullptr && form->writer == FormWriter::Text) {
        d.formatOnly(*form);
        if (form->sheet) separatorPrompt(d, err);
        d.confirmation = ChView(form->chosen);
    } else if (ChView(two).sameAs("gm") && twoLetter) {
        gamsInformation(err);
    } else if (ChView(code).sameAs("gms") || ChView(code).sameAs("gm1") || ChView(code).sameAs("gm2")) {
        const OutputForm& gams = *formOfOption("gms");
        d.formatOnly(gams);
        o.gamsSets = ChView(code).sameAs("gms") ? 1 : 0;
        o.gamsSetArguments = ChView(code).sameAs("gm2") ? 0 : 1;
        d.confirmation = ChView(code).sameAs("gms")   ? ChView(gams.chosen)
                         : ChView(code).sameAs("gm1") ? ChView("Output in GAMS style (but no sets)")
                                              : ChView("Output in GAMS style (no sets or set arguments)");
    } else if (ChView(code).sameAs("w1c")) {
        s.w1c = true;
        d.confirmation = "One-dimensional arrays will be written as columns";
    } else if (ChView(code).sameAs("nel")) {
        s.nel = true;
        d.confirmation = "Element number labels will not be put on 'ROW' or 'COL' output";
    } else if (ChView(code).sameAs("dec")) {
        numberDialogue("\\n Please enter number of figures after the %s", "decimal place (between 0 and 10).",
                       o.decimals, 0, 10, o.decimals, err);
        s.decChanged = true;
        d.confirmation =
            ChView("Number of figures after decimal point in labelled output reset to " + digits(o.decimals));
    } else if (ChView(code).sameAs("cpw")) {
        numberDialogue("\\n Please enter new page width (between 75 and 200).", " ", o.pageWidth, 75, 200,
                       o.pageWidth, err);
        s.widthChanged = true;
        d.confirmation = ChView("Display page width changed to " + digits(o.pageWidth));
    } else if (ChView(code).sameAs("cpl")) {
        numberDialogue("\\n Please enter new page length (at least 20).", " ", o.pageLength, 20, 0, o.pageLength,
                       err);
        s.lengthChanged = true;
        d.confirmation = ChView("Display page length changed to " + digits(o.pageLength));
    } else if (ChView(code).sameAs("fnp")) {
        s.fnp = true;
        d.confirmation = "Will only start new page when needed in labelled output";
    } else {
        ok = false;
    }
}

void deselect(Dialogue& d, ChView code, bool& ok, ChRef err) {
    ViewerOptions& o = d.opt;
    OptionScreenState& s = d.s;
    d.confirmation = " ";
    ok = true;
    bool shared = false;
    QVISBO(code, shared, err);
    if (isErr(err)) return;
    const bool format = formOfOption(code) != nullptr;
    if (shared) {
        QVPBOP("-", code, s.batch, s.brief, s.sti, s.storing, s.log, d.confirmation, d.programLine, d.tempLog,
               d.report, d.keepLog, err);
    } else if (format) {
        d.formatOnly(defaultForm());
        d.confirmation = "Header arrays will be output in default (=labelled) form";
    } else if (ChView(code).sameAs("w1c")) {
        s.w1c = false;
        d.confirmation = "One-dimensional arrays will be written as rows";
    } else if (ChView(code).sameAs("nel")) {
        s.nel = false;
        d.confirmation = "Element number labels will be put on 'ROW' or 'COL' output";
    } else if (ChView(code).sameAs("dec")) {
        s.decChanged = false;
        o.decimals = 6;
        d.confirmation = ChView("Will show " + digits(o.decimals) + " figures after the decimal point" +
                                " in labelled output");
    } else if (ChView(code).sameAs("cpw")) {
        s.widthChanged = false;
        o.pageWidth = d.defaultWidth;
        d.confirmation = ChView("Page width set back to default value of " + digits(o.pageWidth));
    } else if (ChView(code).sameAs("cpl")) {
        s.lengthChanged = false;
        o.pageLength = d.defaultLength;
        d.confirmation = ChView("Page length set back to default value of " + digits(o.pageLength));
    } else if (ChView(code).sameAs("fnp")) {
        s.fnp = false;
        d.confirmation = "Will start new page for each array";
    } else {
        ok = false;
    }
}

void setBack(ChView text, int value, ChRef err) {
    QVTO1(text, "are not getting labelled output", value, err);
}

void finish(Dialogue& d, ChRef err) {
    ViewerOptions& o = d.opt;
    QVSBOP(d.s.batch, d.s.brief, err);
    if (isErr(err)) return;
    o.oneDimAsRows = d.s.w1c ? 0 : 1;
    o.noElementLabels = d.s.nel ? 1 : 0;
    const OutputForm* form = outputForm(o.dftopt);
    if (form == nullptr || form->writer != FormWriter::Labelled) {
        if (d.s.widthChanged) {
            setBack("\\n (Page width set back to %i since %s.)", d.defaultWidth, err);
            o.pageWidth = d.defaultWidth;
        }
        if (!isErr(err) && d.s.lengthChanged) {
            setBack("\\n (Page length set back to %i since %s.)", d.defaultLength, err);
            o.pageLength = d.defaultLength;
        }
        if (!isErr(err) && d.s.decChanged) {
            setBack("\\n (Number of decimals set back to %i since %s.)", 6, err);
            o.decimals = 6;
        }
        if (isErr(err)) return;
    }
    o.newPageWhenNeeded = d.s.fnp ? 1 : 0;
    const CommandLineBlock& cl = QVCLOP();
    if (cl.logGiven || cl.lonGiven) return;
    QVTLG(d.tempLog, d.keepLog, err);
}

void startValues(Dialogue& d, ChRef err) {
    QVBNF1("page width", d.defaultWidth, err);
    if (!isErr(err)) QVBNF1("page length", d.defaultLength, err);
    if (isErr(err)) return;
    d.opt = ViewerOptions{};
    d.opt.pageWidth = d.defaultWidth;
    d.opt.pageLength = d.defaultLength;
    const CommandLineBlock& cl = QVCLOP();
    d.s.sti = cl.stiGiven ? ChView("u") : ChView("n");
    if (cl.logGiven || cl.lonGiven) {
        d.s.log = true;
        d.tempLog = false;
    }
}

}  // namespace

void QBLCOP(ViewerOptions& opt, ChView programLine, ChRef err) {
    Dialogue d{opt, programLine, {}, true, false, false, 80, 58, {}};
    startValues(d, err);
    if (passOn(err, NAME)) return;
    QBLDOP(d.s, err);
    if (passOn(err, NAME)) return;
    while (true) {
        QVTO("Your selection >", err);
        Chars<70> answer;
        if (!isErr(err)) QVINCS(answer, err);
        if (!isErr(err)) TBTRCS(answer, "LOWER", err);
        if (passOn(err, NAME)) return;
        if (answer.view().sub(0, 4).sameAs("?gm")) answer = "gm";
        if (answer.blank()) break;
        if (answer[0] == '/') {
            QBLDOP(d.s, err);
            if (passOn(err, NAME)) return;
            continue;
        }
        if (answer[0] == '?') {
            Chars<3> code;
            QBLOP(answer.sub(1), 3, code, err);
            if (passOn(err, NAME)) return;
            continue;
        }
        bool ok = true;
        if (answer[0] == '-')
            deselect(d, answer.sub(1, 3), ok, err);
        else
            select(d, answer.view(), ok, err);
        if (passOn(err, NAME)) return;
        if (!ok) {
            QVTO("\\n Invalid option code", err);
            if (passOn(err, NAME)) return;
            if (!d.s.sti.view().sameAs("n") || d.s.batch) {
                raise(err, NONRECOVERY_INPUT_ERROR, NAME);
                return;
            }
            continue;
        }
        if (d.confirmation.blank()) continue;
        QVTO1("%t", d.confirmation, 0, err);
        if (passOn(err, NAME)) return;
    }
    finish(d, err);
    passOn(err, NAME);
}

// --- the options screen -------------------------------------------------------

namespace {

struct ScreenLine {
    ChView leftCode, leftTitle;
    bool OptionScreenState::*leftMark;
    ChView rightCode, rightTitle;
    bool OptionScreenState::*rightMark;
};

std::string padded(ChView v, std::size_t width) {
    std::string s(v.sv().substr(0, std::min(v.size(), width)));
    s.resize(width, ' ');
    return s;
}

std::string marker(const OptionScreenState& s, bool OptionScreenState::*flag) {
    return flag != nullptr && s.*flag ? "-->" : "   ";
}

}  // namespace

void QBLDOP(const OptionScreenState& s, ChRef err) {
    static const ScreenLine LINES[] = {
        {" ", " ", nullptr, "COL", "Output in column order", &OptionScreenState::col},
        {"DEC", "Number of decimals", &OptionScreenState::decChanged, "ROW", "Output in row order",
         &OptionScreenState::row},
        {"CPW", "Change page width", &OptionScreenState::widthChanged, "SS", "Spreadsheet output, no element labels",
         &OptionScreenState::ss},
        {"CPL", "Change page length", &OptionScreenState::lengthChanged, "SSE",
         "Spreadsheet output with element labels", &OptionScreenState::sse},
        {"FNP", "Fewer new pages", &OptionScreenState::fnp, "W1C", "Write 1-dim arrays as columns",
         &OptionScreenState::w1c},
        {"GM", "GAMS output options", &OptionScreenState::gms, "NEL", "No element labels on 'ROW','COL' output",
         &OptionScreenState::nel},
    };
    QVDBOP("QUIBEL", "top", s.batch, s.brief, s.sti, s.storing, s.log, err);
    if (passOn(err, "QBLDOP")) return;
    for (const ScreenLine& l : LINES) {
        std::string line = "  " + marker(s, l.leftMark) + padded(ChView(" " + l.leftCode.str()), 4) + " " +
                           padded(l.leftTitle, 21) + " " + marker(s, l.rightMark) +
                           padded(ChView(" " + l.rightCode.str()), 4) + " " + l.rightTitle.str();
        line.resize(79, ' ');
        QVTO1("%t", ChView(line), 0, err);
        if (passOn(err, "QBLDOP")) return;
    }
    QVDBOP("QUIBEL", "bot", s.batch, s.brief, s.sti, s.storing, s.log, err);
    passOn(err, "QBLDOP");
}

}  // namespace zv
