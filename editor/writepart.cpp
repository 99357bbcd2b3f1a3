/*
 * Runs the dialogue that writes a chosen part of the array in memory to the new file. The array
 * may be a real array of up to MAXDIM dimensions, an integer matrix or a list of strings. TVWRP
 * checks lmdim and hands its arguments to a WritePart. Its run reads the recovery mode, asks for
 * the part according to the type, writes it with the library writer for that type, and finally
 * replaces the caller's sizes with the sizes written and sets written. Every step stops at the
 * first failed say, said or input; written changes only on success or where a refusal clears it.
 */
#include "editor/writepart.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "editor/arrayshape.h"
#include "editor/choicetable.h"
#include "editor/talk.h"
#include "hafile/array7.h"
#include "hafile/chararray.h"
#include "hafile/matrix.h"
#include "runctl/datatype.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/maxdim.h"
#include "runctl/numinput.h"
#include "runctl/runstate.h"
#include "runctl/sizedialog.h"

namespace zv {

namespace {

// The routine name given to Talk and to every raised error.
constexpr ChView ME = "TVWRP";

constexpr Choice STRING_PARTS[]{{'a', "ALL characters"},
                                {'t', "TRUNCATED, beginning with the first character"},
                                {'o', "some OTHER part of each string"}};

// Library capacities are int-sized, so a larger span is passed as the largest int.
int clampInt(std::size_t n) {
    return static_cast<int>(std::min<std::size_t>(n, 0x7fffffff));
}

// Holds the caller's arguments by view and reference for one call. first_, last_ and count_ give
// the chosen part per dimension, 1-based; the choose methods build them and writeIt consumes them.
class WritePart : private Talk {
public:
    WritePart(int newun, ChView header, ChView dattp, ChView lname, int nd, std::span<int> sizes,
              std::span<const int> intar, std::span<const float> wkreal, ChList wkchar, ChView capnam, bool& written,
              int mmrlr, ChRef err)
        : Talk(err, ME),
          newun_(newun),
          header_(header),
          dattp_(dattp),
          lname_(lname),
          nd_(nd),
          sizes_(sizes),
          intar_(intar),
          wkreal_(wkreal),
          wkchar_(wkchar),
          capnam_(capnam),
          written_(written),
          mmrlr_(mmrlr) {}
    void run();

private:
    bool chooseReal();
    bool chooseStrings(bool& room);
    bool chooseCharacters(bool& room);
    bool chooseMatrix();
    bool askYes(ChView text, ChView s, bool& yes);
    bool writeIt();
    void noRoom();

    int newun_;
    ChView header_, dattp_, lname_;
    int nd_;
    std::span<int> sizes_;
    std::span<const int> intar_;
    std::span<const float> wkreal_;
    ChList wkchar_;
    ChView capnam_;
    bool& written_;
    int mmrlr_;

    // Set by QVREC in run. When false, a refusal raises NONRECOVERY_ERROR instead of letting the
    // dialogue carry on.
    bool recov_ = true;
    std::array<int, MAXDIM> first_{}, last_{}, count_{};
    int firstEntry_ = 1;  // 1C: the entry of the first string written
};

void WritePart::run() {
    // The recovery mode is read before any question, because noRoom and chooseMatrix rely on it
    // when the user's choice cannot be written.
    QVREC(recov_, err_);
    if (!said()) return;
    // Each dimension the choices leave alone becomes a single position at 1.
    first_.fill(1);
    last_.fill(1);
    count_.fill(1);
    const bool real = isReal(dataTypeOf(dattp_));
    if (real) {
        if (!chooseReal()) return;
    } else if (dataTypeOf(dattp_) == DataType::Strings) {
        bool room = true;
        if (!chooseStrings(room)) return;
        if (!room) return noRoom();
    } else if (dataTypeOf(dattp_) == DataType::IntMatrix) {
        if (!chooseMatrix()) return;
    } else {
        raiseInternal(err_, ChView("E - Unexpected data type " + dattp_.str()), ME);
        return;
    }
    // The confirmation follows only a write that reported no error.
    if (!writeIt() || !say("\\n (Data written as requested.)")) return;
    const int dims = real ? nd_ : 2;
    // sizes_ is overwritten only after writeIt, which still needs the declared sizes; the caller's
    // sizes then describe the part written. Example: from 10 strings of 200 characters, writing
    // strings 3 to 5 and characters 4 to 8 leaves sizes 3 and 5.
    for (int d = 0; d < dims; ++d) sizes_[at(d)] = count_[at(d)];
    written_ = true;
}

bool WritePart::chooseReal() {
    for (;;) {
        first_.fill(1);
        last_.fill(1);
        count_.fill(1);
        // The selection starts as the single entry at position 1, which an
        // array without entries does not have.
        int entries = entryCount(sizes_, nd_) > 0 ? 1 : 0, ranging = 1;
        bool accepted = false;
        // QVSMSZ fills first_ and last_ for each dimension and reports whether the selection was
        // accepted; a rejection restarts from the defaults.
        QVSMSZ(MAXDIM, nd_, sizes_, true, first_, last_, entries, ranging, accepted, "WRITE", err_);
        if (!said()) return false;
        if (accepted) break;
        if (!say("\\n RECOMMENCING SELECTION")) return false;
    }
    // A dimension without positions keeps none: the selection's position 1
    // there names no entry, and the part is written empty.
    for (int d = 0; d < nd_; ++d) {
        if (sizes_[at(d)] < 1) last_[at(d)] = first_[at(d)] - 1;
        // A size of 0 with first 1 gives last 0 and so count 0; otherwise the count is the
        // inclusive range.
        count_[at(d)] = last_[at(d)] - first_[at(d)] + 1;
    }
    return true;
}

bool WritePart::askYes(ChView text, ChView s, bool& yes) {
    if (!say(text, s)) return false;
    Chars<1> answer;
    ANSCK(answer, " yn", err_);
    if (!said()) return false;
    // Any answer except 'n', including a blank, counts as yes.
    yes = answer[0] != 'n';
    return true;
}

bool WritePart::chooseStrings(bool& room) {
    bool some = true;
    if (!askYes("\\n Is the number of strings to be written at least%s", " one?   [Y/n]", some)) return false;
    // A list without strings has no range to choose from.
    if (some && sizes_[0] >= 1) {
        if (!say("\\n Input the numbers of the FIRST and LAST strings %s", "to be written.")) return false;
        QVRNGE(1, sizes_[0], first_[0], last_[0], err_);
        if (!said()) return false;
    } else {
        if (!say("\\n (Zero strings to be written.)")) return false;
        // First 1 and last 0 encode zero strings, so count_[0] comes out as 0.
        first_[0] = 1;
        last_[0] = 0;
    }
    count_[0] = last_[0] - first_[0] + 1;
    // The strings are written from their own entries unless chooseCharacters copies pieces
    // elsewhere and moves this.
    firstEntry_ = first_[0];
    if (!chooseCharacters(room)) return false;
    // With no room, nothing is written and run calls noRoom.
    if (!room) return true;
    count_[1] = last_[1] - first_[1] + 1;
    if (count_[0] > 0 && (!sayInts("\\n (Writing characters %i to %i of", "\\x", first_[1], last_[1]) ||
                          !sayInts("  each of strings numbered %i to %i.)", "\\x", first_[0], last_[0])))
        return false;
    return true;
}

bool WritePart::chooseCharacters(bool& room) {
    room = true;
    // sizes_[1] is the length of each string, and every choice starts from the whole length.
    const int length = sizes_[1];
    if (!say("\\n How much of each string is to be written\\n%s", " ----------------------------------------"))
        return false;
    writeChoiceTable(STRING_PARTS, false, err_);
    if (!said() || !say("\\n   Please input your choice now.")) return false;
    Chars<1> answer;
    ANSCK(answer, "ato", err_);
    if (!said()) return false;
    first_[1] = 1;
    last_[1] = length;
    if (answer[0] == 'a') return true;
    if (answer[0] == 't') {
        if (!say("\\n Input the number of characters in each string %s", "to be written.")) return false;
        // Truncation moves only the last character, so PUTCV writes the front of each entry
        // without any copy.
        QVBET(1, length, last_[1], err_);
        return said();
    }
    if (!say("\\n Input the FIRST and LAST character position to be written.")) return false;
    QVRNGE(1, length, first_[1], last_[1], err_);
    if (!said()) return false;
    // A part starting at character 1 is the front of each string and needs no copy; neither does a
    // write of zero strings.
    if (first_[1] == 1 || count_[0] == 0) return true;
    // The pieces go after the array's strings, each to the front of an
    // entry of its own; the work array is not grown for them.
    const std::int64_t needed = std::int64_t{sizes_[0]} + count_[0];
    // Example: 10 strings, with strings 3 to 5 and characters 4 to 8 chosen, need 13 entries;
    // entries 11 to 13 then receive characters 4 to 8 of strings 3 to 5.
    if (needed > static_cast<std::int64_t>(wkchar_.count())) {
        room = false;
        // The message names capnam_ and the number of entries needed, clamped to int.
        return say("\\n Unfortunately, there is not enough room reserved in\\n%s",
                   "  memory to write these strings.") &&
               say2("  (To do so, you would need to increase the program parameter",
                    "\\n          '%s'\\b   to at least %i.)", capnam_.trimmed(), " ",
                    static_cast<int>(std::min<std::int64_t>(needed, 0x7fffffff)));
    }
    const int pieceLength = last_[1] - first_[1] + 1;
    for (int k = 0; k < count_[0]; ++k) {
        const ChView piece = wkchar_[at(first_[0] - 1 + k)].view().sub(at(first_[1] - 1), at(pieceLength));
        wkchar_[at(sizes_[0] + k)].assign(piece);
    }
    // PUTCV now starts at the first copied piece, which is entry 11 in the example.
    firstEntry_ = sizes_[0] + 1;
    return true;
}

void WritePart::noRoom() {
    // written is always left false; without recovery mode, the nonrecovery error is also raised
    // after the message.
    written_ = false;
    if (!say("\\n (Unable to write the data.)")) return;
    if (!recov_) raise(err_, NONRECOVERY_ERROR, ME);
}

bool WritePart::chooseMatrix() {
    for (;;) {
        bool some = true;
        if (!askYes("\\n Does the matrix to be written have at least\\n%s",
                    "  one row and at least one column ?   [Y/n]", some))
            return false;
        // A matrix without rows or columns has no range to choose from: it
        // is written empty, as it stands.
        if (some && (sizes_[0] < 1 || sizes_[1] < 1)) {
            // Negative sizes are written as 0; the first positions stay 1.
            count_[0] = std::max(sizes_[0], 0);
            count_[1] = std::max(sizes_[1], 0);
            return sayInts(" (Writing a matrix with %i rows and %i columns.)", "\\x", count_[0], count_[1]);
        }
        if (some) {
            if (!say("\\n Input FIRST and LAST ROWS to be written.")) return false;
            QVRNGE(1, sizes_[0], first_[0], last_[0], err_);
            if (!said() || !say("\\n Input FIRST and LAST COLUMNS to be written.")) return false;
            QVRNGE(1, sizes_[1], first_[1], last_[1], err_);
            if (!said()) return false;
            count_[0] = last_[0] - first_[0] + 1;
            count_[1] = last_[1] - first_[1] + 1;
            return sayInts("\\n (Writing rows %i to %i and", "\\x", first_[0], last_[0]) &&
                   sayInts("  columns %i to %i.)", "\\x", first_[1], last_[1]);
        }
        if (!say("\\n Input the numbers of rows and columns\\n%s", "  to be written. (One of these must be zero.)"))
            return false;
        QVMSZE(0, 0, count_[0], count_[1], err_);
        if (!said()) return false;
        // One zero count means an empty matrix of that shape, written from position 1.
        if (count_[0] == 0 || count_[1] == 0) {
            first_[0] = first_[1] = 1;
            return sayInts(" (Writing a matrix with %i rows and %i columns.)", "\\x", count_[0], count_[1]);
        }
        if (!say("\\n Unexpected input. Both numbers input are greater than\\n%s",
                 "  zero, yet you previously specified one was zero."))
            return false;
        // Two positive counts contradict the earlier answer. Without recovery mode this ends the
        // run with written false; otherwise the question starts over.
        if (!recov_) {
            if (say("\\n (Unable to write the data.)")) raise(err_, NONRECOVERY_ERROR, ME);
            written_ = false;
            return false;
        }
        if (!say(" Please enter the size information again.")) return false;
    }
}

bool WritePart::writeIt() {
    const int rows = sizes_[0], cols = sizes_[1];
    // An empty part of a matrix, declared or chosen, is written from entry 1 in the chosen shape,
    // since there is nothing to select. Otherwise PUTIS or PUTRS cut the chosen rows and columns
    // from the full rows by cols matrix.
    if (dataTypeOf(dattp_) == DataType::IntMatrix || dataTypeOf(dattp_) == DataType::RealMatrix) {
        const bool ints = dataTypeOf(dattp_) == DataType::IntMatrix;
        const bool empty = count_[0] < 1 || count_[1] < 1 || rows < 1 || cols < 1;
        if (ints && empty)
            PUTIV(newun_, header_, intar_, clampInt(intar_.size()), 1, count_[0], count_[1], lname_, err_);
        else if (ints)
            PUTIS(newun_, header_, intar_, rows, cols, first_[0], first_[1], count_[0], count_[1], lname_, err_);
        else if (empty)
            PUTRV(newun_, header_, wkreal_, clampInt(wkreal_.size()), 1, count_[0], count_[1], lname_, err_);
        else
            PUTRS(newun_, header_, wkreal_, rows, cols, first_[0], first_[1], count_[0], count_[1], lname_, err_);
    } else if (dataTypeOf(dattp_) == DataType::Strings) {
        // Writes count_[0] strings of count_[1] characters each, starting at firstEntry_.
        PUTCV(newun_, header_, wkchar_, clampInt(wkchar_.count()), firstEntry_, count_[0], count_[1], lname_, err_);
    } else {
        std::array<int, MAXDIM> declared{};
        // MAXDIM sizes are read here, so sizes must hold at least MAXDIM entries.
        std::copy_n(sizes_.begin(), MAXDIM, declared.begin());
        // Only real arrays reach this branch; PUT7R gets the declared sizes, the chosen first
        // positions and counts, and mmrlr_.
        PUT7R(newun_, header_, wkreal_, declared, first_, count_, lname_, mmrlr_, true, err_);
    }
    return said();
}

}  // namespace

void TVWRP(int newun, ChView header, ChView dattp, ChView lname, int lmdim, int nd, std::span<int> sizes,
           std::span<const int> intar, std::span<const float> wkreal, ChList wkchar, ChView capnam, bool& written,
           int mmrlr, ChRef err) {
    // The error text is reset first; the lmdim check may then set it and stop the call before any
    // dialogue.
    err.fill();
    if (!lmdimIsMaxdim(lmdim, err, ME)) return;
    WritePart(newun, header, dattp, lname, nd, sizes, intar, wkreal, wkchar, capnam, written, mmrlr, err).run();
}

}  // namespace zv
