// Copies a header array file array by array through the typed readers and
// writers of the library.
//
//   zv_hacopy IN OUT
//
// The arrays of IN are listed (with the duplicate check) and each is read by
// the reader of its data type and written to OUT in the same order: "1C"
// with GETCVN (GETCVC for the creation information "XXCR" and "XXCD") and
// PUTCV, the history "XXHS" with WRHIST, "2I" and "2R" with GETIVN/GETRVN and
// PUTIV/PUTRV, "RL" and "RE" with the description and set records read by
// RDR2HA, RDHSET and RDHSEB, the values by RD7RB1, written with PUT7R or
// PUT7RE.  OUT is closed with CLNWHF, or deleted after an error.  Exit code 0,
// or 1 after an error (QVENDR).
#include <cstdio>
#include <string>
#include <vector>

#include "hafile/hooks.h"
#include "hafile/closefile.h"
#include "haarray.h"
#include "platform/process.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/runend.h"
#include "runctl/runstart.h"

namespace {

using namespace zv;

void copy(int in, int out, ChRef err) {
    std::vector<zvtool::ListedArray> arrays;
    zvtool::listArrays(in, arrays, err);
    if (passOn(err, "HACOPY")) return;
    zvtool::HaArray a;
    for (const auto& row : arrays) {
        zvtool::readArray(in, row, a, err);
        if (passOn(err, "HACOPY")) return;
        zvtool::writeArray(out, a, err);
        if (passOn(err, "HACOPY")) return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    plat::setArguments(argc, argv);
    zv::installHafileHooks();
    if (argc != 3) {
        std::fprintf(stderr, "usage: zv_hacopy IN OUT\n");
        return 2;
    }
    ErrText err;
    setStartValues("HACOPY", err);
    if (isErr(err)) QVENDR(err);

    const int in = zvtool::openFile(argv[1], "old", err);
    if (isErr(err)) QVENDR(err);
    const int out = zvtool::openFile(argv[2], "new", err);
    if (isErr(err)) QVENDR(err);

    copy(in, out, err);
    if (isErr(err)) {
        ErrText local;
        CLNWHF(out, "delete", local);
    } else {
        CLNWHF(out, "keep", err);
    }
    ErrText local;
    CLSEQ(in, "keep", local);
    QVENDR(err);
}
