/*
 * Writes the viewer's main menu of selection codes to the terminal, one fixed line per QVTO call,
 * ending with the prompt for a code.
 */
#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "viewer/quibel.h"

namespace zv {

void MENU(ChRef err) {
    static constexpr ChView LINES[] = {
        "\\n\\n             Available menu selections",
        "             -------------------------\\n",
        "         Code            Meaning",
        "         ----            -------",
        "          r ............ output all Remaining header arrays",
        "          o ............ Output a specific header array",
        "          h ............ display History information",
        "                         at the terminal",
        "          s ............ display a Summary of the header arrays",
        "                         at the terminal",
        "          e ............ Exit this program",
        "          q ............ Quit this program immediately",
        "                         The output file will be DELETED.\\n",
        "          Type in the code you require: ",
    };
    // Lines go out in table order, and the first failure is passed on under MENU's name, so no
    // later lines are written.
    for (ChView line : LINES) {
        QVTO(line, err);
        if (passOn(err, "MENU")) return;
    }
}

}  // namespace zv
