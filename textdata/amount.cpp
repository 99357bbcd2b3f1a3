#include "textdata/amount.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "platform/iostat.h"
#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/maxdim.h"
#include "runctl/numtext.h"
#include "runctl/runstate.h"
#include "runctl/textutil.h"
#include "textdata/arglist.h"
#include "textdata/dataorder.h"

namespace zv {

namespace {

constexpr ChView NAME("TXHMDF");
constexpr int MAXSIZES = MAXDIM;
constexpr std::size_t READ_LENGTH = 512;  // a line is read in this many characters
constexpr std::size_t LONGEST_LINE = 500;  // and may hold this many without its comment
constexpr std::size_t ARG_TEXT = 100;      // "(" ... ")" of a coefficient
constexpr int MAXARGS = MAXDIM;

bool isKind(char c) { return c == 'r' || c == 'i' || c == 'c'; }

ChView kindName(char c) {
    switch (c) {
    case 'r': return "real";
    case 'i': return "integer";
    default: return "character";
    }
}

enum class Step {
    Next,    // go on with the next word
    End,     // the ";" of a sound line
    Refuse,  // the line is refused (the messages are written)
    Fail     // an error text is set and traced
};

// What the reader expects next.  Before "coefficient", after it and after the
// coefficient's name, any part of the line may come (the three differ in the
// characters that part words and in what a word that is no part means); a
// quoted value and the strings' length must come at once, and the reader
// then goes back to where it was.
enum class Expect {
    Part,           // a size, a keyword or ";"; "," parts words
    CoefName,       // a part, else the coefficient's name; "," parts no words
    CoefList,       // a part, else "(" and its argument list; ")" parts words, "," none
    HeaderValue,    // the quoted value after "header"
    LongnameValue,  // the quoted value after "longname"
    Length,         // "length" after "strings"
    LengthValue,    // the length of each string after "length"
};

// The state of reading one amount-of-data line.
class AmountReader {
public:
    struct Args {
        int unit;
        std::span<int> sizes;
        int& nsizes;
        int checktype;
        ChRef type;
        ChRef order;
        int& nothing;
        int& ok;
        int& hdrfound;
        ChRef header;
        int& lnfound;
        ChRef longname;
        int parse;
        int& coeffound;
        int setdim;
        int nsets;
        ChListView setlist;
        ChRef coefname;
        std::span<int> argnums;
        ChList argnames;
        ChRef err;
    };

    explicit AmountReader(Args& a) : a_(a) {}
    void run();

private:
    Step readLines();
    ChView separators() const;
    Step word(ChView line, int ws, int we, int& next);
    Step part(ChView line, ChView w, int ws, int& next);
    Step quotedValue(ChView line, int ws, int& next);
    Step lengthWord(ChView w);
    Step lengthValue(ChView w);
    Step strings();
    bool sizeWord(ChView w, Step& step);
    Step size(int v);
    bool commaSizes(ChView w, Step& step);
    bool keyword(ChView w, Step& step);
    Step setKind(char kind);
    Step coefName(ChView w);
    Step afterCoefName(ChView line, ChView w, int ws, int& next);
    Step finish();
    Step argumentList(ChView line, int ws, int& next);
    Step analyseArguments();
    Step complain(ChView complaint);
    Step complainWord(ChView prefix, ChView word, ChView suffix);
    void refuse();
    bool failed(ChRef err) { return passOn(err, NAME); }

    // A quoted value or the strings' length is awaited; the reader comes
    // back to where it was once it has come.
    void await(Expect e) {
        resume_ = expect_;
        expect_ = e;
    }
    bool awaiting() const {
        return expect_ != Expect::Part && expect_ != Expect::CoefName && expect_ != Expect::CoefList;
    }

    Args& a_;
    Chars<READ_LENGTH> line_;
    Chars<ARG_TEXT> argText_;
    Chars<SET_NAME_LENGTH> coefName_;
    Expect expect_ = Expect::Part;
    Expect resume_ = Expect::Part;  // where an awaited word returns to
    // What the checks of later words need to know of the earlier ones.
    std::optional<char> kind_;  // the kind given ("strings" gives one too)
    bool orderSeen_ = false;
    bool named_ = false;  // "header" or "longname" was read
};

void AmountReader::run() {
    ChRef err = a_.err;
    for (int i = 0; i < MAXSIZES; ++i) {
        a_.sizes[static_cast<std::size_t>(i)] = 1;
        a_.argnums[static_cast<std::size_t>(i)] = 0;
        a_.argnames[static_cast<std::size_t>(i)].fill();
    }
    a_.nsizes = 0;
    a_.nothing = 1;
    a_.ok = 1;
    a_.header.fill();
    a_.longname.fill();
    a_.coefname.fill();
    a_.hdrfound = a_.lnfound = a_.coeffound = 0;

    switch (readLines()) {
    case Step::Refuse: refuse(); return;
    case Step::Fail: failed(err); return;
    default: return;
    }
}

Step AmountReader::readLines() {
    ChRef err = a_.err;
    std::string s;
    for (;;) {
        const int ios = plat::readLine(a_.unit, s);
        if (ios > 0) {
            QVTO1("\\n  There was an error reading %s", "data from a text file.", 0, err);
            return isErr(err) ? Step::Fail : Step::Refuse;
        }
        if (ios == plat::IOS_EOF) {
            if (a_.nothing != 0) return Step::End;
            QVTO1("\\n  End of file reached unexpectedly while reading %s", "data from a text file.", 0, err);
            return isErr(err) ? Step::Fail : Step::Refuse;
        }
        // Text beyond what is read (after blanks that fill the part read)
        // would otherwise be lost without a word.
        const bool textBeyond = s.size() > READ_LENGTH && keptLength(s, err) > READ_LENGTH;
        if (isErr(err)) return Step::Fail;
        line_ = ChView(s.data(), std::min(s.size(), READ_LENGTH));
        int L = 0;
        QVCMNT(line_, L, err);
        if (isErr(err)) return Step::Fail;
        if (L == 0 && !textBeyond) continue;
        if (textBeyond || (static_cast<std::size_t>(L) > LONGEST_LINE && !line_.sub(LONGEST_LINE).blank())) {
            QVTO1("\\n %s", line_.sub(0, static_cast<std::size_t>(L)), 0, err);
            if (isErr(err)) return Step::Fail;
            QVTO2("\\n \\%\\% Unable to read the file since the \\n%s",
                  "\\n  Please modify the file to break this line %s",
                  " above line from the file has more than 500 characters.", "into shorter lines.", 0, 0, err);
            return isErr(err) ? Step::Fail : Step::Refuse;
        }

        const ChView line = line_.sub(0, static_cast<std::size_t>(L));
        int start = 1;
        for (;;) {
            bool found = false;
            int ws = 0, we = 0;
            QVGNW2(line, start, true, separators(), found, ws, we, err);
            if (isErr(err)) return Step::Fail;
            if (!found) break;
            a_.nothing = 0;
            int next = we + 1;
            const Step step = word(line, ws, we, next);
            if (step != Step::Next) return step;
            start = next;
        }
    }
}

// The characters that part words besides blanks and tabs: once "coefficient"
// was read, "," no longer does.
ChView AmountReader::separators() const {
    switch (awaiting() ? resume_ : expect_) {
    case Expect::CoefName: return "(;";
    case Expect::CoefList: return "(;)";
    default: return ";,";
    }
}

Step AmountReader::word(ChView line, int ws, int we, int& next) {
    const ChView w = line.sub(static_cast<std::size_t>(ws - 1), static_cast<std::size_t>(we - ws + 1));
    if (w.sv() == ",") return Step::Next;
    switch (expect_) {
    case Expect::HeaderValue:
    case Expect::LongnameValue: return quotedValue(line, ws, next);
    case Expect::Length: return lengthWord(w);
    case Expect::LengthValue: return lengthValue(w);
    default: return part(line, w, ws, next);
    }
}

// A word where any part of the line may stand.
Step AmountReader::part(ChView line, ChView w, int ws, int& next) {
    if (w.sv() == ";") return finish();
    if (sameWord(w, "strings") || sameWord(w, "string")) return strings();
    Step step = Step::Next;
    if (sizeWord(w, step) || keyword(w, step)) return step;
    switch (expect_) {
    case Expect::CoefName: return coefName(w);
    case Expect::CoefList: return afterCoefName(line, w, ws, next);
    default: return complainWord("encoutered unexpected word '", w, "'");
    }
}

Step AmountReader::lengthWord(ChView w) {
    if (!sameWord(w, "length")) return complain("expecting 'length'");
    expect_ = Expect::LengthValue;
    return Step::Next;
}

Step AmountReader::lengthValue(ChView w) {
    ChRef err = a_.err;
    bool isInt = false;
    int v = 0;
    QVCTIP(w, isInt, v, err);
    if (isErr(err)) return Step::Fail;
    if (!isInt) return complain("expecting integer to indicate length of each string");
    a_.sizes[1] = v;
    a_.nsizes = 2;
    expect_ = resume_;
    return Step::Next;
}

Step AmountReader::strings() {
    if (kind_) return complain("Type already specified in character case");
    const Step step = setKind('c');
    if (step != Step::Next) return step;
    if (a_.nsizes == 0) return complain("no sizes were specified");
    if (a_.nsizes > 1) return complain("more than one size was given before the word 'strings'");
    await(Expect::Length);
    return Step::Next;
}

// A size, or where "," parts no words, sizes each ended by ",".
bool AmountReader::sizeWord(ChView w, Step& step) {
    ChRef err = a_.err;
    bool isInt = false;
    int v = 0;
    QVCTIP(w, isInt, v, err);
    if (isErr(err)) {
        step = Step::Fail;
        return true;
    }
    if (isInt) {
        step = size(v);
        return true;
    }
    return expect_ != Expect::Part && commaSizes(w, step);
}

// The value of a header or long name: from the opening double quote of the
// word to the next double quote on the line.
Step AmountReader::quotedValue(ChView line, int ws, int& next) {
    if (line[static_cast<std::size_t>(ws - 1)] != '"') return complain("was expecting \"");
    const std::size_t from = static_cast<std::size_t>(ws);  // just after the opening quote
    const std::size_t close = line.sv().find('"', from);
    if (close == std::string_view::npos) return complain("was expecting closing \"");
    if (close == from) return complain("did not expect two adjacent \"");
    const ChView value = line.sub(from, close - from);
    if (expect_ == Expect::HeaderValue) {
        if (value.size() > a_.header.size()) return complain("found header name with more than 4 characters");
        a_.header = value;
        a_.hdrfound = 1;
    } else {
        if (value.size() > a_.longname.size()) return complain("found a long name with more than 70 characters");
        a_.longname = value;
        a_.lnfound = 1;
    }
    expect_ = resume_;
    next = static_cast<int>(close) + 2;
    return Step::Next;
}

Step AmountReader::size(int v) {
    if (kind_ || orderSeen_ || named_)
        return complain("found an integer after one of order, type etc was specified");
    if (a_.nsizes >= MAXSIZES) return complain("found more than 7 sizes");
    a_.sizes[static_cast<std::size_t>(a_.nsizes++)] = v;
    return Step::Next;
}

// Once "coefficient" was read, "," no longer parts words, so sizes each
// followed by the separator "," come as one word: "3,2," in the viewer's
// spreadsheet files, whose coefficient line stands before the sizes.  Such a
// word is those sizes, each taken as a size of its own; any other word is no
// size (false).
bool AmountReader::commaSizes(ChView w, Step& step) {
    ChRef err = a_.err;
    if (w.size() < 2 || w[w.size() - 1] != ',') return false;
    // Every piece must be a size before the first is taken.  Eight are kept:
    // the eighth size of a line is refused, whatever follows it.
    std::array<int, MAXSIZES + 1> values{};
    std::size_t n = 0;
    for (std::size_t from = 0; from < w.size();) {
        const std::size_t comma = w.sv().find(',', from);
        if (comma == from) return false;
        bool isInt = false;
        int v = 0;
        QVCTIP(w.sub(from, comma - from), isInt, v, err);
        if (isErr(err)) {
            step = Step::Fail;
            return true;
        }
        if (!isInt) return false;
        if (n < values.size()) values[n++] = v;
        from = comma + 1;
    }
    step = Step::Next;
    for (std::size_t k = 0; k < n && step == Step::Next; ++k) step = size(values[k]);
    return true;
}

// The type, the order and the words that a value or a name follows.
bool AmountReader::keyword(ChView w, Step& step) {
    step = Step::Next;
    const bool isReal = sameWord(w, "real");
    if (isReal || sameWord(w, "integer")) {
        step = kind_ ? complain("type was specified twice") : setKind(isReal ? 'r' : 'i');
        return true;
    }
    const bool row = sameWord(w, "row_order"), col = sameWord(w, "col_order");
    if (row || col || sameWord(w, "spreadsheet")) {
        if (orderSeen_) {
            step = complain("order found specified twice");
            return true;
        }
        a_.order = orderWord(row ? DataOrder::Row : col ? DataOrder::Col : DataOrder::Sheet);
        orderSeen_ = true;
        return true;
    }
    const bool header = sameWord(w, "header");
    if (header || sameWord(w, "longname")) {
        await(header ? Expect::HeaderValue : Expect::LongnameValue);
        named_ = true;
        return true;
    }
    if (sameWord(w, "coefficient")) {
        expect_ = Expect::CoefName;
        return true;
    }
    return false;
}

Step AmountReader::setKind(char kind) {
    ChRef err = a_.err;
    kind_ = kind;
    if (a_.checktype == 0) {
        a_.type = ChView(&kind, 1);
        return Step::Next;
    }
    int same = 0;
    QVCDT(a_.type, ChView(&kind, 1), same, err);
    if (isErr(err)) return Step::Fail;
    return same != 0 ? Step::Next : Step::Refuse;
}

Step AmountReader::coefName(ChView w) {
    coefName_ = w;
    a_.coefname = coefName_;
    a_.coeffound = 1;
    expect_ = Expect::CoefList;
    return Step::Next;
}

Step AmountReader::afterCoefName(ChView line, ChView w, int ws, int& next) {
    if (w.sv() == "(") return argumentList(line, ws, next);
    // Any other word after the name: with sets wanted, the list read on
    // this line so far (blank before the first) is analysed again.
    return a_.parse != 0 ? analyseArguments() : Step::Next;
}

Step AmountReader::finish() {
    if (!kind_) {
        const Step step = setKind('r');
        if (step != Step::Next) return step;
    }
    if (!orderSeen_) a_.order = orderWord(DataOrder::Row);
    if (a_.nsizes == 0) return complain("no sizes were specified");
    if (kind_ == 'i' && a_.nsizes >= 3) return complain("more than 2 sizes were specified for integer data");
    if (expect_ == Expect::CoefName) return complain("no coefficient name was specified");
    return Step::End;
}

// "(" after the coefficient name: the list runs to the first ")" on the line.
Step AmountReader::argumentList(ChView line, int ws, int& next) {
    ChRef err = a_.err;
    const std::size_t open = static_cast<std::size_t>(ws - 1);
    const std::size_t close = line.sv().find(')', open + 1);
    if (close == std::string_view::npos) {
        QVTO(" Expecting closing )", err);
        return isErr(err) ? Step::Fail : Step::Refuse;
    }
    if (close == open + 1) {
        QVTO(" Did not expect adjacent brackets ()", err);
        return isErr(err) ? Step::Fail : Step::Refuse;
    }
    // A list longer than the text loses its ")".
    argText_ = line.sub(open, close - open + 1);
    QVTO2("\\n Coefficient = %t %t.", "\\x", coefName_, argText_, 0, 0, err);
    if (isErr(err)) return Step::Fail;
    next = static_cast<int>(close) + 2;
    return a_.parse != 0 ? analyseArguments() : Step::Next;
}

Step AmountReader::analyseArguments() {
    ChRef err = a_.err;
    if (a_.nsets == 0) {
        QVTO(" No sets defined for coefficients.", err);
        if (isErr(err)) return Step::Fail;
        a_.coeffound = 0;
        return Step::Next;
    }
    // A second list on the line leaves nothing of the first behind.
    std::fill(a_.argnums.begin(), a_.argnums.begin() + MAXARGS, 0);
    ClasState state;
    int nargs = 0, ok = 0, namesok = 0, closed = 0, closepos = 0;
    CLAS(state, "w", argText_, a_.setdim, a_.nsets, a_.setlist, 1, MAXARGS, nargs, a_.argnums, a_.argnames, ok,
         namesok, closed, closepos, 1, err);
    if (isErr(err)) return Step::Fail;
    if (closed != 0 && namesok != 0) return Step::Next;
    if (ok == 0)
        QVTO(" Error in syntax for coefficient information", err);
    else if (namesok == 0)
        QVTO(" Error in set names for coefficient information", err);
    else
        QVTO(" Error in finding closing bracket", err);
    return isErr(err) ? Step::Fail : Step::Refuse;
}

// The help on the form of the line, ending with the complaint.
Step AmountReader::complain(ChView complaint) {
    ChRef err = a_.err;
    QVTO2(" For real or integer data, the expected format is",
          "\\n   <sizes>  <type>  <order>  <header>  <longname> ; \\n %s",
          " where <sizes> is a list of 1 to 7 positive integers,", " ", 0, 0, err);
    if (isErr(err)) return Step::Fail;
    QVTO2("        <type> is either 'real' or 'integer', and", "\\n        <order> is either 'row_order', %s",
          "'col_order' or 'spreadsheet'.", " ", 0, 0, err);
    if (isErr(err)) return Step::Fail;
    QVTO2(" For character string data, the expected format is",
          "\\n   <n1>  strings length <n2>  <header> <longname> ; \\n %s %s",
          "      where <n1> and <n2> are positive integers specifying", "respectively", 0, 0, err);
    if (isErr(err)) return Step::Fail;
    QVTO("     the number of strings and the length of each string.", err);
    if (isErr(err)) return Step::Fail;
    QVTO2("\\n In both cases <header> and <longname> are optional.", "\\n They take the form HEADER \"....\" and %s.",
          "LONGNAME \".....\" respectively", " ", 0, 0, err);
    if (isErr(err)) return Step::Fail;
    QVTO("\\n In all cases a semicolon ';' is required at the end.", err);
    if (isErr(err)) return Step::Fail;
    QVTO(" Detailed syntax and examples are in QVD-1, Appendix C.", err);
    if (isErr(err)) return Step::Fail;
    QVTO2("\\n When reading \"amount of data\" information from a ", "text file,\\n  %t.", complaint, " ", 0, 0, err);
    return isErr(err) ? Step::Fail : Step::Refuse;
}

Step AmountReader::complainWord(ChView prefix, ChView word, ChView suffix) {
    Chars<80> text;
    std::size_t len = 0;
    for (const ChView part : {prefix, word, suffix}) {
        const std::size_t k = std::min(part.size(), text.size() - len);
        text.sub(len, k) = part.sub(0, k);
        len += k;
    }
    return complain(text);
}

void AmountReader::refuse() {
    ChRef err = a_.err;
    QVTO1("Line: %t \\n", line_, 0, err);
    if (failed(err)) return;
    a_.ok = 0;
    if (a_.checktype == 0) a_.type = "x";
    a_.order = "xxx";
    bool recovery = true;
    QVREC(recovery, err);
    if (failed(err)) return;
    if (!recovery) raise(err, NONRECOVERY_INPUT_ERROR, NAME);
}

}  // namespace

void TXHMDF(int actun, std::span<int> sizes, int& nsizes, int checktype, ChRef type, ChRef order, int& nothing,
            int& ok, int& hdrfound, ChRef header, int& lnfound, ChRef longname, int parse, int& coeffound,
            int setdim, int nsets, ChListView setlist, ChRef coefname, std::span<int> argnums, ChList argnames,
            ChRef err) {
    if (actun == 0) {
        raiseInternal(err, "E-Unexpected ACTUN", NAME);
        return;
    }
    if (sizes.size() < MAXSIZES || argnums.size() < MAXARGS || argnames.count() < MAXARGS) {
        raiseInternal(err, "E-Argument arrays too short", NAME);
        return;
    }
    if (parse != 0 &&
        (setdim < 0 || nsets < 0 || nsets > setdim || static_cast<std::size_t>(setdim) > setlist.count())) {
        raiseInternal(err, "E-Unexpected NSETS", NAME);
        return;
    }
    AmountReader::Args args{actun,  sizes,   nsizes,   checktype, type,   order,  nothing,
                            ok,     hdrfound, header,  lnfound,   longname, parse, coeffound,
                            setdim, nsets,   setlist,  coefname,  argnums, argnames, err};
    AmountReader(args).run();
}

void QVCDT(ChView extp, ChView newtp, int& ok, ChRef err) {
    const char e = extp.size() == 1 ? extp[0] : ' ';
    const char n = newtp.size() == 1 ? newtp[0] : ' ';
    if (!isKind(e)) {
        raiseInternal(err, "E-Unexpected EXTP", "QVCDT ");
        return;
    }
    if (n == e) {
        ok = 1;
        return;
    }
    if (!isKind(n)) {
        raiseInternal(err, "E-Unexpected NEWTP", "QVCDT ");
        return;
    }
    QVTO2(" \\nExpected %t data but found %t data on the file.", "\\x", kindName(e), kindName(n), 0, 0, err);
    if (passOn(err, "QVCDT ")) return;
    ok = 0;
}

}  // namespace zv
