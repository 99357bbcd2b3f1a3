/*
 * Shows the array in memory at the terminal, laid out according to the data type that dattp names.
 * Integer matrices and string lists are laid out here; real arrays go to the table writer WR7DMT.
 * TVED checks lmdim and builds one Examine for the call. Its run method reads the pause and prompt
 * modes, checks the type, the dimension count and the sizes against the work arrays, and then
 * loops on the menu. The chosen part is kept as 1-based first and last positions per dimension in
 * begin_ and end_, which the block writers read. Every step is followed by a said() check, and a
 * false result ends the display.
 */
#include "editor/examine.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <new>
#include <string>

#include "editor/arrayshape.h"
#include "editor/choicetable.h"
#include "editor/talk.h"
#include "platform/numedit.h"
#include "runctl/datatype.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/maxdim.h"
#include "runctl/numinput.h"
#include "runctl/numtext.h"
#include "runctl/runstate.h"
#include "runctl/sizedialog.h"
#include "textdata/table7d.h"

namespace zv {

namespace {

// The routine name that goes with every error raised in this file.
constexpr ChView ME = "TVED";
constexpr int LINES_PER_SCREEN = 10;  // value lines of a matrix, strings of a list
// The range of a row or column is split into lines of this many values. For example, columns 3 to
// 14 give (14-3)/5+1 = 3 lines: 3–7, 8–12 and 13–14.
constexpr int VALUES_PER_LINE = 5;

// The letters are the answers ANSCK accepts in menu ("wsof") and the cases that numbers and
// strings switch on.
constexpr Choice MATRIX_PARTS[]{{'w', "Examine the WHOLE matrix"},
                                {'s', "Examine a rectangular SUBMATRIX"},
                                {'o', "Examine ONE entry"},
                                {'f', "Examine a FEW entries"}};
constexpr Choice LIST_PARTS[]{{'w', "Examine the WHOLE list"},
                              {'s', "Examine SEVERAL consecutive strings"},
                              {'o', "Examine ONE string"},
                              {'f', "Examine a FEW strings"}};

using Dims = std::array<int, MAXDIM>;

// What the user asked for at a pause.
enum class Pause { Go, Finish };

// Talk is a private base: its constructor takes err and ME, and the members here use its say,
// say2, said and err_.
class Examine : private Talk {
public:
    // sizes_ is a std::span, so it views the caller's sizes without copying them, and they must
    // outlive the object. nd_ may be narrowed to 2 by run.
    Examine(ArrayMod& am, ExamineDisplay& display, ChView dattp, int nd, std::span<const int> sizes, bool& pauses,
            ChRef err)
        : Talk(err, ME), am_(am), display_(display), dattp_(dattp), nd_(nd), sizes_(sizes), taskPauses_(pauses) {}
    void run();

private:
    bool menu(char& choice);
    bool numbers(char choice, bool& again);
    bool strings(char choice);
    bool onePosition(bool& again);
    bool fewPositions();
    bool showEntry();
    bool intBlock();
    bool intRows();
    bool intColumn();
    bool pagedLines(const std::string& head, ChView lineForm, int nlines, const std::function<std::string(int)>& lineAt,
                    bool& finished);
    bool realBlock();
    bool stringList(int first, int last);
    bool showString(int number);
    bool pause(Pause& p);
    bool sizeText(ChRef text, int& len);
    bool fitsWorkArray();
    std::int64_t offset(const Dims& pos) const;

    ArrayMod& am_;
    ExamineDisplay& display_;
    ChView dattp_;
    int nd_;
    std::span<const int> sizes_;
    // The task's own pause flag, held by reference: it feeds the table writer and is put back
    // after it.
    bool& taskPauses_;

    bool strings_ = false;
    // The examiner's own pause mode, read by QVSCON in run; answering 'n' at a pause turns it off
    // for the rest of this display.
    bool pauses_ = false;
    bool fullPrompts_ = true;
    // 1-based first and last positions; dimensions beyond nd_ stay at 1.
    Dims begin_{}, end_{};
};

void Examine::run() {
    QVSCON(pauses_, err_);
    if (!said()) return;
    QVFPRT(fullPrompts_, err_);
    if (!said()) return;
    // Filling with 1 makes unused dimensions a range of one entry, so realBlock counts 1 for them.
    begin_.fill(1);
    end_.fill(1);

    const char kind = kindLetter(dataTypeOf(dattp_));
    const bool ints = kind == 'i';
    strings_ = kind == 'c';
    // kindLetter gives a blank for a type it does not know, and any other letter that is neither
    // 'i' nor 'c' is treated as real.
    if (kind == ' ') {
        raise(err_, "E-UNEXPECTED DATA TYPE", ME);
        return;
    }
    if (nd_ < 1 || nd_ > MAXDIM || sizes_.size() < static_cast<std::size_t>(MAXDIM)) {
        raise(err_, "E-UNEXPECTED NUM OF DIMS", ME);
        return;
    }
    // Integer matrices and string lists are always handled as two-dimensional. For strings,
    // sizes_[0] is the number of strings and sizes_[1] their length.
    if (ints || strings_) nd_ = 2;
    // A zero size anywhere ends the display with a note and no error.
    for (int d = 0; d < nd_; ++d)
        if (sizes_[at(d)] < 1) {
            say("\\n There is no data.");
            return;
        }
    if (!fitsWorkArray()) return;

    // A string list ends after a single choice. For numbers, the menu is shown again only when
    // numbers sets again, that is after a rejected selection or an invalid position.
    for (;;) {
        char choice = ' ';
        if (!menu(choice)) return;
        if (strings_) {
            strings(choice);
            return;
        }
        bool again = false;
        if (!numbers(choice, again) || !again) return;
    }
}

// The sizes must not promise more than the work array holds: every value
// shown is read from it.
bool Examine::fitsWorkArray() {
    // total is used only for numeric arrays; strings are checked by their count and length.
    const std::int64_t total = entryCount(sizes_, nd_);
    bool ok = true;
    if (strings_)
        ok = sizes_[0] <= am_.MMCHAR && sizes_[1] <= WKCHAR_LENGTH;
    else if (dataTypeOf(dattp_) == DataType::IntMatrix)
        ok = total <= am_.MMINT;
    else
        ok = total <= am_.MMREAL;
    if (!ok) raiseInternal(err_, "E-Array in memory does not fit its work array", ME);
    return ok;
}

// With full prompts the choice table is written, otherwise a one-line summary. Either way choice
// ends as one of w, s, o or f.
bool Examine::menu(char& choice) {
    if (!say("\\n WHICH PART OF THE DATA DO YOU WISH TO EXAMINE ?")) return false;
    if (fullPrompts_) {
        if (!say(" ---------------------------------------------")) return false;
        writeChoiceTable(strings_ ? std::span<const Choice>(LIST_PARTS) : MATRIX_PARTS, true, err_);
        if (!said()) return false;
    } else if (!say(strings_ ? ChView("\\n w(hole),  s(everal strings),  o(ne),  f(ew)   :")
                             : ChView("\\n w(hole),  s(ubmatrix),  o(ne entry),  f(ew entries)   :"))) {
        return false;
    }
    if (!say("\\n  Please enter your choice now.")) return false;
    Chars<1> answer;
    ANSCK(answer, "wsof", err_);
    if (!said()) return false;
    choice = answer[0];
    return true;
}

// --- numbers ------------------------------------------------------------------

bool Examine::numbers(char choice, bool& again) {
    // Only 'w' and 's' fill begin_ and end_ and go on to a block writer. 'o' and 'f' show single
    // entries and return.
    again = false;
    switch (choice) {
        case 'w':
            for (int d = 0; d < nd_; ++d) {
                begin_[at(d)] = 1;
                end_[at(d)] = sizes_[at(d)];
            }
            break;
        case 's': {
            // The selection starts as the single entry at position 1.
            int entries = 1, ranging = 1;
            bool accepted = false;
            // QVSMSZ writes the selected ranges into begin_ and end_. If it is not accepted, run
            // restarts the menu.
            QVSMSZ(MAXDIM, nd_, sizes_, true, begin_, end_, entries, ranging, accepted, "EXAMINE", err_);
            if (!said()) return false;
            if (!accepted) {
                again = true;
                return say("\\n RECOMMENCING SELECTION");
            }
            break;
        }
        case 'o':
            return onePosition(again);
        default:
            return fewPositions();
    }
    return dataTypeOf(dattp_) == DataType::IntMatrix ? intBlock() : realBlock();
}

bool Examine::sizeText(ChRef text, int& len) {
    // The count is passed through a local, so QVCXSZ gets a copy and nd_ stays as it is.
    int nd = nd_;
    QVCXSZ(nd, sizes_, text, len, err_);
    return said();
}

std::int64_t Examine::offset(const Dims& pos) const { return entryOffset(sizes_, pos, nd_); }

// Reads one position into begin_ (within the array): status 0 a position,
// 1 the end of a list, 2 no position.
static void readPosition(int nd, std::span<const int> sizes, Dims& pos, bool list, int& status, ChRef err) {
    // The allowed range runs from 1 to each size. The "f" mode lets the list end with END, which
    // readPosition reports as status 1.
    Dims low{}, high{};
    low.fill(1);
    high.fill(1);
    for (int d = 0; d < nd; ++d) high[at(d)] = sizes[at(d)];
    float positionOnly = -1.0f;
    QVSP7R(0, false, MAXDIM, nd, low, high, pos, positionOnly, status, list ? ChView("f") : ChView("o"), err);
}

bool Examine::onePosition(bool& again) {
    Chars<40> text;
    int len = 0;
    if (!sizeText(text, len) ||
        !say2(" The array has size %s so you will need to input",
              "\\n  %i integers (specifying the array position to examine).", text.sub(0, at(len)), " ", nd_))
        return false;
    int status = 0;
    readPosition(nd_, sizes_, begin_, false, status, err_);
    if (!said()) return false;
    // Any non-zero status sets again, so run shows the menu anew.
    if (status != 0) {
        again = true;
        return say("Invalid input.");
    }
    return showEntry();
}

bool Examine::fewPositions() {
    Chars<40> text;
    int len = 0;
    if (!sizeText(text, len) ||
        !say2(" The array has size %s so for %s you will need to input",
              "\\n  %i integers (specifying the array position to examine).", text.sub(0, at(len)), "each entry",
              nd_) ||
        !say(" To finish, input the word 'END'\\n%s", " Input the entries you want examined one at a time."))
        return false;
    // Positions are read and shown until END (status 1). Any other non-zero status aborts the list
    // with a note, not an error.
    for (;;) {
        int status = 0;
        readPosition(nd_, sizes_, begin_, true, status, err_);
        if (!said()) return false;
        if (status == 1) return say("\\n (Examination finished.)");
        if (status != 0) return say("\\n (ERROR - Examination aborted.)");
        if (!showEntry()) return false;
    }
}

bool Examine::showEntry() {
    Dims ones{};
    ones.fill(1);
    Chars<40> text;
    int len = 0;
    // The position text is built from begin_ with a count of 1 in each dimension, i.e. a single
    // entry.
    QVCPSZ(nd_, begin_, ones, text, len, err_);
    if (!said()) return false;
    // The same flat offset indexes intar for integers and WKREAL for reals. fitsWorkArray has
    // already bounded the sizes by MMINT or MMREAL.
    const std::size_t k = at(offset(begin_));
    if (dataTypeOf(dattp_) == DataType::IntMatrix)
        return say2(" The entry in position %s is %i.", "\\x", text.sub(0, at(len)), " ", am_.intar[k]);
    QVTOG("t", 0, " The entry in position %s is %r.", "\\x", "\\x", text.sub(0, at(len)), " ", " ", 0, 0, am_.WKREAL[k],
          0.0f, err_);
    return said();
}

bool Examine::pause(Pause& p) {
    p = Pause::Go;
    if (!say2("\\n\\n\\n      --->      Carriage_Return to continue",
              "\\n      ---> (or   n   and Return for NO more pauses %s)", "in this display", " ") ||
        !say("      ---> (or   f   and Return to FINISH this display)"))
        return false;
    Chars<1> answer;
    QVPAUS(answer, err_);
    if (!said()) return false;
    // 'f' finishes the display. 'n' only switches off further pauses and still continues. Any
    // other answer, blank included, goes on.
    if (answer[0] == 'f' || answer[0] == 'F') p = Pause::Finish;
    if (answer[0] == 'n' || answer[0] == 'N') pauses_ = false;
    return true;
}

bool Examine::intBlock() {
    // begin_[1] and end_[1] are the columns: a range of columns is shown row by row, and a single
    // column as one block of rows.
    return begin_[1] < end_[1] ? intRows() : intColumn();
}

// The heading of a row or of the one column: its word and number between
// dashes.
std::string heading(ChView word, int number) {
    // The heading is built as 5 blanks, dashes, 8 blanks, the word, the number right-justified in
    // 7, 8 blanks and dashes.
    return std::string(5, ' ') + "------" + std::string(8, ' ') + std::string(word.sv()) + plat::editInt(number, 7) +
           std::string(8, ' ') + "-------";
}

// One line of values: the word, the first and last number and the values.
std::string valueLine(ChView word, int first, int last, std::span<const int> values, std::int64_t from,
                      std::int64_t stride, int count) {
    std::string line(word.sv());
    line += plat::editInt(first, 6) + " to " + plat::editInt(last, 6) + ":";
    // Each value is taken at from + k*stride and edited in a width of 10.
    for (int k = 0; k < count; ++k) line += plat::editInt(values[at(from + k * stride)], 10);
    return line;
}

// Lines of values under a heading.  With pauses on, a pause follows every
// ten lines (the heading written again after it) and the last line; with
// pauses off the heading comes again after every ten lines.  finished: the
// user asked at a pause to finish the display.
bool Examine::pagedLines(const std::string& head, ChView lineForm, int nlines,
                         const std::function<std::string(int)>& lineAt, bool& finished) {
    finished = false;
    if (!say("\\n\\n%t\\n", ChView(head))) return false;
    for (int k = 0; k < nlines; ++k) {
        if (k > 0 && k % LINES_PER_SCREEN == 0) {
            if (pauses_) {
                Pause p;
                if (!pause(p)) return false;
                // The assignment's value is returned, so a finish counts as success.
                if (p == Pause::Finish) return finished = true;
            }
            if (!say("\\n\\n%t\\n", ChView(head))) return false;
        }
        if (!say(lineForm, ChView(lineAt(k)))) return false;
    }
    if (!pauses_) return true;
    Pause p;
    if (!pause(p)) return false;
    finished = p == Pause::Finish;
    return true;
}

// Several columns: each row in turn, its columns five to a line.
bool Examine::intRows() {
    const int rows = sizes_[0];
    const std::span<const int> v(am_.intar.data(), at(am_.MMINT));
    // All rows share the same line count. For example, columns 2 to 13 give (13-2)/5+1 = 3 lines.
    const int nlines = (end_[1] - begin_[1]) / VALUES_PER_LINE + 1;
    for (int r = begin_[0]; r <= end_[0]; ++r) {
        const auto lineAt = [&](int k) {
            const int c = begin_[1] + k * VALUES_PER_LINE;
            const int n = std::min(VALUES_PER_LINE, end_[1] - c + 1);
            // Entry (r, c) sits at (c-1)*rows + (r-1), so stepping one column adds rows. For
            // example, with rows=4, r=2 and c=6, the line reads offsets 21, 25, 29, 33 and 37.
            return valueLine(" COLS ", c, c + n - 1, v, std::int64_t{c - 1} * rows + (r - 1), rows, n);
        };
        bool finished = false;
        if (!pagedLines(heading(" ROW: ", r), "\\n\\n%t\\n", nlines, lineAt, finished)) return false;
        // A finish at any pause ends the listing of all remaining rows, not only the current one.
        if (finished) return true;
    }
    return true;
}

// One column: its rows five to a line.
bool Examine::intColumn() {
    const int rows = sizes_[0], c = begin_[1];
    const std::span<const int> v(am_.intar.data(), at(am_.MMINT));
    const auto lineAt = [&](int k) {
        const int r = begin_[0] + k * VALUES_PER_LINE;
        const int n = std::min(VALUES_PER_LINE, end_[0] - r + 1);
        // Within one column the rows are adjacent, so the stride is 1 and the line starts at
        // (c-1)*rows + (r-1).
        return valueLine(" ROWS ", r, r + n - 1, v, std::int64_t{c - 1} * rows + (r - 1), 1, n);
    };
    bool finished = false;
    // The lines are written with "%t" alone, so the column lines are not separated by blank lines
    // as row lines are.
    return pagedLines(heading(" COLUMN: ", c), "%t", (end_[0] - begin_[0]) / VALUES_PER_LINE + 1, lineAt, finished);
}

// A real array: the labelled tables of the table writer, with the display
// settings and a scratch array as large as the real work array.
bool Examine::realBlock() {
    // The scratch array has as many values as the real work array. If the allocation fails, MMDWRK
    // is set to 0, the memory message is written and the display ends with an error.
    try {
        am_.DWORK.assign(at(am_.MMREAL), 0.0f);
        am_.MMDWRK = am_.MMREAL;
    } catch (const std::bad_alloc&) {
        am_.MMDWRK = 0;
        memoryMessage(true, ALLOCATION_FAILED, err_);
        if (!said()) return false;
        raise(err_, "E-Insufficient memory", ME);
        return false;
    }
    // The indices follow the order given in ExamineDisplay: settings 1 to 4 and 6 for the page, 7
    // to 10 for totals, 11 to 15 for the number format, and 16 to 18 for the template line counts.
    const std::array<int, 19>& s = display_.settings;
    PageOptions page{s[1], s[2], s[3], s[4], 1, s[6]};
    TotalsOptions totals{s[7], s[8], s[9], s[10]};
    NumberFormat format{s[11], s[12], s[13], s[14], s[15]};
    TableTemplates tpl;
    tpl.page = TemplateLines{display_.headingLines.list(), s[16]};
    tpl.footer = TemplateLines{display_.footerLines.list(), s[17]};
    tpl.block = TemplateLines{display_.firstLines.list(), s[18]};
    TableRun run;
    run.unit = 0;
    // The table writer pauses only when the task's flag is on; the examiner's own pauses_ is not
    // used here.
    run.pause = taskPauses_ ? 1 : 0;
    run.onceOnly = s[18];
    TableWork work;
    work.use = true;
    work.reals = std::span<float>(am_.DWORK.data(), at(am_.MMDWRK));
    work.realName = "DWORK ";
    std::array<int, MAXDIM> dims{}, counts{}, starts{};
    // All MAXDIM dimensions are passed. Those beyond nd_ get size 1 and, since begin_ and end_
    // hold 1 there, a count of 1 starting at 1.
    for (int d = 0; d < MAXDIM; ++d) {
        dims[at(d)] = d < nd_ ? sizes_[at(d)] : 1;
        counts[at(d)] = end_[at(d)] - begin_[at(d)] + 1;
        starts[at(d)] = begin_[at(d)];
    }
    ErrText message;
    // The task's flag is saved before the write and restored after it, so the caller sees it
    // unchanged whatever happens inside the table writer.
    const bool keepPauses = taskPauses_;
    WR7DMT("r", std::span<const float>(am_.WKREAL.data(), at(am_.MMREAL)), {}, dims, counts, starts, nd_, work, page,
           totals, format, tpl, run, message, ArrayLabels{}, SetTable{}, false, err_);
    taskPauses_ = keepPauses;
    // Swapping with an empty vector frees the scratch memory, and MMDWRK is reset to 0 to match.
    std::vector<float>().swap(am_.DWORK);
    am_.MMDWRK = 0;
    return said();
}

// --- strings ------------------------------------------------------------------

bool Examine::showString(int number) {
    // String number k is entry k-1 of the character work array, cut to the declared length
    // sizes_[1].
    const ChView s = am_.wkchar()[at(number - 1)].view().sub(0, at(sizes_[1]));
    return say("\\n String number %i is\\b '%s'.", s, number);
}

bool Examine::strings(char choice) {
    const int n = sizes_[0];
    int first = 1, last = n;
    switch (choice) {
        case 's':
            if (!say("\\n Input the numbers of the FIRST and LAST strings to examine.")) return false;
            // QVRNGE narrows first and last from the default full range 1 to n.
            QVRNGE(1, n, first, last, err_);
            if (!said()) return false;
            break;
        case 'o': {
            if (!say("\\n Please input the NUMBER of the string to examine.")) return false;
            int k = 0;
            QVBET(1, n, k, err_);
            return said() && showString(k);
        }
        case 'f':
            for (;;) {
                if (!say("\\n Next string number ?    -  ( 0  to finish)")) return false;
                int k = 0;
                // Here 0 is allowed and ends the loop.
                QVBET(0, n, k, err_);
                if (!said()) return false;
                if (k == 0) return true;
                if (!showString(k)) return false;
            }
        // 'w' lands here and lists strings 1 to n.
        default:
            break;
    }
    return stringList(first, last);
}

// Blocks of ten strings, each under its heading; a pause after every block
// while pauses are on, the last one included.
bool Examine::stringList(int first, int last) {
    const ChList list = am_.wkchar();
    // For example, first=3 and last=27 give blocks 3–12, 13–22 and 23–27, each with its own
    // heading.
    for (int a = first; a <= last; a += LINES_PER_SCREEN) {
        const int b = std::min(last, a + LINES_PER_SCREEN - 1);
        if (!say2("\\n\\n        ------        STRINGS %i to %i:         ------\\n", "\\x", " ", " ", a, b))
            return false;
        for (int k = a; k <= b; ++k)
            if (!say("'%s'", list[at(k - 1)].view().sub(0, at(sizes_[1])))) return false;
        if (pauses_) {
            Pause p;
            if (!pause(p)) return false;
            if (p == Pause::Finish) return true;
        }
    }
    return true;
}

}  // namespace

void TVED(ArrayMod& am, ExamineDisplay& display, ChView dattp, int lmdim, int nd, std::span<const int> sizes,
          bool& pauses, ChRef err) {
    // err is cleared before anything else, so only this call's outcome is left in it.
    err.fill();
    // A wrong lmdim ends the call with the error lmdimIsMaxdim sets.
    if (!lmdimIsMaxdim(lmdim, err, ME)) return;
    Examine(am, display, dattp, nd, sizes, pauses, err).run();
}

}  // namespace zv
