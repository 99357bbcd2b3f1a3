/*
 * Sets up the shared start-up options: batch, brief prompts, stored input, storing inputs, log,
 * report and keeping the temporary log. QVCBOP first applies the log and stored-input options
 * named on the command line. Then, unless told otherwise, it runs a menu loop in which each answer
 * redisplays the menu (QVDBOP), shows help (QVHOP) or turns one option on or off through QVPBOP.
 * QVPBOP builds an OptionChange over the caller's option states for each change. The units of the
 * files it opens and the log channel live in the file-level `files` between calls, until
 * options::reset clears them. Finally QVSBOP passes batch and brief on and QVTLG settles the
 * temporary log.
 */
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
    // Unit of the file that inputs are stored on; closeStoring closes and releases it.
    int sifUnit = 0;
    // Unit of the log file; offLog closes it and useStoredInput reconnects it when STI starts with
    // a log open.
    int logUnit = 0;
    // Unit of the stored-input file, set by useStoredInput.
    int stiUnit = 0;
    // 'b' for terminal and log, 'l' for log only. It is set by onLog and by STI with a log, and
    // read when STI reconnects the log.
    char channel = 'b';
};
OptionFiles files;

// Both texts are three characters wide, so the option columns of the menu stay aligned.
ChView marker(bool on) { return on ? ChView("-->") : ChView("   "); }

// Compared after trimming, so a code padded with blanks matches, while a short code such as "lo"
// matches nothing.
bool is(ChView code, const char* word) { return code.trimmed().sv() == word; }

// The channel question: "l" gives log only, "b" or blank both.
char askChannel(ChRef err) {
    QVTO2(" Do you want output to go both to the terminal%s", "  or just to the log file  [L]?  %s",
          " and the log file   [B]", "([B] is the default)", 0, 0, err);
    // On an error 'b' is returned and the caller's own check of err decides what happens.
    if (isErr(err)) return 'b';
    Chars<1> answer;
    // b, l and blank are the answers handed to ANSCK; every answer but 'l' gives 'b', so blank is
    // the default.
    ANSCK(answer, "bl ", err);
    return answer[0] == 'l' ? 'l' : 'b';
}

}  // namespace

namespace options {
void reset() { files = OptionFiles{}; }
}  // namespace options

void QVISBO(ChView code, bool& shared, ChRef /*err*/) {
    // Compared exactly: unlike is(), no trailing blanks are trimmed here.
    static const char* const codes[] = {"bat", "bpr", "asi", "sti", "sif", "log", "rpt", "klg"};
    shared = false;
    for (const char* c : codes)
        if (code.sv() == c) shared = true;
}

void QVDBOP(ChView title, ChView part, bool batch, bool brief, ChView stiState, bool storing, bool log, ChRef err) {
    // 'u' marks input taken from a stored-input file (STI) and 'a' adding to one (ASI); an empty
    // state counts as 'n', which is neither.
    const char sti = stiState.size() > 0 ? stiState[0] : 'n';
    if (part.sv() == "top") {
        // Each line is written only while err is clear, and the one passOn at the end traces a
        // failure of any of them.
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
        // Any part other than "top" or "bot" is an internal error.
        raiseInternal(err, "E-Unexpected PART", "QVDBOP");
        return;
    }
    passOn(err, "QVDBOP");
}

namespace {

// One change of a shared option: the caller's option states, and the steps
// that turn each option on or off.  Every step that fails has written its
// trace line ("QVPBOP") and returns false (or leaves err set).
class OptionChange {
public:
    // sti_ and interactive_ are fixed at construction, so turning on batch or stored input does
    // not make the rest of the same change non-interactive. Interactive means no stored input and
    // no batch.
    OptionChange(bool& batch, bool& brief, ChRef stiState, bool& storing, bool& log, ChRef message,
                 ChView programLine, bool& tempLog, bool& report, bool& keepLog, ChRef err)
        : batch_(batch), brief_(brief), stiState_(stiState), storing_(storing), log_(log), message_(message),
          programLine_(programLine), tempLog_(tempLog), report_(report), keepLog_(keepLog), err_(err),
          sti_(stiState.size() > 0 ? stiState[0] : 'n'), interactive_(sti_ == 'n' && !batch), cl_(QVCLOP()) {}

    // Turns the option of the code on or off.
    void change(ChView code, bool on) {
        if (is(code, "bat")) {
            batch_ = on;
            message_ = on ? ChView("Running in batch") : ChView("Not running in batch");
        } else if (is(code, "bpr")) {
            brief_ = on;
            message_ = on ? ChView("Brief prompts") : ChView("Full prompts");
        } else if (is(code, "sti") || is(code, "asi")) {
            if (on) {
                onStoredInput(is(code, "sti"));
            } else {
                offStoredInput(is(code, "sti"));
            }
        } else if (is(code, "sif")) {
            // Turning SIF off when nothing is stored only sets the message; otherwise the message
            // follows a successful close.
            if (on) {
                onStoring();
            } else if (!storing_ || closeStoring()) {
                message_ = "Not storing inputs on a file";
            }
        } else if (is(code, "log")) {
            if (on) {
                onLog();
            } else {
                offLog();
            }
        } else if (is(code, "rpt")) {
            if (on) {
                onReport();
            } else {
                offReport();
            }
        } else if (is(code, "klg")) {
            keepLog_ = on;
            message_ = on ? ChView("Keeping temporary log file") : ChView("Not keeping temporary log file");
        } else {
            invalid();
        }
    }

private:
    // Traces err under "QVPBOP" and tells whether it is set.
    bool failed() { return passOn(err_, "QVPBOP"); }
    // Used where a failed request cannot be corrected because the run is not interactive: the
    // non-recoverable input error ends the change.
    void refuse() { raise(err_, NONRECOVERY_INPUT_ERROR, "QVPBOP"); }

    // Writes a message line; false after an error.
    bool say(ChView text) {
        QVTO(text, err_);
        return !failed();
    }

    void invalid() {
        // Interactive runs only report the invalid option, and the menu goes on.
        if (interactive_) {
            message_ = "Invalid option";
            return;
        }
        if (say("\\n Invalid option")) refuse();
    }

    bool closeStoring() {
        // The file is closed with delete status before storing is stopped and its unit is
        // released.
        CLSEQ(files.sifUnit, "delete", err_);
        if (failed()) return false;
        QVSSIF(false, 0);
        QVUNIT(ChView("end"), files.sifUnit, err_);
        if (failed()) return false;
        storing_ = false;
        return true;
    }

    // Takes a unit, writes the heading and asks for the name of a new text
    // file; false after an error.
    bool askNewFile(ChView heading, int& unit, bool& opened) {
        QVUNIT(ChView("new"), unit, err_);
        if (failed()) return false;
        if (!say(heading)) return false;
        Chars<256> name;
        // The name typed is not kept.
        OPFILE(unit, "nwk", "formatted", name, opened, err_);
        return !failed();
    }

    // Stored input cannot be turned off once it is being taken.
    void offStoredInput(bool isSti) {
        // With stored input in use the request is always refused; interactive_ is false then
        // anyway.
        if (sti_ == 'n') {
            message_ = isSti ? ChView("Not taking inputs from a Stored-input file")
                             : ChView("Not adding to an incomplete Stored-input file");
        } else if (say(isSti ? ChView("\\n Cannot turn off Stored-input file input.")
                             : ChView("\\n Cannot turn off adding to Stored-input file."))) {
            refuse();
        }
    }

    void offLog() {
        // With no log open only the message is set.
        if (log_) {
            CLSEQ(files.logUnit, "delete", err_);
            if (failed()) return;
            QVSLOG(false, 0, " ", err_);
            QVUNIT(ChView("end"), files.logUnit, err_);
            if (failed()) return;
            log_ = false;
        }
        message_ = "Not sending output to a log file";
    }

    void offReport() {
        bool open = false;
        int unit = 0;
        // QVRPT tells whether a report file is open and gives its unit. Only an open one is
        // closed, but report_ and the message are reset either way.
        QVRPT(open, unit, err_);
        if (failed()) return;
        if (open) {
            CLSEQ(unit, "delete", err_);
            if (failed()) return;
            QVSRPT(false, 0);
        }
        report_ = false;
        message_ = "Not writing a Report file";
    }

    // STI takes answers from a stored-input file, ASI adds to one.
    void onStoredInput(bool isSti) {
        // A second STI or ASI is refused, since no run with stored input is interactive.
        if (sti_ != 'n') {
            if (say(" Input is already being taken from a Stored-input file.")) refuse();
            return;
        }
        if (isSti && log_) {
            // With -sti the channel comes from the command line: log only with -lon, else both.
            // Without -sti the question is asked.
            if (cl_.stiGiven) {
                files.channel = cl_.lonGiven ? 'l' : 'b';
            } else {
                files.channel = askChannel(err_);
                if (failed()) return;
            }
        }
        int unit = 0;
        bool opened = false;
        if (!openStoredInput(isSti, unit, opened)) return;
        // When interactive, the unit is given back and the menu goes on; otherwise a file that did
        // not open ends the run.
        if (!opened) {
            message_ = "(Not taking inputs from a Stored-input file)";
            if (interactive_) {
                QVUNIT(ChView("end"), unit, err_);
                failed();
            } else {
                refuse();
            }
            return;
        }
        useStoredInput(isSti, unit);
    }

    // The file named on the command line, or one asked for; its creation
    // information is never shown.  False after an error.
    bool openStoredInput(bool isSti, int& unit, bool& opened) {
        QVUNIT(ChView("new"), unit, err_);
        if (failed()) return false;
        if (!cl_.stiGiven && !say("\\n STORED-INPUT FILE TO USE")) return false;
        // Creation information is switched off around the open and back on before err is checked,
        // so it is restored after a failure too.
        QVSECI(false);
        // Only STI uses the command-line name. ASI always asks and opens with "wro", and an asked
        // name is kept in the command-line block.
        if (isSti && cl_.stiGiven) {
            QVTO1("\\n (Opening Stored-input file '%t')", cl_.stiName, 0, err_);
            if (!isErr(err_)) OPFLPN(unit, cl_.stiName, "old", "formatted", opened, err_);
        } else {
            Chars<256> name;
            OPFILE(unit, isSti ? ChView("old") : ChView("wro"), "formatted", name, opened, err_);
            if (opened) cl_.stiName = name;
        }
        QVSECI(true);
        return !failed();
    }

    void useStoredInput(bool isSti, int unit) {
        files.stiUnit = unit;
        char state;
        if (isSti) {
            message_ = "Taking inputs from a Stored-input file";
            state = 'u';
            // A log already open is reconnected with the stored channel.
            if (log_) {
                QVSLOG(true, files.logUnit, ChView(&files.channel, 1), err_);
                if (failed()) return;
            }
        } else {
            message_ = "Adding to incomplete Stored-input file";
            state = 'a';
            // ASI adds to the stored-input file itself, so any file that inputs are being stored
            // on is closed first.
            if (storing_ && !closeStoring()) return;
        }
        QVSSTI(ChView(&state, 1), unit, err_);
        if (failed()) return;
        stiState_ = ChView(&state, 1);
        // Stored input runs in batch with recovery off.
        batch_ = true;
        QVSREC(false);
    }

    void onStoring() {
        int unit = 0;
        bool opened = false;
        if (!askNewFile("\\n FILE TO STORE INPUTS ON", unit, opened)) return;
        if (!opened) {
            message_ = "(Not storing inputs on a file)";
            if (!interactive_) refuse();
            return;
        }
        message_ = "Storing inputs on a file";
        storing_ = true;
        files.sifUnit = unit;
        QVSSIF(true, unit);
        batch_ = true;
        QVSREC(false);
        // The new file's first line is "bat" with a comment, so a rerun with that file as stored
        // input selects batch first.
        QVTOG("f", unit, "%t", "\\x", "\\x", "bat  !  This runs the program in \"batch\" mode", " ", " ", 0, 0, 0.0f,
              0.0f, err_);
        failed();
    }

    void onLog() {
        if (log_) {
            if (!say(" There is already a log file in use.")) return;
            // A second log is refused only when not interactive.
            if (!interactive_) refuse();
            return;
        }
        char channel = 'b';
        if (!logChannel(channel)) return;
        // Kept before opening, so that a later STI reconnects the log with this channel.
        files.channel = channel;
        int unit = 0;
        bool opened = false;
        if (!openLog(unit, opened)) return;
        if (!opened) {
            message_ = "(Not sending output to a log file)";
            if (!interactive_) refuse();
            return;
        }
        message_ = channel == 'b' ? ChView("Sending output to a log file (and the terminal)")
                                  : ChView("Sending output just to a log file");
        log_ = true;
        files.logUnit = unit;
        startLog(unit, channel);
    }

    // Both channels at an interactive start that stores nothing or with
    // -log; the log alone with -lon; otherwise the question, asked with
    // recovery off.  False after an error.
    bool logChannel(char& channel) {
        // Examples: an interactive start that stores nothing, or -log, gives both; -lon alone
        // gives the log only; a start in batch or storing inputs without either asks.
        if ((interactive_ && !storing_) || cl_.logGiven) {
            channel = 'b';
        } else if (cl_.lonGiven) {
            channel = 'l';
        } else {
            // The current recovery setting is saved, recovery is turned off for the question, and
            // the setting is restored before err is checked.
            bool recovery = true;
            QVREC(recovery, err_);
            if (failed()) return false;
            QVSREC(false);
            channel = askChannel(err_);
            QVSREC(recovery);
            if (failed()) return false;
        }
        return true;
    }

    // The file named on the command line, or one asked for.  False after an
    // error.
    bool openLog(int& unit, bool& opened) {
        QVUNIT(ChView("new"), unit, err_);
        if (failed()) return false;
        // -log and -lon both carry the log's name.
        if (cl_.logGiven || cl_.lonGiven) {
            QVTO1("\\n (Opening log file '%t')", cl_.logName, 0, err_);
            if (!isErr(err_)) OPFLPN(unit, cl_.logName, "nwk", "formatted", opened, err_);
        } else {
            QVTO("\\n FILE TO WRITE OUTPUT TO", err_);
            Chars<256> name;
            if (!isErr(err_)) OPFILE(unit, "nwk", "formatted", name, opened, err_);
            if (opened) cl_.logName = name;
        }
        return !failed();
    }

    // The temporary log, while it lasts, is copied into the new one, which
    // then carries on; otherwise the new log starts with its heading.
    void startLog(int unit, char channel) {
        if (tempLog_) {
            // QVPLOG copies the temporary log into the new unit before logging switches to it, so
            // the new log starts with what the temporary one held.
            QVPLOG(unit, err_);
            if (failed()) return;
            tempLog_ = false;
            QVSLOG(true, unit, ChView(&channel, 1), err_);
            failed();
        } else {
            QVSLOG(true, unit, ChView(&channel, 1), err_);
            if (failed()) return;
            // Only a log that does not follow the temporary one gets the heading with the program
            // line.
            writeLogHeading(unit, programLine_, err_);
            failed();
        }
    }

    void onReport() {
        bool open = false;
        int unit = 0;
        QVRPT(open, unit, err_);
        if (failed()) return;
        if (open) {
            // An open report file only sets the message, with no refusal even when not
            // interactive.
            message_ = "Is already a report file open";
            return;
        }
        bool opened = false;
        if (!askNewFile("\\n FILE TO WRITE REPORTS TO", unit, opened)) return;
        if (!opened) {
            message_ = "(Not writing a report file)";
            return;
        }
        message_ = "Writing a report file";
        report_ = true;
        // "[Result]" is written as the first line, and QVSRPT makes this the report unit only
        // after that write succeeded.
        QVTOG("f", unit, "%t", "\\x", "\\x", "[Result]", " ", " ", 0, 0, 0.0f, 0.0f, err_);
        if (failed()) return;
        QVSRPT(true, unit);
    }

    bool& batch_;
    bool& brief_;
    ChRef stiState_;
    bool& storing_;
    bool& log_;
    ChRef message_;
    ChView programLine_;
    bool& tempLog_;
    bool& report_;
    bool& keepLog_;
    ChRef err_;
    // The stored-input state at construction: 'n', 'u' or 'a'.
    const char sti_;
    const bool interactive_;
    // The command-line block from QVCLOP, by reference: openStoredInput and openLog store asked
    // names in it.
    CommandLineBlock& cl_;
};

}  // namespace

void QVPBOP(ChView onoff, ChView code, bool& batch, bool& brief, ChRef stiState, bool& storing, bool& log,
            ChRef message, ChView programLine, bool& tempLog, bool& report, bool& keepLog, ChRef err) {
    // The change object is built before onoff is checked, and only the first character of onoff
    // counts.
    OptionChange change(batch, brief, stiState, storing, log, message, programLine, tempLog, report, keepLog, err);
    const char oo = onoff.size() > 0 ? onoff[0] : ' ';
    if (oo != '-' && oo != '+') {
        raiseInternal(err, "E-Unexpcted ONOFF", "QVPBOP");
        return;
    }
    change.change(code, oo == '+');
}

void QVSBOP(bool batch, bool brief, ChRef /*err*/) {
    // Batch turns recovery off, and brief turns full prompts off.
    if (batch) QVSREC(false);
    if (brief) QVSFPR(false);
}

void QVTLG(bool& tempLog, bool keepLog, ChRef err) {
    if (tempLog) {
        Chars<1> state;
        int unit = 0;
        QVLOG(state, unit, err);
        if (passOn(err, "QVTLG")) return;
        // A temporary log still in use must be writing to both terminal and log; any other channel
        // is an internal error.
        if (state[0] != 'b') {
            raiseInternal(err, "E-Unexpected TLOGCH", "QVTLG");
            return;
        }
        // Without KLG the temporary log is closed with delete status and logging stops; with it,
        // the file is left open and logging goes on.
        if (!keepLog) {
            CLSEQ(unit, "delete", err);
            if (passOn(err, "QVTLG")) return;
            QVSLOG(false, 0, " ", err);
        }
        tempLog = false;
    }
    // Runs whether or not a temporary log was settled.
    QVLFRP(err);
    passOn(err, "QVTLG");
}

void QVCBOP(ChView programLine, bool noMenu, ChRef err) {
    const CommandLineBlock& cl = QVCLOP();
    // Stored input or a command file on the command line makes batch start on and skips the menu
    // by default.
    const bool commandLine = cl.stiGiven || cl.cmfGiven;
    if (commandLine) {
        QVTO("\\n (Processing command line options.)\\n", err);
        if (passOn(err, "QVCBOP")) return;
    }
    bool batch = commandLine, brief = false, storing = false, log = false;
    // tempLog starts true; onLog copies the temporary log into the new one and clears the flag.
    bool tempLog = true, report = false, keepLog = false;
    Chars<1> sti("n");
    Chars<70> message;

    // The message is written only when QVPBOP left err clear.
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
        // The log is applied before STI, so STI sees log_ set and takes the log channel from -lon.
        if ((cl.logGiven || cl.lonGiven) && !apply("+", "log")) return;
        if (cl.stiGiven) {
            if (!apply("+", "sti")) return;
            // With -sti the menu still follows unless noMenu is set; with a command file alone it
            // never appears.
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
            // Answers are lowered, so "LOG" and "log" are the same.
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
                // The three characters after '-' are the code: "-log" turns LOG off.
                if (!apply("-", answer.sub(1, 3))) return;
            } else {
                // Only the first three characters count: "logfile" turns LOG on.
                if (!apply("+", answer.sub(0, 3))) return;
            }
        }
    }
    QVSBOP(batch, brief, err);
    // With noMenu and no log option on the command line, QVTLG is not called and the temporary log
    // is left as it is.
    if (noMenu && !cl.logGiven && !cl.lonGiven) return;
    QVTLG(tempLog, keepLog, err);
    passOn(err, "QVCBOP");
}

}  // namespace zv
