// Opening, positioning and closing files on units (the low layer): the open
// itself, close with keep or delete, rewind, backspace, positioning at the
// end, and the reports of failed writes and of I/O status texts.
#pragma once

#include "fixtext.h"

namespace zv {

// Opens `name` (without its trailing blanks) on `unit` by status (old, wro,
// new, nwk) and form; a formatted file asked with reclAsked >= 1 gets
// reclUsed in 80..mxrecl and the unit's width tag.  A name holding a
// character outside the legal set (a blank inside it included) touches no
// file: the open fails with the status that names the character.  A failed
// open sets no error: opened stays false after the IOSTAT lines.
void OPSEQ(int unit, ChView name, ChView status, ChView form, int reclAsked, int& reclUsed, bool& opened,
           ChRef err);
// OPSEQ, with `quiet` suppressing the report of a failed open.  "new" and
// "nwk" delete an existing file first, unless another unit holds it, and
// then create the file exclusively: a name that someone else takes after
// that (a file, a link of either kind) makes the open fail.
void OPSEQN(int unit, ChView name, ChView status, ChView form, int reclAsked, int& reclUsed, bool& opened,
            bool quiet, ChRef err);
// Writes out, rewinds and closes `unit` ("keep" or "delete"); with an error
// already pending or at the end of run it still closes and adds no trace.
// Returns whether "delete" deleted the unit's own file: a line saying that
// the file was deleted goes by it, and is written after the close.  A close
// with "keep" returns false, and its callers drop it.
bool CLSEQ(int unit, ChView status, ChRef err);
// Closes `unit` with lower-case "keep" or "delete".  With an error pending
// a failure goes unreported and a bad status closes with keep.  Returns
// whether the unit's own file was deleted, as CLSEQ.
bool CLFILE(int unit, ChView status, ChRef err);
// A close of this shape: CLSEQ, or the close of a file that an upper layer
// writes (CLNWHF), handed to the routines that close a file with "delete"
// and say that it went.
using CloseRoutine = bool (*)(int unit, ChView status, ChRef err);
// Closes (keep) a unit on the way out of `routine`: a failed close is
// reported in full; its error becomes err, traced to `routine`, only when err
// holds no error already.
void closeKeepingError(int unit, ChView routine, ChRef err);
// Rewinds `unit`; a failure is reported only when no error is pending.
void QVREW(int unit, ChRef err);
// Steps `unit` back over `count` records (none for count <= 0).
void QVBSP(int unit, int count, ChRef err);
// Positions `unit` after its last record, so the next write appends; type
// "header", "formatted" or "unformatted"; done says it worked.
void ENDSEQ(int unit, ChView type, bool& done, ChRef err);
// Reports a failed write to `unit` of IOSTAT `iostat`: "E-WRITE ERROR",
// without a trace line (the caller writes it).
void QVWERR(int unit, int iostat, ChRef err);
// Shows the I/O library's own text for `iostat`, if it has one.
void QVIOSM(int iostat);
// The report of an open that failed with `iostat`: its status line, then
// QVIOSM of it.  No error text is set but a failure of the writing.
void reportOpenStatus(int iostat, ChRef err);

// Writes out the data still held for the unit's file, so that a close
// cannot lose it unseen.  A failure is reported like a failed write
// (QVWERR) followed by the name of the file; the error text becomes
// "E-WRITE ERROR" unless an error is already pending, which stays.  No trace
// line is written.  Returns false after a failure.  A unit without a file
// has nothing to write.
bool writeOutUnit(int unit, ChRef err);

}  // namespace zv
