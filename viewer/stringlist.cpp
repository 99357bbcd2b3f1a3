/*
 * WCVECT writes a numbered list of fixed-length strings to a print unit, breaking each string into
 * lines of pageWidth - 10 characters under page heads; DETLIN measures one string. checkCounts
 * validates the call first, then a StringList carries the page state through start, one put per
 * string and finish, in that order. With newPageWhenNeeded set, the list shares the page with the
 * caller through the pageNumber and linesUsed references and starts pages with QBLNPG; otherwise
 * it writes its own "PAGE n" heads counted from 1. A failed write is traced once in line(), and
 * traced() keeps WCVECT from passing the error on a second time.
 */
#include "viewer/stringlist.h"

#include <string>

#include "platform/numedit.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/formatter.h"
#include "viewer/printpage.h"

namespace zv {

namespace {

constexpr ChView NAME = "WCVECT";

// The counts of the call, checked in the order the messages are listed.
bool checkCounts(const ChListView& strings, int nrow, int length, int first, int count, ChRef err) {
    // Holds the first failing check, so only one message is raised: nrow = 0 with length = 0
    // reports NROW alone. The last check widens the sum so first + count - 1 cannot overflow;
    // first = 3, count = 5, nrow = 6 gives 7 > 6 and reports NUMSTR outside range.
    const char* bad = nullptr;
    if (nrow < 1)
        bad = "E--Input variable NROW not positive";
    else if (length < 1)
        bad = "E--Input variable CHLEN not positive";
    else if (first < 1 || first > nrow)
        bad = "E--Input variable STPOS outside valid range";
    else if (count < 1)
        bad = "E--Input variable NUMSTR not positive";
    else if (static_cast<long long>(first) + count - 1 > nrow)
        bad = "E--Input variable NUMSTR outside valid range";
    if (bad != nullptr) {
        raise(err, ChView(std::string_view(bad)), NAME);
        return false;
    }
    // The caller's storage must hold what the counts promise.
    if (static_cast<std::size_t>(nrow) > strings.count() || static_cast<std::size_t>(length) > strings.entryLength()) {
        // Checked only after the counts pass, and raised as an internal error because it concerns
        // the storage the caller passed, not the user's counts.
        raiseInternal(err, "E-String storage smaller than NROW or CHLEN", NAME);
        return false;
    }
    return true;
}

// The state of one list: lines left on the page and the page numbers.
class StringList {
public:
    // pageNumber and linesUsed are kept as references, so every page started through QBLNPG and
    // the final linesUsed in finish() reach the caller's page state.
    StringList(int unit, int width, int length, bool fnp, ChView heading, ChView longNameLine, int& pageNumber,
               int& linesUsed)
        : unit_(unit), width_(width), length_(length), fnp_(fnp), heading_(heading.trimmed()),
          longName_(longNameLine.trimmed()), pageNumber_(pageNumber), linesUsed_(linesUsed),
          rule_(ruleLine('-', width)) {}

    // Fetches the page-break character before writing anything, since both the shared page start
    // and the list's own heads use it. Without fnp nothing is written here and left_ stays 0, so
    // the first put() finds no room and calls pageHead.
    bool start(ChRef err) {
        pageBreakChar(ff_, err);
        if (isErr(err)) return false;
        if (!fnp_) return true;  // no lines left: the first string starts a page
        // Lines left on the shared page. For example, length 60 with 58 lines used leaves 3, which
        // is fewer than the four opening lines, so a new page is started and left_ is recomputed.
        left_ = std::int64_t{length_} - linesUsed_ + 1;
        if (left_ < 4) {
            QBLNPG(ChView(&ff_, 1), unit_, pageNumber_, linesUsed_, ChView(rule_), err);
            if (isErr(err)) return false;
            left_ = std::int64_t{length_} - linesUsed_ + 1;
        }
        line("", err);
        line(" " + ruleLine('+', width_), err);
        line(" " + std::string(heading_.sv()), err);
        line(" " + std::string(longName_.sv()), err);
        // Accounts for the blank line, the "+" rule, the heading and the long name just written.
        left_ -= 4;
        return !isErr(err);
    }

    // DETLIN gives the trimmed length and the number of lines. The string is preceded by a blank
    // line, then written in perLine pieces. The first line carries the entry number in 6 columns
    // between 1 and 3 blanks, and continuation lines carry 10 blanks, which matches perLine =
    // pageWidth - 10. For trimmed = 25 and perLine = 10, the pieces cover characters 0-9, 10-19
    // and 20-24.
    bool put(ChView s, int number, int perLine, ChRef err) {
        int trimmed = 0;
        int lines = 0;
        DETLIN(s, perLine, trimmed, lines, err);
        if (isErr(err)) return false;
        if (left_ < lines && !pageHead(err)) return false;
        line("", err);
        for (int k = 0; k < lines && !isErr(err); ++k) {
            const auto from = static_cast<std::size_t>(k) * static_cast<std::size_t>(perLine);
            // The last piece is shorter: only trimmed - from characters remain, so trailing blanks
            // beyond the trimmed length are not printed.
            const ChView piece = s.sub(from, std::min<std::size_t>(static_cast<std::size_t>(perLine),
                                                                   static_cast<std::size_t>(trimmed) - from));
            std::string text = k == 0 ? " " + plat::editInt(number, 6) + "   " : std::string(10, ' ');
            text += piece.sv();
            line(text, err);
        }
        // The extra line is the blank line written before the string.
        left_ -= lines + 1;
        return !isErr(err);
    }

    void finish() {
        // Writes the page's used lines back to the caller only when sharing the page; the value
        // passed is length_ - left_ + 1, which turns lines left back into lines used.
        if (fnp_) linesUsed_ = pageLines(length_ - left_ + 1);
    }

    // A failed write of the list's own lines, already in the trace.
    bool traced() const { return traced_; }

private:
    // Without fnp, this writes the list's own head: a form feed and "PAGE n OF " with localPage_
    // counted from 1. With fnp, it starts the next shared page through QBLNPG and writes
    // "Continuation of". Both forms end with the long name and the column heads. Each write is
    // skipped once err is set.
    bool pageHead(ChRef err) {
        if (!fnp_) {
            std::string first(1, ff_);
            first += "PAGE " + plat::editInt(localPage_++, 3) + " OF ";
            line(first, err);
            if (!isErr(err)) line("   " + std::string(heading_.sv()), err);
        } else {
            QBLNPG(ChView(&ff_, 1), unit_, pageNumber_, linesUsed_, ChView(rule_), err);
            left_ = std::int64_t{length_} - linesUsed_ + 1;
            if (!isErr(err)) line(" Continuation of", err);
            if (!isErr(err)) line(" " + std::string(heading_.sv()), err);
        }
        if (!isErr(err)) line(" " + std::string(longName_.sv()), err);
        if (!isErr(err)) line("", err);
        if (!isErr(err)) line("  ENTRY", err);
        if (!isErr(err)) line("   NO     CHARACTER STRING CONTAINED IN THIS ENTRY", err);
        if (!isErr(err)) line(" " + rule_, err);
        left_ = fnp_ ? left_ - 4 : std::int64_t{length_} - 4;
        return !isErr(err);
    }

    void line(const std::string& text, ChRef err) {
        // Once err is set, every later call writes nothing, so the callers can chain writes. Only
        // a false return from printRecord is traced, and traced_ records that it was.
        if (isErr(err) || printRecord(unit_, ChView(text), err)) return;
        PERETM(NAME, err);
        traced_ = true;
    }

    int unit_, width_, length_;
    bool fnp_;
    ChView heading_, longName_;
    int& pageNumber_;
    int& linesUsed_;
    std::string rule_;
    char ff_ = '\f';
    std::int64_t left_ = 0;  // wide: a page may hold as many lines as an int
    int localPage_ = 1;
    bool traced_ = false;
};

}  // namespace

void WCVECT(ChListView strings, int nrow, int length, int first, int count, ChView heading, ChView longNameLine,
            int unit, int pageWidth, int pageLength, int newPageWhenNeeded, int& pageNumber, int& linesUsed,
            ChRef err) {
    // The first 10 columns hold the entry number or its indent, so a page width below 20 leaves
    // fewer than 10 text characters and is refused.
    const int perLine = pageWidth - 10;
    if (perLine < 10) {
        raiseInternal(err, "E-MAXCPL problem", NAME);
        return;
    }
    if (!checkCounts(strings, nrow, length, first, count, err)) return;
    StringList list(unit, pageWidth, pageLength, newPageWhenNeeded != 0, heading, longNameLine, pageNumber, linesUsed);
    if (!list.start(err)) {
        // An error already traced by line() is not passed on again under the same name.
        if (!list.traced()) passOn(err, NAME);
        return;
    }
    for (int i = first; i < first + count; ++i) {
        // Entry numbers are 1-based, while the list is indexed from 0. Each entry is cut to
        // `length` characters even if its storage is longer.
        const ChView s = strings[static_cast<std::size_t>(i - 1)].sub(0, static_cast<std::size_t>(length));
        if (!list.put(s, i, perLine, err)) {
            if (!list.traced()) passOn(err, NAME);
            return;
        }
    }
    list.finish();
}

// An all-blank string still counts as 1 character, so it takes one line. lines is a ceiling
// division: 25 characters at 10 per line give (25 + 9) / 10 = 3.
void DETLIN(ChView string, int perLine, int& trimmed, int& lines, ChRef err) {
    if (string.size() < 1) {
        raise(err, "E-Length of STRING not positive", "DETLIN");
        return;
    }
    if (perLine < 1) {
        raise(err, "E-Value of MAXCPL not positive", "DETLIN");
        return;
    }
    trimmed = std::max(1, static_cast<int>(string.trimmedSize()));
    lines = (trimmed + perLine - 1) / perLine;
}

}  // namespace zv
