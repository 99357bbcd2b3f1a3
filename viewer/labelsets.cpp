/*
 * Displays a real or integer array, or a part of it, as paged tables labelled by its sets through
 * WR7DMT. KVDSP checks the page sizes and the titles, then builds every heading text, including
 * the longest table name, before writing anything. A text that fails therefore leaves no partial
 * display. The template groups follow one of two layouts: a fresh display with its own page
 * heading and footer, or one that continues the caller's page state with a short heading chosen by
 * the caller ("ql" or "kv") and lines written once before the first table. A part with an empty
 * dimension gets a notice in place of the tables.
 */
#include "viewer/labelsets.h"

#include <algorithm>
#include <array>
#include <string>

#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/numtext.h"
#include "textdata/argtext.h"
#include "textdata/table7d.h"
#include "textdata/tablepage.h"
#include "viewer/printpage.h"

namespace zv {

namespace {

constexpr ChView NAME = "KVDSP";
constexpr std::size_t HEADING_LINES = 5;
constexpr std::size_t FOOTER_LINES = 4;
constexpr std::size_t FIRST_LINES = 8;
constexpr int MAX_TITLES = 2;

using Seven = std::span<const int, MAXDIM>;

// The sets of the array as the table writer and the argument texts take
// them: lists indexed by first-dimension number.
SetTable setTable(int maxdim, ChListView setnames, ChListView kinds, std::span<const int> elad, int elemCapacity,
                  ChListView stel) {
    SetTable t;
    // No set beyond the shortest of the caller's lists is reached.
    t.nsets = static_cast<int>(std::min<std::size_t>(
        {static_cast<std::size_t>(std::max(maxdim, 0)), setnames.count(), kinds.count(), elad.size()}));
    t.setNames = setnames;
    t.kinds = kinds;
    t.offsets = elad;
    // The element count is capped by the table's entries, so no lookup reaches past stel.
    t.nelems = std::min(elemCapacity, static_cast<int>(stel.count()));
    t.elements = stel;
    return t;
}

// Builds the argument text of acdim dimensions from set numbers and element positions through
// QVSESZ, keeping its first n characters. It returns false when QVSESZ sets an error, such as for
// a text too long to hold.
bool argText(int acdim, const std::array<int, MAXDIM>& setno, const std::array<int, MAXDIM>& elnum,
             const SetTable& sets, std::string& text, ChRef err) {
    Chars<80> t;
    int n = 0;
    QVSESZ(acdim, setno, elnum, sets.nsets, sets.setNames, sets.kinds, sets.offsets, sets.nelems, sets.elements, t, n,
           err);
    if (isErr(err)) return false;
    text.assign(t.sub(0, static_cast<std::size_t>(n)).sv());
    return true;
}

// Copies a span of MAXDIM entries into an array for the calls that take arrays.
std::array<int, MAXDIM> copy7(Seven s) {
    std::array<int, MAXDIM> a{};
    std::copy(s.begin(), s.end(), a.begin());
    return a;
}

// The table writer names each table after the first two running dimensions
// by the element of every further running dimension.  The longest such
// name is tried here, so that a heading too long for its text stops the
// display before its first line rather than between two tables.
bool checkTableHeadings(int acdim, Seven first, Seven counts, const std::array<int, MAXDIM>& setno,
                        const std::array<int, MAXDIM>& elnum, const SetTable& sets, ChRef err) {
    // Dimensions with fewer than two elements are not running. The first two running ones span
    // each table, and dimensions from acdim on carry no argument. For counts 3, 4, 2, 5 with acdim
    // 4, dimensions 3 and 4 (1-based) name the tables.
    std::array<int, MAXDIM> worst = elnum;
    int running = 0;
    bool further = false;
    for (int d = 0; d < MAXDIM; ++d) {
        if (counts[d] < 2) continue;
        if (++running <= 2 || d >= acdim) continue;
        further = true;
        // The element of this dimension with the longest name.
        const int s = setno[d];
        // Without element names, the highest position has the most digits: first 5 with count 6
        // gives 10.
        int best = first[d] + counts[d] - 1;  // the longest number otherwise
        // Only sets of kind 'k' have element names to measure.
        if (s >= 1 && s <= sets.nsets && sets.kinds[static_cast<std::size_t>(s - 1)][0] == 'k') {
            std::size_t longest = 0;
            for (int p = first[d]; p < first[d] + counts[d]; ++p) {
                // This is the position's entry in the 1-based element table; on a tie, the first
                // longest name found wins, and if every name is blank the highest position stays.
                const long long at = static_cast<long long>(sets.offsets[static_cast<std::size_t>(s - 1)]) + p - 1;
                if (at < 1 || at > sets.nelems) break;  // the argument text reports it
                const std::size_t len = sets.elements[static_cast<std::size_t>(at - 1)].trimmedSize();
                if (len > longest) {
                    longest = len;
                    best = p;
                }
            }
        }
        worst[static_cast<std::size_t>(d)] = best;
    }
    // With no running dimension beyond the first two, the tables carry no names, so there is
    // nothing to try.
    if (!further) return true;
    std::string ignored;
    return argText(acdim, setno, worst, sets, ignored, err);
}

// The texts of the display's headings.
struct Titles {
    std::string display;  // "Display of ..."
    std::string page;     // "Page %1 of " + display
    std::string size;     // " This coefficient is of size ..." or the part's
};

bool buildTitles(ChView coef, int acdim, Seven first, Seven counts, Seven full, Seven setnoWhole, Seven setnoPart,
                 Seven elnum, const SetTable& sets, Titles& t, ChRef err) {
    // The display shows the whole coefficient only when every dimension starts at 1, runs its full
    // size, has no fixed element and keeps the whole's set.
    bool whole = true;
    for (int d = 0; d < MAXDIM; ++d)
        whole = whole && first[d] == 1 && counts[d] == full[d] && elnum[d] == 0 && setnoWhole[d] == setnoPart[d];
    const std::string c(coef.trimmed().sv());
    std::string w, p;
    if (acdim >= 1) {
        // The whole's argument text uses no elements. The part's text is built only when the part
        // differs, and uses elnum. With acdim below 1, no argument text is built.
        if (!argText(acdim, copy7(setnoWhole), std::array<int, MAXDIM>{}, sets, w, err)) return false;
        if (!whole && !argText(acdim, copy7(setnoPart), copy7(elnum), sets, p, err)) return false;
    }
    Chars<80> sz;
    int ndim = std::max(acdim, 0);
    int n = 0;
    // The size text counts the part's elements in each dimension, with ndim no lower than 0.
    QVCXSZ(ndim, counts, sz, n, err);
    if (isErr(err)) return false;
    const std::string s(sz.sub(0, static_cast<std::size_t>(n)).sv());
    // For a part, the display text ends with "part of" and the size text begins with the whole's
    // quoted name, so the two lines read on as one.
    if (acdim < 1)
        t.display = "Display of (all of) '" + c + "'.";
    else if (whole)
        t.display = "Display of (all of) '" + c + w + "'.";
    else
        t.display = "Display of the " + c + p + " part of";
    t.page = "Page %1 of " + t.display;
    t.size =
        whole ? " This coefficient is of size " + s + "." : " '" + c + w + "'." + " This part is of size " + s + ".";
    return true;
}

// The template lines of the display: with a page of its own, page heading
// and footer; continuing the page state, a short page heading and first
// lines written once ahead of the first table.
struct LineGroups {
    TemplateGroup heading{HEADING_LINES}, footer{FOOTER_LINES}, first{FIRST_LINES};
};

bool lineGroups(ChView caller, bool fresh, const Titles& t, int pageWidth, ChListView titles, int ntitles,
                LineGroups& g, ChRef err) {
    const std::string rule = ruleLine('-', pageWidth);
    auto addTitles = [&](TemplateGroup& group) {
        // Blank titles add no line.
        for (int i = 0; i < ntitles; ++i)
            if (!titles[static_cast<std::size_t>(i)].blank())
                group.add(std::string(titles[static_cast<std::size_t>(i)].sv()));
    };
    // A fresh display repeats the page title, size, titles and a rule above every page, and closes
    // each page with a rule and the page title again.
    if (fresh) {
        g.heading.add(t.page);
        g.heading.add(t.size);
        addTitles(g.heading);
        g.heading.add(rule);
        g.footer.add(rule);
        g.footer.add(t.page);
        return true;
    }
    // When continuing the caller's pages, the short heading names the caller's output; any caller
    // but "ql" or "kv" is refused.
    if (caller.sameAs("ql")) {
        g.heading.add("Page %1 of this QUIBEL output");
    } else if (caller.sameAs("kv")) {
        g.heading.add("Page %1 of this Display file");
    } else {
        raiseInternal(err, "E-Unexpected CALLER", NAME);
        return false;
    }
    g.heading.add(rule);
    // The display then opens with a row of '+' as wide as a template line, followed by its titles
    // and a blank line.
    g.first.add(std::string(TemplateGroup::LINE, '+'));
    g.first.add(t.display);
    g.first.add(t.size);
    addTitles(g.first);
    g.first.add(" ");
    return true;
}

// The room of a work array: the span's, or less when the caller says so.
std::size_t within(std::size_t size, int capacity) {
    // A negative capacity leaves no room.
    return std::min(size, static_cast<std::size_t>(std::max(capacity, 0)));
}

// The empty notice in place of a table.
void emptyNotice(int unit, bool newPage, const LineGroups& g, int pageLength, int pageWidth, int& pageNumber,
                 int& linesUsed, ChRef err) {
    const TemplateGroup& heading = g.heading;
    const TemplateGroup& footer = g.footer;
    const TemplateGroup& firstLines = g.first;
    // A fresh notice starts a page of its own, with a page break, page 1 and no lines used.
    if (newPage) {
        char ff = '\f';
        pageBreakChar(ff, err);
        if (!isErr(err)) writePageBreak(unit, ff, err);
        if (isErr(err)) return;
        linesUsed = 0;
        pageNumber = 1;
    }
    CharTable value(TemplateGroup::LINE, 1);
    int n = 0;
    // The page number's text, n characters long, is the single value for the templates' %1.
    QVPITC(pageNumber, value[0], n, err);
    if (isErr(err)) return;
    const std::array<int, 1> lengths{n};
    if (newPage) {
        WRPARL(unit, heading.lines.view(), 1, heading.used, value.view(), 1, lengths, pageWidth, err);
        linesUsed = pageLines(std::int64_t{linesUsed} + heading.used);
    } else {
        // When continuing, three blank lines set the notice apart before the first lines, and they
        // count along with the group's lines.
        QVTOG("u", unit, "\\n\\n\\n ", "\\x", "\\x", " ", " ", " ", 0, 0, 0.0f, 0.0f, err);
        if (!isErr(err))
            WRPARL(unit, firstLines.lines.view(), 1, firstLines.used, value.view(), 1, lengths, pageWidth, err);
        linesUsed = pageLines(std::int64_t{linesUsed} + 3 + firstLines.used);
    }
    if (isErr(err)) return;
    QVTOG("u", unit, "\\n\\n  (There is no data to show since one of the %s.)\\n\\n", "\\x", "\\x", "sets is empty",
          " ", " ", 0, 0, 0.0f, 0.0f, err);
    if (isErr(err)) return;
    // The notice counts as five lines.
    linesUsed = pageLines(std::int64_t{linesUsed} + 5);
    // When continuing, no footer is written, and the caller's page goes on.
    if (!newPage) return;
    // Only a file is padded with blank lines, to three short of the page length, before the
    // footer: length 60 with 20 used gives 37 blank lines.
    if (unit != 0)
        for (std::int64_t k = std::int64_t{pageLength} - linesUsed - 3; k > 0 && !isErr(err); --k)
            writeLine(unit, " ", err);
    if (!isErr(err)) WRPARL(unit, footer.lines.view(), 1, footer.used, value.view(), 1, lengths, pageWidth, err);
}

}  // namespace

void KVDSP(ChView caller, int unit, ChView typeLetter, std::span<const float> reals, std::span<const int> ints,
           ChView coef, int acdim, std::span<const int, MAXDIM> extents, std::span<const int, MAXDIM> first,
           std::span<const int, MAXDIM> counts, std::span<const int, MAXDIM> full,
           std::span<const int, MAXDIM> setnoWhole, std::span<const int, MAXDIM> setnoPart,
           std::span<const int, MAXDIM> elnum, int maxdim, ChListView setnames, ChListView kinds,
           std::span<const int> elad, int elemCapacity, ChListView stel, int ntitles, ChListView titles, int newPage,
           int noCompression, int oneDimAsRows, int& pageNumber, int& linesUsed, int pageWidth, int pageLength,
           int& decimals, int workFlag, int realWorkCapacity, ChView realWorkName, std::span<float> realWork,
           int intWorkCapacity, ChView intWorkName, std::span<int> intWork, ChRef err) {
    // Page width must lie in 70..200 and page length must be at least 20.
    if (pageWidth < 70 || pageWidth > 200 || pageLength < 20) {
        raiseInternal(err, "E-DSPWID or DSPLPG not as expected", NAME);
        return;
    }
    // The heading and first-line groups have room for two title lines.
    if (ntitles < 0 || ntitles > MAX_TITLES || static_cast<std::size_t>(ntitles) > titles.count()) {
        raiseInternal(err, "E-Unexpected NTITLE", NAME);
        return;
    }
    // The clamped number of decimals is handed back to the caller.
    decimals = std::clamp(decimals, 0, 10);
    const bool fresh = newPage != 0;
    const SetTable sets = setTable(maxdim, setnames, kinds, elad, elemCapacity, stel);

    // Headings first: a text that does not fit stops the display before
    // anything is written.
    Titles t;
    if (!buildTitles(coef, acdim, first, counts, full, setnoWhole, setnoPart, elnum, sets, t, err)) {
        passOn(err, NAME);
        return;
    }
    // An empty display has no tables to name, so the longest table name is tried only when there
    // are values.
    const bool empty = std::any_of(counts.begin(), counts.end(), [](int v) { return v == 0; });
    if (!empty && !checkTableHeadings(acdim, first, counts, copy7(setnoPart), copy7(elnum), sets, err)) {
        passOn(err, NAME);
        return;
    }

    LineGroups g;
    // An unknown caller's error already carries this routine's name.
    if (!lineGroups(caller, fresh, t, pageWidth, titles, ntitles, g, err)) return;

    if (empty) {
        emptyNotice(unit, fresh, g, pageLength, pageWidth, pageNumber, linesUsed, err);
        passOn(err, NAME);
        return;
    }

    // The caller's page state is continued when the display is not fresh.
    PageOptions page = tablePages(pageLength, pageWidth, !fresh, pageNumber, linesUsed, 9);
    TotalsOptions totals;  // mode 1, rows and columns numbered from 1
    NumberFormat format = tableNumbers(9, decimals, noCompression != 0 ? 0 : 1);
    TableTemplates tpl;
    tpl.page = g.heading.templates();
    tpl.footer = g.footer.templates();
    tpl.block = g.first.templates();
    TableRun run;
    run.unit = unit;
    run.pause = 0;  // never at the terminal's pace
    run.firstBlock = 1;
    run.onceOnly = g.first.used;
    TableWork work;
    work.use = workFlag != 0;
    // Each work array is cut to the room the caller states, or to the span's when that is smaller.
    work.reals = realWork.first(within(realWork.size(), realWorkCapacity));
    work.realName = realWorkName;
    work.ints = intWork.first(within(intWork.size(), intWorkCapacity));
    work.intName = intWorkName;
    ArrayLabels labels;
    labels.on = true;
    labels.coefficient = coef;
    labels.sets = copy7(setnoPart);
    labels.elements = copy7(elnum);
    ErrText message;
    // The part starts at first within arrays declared by extents, and counts gives its size.
    WR7DMT(typeLetter, reals, ints, copy7(extents), copy7(counts), copy7(first), acdim, work, page, totals, format, tpl,
           run, message, labels, sets, oneDimAsRows != 0, err);
    if (passOn(err, NAME)) return;
    // A message left by the table writer becomes an error, with its first character set to 'E'.
    if (!message.blank()) {
        ErrText text(message);
        text[0] = 'E';
        raise(err, text, NAME);
        return;
    }
    // The page state goes back only when the display continued the caller's pages.
    if (!fresh) {
        pageNumber = page.number;
        linesUsed = page.used;
    }
}

}  // namespace zv
