// The editor's start-up option menu: the shared options of the family, the
// editor's own CSO (pauses in long displays) and the hidden DEB.
#include "editor/optionmenu.h"

#include <string>

#include "runctl/cmdline.h"
#include "runctl/errtext.h"
#include "runctl/fileopen.h"
#include "runctl/fileops.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/optionhelp.h"
#include "runctl/options.h"
#include "runctl/runstate.h"
#include "runctl/textutil.h"
#include "runctl/unitpool.h"

namespace zv {

namespace {

// The working state of one menu.
struct MenuState {
    // Set true by the shared batch option; it is one of the two ways inBatch detects a run with
    // nobody to answer.
    bool batch = false;
    bool brief = false;
    // Holds the STI state letter from QVSTI; after TVCOP's first step it is only 'u' or 'n', and
    // inBatch treats anything but 'n' as batch.
    Chars<1> sti{"n"};
    bool storing = false;
    bool log = false;
    // Starts as the opposite of log, and finish hands it to QVTLG only when neither log option was
    // given on the command line.
    bool tempLog = true;
    bool keepLog = false;
    bool report = false;
    bool cso = false;
    bool deb = false;
    // Tracks whether the debug unit is open, so that deselecting DEB closes and deletes the file
    // once and a second deselection does nothing more.
    bool debOpen = false;
    Chars<60> debName;
};

// A run counts as batch when the batch option is set or when input comes from a stored-input file.
bool inBatch(const MenuState& m) {
    return m.batch || m.sti[0] != 'n';
}

void nonRecovery(ChRef err) {
    raise(err, NONRECOVERY_INPUT_ERROR, "TVCOP");
}

// Selection or deselection of CSO or DEB; `message` receives the
// confirmation (left blank when the selection failed with an error).
void editorOption(MenuState& m, bool on, ChView code, int& dbgun, ChRef message, ChRef err) {
    // Blanked first so that every failing path leaves no confirmation text.
    message.fill();
    if (code.sv() == "cso") {
        if (!on) {
            m.cso = false;
            message = "Not controlling screen output";
        } else if (!inBatch(m)) {
            m.cso = true;
            message = "Controlling screen output";
        } else {
            // In batch, selecting CSO is refused with a message and then turned into a
            // non-recovery error, because nobody can choose again.
            QVTO(" Cannot control screen output in batch mode", err);
            if (passOn(err, "TVCOP")) return;
            nonRecovery(err);
        }
        return;
    }
    // "deb"
    if (!on) {
        m.deb = false;
        if (m.debOpen) {
            CLSEQ(dbgun, "delete", err);
            if (passOn(err, "TVCOP")) return;
            m.debOpen = false;
        }
        message = "Not writing debug file";
        return;
    }
    // A new unit is reserved in dbgun before the file name is asked for, and OPFILE opens the file
    // on it.
    QVUNIT("new", dbgun, err);
    if (passOn(err, "TVCOP")) return;
    QVTO("\\n FILE TO WRITE DEBUG INFORMATION ON", err);
    if (passOn(err, "TVCOP")) return;
    bool opened = false;
    OPFILE(dbgun, "new", "formatted", m.debName, opened, err);
    if (passOn(err, "TVCOP")) return;
    if (opened) {
        m.deb = m.debOpen = true;
        message = "Writing debug information on a file";
    } else if (inBatch(m)) {
        nonRecovery(err);
    } else {
        message = "(Not writing debug file)";
    }
}

void invalidCode(const MenuState& m, ChRef err) {
    QVTO("\\n Invalid option code", err);
    if (passOn(err, "TVCOP")) return;
    if (inBatch(m)) nonRecovery(err);
}

void finish(MenuState& m, bool& dodbg, ChRef err) {
    QVSBOP(m.batch, m.brief, err);
    if (passOn(err, "TVCOP")) return;
    // Screen control is switched on only for interactive runs without stored input, matching the
    // refusal in editorOption.
    if (m.cso && !m.batch && m.sti[0] == 'n') QVSSCN(true);
    dodbg = m.deb;
    const CommandLineBlock& cl = QVCLOP();
    // When a log option was given on the command line, the log settings come from there, so the
    // temporary-log choice is not passed on.
    if (cl.logGiven || cl.lonGiven) return;
    QVTLG(m.tempLog, m.keepLog, err);
    passOn(err, "TVCOP");
}

}  // namespace

// Displays the menu, then reads lowercased answers until a blank one: '/' redraws the screen, '?'
// gives help, and a leading '-' deselects, so "-cso" gives on false and code "cso"; finish then
// applies the choices.
void TVCOP(bool& dodbg, int& dbgun, ChView programLine, ChRef err) {
    MenuState m;
    int stiUnit = 0;
    QVSTI(m.sti, stiUnit, err);
    if (passOn(err, "TVCOP")) return;
    if (m.sti[0] != 'u') m.sti = "n";
    const CommandLineBlock& cl = QVCLOP();
    m.log = cl.logGiven || cl.lonGiven;
    m.tempLog = !m.log;
    dodbg = false;

    bool showScreen = true;
    while (true) {
        if (showScreen) {
            TVDOP(m.batch, m.brief, m.sti, m.storing, m.log, m.cso, err);
            if (passOn(err, "TVCOP")) return;
            showScreen = false;
        }
        QVTO("Your selection >", err);
        if (passOn(err, "TVCOP")) return;
        Chars<70> answer;
        QVINCS(answer, err);
        if (passOn(err, "TVCOP")) return;
        TBTRCS(answer, "LOWER", err);
        if (passOn(err, "TVCOP")) return;
        if (answer.blank()) break;
        if (answer[0] == '/') {
            showScreen = true;
            continue;
        }
        if (answer[0] == '?') {
            Chars<3> code;
            TVHOP(answer.sub(1), 3, code, err);
            if (passOn(err, "TVCOP")) return;
            continue;
        }
        const bool on = answer[0] != '-';
        // Takes three characters after an optional '-', so both "deb" and "-deb" give the code
        // "deb".
        const Chars<3> code(answer.sub(on ? 0 : 1, 3));
        bool shared = false;
        QVISBO(code, shared, err);
        if (passOn(err, "TVCOP")) return;
        Chars<70> message;
        if (shared) {
            QVPBOP(on ? ChView("+") : ChView("-"), code, m.batch, m.brief, m.sti, m.storing, m.log, message,
                   programLine, m.tempLog, m.report, m.keepLog, err);
        } else if (code.sv() == "cso" || code.sv() == "deb") {
            editorOption(m, on, code, dbgun, message, err);
        } else {
            invalidCode(m, err);
            // An interactive run just asks again; in batch, invalidCode has set err, so the menu
            // ends.
            if (isErr(err)) return;
            continue;
        }
        // Both option handlers leave err set on failure, so the confirmation is printed only after
        // a success.
        if (isErr(err)) return;
        QVTO1("%t", message, 0, err);
        if (passOn(err, "TVCOP")) return;
    }
    finish(m, dodbg, err);
}

void TVDOP(bool batch, bool brief, ChView stiState, bool storing, bool log, bool cso, ChRef err) {
    QVDBOP("TALVEK", "top", batch, brief, stiState, storing, log, err);
    if (passOn(err, "TVDOP")) return;
    // Puts 32 blank columns before the three-character marker, which reads "-->" when CSO is
    // selected.
    std::string line(2 + 3 + 4 + 1 + 21 + 1, ' ');
    line += cso ? "-->" : "   ";
    line += " CSO Control screen output";
    QVTO1("%t", ChView(line), 0, err);
    if (passOn(err, "TVDOP")) return;
    QVDBOP(" ", "bot", batch, brief, stiState, storing, log, err);
    passOn(err, "TVDOP");
}

namespace {

void csoPage(ChRef err) {
    constexpr int WIDTH = 79;
    // Holds 14 rows of width 79: QVHBOX draws the title box, and the 11 text lines fill the last
    // 11 rows, indented by 10 spaces, with empty lines left blank.
    CharTable page(WIDTH, 14);
    QVHBOX("CSO", "Control screen output", WIDTH, page.list(), err);
    if (passOn(err, "TVHOP")) return;
    static const char* const text[11] = {
        " If you are running interactively, option CSO lets you",
        " exercise control over large amounts of output to the",
        " terminal screen.",
        "",
        " When there is a large amount of output, there is a pause",
        " when the screen is full, and you indicate (by typing",
        " a Carriage-return) when you are ready for the output",
        " to continue.",
        "",
        " In some cases you may be able to terminate the output",
        " or cancel subsequent pauses.",
    };
    for (int k = 0; k < 11; ++k) {
        const std::string s(text[k]);
        page[3 + k] = ChView(s.empty() ? s : std::string(10, ' ') + s);
    }
    QVTOAC("t", 0, 14, page.view(), 1, 14, err);
    passOn(err, "TVHOP");
}

}  // namespace

// QVIBOP parses the text after '?' into a code and the shared and all flags. One option gets
// shared help, the CSO page or a not-available message. The all case shows the CSO page, lets
// QVBBM stop further pages, and then shows all shared help.
void TVHOP(ChView rest, int codeLength, ChRef code, ChRef err) {
    bool shared = false, all = false;
    QVIBOP(rest, codeLength, code, shared, all, err);
    if (passOn(err, "TVHOP")) return;
    if (!all) {
        if (shared) {
            QVBHOP(code, false, err);
            passOn(err, "TVHOP");
        } else if (code.sv() != "cso") {
            QVTO1(" Either '%t' is not an option or help is not available yet.", code, 0, err);
            passOn(err, "TVHOP");
        } else {
            csoPage(err);
        }
        return;
    }
    csoPage(err);
    if (isErr(err)) return;
    bool stop = false;
    QVBBM(stop, err);
    if (passOn(err, "TVHOP")) return;
    if (stop) return;
    QVBHOP(code, true, err);
    passOn(err, "TVHOP");
}

}  // namespace zv
