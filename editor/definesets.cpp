#include "editor/definesets.h"

#include <array>
#include <new>
#include <vector>

#include "hafile/arrayio.h"
#include "hafile/chararray.h"
#include "hafile/history.h"
#include "hafile/layout.h"
#include "hafile/lookup.h"
#include "platform/iostat.h"
#include "platform/recfile.h"
#include "runctl/datatype.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/fileopen.h"
#include "runctl/fileops.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/maxdim.h"
#include "runctl/numtext.h"
#include "runctl/runstate.h"
#include "runctl/textutil.h"

namespace zv {

namespace {

constexpr ChView NAME = "TVDS";
// The second line of both counts of the arrays found, written on its own.
constexpr ChView WITH_SET_WORD = "  whose longnames begin with the word SET.\\n";

struct Candidate {
    Chars<SET_NAME_LENGTH> set;
    Chars<4> header;
};

// What one array's description says about it.
struct Described {
    Chars<2> type;
    Chars<70> longName;
    int number = 0;  // strings
    int length = 0;  // their length
};

bool isDefined(const SetTables& sets, ChView name, ChRef err) {
    bool found = false;
    int pos = 0;
    GICFD(name, sets.mxdset(), sets.names(), 1, sets.ndset(), found, pos, err);
    return found;
}

// Reads the description record that follows the header record just read.
void describe(int unit, Described& d, ChRef err) {
    Chars<4> storage;
    std::array<int, MAXDIM> sizes = ALL_ONES;
    int ndim = 0;
    RDR2HA(unit, d.type, storage, MAXDIM, ndim, sizes, d.longName, err);
    d.number = sizes[0];
    d.length = sizes[1];
}

// The word of `text` from position `start` on (1-based): found, and its
// first and last positions.
bool nextWord(ChView text, int start, int& first, int& last, ChRef err) {
    bool found = false;
    QVGNW2(text, start, false, " ", found, first, last, err);
    return found && !isErr(err);
}

// The set name of a character array that defines a set: its long name reads
// "SET <name>", the first word exactly SET in any case and the name at most
// 12 characters; its strings fit element names.
bool setNameOf(const Described& d, Chars<SET_NAME_LENGTH>& set, ChRef err) {
    if (dataTypeOf(d.type) != DataType::Strings || d.length > SET_NAME_LENGTH || d.longName.blank()) return false;
    int first = 0, last = 0;
    if (!nextWord(d.longName, 1, first, last, err)) return false;
    if (!sameWord(d.longName.sub(std::size_t(first - 1), std::size_t(last - first + 1)), "SET")) return false;
    if (!nextWord(d.longName, last + 1, first, last, err)) return false;
    if (last - first + 1 > SET_NAME_LENGTH) return false;
    set = d.longName.sub(std::size_t(first - 1), std::size_t(last - first + 1));
    return true;
}

// Step 4: every character array of the file whose long name defines a set
// not yet defined, in file order.
void scanCandidates(const SetTables& sets, int unit, std::vector<Candidate>& found, ChRef err) {
    QVREW(unit, err);
    if (passOn(err, NAME)) return;
    // One array: a candidate when its long name defines a new set.  False
    // after an error.
    const auto consider = [&](ChView first4) {
        const Chars<4> header(first4);
        if (ha::reservedHeader(header)) return true;
        Described d;
        describe(unit, d, err);
        if (passOn(err, NAME)) return false;
        Candidate c;
        c.header = header;
        if (!setNameOf(d, c.set, err)) return !passOn(err, NAME);
        if (isDefined(sets, c.set, err)) {
            if (passOn(err, NAME)) return false;
            QVTO1(" There already is a set named %t", c.set, 0, err);
            return !passOn(err, NAME);
        }
        found.push_back(c);
        return true;
    };
    int ios = 0;
    bool sound = true;
    if (plat::RecordFile* file = ha::recordFileOf(unit, ios))
        ios = ha::scanArrays(*file, [&](ChView h) { return sound = consider(h); });
    if (!sound) return;
    if (ios > 0) {
        RDERRM(unit, ios, err);
        // A file cut short is named as damaged, as every scan of the library
        // does; the read error stays the one reported.
        if (ios == plat::IOS_CUT_RECORD) {
            ErrText line;
            ha::damagedFileLine(unit, NAME, line);
        }
        PERET(NAME);
    }
}

void showCandidates(ChView fileName, const std::vector<Candidate>& list, ChRef err) {
    QVTO1(" On file %t, there are %i Headers ", fileName, static_cast<int>(list.size()), err);
    if (!isErr(err)) QVTO(WITH_SET_WORD, err);
    if (!isErr(err)) QVTO(" Set Name     Header on Header Array file", err);
    for (const Candidate& c : list) {
        if (isErr(err)) break;
        QVTO2(" %s %s", "\\x", c.set, c.header, 0, 0, err);
    }
    passOn(err, NAME);
}

// Step 6: the menu; `choice` receives a, l, m or n.
void askChoice(ChView fileName, bool withCandidates, Chars<1>& choice, ChRef err) {
    QVTO("\\n Please enter your choice: ", err);
    if (passOn(err, NAME)) return;
    if (withCandidates) {
        for (ChView line : {ChView(" [a] Add all the sets listed above"),
                            ChView(" [m] add all above sets and list More sets (and their Headers)"),
                            ChView(" [n] add None of the above sets "),
                            ChView(" [L] List sets to add and their associated Headers"),
                            ChView("     possibly including some of the above, or other sets.")}) {
            QVTO(line, err);
            if (passOn(err, NAME)) return;
        }
        ANSCK(choice, "almn", err);
    } else {
        QVTO1(" On file %t, there are no Headers ", fileName, 0, err);
        if (!isErr(err)) QVTO(WITH_SET_WORD, err);
        if (!isErr(err)) QVTO(" [L] List sets to add and their associated Headers", err);
        if (!isErr(err)) QVTO(" [n] add No sets - return to previous menu.", err);
        if (passOn(err, NAME)) return;
        ANSCK(choice, "ln", err);
    }
    passOn(err, NAME);
}

// Step 7: every candidate, in list order.
void addCandidates(SetTables& sets, int unit, const std::vector<Candidate>& list, ChRef err) {
    for (const Candidate& c : list) {
        bool found = false;
        PS4BFS(unit, c.header, found, err);
        if (passOn(err, NAME)) return;
        Described d;
        describe(unit, d, err);
        if (passOn(err, NAME)) return;
        bool added = false;
        addDefinedSet(sets, unit, c.set, c.header, d.number, d.length, added, err);
        if (passOn(err, NAME)) return;
    }
}

// One line of the list dialogue, read into set name and header.  `refused`
// after a message; `ended` on a blank line.
struct Named {
    Chars<SET_NAME_LENGTH> set;
    Chars<4> header;
    bool ended = false;
    bool refused = false;
};

bool refuse(Named& n, ChView message, ChView value, int number, ChRef err) {
    QVTO1(message, value, number, err);
    n.refused = true;
    return !passOn(err, NAME);
}

// The header word of a line, or of a further line when the first holds only
// the set name (recovery mode).
void readHeaderWord(ChView line, int from, bool recovery, Chars<200>& text, int& first, int& last, bool& found,
                    ChRef err) {
    found = nextWord(line, from, first, last, err);
    if (found || isErr(err) || !recovery) return;
    QVTO(" Enter Header for set elements?", err);
    if (passOn(err, NAME)) return;
    text.fill();
    QVINCS(text, err);
    if (passOn(err, NAME)) return;
    found = nextWord(text, 1, first, last, err);
}

void readNamed(const SetTables& sets, bool recovery, Named& n, ChRef err) {
    QVTO("\\n Enter name of set and header containing set elements", err);
    if (!isErr(err)) QVTO("    (carriage-return to end list)", err);
    if (passOn(err, NAME)) return;
    Chars<200> line;
    QVINCS(line, err);
    if (passOn(err, NAME)) return;
    if (line.blank()) {
        n.ended = true;
        return;
    }
    int first = 0, last = 0;
    if (!nextWord(line, 1, first, last, err)) {
        if (passOn(err, NAME)) return;
        refuse(n, " Set name not found", " ", 0, err);
        return;
    }
    n.set = line.sub(std::size_t(first - 1), std::size_t(last - first + 1));
    Chars<200> further;
    bool found = false;
    int hfirst = 0, hlast = 0;
    readHeaderWord(line, last + 1, recovery, further, hfirst, hlast, found, err);
    if (passOn(err, NAME)) return;
    if (!found) {
        refuse(n, " Header for set elements not found. ", " ", 0, err);
        return;
    }
    // The word is in the line itself unless a further line was read.
    const ChView source = further.blank() ? line.view() : further.view();
    const ChView word = source.sub(std::size_t(hfirst - 1), std::size_t(hlast - hfirst + 1));
    if (word.size() > 4) {
        if (refuse(n, " Headers should have at most %i characters", " ", 4, err))
            QVTO1(" Header name %t", word, 0, err);
        passOn(err, NAME);
        return;
    }
    n.header = word;
    if (isDefined(sets, n.set, err)) {
        if (passOn(err, NAME)) return;
        refuse(n, " There already is a set named %t", n.set, 0, err);
        return;
    }
    if (passOn(err, NAME)) return;
    if (ha::reservedHeader(n.header)) refuse(n, " Not a valid header name %t", n.header, 0, err);
}

// Steps 8 and 9: `refused` when non-recovery mode must end the task.
void listDialogue(SetTables& sets, int unit, bool recovery, bool& refused, ChRef err) {
    refused = false;
    for (;;) {
        Named n;
        readNamed(sets, recovery, n, err);
        if (isErr(err) || n.ended) return;
        Described d;
        if (!n.refused) {
            bool found = false;
            PS4BFS(unit, n.header, found, err);
            if (passOn(err, NAME)) return;
            if (!found) {
                refuse(n, " Header %t not found on file. ", n.header, 0, err);
            } else {
                describe(unit, d, err);
                if (passOn(err, NAME)) return;
                if (dataTypeOf(d.type) != DataType::Strings)
                    refuse(n, " Expecting array of character data: %t", n.header, 0, err);
            }
            if (isErr(err)) return;
        }
        if (!n.refused) {
            bool added = false;
            addDefinedSet(sets, unit, n.set, n.header, d.number, d.length, added, err);
            if (passOn(err, NAME)) return;
            n.refused = !added;
        }
        if (n.refused && !recovery) {
            refused = true;
            return;
        }
    }
}

// Step 9 (recovery: back to the command prompt; otherwise an error).
void refusalEnd(bool recovery, ChRef err) {
    if (recovery) {
        QVTO(" (Enter a '?' for a list of valid commands.)", err);
        passOn(err, NAME);
        return;
    }
    raise(err, NONRECOVERY_ERROR, NAME);
}

}  // namespace

void addDefinedSet(SetTables& sets, int unit, ChView name, ChView header, int number, int length, bool& added,
                   ChRef err) {
    added = false;
    // A name defined before, also by an earlier array of the same file, is
    // refused: lookups by name would never find the later set.
    if (isDefined(sets, name, err)) {
        if (passOn(err, NAME)) return;
        QVTO1(" There already is a set named %t", name, 0, err);
        passOn(err, NAME);
        return;
    }
    if (passOn(err, NAME)) return;
    const int count = std::max(number, 0);
    // The element table grows to the count the description gives: only when
    // the file can hold that many names.
    const std::array<int, MAXDIM> declared{count, std::max(length, 1), 1, 1, 1, 1, 1};
    if (!ha::fileHoldsArray(unit, header, dataTypeCode(DataType::Strings), declared, 0, NAME, err)) return;
    const std::int64_t needElements = std::int64_t{sets.ndsel()} + 10 + std::max(count, 1);
    bool ok = needElements <= INT32_MAX;
    if (ok && sets.mxdsel() < needElements) {
        DSMINC(sets, sets.mxdsel() + 1, static_cast<int>(needElements), ok, err);
        if (passOn(err, NAME)) return;
    }
    if (!ok) {
        raise(err, "E -error allocating DSMMEL", NAME);
        return;
    }
    if (length > SET_NAME_LENGTH) {
        QVTO1(" Element names should have not more than %i characters.", " ", SET_NAME_LENGTH, err);
        passOn(err, NAME);
        return;
    }
    ChList cells = sets.elementCells();
    for (int k = 1; k <= count; ++k) cells[std::size_t(sets.ndsel() + k - 1)].fill();
    // The reader finds the header again from the current position: back
    // over this array's description and header records, so that it reads
    // this array also when a later one of the file has an equal header.
    QVBSP(unit, 2, err);
    if (passOn(err, NAME)) return;
    Chars<70> longName;
    GETCVC(unit, header, cells, sets.mxdsel(), sets.ndsel() + 1, count, length, longName, err);
    if (passOn(err, NAME)) return;
    if (sets.mxdset() < sets.ndset() + 10) {
        DSTINC(sets, sets.mxdset() + 1, sets.ndset() + 10, ok, err);
        if (passOn(err, NAME)) return;
        if (!ok) {
            raise(err, "E -error allocating MDSTNM", NAME);
            return;
        }
    }
    sets.append(name, count);
    added = true;
    QVTO2(" Set %t added from header %t", "\\x", name, header, 0, 0, err);
    passOn(err, NAME);
}

void TVDS(EditorRun& run, ChRef err) {
    SetTables& sets = run.tvdsmod;
    const int extun = run.EXTUN;
    ChRef extnam = run.EXTNAM;
    bool recovery = true;
    QVREC(recovery, err);
    if (passOn(err, NAME)) return;
    QVTO1("\\n HEADER ARRAY FILE CONTAINING THE SET ELEMENT DATA \\n%s",
          " -------------------------------------------------", 0, err);
    if (passOn(err, NAME)) return;
    bool opened = false;
    OPFILE(extun, "old", "header", extnam, opened, err);
    if (passOn(err, NAME)) return;
    if (!opened) {
        QVTO1(" Unable to open file containing new set element data '%t'.", extnam, 0, err);
        if (passOn(err, NAME)) return;
        refusalEnd(recovery, err);
        return;
    }
    RWHIST(extun, 0, err);
    if (passOn(err, NAME)) return;
    int count = 0;
    HAHMA(extun, count, err);
    if (passOn(err, NAME)) return;
    std::vector<Candidate> candidates;
    try {
        candidates.reserve(static_cast<std::size_t>(std::max(count, 1)));
    } catch (const std::bad_alloc&) {
        QVAERR(ALLOCATION_FAILED, err);
        PERET(NAME);
        return;
    }
    scanCandidates(sets, extun, candidates, err);
    if (isErr(err)) return;
    if (!candidates.empty()) {
        showCandidates(extnam, candidates, err);
        if (isErr(err)) return;
    }
    Chars<1> choice;
    askChoice(extnam, !candidates.empty(), choice, err);
    if (isErr(err)) return;
    const char c = choice[0];
    if (c == 'a' || c == 'm') {
        addCandidates(sets, extun, candidates, err);
        if (isErr(err)) return;
    }
    bool refused = false;
    if (c == 'l' || c == 'm') {
        listDialogue(sets, extun, recovery, refused, err);
        if (isErr(err)) return;
    }
    CLSEQ(extun, "keep", err);
    if (passOn(err, NAME)) return;
    if (refused) refusalEnd(recovery, err);
}

}  // namespace zv
