// Creation information: the program line, the release line of the library
// and the date-time stamp of writing, kept at the start of the files the
// programs write.
//
//   "header"       the character arrays "XXCR" (program and release lines)
//                  and "XXCD" (the stamp), long name "CREATION INFORMATION"
//   "formatted"    the lines "CREI", program line, release line
//   "unformatted"  the record "CREI", then a 214-byte record: four blanks and
//                  the three 70-character strings (readers also accept the
//                  144-byte form without the stamp)
//   "print"        a block of "!" comment lines
#pragma once

#include "runctl/fixtext.h"

namespace zv {

// Writes the creation information at the current position of the newly
// opened file on the unit, in the form of its type ("header", "formatted",
// "unformatted" or "print"; any case, exact length).  The program line may
// have any length: it is cut or padded to 70.
void WRCREF(int unit, ChView programLine, ChView fileType, ChRef err);

// Reads the creation information of the file just opened on the unit (type
// "header", "formatted" or "unformatted").  With `print`, the information (or
// its absence) is written as comment lines to destUnit, 0 meaning the
// terminal and log.  A header array file is left rewound (or after "XXCD"
// when both arrays were read); a formatted or unformatted file just after its
// creation information, or rewound when it has none.
void RCREPW(int unit, ChView fileType, bool print, int destUnit, ChRef err);

}  // namespace zv
