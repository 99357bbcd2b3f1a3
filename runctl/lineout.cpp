#include "runctl/lineout.h"

#include <string>

#include "platform/console.h"
#include "platform/numedit.h"
#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/formatter.h"
#include "runctl/numtext.h"
#include "runctl/runstate.h"
#include "runctl/textutil.h"
#include "runctl/unitpool.h"

namespace zv {

namespace {

// The line as written: up to its last non-blank character (a blank for an
// all-blank line), with one blank in front for spacing "x".
std::string shaped(ChView line, bool lead) {
    std::size_t n = line.trimmedSize();
    std::string s;
    s.reserve(n + 2);
    if (lead) s += ' ';
    if (n == 0)
        s += ' ';
    else
        s.append(line.data(), n);
    return s;
}

// True when `unit` is the log file's: lines to it go out at once.
bool isLogUnit(int unit) {
    const char s = runstate::logStateRaw();
    return (s == 'l' || s == 'b') && runstate::logUnitRaw() == unit;
}

// True when `unit` is the input-storing file's: like the log's, its lines
// go out at once, so that a disk that fills stops the run at that answer.
bool isStoreUnit(int unit) {
    const int storeUnit = runstate::storeUnitRaw();
    return storeUnit != 0 && storeUnit == unit;
}

std::string statusLine(int status) { return "     (IOSTAT value is" + plat::editInt(status, 12) + ".)"; }

}  // namespace

int unitLineWidth(int unit, ChRef err) {
    Chars<4> tag("w?");
    int u = unit;
    QVUNIT(tag.ref(), u, err);
    if (isErr(err)) return -1;
    int n = 0;
    LENNB(tag, n);
    if (n < 2 || tag[0] != 'w') return -1;
    bool isInt = false;
    int w = 0;
    ErrText local;
    QVCTIP(tag.sub(1, static_cast<std::size_t>(n - 1)), isInt, w, local);
    if (!isInt || w <= 0) return -1;
    return w;
}

void QVTOW(ChView act, int unit, ChView space, ChView line, ChRef err) {
    const char a = act.size() > 0 ? act[0] : ' ';
    bool toTerminal = false, toFile = false;
    switch (a) {
        case 't':
            toTerminal = true;
            break;
        case 'f':
            toFile = true;
            break;
        case 'b':
            toTerminal = toFile = true;
            break;
        case 'u':
            (unit == 0 ? toTerminal : toFile) = true;
            break;
        default:
            raiseInternal(err, "E-Unexpected ACT", "QVTOW");
            return;
    }
    const char sp = space.size() > 0 ? space[0] : ' ';
    if (sp != 'a' && sp != 'x') {
        raiseInternal(err, "E-Unexpected SPACE", "QVTOW");
        return;
    }
    const bool lead = sp == 'x';
    const std::string text = shaped(line, lead);
    const int L = static_cast<int>(std::max<std::size_t>(1, line.trimmedSize()));

    auto fileFailure = [&](int u, int status) {
        // A log that failed takes nothing more: the lines that report it,
        // and every line after, reach the screen only, and the end of the
        // run does not name the log as holding the output.
        if (isLogUnit(u)) {
            ErrText ignored;
            QVSLOG(false, u, " ", ignored);
        }
        plat::writeErrorLine("  ** ERROR during write to unit number" + plat::editInt(u, 12));
        plat::writeErrorLine(statusLine(status));
        err = "E-WRITE ERROR in QVTOW ";
        QVTOL("t", 0, "x", " ");
        QVTOL("t", 0, "x", " ?? Is the disk full?");
        PERETM("QVTOW", err);
    };
    // Writes to a unit after the width check; false after an error.
    auto toUnit = [&](int u) {
        int w = unitLineWidth(u, err);
        if (isErr(err)) {
            PERET("QVTOW");
            return false;
        }
        if (lead) --w;
        if (L > w) {
            raiseInternal(err, "E - Character string too long", "QVTOW");
            return false;
        }
        int st = plat::writeLine(u, text);
        // The log takes each line at once, so that a log that cannot be
        // written (a full disk, a file-size limit) fails the run where it
        // happens, not at its end after all the work is done.
        if (st == 0 && (isLogUnit(u) || isStoreUnit(u))) st = plat::flushUnit(u);
        if (st != 0) {
            fileFailure(u, st);
            return false;
        }
        return true;
    };

    if (toTerminal) {
        Chars<1> state;
        int logUnit = 0;
        QVLOG(state, logUnit, err);
        if (passOn(err, "QVTOW")) return;
        const char s = state[0];
        if (s == 'n' || s == 'b') {
            int st = plat::console().writeLine(text);
            if (st != 0) {
                QVTOL("t", 0, "x", "  **ERROR during write to unit *");
                QVTOL("t", 0, "x", ChView(statusLine(st)));
                err = "E-WRITE ERROR in QVTOW ";
                PERETM("QVTOW", err);
                return;
            }
        }
        if ((s == 'l' || s == 'b') && !toUnit(logUnit)) return;
    }
    if (toFile) toUnit(unit);
}

void QVTOL(ChView act, int unit, ChView space, ChView line) {
    const char a = act.size() > 0 ? act[0] : ' ';
    const char sp = space.size() > 0 ? space[0] : ' ';
    if (sp != 'x' && sp != 'a') return;
    bool terminal;
    if (a == 't')
        terminal = true;
    else if (a == 'f')
        terminal = false;
    else if (a == 'u')
        terminal = unit == 0;
    else
        return;
    const std::string text = shaped(line, sp == 'x');
    if (!terminal) {
        plat::writeLine(unit, text);
        return;
    }
    const char s = runstate::logStateRaw();
    if (s == 'n' || s == 'b') plat::console().writeLine(text);
    if (s == 'l' || s == 'b') plat::writeLine(runstate::logUnitRaw(), text);
}

void qvcpmt(ChRef err) {
    QVTO("\\n ", err);
    passOn(err, "qvcpmt");
}

}  // namespace zv
