#include "textdata/arglist.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "runctl/constants.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/formatter.h"
#include "runctl/numtext.h"
#include "runctl/textutil.h"

namespace zv {

namespace {

constexpr ChView NAME("CLAS  ");
constexpr std::size_t ELEMENT_LENGTH = 12;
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

}  // namespace

void QVISLT(char c, int& isletter) { isletter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? 1 : 0; }

void CLAS(ClasState& st, ChView action, ChView text, int setdim, int nsets, ChListView setlist, int elemok,
          int maxargs, int& nargs, std::span<int> argnums, ChList argnames, int& ok, int& namesok, int& closed,
          int& closepos, int colonok, ChRef err) {
    const char act = action.size() == 1 ? action[0] : ' ';
    if (act != 's' && act != 'w' && act != 'c') {
        raiseInternal(err, "E-Unexpected ACTION", NAME);
        return;
    }
    if (maxargs < 0 || static_cast<std::size_t>(maxargs) > std::min(argnums.size(), argnames.count())) {
        raiseInternal(err, "E-Unexpected MAXARGS", NAME);
        return;
    }
    if (setdim < 0 || nsets < 0 || nsets > setdim || static_cast<std::size_t>(setdim) > setlist.count()) {
        raiseInternal(err, "E-Unexpected NSETS", NAME);
        return;
    }
    if (act != 'c') {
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

    const ChView separators = colonok != 0 ? ChView("(),:") : ChView("(),");
    bool waiting = false;  // an element waits for its set
    int start = 1;
    int wordStart = 1, wordEnd = 0;
    // A complaint: syntax errors end the list, bad names do not.
    bool complained = false;
    auto syntax = [&](ChView what) {
        st.complaint = what;
        ok = 0;
        complained = true;
    };
    auto badName = [&](ChView what) {
        st.complaint = what;
        namesok = 0;
        complained = true;
    };
    auto tooMany = [&] {
        char digits[12];
        const auto r = std::to_chars(digits, digits + sizeof digits, maxargs);
        Chars<80> what;
        std::size_t len = 0;
        append(what, len, "Too many arguments. At most ");
        append(what, len, ChView(digits, static_cast<std::size_t>(r.ptr - digits)));
        append(what, len, " are allowed.");
        badName(what);
    };
    for (;;) {
        bool found = false;
        QVGNW2(text, start, true, separators, found, wordStart, wordEnd, err);
        if (passOn(err, NAME)) return;
        if (!found) {
            if (act != 'w') return;
            ok = 0;
            if (st.state == 2)
                st.complaint = elemok != 0 ? ChView("Expecting set/element followed by ')' to end arguments")
                                           : ChView("Expecting set followed by ')' to end arguments");
            else if (st.state == 3)
                st.complaint = "Expecting ')' to end arguments";
            else
                return;
            // The marker stands under the last word taken.
            display(text, wordStart, st.complaint, err);
            return;
        }
        start = wordEnd + 1;
        const ChView word = text.sub(static_cast<std::size_t>(wordStart - 1),
                                     static_cast<std::size_t>(wordEnd - wordStart + 1));
        // An element waits for its set only right after its ":".
        if (waiting && nargs < 1) waiting = false;
        complained = false;
        switch (st.state) {
        case 1:
            if (word.sv() == "(")
                st.state = 2;
            else
                syntax("Expecting '('.");
            break;
        case 2:
            if (word[0] == '"') {
                const std::size_t n = word.size();
                if (n < 3 || word[n - 1] != '"') {
                    syntax("Element name must begin and end with \" and contain no spaces.");
                    namesok = 0;
                } else if (elemok == 0) {
                    badName("Element names not allowed here");
                } else if (n - 2 > ELEMENT_LENGTH) {
                    badName("Element names are restricted to 12 characters.");
                } else if (!waiting && nargs >= maxargs) {
                    tooMany();
                } else {
                    if (!waiting) ++nargs;
                    const std::size_t k = static_cast<std::size_t>(nargs - 1);
                    argnums[k] = 0;
                    argnames[k] = word.sub(1, n - 2);
                    st.state = colonok != 0 ? 4 : 3;
                }
            } else {
                int isLetter = 0;
                QVISLT(word[0], isLetter);
                bool known = false;
                int pos = 0;
                if (isLetter != 0) {
                    GICFD(word, setdim, setlist, 1, nsets, known, pos, err);
                    if (passOn(err, NAME)) return;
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
                } else if (!waiting && nargs >= maxargs) {
                    tooMany();
                } else if (!waiting) {
                    ++nargs;
                    argnums[static_cast<std::size_t>(nargs - 1)] = pos;
                    argnames[static_cast<std::size_t>(nargs - 1)].fill();
                    st.state = 3;
                } else {
                    argnums[static_cast<std::size_t>(nargs - 1)] = -pos;
                    waiting = false;
                    st.state = 3;
                }
            }
            break;
        case 3:
            if (word.sv() == ",") {
                st.state = 2;
            } else if (word.sv() == ")") {
                closed = 1;
                closepos = wordStart;
                return;
            } else {
                syntax("Expected ',' or ')'.");
            }
            break;
        case 4:
            if (word.sv() == ":") {
                st.state = 2;
                waiting = true;
            } else {
                syntax("Expected ':' and setname.");
            }
            break;
        default:
            raiseInternal(err, "E-Unexpected state", NAME);
            return;
        }
        if (!complained) continue;
        if (!display(text, wordStart, st.complaint, err)) return;
        if (ok == 0) return;
    }
}

}  // namespace zv
