#include "viewer/defaultname.h"

#include <algorithm>
#include <string>

#include "runctl/errtext.h"
#include "runctl/filenames.h"
#include "runctl/textutil.h"

namespace zv {

void QVDFLN(ChView name, ChView newSuffix, int& made, ChRef defaultName, ChRef err) {
    const ChView routine = "QVDFLN";
    made = 0;
    const int legal = FNLEGL(name, int(name.size()), err);
    if (passOn(err, routine)) return;
    // Only the leading run of legal characters takes part; the last "." in
    // it (a directory part's included) starts the old suffix.
    const std::string_view used = name.sv().substr(0, std::size_t(std::max(legal, 0)));
    const std::size_t dot = used.rfind('.');
    if (legal == 0 || dot == std::string_view::npos) return;
    const int oldLength = legal - int(dot);  // the "." counts
    const int n = lennb(newSuffix);
    if (newSuffix.size() == 0 || newSuffix[0] != '.') {
        raiseInternal(err, "E-Expect . at start of NWSUFF", routine);
        return;
    }
    if (n == 1 || n > std::max(4, oldLength)) return;
    std::string result(used.substr(0, dot + 1));
    result += newSuffix.sv().substr(1, std::size_t(n - 1));
    defaultName = ChView(result);  // cut to the declared length
    made = 1;
}

}  // namespace zv
