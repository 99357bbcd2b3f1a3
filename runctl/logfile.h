// Log file and report file: the temporary log opened at run start and made
// permanent, deleted or kept when the options are settled; the report lines;
// and the echo of a file's name under a label.
#pragma once

#include <string>

#include "fixtext.h"

namespace zv {

void QVTLOG(ChView programLine, ChRef err);
void QVPLOG(int unit, ChRef err);
void QVLFRP(ChRef err);
void QVFNRP(ChView label, int unit, ChRef err);
// Writes a label and the name of the file open on `unit`, to the terminal
// (outUnit 0) or into the file on outUnit.
void QVIEFN(int outUnit, int unit, ChView label, ChRef err);
// The same for a file known by its name (cut to 128 characters): the end of
// run names the log after it has closed it.
void echoFileName(int outUnit, std::string name, ChView label);

// The heading of a log file, written into the file on `unit`.
void writeLogHeading(int unit, ChView programLine, ChRef err);

}  // namespace zv
