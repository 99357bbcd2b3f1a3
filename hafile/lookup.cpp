/*
 * Finds arrays on a header array file by their header. PS4BFS runs ha::scanArrays from the current
 * position, comparing each array header with sameWord; on a miss it rewinds and scans once more
 * from the start. FNDARR searches with PS4BFS, reads the description record with RDR2HA, accepts
 * only matrix data types, and then calls QVBSP with 2 so that the file is left at the array's
 * header record.
 */
#include "hafile/lookup.h"

#include <array>

#include "hafile/arrayio.h"
#include "hafile/layout.h"
#include "platform/iostat.h"
#include "platform/recfile.h"
#include "runctl/datatype.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/formatter.h"
#include "runctl/maxdim.h"
#include "runctl/textutil.h"

namespace zv {

void PS4BFS(int unit, ChView header, bool& found, ChRef err) {
    if (header.size() != ha::HEADER_LENGTH) {
        raise(err, "E-HEADER HAS WRONG LENGTH", "PS4BFS");
        return;
    }
    if (header.blank()) {
        raise(err, "E-INVALID HEADER: ALL BLANKS", "PS4BFS");
        return;
    }
    found = false;
    // The search runs from the position to the end, then once more from the
    // start.
    int ios = plat::IOS_OK;
    plat::RecordFile* f = ha::recordFileOf(unit, ios);
    // The visitor stores each comparison in `found` and returns false on a match, which stops the
    // scan with status 0.
    const auto sameHeader = [&](ChView h) {
        found = sameWord(h, header);
        return !found;
    };
    for (int pass = 1; pass <= 2; ++pass) {
        if (f != nullptr) ios = ha::scanArrays(*f, sameHeader);
        if (found) return;
        // End of file (-1) is not an error here: it falls through to the rewind before the next
        // pass.
        if (ios > 0) {
            ha::readError("\\n  ** ERROR during read from unit number %i.", unit, ios, "PS4BFS", err);
            return;
        }
        QVREW(unit, err);
        if (passOn(err, "PS4BFS")) return;
    }
}

void FNDARR(int unit, ChView header, ChRef dataType, int& size1, int& size2, ChRef longName, bool& found,
            ChRef err) {
    if (header.size() != ha::HEADER_LENGTH) {
        raise(err, "E-UNEXPECTED HEADER LENGTH", "FNDARR");
        return;
    }
    if (header.blank()) {
        raise(err, "E-HEADER CANNOT BE ALL BLANKS", "FNDARR");
        return;
    }
    found = false;
    PS4BFS(unit, header, found, err);
    if (passOn(err, "FNDARR")) return;
    if (!found) return;

    Chars<4> storage;
    std::array<int, MAXDIM> sizes{};
    int ndim = 0;
    RDR2HA(unit, dataType, storage, MAXDIM, ndim, sizes, longName, err);
    if (passOn(err, "FNDARR")) return;
    if (!isMatrix(dataTypeOf(dataType.view()))) {
        raise(err, "E-UNEXPECTED DATA TYPE", "FNDARR");
        return;
    }
    // Matrix types carry n = 2, so RDR2HA has filled both sizes.
    size1 = sizes[0];
    size2 = sizes[1];
    QVBSP(unit, 2, err);
    passOn(err, "FNDARR");
}

}  // namespace zv
