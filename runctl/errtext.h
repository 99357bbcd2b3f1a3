// The error text convention.
//
// Every routine that can fail takes an error text (70 characters, blank
// padded) as its last argument: blank means no error, a first character "E"
// an error and "W" a warning.  A caller that finds an "E" text after a call
// writes its own trace line and returns at once, so the error climbs back to
// the main program with the chain of routines shown on the terminal and log.
#pragma once

#include "fixtext.h"

namespace zv {

using ErrText = Chars<70>;

// The error of an answer refused when the run cannot ask again (a batch or
// stored-input run without recovery).
inline constexpr ChView NONRECOVERY_ERROR = "E-INVALID INPUT IN NON-RECOVERY MODE";
// The error of an answer that does not fit a prompt when the run cannot ask
// again (the dialogue routines' own refusal).
inline constexpr ChView NONRECOVERY_INPUT_ERROR = "E-Unexpected input in non-recovery mode";

inline bool isErr(ChView err) noexcept { return err.size() > 0 && err[0] == 'E'; }
inline bool isWarn(ChView err) noexcept { return err.size() > 0 && err[0] == 'W'; }

// Three ways to stop at an error, each right in its own place:
// - `if (passOn(err, "NAME")) return;` after a call in a routine that has a
//   name of its own in the trace.  The rule: one trace line per routine on
//   the way back.
// - a bare `if (isErr(err)) return;` inside a step helper of a routine (a
//   file-local function, a method of its step class, a shared helper given
//   the routine's name), or in the routine right after such a helper: a
//   helper has no name in the trace.  The routine is named once, by the
//   helper that traced under its name or by the routine itself; a passOn on
//   top would name it twice.
// - `if (!isErr(err)) NEXT(..., err);` chains: a run of calls, usually the
//   lines of one message or a row of checks, that must stop at the first
//   error, closed by one passOn (or PERETM) for the lot.  Also for a step
//   that must leave an error already pending in place:
//   `if (!isErr(err)) raise(...)`.
//
// After a call: when `err` holds an error, writes the trace line naming
// `routine` (PERET) and returns true, so that callers can write
//     SOMECALL(..., err);
//     if (passOn(err, "MYNAME")) return;
bool passOn(ChView err, ChView routine);

// Sets the error text and writes the trace with the message (PERETM).
void raise(ChRef err, ChView text, ChView routine);
// The same, after the internal-error banner (QVIERR to the terminal).
void raiseInternal(ChRef err, ChView text, ChView routine);

}  // namespace zv
