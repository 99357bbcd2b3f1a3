#include "runctl/logfile.h"

#include <string>

#include "platform/numedit.h"
#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/lineout.h"

namespace zv {

void QVIEFN(int outUnit, int unit, ChView label, ChRef err) {
    const bool pending = isErr(err);

    std::string name;
    const int ios = plat::inquireName(unit, name);
    if (name.size() > 128) name.resize(128);
    while (!name.empty() && name.back() == ' ') name.pop_back();

    if (ios == 0 && !name.empty()) {
        // Written with the plain writer only: this serves the end of run too.
        const bool toFile = outUnit != 0;
        auto put = [&](const std::string& line) { QVTOL("u", outUnit, "x", ChView(line)); };
        const std::string open = toFile ? "! (" : "(";
        const std::string quote = toFile ? "! '" : " '";
        const std::size_t width = label.size() + (toFile ? 2 : 0) + name.size();

        put("");
        if (width > 71) {
            put(open + label.str());
            put(quote + name + "'.)");
        } else {
            put(open + label.str() + " '" + name + "'.)");
        }
        return;
    }

    if (pending) return;
    auto term = [](const std::string& line) { QVTOL("t", 0, "x", ChView(line)); };
    term("");
    term("   ** INQUIRE ERROR on unit number" + plat::editInt(unit, 6));
    term("      (IOSTAT value is" + plat::editInt(ios, 6) + ".)");
    QVIOSM(ios);
    raise(err, "E-INQUIRE ERROR", "QVIEFN");
}

}  // namespace zv
