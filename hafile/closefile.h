// Closing the new header array file at the end of the editor's run.
#pragma once

#include "runctl/fixtext.h"

namespace zv {

// Closes the new header array file on the unit.  With status "delete" (the
// close-status word of runctl/filewords.h: lower case, trailing blanks
// aside) the file is simply deleted.  Otherwise the headers of every array on
// the file are listed and checked for duplicates first, however many the
// file holds; when that fails, the file is deleted, "New Header Array file
// deleted because of the above errors." is written when it was (a file put
// under its name meanwhile stays, and is not said to be deleted), and the
// error of the listing is returned ("E-DUPLICATE HEADERS FOUND" for
// duplicates).  A clean file is closed with the given status, silently; a
// status that is not a close-status word is refused there as `CLFILE`
// refuses it.  Returns whether the file was deleted (a CloseRoutine of
// runctl/fileops.h).
bool CLNWHF(int unit, ChView status, ChRef err);

}  // namespace zv
