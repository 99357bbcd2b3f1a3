/*
 * Runs a dialogue that changes the one array held in memory: an integer matrix, a real array of up
 * to MAXDIM dimensions, or a list of strings. TVMA checks the dimension limit and hands a Modify
 * object to run, which repeats pass while a pass ends in Restart. Each pass checks the array, asks
 * what to change and which part, and sends one-entry or few-entry changes to TVMFEW. For the other
 * changes a pass selects a block and records values for the report. It then asks the shape of the
 * modifying data, allocates it in ArrayMod, reads it, applies it and reports the first and last
 * changes. Talk's say and said carry every error in err_.
 */
#include "editor/modify.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/arrayshape.h"
#include "editor/choicetable.h"
#include "editor/modifyfew.h"
#include "editor/readheader.h"
#include "editor/readtext.h"
#include "editor/talk.h"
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

namespace zv {

namespace {

// The routine name given to every error raised, passed on or traced from this code.
constexpr ChView ME = "TVMA";
constexpr int REPORT_RUN = 5;       // values shown at each end of a changed real part
constexpr int REPORT_VECTOR = 100;  // room for the values before (and after) the change

using Dims = std::array<int, MAXDIM>;

// One menu: its title, the underline and choice lines of full prompts, the
// one-line brief prompt (a message of two texts and two strings) and the
// letters allowed.
struct Menu {
    // The heading, shown on its own line in both the full and the brief prompt.
    ChView title;
    ChView underline;
    std::array<Choice, 4> choices;
    // How many of the four choice slots are used; only that many go to writeChoiceTable.
    std::size_t nchoices;
    // The brief prompt, used when full prompts are off; say2 gets the first two as format texts
    // and the last two as their strings.
    ChView brief1, brief2, briefS1, briefS2;
    // The only letters ANSCK accepts; the first letter of the answer becomes the caller's choice.
    ChView allowed;
};

// clang-format off
constexpr Menu KIND_OF_CHANGE{
    "\\n      TYPE OF MODIFICATION", "      --------------------",
    {{{'r', "REPLACE some parts of the data"}, {'s', "SCALE some parts of the data"}}}, 2,
    "  r(eplace),     s(cale)   :", "\\x", " ", " ", "rs"};
constexpr Menu PART_OF_MATRIX{
    "\\n      TYPE OF SUBMATRIX TO BE MODIFIED", "      --------------------------------",
    {{{'w', "WHOLE matrix"}, {'s', "a rectangular SUBMATRIX"},
     {'o', "ONE entry of the matrix"}, {'f', "a FEW entries"}}}, 4,
    "\\n  w(hole),  s(submatrix), o(ne entry), f(ew entries)  :", "\\x", " ", " ", "wsof"};
constexpr Menu PART_OF_LIST{
    "\\n      PART OF LIST TO BE MODIFIED", "      ---------------------------",
    {{{'w', "WHOLE list"}, {'s', "SEVERAL consecutive strings"},
     {'o', "ONE string"}, {'f', "a FEW strings"}}}, 4,
    "\\n w(hole),  s(everal),  o(ne string),  f(ew strings)  :", "\\x", " ", " ", "wsof"};
constexpr Menu PART_OF_STRING{
    "\\n    PART OF EACH SUCH STRING TO BE REPLACED", "    ---------------------------------------",
    {{{'a', "ALL characters in the string"}, {'s', "only SOME characters in the string"}}}, 2,
    "\\n  a(ll characters),  s(ome characters)  :", "\\x", " ", " ", "as"};
// The shapes set the modifying matrix sizes: for a 3x4 block, s needs 1x1, r needs 3x1, c needs
// 1x4 and g needs 3x4.
constexpr Menu INTEGER_SHAPE{
    "\\n      TYPE OF MATRIX USED FOR THE MODIFICATION", "      ----------------------------------------",
    {{{'s', "All entries the SAME"}, {'r', "All ROWS constant"},
     {'c', "All COLUMNS constant"}, {'g', "A GENERAL matrix"}}}, 4,
    "\\n%s%s", "\\x", "s (all entries SAME),  r(ows constant),", "  c(olumns constant),  g(eneral)  :", "srcg"};
constexpr Menu REAL_SHAPE{
    "\\n      TYPE OF MATRIX USED FOR THE MODIFICATION", "      ----------------------------------------",
    {{{'s', "All entries the SAME"}, {'g', "A GENERAL matrix"}}}, 2,
    "\\ns (all entries SAME),  g(eneral)  :", "\\x", " ", " ", "sg"};
constexpr Menu LIST_SHAPE{
    "\\n       TYPE OF LIST USED FOR THE MODIFICATION", "       --------------------------------------",
    {{{'s', "All strings the SAME"}, {'g', "A GENERAL list"}}}, 2,
    "\\n s (all strings SAME),  g(eneral list)  :", "\\x", " ", " ", "sg"};
// Offered only when the old header array file is open (oldopn_); without it the o choice is
// dropped.
constexpr Menu SOURCE_WITH_OLD{
    "\\n     METHOD OF SPECIFYING MODIFYING DATA", "     -----------------------------------",
    {{{'t', "From the TERMINAL"}, {'f', "From a FORMATTED file"},
     {'o', "From the OLD Header Array file"}, {'h', "From another HEADER Array file"}}}, 4,
    "\\n%s", "\\x", " t(erminal),  f(ormatted),  o(ld),  h (another Header file)  :", " ", "tfoh"};
constexpr Menu SOURCE_WITHOUT_OLD{
    "\\n     METHOD OF SPECIFYING MODIFYING DATA", "     -----------------------------------",
    {{{'t', "From the TERMINAL"}, {'f', "From a FORMATTED file"},
     {'h', "From a HEADER Array file"}}}, 3,
    "\\n t(erminal),  f(ormatted),  h (a Header Array file)  :", "\\x", " ", " ", "tfh"};
// clang-format on

// The modifying-data arrays exist for one modification: freed on every way
// out of it.
class ModifyingData {
public:
    // Holds a reference to the work arrays only; the vectors stay members of ArrayMod.
    explicit ModifyingData(ArrayMod& am) : am_(am) {}
    // Swapping with an empty vector releases the storage as well as the contents. The counts are
    // zeroed with it, so every return from a pass leaves no modifying data behind.
    ~ModifyingData() {
        std::vector<int>().swap(am_.WKIMOD);
        std::vector<float>().swap(am_.WKRMOD);
        std::vector<char>().swap(am_.WKCMOD);
        am_.MMIMOD = am_.MMRMOD = am_.MMCMOD = 0;
    }
    ModifyingData(const ModifyingData&) = delete;
    ModifyingData& operator=(const ModifyingData&) = delete;

    // false when memory could not be had.
    bool allocate(char kind, std::int64_t entries) {
        // assign replaces the earlier contents and zero- or blank-fills them. The count is set
        // only after the assign succeeds, so a failure leaves the earlier count.
        try {
            if (kind == 'i') {
                am_.WKIMOD.assign(at(entries), 0);
                am_.MMIMOD = entries;
            } else if (kind == 'r') {
                am_.WKRMOD.assign(at(entries), 0.0f);
                am_.MMRMOD = entries;
            } else {
                // Each string entry takes WKCHAR_LENGTH characters, so the buffer is entries times
                // that length.
                am_.WKCMOD.assign(at(entries) * WKCHAR_LENGTH, ' ');
                am_.MMCMOD = entries;
            }
        } catch (const std::bad_alloc&) {
            // Both an allocation failure and a size beyond the vector's limit count as "no room",
            // which allocate() reports to the user.
            return false;
        } catch (const std::length_error&) {
            return false;
        }
        return true;
    }

private:
    ArrayMod& am_;
};

// How one pass of the dialogue ended.
enum class Outcome { Done, Restart, NotMade, Error };

// Talk, built on err and ME, supplies say, say2, said and err_; the private inheritance keeps them
// inside this class.
class Modify : private Talk {
public:
    Modify(ArrayMod& am, int nd, std::span<const int> sizes, ChView dattp, int oldun, bool oldopn, int& extun,
           ChRef extnam, ChRef err)
        : Talk(err, ME),
          am_(am),
          nd_(nd),
          sizes_(sizes),
          dattp_(dattp),
          oldun_(oldun),
          oldopn_(oldopn),
          extun_(extun),
          extnam_(extnam) {}
    void run();

private:
    Outcome pass();
    bool checkArray(bool& empty);
    bool chooseChange();
    Outcome fewEntries();
    bool ask(const Menu& m, char& answer);
    bool chooseCharacters();
    Outcome select();
    bool recordBefore();
    bool modifyingSizes();
    Outcome allocate(ModifyingData& data);
    Outcome readModifyingData();
    Outcome readFromHeaderFile(char source);
    void apply();
    bool report();
    bool reportInts();
    bool reportReals();
    bool reportStrings();
    bool realRun(const Dims& from, const Dims& counts, const float* before, const float* after, int n);
    Outcome notMade();
    void closeHeld();
    bool realEnds(std::array<float, REPORT_VECTOR>& values, Dims& lastStart, Dims& firstEnd, int& nFirst, int& nLast);

    ArrayMod& am_;
    int nd_;
    // Read up to index MAXDIM - 1; checkArray refuses a shorter span before any such read.
    std::span<const int> sizes_;
    ChView dattp_;
    int oldun_;
    bool oldopn_;
    // A reference, so a file opened on it here changes the caller's unit.
    int& extun_;
    ChRef extnam_;

    char kind_ = ' ';  // 'i' integer matrix, 'r' real array, 'c' strings
    // Set by QVREC at the start of each pass; it decides between NotMade and a non-recovery error.
    bool recov_ = true;
    // Set by QVFPRT; true shows full menus with choice tables, false the one-line brief prompts.
    bool full_ = true;
    bool held_ = false;  // a header array file opened here is open on extun
    // tmod_ is r (replace) or s (scale). smod_ is the part: w, s, o or f. shape_ is the shape of
    // the modifying data.
    char tmod_ = 'r', smod_ = 'w', shape_ = 'g';
    std::int64_t n_ = 0;  // entries of the array in memory
    // The 1-based inclusive range of characters replaced in each selected string.
    int firstChar_ = 1, lastChar_ = 1;
    // first_ and last_ are 1-based inclusive bounds per dimension and count_ the extent between
    // them; unused dimensions stay 1..1. modSizes_ holds the sizes the modifying data must have.
    Dims first_{}, last_{}, count_{}, modSizes_{};
    // selDims_ is the dimension count of the real selection and modDims_ that of the modifying
    // data.
    int selDims_ = 1, modDims_ = 1;
    // The product of count_ over all dimensions: how many entries the change touches.
    std::int64_t changed_ = 0;

    // The values before the change, for the report.
    std::array<int, 3> intsBefore_{};
    std::array<std::string, 3> stringsBefore_;
    bool stringReport_ = false;
    // QVBD7D fills this with the first nFirst_ values, then the last nLast_ values, of the
    // selection.
    std::array<float, REPORT_VECTOR> realsBefore_{};
    // firstEnd_ is the position of the last entry of the first run and lastStart_ that of the
    // first entry of the last run.
    Dims lastStart_{}, firstEnd_{};
    int nFirst_ = 0, nLast_ = 0;
};

// Only select() returns Restart, when the real selection is not accepted, so the loop ends on any
// other outcome.
void Modify::run() {
    if (!say("       (Modifying data in memory)")) return;
    for (;;) {
        const Outcome o = pass();
        if (o != Outcome::Restart) return;
    }
}

Outcome Modify::pass() {
    // Bounds reset to 1 so unused dimensions count 1 entry; held_ resets because the earlier pass
    // closed any file it opened.
    first_.fill(1);
    last_.fill(1);
    count_.fill(1);
    modSizes_.fill(1);
    held_ = false;
    QVREC(recov_, err_);
    if (!said()) return Outcome::Error;
    QVFPRT(full_, err_);
    if (!said()) return Outcome::Error;

    bool empty = false;
    if (!checkArray(empty)) return Outcome::Error;
    // An array with a zero-size dimension ends the task with a message and no change.
    if (empty) return say("\\n There is no data.") ? Outcome::Done : Outcome::Error;
    if (!chooseChange()) return Outcome::Error;
    // One or a few entries skip the selection, shape and report of this pass.
    if (smod_ == 'o' || smod_ == 'f') return fewEntries();

    const Outcome sel = select();
    if (sel != Outcome::Done) return sel;
    if (!recordBefore()) return Outcome::Error;

    // The shape menu depends on the kind: four shapes for integers, two for reals and strings.
    const bool shaped = ask(kind_ == 'i' ? INTEGER_SHAPE : kind_ == 'r' ? REAL_SHAPE : LIST_SHAPE, shape_);
    if (!shaped || !modifyingSizes()) return Outcome::Error;

    // Lives until the pass returns, so the modifying arrays are freed on every return below.
    ModifyingData data(am_);
    Outcome o = allocate(data);
    if (o == Outcome::Done) o = readModifyingData();
    // Only Error needs this close here: notMade closes the file itself, and a successful header
    // read closes it before returning Done.
    if (o == Outcome::Error) closeHeld();
    if (o != Outcome::Done) return o;
    apply();
    if (!say(tmod_ == 'r' ? ChView("\\n (Replacements made as requested.)")
                          : ChView("\\n (Scaling done as requested.)")))
        return Outcome::Error;
    // The change is already made, so the pass ends in Done whatever report returns; a failure
    // stays in err_.
    report();
    return Outcome::Done;
}

// The array in memory: its kind, its entries (which must lie within the work
// array) and whether it has any.  An array without entries has nothing to
// change, and its start position would send the modifying data into the
// array itself: as the examiner does, the caller says so and changes nothing.
bool Modify::checkArray(bool& empty) {
    // kindLetter gives a space for a type that is neither integer, real nor strings.
    kind_ = kindLetter(dataTypeOf(dattp_));
    if (kind_ == ' ') {
        raiseInternal(err_, ChView("E - Unexpected data type" + dattp_.str()), ME);
        return false;
    }
    // Integer matrices and string lists are always handled as two dimensions: for strings,
    // sizes_[0] is the string count and sizes_[1] the length.
    if (kind_ != 'r') nd_ = 2;
    if (nd_ < 1 || nd_ > MAXDIM || sizes_.size() < static_cast<std::size_t>(MAXDIM)) {
        raiseInternal(err_, "E-UNEXPECTED NUM OF DIMS", ME);
        return false;
    }
    // Strings count only dimension 1, since each string is one work entry: sizes 50 and 12 give n_
    // = 50.
    n_ = entryCount(sizes_, kind_ == 'c' ? 1 : MAXDIM);
    const std::int64_t capacity = kind_ == 'i' ? am_.MMINT : kind_ == 'r' ? am_.MMREAL : am_.MMCHAR;
    if (n_ > capacity || (kind_ == 'c' && sizes_[1] > WKCHAR_LENGTH)) {
        raiseInternal(err_, "E-Array in memory does not fit its work array", ME);
        return false;
    }
    empty = false;
    // Any dimension below 1 within nd_ makes the array empty.
    for (int d = 0; d < nd_; ++d) empty = empty || sizes_[at(d)] < 1;
    return true;
}

// The kind of change (strings are always replaced), the part to change and,
// for strings, the part of each string.
bool Modify::chooseChange() {
    // Preset to r, so strings, which get no KIND_OF_CHANGE menu, are always replaced.
    tmod_ = 'r';
    if (kind_ != 'c' && !ask(KIND_OF_CHANGE, tmod_)) return false;
    if (!ask(kind_ == 'c' ? PART_OF_LIST : PART_OF_MATRIX, smod_)) return false;
    return kind_ != 'c' || chooseCharacters();
}

// One entry or a few: the few-entries routine's text, warning included,
// is the result.
Outcome Modify::fewEntries() {
    // TVMFEW reports into its own text, which then becomes err_. An error adds ME to the trace
    // through PERET and ends in Error; other text stays in err_ with Done.
    ErrText few;
    const std::span<int> intar(am_.intar.data(), at(am_.MMINT));
    const std::span<float> wkreal(am_.WKREAL.data(), at(am_.MMREAL));
    TVMFEW(tmod_, smod_, intar, wkreal, am_.wkchar(), MAXDIM, nd_, sizes_, dattp_, firstChar_, lastChar_, extun_,
           extnam_, few);
    err_ = few;
    if (isErr(err_)) PERET(ME);
    return isErr(err_) ? Outcome::Error : Outcome::Done;
}

// Full prompts show the title, underline, the used choice rows and a request; brief prompts show
// the title and one line from say2.
bool Modify::ask(const Menu& m, char& answer) {
    if (!say(m.title)) return false;
    if (full_) {
        if (!say(m.underline)) return false;
        writeChoiceTable(std::span(m.choices).first(m.nchoices), true, err_);
        if (!said()) return false;
        if (!say("\\n   Please input your choice now.")) return false;
    } else if (!say2(m.brief1, m.brief2, m.briefS1, m.briefS2)) {
        return false;
    }
    Chars<1> a;
    ANSCK(a, m.allowed, err_);
    if (!said()) return false;
    answer = a[0];
    return true;
}

// Without a narrower choice, the whole string from 1 to sizes_[1] is replaced.
bool Modify::chooseCharacters() {
    char part = 'a';
    if (!ask(PART_OF_STRING, part)) return false;
    firstChar_ = 1;
    lastChar_ = sizes_[1];
    if (part == 'a') return true;
    if (!say2("\\n Input the numbers of the FIRST and LAST characters to be",
              "\\n  replaced in each appropriate string.", " ", " "))
        return false;
    // QVRNGE keeps both ends within 1 and the string length.
    QVRNGE(1, sizes_[1], firstChar_, lastChar_, err_);
    return said();
}

// Fills first_ and last_ for the part chosen; the whole-array case needs no question.
Outcome Modify::select() {
    selDims_ = nd_;
    if (smod_ == 'w') {
        for (int d = 0; d < nd_; ++d) last_[at(d)] = sizes_[at(d)];
        // Dimension 2 of strings is their length, handled by firstChar_ and lastChar_, so the
        // selection spans only one column.
        if (kind_ == 'c') last_[1] = 1;
    } else if (kind_ == 'i') {
        if (!say("\\n Please input the numbers of the first and\\n%s", "  last ROWS to be modified."))
            return Outcome::Error;
        QVRNGE(1, sizes_[0], first_[0], last_[0], err_);
        if (!said() || !say("\\n Please input the numbers of the first and\\n%s", "  last COLUMNS to be modified."))
            return Outcome::Error;
        QVRNGE(1, sizes_[1], first_[1], last_[1], err_);
        if (!said()) return Outcome::Error;
    } else if (kind_ == 'r') {
        // The selection starts as the single entry at position 1.
        int entries = 1;
        selDims_ = 1;
        bool accepted = false;
        // QVSMSZ sets the bounds and selDims_ and says whether the user accepted the selection.
        QVSMSZ(MAXDIM, nd_, sizes_, true, first_, last_, entries, selDims_, accepted, "MODIFY", err_);
        if (!said()) return Outcome::Error;
        if (!accepted) return say("\\n RECOMMENCING MODIFICATION") ? Outcome::Restart : Outcome::Error;
    } else {
        if (!say("\\n%s", " Input numbers of the FIRST and LAST strings to be modified.")) return Outcome::Error;
        QVRNGE(1, sizes_[0], first_[0], last_[0], err_);
        if (!said()) return Outcome::Error;
    }
    // Rows 2..4 and columns 3..3 give count_ 3 and 1, so changed_ is 3.
    for (int d = 0; d < MAXDIM; ++d) count_[at(d)] = last_[at(d)] - first_[at(d)] + 1;
    changed_ = entryCount(count_, MAXDIM);
    return Outcome::Done;
}

// --- the report's values before the change ---------------------------------------

// The 2I entries the report names: the first, the second (along the row
// when more than one column is selected, else down the column) and the last.
std::array<std::int64_t, 3> reportedInts(const Dims& first, const Dims& last, const Dims& count, int rows) {
    // Positions are column-major with rows entries per column: rows 10 and first (2,3) put the
    // entry at 2*10+1 = 21, and the second, (2,4) when several columns are chosen, at 31. With one
    // column the second is (3,3).
    auto idx = [rows](int r, int c) { return std::int64_t{c - 1} * rows + (r - 1); };
    const std::int64_t second = count[1] > 1 ? idx(first[0], first[1] + 1) : idx(first[0] + 1, first[1]);
    return {idx(first[0], first[1]), second, idx(last[0], last[1])};
}

bool Modify::realEnds(std::array<float, REPORT_VECTOR>& values, Dims& lastStart, Dims& firstEnd, int& nFirst,
                      int& nLast) {
    const std::span<const float> wkreal(am_.WKREAL.data(), at(am_.MMREAL));
    // Asks QVBD7D for up to REPORT_RUN values at each end of the selection, plus the positions
    // that bound the two runs.
    QVBD7D(MAXDIM, wkreal, nd_, sizes_, count_, first_, last_, REPORT_RUN, REPORT_VECTOR, values, 1, lastStart,
           firstEnd, nFirst, nLast, err_);
    return said();
}

bool Modify::recordBefore() {
    if (kind_ == 'i') {
        const auto idx = reportedInts(first_, last_, count_, sizes_[0]);
        for (std::size_t k = 0; k < 3; ++k)
            if (static_cast<std::int64_t>(k) < changed_) intsBefore_[k] = am_.intar[at(idx[k])];
        return true;
    }
    if (kind_ == 'r') return realEnds(realsBefore_, lastStart_, firstEnd_, nFirst_, nLast_);
    // Strings: the report needs room for six copies after the array.
    stringReport_ = 2 * n_ + 6 <= am_.MMCHAR;
    // Without room nothing is recorded, and reportStrings shows nothing later.
    if (!stringReport_) return true;
    const ChList list = am_.wkchar();
    // The first, second and last selected string numbers, 1-based.
    const std::array<int, 3> which{first_[0], first_[0] + 1, last_[0]};
    for (std::size_t k = 0; k < 3; ++k)
        if (static_cast<std::int64_t>(k) < changed_)
            stringsBefore_[k] = list[at(which[k] - 1)].sub(0, at(sizes_[1])).str();
    return true;
}

// --- the modifying data --------------------------------------------------------------

bool Modify::modifyingSizes() {
    // For integers, a 3x4 block with shape r needs 3 rows and 1 column; g needs the full 3x4.
    modSizes_.fill(1);
    if (kind_ == 'i') {
        modDims_ = 2;
        modSizes_[0] = shape_ == 'g' || shape_ == 'r' ? count_[0] : 1;
        modSizes_[1] = shape_ == 'g' || shape_ == 'c' ? count_[1] : 1;
        return say2("\\n  (Modifying matrix must have ", "\\n    %i rows and %i columns.)", " ", " ", modSizes_[0],
                    modSizes_[1]);
    }
    if (kind_ == 'c') {
        modDims_ = 2;
        // Shape s needs one string used for all; g needs one per selected string, each as long as
        // the character range.
        modSizes_[0] = shape_ == 'g' ? count_[0] : 1;
        modSizes_[1] = lastChar_ - firstChar_ + 1;
        return say2("\\n  (Modifying list must consist of", "   %i strings, each of length %i.)", " ", " ",
                    modSizes_[0], modSizes_[1]);
    }
    if (shape_ == 's') {
        // A single value for all entries, but modDims_ keeps the selection's dimension count.
        modDims_ = selDims_;
        return say("   (Modifying matrix must be of size 1.)");
    }
    modDims_ = 0;
    // Only dimensions with more than one entry are kept, packed to the front: counts (5,1,4) give
    // sizes (5,4) with modDims_ 2.
    for (int d = 0; d < MAXDIM; ++d)
        if (count_[at(d)] > 1) modSizes_[at(modDims_++)] = count_[at(d)];
    // A one-entry selection leaves no dimension above 1, so at least one dimension is kept.
    modDims_ = std::max(modDims_, 1);
    Chars<40> text;
    int len = 0;
    int dims = modDims_;
    QVCXSZ(dims, modSizes_, text, len, err_);
    return said() && say("   (Modifying matrix must be of size: %s.)", text.sub(0, at(len)));
}

Outcome Modify::allocate(ModifyingData& data) {
    // Strings count only modSizes_[0] strings; integer and real counts are never below 1.
    std::int64_t entries = entryCount(modSizes_, kind_ == 'c' ? 1 : MAXDIM);
    if (kind_ != 'c') entries = std::max<std::int64_t>(entries, 1);
    if (!data.allocate(kind_, entries)) {
        const ChView what = kind_ == 'i'   ? ChView("  integer array to read in the modifying data.")
                            : kind_ == 'r' ? ChView("  real array to read in the modifying data.")
                                           : ChView("  character array to read in the modifying data.");
        if (!say("\\n Unfortunately, there is not enough room in the working\\n%s", what)) return Outcome::Error;
        return notMade();
    }
    // Checked after allocating; returning through notMade still frees the arrays when data goes
    // out of scope.
    if (kind_ == 'c' && modSizes_[1] > WKCHAR_LENGTH) {
        if (!say("\\n Unfortunately, the strings in the working character\\n%s",
                 "  array are not long enough to read in the data.") ||
            !say2("   Each is only %i characters long,", "\\n    but each string on the file has %i characters.", " ",
                  " ", WKCHAR_LENGTH, modSizes_[1]))
            return Outcome::Error;
        return notMade();
    }
    return Outcome::Done;
}

Outcome Modify::readModifyingData() {
    char source = 't';
    // The same-value shape is always typed at the terminal, with no source menu.
    if (shape_ != 's') {
        const bool ok = ask(oldopn_ ? SOURCE_WITH_OLD : SOURCE_WITHOUT_OLD, source);
        if (!ok) return Outcome::Error;
    }
    if (source == 'o' || source == 'h') return readFromHeaderFile(source);

    // One past the array's entries, capped at the largest int.
    const int start = static_cast<int>(std::min<std::int64_t>(n_ + 1, 0x7fffffff));
    Chars<2> type = dattp_;
    Dims sizes = modSizes_;
    int dims = modDims_;
    bool read = false;
    TextLineFound line;
    TVRDF(am_, source, shape_, type, true, extun_, extnam_, false, sizes, dims, MAXDIM, start, start, start, read, line,
          0, 0, ChListView(nullptr, SET_NAME_LENGTH, 0), false, err_);
    if (!said()) return Outcome::Error;
    // Nothing read, or the text ended first, abandons this modification.
    if (!read || line.eof) return notMade();
    return Outcome::Done;
}

Outcome Modify::readFromHeaderFile(char source) {
    // Source o reads from the old file's unit; h opens another header array file on extun_.
    const int unit = source == 'o' ? oldun_ : extun_;
    if (source == 'h') {
        if (!say("\\n HEADER ARRAY FILE FROM WHERE DATA IS TO BE READ\\n%s",
                 " -----------------------------------------------"))
            return Outcome::Error;
        bool opened = false;
        OPFILE(extun_, "old", "header", extnam_, opened, err_);
        if (!said()) return Outcome::Error;
        if (!opened) return notMade();
        // From here every way out must close the file, which closeHeld does only while held_ is
        // set.
        held_ = true;
    }
    const int start = static_cast<int>(std::min<std::int64_t>(n_ + 1, 0x7fffffff));
    // Repeats the header question until the data are read, the header is found but unread,
    // recovery is off, or the user declines another try.
    for (;;) {
        if (!say(source == 'o' ? ChView("\\n Input the OLD HEADER where the modifying matrix is to %s")
                               : ChView("\\n Input the HEADER where the modifying matrix is to %s"),
                 "be found."))
            return Outcome::Error;
        Chars<4> header;
        QVINCS(header, err_);
        if (!said()) return Outcome::Error;
        Chars<2> type = dattp_;
        Dims sizes = modSizes_;
        int dims = modDims_;
        Chars<70> longName;
        bool dimflag = false, elflag = false, found = false, read = false;
        int acdim = 0;
        Chars<SET_NAME_LENGTH> coef;
        CharTable setNames(SET_NAME_LENGTH, MAXDIM), kinds(1, MAXDIM);
        std::array<int, MAXDIM> setno{}, elnum{}, elad{};
        TVRDH(am_, unit, header, 'c', 1, type, MAXDIM, sizes, longName, dims, start, start, start, false, dimflag,
              acdim, coef, elflag, 1, setNames.list(), setno, kinds.list(), elnum, elad, found, read, err_);
        if (!said()) return Outcome::Error;
        if (found && read) {
            closeHeld();
            return Outcome::Done;
        }
        // A header found but not read into the work arrays abandons the change without asking
        // again.
        if (found) return notMade();
        if (!say("\\n This header not found.")) return Outcome::Error;
        // Without recovery, notMade raises the non-recovery error.
        if (!recov_) return notMade();
        if (!say("\\n Do you want to specify another header?   (y/n)")) return Outcome::Error;
        Chars<1> again;
        ANSCK(again, "yn", err_);
        if (!said()) return Outcome::Error;
        if (again[0] != 'y') return notMade();
    }
}

// --- the change ---------------------------------------------------------------

void Modify::apply() {
    const bool replace = tmod_ == 'r';
    if (kind_ == 'i') {
        const int rows = sizes_[0];
        const int* m = am_.WKIMOD.data();
        // Column-major order, rows fastest, matching the layout of intar.
        for (int j = first_[1]; j <= last_[1]; ++j)
            for (int i = first_[0]; i <= last_[0]; ++i) {
                const int di = i - first_[0], dj = j - first_[1];
                // A general block is column-major with count_[0] rows. Row and column shapes index
                // by offset within the block, and the same-value shape uses its one value.
                const int v = shape_ == 'g'   ? m[at(std::int64_t{dj} * count_[0] + di)]
                              : shape_ == 'r' ? m[at(di)]
                              : shape_ == 'c' ? m[at(dj)]
                                              : m[0];
                int& e = am_.intar[at(std::int64_t{j - 1} * rows + (i - 1))];
                // Scaling takes wrapProduct of the modifying value and the entry.
                e = replace ? v : wrapProduct(v, e);
            }
        return;
    }
    if (kind_ == 'c') {
        const ChList list = am_.wkchar();
        const ChList mods = am_.wkcmod();
        const std::size_t len = at(lastChar_ - firstChar_ + 1);
        for (int s = first_[0]; s <= last_[0]; ++s) {
            // The general list gives one string per selected string; the other shape reuses string
            // 1. Only the first len characters are taken.
            const ChView m = mods[at(shape_ == 'g' ? s - first_[0] : 0)].view().sub(0, len);
            list[at(s - 1)].sub(at(firstChar_ - 1), len).assign(m);
        }
        return;
    }
    // Reals: runs along dimension 1 over the selection, dimension 1 fastest;
    // a general modifying array is read in the same order.
    std::array<std::int64_t, MAXDIM> stride{};
    // Entry strides of the full array, so an offset is the sum of (position - 1) times stride over
    // dimensions 2 and up.
    entryStrides(sizes_.first(MAXDIM), ENTRY_LIMIT, stride);
    const float* m = am_.WKRMOD.data();
    std::int64_t k = 0;
    // Counts through dimensions 2 and up like an odometer; each position starts a run of count_[0]
    // entries.
    Dims p = first_;
    for (;;) {
        std::int64_t base = 0;
        for (int d = 1; d < MAXDIM; ++d) base += std::int64_t{p[at(d)] - 1} * stride[at(d)];
        float* e = am_.WKREAL.data() + base + (first_[0] - 1);
        // k runs on across runs, so a general modifying array is used in selection order,
        // dimension 1 fastest.
        for (int i = 0; i < count_[0]; ++i, ++k) {
            const float v = shape_ == 'g' ? m[at(k)] : m[0];
            e[i] = replace ? v : v * e[i];
        }
        // Steps the lowest dimension from 2 that is below its last bound and resets the ones below
        // it. When every dimension has wrapped, d reaches MAXDIM and the loop ends.
        int d = 1;
        for (; d < MAXDIM; ++d) {
            if (p[at(d)] < last_[at(d)]) {
                ++p[at(d)];
                break;
            }
            p[at(d)] = first_[at(d)];
        }
        if (d == MAXDIM) break;
    }
}

// --- the report -------------------------------------------------------------------

bool Modify::report() {
    if (kind_ == 'i') return reportInts();
    if (kind_ == 'r') return reportReals();
    return reportStrings();
}

// Shows the first entry, then the second when two or more changed, "and so on" when more than
// three, and the last when three or more.
bool Modify::reportInts() {
    const auto idx = reportedInts(first_, last_, count_, sizes_[0]);
    const std::array<Dims, 3> where{Dims{first_[0], first_[1]},
                                    count_[1] > 1 ? Dims{first_[0], first_[1] + 1} : Dims{first_[0] + 1, first_[1]},
                                    Dims{last_[0], last_[1]}};
    auto one = [&](std::size_t k) {
        return say2("\\n (Changed entry in row %i and column %i", "\\x", " ", " ", where[k][0], where[k][1]) &&
               say2("  from %i to %i.)", "\\x", " ", " ", intsBefore_[k], am_.intar[at(idx[k])]);
    };
    if (!one(0)) return false;
    if (changed_ >= 2 && !one(1)) return false;
    if (changed_ > 3 && !say("\\n       ( and so on, until )")) return false;
    if (changed_ >= 3 && !one(2)) return false;
    return true;
}

// Values in the report's fixed field: 13 characters, 4 decimals, asterisks
// when a value does not fit.
std::string fixedField(float v) {
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%13.4f", static_cast<double>(v));
    if (n < 0 || n > 13) return std::string(13, '*');
    return std::string(buf, at(n));
}

// QVCPSZ describes the run from its start position and counts; the old and new values are shown
// side by side in fixed fields.
bool Modify::realRun(const Dims& from, const Dims& counts, const float* before, const float* after, int n) {
    Chars<40> text;
    int len = 0;
    QVCPSZ(nd_, from, counts, text, len, err_);
    if (!said() || !say("\\n Changed entries in positions: %s", text.sub(0, at(len)))) return false;
    std::string was = "   from: ", now = "   to: ";
    for (int k = 0; k < n; ++k) {
        was += fixedField(before[k]);
        now += fixedField(after[k]);
    }
    return say2("%t", "\\n%t", ChView(was), ChView(now));
}

bool Modify::reportReals() {
    std::array<float, REPORT_VECTOR> after{};
    Dims lastStart{}, firstEnd{};
    int nFirst = 0, nLast = 0;
    // Reads the same ends again after the change; the run lengths must equal those recorded before
    // it.
    if (!realEnds(after, lastStart, firstEnd, nFirst, nLast)) return false;
    if (nFirst != nFirst_ || nLast != nLast_) {
        raiseInternal(err_, "E-NPR mismatch", ME);
        return false;
    }
    Dims runCounts{};
    // The first run spans first_ to firstEnd_ in each dimension.
    for (int d = 0; d < MAXDIM; ++d) runCounts[at(d)] = firstEnd_[at(d)] - first_[at(d)] + 1;
    if (!realRun(first_, runCounts, realsBefore_.data(), after.data(), nFirst_)) return false;
    // When the first run holds every changed entry, there is no last run to show.
    if (changed_ <= nFirst_) return true;
    // The gap note appears only when the two runs together miss some entries.
    if (nFirst_ + nLast_ < changed_ && !say("\\n       ( and so on, until )")) return false;
    for (int d = 0; d < MAXDIM; ++d) runCounts[at(d)] = last_[at(d)] - lastStart_[at(d)] + 1;
    return realRun(lastStart_, runCounts, realsBefore_.data() + nFirst_, after.data() + nFirst_, nLast_);
}

// Same order as reportInts, with each string shown in full before and after.
bool Modify::reportStrings() {
    if (!stringReport_) return true;
    const ChList list = am_.wkchar();
    const std::array<int, 3> which{first_[0], first_[0] + 1, last_[0]};
    auto one = [&](std::size_t k) {
        const ChView now = list[at(which[k] - 1)].view().sub(0, at(sizes_[1]));
        return say2("\\n (Changed string number %i from: '%s'", "\\n  to: '%s'", ChView(stringsBefore_[k]), now,
                    which[k]);
    };
    if (!one(0)) return false;
    if (changed_ >= 2 && !one(1)) return false;
    if (changed_ > 3 && !say("\\n       ( and so on, until )")) return false;
    if (changed_ >= 3 && !one(2)) return false;
    return true;
}

// --- endings ---------------------------------------------------------------------

Outcome Modify::notMade() {
    closeHeld();
    if (recov_) {
        if (!say("\\n (This modification not made.)\\n%s", " (Continue running the program.)")) return Outcome::Error;
        return Outcome::NotMade;
    }
    raise(err_, NONRECOVERY_ERROR, ME);
    return Outcome::Error;
}

// held_ is cleared before closing, so a second call does nothing.
void Modify::closeHeld() {
    if (!held_) return;
    held_ = false;
    closeKeepingError(extun_, ME, err_);
}

}  // namespace

// err is reset with fill before anything runs, and lmdim must equal MAXDIM.
void TVMA(ArrayMod& am, int lmdim, int nd, std::span<const int> sizes, ChView dattp, int oldun, bool oldopn, int& extun,
          ChRef extnam, ChRef err) {
    err.fill();
    if (!lmdimIsMaxdim(lmdim, err, ME)) return;
    Modify(am, nd, sizes, dattp, oldun, oldopn, extun, extnam, err).run();
}

}  // namespace zv
