/*
 * Terminal questions about an array's shape and order: QVHMDT prints a prompt chosen by the data
 * kind and hands the sizes to QVMTSZ, and TXORTR asks for the order only when there is more than
 * one dimension.
 */
#include "textdata/datadialog.h"

#include <array>

#include "runctl/datatype.h"
#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/numinput.h"
#include "runctl/sizedialog.h"
#include "textdata/dataorder.h"

namespace zv {

void QVHMDT(ChView dattp, int& ndims, std::span<int> sizes, ChRef err) {
    const char kind = dattp.size() == 1 ? dattp[0] : ' ';
    DataType dataType = DataType::Bad;
    if (kind == 'i') {
        QVTO1("\\n Please input the number of rows and the number of\\n%s", "  columns of integer data.", 0, err);
        if (passOn(err, "QVHMDT")) return;
        // Integer and string data always have two sizes, so only reals ask for the number of
        // dimensions, held by QVBET to 1 through MAXDIM.
        ndims = 2;
        dataType = DataType::IntMatrix;
    } else if (kind == 'c') {
        QVTO("\\n Please input the number of strings and their length.", err);
        if (passOn(err, "QVHMDT")) return;
        ndims = 2;
        dataType = DataType::Strings;
    } else if (kind == 'r') {
        QVTO1("\\n Please input the number of dimensions%s", " of the array of reals.", 0, err);
        if (passOn(err, "QVHMDT")) return;
        QVBET(1, MAXDIM, ndims, err);
        if (passOn(err, "QVHMDT")) return;
        QVTO1("\\n Please input the number of elements in each of the %i %s.", "dimensions", ndims, err);
        if (passOn(err, "QVHMDT")) return;
        dataType = DataType::AnyReal;
    } else {
        raise(err, "E-Invalid DATTP", "QVHMDT");
        return;
    }
    const std::array<int, MAXDIM> minimum{};
    // The same size dialogue serves all three kinds; only the number of dimensions and the data
    // type's code passed to it differ.
    QVMTSZ(MAXDIM, minimum, sizes, ndims, dataTypeCode(dataType), err);
    passOn(err, "QVHMDT");
}

void TXORTR(int ndims, ChRef order, ChRef err) {
    if (ndims < 2) {
        order = orderWord(DataOrder::Col);
        return;
    }
    QVTO2("\\n Are you going to input the data in row order [R] %s",
          "                       or in column order     [c] ?", "  (the default)", " ", 0, 0, err);
    if (passOn(err, "TXORTR")) return;
    Chars<1> answer;
    ANSCK(answer, "rc ", err);
    if (passOn(err, "TXORTR")) return;
    // Only "c" chooses column order; "r" and the blank default both give row order.
    order = orderWord(answer[0] == 'c' ? DataOrder::Col : DataOrder::Row);
}

}  // namespace zv
