#include "runctl/lineinput.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/iostat.h"
#include "platform/textfile.h"
#include "platform/units.h"
#include "runctl/constants.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/fileops.h"
#include "runctl/filenames.h"
#include "runctl/formatter.h"
#include "runctl/lineout.h"
#include "runctl/logfile.h"
#include "runctl/runstate.h"
#include "runctl/textutil.h"
#include "runctl/unitpool.h"

namespace zv {

namespace {

// Answers from the terminal and the stored-input file are read in their
// first 80 characters; lines of a named file in up to 512.
constexpr std::size_t DIALOGUE_READ = 80;
// The widest line of a text file written through the unit pool's width tag.
constexpr std::size_t WIDEST_STORED = WIDEST_LINE;
// What the stored copy of an answer holds in place of what it cannot hold
// (ASCII SUB, "substitute").
constexpr char SUB = '\x1a';
constexpr std::size_t BUFFER = 512;

// A dialogue source that fails this many times in a row will not recover by
// being read again (a broken terminal, a stored-input unit that cannot be
// read): the run ends instead of asking forever.
constexpr int MAX_FAILED_READS = 10;

// Copies `s` into the line buffer, cut at `readLength`; returns the length
// up to the last non-blank character (at least 1).
int takeLine(const std::string& s, ChRef buf, std::size_t readLength) {
    ChRef part = buf.sub(0, readLength);
    part.assign(ChView(s.data(), std::min(s.size(), readLength)));
    return lennb(part);
}

// In adding mode the answers typed at the terminal go after the last line of
// the stored-input file.  A last line without a line end would take the
// first answer onto itself, so it is ended first.  The file stands at its
// end on entry and on return.
int endLastLine(int unit) {
    plat::TextFile* f = plat::textFile(unit);
    if (f == nullptr) return plat::IOS_WRONG_FORM;
    const std::uint64_t end = f->tell();
    if (end == 0) return plat::IOS_OK;
    int ios = f->backspace();
    if (ios > 0) return ios;
    const std::uint64_t start = f->tell();
    std::string last;
    ios = f->readLine(last);
    if (ios > 0) return ios;
    if (start + last.size() < end) return plat::IOS_OK;  // the line has its end
    return plat::writeLine(unit, "");
}

// The switch at the end of an incomplete stored-input file: from now on the
// answers come from the terminal and are added to that file.
bool switchToTerminal(int unit, ChRef err) {
    QVSSTI("n", unit, err);
    if (passOn(err, "QVINC2")) return false;
    QVSSIF(true, unit);

    Chars<1> logState;
    int logUnit = 0;
    QVLOG(logState, logUnit, err);
    if (passOn(err, "QVINC2")) return false;
    // The prompts must be seen on the screen.
    if (logState[0] == 'l' || logState[0] == 'b') {
        QVSLOG(true, logUnit, "b", err);
        if (passOn(err, "QVINC2")) return false;
    }

    bool done = false;
    ENDSEQ(unit, "formatted", done, err);
    if (isErr(err) || !done) {
        err = "E-ENDSEQ failed";
        PERET("QVINC2");
        return false;
    }
    const int ios = endLastLine(unit);
    if (ios > 0) {
        QVWERR(unit, ios, err);
        PERETM("QVINC2", err);
        return false;
    }

    QVIEFN(0, unit, "Finished reading incomplete Stored-input file", err);
    if (passOn(err, "QVINC2")) return false;
    QVTO2("\\n  Please respond to the previous prompt ", "and to all that follow.\\n%s",
          "  Your answers will be added to this Stored-input file.", " ", 0, 0, err);
    if (passOn(err, "QVINC2")) return false;
    qvcpmt(err);
    return !passOn(err, "QVINC2");
}

enum class Read { Line, Failed, Stop };

// One line from the dialogue source into buf; its length in `length`, and
// in `whole` the line as it came, however long.  Stop: an error text is set
// and reported.
Read readDialogue(ChRef buf, int& length, std::string& whole, ChRef err) {
    std::string s;
    for (;;) {
        Chars<1> state;
        int unit = 0;
        QVSTI(state, unit, err);
        if (passOn(err, "QVINC2")) return Read::Stop;

        int ios = 0;
        if (state[0] == 'n') {
            ios = plat::console().readLine(s);
            if (ios == plat::IOS_EOF) {
                QVTO1("\\n  **STOP since end of file reached during\\n%s",
                      "    a read statement from default input unit *.", 0, err);
                if (passOn(err, "QVINC2")) return Read::Stop;
                raise(err, "E--END OF FILE DURING READ", "QVINC2");
                return Read::Stop;
            }
        } else if (state[0] == 'u' || state[0] == 'a') {
            ios = plat::readLine(unit, s);
            if (ios == plat::IOS_EOF) {
                if (state[0] == 'a') {
                    if (!switchToTerminal(unit, err)) return Read::Stop;
                    continue;
                }
                QVTO2("\\n  ** END OF FILE reached during a read from",
                      "\\n    the Stored-input file on unit number %i.", " ", " ", unit, 0, err);
                if (passOn(err, "QVINC2")) return Read::Stop;
                raise(err, "E--END OF FILE DURING READ", "QVINC2");
                return Read::Stop;
            }
        } else {
            raiseInternal(err, "E-Unexpected ISSTI", "QVINC2");
            return Read::Stop;
        }
        if (ios > 0) return Read::Failed;
        length = takeLine(s, buf, DIALOGUE_READ);
        whole = std::move(s);
        return Read::Line;
    }
}

}  // namespace

void QVCMNT(ChRef line, int& length, ChRef /*err*/) {
    const std::size_t L = line.size();
    std::size_t result = L;
    std::size_t i = 0;  // where the search goes on (0-based)
    for (;;) {
        const void* hit = i < L ? std::memchr(line.data() + i, '!', L - i) : nullptr;
        if (hit == nullptr) break;
        i = static_cast<std::size_t>(static_cast<const char*>(hit) - line.data());
        if (i + 1 == L) {  // a single "!" ends the line: dropped
            line[i] = ' ';
            result = i;
            break;
        }
        if (line[i + 1] != '!') {  // the comment starts here
            std::memset(line.data() + i, ' ', L - i);
            result = i;
            break;
        }
        // "!!" stands for one "!".
        if (i + 2 == L) {
            line[i + 1] = ' ';
            result = i + 1;
            break;
        }
        std::memmove(line.data() + i + 1, line.data() + i + 2, L - i - 2);
        line[L - 1] = ' ';
        --result;
        ++i;  // the character that followed the pair
    }
    length = static_cast<int>(result);
}

std::size_t keptLength(std::string_view line, ChRef err) {
    Text copy(line.size(), ChView(line.data(), line.size()));
    int kept = 0;
    QVCMNT(copy, kept, err);
    return std::size_t(lennb(copy.view().sub(0, std::size_t(kept))));
}

namespace {

// What one attempt of QVINC2 gave: a line to deliver, no line (a failed read
// of a named file in recovery mode), another attempt, or a stop with the
// error text set.
enum class Attempt { Line, None, Again, Stop };

// One line of a named file into buf.  `overLong`: the line, without its
// comment, ran past `line`.
Attempt readFileLine(int unit, ChRef buf, int& length, std::size_t wanted, bool& overLong, bool recovery,
                     ChRef err) {
    int maxRead = 0;
    QVBNF1("max read length", maxRead, err);
    if (passOn(err, "QVINC2")) return Attempt::Stop;
    const std::size_t readLength = std::clamp<std::size_t>(std::size_t(std::max(maxRead, 1)), 1, BUFFER);
    std::string s;
    const int ios = plat::readLine(unit, s);
    if (ios != plat::IOS_OK) {
        QVTO("\\n Error reading from file.", err);
        if (passOn(err, "QVINC2")) return Attempt::Stop;
        if (recovery) return Attempt::None;
        raise(err, NONRECOVERY_INPUT_ERROR, "QVINC2");
        return Attempt::Stop;
    }
    length = takeLine(s, buf, readLength);
    // Only a line longer than the caller takes can hide text.
    if (s.size() > wanted) {
        overLong = keptLength(s, err) > wanted;
        if (passOn(err, "QVINC2")) return Attempt::Stop;
    }
    return Attempt::Line;
}

// A failed read of the dialogue source: asked again in recovery mode, a few
// times at most.
Attempt failedRead(int& failedReads, bool recovery, ChRef err) {
    QVTO("\\n Error reading your input.", err);
    if (passOn(err, "QVINC2")) return Attempt::Stop;
    if (!recovery) {
        raise(err, NONRECOVERY_INPUT_ERROR, "QVINC2");
        return Attempt::Stop;
    }
    if (++failedReads >= MAX_FAILED_READS) {
        raise(err, "E-Repeated errors reading the input", "QVINC2");
        return Attempt::Stop;
    }
    QVTO("\\n Please input it again.", err);
    return passOn(err, "QVINC2") ? Attempt::Stop : Attempt::Again;
}

// Whether a line of the dialogue source, without its comment, goes on past
// the `taken` characters an answer is read in.
bool readsCut(std::string_view whole, std::size_t taken, ChRef err) {
    return whole.size() > taken && keptLength(whole, err) > taken;
}

// The input-storing file's copy of an answer.  Read back, it must give the
// same answer or one that is refused again, never the name of another file:
// - an answer that goes on past the 80 characters it is read in is stored
//   whole up to the widest line (a copy cut at 80 would name the file of its
//   first 80 characters), and is read back cut the same way;
// - a CR would end the stored line there (a lone CR ends a line of a text
//   file), so each is stored as SUB (0x1A), which no file name, number or
//   choice takes either;
// - an answer whose text past 80 characters lies beyond the widest line,
//   after blanks only, would read back as its first 80 characters alone: the
//   last character kept is made SUB, so that it still reads back cut.
std::string storedCopy(ChView read, const std::string& whole, ChRef err) {
    std::string copy = whole.size() > DIALOGUE_READ ? whole.substr(0, WIDEST_STORED) : std::string(read.sv());
    std::replace(copy.begin(), copy.end(), '\r', SUB);
    if (whole.size() > WIDEST_STORED && readsCut(whole, DIALOGUE_READ, err) && !readsCut(copy, DIALOGUE_READ, err))
        copy.back() = SUB;
    return copy;
}

// Echoes an answer of the dialogue source and copies it to the input-storing
// file.  Echo and stored copy show the line as read, comment included.
bool echoAndStore(ChView read, const std::string& whole, ChRef err) {
    QVTO1("%t", read, 0, err);
    if (passOn(err, "QVINC2")) return false;
    bool storing = false;
    int storeUnit = 0;
    QVSIF(storing, storeUnit, err);
    if (passOn(err, "QVINC2")) return false;
    if (!storing) return true;
    if (whole.size() > DIALOGUE_READ) {
        QVUNIT(ChView("w" + std::to_string(WIDEST_STORED)), storeUnit, err);
        if (passOn(err, "QVINC2")) return false;
    }
    const std::string stored = storedCopy(read, whole, err);
    QVTOG("f", storeUnit, "%t", "\\x", "\\x", ChView(stored), " ", " ", 0, 0, 0.0f, 0.0f, err);
    return !passOn(err, "QVINC2");
}

// One answer of the dialogue source into buf, echoed and stored.  `cut`:
// the answer, without its comment, went on past the 80 characters it is read
// in (or past `line`).
Attempt readAnswer(ChRef buf, int& length, std::size_t wanted, bool& cut, int& failedReads, bool recovery,
                   ChRef err) {
    qvcpmt(err);
    if (passOn(err, "QVINC2")) return Attempt::Stop;
    std::string whole;
    const Read r = readDialogue(buf, length, whole, err);
    if (r == Read::Stop) return Attempt::Stop;
    if (r == Read::Failed) return failedRead(failedReads, recovery, err);
    failedReads = 0;
    cut = readsCut(whole, std::min(DIALOGUE_READ, wanted), err);
    if (passOn(err, "QVINC2")) return Attempt::Stop;
    return echoAndStore(buf.sub(0, std::size_t(length)), whole, err) ? Attempt::Line : Attempt::Stop;
}

// QVINC2's reading: attempts until a line with an answer is read.
void inputLine(int unit, ChRef line, int& done, bool& overLong, bool& cut, ChRef err) {
    done = 0;
    overLong = false;
    cut = false;
    bool recovery = false;
    QVREC(recovery, err);
    if (passOn(err, "QVINC2")) return;

    Chars<BUFFER> buf;
    int failedReads = 0;
    for (;;) {
        buf.fill();
        overLong = cut = false;
        int length = 0;
        const Attempt a = unit != 0 ? readFileLine(unit, buf, length, line.size(), overLong, recovery, err)
                                    : readAnswer(buf, length, line.size(), cut, failedReads, recovery, err);
        if (a == Attempt::Stop || a == Attempt::None) return;
        if (a == Attempt::Again) continue;

        int kept = 0;
        QVCMNT(buf.sub(0, std::size_t(length)), kept, err);
        if (kept == 0) continue;
        line = buf.sub(0, std::size_t(kept));
        done = 1;
        return;
    }
}

}  // namespace

void QVINC2(int unit, ChRef line, int& done, ChRef err) {
    bool overLong = false;
    QVINC2(unit, line, done, overLong, err);
}

void QVINC2(int unit, ChRef line, int& done, bool& overLong, ChRef err) {
    bool cut = false;
    inputLine(unit, line, done, overLong, cut, err);
}

void QVINCS(ChRef line, ChRef err) {
    bool cut = false;
    QVINCS(line, cut, err);
}

void QVINCS(ChRef line, bool& cut, ChRef err) {
    int done = 0;
    bool overLong = false;
    inputLine(0, line, done, overLong, cut, err);
    if (passOn(err, "QVINCS")) return;
    if (done == 0) raiseInternal(err, "E-DONEOK problem", "QVINCS");
}

void QVPAUS(ChRef line, ChRef err) {
    int done = 0;
    QVINC2(0, line, done, err);
    if (passOn(err, "QVPAUS")) return;
    if (done == 0) raiseInternal(err, "E-DONEOK problem", "QVPAUS");
}

void ANSCK(ChRef answer, ChView allowed, ChRef err) {
    TSTEQI(int(answer.size()), 1, "E 1 130", err);
    if (isErr(err)) {
        PERETM("ANSCK", err);
        return;
    }
    const std::string_view choices = allowed.sv();
    for (;;) {
        QVINCS(answer, err);
        if (passOn(err, "ANSCK")) return;
        if (choices.find(answer[0]) != std::string_view::npos) return;
        char swapped = ' ';
        CHCS1(answer[0], swapped, err);
        if (passOn(err, "ANSCK")) return;
        if (choices.find(swapped) != std::string_view::npos) {
            answer[0] = swapped;
            return;
        }

        QVTO1(" Your choice '%t' is not one of those expected.", answer, 0, err);
        if (passOn(err, "ANSCK")) return;
        if (choices.size() <= 20) {
            QVTO(" Your choice must be one of the following:", err);
            if (passOn(err, "ANSCK")) return;
            std::string list;
            for (char c : choices) {
                list += "  ";
                list += c;
            }
            QVTO1("%s", ChView(list), 0, err);
            if (passOn(err, "ANSCK")) return;
        }
        bool recovery = false;
        QVREC(recovery, err);
        if (passOn(err, "ANSCK")) return;
        if (!recovery) {
            raise(err, "E-Unexpected choice in batch", "ANSCK");
            return;
        }
        QVTO("Please enter your choice again.", err);
        if (passOn(err, "ANSCK")) return;
    }
}

void LFNAM(ChRef name, int& length, int maxlen, ChRef err) {
    TSTLEI(1, maxlen, "E 1 110", err);
    if (isErr(err)) {
        PERETM("LFNAM", err);
        return;
    }
    bool cut = false;
    LFNAM(name, cut, err);
    if (isErr(err)) return;
    length = FNLEGL(name, maxlen, err);
}

void LFNAM(ChRef name, bool& cut, ChRef err) {
    cut = false;
    QVINCS(name, cut, err);
    passOn(err, "LFNAM");
}

}  // namespace zv
