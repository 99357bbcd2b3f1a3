// Opening files by name: the name dialogue and the opening with its echo.
//   OPFILE  asks for a name and opens the file
//   OPSFL   the full name dialogue: the name asked for, a default name,
//           retries, essential files
//   OPFLPN  opens a file whose full name is known
//   OPSFPN  opens by status and type, echoes the opening and reads the
//           creation information of an existing file
//   QVDFNM  asks whether to try another name
// A file that does not open sets no error text: the opened flag says so and
// the caller decides (only OPSFL's essential files and non-recovery mode
// turn the failure into an error).
#pragma once

#include "fixtext.h"

namespace zv {

// status: "old", "wro", "new" or "nwk"; type: "header", "formatted",
// "unformatted" or "print" (any case, exact length).
// Asks for a file name and opens it (OPSFL with every option off); name
// receives the name opened.
void OPFILE(int unit, ChView status, ChView type, ChRef name, bool& opened, ChRef err);
// Opens the file of the full `name` (its trailing blanks dropped) through
// OPSFPN without a record length; no error when it fails to open, as when
// the name holds a character no file name may hold.
void OPFLPN(int unit, ChView name, ChView status, ChView type, bool& opened, ChRef err);
// The file-name dialogue: the name asked for (`defaultName` offered for an
// empty line), retried on request, then opened by OPSFPN; name/nameLength
// receive it.  A name the answer or `name` would cut is refused.  An
// essential file, or a file in non-recovery mode, that does not open is an
// error.
void OPSFL(int unit, ChView status, ChView type, bool offerDefault, ChView defaultName, int reclAsked, int& reclUsed,
           ChRef name, int& nameLength, bool essential, bool& opened, ChRef err);
// Opens `name` by status and type, echoes the opening and, for "old", reads
// and shows the creation information; unreadable information leaves the
// unit connected but opened false, with a "W" text.
void OPSFPN(int unit, ChView name, ChView status, ChView type, int reclAsked, int& reclUsed, bool& opened,
            ChRef err);
// Reports an open that is refused without being tried, as one that failed
// with `iostat`: the status lines, then the explanation with the name.
void refuseOpen(ChView name, int iostat, ChRef err);
// Asks whether to try another file name; an error in non-recovery mode.
void QVDFNM(bool& again, ChRef err);

// Reads the creation information of the existing file just opened on the
// unit, of type "header", "formatted" or "unformatted"; with `print` it is
// written as comment lines to destUnit (0: terminal and log).  The reader
// belongs to the header array file layer above, which installs it
// (installHafileHooks) at the start of every program and test program that
// opens files;
// opening an existing file without it is an internal error.
using CreationReader = void (*)(int unit, ChView fileType, bool print, int destUnit, ChRef err);
void setCreationReader(CreationReader reader);

}  // namespace zv
