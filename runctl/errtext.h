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
