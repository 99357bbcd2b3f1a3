/*
 * Shows the help pages of the shared start-up options. QVIBOP reads the requested word, asking for
 * one when the line is empty. QVHOP either reports that there is no page or hands the code to
 * QVBHOP. QVBHOP builds each page in a character table: QVHBOX fills the first three lines with
 * the title box, the page text fills the lines after, and QVTOAC writes them. Between the pages of
 * a full listing QVBBM pauses and lets the reader stop.
 */
#include "runctl/optionhelp.h"

#include <array>
#include <string>
#include <vector>

#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/numtext.h"
#include "runctl/textutil.h"

namespace zv {

namespace {

// Each page is built in a fresh table of PAGE_LINES lines of PAGE_WIDTH characters; QVHBOX draws
// its rule across that width.
constexpr int PAGE_LINES = 24;
constexpr int PAGE_WIDTH = 79;

struct HelpPage {
    const char* code;
    const char* title;
    // Passed to QVTOAC after 1, as the last line of the page to write.
    int count;  // last line of the page
    // Text lines from line 4 on, each made of pieces joined as stored; an
    // empty list is a blank line.
    std::vector<std::vector<const char*>> text;
};

const std::array<HelpPage, 6>& pages() {
    static const std::array<HelpPage, 6> p = {{
        {"bat", "Run in batch", 15,
         {{" If you are running in any mode", " where it is not possible to"},
          {" make corrections to invalid input,", " choose option BAT."},
          {},
          {" After encountering invalid input, ", "the program will give an "},
          {" error message and then stop."},
          {},
          {" If you select option STI, SIF", " or ASI then BAT is selected"},
          {" as well."},
          {},
          {" Further details are given in ZORVANT ", "Document"},
          {"       QVD-1 Section 5.3."},
          {}}},
        {"bpr", "Brief Prompts", 11,
         {{" With option BPR, the amount of screen", " output is reduced in"},
          {" some places within the program."},
          {" For example, this affects prompts ", "where sets of variables "},
          {" are being chosen. If you are familiar", " with this program"},
          {" and do not need full prompts, select ", "option BPR."},
          {},
          {" Further details are given in ZORVANT ", "Document"},
          {"       QVD-1 Section 5.4."}}},
        {"log", "Output to a log file", 18,
         {{" If you choose the option LOG,", " you will be asked"},
          {" the name of the LOG ", "file to be created."},
          {},
          {" The program will record in the ", " LOG file all output"},
          {" to the screen."},
          {},
          {" If you are running the program", " interactively, output will "},
          {" go to both the log file and the", " screen."},
          {},
          {" If you are running the program", " from a Stored-input file,"},
          {" you can choose whether or not there", " is screen output as"},
          {" well as to the log file."},
          {},
          {" Further details are given in ZORVANT ", "Document"},
          {"       QVD-1 Section 5.3.3."}}},
        {"sti", "Take inputs from a Stored-input file", 14,
         {{" The program takes all its inputs", " from a Stored-input"},
          {" file. This is a text file", " containing input responses in"},
          {" just the order and format that", " they would be given if the"},
          {" program was running interactively."},
          {},
          {" The program will run to completion", " (provided the data"},
          {" on the file are correct) and", " only returns control to the"},
          {" terminal once it has finished running."},
          {},
          {" Further details are given in ZORVANT ", "Document"},
          {"       QVD-1 Section 5.3."}}},
        {"sif", "Store inputs on a file", 15,
         {{" The program stores all your terminal", " inputs on a text file"},
          {" called a Stored-input file. You will be", " asked for the name"},
          {" of this newly created file."},
          {},
          {" To rerun the program with the", " same inputs, choose option STI."},
          {" You can also edit the file before", " using it to change some"},
          {" of your inputs."},
          {" Adding comments (starting with !)", " after your responses"},
          {" helps you read and edit the Stored-input", " file later."},
          {},
          {" Further details are given in ZORVANT ", "Document"},
          {"       QVD-1 Section 5.3."}}},
        {"asi", "Add to a Stored-Input file", 17,
         {{" A Stored-input file is a text file", " containing input"},
          {" responses normally given to a program", " from the terminal."},
          {},
          {" If you choose ASI and give the name", " of an incomplete"},
          {" Stored-input file,the program takes", " its inputs from this"},
          {" file. When the program comes to ", " the end of this file, it"},
          {" transfers control to you so you can", " continue running the "},
          {" program interactively."},
          {},
          {" Your responses will be added to the", " end of the Stored-input"},
          {" file to create a complete new file."},
          {},
          {" Further details are given in ZORVANT ", "Document"},
          {"       QVD-1 Section 5.3."}}},
    }};
    return p;
}

// True when sameAs matches code with the code of any page.
bool hasPage(ChView code) {
    for (const auto& p : pages())
        if (code.sameAs(ChView(std::string_view(p.code)))) return true;
    return false;
}

}  // namespace

void QVIBOP(ChView line, int maxlen, ChRef code, bool& shared, bool& all, ChRef err) {
    // answer starts as a copy of line but is only read into after a prompt; on the first pass the
    // word is searched for in line itself.
    Chars<70> answer(line);
    ChView text = line;
    bool found = false;
    int ws = 0, we = 0;
    while (true) {
        found = false;
        // An empty text skips the search and leaves found false, so the prompt is asked.
        if (text.size() > 0) QVGNWL(text, 1, found, ws, we, err);
        if (passOn(err, "QVIBOP")) return;
        if (found) break;
        QVTO("Please enter help option", err);
        if (passOn(err, "QVIBOP")) return;
        QVINCS(answer, err);
        if (passOn(err, "QVIBOP")) return;
        text = answer;
    }
    // ws and we are 1-based and inclusive: for "  log x", ws 3 and we 5 give sub(2, 3), which is
    // "log".
    const ChView word = text.sub(static_cast<std::size_t>(ws - 1), static_cast<std::size_t>(we - ws + 1));
    all = false;
    if (word.sv() == "?") {
        all = true;
        code.fill();
    } else {
        // A negative maxlen is taken as 0.
        code = word.sub(0, static_cast<std::size_t>(std::max(0, maxlen)));
    }
    // shared is tested on the cut code, so with maxlen 3 the word "logs" finds the page "log".
    shared = hasPage(code);
}

void QVHOP(ChView line, int maxlen, ChRef code, ChRef err) {
    bool shared = false, all = false;
    QVIBOP(line, maxlen, code, shared, all, err);
    if (passOn(err, "QVHOP")) return;
    // all without shared still goes on to QVBHOP, which then shows every page.
    if (!shared && !all) {
        QVTO1(" Either '%t' is not an option or no help is available yet.", code, 0, err);
        passOn(err, "QVHOP");
        return;
    }
    QVBHOP(code, all, err);
    passOn(err, "QVHOP");
}

void QVHBOX(ChView code, ChView title, int width, ChList lines, ChRef /*err*/) {
    // A negative width is taken as 0, which leaves the rule without '=' characters.
    const std::size_t w = static_cast<std::size_t>(std::max(0, width));
    lines[0].fill();
    lines[2].fill();
    ChRef rule = lines[1];
    rule.fill();
    // The '=' run leaves the first and last characters of the rule alone: with width 79 it covers
    // indices 1 to 77.
    for (std::size_t i = 1; i + 1 < w && i < rule.size(); ++i) rule[i] = '=';
    std::string text = " " + code.str() + "  " + title.str() + " ";
    // The title text is code and title plus four blanks. It starts at index 15 when code + title +
    // 19 is below the width, which makes it end before the rule's last character; otherwise it
    // starts at index 5. For "BAT" and "Run in batch", 3 + 12 + 19 = 34 < 79, so it sits at 15.
    if (code.size() + title.size() + 19 < w) {
        rule.sub(15, text.size()).assign(ChView(text));
    } else {
        rule.sub(5).assign(ChView(text));
    }
}

void QVBHOP(ChView code, bool all, ChRef err) {
    const auto& ps = pages();
    for (std::size_t k = 0; k < ps.size(); ++k) {
        const HelpPage& p = ps[k];
        if (!all && !code.sameAs(ChView(std::string_view(p.code)))) continue;
        CharTable page(PAGE_WIDTH, PAGE_LINES);
        // The box shows the code in capitals, while matching uses the stored code.
        const std::string upper = capitals(p.code);
        QVHBOX(ChView(upper), ChView(std::string_view(p.title)), PAGE_WIDTH, ChList(page.list()), err);
        for (std::size_t i = 0; i < p.text.size(); ++i) {
            // Each text line is indented by ten blanks before its pieces; an empty piece list
            // becomes a single blank.
            std::string l(10, ' ');
            for (const char* piece : p.text[i]) l += piece;
            if (p.text[i].empty()) l = " ";
            // Indices 0 to 2 belong to the box, so text line i goes to index 3 + i.
            page[3 + i] = ChView(l);
        }
        QVTOAC("t", 0, PAGE_LINES, page, 1, p.count, err);
        if (passOn(err, "QVBHOP")) return;
        // A single page ends here; only a full listing goes on.
        if (!all) break;
        // There is no pause after the last page.
        if (k + 1 < ps.size()) {
            bool stop = false;
            QVBBM(stop, err);
            if (passOn(err, "QVBHOP")) return;
            if (stop) break;
        }
    }
    // Written after one page, after all pages and after a stop alike.
    QVTO("\\n End of help - Returned to main menu\\n", err);
    passOn(err, "QVBHOP");
}

void QVBBM(bool& stop, ChRef err) {
    QVTO(" ", err);
    if (!isErr(err)) QVTO2(" ======================================%s", "\\x", "=======================================", " ", 0, 0, err);
    if (!isErr(err)) QVTO(" ", err);
    if (!isErr(err))
        QVTO2(" Enter <Carriage Return> to continue HELP information, or", " any other key to stop HELP information.",
              " ", " ", 0, 0, err);
    if (passOn(err, "QVBBM")) return;
    Chars<1> answer;
    QVINCS(answer, err);
    if (passOn(err, "QVBBM")) return;
    // Any answer whose first character is not a blank stops the listing.
    stop = answer[0] != ' ';
}

}  // namespace zv
