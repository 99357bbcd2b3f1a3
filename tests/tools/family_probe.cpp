// A small program of the family for end-to-end tests of the run start: it
// starts the run from its command line, runs a start-up options menu made of
// the shared options only, asks two questions and ends the run.  Its clock is
// fixed (09-JUL-98 14:05:03) so that log headings are stable.
#include "hafile/hooks.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "runctl/cmdline.h"
#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/optionhelp.h"
#include "runctl/options.h"
#include "runctl/runend.h"
#include "runctl/runstart.h"
#include "runctl/runstate.h"
#include "runctl/textutil.h"

namespace {

using namespace zv;

const ChView BANNER = "<PROBE  Test program of the family  14 December 2026>";

// The program's start-up menu: the shared options and nothing else.
void optionMenu(ChRef err) {
    const CommandLineBlock& cl = QVCLOP();
    Chars<1> sti;
    int unit = 0;
    QVSTI(sti, unit, err);
    if (passOn(err, "OPMENU")) return;
    bool log = cl.logGiven || cl.lonGiven;
    bool batch = sti[0] != 'n', brief = false, storing = false;
    bool tempLog = !log, report = false, keepLog = false;
    Chars<70> message;
    auto show = [&]() {
        QVDBOP("PROBE", "top", batch, brief, sti, storing, log, err);
        if (!isErr(err)) QVDBOP("PROBE", "bot", batch, brief, sti, storing, log, err);
        return !passOn(err, "OPMENU");
    };
    if (!show()) return;
    while (true) {
        QVTO("Your selection >", err);
        if (passOn(err, "OPMENU")) return;
        Chars<70> answer;
        QVINCS(answer, err);
        if (passOn(err, "OPMENU")) return;
        TBTRCS(answer, "LOWER", err);
        if (answer.blank()) break;
        if (answer[0] == '/') {
            if (!show()) return;
            continue;
        }
        if (answer[0] == '?') {
            Chars<3> code;
            QVHOP(answer.sub(1), 3, code, err);
            if (passOn(err, "OPMENU")) return;
            continue;
        }
        const bool off = answer[0] == '-';
        QVPBOP(off ? ChView("-") : ChView("+"), answer.sub(off ? 1 : 0, 3), batch, brief, sti, storing, log,
               message, BANNER, tempLog, report, keepLog, err);
        if (passOn(err, "OPMENU")) return;
        QVTO1("%t", message, 0, err);
        if (passOn(err, "OPMENU")) return;
    }
    QVSBOP(batch, brief, err);
    QVTLG(tempLog, keepLog, err);
    passOn(err, "OPMENU");
}

void run(ChRef err) {
    QVSTRT(BANNER, false, "PROBE", err);
    if (passOn(err, "PROBE")) return;
    optionMenu(err);
    if (passOn(err, "PROBE")) return;
    Chars<40> first, second;
    QVTO("\\n What is the first answer?", err);
    if (!isErr(err)) QVINCS(first, err);
    if (!isErr(err)) QVTO("\\n What is the second answer?", err);
    if (!isErr(err)) QVINCS(second, err);
    if (!isErr(err)) QVTO2("\\n Answers: '%t'", " and '%t'.", first, second, 0, 0, err);
    passOn(err, "PROBE");
}

}  // namespace

int main(int argc, char** argv) {
    zv::plat::setArguments(argc, argv);
    zv::installHafileHooks();
    zv::plat::setClock([] { return zv::plat::LocalTime{1998, 7, 9, 14, 5, 3}; });
    zv::ErrText err;
    run(err);
    zv::QVENDR(err);
}
