#include "textdata/arglist.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "runctl/constants.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/formatter.h"
#include "runctl/maxdim.h"
#include "runctl/numtext.h"
#include "runctl/textutil.h"

namespace zv {

namespace {

constexpr ChView NAME("CLAS  ");
// The marker line under a complaint reaches at most this column.
constexpr int MARKER_WIDTH = 200;

// Appends `s` to the 80-character complaint, as far as it fits.
void append(Chars<80>& text, std::size_t& len, ChView s) {
    const std::size_t k = std::min(s.size(), text.size() - len);
    text.sub(len, k) = s.sub(0, k);
    len += k;
}

// The text, a marker line with "?" at column `col` (tabs kept where the text
// has them, so that the marker lines up), and the complaint.
bool display(ChView text, int col, ChView complaint, ChRef err) {
    QVTO1("%t", text, 0, err);
    if (passOn(err, NAME)) return false;
    TSTLEI(col, MARKER_WIDTH, "E 1 410", err);
    if (isErr(err)) {
        PERETM(NAME, err);
        return false;
    }
    int tabCode = 9;
    QVBNF1("tab", tabCode, err);
    if (passOn(err, NAME)) return false;
    const char tab = static_cast<char>(tabCode);

    std::array<char, MARKER_WIDTH> marker;
    const std::size_t n = static_cast<std::size_t>(std::max(col, 1));
    for (std::size_t i = 0; i + 1 < n; ++i) marker[i] = i < text.size() && text[i] == tab ? tab : ' ';
    marker[n - 1] = '?';

    QVTO1("%t", ChView(marker.data(), n), 0, err);
    if (passOn(err, NAME)) return false;
    QVTO1("%t", complaint, 0, err);
    return !passOn(err, NAME);
}

// The caller's arguments must fit the lists they describe.
bool checkCall(char act, int setdim, int nsets, ChListView setlist, int maxargs, std::span<int> argnums,
               ChList argnames, ChRef err) {
    if (act != 's' && act != 'w' && act != 'c') {
        raiseInternal(err, "E-Unexpected ACTION", NAME);
        return false;
    }
    if (maxargs < 0 || static_cast<std::size_t>(maxargs) > std::min(argnums.size(), argnames.count())) {
        raiseInternal(err, "E-Unexpected MAXARGS", NAME);
        return false;
    }
    if (setdim < 0 || nsets < 0 || nsets > setdim || static_cast<std::size_t>(setdim) > setlist.count()) {
        raiseInternal(err, "E-Unexpected NSETS", NAME);
        return false;
    }
    return true;
}

// The results of the analysis, the caller's variables.
struct ClasResult {
    int& nargs;
    std::span<int> argnums;
    ChList argnames;
    int& ok;
    int& namesok;
    int& closed;
    int& closepos;
};

// The analysis of one call: the words of the text taken one by one by the
// state they meet.
class ArgumentParser {
public:
    ArgumentParser(ClasState& st, ChView text, int setdim, int nsets, ChListView setlist, int elemok, int maxargs,
                   int colonok, const ClasResult& res)
        : st_(st), text_(text), setdim_(setdim), nsets_(nsets), setlist_(setlist), elemok_(elemok),
          maxargs_(maxargs), colonok_(colonok), res_(res),
          separators_(colonok != 0 ? ChView("(),:") : ChView("(),")) {}

    void run(char act, ChRef err) {
        int start = 1;
        for (;;) {
            bool found = false;
            QVGNW2(text_, start, true, separators_, found, wordStart_, wordEnd_, err);
            if (passOn(err, NAME)) return;
            if (!found) {
                if (act == 'w') wordsRanOut(err);
                return;
            }
            start = wordEnd_ + 1;
            const ChView word = text_.sub(static_cast<std::size_t>(wordStart_ - 1),
                                          static_cast<std::size_t>(wordEnd_ - wordStart_ + 1));
            // An element waits for its set only right after its ":".
            if (waiting_ && res_.nargs < 1) waiting_ = false;
            complained_ = false;
            if (!takeWord(word, err)) return;
            if (!complained_) continue;
            if (!display(text_, wordStart_, st_.complaint, err)) return;
            if (res_.ok == 0) return;
        }
    }

private:
    // A whole list that ends before its ")": the complaint stands under the
    // last word taken.
    void wordsRanOut(ChRef err) {
        res_.ok = 0;
        if (st_.state == 2)
            st_.complaint = elemok_ != 0 ? ChView("Expecting set/element followed by ')' to end arguments")
                                         : ChView("Expecting set followed by ')' to end arguments");
        else if (st_.state == 3)
            st_.complaint = "Expecting ')' to end arguments";
        else
            return;
        display(text_, wordStart_, st_.complaint, err);
    }

    // False when the call ends here: the list closed, or an error.
    bool takeWord(ChView word, ChRef err) {
        switch (st_.state) {
        case 1:
            if (word.sv() == "(")
                st_.state = 2;
            else
                syntax("Expecting '('.");
            return true;
        case 2:
            return word[0] == '"' ? takeElement(word) : takeSet(word, err);
        case 3:
            // The viewer's spreadsheet files with the separator "," join the
            // arguments with ":" (so that a spreadsheet keeps the list in one
            // cell): after a set, ":" parts arguments as "," does.
            if (word.sv() == "," || (colonok_ != 0 && word.sv() == ":")) {
                st_.state = 2;
            } else if (word.sv() == ")") {
                res_.closed = 1;
                res_.closepos = wordStart_;
                return false;
            } else {
                syntax("Expected ',' or ')'.");
            }
            return true;
        case 4:
            if (word.sv() == ":") {
                st_.state = 2;
                waiting_ = true;
            } else {
                syntax("Expected ':' and setname.");
            }
            return true;
        default:
            raiseInternal(err, "E-Unexpected state", NAME);
            return false;
        }
    }

    // An element name in quotes; its set follows after ":" when colonok.
    bool takeElement(ChView word) {
        const std::size_t n = word.size();
        if (n < 3 || word[n - 1] != '"') {
            syntax("Element name must begin and end with \" and contain no spaces.");
            res_.namesok = 0;
        } else if (elemok_ == 0) {
            badName("Element names not allowed here");
        } else if (n - 2 > SET_NAME_LENGTH) {
            badName("Element names are restricted to 12 characters.");
        } else if (!waiting_ && res_.nargs >= maxargs_) {
            tooMany();
        } else {
            if (!waiting_) ++res_.nargs;
            const std::size_t k = static_cast<std::size_t>(res_.nargs - 1);
            res_.argnums[k] = 0;
            res_.argnames[k] = word.sub(1, n - 2);
            st_.state = colonok_ != 0 ? 4 : 3;
        }
        return true;
    }

    // A set name: an argument of its own, or the set of the element waiting.
    bool takeSet(ChView word, ChRef err) {
        int isLetter = 0;
        QVISLT(word[0], isLetter);
        bool known = false;
        int pos = 0;
        if (isLetter != 0) {
            GICFD(word, setdim_, setlist_, 1, nsets_, known, pos, err);
            if (passOn(err, NAME)) return false;
        }
        if (isLetter == 0) {
            syntax("Expecting a set name");
        } else if (!known) {
            Chars<80> what;
            std::size_t len = 0;
            append(what, len, "Unknown set name '");
            append(what, len, word);
            append(what, len, "'.");
            badName(what);
        } else if (!waiting_ && res_.nargs >= maxargs_) {
            tooMany();
        } else if (!waiting_) {
            ++res_.nargs;
            res_.argnums[static_cast<std::size_t>(res_.nargs - 1)] = pos;
            res_.argnames[static_cast<std::size_t>(res_.nargs - 1)].fill();
            st_.state = 3;
        } else {
            res_.argnums[static_cast<std::size_t>(res_.nargs - 1)] = -pos;
            waiting_ = false;
            st_.state = 3;
        }
        return true;
    }

    // A complaint: syntax errors end the list, bad names do not.
    void syntax(ChView what) {
        st_.complaint = what;
        res_.ok = 0;
        complained_ = true;
    }
    void badName(ChView what) {
        st_.complaint = what;
        res_.namesok = 0;
        complained_ = true;
    }
    void tooMany() {
        char digits[12];
        const auto r = std::to_chars(digits, digits + sizeof digits, maxargs_);
        Chars<80> what;
        std::size_t len = 0;
        append(what, len, "Too many arguments. At most ");
        append(what, len, ChView(digits, static_cast<std::size_t>(r.ptr - digits)));
        append(what, len, " are allowed.");
        badName(what);
    }

    ClasState& st_;
    ChView text_;
    int setdim_, nsets_;
    ChListView setlist_;
    int elemok_, maxargs_, colonok_;
    ClasResult res_;
    ChView separators_;
    bool waiting_ = false;  // an element waits for its set
    bool complained_ = false;
    int wordStart_ = 1, wordEnd_ = 0;
};

}  // namespace

void QVISLT(char c, int& isletter) { isletter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? 1 : 0; }

void CLAS(ClasState& st, ChView action, ChView text, int setdim, int nsets, ChListView setlist, int elemok,
          int maxargs, int& nargs, std::span<int> argnums, ChList argnames, int& ok, int& namesok, int& closed,
          int& closepos, int colonok, ChRef err) {
    const char act = action.size() == 1 ? action[0] : ' ';
    if (!checkCall(act, setdim, nsets, setlist, maxargs, argnums, argnames, err)) return;
    if (act != 'c') {
        // A new list.
        nargs = 0;
        st.state = 1;
        ok = 1;
        namesok = 1;
        closed = 0;
        for (int i = 0; i < maxargs; ++i) argnames[static_cast<std::size_t>(i)].fill();
    } else if (nargs < 0 || nargs > maxargs) {
        raiseInternal(err, "E-Unexpected NARGS", NAME);
        return;
    }
    ArgumentParser parser(st, text, setdim, nsets, setlist, elemok, maxargs, colonok,
                          ClasResult{nargs, argnums, argnames, ok, namesok, closed, closepos});
    parser.run(act, err);
}

}  // namespace zv
