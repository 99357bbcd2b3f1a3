#include "hafile/closefile.h"

#include <vector>

#include "hafile/headers.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/fileops.h"
#include "runctl/filewords.h"
#include "runctl/logfile.h"

namespace zv {

bool CLNWHF(int unit, ChView status, ChRef err) {
    const ChView name = "CLNWHF";
    // A deleted file is not read: its headers no longer matter.  Any word
    // but "delete" goes to the check, and a word that is neither close
    // status is refused by the close itself.
    if (closeStatusOf(status) == CloseStatus::Delete) {
        const bool removed = CLSEQ(unit, status, err);
        passOn(err, name);
        return removed;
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
        const bool removed = closeDeletingAndSay(
            unit, CLSEQ, "New Header Array file deleted because of the above errors.", false, err);
        PERET(name);
        return removed;
    }
    const bool removed = CLSEQ(unit, status, err);
    passOn(err, name);
    return removed;
}

}  // namespace zv
