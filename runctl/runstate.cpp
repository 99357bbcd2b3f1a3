#include "runctl/runstate.h"

#include <array>
#include <string>

#include "platform/iostat.h"
#include "platform/textfile.h"
#include "platform/units.h"

#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/textutil.h"

namespace zv {

namespace {

// Before the run start every position holds a character that no reader
// accepts.
constexpr char UNSET = '?';

struct RunControl {
    std::array<char, 128> s;  // QVRCON, position p at s[p-1]
    int stiUnit = 0;          // QVRSTA cells, in this order
    int sifUnit = 0;
    int logUnit = 0;
    int warnings = 0;
    int rptUnit = 0;
    RunOutput output;  // beside the cells: the file a failed run removes
    RunControl() { s.fill(UNSET); }
};

RunControl rc;

// The run's output, held open from its registration until it is forgotten:
// its device and inode stay its own after the program closes it, so that a
// file made under its name later is never taken for it (a file system gives
// a freed inode number out again).  Made on first use, as the unit table is,
// so that at the process end it lets go before the disk seam goes.
plat::FileHold& outputHold() {
    static plat::FileHold hold;
    return hold;
}

char& pos(int p) { return rc.s[static_cast<std::size_t>(p - 1)]; }

void setTwo(int p, bool on, char yes, char no) { pos(p) = on ? yes : no; }

// Readers of group B: result and position unchanged, message always set.
void readB(int p, char yes, char no, bool& result, ChRef err, ChView msg, ChView name) {
    if (pos(p) == yes) {
        result = true;
    } else if (pos(p) == no) {
        result = false;
    } else {
        raise(err, msg, name);
    }
}

// Readers of group C: as B, with the internal-error banner first.
void readC(int p, char yes, char no, bool& result, ChRef err, ChView msg, ChView name) {
    if (pos(p) == yes) {
        result = true;
    } else if (pos(p) == no) {
        result = false;
    } else {
        raiseInternal(err, msg, name);
    }
}

// Group D error: position reset to "n"; message only when no error pending.
void failD(int p, ChRef err, ChView msg, ChView name) {
    pos(p) = 'n';
    if (!isErr(err)) raiseInternal(err, msg, name);
}

}  // namespace

void QVSREC(bool on) { setTwo(1, on, 'r', 'n'); }
void QVSSCN(bool on) { setTwo(3, on, 'c', 'n'); }
void QVSFPR(bool on) { setTwo(5, on, 'f', 'b'); }
void QVSCMD(bool on) { setTwo(7, on, 'y', 'n'); }
void QVSEFO(bool on) { setTwo(15, on, 'y', 'n'); }
void QVSECI(bool on) { setTwo(17, on, 'y', 'n'); }
void QVSEND(bool on) { setTwo(21, on, 'y', 'n'); }

void QVSPCH(ChView c) { pos(2) = c.size() > 0 ? c[0] : ' '; }

void QVSPRN(ChView name, ChRef err) {
    Chars<8> n(name);
    TBTRCS(n, "UPPER", err);
    if (isErr(err)) {
        PERET("QVSPRN");
        return;
    }
    for (std::size_t i = 0; i < 8; ++i) rc.s[30 + i] = n[i];
}

void QVSSTI(ChView state, int unit, ChRef err) {
    char c = state.size() > 0 ? state[0] : ' ';
    pos(9) = c;
    if (c == 'u' || c == 'a') {
        rc.stiUnit = unit;
    } else if (c != 'n') {
        raiseInternal(err, "E-Unexpected ISSTI", "QVSSTI");
    }
}

void QVSSIF(bool on, int unit) {
    if (on) {
        pos(11) = 'y';
        rc.sifUnit = unit;
    } else {
        pos(11) = 'n';
    }
}

void QVSEHA(ChView action, ChRef err) {
    ChView a = action.trimmed();
    if (a.sv() == "on")
        pos(13) = 'y';
    else if (a.sv() == "off")
        pos(13) = 'n';
    else if (a.sv() == "local")
        pos(13) = 'l';
    else
        raiseInternal(err, "E-Unexpected EHA", "QVSEHA");
}

void QVSLOG(bool on, int unit, ChView channel, ChRef err) {
    if (!on) {
        pos(19) = 'n';
        return;
    }
    rc.logUnit = unit;
    ChView ch = channel.trimmed();
    if (ch.sv() == "l" || ch.sv() == "b")
        pos(19) = ch[0];
    else
        raiseInternal(err, "E-Unexpected OUTCH", "QVSLOG");
}

void QVSRPT(bool on, int unit) {
    if (on) {
        pos(23) = 'y';
        rc.rptUnit = unit;
    } else {
        pos(23) = 'n';
    }
}

void setRunOutput(int unit, ChView note, bool named) {
    RunOutput out;
    out.unit = unit;
    out.note = std::string(note.sv());
    out.named = named;
    rc.output = std::move(out);
    outputHold() = plat::FileHold{};
}

int takeRunOutput(int unit) {
    RunOutput& out = rc.output;
    if (unit == 0 || unit != out.unit || !out.name.empty()) return plat::IOS_OK;
    // The file opened, taken from the open file: its name may stand for
    // another one already.
    plat::FileId id;
    std::string name;
    int status = plat::unitFileId(unit, id);
    if (status <= 0) status = plat::inquireName(unit, name);
    if (status <= 0) status = plat::holdUnit(unit, outputHold());
    if (status > 0) {
        outputHold() = plat::FileHold{};
        return status;
    }
    out.id = std::move(id);
    out.name = std::move(name);
    return plat::IOS_OK;
}

void markRunOutputNaming() {
    if (rc.output.name.empty()) return;
    const plat::TextFile* log = plat::textFile(rc.logUnit);
    if ((pos(19) == 'l' || pos(19) == 'b') && log != nullptr) {
        rc.output.logUnit = rc.logUnit;
        rc.output.logMark = log->tell();
    }
    const plat::TextFile* report = plat::textFile(rc.rptUnit);
    if (pos(23) == 'y' && report != nullptr) {
        rc.output.reportUnit = rc.rptUnit;
        rc.output.reportMark = report->tell();
    }
}

void QVWCNT(ChView action, int& value) {
    ChView a = action.trimmed();
    if (a.sv() == "st")
        rc.warnings = value;
    else if (a.sv() == "in")
        rc.warnings += value;
    else if (a.sv() == "hm")
        value = rc.warnings;
}

void QVREC(bool& result, ChRef err) {
    if (pos(1) == 'r') {
        result = true;
    } else if (pos(1) == 'n') {
        result = false;
    } else {
        result = false;
        pos(1) = 'n';
        if (!isErr(err)) raise(err, "E-UNEXPECTED VALUE OF QVRCON(1:1)", "QVREC");
    }
}

void QVSCON(bool& result, ChRef err) {
    readB(3, 'c', 'n', result, err, "E-UNEXPECTED VALUE OF QVRCON(3:3)", "QVSCON");
}
void QVFPRT(bool& result, ChRef err) {
    readB(5, 'f', 'b', result, err, "E-UNEXPECTED VALUE OF QVRCON(5:5)", "QVFPRT");
}
void QVCMDF(bool& result, ChRef err) {
    readC(7, 'y', 'n', result, err, "E-UNEXPECTED VALUE OF QVRCON(7:7)", "QVCMDF");
}
void QVEFO(bool& result, ChRef err) {
    readC(15, 'y', 'n', result, err, "E-UNEXPECTED VALUE OF QVRCON(15:15)", "QVEFO");
}
void QVECI(bool& result, ChRef err) {
    readC(17, 'y', 'n', result, err, "E-UNEXPECTED VALUE OF QVRCON(17:17)", "QVECI");
}

void QVSTI(ChRef state, int& unit, ChRef err) {
    char c = pos(9);
    if (c == 'u' || c == 'a') {
        state = ChView(&c, 1);
        unit = rc.stiUnit;
    } else if (c == 'n') {
        state = "n";
    } else {
        state = "n";
        failD(9, err, "E-Unexpected STI info in QVRCON(9:9)", "QVSTI");
    }
}

void QVSIF(bool& on, int& unit, ChRef err) {
    if (pos(11) == 'y') {
        on = true;
        unit = rc.sifUnit;
    } else if (pos(11) == 'n') {
        on = false;
    } else {
        on = false;
        failD(11, err, "E-Unexpected SIF info in QVRCON(11:11)", "QVSIF");
    }
}

void QVLOG(ChRef state, int& unit, ChRef err) {
    char c = pos(19);
    if (c == 'l' || c == 'b') {
        state = ChView(&c, 1);
        unit = rc.logUnit;
    } else if (c == 'n') {
        state = "n";
    } else {
        state = "n";
        failD(19, err, "E-Unexpected LOG info in QVRCON(19:19)", "QVLOG");
    }
}

void QVRPT(bool& open, int& unit, ChRef err) {
    if (pos(23) == 'y') {
        open = true;
        unit = rc.rptUnit;
    } else if (pos(23) == 'n') {
        open = false;
    } else {
        open = false;
        failD(23, err, "E-Unexpected Report info in QVRCON(23:23)", "QVRPT");
    }
}

void QVEHA(ChRef echo, ChRef err) {
    switch (pos(13)) {
        case 'y':
            echo = "on";
            break;
        case 'n':
            echo = "off";
            break;
        case 'l':
            echo = "local";
            break;
        default:
            raiseInternal(err, "E-UNEXPECTED VALUE OF QVRCON(13:13)", "QVEHA");
    }
}

void QVEND(bool& reached) { reached = pos(21) == 'y'; }

void QVPCH(ChRef c) { c = ChView(&pos(2), 1); }

const RunOutput& runOutput() { return rc.output; }
void clearRunOutput() {
    rc.output = RunOutput{};
    outputHold() = plat::FileHold{};
}

namespace runstate {
char logStateRaw() { return pos(19); }
int logUnitRaw() { return rc.logUnit; }
int storeUnitRaw() { return pos(11) == 'y' ? rc.sifUnit : 0; }
ChView programName() { return ChView(rc.s.data() + 30, 8); }
void reset() {
    rc = RunControl{};
    outputHold() = plat::FileHold{};
}
}  // namespace runstate

}  // namespace zv
