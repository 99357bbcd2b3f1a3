// The run-control string QVRCON and the run state QVRSTA beside it: every
// setting that changes how the library talks to the user during a run.  Only
// the routines declared here touch them (the plain line writer QVTOL reads
// the log state and log unit through logStateRaw/logUnitRaw, and QVTOW the
// input-storing unit through storeUnitRaw).
#pragma once

#include <cstdint>
#include <string>

#include "fixtext.h"
#include "platform/filesys.h"

namespace zv {

// Two-valued setters.
// Recovery mode (position 1): r ask again after a bad answer, n stop.
void QVSREC(bool on);  // 1: r / n
// Pauses in long displays (position 3): c pause, n none.
void QVSSCN(bool on);  // 3: c / n
// Prompt form (position 5): f full, b brief.
void QVSFPR(bool on);  // 5: f / b
// Command-file flag (position 7).
void QVSCMD(bool on);  // 7: y / n
// Echo of file openings (position 15).
void QVSEFO(bool on);  // 15: y / n
// Echo of the creation information of files opened (position 17).
void QVSECI(bool on);  // 17: y / n
// End of run reached (position 21); set first by the end of run.
void QVSEND(bool on);  // 21: y / n

// Program character (position 2) := the first character of c; "T" means
// the program keeps an Information file.
void QVSPCH(ChView c);
// Program name (positions 31-38) := the first 8 characters in upper case.
void QVSPRN(ChView name, ChRef err);
// Stored input (position 9): "n" none, "u" take answers from `unit`, "a" read
// `unit` and add answers after its end; any other state is an internal error.
void QVSSTI(ChView state, int unit, ChRef err);
// Answers stored on `unit` (position 11 and its cell); off keeps the unit.
void QVSSIF(bool on, int unit);
// Echo of arrays read and written (position 13): "on", "off" or "local".
void QVSEHA(ChView action, ChRef err);
// Log state (position 19): off = screen only; on = `unit` through channel
// "l" (log only) or "b" (screen and log); another channel is an internal error.
void QVSLOG(bool on, int unit, ChView channel, ChRef err);
// Report file open on `unit` (position 23 and its cell); off keeps the unit.
void QVSRPT(bool on, int unit);
// The run's output file: the new file that the program opens next on
// `unit` to hold what the run makes (the editor's new header array file, the
// viewer's output file), named before that open.  The end of run removes it
// when the run ends in an error, also after the program has closed it and
// kept it: the run's last lines can still fail.  `note` is the line that
// says it was removed; with `named` it is a label shown with the file's
// name.  The file is held open from its open until it is forgotten
// (clearRunOutput), so that its identity stays its own (takeRunOutput).
void setRunOutput(int unit, ChView note, bool named);
// A new file has just been made on `unit`: when it is the run's output named
// by setRunOutput and not yet taken, its name and identity are taken from
// the open file, and a second descriptor of it holds it.  Returns an I/O
// status: above 0 when the hold cannot be taken (the run has used its last
// descriptor); the output is then not taken, and its open fails with that
// status, for a run that goes on without its output's identity sure could
// remove another's file made under its name.  0 for any other unit.
int takeRunOutput(int unit);
// The program is about to name the run's output as kept (on the screen, in
// the log and in the report): the places of the log and the report before
// those lines are kept with the output, so that a failed run, which removes
// the output, leaves neither file ending with a line naming it.  Nothing is
// kept without a registered output, nor for a file that is not open.
void markRunOutputNaming();
// Warning count of the run: "st" sets it to value, "in" adds value, "hm"
// returns it in value; any other action does nothing.
void QVWCNT(ChView action, int& value);

// Readers.
// Recovery mode?  A bad position is reset to non-recovery and reported
// unless an error is already pending.
void QVREC(bool& result, ChRef err);
// Pauses in long displays?  A bad position is reported, no banner.
void QVSCON(bool& result, ChRef err);
// Full prompts (true) or brief?  A bad position is reported, no banner.
void QVFPRT(bool& result, ChRef err);
// Command-file flag.  A bad position is an internal error.
void QVCMDF(bool& result, ChRef err);
// Echo file openings?  A bad position is an internal error.
void QVEFO(bool& result, ChRef err);
// Echo the creation information of files opened?  A bad position is an
// internal error.
void QVECI(bool& result, ChRef err);
// Stored-input state ("n", "u", "a") and, for "u" or "a", its unit.  A bad
// position is reset to "n" and reported (internal) unless an error is pending.
void QVSTI(ChRef state, int& unit, ChRef err);
// Answers being stored, and on which unit; a bad position as QVSTI.
void QVSIF(bool& on, int& unit, ChRef err);
// Log state ("n", "l", "b") and, for "l" or "b", the log unit; a bad
// position as QVSTI.
void QVLOG(ChRef state, int& unit, ChRef err);
// Report file open, and on which unit; a bad position as QVSTI.
void QVRPT(bool& open, int& unit, ChRef err);
// Echo of arrays: "on", "off" or "local".  A bad position is an internal error.
void QVEHA(ChRef echo, ChRef err);
// Has the end of run begun?  False before the run start.
void QVEND(bool& reached);
// The program character (position 2).
void QVPCH(ChRef c);

// The run's output file as registered by setRunOutput; an empty name when
// there is none or it has not opened.  `id` is the file as it was when the
// program opened it, so that only that very file is removed.
struct RunOutput {
    int unit = 0;
    std::string name;
    plat::FileId id;
    std::string note;
    bool named = false;
    // The log and the report, and where each stood, before the line naming
    // the output (UINT64_MAX: no such line).
    int logUnit = 0;
    std::uint64_t logMark = UINT64_MAX;
    int reportUnit = 0;
    std::uint64_t reportMark = UINT64_MAX;
};
const RunOutput& runOutput();
// Forgets the run's output file (once it is gone) and lets go of its hold:
// only after any removal by its identity.
void clearRunOutput();

namespace runstate {
// Raw access for the plain line writer (no checks).
char logStateRaw();
int logUnitRaw();
// The input-storing unit when storing is on, else 0 (no checks, no error:
// the line writer asks before every line, also before the run is set up).
int storeUnitRaw();
// Positions 31 to 38: the program name.
ChView programName();
// Puts the string and the cells back into their state before the run start
// (every position an unaccepted character, every cell 0).  For tests.
void reset();
}  // namespace runstate

}  // namespace zv
