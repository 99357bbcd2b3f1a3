#include "hafile/closefile.h"

#include <vector>

#include "hafile/headers.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/fileops.h"
#include "runctl/filewords.h"
#include "runctl/lineout.h"

namespace zv {

void CLNWHF(int unit, ChView status, bool& removed, ChRef err) {
    const ChView name = "CLNWHF";
    removed = false;
    // A deleted file is not read: its headers no longer matter.  Any word
    // but "delete" goes to the check, and a word that is neither close
    // status is refused by the close itself.
    if (closeStatusOf(status) == CloseStatus::Delete) {
        CLSEQ(unit, status, removed, err);
        passOn(err, name);
        return;
    }

    // The list grows with the file: a fixed capacity must never be the
    // reason for deleting a good file.
    std::vector<char> headers;
    int count = 0;
    // The data still held must reach the file before the check reads it
    // back: a failure there is a failed write (not a failed rewind), and
    // the incomplete file goes as after any error of the check.
    if (writeOutUnit(unit, err)) ha::listCheckHeaders(unit, headers, count, err);
    if (isErr(err)) {
        CLSEQ(unit, "delete", removed, err);
        if (removed) QVTOL("t", 0, "x", "New Header Array file deleted because of the above errors.");
        PERET(name);
        return;
    }
    CLSEQ(unit, status, removed, err);
    passOn(err, name);
}

void CLNWHF(int unit, ChView status, ChRef err) {
    bool removed = false;
    CLNWHF(unit, status, removed, err);
}

}  // namespace zv
