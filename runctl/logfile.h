// Log file and report file: the temporary log opened at run start and made
// permanent, deleted or kept when the options are settled; the report lines;
// and the echo of a file's name under a label.
#pragma once

#include <string>

#include "fileops.h"
#include "fixtext.h"

namespace zv {

// Opens the temporary log on a new unit, logs to screen and log from now on
// and writes the log heading with `programLine`; once, at the run start.
void QVTLOG(ChView programLine, ChRef err);
// Copies the temporary log into the permanent log open on `unit` and
// deletes the temporary file.
void QVPLOG(int unit, ChRef err);
// With a report file open: writes its "Log file" and "Release" lines.
void QVLFRP(ChRef err);
// With a report file open: writes "label = <name of the file on unit>"
// there; with an error pending or at the end of run a failure stops nothing.
void QVFNRP(ChView label, int unit, ChRef err);
// Writes a label and the name of the file open on `unit`, to the terminal
// (outUnit 0) or into the file on outUnit.
void QVIEFN(int outUnit, int unit, ChView label, ChRef err);
// The same for a file known by its name (cut to 128 characters): the end of
// run names the log after it has closed it.
void echoFileName(int outUnit, std::string name, ChView label);
// Says on the terminal that the file `name` has been deleted, once it has
// been: `note` with the name, as echoFileName writes them, when `named`;
// else `note` as a line of its own.
void sayFileDeleted(const std::string& name, ChView note, bool named);
// Closes `unit` with "delete" through `close` (CLSEQ, or the close of the
// file's own kind, such as CLNWHF for a new header array file) and, when
// that deleted the unit's own file, says so (sayFileDeleted with the file's
// name, `note` and `named`): the one way every end of a run that deletes
// its output says it.  Returns whether the file was deleted.
bool closeDeletingAndSay(int unit, CloseRoutine close, ChView note, bool named, ChRef err);

// The heading of a log file, written into the file on `unit`.
void writeLogHeading(int unit, ChView programLine, ChRef err);

}  // namespace zv
