#include "runctl/logfile.h"

#include <string>
#include <string_view>

#include "platform/numedit.h"
#include "platform/units.h"
#include "runctl/constants.h"
#include "runctl/datetime.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/fileopen.h"
#include "runctl/fileops.h"
#include "runctl/filenames.h"
#include "runctl/formatter.h"
#include "runctl/lineout.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"

namespace zv {

void echoFileName(int outUnit, std::string name, ChView label) {
    if (name.size() > 128) name.resize(128);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // Written with the plain writer only: this serves the end of run too.
    const bool toFile = outUnit != 0;
    auto put = [&](const std::string& line) { QVTOL("u", outUnit, "x", ChView(line)); };
    const std::string open = toFile ? "! (" : "(";
    const std::string quote = toFile ? "! '" : " '";
    const std::size_t width = label.size() + (toFile ? 2 : 0) + name.size();

    put("");
    if (width > 71) {
        put(open + label.str());
        put(quote + name + "'.)");
    } else {
        put(open + label.str() + " '" + name + "'.)");
    }
}

void sayFileDeleted(const std::string& name, ChView note, bool named) {
    if (named)
        echoFileName(0, name, note);
    else
        QVTOL("t", 0, "x", note);
}

bool closeDeletingAndSay(int unit, CloseRoutine close, ChView note, bool named, ChRef err) {
    // The name is taken before the close, which lets the unit go.
    std::string name;
    plat::inquireName(unit, name);
    const bool removed = close(unit, ChView("delete"), err);
    if (removed) sayFileDeleted(name, note, named);
    return removed;
}

void QVIEFN(int outUnit, int unit, ChView label, ChRef err) {
    const bool pending = isErr(err);

    std::string name;
    const int ios = plat::inquireName(unit, name);
    if (name.size() > 128) name.resize(128);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (ios == 0 && !name.empty()) {
        echoFileName(outUnit, std::move(name), label);
        return;
    }

    if (pending) return;
    auto term = [](const std::string& line) { QVTOL("t", 0, "x", ChView(line)); };
    term("");
    term("   ** INQUIRE ERROR on unit number" + plat::editInt(unit, 6));
    term("      (IOSTAT value is" + plat::editInt(ios, 6) + ".)");
    QVIOSM(ios);
    raise(err, "E-INQUIRE ERROR", "QVIEFN");
}

namespace {
const ChView END_MARKER = "$$$XYXYXY$$$";
}  // namespace

void writeLogHeading(int unit, ChView programLine, ChRef err) {
    // The caller writes the trace line: this is QVTLOG's step and QVPBOP's.
    Chars<24> stamp;
    QVTDC(stamp, err);
    if (isErr(err)) return;
    Chars<70> release;
    QVRELS(release, err);
    QVTOG("f", unit, "\\n This ZORVANT log file was created %t by the program", "\\n  %t\\n which accesses some of the routines in",
          " the ZORVANT software release\\n  %t\\n", stamp, programLine, release, 0, 0, 0.0f, 0.0f, err);
}

void QVTLOG(ChView programLine, ChRef err) {
    int unit = 0;
    QVUNIT(ChView("new"), unit, err);
    if (passOn(err, "QVTLOG")) return;
    Chars<4> suffix;
    int slen = 0;
    QVSUF("log", suffix, slen, err);
    if (passOn(err, "QVTLOG")) return;
    Chars<128> name;
    bool opened = false;
    QVTMPN(suffix, unit, name, opened, err);
    if (passOn(err, "QVTLOG")) return;
    // The numbered name comes open, the file made for this run alone.  With
    // all of them taken, the plain stem is opened as a new file: an old file
    // or link of its name goes first, and the log is made where nothing is.
    if (!opened) {
        QVSEFO(false);
        OPFLPN(unit, name, "nwk", "formatted", opened, err);
        QVSEFO(true);
        if (passOn(err, "QVTLOG")) return;
    }
    if (!opened) {
        raise(err, "E-Unable to open temporary log file", "QVTLOG");
        return;
    }
    QVSLOG(true, unit, "b", err);
    if (passOn(err, "QVTLOG")) return;
    writeLogHeading(unit, programLine, err);
    if (passOn(err, "QVTLOG")) {
        // A temporary log that cannot take its heading (a full disk) is
        // given up whole: deleted while its name stands for it.  The run has
        // failed already, and a deletion that fails too only leaves a
        // temporary name that later runs pass over.
        ErrText ignored;
        CLSEQ(unit, "delete", ignored);
    }
}

void QVPLOG(int unit, ChRef err) {
    Chars<1> state;
    int tmp = 0;
    QVLOG(state, tmp, err);
    if (passOn(err, "QVPLOG")) return;
    if (state[0] != 'b') {
        raiseInternal(err, "E-Unexpected TLOGCH", "QVPLOG");
        return;
    }
    int st = plat::writeLine(tmp, END_MARKER.sv());
    if (st != 0) {
        QVWERR(tmp, st, err);
        PERETM("QVPLOG", err);
        return;
    }
    QVREW(tmp, err);
    if (passOn(err, "QVPLOG")) return;
    std::string line;
    while (true) {
        st = plat::readLine(tmp, line);
        if (st > 0) {
            QVTO2("\\n  **STOP since error during read from unit number %i.", "\\n     (IOSTAT value is %i.)", " ", " ",
                  tmp, st, err);
            if (passOn(err, "QVPLOG")) return;
            raise(err, "E--READ ERROR", "QVPLOG");
            return;
        }
        if (st < 0) {
            QVTO2("\\n  **STOP since end of file reached during", "\\n    a read statement from unit number %i.", " ",
                  " ", tmp, 0, err);
            if (passOn(err, "QVPLOG")) return;
            raise(err, "E--END OF FILE DURING READ", "QVPLOG");
            return;
        }
        if (line.size() > 100) line.resize(100);
        const ChView l(line);
        if (l.trimmed().sv() == END_MARKER.sv()) {
            CLSEQ(tmp, "delete", err);
            passOn(err, "QVPLOG");
            return;
        }
        const std::size_t n = l.trimmedSize();
        st = plat::writeLine(unit, n == 0 ? std::string_view(" ") : l.sub(0, n).sv());
        if (st != 0) {
            QVWERR(unit, st, err);
            PERETM("QVPLOG", err);
            return;
        }
    }
}

namespace {

// A report line (spacing "a").  During the run it goes out at once, so that
// a report file that cannot take it (a full disk, a file-size limit) fails
// the run there; at the end of the run (tolerant) it is written as the end
// of run writes, and a failure shows when the file is closed.
bool reportLine(int rpt, const std::string& line, bool tolerant, ChView routine, ChRef err) {
    if (tolerant) {
        QVTOL("f", rpt, "a", ChView(line));
        return true;
    }
    const std::size_t n = ChView(line).trimmedSize();
    int st = plat::writeLine(rpt, n == 0 ? std::string_view(" ") : std::string_view(line).substr(0, n));
    if (st == 0) st = plat::flushUnit(rpt);
    if (st == 0) return true;
    QVWERR(rpt, st, err);
    PERETM(routine, err);
    return false;
}

}  // namespace

void QVFNRP(ChView label, int unit, ChRef err) {
    const bool tolerant = [&] {
        bool ended = false;
        QVEND(ended);
        return ended || isErr(err);
    }();
    bool open = false;
    int rpt = 0;
    ErrText local;
    QVRPT(open, rpt, tolerant ? ChRef(local) : err);
    if (!tolerant && passOn(err, "QVFNRP")) return;
    if (!open) return;
    std::string name;
    const int ios = plat::inquireName(unit, name);
    if (name.size() > 76) name.resize(76);
    if (ios == 0) {
        reportLine(rpt, label.str() + " = " + name, tolerant, "QVFNRP", err);
        return;
    }
    if (tolerant) return;
    QVTOL("t", 0, "x", " ");
    QVTOL("t", 0, "x", ChView("   ** INQUIRE ERROR on unit number" + plat::editInt(unit, 6)));
    QVTOL("t", 0, "x", ChView("      (IOSTAT value is" + plat::editInt(ios, 6) + ".)"));
    raise(err, "E-INQUIRE ERROR", "QVFNRP");
}

void QVLFRP(ChRef err) {
    const bool tolerant = [&] {
        bool ended = false;
        QVEND(ended);
        return ended || isErr(err);
    }();
    ErrText local;
    ChRef e = tolerant ? ChRef(local) : err;
    bool open = false;
    int rpt = 0;
    QVRPT(open, rpt, e);
    if (!tolerant && passOn(err, "QVLFRP")) return;
    if (!open) return;
    Chars<1> state;
    int logUnit = 0;
    QVLOG(state, logUnit, e);
    if (!tolerant && passOn(err, "QVLFRP")) return;
    if (state[0] != 'n') {
        QVFNRP("Log file", logUnit, e);
        if (!tolerant && passOn(err, "QVLFRP")) return;
    }
    Chars<70> release;
    QVRELS(release, e);
    reportLine(rpt, "Release = " + release.sub(18, 52).str(), tolerant, "QVLFRP", err);
}

}  // namespace zv
