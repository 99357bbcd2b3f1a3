/*
 * Runs the viewer's start-up options dialogue and draws its options screen. QBLCOP fills in
 * defaults, shows the screen, then reads answers until a blank one: '/' redraws the screen, '?'
 * asks for help, '-' deselects a code and anything else selects one, either from the option table
 * or through the family's shared options. Dialogue keeps the screen marks beside the options.
 * finish turns the flag marks into option values and sets back the page numbers that only labelled
 * output uses.
 */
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
#include "viewer/optiontable.h"
#include "viewer/outforms.h"

namespace zv {

namespace {

constexpr ChView NAME = "QBLCOP";

// The working state of one dialogue beside the options it returns.
struct Dialogue {
    ViewerOptions& opt;
    ChView programLine;
    OptionScreenState s;
    // These log settings go to QVPBOP for the shared options and to QVTLG at the end; startValues
    // clears tempLog when a log was given on the command line.
    bool tempLog = true, report = false, keepLog = false;
    // What a deselection and the set-back at the end go back to (the page
    // width and length from the installation constants).
    ViewerOptions defaults;
    Chars<70> confirmation;

    // The form becomes the only one marked on the options screen.
    void chooseForm(ChView dftopt) {
        // Every form row's mark is worked out again, so choosing one form clears the others. GMS,
        // GM1 and GM2 share one mark and give it the same value, and the default "lbl" clears
        // every form mark because no row has that form.
        for (const ViewerOption& o : viewerOptions())
            if (o.kind == OptionKind::Form) s.*o.mark = ChView(o.form).sameAs(dftopt);
        opt.dftopt = dftopt;
    }
};

std::string digits(int v) { return std::to_string(v); }

void separatorPrompt(Dialogue& d, ChRef err) {
    QVTO1("\\n\\nPlease input the single-character data %s", "separator you wish to use.", 0, err);
    if (!isErr(err)) QVTO1("Type 'x' for a space separator or %s", "<carriage-return> for \",\". ", 0, err);
    Chars<10> answer;
    if (!isErr(err)) QVINCS(answer, err);
    if (isErr(err)) return;
    // A blank answer keeps the comma, and 'x' or 'X' gives a space. Any other answer gives its
    // first character, e.g. ';abc' gives ';'.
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
    // A row whose high is below its low has no upper bound: CPL (low 20, high 0) asks only for at
    // least 20, while DEC asks for 0 to 10.
    if (high >= low)
        QVBET(low, high, value, err);
    else
        QVINIM(value, low, err);
}

// A shared option of the family, selected ("+") or deselected ("-") by
// QVPBOP, which sets the confirmation; false for any other code.
bool sharedOption(Dialogue& d, ChView sign, ChView code, ChRef err) {
    bool shared = false;
    QVISBO(code, shared, err);
    if (isErr(err) || !shared) return false;
    QVPBOP(sign, code, d.s.batch, d.s.brief, d.s.sti, d.s.storing, d.s.log, d.confirmation, d.programLine, d.tempLog,
           d.report, d.keepLog, err);
    return true;
}

// Selection of a code: what its row says; ok is false for an invalid code.
// A blank confirmation means none is written.
void select(Dialogue& d, ChView answer, bool& ok, ChRef err) {
    ViewerOptions& o = d.opt;
    const ChView code = answer.sub(0, 3);
    // This is cleared first so that a code that writes no confirmation, such as GM, leaves it
    // blank.
    d.confirmation = " ";
    ok = true;
    if (sharedOption(d, "+", code, err) || isErr(err)) return;
    const ViewerOption* row = viewerOption(code);
    if (row == nullptr) {
        ok = false;
        return;
    }
    switch (row->kind) {
    case OptionKind::Form: {
        const OutputForm& form = *outputForm(ChView(row->form));
        d.chooseForm(ChView(row->form));
        // Only spreadsheet forms ask for a separator. The GAMS codes also copy their set switches,
        // e.g. GM2 sets both gamsSets and gamsSetArguments to 0.
        if (form.sheet) separatorPrompt(d, err);
        if (form.writer == FormWriter::Gams) {
            o.gamsSets = row->gamsSets;
            o.gamsSetArguments = row->gamsSetArguments;
        }
        d.confirmation = ChView(row->chosen);
        break;
    }
    case OptionKind::GamsInformation:
        gamsInformation(err);
        break;
    case OptionKind::Flag:
        d.s.*row->mark = true;
        d.confirmation = ChView(row->chosen);
        break;
    case OptionKind::Number:
        numberDialogue(ChView(row->prompt), ChView(row->promptValue), o.*row->value, row->low, row->high,
                       o.*row->value, err);
        // The mark lets setBackNumbers restore the value later. The confirmation adds the new
        // value, e.g. CPW with 120 gives 'Display page width changed to 120'.
        d.s.*row->mark = true;
        d.confirmation = ChView(std::string(row->chosen) + digits(o.*row->value));
        break;
    }
}

void deselect(Dialogue& d, ChView code, bool& ok, ChRef err) {
    ViewerOptions& o = d.opt;
    d.confirmation = " ";
    ok = true;
    if (sharedOption(d, "-", code, err) || isErr(err)) return;
    const ViewerOption* row = viewerOption(code);
    // Rows with no deselection text, such as GM1, GM2 and GM, make '-code' invalid.
    if (row == nullptr || row->dropped.empty()) {
        ok = false;
        return;
    }
    std::string text(row->dropped);
    switch (row->kind) {
    case OptionKind::Form:
        d.chooseForm(d.defaults.dftopt);
        break;
    case OptionKind::GamsInformation:  // has no deselection
        break;
    case OptionKind::Flag:
        d.s.*row->mark = false;
        break;
    case OptionKind::Number:
        d.s.*row->mark = false;
        // The value goes back to its start-up default and the message ends with it, e.g. '-dec'
        // gives 'Will show 6 figures after the decimal point in labelled output'.
        o.*row->value = d.defaults.*row->value;
        text += digits(o.*row->value) + std::string(row->droppedEnd);
        break;
    }
    d.confirmation = ChView(text);
}

// The numbers changed are set back to their defaults when the output is not
// labelled, since only the labelled print uses them.
void setBackNumbers(Dialogue& d, ChRef err) {
    const OutputForm* form = outputForm(d.opt.dftopt);
    if (form != nullptr && form->writer == FormWriter::Labelled) return;
    for (const ViewerOption& row : viewerOptions()) {
        // Only numbers marked as changed are restored, each with its own message giving the
        // default. The marks stay set.
        if (row.kind != OptionKind::Number || !(d.s.*row.mark)) continue;
        const int value = d.defaults.*row.value;
        QVTO1(ChView(row.setBack), "are not getting labelled output", value, err);
        if (isErr(err)) return;
        d.opt.*row.value = value;
    }
}

void finish(Dialogue& d, ChRef err) {
    QVSBOP(d.s.batch, d.s.brief, err);
    if (isErr(err)) return;
    for (const ViewerOption& row : viewerOptions())
        if (row.kind == OptionKind::Flag) d.opt.*row.value = d.s.*row.mark ? row.on : 1 - row.on;
    setBackNumbers(d, err);
    if (isErr(err)) return;
    const CommandLineBlock& cl = QVCLOP();
    if (cl.logGiven || cl.lonGiven) return;
    QVTLG(d.tempLog, d.keepLog, err);
}

void startValues(Dialogue& d, ChRef err) {
    // The page width and length replace ViewerOptions' own defaults. opt is then overwritten, so
    // nothing the caller put in it is kept.
    d.defaults = ViewerOptions{};
    QVBNF1("page width", d.defaults.pageWidth, err);
    if (!isErr(err)) QVBNF1("page length", d.defaults.pageLength, err);
    if (isErr(err)) return;
    d.opt = d.defaults;
    const CommandLineBlock& cl = QVCLOP();
    // sti is 'u' when STI was given on the command line, otherwise 'n'. Unless a shared option
    // changes it, anything but 'n' makes an invalid code end the dialogue.
    d.s.sti = cl.stiGiven ? ChView("u") : ChView("n");
    if (cl.logGiven || cl.lonGiven) {
        d.s.log = true;
        d.tempLog = false;
    }
}

}  // namespace

void QBLCOP(ViewerOptions& opt, ChView programLine, ChRef err) {
    Dialogue d{opt, programLine, {}, true, false, false, {}, {}};
    startValues(d, err);
    if (passOn(err, NAME)) return;
    QBLDOP(d.s, err);
    if (passOn(err, NAME)) return;
    while (true) {
        QVTO("Your selection >", err);
        Chars<70> answer;
        if (!isErr(err)) QVINCS(answer, err);
        // With 'LOWER', answers typed in capitals compare with the table's lower-case codes.
        if (!isErr(err)) TBTRCS(answer, "LOWER", err);
        if (passOn(err, NAME)) return;
        if (answer[0] == '?') {
            // Help on the code that explains itself (GM) is the code itself.
            const ViewerOption* row = viewerOption(answer.sub(1, 3));
            // '?gm' thus becomes 'gm' and is handled as a selection, which writes the GAMS
            // explanation in place of a help page.
            if (row != nullptr && row->kind == OptionKind::GamsInformation) answer = ChView(row->code);
        }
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
            // Only a run with sti 'n' and not in batch may try again; otherwise an invalid code
            // raises a nonrecoverable input error.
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

std::string padded(std::string_view v, std::size_t width) {
    std::string s(v.substr(0, std::min(v.size(), width)));
    s.resize(width, ' ');
    return s;
}

// One column of a screen line: the marker, the code field and the title
// (blank where no code stands).
struct ScreenEntry {
    std::string marker = "   ", code = " ";
    std::string_view title = " ";
};

ScreenEntry entryAt(const OptionScreenState& s, int line, bool right) {
    for (const ViewerOption& o : viewerOptions()) {
        // The first row at this line and side is used. GM shares its mark with GMS, GM1 and GM2,
        // so its arrow shows when any GAMS code is chosen.
        if (o.screenLine != line || o.screenRight != right) continue;
        return {s.*o.mark ? "-->" : "   ", " " + capitals(o.code), o.screenTitle};
    }
    return {};
}

}  // namespace

void QBLDOP(const OptionScreenState& s, ChRef err) {
    constexpr int SCREEN_LINES = 6;
    QVDBOP("QUIBEL", "top", s.batch, s.brief, s.sti, s.storing, s.log, err);
    if (passOn(err, "QBLDOP")) return;
    for (int n = 1; n <= SCREEN_LINES; ++n) {
        const ScreenEntry l = entryAt(s, n, false), r = entryAt(s, n, true);
        std::string line = "  " + l.marker + padded(l.code, 4) + " " + padded(l.title, 21) + " " + r.marker +
                           padded(r.code, 4) + " " + std::string(r.title);
        // The fields before the right title take 40 columns, leaving 39 for that title before the
        // cut at 79; NEL's title is exactly 39.
        line.resize(79, ' ');
        QVTO1("%t", ChView(line), 0, err);
        if (passOn(err, "QBLDOP")) return;
    }
    QVDBOP("QUIBEL", "bot", s.batch, s.brief, s.sti, s.storing, s.log, err);
    passOn(err, "QBLDOP");
}

}  // namespace zv
