/*
 * Carries out one TVMFEW call: it checks the arguments and that the array fits its work array,
 * picks the terminal or a text file, then repeats readEntry, change and afterChange until a step
 * other than Go comes back, and ends according to that step. In one-entry mode (smod 'o')
 * afterChange ends the list after the first change. opened_ records whether a file on extun_ was
 * opened here, so that every way out closes it. made_ counts the changes made, lines_ counts the
 * lines shown since the last pause, and display_ and pauses_ follow the user's answers at pauses.
 */
#include "editor/modifyfew.h"

#include <array>
#include <cstdint>
#include <string>

#include "editor/arrayshape.h"
#include "editor/talk.h"
#include "platform/units.h"
#include "runctl/datatype.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/fileopen.h"
#include "runctl/fileops.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/maxdim.h"
#include "runctl/numinput.h"
#include "runctl/numtext.h"
#include "runctl/runstate.h"
#include "runctl/sizedialog.h"
#include "textdata/freeread.h"

namespace zv {

namespace {

// The routine name given to Talk and to every raise, so traces and errors name TVMFEW.
constexpr ChView ME = "TVMFEW";

// The status shown for an item of a list file that is not an integer: the
// free-format reader does not tell a bad item from a failed read.
constexpr int BAD_ITEM_IOSTAT = 1;

// What became of one step of the list.
enum class Step {
    Go,     // an entry was read (or changed): go on
    End,    // the list ended normally
    Stop,   // a problem in the text file: stop the list
    Abort,  // a real entry from the file that could not be used
    Error,  // err holds an error (the trace is written)
};

// Talk is built on err_ and ME; its say and say2 write messages, and said() is false once err_
// holds an error, which the callers here turn into Step::Error.
class FewEntries : private Talk {
public:
    // few_ is derived from smod; smod_ is kept only so that argumentsOk can refuse letters other
    // than 'o' and 'f'.
    FewEntries(char tmod, char smod, std::span<int> intar, std::span<float> wkreal, ChList wkchar, int nd,
               std::span<const int> sizes, ChView dattp, int firstChar, int lastChar, int extun, ChRef extnam,
               ChRef err)
        : Talk(err, ME),
          tmod_(tmod),
          few_(smod == 'f'),
          smod_(smod),
          intar_(intar),
          wkreal_(wkreal),
          wkchar_(wkchar),
          nd_(nd),
          sizes_(sizes),
          dattp_(dattp),
          firstChar_(firstChar),
          lastChar_(lastChar),
          extun_(extun),
          extnam_(extnam) {}

    void run();

private:
    bool argumentsOk();
    bool arrayFits();
    Step chooseSource();
    bool instructions();
    // Both readers fill pos_ and, for numbers, intValue_ or realValue_ before change() uses them.
    Step readEntry() { return fromFile_ ? readFromFile() : readFromTerminal(); }
    Step readFromTerminal();
    Step readIntsTerminal();
    Step readRealTerminal();
    bool readRealEntry(int unit, ChView mode, int& status);
    Step readStringTerminal();
    Step readFromFile();
    Step readNumbers(std::span<int> v);
    Step readIntsFile();
    Step readRealFile();
    Step readStringFile();
    Step change();
    Step changeInt();
    Step changeReal();
    Step changeString();
    Step afterChange();
    void stopOnError();
    void finish();
    void refuse();
    void closeFile();
    bool sizeText(ChRef text, int& len);

    char tmod_;
    bool few_;
    char smod_;
    std::span<int> intar_;
    std::span<float> wkreal_;
    ChList wkchar_;
    int nd_;
    std::span<const int> sizes_;
    ChView dattp_;
    int firstChar_, lastChar_;
    int extun_;
    ChRef extnam_;

    char kind_ = ' ';  // 'i' integer matrix, 'r' real array, 'c' strings
    // Replaced in run() by QVREC; when false, the first bad input ends the call with an error
    // instead of a retry or a warning.
    bool recov_ = true;
    // Set once by QVSCON and never changed; pauses_ starts from it but a pause answer can turn
    // pauses_ off.
    bool runPauses_ = false;
    bool pauses_ = false;
    // Turned off by the answer 's' at a pause, or after the third change from a file when run
    // pauses are off.
    bool display_ = true;
    bool fromFile_ = false;
    bool opened_ = false;
    int made_ = 0;
    // Lines shown since the last pause: 3 per number change and 5 per string change from a file,
    // so four integer changes (12 lines) bring a pause.
    int lines_ = 0;
    // Set by stopOnError so that finish leaves the W- text in err_.
    bool warned_ = false;

    // The entry read: row and column (2I), position (reals) or string
    // number (1C), with its modifying value.
    std::array<int, MAXDIM> pos_{};
    int intValue_ = 0;
    float realValue_ = 0.0f;
};

// QVREC and QVSCON come first because retry, refusal and pausing all depend on their answers.
void FewEntries::run() {
    QVREC(recov_, err_);
    if (!said()) return;
    QVSCON(runPauses_, err_);
    if (!said()) return;
    pauses_ = runPauses_;
    // arrayFits relies on kind_, which argumentsOk sets, so the order of these two checks matters.
    if (!argumentsOk() || !arrayFits()) return;

    Step s = chooseSource();
    // An error while the source is chosen; closeFile does nothing unless OPFILE had opened the
    // file.
    if (s == Step::Error) return closeFile();
    // In recovery mode an unopened file ends the call normally with no changes made; otherwise
    // refuse() raises the non-recovery error.
    if (s == Step::Stop) {  // the file was not opened
        if (!recov_) return refuse();
        return finish();
    }
    // Only the terminal list gets these instructions once; one-entry mode and file lists prompt,
    // or stay silent, for each entry.
    if (!fromFile_ && few_ && !instructions()) return;
    for (;;) {
        s = readEntry();
        if (s == Step::Go) s = change();
        if (s == Step::Go) s = afterChange();
        if (s == Step::Go) continue;
        break;
    }
    switch (s) {
        case Step::End:
            if (few_ && !say("\\n (Modification finished.)")) return closeFile();
            if (!say("\\n (Modification done as requested.)")) return closeFile();
            return finish();
        // Stop comes only from reading the file (a bad item, a value out of range or a failed
        // line), so it is reported as modifications left undone.
        case Step::Stop:
            return stopOnError();
        // Abort comes from readRealFile when the reader returns status 2.
        case Step::Abort:
            if (!say("\\n (Aborting modification due to an error.)")) return closeFile();
            return finish();
        default:
            return closeFile();
    }
}

// kind_ is 'i', 'r' or 'c' from the data type code, and ' ' for any other code.
bool FewEntries::argumentsOk() {
    if (tmod_ != 'r' && tmod_ != 's') {
        raise(err_, "E-UNEXPECTED VALUE OF TMOD", ME);
        return false;
    }
    if (smod_ != 'o' && smod_ != 'f') {
        raise(err_, "E-UNEXPECTED VALUE OF SMOD", ME);
        return false;
    }
    kind_ = kindLetter(dataTypeOf(dattp_));
    if (kind_ == ' ') {
        raise(err_, "E-UNEXPECTED VALUE OF DATTP", ME);
        return false;
    }
    // Strings can only be replaced: tmod 's' with "1C" is refused.
    if (kind_ == 'c' && tmod_ != 'r') {
        raise(err_, "E-UNEXPECTED COMBINATION OF DATTP AND TMOD", ME);
        return false;
    }
    return true;
}

// The array must have entries and lie within its work array: every position
// the user names is checked against the sizes, so the sizes must not promise
// more than the work array holds.
bool FewEntries::arrayFits() {
    // sizes_ must hold at least MAXDIM values, and every one of them must be at least 1, including
    // those beyond nd_.
    bool ok = nd_ >= 1 && nd_ <= MAXDIM && sizes_.size() >= static_cast<std::size_t>(MAXDIM);
    for (int d = 0; ok && d < MAXDIM; ++d) ok = sizes_[at(d)] >= 1;
    if (ok) {
        // Reals are counted over all MAXDIM sizes, integers over nd_; for example a 3 by 4 integer
        // matrix needs at least 12 entries in intar_.
        const std::int64_t total = entryCount(sizes_, kind_ == 'r' ? MAXDIM : nd_);
        // For strings, sizes_[0] strings of length sizes_[1] must fit wkchar_, and
        // firstChar..lastChar must lie inside 1..sizes_[1].
        if (kind_ == 'i')
            ok = total <= static_cast<std::int64_t>(intar_.size());
        else if (kind_ == 'r')
            ok = total <= static_cast<std::int64_t>(wkreal_.size());
        else
            ok = sizes_[0] <= static_cast<std::int64_t>(wkchar_.count()) &&
                 sizes_[1] <= static_cast<std::int64_t>(wkchar_.entryLength()) && firstChar_ >= 1 &&
                 firstChar_ <= lastChar_ && lastChar_ <= sizes_[1];
    }
    if (!ok) raiseInternal(err_, "E-Array in memory does not fit its work array", ME);
    return ok;
}

// In one-entry mode nothing is asked and fromFile_ stays false, so the single entry always comes
// from the terminal.
Step FewEntries::chooseSource() {
    if (few_) {
        if (!say("\\n Is the data to be entered from terminal   [t]\\n%s", "  or read from a file     [f]   ?"))
            return Step::Error;
        Chars<1> answer;
        ANSCK(answer, "tf", err_);
        if (!said()) return Step::Error;
        fromFile_ = answer[0] == 'f';
    }
    if (!fromFile_) return Step::Go;
    if (!say("\\n FILE CONTAINING THE DATA\\n%s", " ------------------------")) return Step::Error;
    // The name typed is left in extnam_, and opened_ tells every ending to close the unit with
    // "keep".
    OPFILE(extun_, "old", "formatted", extnam_, opened_, err_);
    if (!said()) return Step::Error;
    if (opened_) return Step::Go;
    if (!say("\\n (File not opened.)")) return Step::Error;
    return Step::Stop;
}

// QVCXSZ writes the size text into text and its used length into len; a copy of nd_ is passed.
bool FewEntries::sizeText(ChRef text, int& len) {
    int nd = nd_;
    QVCXSZ(nd, sizes_, text, len, err_);
    return said();
}

// Each kind has its own way of ending the list: 0 0 0 for integers, 0 for strings, the word 'END'
// for reals.
bool FewEntries::instructions() {
    if (kind_ == 'i')
        return say2("\\n Input the modifying entries one at a time.",
                    "\\n  Input row, column and value, each time.\\n%s", "   To finish, input     0  0  0", " ");
    if (kind_ == 'c')
        return say2("\\n Input the numbers of the strings to be ", "modified one at a time.\\n%s",
                    "  To finish, input    0", " ");
    Chars<40> text;
    int len = 0;
    return sizeText(text, len) &&
           say2(" The array has size %s so %s you will need to input",
                "\\n --> %i integers (specifying the array position) and", text.sub(0, at(len)), "for each entry",
                nd_) &&
           say2(" --> 1 real   (giving the value at this position).", "\\n To finish, input the word 'END'\\n\\n%s",
                " Input the modifying entries one at a time.", " ");
}

// --- reading one entry --------------------------------------------------------

Step FewEntries::readFromTerminal() {
    if (kind_ == 'i') return readIntsTerminal();
    if (kind_ == 'r') return readRealTerminal();
    return readStringTerminal();
}

// The lower bounds 0 of a list only let a first 0 end it: a column 0 beside
// a row that is not 0 names no entry and is refused as the range check
// refuses any other position outside the matrix.
Step FewEntries::readIntsTerminal() {
    const int rows = sizes_[0], cols = sizes_[1];
    // A lower bound of 0 is allowed only in list mode, so that a row 0 can end the list.
    const int low = few_ ? 0 : 1;
    if (!say(few_ ? ChView("\\n Input row, column and modifying value.  (0  0  0 to stop)")
                  : ChView("\\n Please input row, column and modifying value.")))
        return Step::Error;
    for (;;) {
        QVSPIE(low, low, rows, cols, pos_[0], pos_[1], intValue_, err_);
        if (!said()) return Step::Error;
        // A row 0 ends the list whatever column and value came with it.
        if (few_ && pos_[0] == 0) return Step::End;
        // Column and row are already within low..rows and low..cols here, so a column 0 can appear
        // only when low is 0.
        if (pos_[1] >= 1) return Step::Go;
        if (!say2("\\n Your second input %i is lower than expected.", "\\n  It must be at least %i.", " ", " ", pos_[1],
                  1))
            return Step::Error;
        if (!recov_) {
            raise(err_, NONRECOVERY_ERROR, ME);
            return Step::Error;
        }
        // After this message QVSPIE is called again for the whole triple.
        if (!say2("\\n Please input row, column and value again.", "\\n   (Row between %i and %i.)", " ", " ", 0,
                  rows) ||
            !say2("   (Column between %i and %i.)", "\\x", " ", " ", 1, cols))
            return Step::Error;
    }
}

Step FewEntries::readRealTerminal() {
    if (few_) {
        if (!say(" Please input the %i position integers %s", "and modifying value. ('END' to stop)", nd_))
            return Step::Error;
    } else {
        Chars<40> text;
        int len = 0;
        if (!sizeText(text, len) ||
            !say2(" The array has size %s so you will need to input",
                  "\\n --> %i integers (specifying the array position) and", text.sub(0, at(len)), " ", nd_) ||
            !say(" --> 1 real   (giving the value at this position)."))
            return Step::Error;
    }
    int status = 0;
    // Unit 0 is the terminal; the mode passed is "f" in list mode and "o" otherwise, and status 1
    // means the list ended.
    if (!readRealEntry(0, few_ ? ChView("f") : ChView("o"), status)) return Step::Error;
    return status == 1 ? Step::End : Step::Go;
}

// The position and value of a real entry from the terminal (unit 0) or the
// list file.  Lower bounds 1: a first item 0 still ends a list, and a 0 in
// a later place is refused as out of range.
bool FewEntries::readRealEntry(int unit, ChView mode, int& status) {
    // Dimensions beyond nd_ keep the bounds 1..1; for example nd 2 with sizes 3 and 5 gives high
    // {3, 5, 1, ...}.
    std::array<int, MAXDIM> low{}, high{};
    low.fill(1);
    high.fill(1);
    for (int d = 0; d < nd_; ++d) high[at(d)] = sizes_[at(d)];
    realValue_ = 0.0f;
    QVSP7R(unit, false, MAXDIM, nd_, low, high, pos_, realValue_, status, mode, err_);
    return said();
}

Step FewEntries::readStringTerminal() {
    const int n = sizes_[0];
    if (few_) {
        if (!say("\\n Input the number of the string to be modified.   %s", "(0 to stop)")) return Step::Error;
    } else if (!say("\\n Please input the number of the string to be modified.")) {
        return Step::Error;
    }
    // In one-entry mode the bounds start at 1, so 0 cannot be given and End is never returned.
    QVBET(few_ ? 0 : 1, n, pos_[0], err_);
    if (!said()) return Step::Error;
    return pos_[0] == 0 ? Step::End : Step::Go;
}

Step FewEntries::readFromFile() {
    if (kind_ == 'i') return readIntsFile();
    if (kind_ == 'r') return readRealFile();
    return readStringFile();
}

// The integers of one entry of a list file, in free format from its next
// line on: the end of the file ends the list, an item that is not an
// integer stops it.
Step FewEntries::readNumbers(std::span<int> v) {
    const auto r = textdata::freeReadInts(extun_, v, 0, v.size(), 1);
    // The end of the file is a normal end of the list, the same as a terminating 0.
    if (r == textdata::FreeRead::End) return Step::End;
    if (r == textdata::FreeRead::Ok) return Step::Go;
    // The reader gives no real status, so BAD_ITEM_IOSTAT is shown in its place.
    if (!say2("\\n Error reading input from file.", "\\n  (IOSTAT value is %i.)", " ", " ", BAD_ITEM_IOSTAT))
        return Step::Error;
    return Step::Stop;
}

Step FewEntries::readIntsFile() {
    const int rows = sizes_[0], cols = sizes_[1];
    std::array<int, 3> v{};
    if (const Step s = readNumbers(v); s != Step::Go) return s;
    // Every entry of an integer list is three integers: row, column and value.
    pos_[0] = v[0];
    pos_[1] = v[1];
    intValue_ = v[2];
    // A row 0 ends the list before the column is checked.
    if (pos_[0] == 0) return Step::End;
    // A position out of range stops the whole list rather than skipping the entry, so stopOnError
    // either warns or refuses.
    if (pos_[0] < 1 || pos_[0] > rows) {
        if (!say("\\n  The number of rows read is not%s", " in the expected range.") ||
            !say(" Number read is %i.", " ", pos_[0]) || !say(" There are only %i rows.", " ", rows))
            return Step::Error;
        return Step::Stop;
    }
    if (pos_[1] < 1 || pos_[1] > cols) {
        if (!say2("\\n The number of columns number read is not in %s",
                  "\\n Number read is %i but there are only %i columns.", "the expected range.", " ", pos_[1], cols))
            return Step::Error;
        return Step::Stop;
    }
    return Step::Go;
}

Step FewEntries::readRealFile() {
    int status = 0;
    if (!readRealEntry(extun_, "f", status)) return Step::Error;
    if (status == 1) return Step::End;
    if (status == 2) return Step::Abort;
    return Step::Go;
}

Step FewEntries::readStringFile() {
    const int n = sizes_[0];
    std::array<int, 1> v{};
    if (const Step s = readNumbers(v); s != Step::Go) return s;
    pos_[0] = v[0];
    if (pos_[0] == 0) return Step::End;
    if (pos_[0] < 1 || pos_[0] > n) {
        if (!say("\\n String number read is not in the expected range.") || !say(" Number read is %i.", " ", pos_[0]) ||
            !say(" There are only %i strings.", " ", n))
            return Step::Error;
        return Step::Stop;
    }
    return Step::Go;
}

// --- changing it ----------------------------------------------------------------

Step FewEntries::change() {
    // made_ counts only the changes that succeeded, and it is the count reported at every ending.
    const Step s = kind_ == 'i' ? changeInt() : kind_ == 'r' ? changeReal() : changeString();
    if (s == Step::Go) ++made_;
    return s;
}

Step FewEntries::changeInt() {
    // Column-major storage: with 3 rows, row 2 and column 4 give (4-1)*3 + (2-1) = 10; the product
    // is taken in 64 bits.
    const std::int64_t idx = std::int64_t{pos_[1] - 1} * sizes_[0] + (pos_[0] - 1);
    int& e = intar_[at(idx)];
    const int before = e;
    // Scaling multiplies the old entry by the value read, through wrapProduct.
    e = tmod_ == 'r' ? intValue_ : wrapProduct(intValue_, before);
    // With display off the change is made but neither shown nor counted in lines_.
    if (!display_) return Step::Go;
    if (!say2("\\n (Entry in row %i and column %i", "\\x", " ", " ", pos_[0], pos_[1]) ||
        !say2("  changed from %i to %i.)", "\\x", " ", " ", before, e))
        return Step::Error;
    lines_ += 3;
    return Step::Go;
}

Step FewEntries::changeReal() {
    // entryOffset gives the place of pos_ in the work array from the sizes over nd_ dimensions.
    float& e = wkreal_[at(entryOffset(sizes_, pos_, nd_))];
    const float before = e;
    e = tmod_ == 'r' ? realValue_ : realValue_ * before;
    if (!display_) return Step::Go;
    // Counts of 1 in every dimension make QVCPSZ describe a single position rather than a block.
    std::array<int, MAXDIM> ones{};
    ones.fill(1);
    Chars<40> text;
    int len = 0;
    QVCPSZ(nd_, pos_, ones, text, len, err_);
    if (!said()) return Step::Error;
    QVTOG("t", 0, "\\n --> Entry in array position %s", "\\n     changed from %r to %r.", "\\x", text.sub(0, at(len)),
          " ", " ", 0, 0, before, e, err_);
    if (!said()) return Step::Error;
    lines_ += 3;
    return Step::Go;
}

Step FewEntries::changeString() {
    const int number = pos_[0];
    // whole is the string cut to sizes_[1] characters; part is firstChar..lastChar of it, for
    // example 3..5 gives sub(2, 3).
    const ChRef whole = wkchar_[at(number - 1)].sub(0, at(sizes_[1]));
    ChRef part = whole.sub(at(firstChar_ - 1), at(lastChar_ - firstChar_ + 1));
    const bool all = firstChar_ == 1 && lastChar_ == sizes_[1];
    // From the terminal the new text is read straight into part, and the string is shown
    // afterwards whatever display_ is.
    if (!fromFile_) {
        const bool asked = all ? say2(" Please input the string to replace string number %i.",
                                      "\\n  (At present this string is\\b '%s'.)", whole, " ", number)
                               : say2(" Please input the string to replace the %s string number %i.",
                                      "\\n  (At present this string is\\b '%s'.)", "relevant part of", part, number);
        if (!asked) return Step::Error;
        QVINCS(part, err_);
        if (!said()) return Step::Error;
        if (!say("\\n (New string number %i is\\b '%s'.)", whole, number)) return Step::Error;
        return Step::Go;
    }
    if (display_) {
        const bool told = all ? say("\\n (Replacing string number %i which is currently:\\n '%s')", whole, number)
                              : say2("\\n (Replacing the relevant part of string number %i which",
                                     "\\n  is currently:\\b '%s')", part, " ", number);
        if (!told) return Step::Error;
    }
    // From a file each string to replace takes the next whole line; a read status other than 0
    // stops the list.
    std::string line;
    const int ios = plat::readLine(extun_, line);
    if (ios != 0) {
        if (!say2("\\n Error reading character string from file.", "\\n  (IOSTAT value is %i.)", " ", " ", ios))
            return Step::Error;
        return Step::Stop;
    }
    part.assign(ChView(line));
    if (display_) {
        if (!say("\\n (New string number %i is\\b '%s'.)", whole, number)) return Step::Error;
        // Only file changes add to lines_, so terminal string changes never bring a pause.
        lines_ += 5;
    }
    return Step::Go;
}

Step FewEntries::afterChange() {
    // From a file without run pauses the first three changes are shown, then a single "(and so
    // on)" after the fourth, and no more.
    if (fromFile_ && !runPauses_) {
        if (made_ == 3) display_ = false;
        if (made_ == 4 && !say("\\n        (and so on)")) return Step::Error;
    }
    // One-entry mode ends after the first change.
    if (!few_) return Step::End;
    // pauses_ is true only when run pauses were on, so the made_ rule above and these pauses never
    // both apply.
    if (fromFile_ && pauses_ && lines_ > 11) {
        if (!say2("\\n\\n      --->      Carriage_Return to continue", "      ---> (or   n   and Return for NO more %s",
                  "pauses this modification)", " ") ||
            !say("%s---> (or   s   and Return to SUPPRESS display of changes)", "      "))
            return Step::Error;
        Chars<1> answer;
        QVPAUS(answer, err_);
        if (!said()) return Step::Error;
        if (answer[0] == 'n' || answer[0] == 'N') pauses_ = false;
        if (answer[0] == 's' || answer[0] == 'S') display_ = false;
        // The count starts again after each pause.
        lines_ = 0;
    }
    return Step::Go;
}

// --- endings ----------------------------------------------------------------------

void FewEntries::stopOnError() {
    // In recovery mode a file list that stops early is only a warning: the changes already made
    // stay.
    if (!recov_) return refuse();
    if (!say("\\n  \\%\\%WARNING. Some of the modifications\\n%s", "   on the file have not been done.") ||
        !say2("   Number of modifications made is %i.", "\\n    Not attempting any more modifications from this file.",
              " ", " ", made_) ||
        !say("    END OF WARNING    *****"))
        return closeFile();
    int one = 1;
    // QVWCNT counts one more warning.
    QVWCNT("in", one);
    warned_ = true;
    finish();
}

// The file is closed first; if that fails the error stays in err_ and nothing more is done.
void FewEntries::finish() {
    if (opened_) {
        opened_ = false;
        CLSEQ(extun_, "keep", err_);
        if (!said()) return;
    }
    if (few_ && !say("\\n   (Number of modifications made is %i.)", " ", made_)) return;
    if (fromFile_ && runPauses_) {
        if (!say("\\n\\n      --->      Carriage_Return to continue")) return;
        Chars<1> answer;
        QVPAUS(answer, err_);
        if (!said()) return;
    }
    // Set last, so the W- text is left only when nothing after the warning failed.
    if (warned_) err_ = ChView("W-Some of the modifications have not been done");
}

void FewEntries::refuse() {
    if (few_ && !say("\\n   (Number of modifications made is %i.)", " ", made_)) return closeFile();
    raise(err_, "E-INVALID INPUT IN NONRECOVERY MODE", ME);
    closeFile();
}

// On every way out with an error: a file opened here is closed, keeping the
// error text that is already there.
void FewEntries::closeFile() {
    if (!opened_) return;
    opened_ = false;
    // The close gets its own error text, so an error from closing never replaces the one already
    // in err_.
    ErrText closing;
    CLSEQ(extun_, "keep", closing);
}

}  // namespace

// err is filled before anything else, and lmdimIsMaxdim must accept lmdim before a FewEntries is
// built.
void TVMFEW(char tmod, char smod, std::span<int> intar, std::span<float> wkreal, ChList wkchar, int lmdim, int nd,
            std::span<const int> sizes, ChView dattp, int firstChar, int lastChar, int extun, ChRef extnam, ChRef err) {
    err.fill();
    if (!lmdimIsMaxdim(lmdim, err, ME)) return;
    FewEntries(tmod, smod, intar, wkreal, wkchar, nd, sizes, dattp, firstChar, lastChar, extun, extnam, err).run();
}

}  // namespace zv
