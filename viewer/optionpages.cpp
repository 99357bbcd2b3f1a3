#include <string>
#include <vector>

#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/optionhelp.h"
#include "runctl/textutil.h"
#include "viewer/optdialog.h"

namespace zv {

namespace {

constexpr int PAGE_WIDTH = 79;
constexpr std::size_t INDENT = 10;

struct HelpPage {
    std::string code;
    std::string title;
    std::vector<std::string> text;
};

// ROW and COL say the same of their own order.
std::vector<std::string> orderText(const std::string& code, const std::string& order) {
    return {"Normally each number in the output is labelled with its position",
            "in the array.  This does not suit programs that read unlabelled",
            "arrays from text files.",
            "",
            "With option " + code + " each array is written as an unlabelled text array",
            "in " + order + " order: each new " + order + " starts on a new line.",
            "",
            "See the family's documentation of text arrays for details."};
}

// SS and SSE share one page of text.
const std::vector<std::string> SHEET_TEXT = {
    "Options SS and SSE both put the arrays into a form that a",
    "spreadsheet program reads.  SSE adds element labels and is meant",
    "for reports.  SS is meant for data that is read into a spreadsheet,",
    "changed there and read back into a header array file.",
    "",
    "The data separator can be a comma, a tab or any other character;",
    "you are asked for it when you select the option.",
    "",
    "See the family's documentation of spreadsheet order for details."};

// The pages in the order "??" shows them.
const std::vector<HelpPage>& pages() {
    static const std::vector<HelpPage> p = {
        {"row", "Unlabelled output (row order)", orderText("ROW", "row")},
        {"col", "Unlabelled output (column order)", orderText("COL", "column")},
        {"ss", "Spreadsheet output, no element labels", SHEET_TEXT},
        {"sse", "Spreadsheet with element labels", SHEET_TEXT},
        {"gms", "GAMS style output",
         {"Arrays are written as statements of the GAMS modelling language.",
          "Only real arrays with set and element information whose arguments",
          "are all sets with known elements are written; others are skipped.",
          "The sets used as arguments are written too, though some may be",
          "left out in unusual cases.", "",
          "The output is meant to be read by machine.  You answer for the",
          "soundness of the set and element information on the file."}},
        {"w1c", "Write 1-dim arrays as columns",
         {"One-dimensional arrays are normally written as rows.  With option",
          "W1C each is written as a column.", "", "This has no effect on ROW or COL output."}},
        {"nel", "No element labels on 'ROW','COL' output",
         {"ROW and COL output normally carry element numbers that show the",
          "position of each number.  Option NEL leaves them out.", "",
          "It affects only ROW and COL output."}},
        {"cpw", "Change page width",
         {"Changes the page width of labelled output (75 to 200 characters).", "",
          "It has no effect on ROW, COL or SS output."}},
        {"cpl", "Change page length",
         {"Changes the page length of labelled output (20 lines or more).", "",
          "It has no effect on ROW, COL or SS output."}},
        {"dec", "Number of decimals",
         {"Changes the number of figures after the decimal point in labelled",
          "output (0 to 10).", "", "It has no effect on ROW, COL or SS output."}},
        {"fnp", "Fewer new pages",
         {"Labelled output normally starts each array on a new page.  With",
          "option FNP a new page starts only when needed.", "",
          "Only labelled output is affected, not ROW, COL, SS or GMS output."}},
    };
    return p;
}

const HelpPage* pageOf(ChView code) {
    for (const HelpPage& p : pages())
        if (ChView(code).sameAs(ChView(p.code))) return &p;
    return nullptr;
}

void showPage(const HelpPage& p, ChRef err) {
    CharTable page(PAGE_WIDTH, 3 + p.text.size());
    const std::string upper = capitals(p.code);
    QVHBOX(ChView(upper), ChView(p.title), PAGE_WIDTH, page.list(), err);
    if (isErr(err)) return;
    for (std::size_t i = 0; i < p.text.size(); ++i) {
        const std::string& t = p.text[i];
        const std::string line = t.empty() ? std::string(" ") : std::string(INDENT, ' ') + t;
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
        const auto& ps = pages();
        bool stop = false;
        for (std::size_t k = 0; k < ps.size() && !stop && !isErr(err); ++k) {
            showPage(ps[k], err);
            if (!isErr(err)) QVBBM(stop, err);
        }
        if (!stop && !isErr(err)) QVBHOP(code, true, err);
    } else if (const HelpPage* p = pageOf(code)) {
        showPage(*p, err);
    } else {
        QVTO1(" Either '%t' is not an option or no help is available yet.", code, 0, err);
    }
    if (passOn(err, name)) return;
    QVTO(" ", err);
    passOn(err, name);
}

}  // namespace zv
