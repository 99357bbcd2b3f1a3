/*
 * Builds, reads, writes and shows the history lines of a header array file, kept as 60-character
 * cells in the caller's tables. USERHS drives HistoryDialogue, whose turns write after the held
 * lines and start again at the same row when the user rejects them. RDHIST appends the file's
 * stored history or a marker line, and falls back to HSLOST when no row is free. WRHIST writes a
 * buffer as the history array, and RWHIST reads into a local table of 1000 rows to print it. The
 * routines that add lines share bufferChecks; each reports failure by leaving err set and
 * returning early.
 */
#include "hafile/history.h"

#include "hafile/arrayio.h"
#include "hafile/chararray.h"
#include "hafile/layout.h"
#include "hafile/lookup.h"
#include "runctl/datetime.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/runstate.h"

namespace zv {

namespace {

// Every lines table must be exactly this wide; bufferChecks and WRHIST refuse any other entry
// length.
constexpr std::size_t LINE = ha::HISTORY_LINE;
// Rows of RWHIST's local table, filled from row 0.
constexpr int RWHIST_LINES = 1000;
// Marker lines, each stored as one whole line of the buffer: NO_HISTORY by RDHIST when the file
// has no history array, UNREADABLE when reading it fails, LOST by HSLOST, and NO_ROOM by the
// dialogue when exactly one row is free.
constexpr ChView NO_HISTORY = " +++ THERE IS NO HISTORY ON THIS FILE +++";
constexpr ChView UNREADABLE = " *** UNABLE TO READ HISTORY FROM THIS FILE ***";
constexpr ChView LOST = " +++  WARNING. Some of the history has been lost here.";
constexpr ChView NO_ROOM = "  ** NOT ENOUGH ROOM FOR USER HISTORY TO BE ADDED";

// Called just before a routine leaves a "W-" text in err.
void countWarning() {
    int one = 1;
    QVWCNT("in", one);
}

// The checks shared by the routines that add lines to the buffer.
bool bufferChecks(int capacity, ChList lines, int held, ChView routine, ChRef err) {
    // Checked in this order: held within 0 to capacity, then width, then table length. Example:
    // capacity 10 with held 11 fails "E 1 110", and held -1 fails "E 1 120". The table length is
    // only checked for a positive capacity, so capacity 0 passes with any table.
    if (ha::failLE(held, capacity, "E 1 110", routine, err)) return false;
    if (ha::failLE(0, held, "E 1 120", routine, err)) return false;
    if (lines.entryLength() != LINE) {
        raise(err, "E-UNEXPECTED LENGTH OF HISTORY RECORDS", routine);
        return false;
    }
    if (capacity > 0 && lines.count() < static_cast<std::size_t>(capacity)) {
        raiseInternal(err, ha::SHORT_ARRAY, routine);
        return false;
    }
    return true;
}

// "  ***  USER  ", the name in 30 characters, "      **********".
void userLine(ChRef line, ChView name) {
    // fill blanks the line first because the three parts cover 13 + 30 + 16 = 59 of the 60
    // characters, so the last stays blank; dateLine's 12 + 40 + 8 = 60 cover every character and
    // need no fill.
    line.fill();
    line.sub(0, 13) = "  ***  USER  ";
    line.sub(13, 30) = name;
    line.sub(43, 16) = "      **********";
}

// " *** DATE   ", the date in 40 characters, "  ******".
void dateLine(ChRef line, ChView date) {
    line.sub(0, 12) = " *** DATE   ";
    line.sub(12, 40) = date;
    line.sub(52, 8) = "  ******";
}

bool isEnd(ChView line) {
    static constexpr char END[] = "**end";
    for (std::size_t i = 0; i < 5; ++i) {
        // Characters past the line's end count as blanks, which never match "**end", so a line
        // shorter than five characters never ends the input.
        const char c = i < line.size() ? line[i] : ' ';
        // Only upper-case letters are folded and only the first five characters compared, so
        // "**END of run" also ends the input.
        const char l = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (l != END[i]) return false;
    }
    return true;
}

// The prompt for the user's name.
bool namePrompt(ChRef err) {
    const ChView name = "USERHS";
    bool full = true;
    // full chooses between the three-line prompt and the one-line one.
    QVFPRT(full, err);
    if (passOn(err, name)) return false;
    if (!full) {
        QVTO1(" Type in your name, or  [-/=/0] for  %s", "no old/no new/no history.", 0, err);
        return !passOn(err, name);
    }
    QVTO2(" Type in your name,", "\\n   or    -   to ignore any old history,", " ", " ", 0, 0, err);
    if (passOn(err, name)) return false;
    QVTO("         =   to take just any old history (no new),", err);
    if (passOn(err, name)) return false;
    QVTO("         0   to have no history on the new file.", err);
    return !passOn(err, name);
}

// The messages of a history that could not be read.
bool unreadableMessages(int unit, int onFile, ChView routine, ChRef err) {
    // onFile is the value FNDARR gave for the history array, shown as its number of lines.
    QVTO2(" (Unable to read the History from the file attached ", "to unit number %i.)", " ", " ", unit, 0, err);
    if (passOn(err, routine)) return false;
    QVTO2("  (There are %i lines of history on this file.)", "\\n (Despite this, continue executing the program.)\\n",
          " ", " ", onFile, 0, err);
    return !passOn(err, routine);
}

// The end-of-run dialogue, one turn after another until the user accepts
// the lines of a turn or chooses to add none.
class HistoryDialogue {
public:
    // held_ stays fixed for the whole dialogue, and each turn writes from row held_ again, so the
    // next turn overwrites a rejected turn's lines.
    HistoryDialogue(int capacity, ChList lines, int held, ChRef result, ChRef err)
        : capacity_(capacity), lines_(lines), held_(held), result_(result), err_(err) {}

    enum class Outcome { Failed, NoLines, Rejected, Accepted };

    Outcome turn() {
        // Reset so a rejected turn's count is not carried into the next one.
        added_ = 0;
        Chars<30> answer;
        if (!askName(answer)) return Outcome::Failed;
        // "=" and "0" end the dialogue without adding lines; result then tells what becomes of the
        // old history.
        if (answer.view().sameAs("=") || answer.view().sameAs("0")) {
            result_ = answer.view().sameAs("=") ? ChView("jo") : ChView("nh");
            return Outcome::NoLines;
        }
        // Once "-" has set "io", in this turn or an earlier one, it is kept; otherwise the code is
        // "ao".
        if (!result_.view().sameAs("io")) result_ = "ao";
        if (!addLines(answer) || !showAdded()) return Outcome::Failed;
        return userAccepts();
    }

    int added() const { return added_; }

private:
    static constexpr ChView ME = "USERHS";

    bool said() { return !passOn(err_, ME); }
    bool say(ChView text) {
        QVTO(text, err_);
        return said();
    }
    bool say(ChView text, ChView s) {
        QVTO1(text, s, 0, err_);
        return said();
    }
    // Row k of this turn, counted from 0 after the held lines; this is index held_ + k of the
    // caller's table.
    ChRef line(int k) { return lines_[static_cast<std::size_t>(held_ + k)]; }

    // The user's name; "-" (no old history) is taken on the way and the
    // name asked for again without the prompt.
    bool askName(Chars<30>& answer) {
        if (!namePrompt(err_)) return false;
        for (;;) {
            QVINCS(answer, err_);
            if (!said()) return false;
            // Any number of "-" answers may come before the name; each one sets "io" and asks
            // again.
            if (!answer.view().sameAs("-")) return true;
            result_ = "io";
            if (!say("\\n Type in your name.")) return false;
        }
    }

    // The user and date lines and the lines typed, as far as there is room.
    bool addLines(ChView name) {
        // Worked with capacity 10: held 9 goes to noRoom with a single NO_ROOM line; held 8 gets
        // the user and date lines and then noMoreRoom; held 7 also gets typed lines, here just
        // one.
        if (held_ + 2 > capacity_) return noRoom();
        if (!userAndDateLines(name)) return false;
        return held_ + 2 >= capacity_ ? noMoreRoom() : typedLines();
    }

    // No room for the user and date lines: at most a line that says so.
    bool noRoom() {
        QVTO2("\\n  \\%\\%WARNING**", "\\n There is not enough room allocated\\n%s",
              "  by the program to enter a history.", " ", 0, 0, err_);
        if (!said()) return false;
        countWarning();
        err_ = "W-No room to enter history";
        // With held equal to capacity, not even the marker fits, and the turn adds nothing.
        if (held_ < capacity_) {
            line(0) = NO_ROOM;
            added_ = 1;
        }
        return true;
    }

    bool userAndDateLines(ChView name) {
        if (!say(" NAME '%t'", name)) return false;
        // The user line goes into row 0 before the date is fetched; the date line goes into row 1.
        userLine(line(0), name);
        Chars<40> date;
        QVTDC(date, err_);
        if (!said()) return false;
        // When QVTDC gives a blank date, the user is asked to type it.
        if (date.blank()) {
            if (!say(" Type in the date.")) return false;
            QVINCS(date, err_);
            if (!said() || !say(" DATE '%t'", date)) return false;
        }
        dateLine(line(1), date);
        added_ = 2;
        return true;
    }

    bool noMoreRoom() {
        if (!say("\\n  \\%\\%WARNING**\\n There is no more room allocated\\n%s",
                 "  by the program to enter a history."))
            return false;
        countWarning();
        err_ = "W-No more room to enter history";
        return true;
    }

    // The lines the user types, up to "**end" or the capacity.
    bool typedLines() {
        QVTO2("\\n Type in the history, one line at a time, and", "\\n     press RETURN after each line.\\n%s%s",
              " After the last line is typed, press ", "RETURN and then type", 0, 0, err_);
        if (!said() || !say(" %s               (followed by RETURN)", "**end")) return false;
        if (!say(" at the beginning of the next line.\\n")) return false;
        if (!say("<---    TYPE WITHIN THIS LIMIT     ------------------------>\\n")) return false;
        Chars<LINE> typed;
        // Stops on "**end" or when held_ + added_ reaches capacity; only in the second case do the
        // closing messages say "**end" is not needed.
        while (held_ + added_ < capacity_) {
            QVINCS(typed, err_);
            if (!said()) return false;
            if (isEnd(typed)) return true;
            line(added_) = typed;
            ++added_;
        }
        if (!say(" You have now reached the maximum no of %s", "lines allowed")) return false;
        return say(" The history is terminated - there is no need to type '%s'.", "**end");
    }

    bool showAdded() {
        if (!say("\\n The newly added HISTORY is as follows:")) return false;
        for (int k = 0; k < added_; ++k)
            if (!say(" %t", line(k))) return false;
        return true;
    }

    // Outside recovery mode the lines are taken as they stand.
    Outcome userAccepts() {
        bool recovery = true;
        QVREC(recovery, err_);
        if (!said()) return Outcome::Failed;
        if (!recovery) return Outcome::Accepted;
        if (!say(" Is this what you want?  [Y/n]\\n%s", "  (If not, you will be given an opportunity to change it.)"))
            return Outcome::Failed;
        Chars<1> yes;
        ANSCK(yes, " yn", err_);
        if (!said()) return Outcome::Failed;
        // Any answer but 'n', a blank one included, accepts the lines.
        if (yes[0] != 'n') return Outcome::Accepted;
        // Rejected makes USERHS start another turn.
        return say(" Please enter again the history of this run.") ? Outcome::Rejected : Outcome::Failed;
    }

    int capacity_;
    ChList lines_;
    int held_;
    ChRef result_;
    ChRef err_;
    int added_ = 0;  // lines added by this turn
};

}  // namespace

void USERHS(int capacity, ChList lines, int held, int& newCount, ChRef result, ChRef err) {
    const ChView name = "USERHS";
    // result must be exactly 2 characters to take one of the codes "ao", "io", "jo" or "nh".
    if (result.size() != 2) {
        raiseInternal(err, "E-Unexpected RESULT", name);
        return;
    }
    if (!bufferChecks(capacity, lines, held, name, err)) return;
    // Checked against capacity alone, whatever held is, before any text is shown.
    if (capacity < 2) {
        raise(err, "E-MMHIST too small", name);
        return;
    }
    QVTO("\\n HISTORY OF THIS RUN OF THE PROGRAM\\n", err);
    if (passOn(err, name)) return;
    // Blanked so that the first turn sets "ao" unless "-" is typed.
    result.fill();

    HistoryDialogue dialogue(capacity, lines, held, result, err);
    // Failed leaves newCount untouched, NoLines keeps held, and Accepted adds the lines of the
    // last turn only.
    for (;;) {
        switch (dialogue.turn()) {
            case HistoryDialogue::Outcome::Failed:
                return;
            case HistoryDialogue::Outcome::NoLines:
                newCount = held;
                return;
            case HistoryDialogue::Outcome::Accepted:
                newCount = held + dialogue.added();
                return;
            case HistoryDialogue::Outcome::Rejected:
                break;
        }
    }
}

void HSLOST(int capacity, ChList lines, int held, int& newCount, ChRef err) {
    const ChView name = "HSLOST";
    if (!bufferChecks(capacity, lines, held, name, err)) return;
    // Example: capacity 5 and held 3 puts the marker at index 3, and newCount is 4; held 5
    // overwrites index 4, and newCount stays 5; capacity 0 writes nothing, and newCount is 0.
    if (held < capacity) {
        lines[static_cast<std::size_t>(held)] = LOST;
        newCount = held + 1;
    } else {
        if (capacity > 0) lines[static_cast<std::size_t>(capacity) - 1] = LOST;
        newCount = capacity;
    }
    QVTO("\\n  (\\%\\%WARNING. Some of the history has been lost.)\\n", err);
    if (passOn(err, name)) return;
    countWarning();
    err = "W-Some of the history has been lost";
}

void RDHIST(int unit, int capacity, ChList lines, int held, int& newCount, bool& hasHistory, bool& read,
            ChRef err) {
    const ChView name = "RDHIST";
    if (!bufferChecks(capacity, lines, held, name, err)) return;

    Chars<2> type;
    Chars<70> longName;
    int onFile = 0;
    int length = 0;
    bool found = false;
    // hasHistory follows found even when no row is free for the lines.
    FNDARR(unit, ha::HISTORY_HEADER, type, onFile, length, longName, found, err);
    if (passOn(err, name)) return;
    hasHistory = found;

    // Reached when the file has no history too: read is then false, and the last held line still
    // becomes the lost marker.
    if (held == capacity) {
        // No room for a line: the last line held gives way to the marker.
        if (found && !unreadableMessages(unit, onFile, name, err)) return;
        read = false;
        HSLOST(capacity, lines, held, newCount, err);
        passOn(err, name);
        return;
    }
    if (!found) {
        // A missing history with room adds NO_HISTORY and counts as read in full.
        lines[static_cast<std::size_t>(held)] = NO_HISTORY;
        newCount = held + 1;
        read = true;
        return;
    }

    // A separate error text keeps a failed read out of err; the failure becomes the UNREADABLE
    // marker and a warning instead.
    ErrText readErr;
    int number = 0;
    // Rows are passed 1-based from held + 1, which is index held, the same row the marker lines
    // use; newCount then adds number.
    GETCVN(unit, ha::HISTORY_HEADER, lines, capacity, held + 1, number, length, longName, readErr);
    if (!isErr(readErr)) {
        // A record length other than 60 is an error even though the read itself succeeded.
        if (length != static_cast<int>(LINE)) {
            raise(err, "E-UNEXPECTED LENGTH OF HISTORY RECORDS", name);
            return;
        }
        read = true;
        newCount = held + number;
        return;
    }
    if (!unreadableMessages(unit, onFile, name, err)) return;
    read = false;
    lines[static_cast<std::size_t>(held)] = UNREADABLE;
    newCount = held + 1;
    countWarning();
    err = "W-Some of the history has been lost";
}

void WRHIST(int unit, int capacity, ChListView lines, int count, ChRef err) {
    const ChView name = "WRHIST";
    if (lines.entryLength() != LINE) {
        raise(err, "E-UNEXPECTED LENGTH OF HISTORY RECORDS", name);
        return;
    }
    constexpr ChView longName = ha::HISTORY_LONG_NAME;
    if (count == 0) {
        // An empty history array, whatever room the caller has.
        const CharTable none(LINE, 1);
        // A one-row blank table replaces the caller's lines, with the same 1 and count arguments
        // and count 0.
        PUTCV(unit, ha::HISTORY_HEADER, none.view(), 1, 1, 0, static_cast<int>(LINE), longName, err);
    } else {
        PUTCV(unit, ha::HISTORY_HEADER, lines, capacity, 1, count, static_cast<int>(LINE), longName, err);
    }
    passOn(err, name);
}

void RWHIST(int unit, int outputUnit, ChRef err) {
    const ChView name = "RWHIST";
    // RDHIST fills this table from row 0, since held is 0.
    CharTable lines(LINE, RWHIST_LINES);
    int count = 0;
    bool hasHistory = false;
    bool read = false;
    RDHIST(unit, RWHIST_LINES, lines, 0, count, hasHistory, read, err);
    if (passOn(err, name)) return;

    // Comments of the print head.
    auto out = [&](ChView t1, ChView t2, ChView s1, ChView s2) {
        // Writes one comment line and yields false once err is passed on, which ends the print.
        writeComment("u", outputUnit, t1, t2, "\\x", s1, s2, " ", err);
        return !passOn(err, name);
    };
    // RDHIST's own "no history" or "unable to read" line is not printed; hasHistory and read
    // choose the head shown instead.
    if (!hasHistory) {
        out("\\n  %s There is no HISTORY information on this old ", " HEADER ARRAY file.\\n", "!", " ");
        return;
    }
    if (!read) {
        out("\\n %s There is HISTORY on this file, but the subroutine RDHIST", "\\n  %s was unable to read it.", "!",
            "!");
        return;
    }
    if (!out("\\n %s History information on old HEADER ARRAY file is:\\n", "\\x", "!", " ")) return;
    for (int k = 0; k < count; ++k)
        if (!out(" %s %t", "\\x", "!", lines[static_cast<std::size_t>(k)])) return;
    // A last call with blank text closes the print.
    out(" ", "\\x", " ", " ");
}

}  // namespace zv
