#include "hafile/closefile.h"

#include <vector>

#include "hafile/headers.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/fileops.h"
#include "runctl/lineout.h"

namespace zv {

namespace {

bool isDelete(ChView status) {
    constexpr std::string_view word = "delete";
    if (status.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = status[i];
        const char l = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (l != word[i]) return false;
    }
    return true;
}

}  // namespace

void CLNWHF(int unit, ChView status, ChRef err) {
    const ChView name = "CLNWHF";
    if (isDelete(status)) {
        // The closing routine takes the status word in lower case.
        CLSEQ(unit, "delete", err);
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
        QVTOL("t", 0, "x", "New Header Array file deleted because of the above errors.");
        CLSEQ(unit, "delete", err);
        PERET(name);
        return;
    }
    CLSEQ(unit, status, err);
    passOn(err, name);
}

}  // namespace zv
