#include "runctl/options.h"

#include <string>

#include "runctl/cmdline.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/fileopen.h"
#include "runctl/fileops.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/logfile.h"
#include "runctl/optionhelp.h"
#include "runctl/runstate.h"
#include "runctl/textutil.h"
#include "runctl/unitpool.h"

namespace zv {

namespace {

// What QVPBOP keeps between calls: the units of the files it opened and the
// log output channel.
struct OptionFiles {
    int sifUnit = 0;
    int logUnit = 0;
    int stiUnit = 0;
    char channel = 'b';
};
OptionFiles files;

ChView marker(bool on) { return on ? ChView("-->") : ChView("   "); }

bool is(ChView code, const char* word) { return code.trimmed().sv() == word; }

// The channel question: "l" gives log only, "b" or blank both.
char askChannel(ChRef err) {
    QVTO2(" Do you want output to go both to the terminal%s", "  or just to the log file  [L]?  %s",
          " and the log file   [B]", "([B] is the default)", 0, 0, err);
    if (isErr(err)) return 'b';
    Chars<1> answer;
    ANSCK(answer, "bl ", err);
    return answer[0] == 'l' ? 'l' : 'b';
}

}  // namespace

namespace options {
void reset() { files = OptionFiles{}; }
}  // namespace options

void QVISBO(ChView code, bool& shared, ChRef /*err*/) {
    static const char* const codes[] = {"bat", "bpr", "asi", "sti", "sif", "log", "rpt", "klg"};
    shared = false;
    for (const char* c : codes)
        if (code.sv() == c) shared = true;
}

void QVDBOP(ChView title, ChView part, bool batch, bool brief, ChView stiState, bool storing, bool log, ChRef err) {
    const char sti = stiState.size() > 0 ? stiState[0] : 'n';
    if (part.sv() == "top") {
        QVTO2("\\n\\n %s%s", "\\x", ChView(std::string(49, '+')), ChView(std::string(11, '+')), 0, 0, err);
        if (!isErr(err)) QVTO2("\\n\\n%s%s OPTIONS", "\\x", ChView(std::string(19, ' ')), title, 0, 0, err);
        if (!isErr(err)) QVTO1("%s ( --> indicates those in effect )", ChView(std::string(13, ' ')), 0, err);
        if (!isErr(err))
            QVTO2("\\n  %s BAT Run in batch         ", " %s STI Take inputs from a Stored-input file",
                  marker(batch), marker(sti == 'u'), 0, 0, err);
        if (!isErr(err))
            QVTO2("  %s BPR Brief prompts        ", " %s SIF Store inputs on a file", marker(brief), marker(storing),
                  0, 0, err);
        if (!isErr(err))
            QVTO2("  %s LOG Output to log file   ", " %s ASI Add to incomplete Stored-input file", marker(log),
                  marker(sti == 'a'), 0, 0, err);
    } else if (part.sv() == "bot") {
        QVTO1("\\n Select an option   :  <opt>%s", "      Deselect an option      : -<opt>", 0, err);
        if (!isErr(err)) QVTO1(" Help for an option : ?<opt>%s", "      Help on all options     : ??", 0, err);
        if (!isErr(err))
            QVTO1(" Redisplay options  : /%s\\n", "           Finish option selection : Carriage return", 0, err);
    } else {
        raiseInternal(err, "E-Unexpected PART", "QVDBOP");
        return;
    }
    passOn(err, "QVDBOP");
}

void QVPBOP(ChView onoff, ChView code, bool& batch, bool& brief, ChRef stiState, bool& storing, bool& log,
            ChRef message, ChView programLine, bool& tempLog, bool& report, bool& keepLog, ChRef err) {
    const char sti = stiState.size() > 0 ? stiState[0] : 'n';
    const bool interactive = sti == 'n' && !batch;
    CommandLineBlock& cl = QVCLOP();
    auto refuse = [&]() { raise(err, "E-Unexpected input in non-recovery mode", "QVPBOP"); };
    // Writes a message line; false after an error (trace written).
    auto say = [&](ChView text) {
        QVTO(text, err);
        return !passOn(err, "QVPBOP");
    };
    auto invalid = [&]() {
        if (interactive) {
            message = "Invalid option";
            return;
        }
        if (say("\\n Invalid option")) refuse();
    };
    auto closeStoring = [&]() {
        CLSEQ(files.sifUnit, "delete", err);
        if (passOn(err, "QVPBOP")) return false;
        QVSSIF(false, 0);
        QVUNIT(ChView("end"), files.sifUnit, err);
        if (passOn(err, "QVPBOP")) return false;
        storing = false;
        return true;
    };

    // Takes a unit, writes the heading and asks for the name of a new text
    // file; false after an error (trace written).
    auto askNewFile = [&](ChView heading, int& unit, bool& opened) {
        QVUNIT(ChView("new"), unit, err);
        if (passOn(err, "QVPBOP")) return false;
        if (!say(heading)) return false;
        Chars<256> name;
        OPFILE(unit, "nwk", "formatted", name, opened, err);
        return !passOn(err, "QVPBOP");
    };

    const char oo = onoff.size() > 0 ? onoff[0] : ' ';
    if (oo == '-') {
        if (is(code, "bat")) {
            batch = false;
            message = "Not running in batch";
        } else if (is(code, "bpr")) {
            brief = false;
            message = "Full prompts";
        } else if (is(code, "sti") || is(code, "asi")) {
            if (sti == 'n') {
                message = is(code, "sti") ? ChView("Not taking inputs from a Stored-input file")
                                          : ChView("Not adding to an incomplete Stored-input file");
            } else if (say(is(code, "sti") ? ChView("\\n Cannot turn off Stored-input file input.")
                                           : ChView("\\n Cannot turn off adding to Stored-input file."))) {
                refuse();
            }
        } else if (is(code, "sif")) {
            if (storing && !closeStoring()) return;
            message = "Not storing inputs on a file";
        } else if (is(code, "log")) {
            if (log) {
                CLSEQ(files.logUnit, "delete", err);
                if (passOn(err, "QVPBOP")) return;
                QVSLOG(false, 0, " ", err);
                QVUNIT(ChView("end"), files.logUnit, err);
                if (passOn(err, "QVPBOP")) return;
                log = false;
            }
            message = "Not sending output to a log file";
        } else if (is(code, "rpt")) {
            bool open = false;
            int unit = 0;
            QVRPT(open, unit, err);
            if (passOn(err, "QVPBOP")) return;
            if (open) {
                CLSEQ(unit, "delete", err);
                if (passOn(err, "QVPBOP")) return;
                QVSRPT(false, 0);
            }
            report = false;
            message = "Not writing a Report file";
        } else if (is(code, "klg")) {
            keepLog = false;
            message = "Not keeping temporary log file";
        } else {
            invalid();
        }
        return;
    }
    if (oo != '+') {
        raiseInternal(err, "E-Unexpcted ONOFF", "QVPBOP");
        return;
    }

    if (is(code, "bat")) {
        batch = true;
        message = "Running in batch";
    } else if (is(code, "bpr")) {
        brief = true;
        message = "Brief prompts";
    } else if (is(code, "sti") || is(code, "asi")) {
        const bool isSti = is(code, "sti");
        if (sti != 'n') {
            if (say(" Input is already being taken from a Stored-input file.")) refuse();
            return;
        }
        if (isSti && log) {
            if (cl.stiGiven) {
                files.channel = cl.lonGiven ? 'l' : 'b';
            } else {
                files.channel = askChannel(err);
                if (passOn(err, "QVPBOP")) return;
            }
        }
        int unit = 0;
        QVUNIT(ChView("new"), unit, err);
        if (passOn(err, "QVPBOP")) return;
        if (!cl.stiGiven && !say("\\n STORED-INPUT FILE TO USE")) return;
        bool opened = false;
        QVSECI(false);
        if (isSti && cl.stiGiven) {
            QVTO1("\\n (Opening Stored-input file '%t')", cl.stiName, 0, err);
            if (!isErr(err)) OPFLPN(unit, cl.stiName, "old", "formatted", opened, err);
        } else {
            Chars<256> name;
            OPFILE(unit, isSti ? ChView("old") : ChView("wro"), "formatted", name, opened, err);
            if (opened) cl.stiName = name;
        }
        QVSECI(true);
        if (passOn(err, "QVPBOP")) return;
        if (!opened) {
            message = "(Not taking inputs from a Stored-input file)";
            if (interactive) {
                QVUNIT(ChView("end"), unit, err);
                passOn(err, "QVPBOP");
            } else {
                refuse();
            }
            return;
        }
        files.stiUnit = unit;
        char state;
        if (isSti) {
            message = "Taking inputs from a Stored-input file";
            state = 'u';
            if (log) {
                QVSLOG(true, files.logUnit, ChView(&files.channel, 1), err);
                if (passOn(err, "QVPBOP")) return;
            }
        } else {
            message = "Adding to incomplete Stored-input file";
            state = 'a';
            if (storing && !closeStoring()) return;
        }
        QVSSTI(ChView(&state, 1), unit, err);
        if (passOn(err, "QVPBOP")) return;
        stiState = ChView(&state, 1);
        batch = true;
        QVSREC(false);
    } else if (is(code, "sif")) {
        int unit = 0;
        bool opened = false;
        if (!askNewFile("\\n FILE TO STORE INPUTS ON", unit, opened)) return;
        if (!opened) {
            message = "(Not storing inputs on a file)";
            if (!interactive) refuse();
            return;
        }
        message = "Storing inputs on a file";
        storing = true;
        files.sifUnit = unit;
        QVSSIF(true, unit);
        batch = true;
        QVSREC(false);
        QVTOG("f", unit, "%t", "\\x", "\\x", "bat  !  This runs the program in \"batch\" mode", " ", " ", 0, 0, 0.0f,
              0.0f, err);
        passOn(err, "QVPBOP");
    } else if (is(code, "log")) {
        if (log) {
            if (!say(" There is already a log file in use.")) return;
            if (!interactive) refuse();
            return;
        }
        char channel;
        if (interactive && !storing) {
            channel = 'b';
        } else if (cl.logGiven) {
            channel = 'b';
        } else if (cl.lonGiven) {
            channel = 'l';
        } else {
            bool recovery = true;
            QVREC(recovery, err);
            if (passOn(err, "QVPBOP")) return;
            QVSREC(false);
            channel = askChannel(err);
            QVSREC(recovery);
            if (passOn(err, "QVPBOP")) return;
        }
        files.channel = channel;
        int unit = 0;
        QVUNIT(ChView("new"), unit, err);
        if (passOn(err, "QVPBOP")) return;
        bool opened = false;
        if (cl.logGiven || cl.lonGiven) {
            QVTO1("\\n (Opening log file '%t')", cl.logName, 0, err);
            if (!isErr(err)) OPFLPN(unit, cl.logName, "nwk", "formatted", opened, err);
        } else {
            QVTO("\\n FILE TO WRITE OUTPUT TO", err);
            Chars<256> name;
            if (!isErr(err)) OPFILE(unit, "nwk", "formatted", name, opened, err);
            if (opened) cl.logName = name;
        }
        if (passOn(err, "QVPBOP")) return;
        if (!opened) {
            message = "(Not sending output to a log file)";
            if (!interactive) refuse();
            return;
        }
        message = channel == 'b' ? ChView("Sending output to a log file (and the terminal)")
                                 : ChView("Sending output just to a log file");
        log = true;
        files.logUnit = unit;
        if (tempLog) {
            QVPLOG(unit, err);
            if (passOn(err, "QVPBOP")) return;
            tempLog = false;
            QVSLOG(true, unit, ChView(&channel, 1), err);
            passOn(err, "QVPBOP");
        } else {
            QVSLOG(true, unit, ChView(&channel, 1), err);
            if (passOn(err, "QVPBOP")) return;
            writeLogHeading(unit, programLine, err);
            passOn(err, "QVPBOP");
        }
    } else if (is(code, "rpt")) {
        bool open = false;
        int unit = 0;
        QVRPT(open, unit, err);
        if (passOn(err, "QVPBOP")) return;
        if (open) {
            message = "Is already a report file open";
            return;
        }
        bool opened = false;
        if (!askNewFile("\\n FILE TO WRITE REPORTS TO", unit, opened)) return;
        if (!opened) {
            message = "(Not writing a report file)";
            return;
        }
        message = "Writing a report file";
        report = true;
        QVTOG("f", unit, "%t", "\\x", "\\x", "[Result]", " ", " ", 0, 0, 0.0f, 0.0f, err);
        if (passOn(err, "QVPBOP")) return;
        QVSRPT(true, unit);
    } else if (is(code, "klg")) {
        keepLog = true;
        message = "Keeping temporary log file";
    } else {
        invalid();
    }
}

void QVSBOP(bool batch, bool brief, ChRef /*err*/) {
    if (batch) QVSREC(false);
    if (brief) QVSFPR(false);
}

void QVTLG(bool& tempLog, bool keepLog, ChRef err) {
    if (tempLog) {
        Chars<1> state;
        int unit = 0;
        QVLOG(state, unit, err);
        if (passOn(err, "QVTLG")) return;
        if (state[0] != 'b') {
            raiseInternal(err, "E-Unexpected TLOGCH", "QVTLG");
            return;
        }
        if (!keepLog) {
            CLSEQ(unit, "delete", err);
            if (passOn(err, "QVTLG")) return;
            QVSLOG(false, 0, " ", err);
        }
        tempLog = false;
    }
    QVLFRP(err);
    passOn(err, "QVTLG");
}

void QVCBOP(ChView programLine, bool noMenu, ChRef err) {
    const CommandLineBlock& cl = QVCLOP();
    const bool commandLine = cl.stiGiven || cl.cmfGiven;
    if (commandLine) {
        QVTO("\\n (Processing command line options.)\\n", err);
        if (passOn(err, "QVCBOP")) return;
    }
    bool batch = commandLine, brief = false, storing = false, log = false;
    bool tempLog = true, report = false, keepLog = false;
    Chars<1> sti("n");
    Chars<70> message;

    auto apply = [&](ChView onoff, ChView code) {
        QVPBOP(onoff, code, batch, brief, sti, storing, log, message, programLine, tempLog, report, keepLog, err);
        if (passOn(err, "QVCBOP")) return false;
        QVTO1("%t\\n", message, 0, err);
        return !passOn(err, "QVCBOP");
    };
    auto showMenu = [&]() {
        QVDBOP("ZORVANT", "top", batch, brief, sti, storing, log, err);
        if (!isErr(err)) QVDBOP("ZORVANT", "bot", batch, brief, sti, storing, log, err);
        return !passOn(err, "QVCBOP");
    };

    bool menu = !commandLine;
    if (commandLine) {
        if ((cl.logGiven || cl.lonGiven) && !apply("+", "log")) return;
        if (cl.stiGiven) {
            if (!apply("+", "sti")) return;
            menu = !noMenu;
        }
    }
    if (menu) {
        if (!showMenu()) return;
        while (true) {
            if (!isErr(err)) QVTO("Your selection >", err);
            if (passOn(err, "QVCBOP")) return;
            Chars<70> answer;
            QVINCS(answer, err);
            if (passOn(err, "QVCBOP")) return;
            TBTRCS(answer, "LOWER", err);
            if (passOn(err, "QVCBOP")) return;
            if (answer.blank()) break;
            if (answer[0] == '/') {
                if (!showMenu()) return;
            } else if (answer[0] == '?') {
                Chars<3> code;
                QVHOP(answer.sub(1), 3, code, err);
                if (passOn(err, "QVCBOP")) return;
            } else if (answer[0] == '-') {
                if (!apply("-", answer.sub(1, 3))) return;
            } else {
                if (!apply("+", answer.sub(0, 3))) return;
            }
        }
    }
    QVSBOP(batch, brief, err);
    if (noMenu && !cl.logGiven && !cl.lonGiven) return;
    QVTLG(tempLog, keepLog, err);
    passOn(err, "QVCBOP");
}

}  // namespace zv
