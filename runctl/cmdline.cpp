#include "runctl/cmdline.h"

#include <string>

#include "platform/process.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/formatter.h"
#include "runctl/numtext.h"
#include "runctl/textutil.h"

namespace zv {

namespace {
CommandLineBlock block;

constexpr std::size_t NAME_LENGTH = 256;
// Room for the three names with their keys and separating blanks.
constexpr std::size_t LINE_ROOM = 3 * (NAME_LENGTH + 6) + 64;
}  // namespace

CommandLineBlock& QVCLOP() { return block; }

namespace cmdline {
void reset() { block = CommandLineBlock{}; }
}  // namespace cmdline

void QVGTCL(ChRef text, ChRef /*err*/) {
    const std::string& a = plat::argumentText();
    std::size_t i = a.find_first_not_of(' ');
    text = i == std::string::npos ? ChView() : ChView(std::string_view(a).substr(i));
}

void QVPCML(ChView program, bool& logGiven, bool& lonGiven, ChRef logName, bool& stiGiven, ChRef stiName,
            bool& cmfGiven, ChRef cmfName, ChRef err) {
    logGiven = lonGiven = stiGiven = cmfGiven = false;
    logName.fill();
    stiName.fill();
    cmfName.fill();

    // The whole command line is kept: never cut a name silently.
    Text line(std::max(LINE_ROOM, plat::argumentText().size()));
    QVGTCL(line, err);
    if (line.view().blank()) return;

    auto fail = [&](ChView text) { raise(err, text, "QVPCML"); };
    const int len = static_cast<int>(line.size());
    int pos = 1;
    while (true) {
        bool found = false;
        int ws = 0, we = 0;
        QVGNWL(line, pos, found, ws, we, err);
        if (passOn(err, "QVPCML")) return;
        if (!found) break;
        Chars<NAME_LENGTH> word(line.view().sub(static_cast<std::size_t>(ws - 1), static_cast<std::size_t>(we - ws + 1)));
        TBTRCS(word, "LOWER", err);
        if (passOn(err, "QVPCML")) return;
        pos = we + 1;
        const std::string_view k = word.sv().substr(1, 3);
        const bool isKey = word[0] == '-' && (k == "log" || k == "lon" || k == "sti" || k == "cmf");
        if (!isKey) {
            QVTO2("\\n \\%\\% Unexpected word '%t' on the command line;", "\\n  expecting -log, -lon, -sti or -cmf.",
                  word, " ", 0, 0, err);
            if (passOn(err, "QVPCML")) return;
            return fail("E-Unexpected word on command line");
        }
        int ns = 0, ne = 0;
        found = false;
        if (pos <= len) QVGNWL(line, pos, found, ns, ne, err);
        if (passOn(err, "QVPCML")) return;
        if (!found) {
            QVTO2("\\n \\%\\% Expected a file name to follow '%t' %s.", "\\x", word, "on the command line", 0, 0, err);
            if (passOn(err, "QVPCML")) return;
            return fail("E-File name missing on command line");
        }
        pos = ne + 1;
        const ChView name = line.view().sub(static_cast<std::size_t>(ns - 1), static_cast<std::size_t>(ne - ns + 1));
        if (name.size() > NAME_LENGTH) {
            QVTO2("\\n \\%\\% The file name after '%t' is longer than %i characters.", "\\x", word, " ",
                  static_cast<int>(NAME_LENGTH), 0, err);
            if (passOn(err, "QVPCML")) return;
            return fail("E-File name too long on command line");
        }

        auto repeated = [&]() {
            QVTO1("\\n \\%\\% \"-%t\" appears twice on the command line.", word.sub(1, 3), 0, err);
            if (passOn(err, "QVPCML")) return;
            fail("E-Repeated key on command line");
        };
        auto logAndLon = [&]() {
            QVTO("\\n \\%\\% Both \"-log\" and \"-lon\" appear on the command line.", err);
            if (passOn(err, "QVPCML")) return;
            fail("E-log and lon both on command line");
        };
        auto stiAndCmf = [&]() {
            QVTO("\\n \\%\\% Both \"-sti\" and \"-cmf\" appear on the command line.", err);
            if (passOn(err, "QVPCML")) return;
            fail("E-sti and cmf both on command line");
        };
        if (k == "sti") {
            if (stiGiven) return repeated();
            if (cmfGiven) return stiAndCmf();
            stiGiven = true;
            stiName = name;
        } else if (k == "cmf") {
            if (cmfGiven) return repeated();
            if (stiGiven) return stiAndCmf();
            const ChView p = program.trimmed();
            if (p.sv() != "DORVEX" && p.sv() != "NIRPA" && p.sv() != "VEZIZE") {
                QVTO1("\\n \\%\\% \"-cmf\" cannot appear on the command line %s.", "with this program", 0, err);
                if (passOn(err, "QVPCML")) return;
                return fail("E-\"-cmf\" not allowed here on command line");
            }
            cmfGiven = true;
            cmfName = name;
        } else if (k == "log") {
            if (logGiven) return repeated();
            if (lonGiven) return logAndLon();
            logGiven = true;
            logName = name;
        } else {  // lon
            if (logGiven) return logAndLon();
            if (lonGiven) return repeated();
            lonGiven = true;
            logName = name;
        }
        if (pos > len) break;
    }
    if (!(logGiven || lonGiven) || stiGiven || cmfGiven) return;
    QVTO1("\\n \\%\\% Cannot have \"-log\" or \"-lon\" on the command\\n%s.",
          "   line without having \"-sti\" or \"-cmf\" also", 0, err);
    if (passOn(err, "QVPCML")) return;
    fail("E-log/lon without sti/cmf");
}

}  // namespace zv
