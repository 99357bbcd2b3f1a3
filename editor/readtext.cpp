#include "editor/readtext.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "editor/arrayshape.h"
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
#include "textdata/amount.h"
#include "textdata/amountwrite.h"
#include "textdata/datadialog.h"
#include "textdata/valueread.h"

namespace zv {

namespace {

constexpr ChView NAME("TVRDF");

// Where the data come from: the terminal ('t') or a text file ('f') on the
// unit, which the caller may have open already.
struct TextSource {
    char rdmeth;
    int& unit;
    ChRef fileName;
    bool fileOpen;
};

// The array asked for: its type and sizes as the caller knows them, and
// whether to ask if all values are the same.
struct ArrayAsked {
    char asksam;
    ChRef dattp;
    bool knowsz;
    std::span<int> sizes;
    int& numdim;
};

// The start positions of the kinds in the work arrays.
struct WorkStarts {
    int intst, realst, charst;
};

// The defined sets that the argument list of a coefficient may name.
struct DefinedSets {
    int setdim, nsets;
    ChListView setNames;
    bool setsWanted;
};

// One read of TVRDF: the arguments and the steps, in the order they run.
class TextReader {
public:
    TextReader(ArrayMod& am, const TextSource& source, const ArrayAsked& array, const WorkStarts& starts,
               const DefinedSets& sets, TextLineFound& line)
        : am_(am), source_(source), asksam_(array.asksam), dattp_(array.dattp), knowsz_(array.knowsz),
          sizes_(array.sizes), numdim_(array.numdim), starts_(starts), sets_(sets), line_(line) {}

    // Runs the steps; read is true when the data were read.
    void run(bool& read, ChRef err);

private:
    enum class Step { Go, Refuse, Stop };

    bool checkCodes(ChRef err);
    Step openFile(ChRef err);
    Step readShape(ChRef err);
    Step checkShape(ChRef err);
    Step makeRoom(ChRef err);
    Step noRoom(ChRef err);
    Step stringLengthFits(ChRef err);
    Step askSame(ChRef err);
    Step readValues(ChRef err);
    Step readStrings(ChRef err);
    void echo(ChRef err);
    void refuse(ChRef err);
    void closeOwnFile(ChRef err);

    bool fromFile() const { return source_.rdmeth == 'f'; }
    int readUnit() const { return fromFile() ? source_.unit : 0; }
    std::int64_t product(int n) const;

    ArrayMod& am_;
    const TextSource source_;
    const char asksam_;
    ChRef dattp_;
    const bool knowsz_;
    std::span<int> sizes_;
    int& numdim_;
    const WorkStarts starts_;
    const DefinedSets sets_;
    TextLineFound& line_;

    bool recovery_ = true;
    char kind_ = ' ';
    bool openedHere_ = false;  // this call opened the text file
    Chars<3> order_;
    // The shape the values are read by: the sizes given (sizes to be read)
    // or the sizes other than 1 (known sizes).
    std::array<int, MAXDIM> shape_ = ALL_ONES;
    int shapeDims_ = 1;
    bool allSame_ = false;
};

std::int64_t TextReader::product(int n) const {
    return valueCount(sizes_.first(static_cast<std::size_t>(n)));
}

// The codes and their combination with knowsz.
bool TextReader::checkCodes(ChRef err) {
    if (source_.rdmeth != 't' && source_.rdmeth != 'f') {
        raise(err, "E-UNEXPECTED VALUE OF RDMETH", NAME);
        return false;
    }
    if (std::string_view("nsgrc").find(asksam_) == std::string_view::npos || asksam_ == '\0') {
        raise(err, "E-UNEXPECTED VALUE OF ASKSAM", NAME);
        return false;
    }
    const DataType type = dataTypeOf(dattp_);
    if (type == DataType::Bad) {
        raise(err, "E-UNEXPECTED VALUE OF DATTP", NAME);
        return false;
    }
    // WR (reals whose sizes are read) is real to the text data layer too.
    kind_ = type == DataType::AnyReal ? 'r' : kindLetter(type);
    const bool needKnown = isReal(type);
    const bool needUnknown = type == DataType::AnyReal || type == DataType::Unknown;
    if ((needKnown && !knowsz_) || (needUnknown && knowsz_)) {
        raise(err, "E-BAD DATTP AND KNOWSZ", NAME);
        return false;
    }
    return true;
}

// A text file that the caller has not opened is asked for here.
TextReader::Step TextReader::openFile(ChRef err) {
    if (!fromFile() || source_.fileOpen) return Step::Go;
    QVTO1("\\n FILE CONTAINING THE DATA\\n%s", " ------------------------", 0, err);
    if (passOn(err, NAME)) return Step::Stop;
    bool opened = false;
    OPFILE(source_.unit, "old", "formatted", source_.fileName, opened, err);
    if (passOn(err, NAME)) return Step::Stop;
    if (!opened) {
        QVTO("\\n (File not opened.)", err);
        if (passOn(err, NAME)) return Step::Stop;
        return Step::Refuse;
    }
    openedHere_ = true;
    return Step::Go;
}

// Sizes to be read: from the amount-of-data line or the terminal.
TextReader::Step TextReader::readShape(ChRef err) {
    if (numdim_ != 0) {
        raise(err, "E-NUMDIM not zero", NAME);
        return Step::Stop;
    }
    numdim_ = dataTypeOf(dattp_) == DataType::AnyReal ? MAXDIM : 2;
    std::fill(sizes_.begin(), sizes_.begin() + MAXDIM, 1);
    int given = 0;
    if (fromFile()) {
        Chars<1> type;
        int nothing = 0, ok = 0, hdrfound = 0, lnfound = 0, coeffound = 0;
        TXHMDF(source_.unit, sizes_, given, 0, type, order_, nothing, ok, hdrfound, line_.header, lnfound,
               line_.longName, sets_.setsWanted ? 1 : 0, coeffound, sets_.setdim, sets_.nsets, sets_.setNames,
               line_.coefName, line_.argNums, line_.argNames.list(), err);
        line_.eof = nothing != 0;
        line_.headerFound = hdrfound != 0;
        line_.longNameFound = lnfound != 0;
        line_.coefFound = coeffound != 0;
        if (passOn(err, NAME)) return Step::Stop;
        if (ok == 0 || line_.eof) return Step::Stop;
        kind_ = type[0];
        if (kind_ == 'r')
            dattp_ = dataTypeCode(sets_.setsWanted && line_.coefFound ? DataType::RealSets : DataType::Real);
        else if (kind_ == 'i')
            dattp_ = dataTypeCode(DataType::IntMatrix);
        else if (kind_ == 'c')
            dattp_ = dataTypeCode(DataType::Strings);
    } else {
        QVHMDT(ChView(&kind_, 1), given, sizes_, err);
        if (passOn(err, NAME)) return Step::Stop;
    }
    if (dataTypeOf(dattp_) == DataType::AnyReal) dattp_ = dataTypeCode(DataType::Real);
    numdim_ = given;
    shapeDims_ = std::max(given, 1);
    std::copy(sizes_.begin(), sizes_.begin() + MAXDIM, shape_.begin());
    return Step::Go;
}

// Known sizes are announced at the terminal or checked against the
// amount-of-data line of the file.
TextReader::Step TextReader::checkShape(ChRef err) {
    if (numdim_ < 1 || numdim_ > MAXDIM) {
        raise(err, "E-NUMDIM outside allowed range", NAME);
        return Step::Stop;
    }
    for (int i = 0; i < numdim_; ++i) {
        TSTLEI(0, sizes_[static_cast<std::size_t>(i)], "E 1 210", err);
        if (isErr(err)) {
            PERETM(NAME, err);
            return Step::Stop;
        }
    }
    // The last dimension that holds more than one position, or none (a size
    // of 0 is a dimension too: it must not turn into a size of 1).
    int last = 1;
    for (int i = numdim_; i >= 1; --i) {
        const int s = sizes_[static_cast<std::size_t>(i - 1)];
        if (s >= 2 || s == 0) {
            last = i;
            break;
        }
    }
    numdim_ = last;
    std::fill(sizes_.begin() + numdim_, sizes_.begin() + MAXDIM, 1);

    std::array<int, MAXDIM> rpos{};
    int readmode = 0, writemode = 0, terminal = 0, exact = 0, done = 0;
    TXPHMD("r", readUnit(), ChView(&kind_, 1), 1, 0, order_, " ", 0, 0, sizes_, readmode, writemode, terminal,
           shape_, shapeDims_, rpos, 0, exact, done, 0, "    ", " ", err);
    if (passOn(err, NAME)) return Step::Stop;
    return done == 0 ? Step::Stop : Step::Go;
}

// Room in the destination of the kind, and strings that fit the
// string work array.
TextReader::Step TextReader::makeRoom(ChRef err) {
    std::int64_t start = 0, count = 0;
    if (kind_ == 'i') {
        start = starts_.intst;
        count = static_cast<std::int64_t>(sizes_[0]) * sizes_[1];
    } else if (kind_ == 'r') {
        start = starts_.realst;
        count = product(numdim_);
    } else if (kind_ == 'c') {
        start = starts_.charst;
        count = sizes_[0];
    } else {
        raiseInternal(err, "E - Unexpected data type", NAME);
        return Step::Stop;
    }
    if (start <= 0) {
        raise(err, kind_ == 'i' ? ChView("E-Invalid intst") : kind_ == 'r' ? ChView("E-Invalid realst")
                                                                         : ChView("E-Invalid charst"),
              NAME);
        return Step::Stop;
    }

    bool fits = false;
    roomInWorkArray(am_, kind_, start, count, fits, err);
    if (passOn(err, NAME)) return Step::Stop;
    if (!fits) return noRoom(err);
    return kind_ == 'c' ? stringLengthFits(err) : Step::Go;
}

// No room for the values: said, with the sizes a file gave.
TextReader::Step TextReader::noRoom(ChRef err) {
    const ChView arrayWord = kind_ == 'i'   ? ChView("  integer array to read in all the data.")
                             : kind_ == 'r' ? ChView("  real array to read in all the data.")
                                            : ChView("  character array to read in all the data.");
    QVTO1("\\n Unfortunately, there is not enough room in the working\\n%s", arrayWord, 0, err);
    if (passOn(err, NAME)) return Step::Stop;
    if (!fromFile()) return Step::Refuse;
    if (kind_ == 'i') {
        QVTO2(" (The matrix on the file has %i rows and %i columns.)", "\\x", " ", " ", sizes_[0], sizes_[1], err);
    } else if (kind_ == 'r') {
        const std::string text = sizeString(numdim_, sizes_, err);
        if (passOn(err, NAME)) return Step::Stop;
        QVTO1("\\n  (The array on the file is of size %s.)", ChView(text), 0, err);
    } else {
        QVTO2(" (There are %i strings, each of length %i on the file.)", "\\x", " ", " ", sizes_[0], sizes_[1], err);
    }
    return passOn(err, NAME) ? Step::Stop : Step::Refuse;
}

// Strings no longer than those of the string work arrays, and of at least
// one character.
TextReader::Step TextReader::stringLengthFits(ChRef err) {
    if (sizes_[1] > WKCHAR_LENGTH) {
        QVTO1("\\n Unfortunately, the strings in the working character\\n%s",
              "  array are not long enough to read in the data.", 0, err);
        if (passOn(err, NAME)) return Step::Stop;
        QVTO2("   Each is only %i characters long,", "\\n    but each string on the file has %i characters.", " ",
              " ", WKCHAR_LENGTH, sizes_[1], err);
        return passOn(err, NAME) ? Step::Stop : Step::Refuse;
    }
    if (sizes_[1] < 1) {
        // The character array writer needs at least one character per
        // string: taking such strings in would only make the write fail
        // later and end the run.
        QVTO2("\\n Unfortunately, each string must be at least 1 character long,",
              "\\n    but the strings given have %i characters.", " ", " ", sizes_[1], 0, err);
        return passOn(err, NAME) ? Step::Stop : Step::Refuse;
    }
    return Step::Go;
}

// At the terminal: whether all values are the same and in
// which order the others come.
TextReader::Step TextReader::askSame(ChRef err) {
    if (fromFile()) return Step::Go;
    if (!knowsz_ || asksam_ == 'n') {
        QVTO("\\n Are all values the same [y/n]?", err);
        if (passOn(err, NAME)) return Step::Stop;
        Chars<1> answer;
        ANSCK(answer, "yn", err);
        if (passOn(err, NAME)) return Step::Stop;
        allSame_ = answer[0] == 'y';
    } else {
        allSame_ = asksam_ == 's';
    }
    if (kind_ != 'c' && !allSame_) {
        TXORTR(shapeDims_, order_, err);
        if (passOn(err, NAME)) return Step::Stop;
    }
    return Step::Go;
}

// The values, into the main work array (start 1) or the
// modifying-data array (start 2 or more), from its entry 1 on.
TextReader::Step TextReader::readValues(ChRef err) {
    int done = 1;
    if (kind_ == 'i') {
        const bool main = starts_.intst == 1;
        std::span<int> dest = main ? std::span<int>(am_.intar) : std::span<int>(am_.WKIMOD);
        const int dim = capacityArg(main ? am_.MMINT : am_.MMIMOD);
        if (allSame_) {
            QVTO1(" Please enter the integer value for %s", "all entries in the array: ", 0, err);
            if (passOn(err, NAME)) return Step::Stop;
            int v = 0;
            QVINNT(v, err);
            if (passOn(err, NAME)) return Step::Stop;
            std::fill_n(dest.begin(), product(2), v);
        } else {
            R2IVTX(readUnit(), dim, dest, 1, shapeDims_, sizes_[0], sizes_[1], order_, done, err);
            if (passOn(err, NAME)) return Step::Stop;
        }
    } else if (kind_ == 'r') {
        const bool main = starts_.realst == 1;
        std::span<float> dest = main ? std::span<float>(am_.WKREAL) : std::span<float>(am_.WKRMOD);
        const int dim = capacityArg(main ? am_.MMREAL : am_.MMRMOD);
        if (allSame_) {
            QVTO1(" Please enter the real value for %s", "all entries in the array: ", 0, err);
            if (passOn(err, NAME)) return Step::Stop;
            float v = 0.0f;
            QVINRL(v, err);
            if (passOn(err, NAME)) return Step::Stop;
            std::fill_n(dest.begin(), product(MAXDIM), v);
        } else {
            R7RVTX(readUnit(), order_, shape_, shapeDims_, dest, dim, 1, done, err);
            if (passOn(err, NAME)) return Step::Stop;
        }
    } else {
        return readStrings(err);
    }
    return done == 0 ? Step::Stop : Step::Go;
}

// Strings: one line of the file per string, or the dialogue.
TextReader::Step TextReader::readStrings(ChRef err) {
    ChList dest = starts_.charst == 1 ? am_.wkchar() : am_.wkcmod();
    const int count = sizes_[0];
    const std::size_t length = static_cast<std::size_t>(sizes_[1]);
    if (fromFile()) {
        std::string text;
        for (int k = 0; k < count; ++k) {
            const int iostat = plat::readLine(source_.unit, text);
            if (iostat != 0) {
                QVTO("\\n Error reading data from file.", err);
                if (passOn(err, NAME)) return Step::Stop;
                QVTO1("\\n  (IOSTAT value is %i.)", " ", iostat, err);
                if (passOn(err, NAME)) return Step::Stop;
                return Step::Refuse;
            }
            ChRef entry = dest[static_cast<std::size_t>(k)];
            entry.fill();
            ChRef piece = entry.sub(0, length);
            piece = ChView(text.data(), std::min(text.size(), length));
            int kept = 0;
            QVCMNT(piece, kept, err);
            if (passOn(err, NAME)) return Step::Stop;
        }
        return Step::Go;
    }
    if (allSame_) {
        QVTO1("\\n Please enter the character string %s", "for all entries in the array:", 0, err);
        if (passOn(err, NAME)) return Step::Stop;
        ChRef first = dest[0];
        first.fill();
        QVINCS(first.sub(0, length), err);
        if (passOn(err, NAME)) return Step::Stop;
        for (int k = 1; k < count; ++k) dest[static_cast<std::size_t>(k)] = first;
        return Step::Go;
    }
    for (int k = 0; k < count; ++k) {
        QVTO1("\\n Please enter character string number %i.", " ", k + 1, err);
        if (passOn(err, NAME)) return Step::Stop;
        ChRef entry = dest[static_cast<std::size_t>(k)];
        entry.fill();
        QVINCS(entry.sub(0, length), err);
        if (passOn(err, NAME)) return Step::Stop;
    }
    return Step::Go;
}

// What was typed at the terminal is summed up.
void TextReader::echo(ChRef err) {
    if (fromFile()) return;
    if (kind_ == 'i') {
        QVTO2("\\n (Read %i by %i integer matrix.)", "\\x", " ", " ", sizes_[0], sizes_[1], err);
    } else if (kind_ == 'r') {
        const std::string text = sizeString(numdim_, sizes_, err);
        if (passOn(err, NAME)) return;
        QVTO1("\\n (Read real matrix of size: %s.)", ChView(text), 0, err);
    } else {
        QVTO2("\\n (Read %i strings, each of length %i.)", "\\x", " ", " ", sizes_[0], sizes_[1], err);
    }
    passOn(err, NAME);
}

void TextReader::closeOwnFile(ChRef err) {
    if (!openedHere_) return;
    openedHere_ = false;
    CLSEQ(source_.unit, "keep", err);
}

// The refusal end: recovery mode returns with a blank error text.
void TextReader::refuse(ChRef err) {
    closeOwnFile(err);
    if (passOn(err, NAME)) return;
    if (recovery_) {
        QVTO("\\n (Data not read.)", err);
        passOn(err, NAME);
        return;
    }
    raise(err, NONRECOVERY_ERROR, NAME);
}

void TextReader::run(bool& read, ChRef err) {
    read = false;
    QVREC(recovery_, err);
    if (passOn(err, NAME)) return;
    if (!checkCodes(err)) return;

    Step step = openFile(err);
    if (step == Step::Go) step = knowsz_ ? checkShape(err) : readShape(err);
    if (step == Step::Go) step = makeRoom(err);
    if (step == Step::Go && !fromFile()) {
        // An array with no entries typed at the terminal is complete as it
        // stands: there is nothing to ask for.
        for (int i = 0; i < shapeDims_; ++i)
            if (shape_[static_cast<std::size_t>(i)] == 0) {
                read = true;
                return;
            }
    }
    if (step == Step::Go) step = askSame(err);
    if (step == Step::Go) step = readValues(err);

    if (isErr(err)) {
        // A file opened here is closed on every error path.
        ErrText closing;
        closeOwnFile(closing);
        return;
    }
    if (step == Step::Refuse) {
        refuse(err);
        return;
    }
    if (step == Step::Stop) return;
    closeOwnFile(err);
    if (passOn(err, NAME)) return;
    echo(err);
    if (isErr(err)) return;
    read = true;
}

}  // namespace

void TVRDF(ArrayMod& am, char rdmeth, char asksam, ChRef dattp, bool knowsz, int& unit, ChRef fileName,
           bool fileOpen, std::span<int> sizes, int& numdim, int lmdim, int intst, int realst, int charst, bool& read,
           TextLineFound& line, int setdim, int nsets, ChListView setNames, bool setsWanted, ChRef err) {
    read = false;
    if (lmdim != MAXDIM || sizes.size() < static_cast<std::size_t>(MAXDIM)) {
        raiseInternal(err, "E-Mismatch in MAXDIM and LMDIM parameter values", NAME);
        return;
    }
    TextReader reader(am, {rdmeth, unit, fileName, fileOpen}, {asksam, dattp, knowsz, sizes, numdim},
                      {intst, realst, charst}, {setdim, nsets, setNames, setsWanted}, line);
    reader.run(read, err);
}

}  // namespace zv
