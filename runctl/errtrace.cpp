/*
 * Writes the error-return trace and the standard failure messages to the terminal. Trace lines go
 * straight out through QVTOL, while the checks, the parameter report and the memory and read
 * reports format their messages through the QVTO calls with an error text of their own. The three
 * checks first vet their code with checkCode. On failure they trace, print the values and replace
 * err with the readable code from ERCODX.
 */
#include "runctl/errtrace.h"

#include <string>

#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/formatter.h"
#include "runctl/lineout.h"
#include "runctl/runstate.h"

namespace zv {

namespace {

constexpr std::size_t LINE_BUFFER = 79;

void terminalLine(ChView line) { QVTOL("t", 0, "x", line); }

// "  (ERROR RETURN FROM ROUTINE: NAME  )"
std::string traceLine(ChView name) {
    // Chars<6> fits the name to six characters, so a shorter name leaves blanks before the closing
    // parenthesis, as in "NAME  )".
    Chars<6> n(name);
    std::string s = "  (ERROR RETURN FROM ROUTINE: ";
    s.append(n.sv());
    s += ')';
    return s;
}

void countWarning() {
    int one = 1;
    QVWCNT("in", one);
}

// The message of a check, written with an error text of its own so that an
// error already pending never reaches the formatter's fatal entry.  Returns
// false (with the wrapper's error in err and the trace line written) when the
// message could not be written.
bool checkMessage(ChView t1, ChView t2, ChView s1, ChView s2, int i1, int i2, ChRef err, ChView name) {
    ErrText local;
    QVTO2(t1, t2, s1, s2, i1, i2, local);
    if (isErr(local)) {
        err = local;
        PERET(name);
        return false;
    }
    return true;
}

// Steps 1 and 2 shared by the three checks.  Returns true when the values
// are to be checked.
bool checkCode(ChView code, ChRef err, ChView name) {
    // Only a code that begins with "E" is checked; any other code, an empty or "W" one included,
    // is warned about and counted, and err gets "E" as its first character so that the caller
    // stops.
    if (code.size() > 0 && code[0] == 'E') return true;
    if (!checkMessage(" \\%\\%WARNING in subroutine '%t'", "\\n  ERRVAL is \\b'%t'.", name, code, 0, 0, err, name))
        return false;
    countWarning();
    if (err.size() > 0) err[0] = 'E';
    return false;
}

}  // namespace

void PERET(ChView name) {
    std::string s = traceLine(name);
    if (s.size() > LINE_BUFFER) s = " **ERROR during internal write in PERET.";
    terminalLine(ChView(s));
}

void PERETM(ChView name, ChView err) {
    std::string s = traceLine(name);
    if (s.size() > LINE_BUFFER) {
        terminalLine(" **ERROR during internal write in PERETM.");
        return;
    }
    terminalLine(" ");
    terminalLine(ChView(s));
    // Trailing blanks are dropped, but an all-blank text still shows one character, so a blank
    // 70-character err prints "  ( )".
    std::size_t n = err.trimmedSize();
    if (n == 0) n = err.size() > 0 ? 1 : 0;
    std::string m = "  (";
    m.append(err.data(), n);
    m += ')';
    // A 70-character ErrText makes at most 3 + 70 + 1 = 74 characters, within the 79 allowed.
    if (m.size() > LINE_BUFFER)
        terminalLine(" **ERROR during internal write in PERETM.");
    else
        terminalLine(ChView(m));
}

void QVIERR(int unit, ChView /*err*/) {
    const std::string rule = "  " + std::string(56, '%');
    const ChView lines[] = {
        " ",
        ChView(rule),
        "  A fatal error has occurred while running this program.",
        " This is probably the result of an internal program error.",
        " Please report this error to the ZORVANT software team,",
        " who maintain the routines of this program.",
        " To do this, please send email to either address",
        "   zorvant-support@example.org   or   zorvant-bugs@example.org",
        " Please keep a copy of all relevant files EXACTLY as they",
        "  are now in case they are needed to reproduce the error.",
        "  (Ideally ZIP them into a single ZIP file now.)",
        ChView(rule),
        " ",
    };
    // Each banner line is a separate write to the given unit.
    for (ChView l : lines) QVTOL("u", unit, "x", l);
}

void TSTEQI(int a, int b, ChView code, ChRef err) {
    if (!checkCode(code, err, "TSTEQI")) return;
    // A passing check returns before any trace, so it writes nothing and leaves err as it was.
    if (a == b) return;
    PERET("TSTEQI");
    if (!checkMessage(" Two unequal integers should have been equal.", "\\n  Their values are %i and %i.\\n", " ", " ",
                      a, b, err, "TSTEQI"))
        return;
    // ERCODX overwrites err, so after a failed check err holds only the decoded code.
    ERCODX(code, err);
}

void TSTLEI(int a, int b, ChView code, ChRef err) {
    if (!checkCode(code, err, "TSTLEI")) return;
    if (a <= b) return;
    PERET("TSTLEI");
    if (!checkMessage("\\n One integer with value %i", "\\b  should not have been greater than %i.\\n", " ", " ", a,
                      b, err, "TSTLEI"))
        return;
    ERCODX(code, err);
}

void TSTEQC(ChView s1, ChView s2, ChView code, ChRef err) {
    // Differing lengths only warn: err becomes "W-Warning in TSTEQC" unless an error is already
    // pending, and the comparison still goes on through checkCode.
    if (s1.size() != s2.size()) {
        if (!checkMessage(" \\%\\%WARNING in subroutine '%t'", "\\n  Unequal lengths %i and %i.", "TSTEQC", " ",
                          static_cast<int>(s1.size()), static_cast<int>(s2.size()), err, "TSTEQC"))
            return;
        countWarning();
        if (!isErr(err)) err = "W-Warning in TSTEQC";
    }
    if (!checkCode(code, err, "TSTEQC")) return;
    if (s1.sameAs(s2)) return;
    PERET("TSTEQC");
    if (!checkMessage(" Unequal character variables should have been equal.",
                      "\\n  Their values are \\b'%t' and \\b'%t'.\\n", s1, s2, 0, 0, err, "TSTEQC"))
        return;
    ERCODX(code, err);
}

void ERCODX(ChView code, ChRef err) {
    std::string s;
    const std::size_t n = code.size();
    if (n == 0) {
        // An empty code sets err from an empty text, which marks no error.
        err = ChView();
        return;
    }
    s += code[0];
    if (n == 1) {
        // the code itself
    } else if (n <= 3) {
        s += "- TYPE:";
        s.append(code.sub(1).sv());
    } else {
        // A longer code splits into a two-character type and the position; "E 1 110" gives
        // "E--TYPE: 1  POSITION: 110".
        s += "--TYPE:";
        s.append(code.sub(1, 2).sv());
        s += "  POSITION:";
        s.append(code.sub(3).sv());
    }
    err = ChView(s);
}

void INCPAR(int needed, int current, ChView name, ChRef err) {
    if (current >= needed) return;
    if (!checkMessage("\\n (Parameter problem with '%t'.)", "\\n (Current value is %i but should be at least %i.)\\n",
                      name, " ", current, needed, err, "INCPAR"))
        return;
    // The message goes out first under its own error text; raiseInternal then adds the banner and
    // the trace with the error.
    raiseInternal(err, "E-Parameter value problem", "INCPAR");
}

namespace {
// Shared body of the allocation and deallocation reports.
void memoryReport(ChView first, int status, ChRef err, ChView text, ChView name) {
    ErrText local;
    QVTO(first, local);
    // Both lines share one local text, so the second is skipped once the first fails; err gets the
    // caller's text only when both were written.
    if (!isErr(local)) QVTO1(" (IOSTAT value is %i.)", " ", status, local);
    if (isErr(local)) {
        err = local;
        PERET(name);
        return;
    }
    QVIOSM(status);
    err = text;
}
}  // namespace

void QVAERR(int status, ChRef err) {
    memoryReport("\\n \\%\\% Unable to allocate sufficient memory.", status, err, "E-Insufficient memory", "QVAERR");
}

void QVDERR(int status, ChRef err) {
    memoryReport("\\n \\%\\% Error deallocating memory.", status, err, "E-Deallocation error", "QVDERR");
}

void RDERRM(int unit, int status, ChRef err) {
    ErrText local;
    // The local text is not looked at: err is "E-Read error" even when the message could not be
    // written.
    QVTO2("\\n  **STOP since error during read from unit number %i.", "\\n     (IOSTAT value is %i.)", " ", " ", unit,
          status, local);
    QVIOSM(status);
    err = "E-Read error";
}

void EOFERM(int unit, ChRef err) {
    ErrText local;
    // As in RDERRM, the outcome of the message is ignored and err always gets the end-of-file
    // text.
    QVTO2("\\n  **STOP since end of file reached during", "\\n    a read statement from unit number %i.", " ", " ",
          unit, 0, local);
    err = "E--END OF FILE DURING READ";
}

}  // namespace zv
