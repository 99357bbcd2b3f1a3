/*
 * Places a string, trimmed of trailing blanks, left, right or centred in a fixed-width field,
 * cutting an overlong one to width minus 2 characters plus "..".
 */
#include "textdata/placetext.h"

#include "runctl/errtext.h"

namespace zv {

void QVPTCS(ChView poscode, ChView string, ChRef field, ChRef err) {
    const std::size_t width = field.size();
    if (width < 3) {
        raiseInternal(err, "E-WIDTH too small", "QVPTCS");
        return;
    }
    const ChView s = string.trimmed();
    const std::size_t n = s.size();
    if (n > width) {
        field = s.sub(0, width - 2);
        field.sub(width - 2) = "..";
        return;
    }
    std::size_t lead = 0;
    switch (poscode.size() > 0 ? poscode[0] : ' ') {
        case 'l':
            break;
        case 'r':
            lead = width - n;
            break;
        case 'c':
            // An odd spare column goes to the right: width 10, n 3 gives lead 3, so 3 blanks
            // before and 4 after.
            lead = (width - n) / 2;
            break;
        default:
            raiseInternal(err, "E-Unexpected POSCH", "QVPTCS");
            return;
    }
    field.fill();
    field.sub(lead) = s;
}

}  // namespace zv
