/*
 * Shows help for the viewer's option codes. Depending on how QVIBOP reads the text after '?', it
 * shows one code's page, every page in table order, or the family's shared help.
 */
#include <string>

#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/optionhelp.h"
#include "runctl/textutil.h"
#include "viewer/optdialog.h"
#include "viewer/optiontable.h"

namespace zv {

namespace {

constexpr int PAGE_WIDTH = 79;
constexpr std::size_t INDENT = 10;

const ViewerOption* pageOf(ChView code) {
    const ViewerOption* o = viewerOption(code);
    return o != nullptr && !o->helpTitle.empty() ? o : nullptr;
}

void showPage(const ViewerOption& o, ChRef err) {
    // The first three rows are left for QVHBOX's boxed heading, and the help text starts below
    // them.
    CharTable page(PAGE_WIDTH, 3 + o.help.size());
    const std::string upper = capitals(o.code);
    QVHBOX(ChView(upper), ChView(o.helpTitle), PAGE_WIDTH, page.list(), err);
    if (isErr(err)) return;
    for (std::size_t i = 0; i < o.help.size(); ++i) {
        const std::string_view t = o.help[i];
        // Empty help lines stay blank; the others are indented ten columns, with %c and %o filled
        // in by helpLine.
        const std::string line = t.empty() ? std::string(" ") : std::string(INDENT, ' ') + helpLine(o, t);
        page[3 + i] = ChView(line);
    }
    QVTOAC("t", 0, int(page.count()), page.view(), 1, int(page.count()), err);
}

}  // namespace

void QBLOP(ChView rest, int maxlen, ChRef code, ChRef err) {
    const ChView name = "QBLOP";
    bool shared = false, all = false;
    QVIBOP(rest, maxlen, code, shared, all, err);
    if (passOn(err, name)) return;
    if (shared) {
        QVBHOP(code, false, err);
    } else if (all) {
        bool stop = false;
        // SS and SSE share their text, as do ROW and COL, so the full listing shows each text
        // twice under different titles. QVBBM after a page can stop the listing, which also skips
        // the shared help.
        for (const ViewerOption& o : viewerOptions()) {
            if (stop || isErr(err)) break;
            if (o.helpTitle.empty()) continue;
            showPage(o, err);
            if (!isErr(err)) QVBBM(stop, err);
        }
        if (!stop && !isErr(err)) QVBHOP(code, true, err);
    } else if (const ViewerOption* p = pageOf(code)) {
        showPage(*p, err);
    } else {
        QVTO1(" Either '%t' is not an option or no help is available yet.", code, 0, err);
    }
    if (passOn(err, name)) return;
    QVTO(" ", err);
    passOn(err, name);
}

}  // namespace zv
