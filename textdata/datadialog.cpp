#include "textdata/datadialog.h"

#include <array>

#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/numinput.h"
#include "runctl/sizedialog.h"

namespace zv {

void QVHMDT(ChView dattp, int& ndims, std::span<int> sizes, ChRef err) {
    const char kind = dattp.size() == 1 ? dattp[0] : ' ';
    ChView dataType;
    if (kind == 'i') {
        QVTO1("\\n Please input the number of rows and the number of\\n%s", "  columns of integer data.", 0, err);
        if (passOn(err, "QVHMDT")) return;
        ndims = 2;
        dataType = "2I";
    } else if (kind == 'c') {
        QVTO("\\n Please input the number of strings and their length.", err);
        if (passOn(err, "QVHMDT")) return;
        ndims = 2;
        dataType = "1C";
    } else if (kind == 'r') {
        QVTO1("\\n Please input the number of dimensions%s", " of the array of reals.", 0, err);
        if (passOn(err, "QVHMDT")) return;
        QVBET(1, MAXDIM, ndims, err);
        if (passOn(err, "QVHMDT")) return;
        QVTO1("\\n Please input the number of elements in each of the %i %s.", "dimensions", ndims, err);
        if (passOn(err, "QVHMDT")) return;
        dataType = "WR";
    } else {
        raise(err, "E-Invalid DATTP", "QVHMDT");
        return;
    }
    const std::array<int, MAXDIM> minimum{};
    QVMTSZ(MAXDIM, minimum, sizes, ndims, dataType, err);
    passOn(err, "QVHMDT");
}

void TXORTR(int ndims, ChRef order, ChRef err) {
    if (ndims < 2) {
        order = "col";
        return;
    }
    QVTO2("\\n Are you going to input the data in row order [R] %s",
          "                       or in column order     [c] ?", "  (the default)", " ", 0, 0, err);
    if (passOn(err, "TXORTR")) return;
    Chars<1> answer;
    ANSCK(answer, "rc ", err);
    if (passOn(err, "TXORTR")) return;
    order = answer[0] == 'c' ? ChView("col") : ChView("row");
}

}  // namespace zv
