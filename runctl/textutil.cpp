/*
 * Case conversion and case-blind comparison over blank-padded fixed-length texts, plus searches
 * that return a 1-based position in an integer array or a list of names. Every case change goes
 * through one letter table, and sameLetter, built on it, does the case-blind comparisons behind
 * sameWord, ICFD and GICFD. Faults are written into the caller's err text with raise or
 * raiseInternal. Errors from callees are handed on with passOn or PERETM, so each level adds a
 * trace line.
 */
#include "runctl/textutil.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/formatter.h"
#include "runctl/runstate.h"

namespace zv {

namespace {

// Small letters sit at indices 0-25 and capitals at 26-51, and swapCase depends on that split: 'b'
// at index 1 maps to index 27, which is 'B'.
constexpr std::string_view LETTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The longest name the two name searches compare.
constexpr int MMLEN = 200;

// Characters missing from the table, such as digits, blanks and punctuation, come back unchanged.
char swapCase(char c) {
    const std::size_t i = LETTERS.find(c);
    if (i == std::string_view::npos) return c;
    return i < 26 ? LETTERS[i + 26] : LETTERS[i - 26];
}

// Equal, or equal once the first character's case is swapped.
bool sameLetter(char a, char b) { return a == b || swapCase(a) == b; }

}  // namespace

void LENNB(ChView s, int& length) { length = lennb(s); }

// A non-empty text of only blanks gives 1, not 0; only a text of length 0 gives 0.
int lennb(ChView s) {
    if (s.size() == 0) return 0;
    return std::max<int>(1, static_cast<int>(s.trimmedSize()));
}

void TBTRCS(ChRef s, ChView type, ChRef err) {
    if (s.size() == 0) return;
    if (type.size() == 0) {
        raise(err, "E - Empty TYPE", "TBTRCS");
        return;
    }
    bool upper;
    if (type.sameAs("UPPER"))
        upper = true;
    else if (type.sameAs("LOWER"))
        upper = false;
    else {
        raise(err, "E - Invalid TYPE of case translation", "TBTRCS");
        return;
    }
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        // Only letters of the opposite case are swapped, so letters already in the target case
        // stay put; swapCase by itself would flip them both ways.
        if (upper ? (c >= 'a' && c <= 'z') : (c >= 'A' && c <= 'Z')) s[i] = swapCase(c);
    }
}

std::string capitals(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = swapCase(c);
    return out;
}

void CHCS(ChView in, ChRef out, ChRef err) {
    // The output receives as many characters as the input has; it must be
    // long enough for them.
    if (out.size() < in.size()) {
        raiseInternal(err, "E-Output string shorter than input", "CHCS");
        return;
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        char c = ' ';
        CHCS1(in[i], c, err);
        if (passOn(err, "CHCS")) return;
        out[i] = c;
    }
}

void CHCS1(char c, char& result, ChRef /*err*/) { result = swapCase(c); }

void ICCHEQ(ChView a, ChView b, bool& equal, ChRef /*err*/) { equal = sameWord(a, b); }

bool sameWord(ChView a, ChView b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!sameLetter(a[i], b[i])) return false;
    return true;
}

void IARFD(int value, int size, std::span<const int> array, int start, int count, bool& found, int& pos,
           ChRef err) {
    found = false;
    pos = 0;
    if (start < 1) {
        raiseInternal(err, "E-START below 1", "IARFD");
        return;
    }
    // The end is computed in 64 bits so that a large count cannot overflow. For example, start 3
    // and count 4 give end 6, which may pass neither size nor the array's length. A count of 0
    // gives an end below start, so the loop finds nothing.
    const std::int64_t end = std::int64_t{start} + count - 1;
    if (end > size || end > static_cast<std::int64_t>(array.size())) {
        raiseInternal(err, "E-END too large", "IARFD");
        return;
    }
    for (std::int64_t i = start; i <= end; ++i) {
        if (array[static_cast<std::size_t>(i - 1)] == value) {
            found = true;
            pos = static_cast<int>(i);
            return;
        }
    }
}

void ICFD(ChView name, int n, ChListView list, int& pos, ChRef code, ChRef err) {
    code = "no";
    const std::size_t elen = list.entryLength();
    // If the name's length differs from the entry length, a warning is written and err is set to a
    // W- text, but the search still goes on.
    if (name.size() != elen) {
        QVTO1("\\n \\%\\%WARNING in subroutine '%t'.", "ICFD", 0, err);
        if (passOn(err, "ICFD")) return;
        const ChView first = list.count() > 0 ? list[0] : ChView(" ");
        QVTO2("'%t' '%t' %i %i", "\\x", name, first, static_cast<int>(elen), static_cast<int>(name.size()), err);
        if (passOn(err, "ICFD")) return;
        err = "W-Warning in subroutine ICFD  ";
        int one = 1;
        QVWCNT("in", one);
    }
    if (name.size() > static_cast<std::size_t>(MMLEN)) {
        INCPAR(static_cast<int>(name.size()), MMLEN, "MMLEN", err);
        PERET("ICFD");
        return;
    }
    if (n > static_cast<std::int64_t>(list.count())) {
        raiseInternal(err, "E-N larger than the list", "ICFD");
        return;
    }
    // The comparison runs over the longer of the two lengths and reads past either end as blanks,
    // so "ab" against the entry "AB  " matches.
    const std::size_t span = std::max(name.size(), elen);
    for (int k = 0; k < n; ++k) {
        const ChView e = list[static_cast<std::size_t>(k)];
        bool match = true;
        for (std::size_t i = 0; i < span && match; ++i) {
            const char a = i < name.size() ? name[i] : ' ';
            const char b = i < elen ? e[i] : ' ';
            match = sameLetter(a, b);
        }
        if (match) {
            code = "ok";
            pos = k + 1;
            return;
        }
    }
}

void GICFD(ChView name, int size, ChListView list, int start, int count, bool& found, int& pos, ChRef err) {
    TSTLEI(1, start, "E 1 110", err);
    if (isErr(err)) {
        PERETM("GICFD", err);
        return;
    }
    const std::int64_t end = std::int64_t{start} + count - 1;
    // The end is clamped to INT32_MAX so that TSTLEI gets an int; an end beyond size is refused
    // there.
    TSTLEI(static_cast<int>(std::min<std::int64_t>(end, INT32_MAX)), size, "E 1 120", err);
    if (isErr(err)) {
        PERETM("GICFD", err);
        return;
    }
    found = false;
    // A count below 1 returns with found false, before the list length is checked.
    if (count < 1) return;
    if (end > static_cast<std::int64_t>(list.count())) {
        raiseInternal(err, "E-SIZE larger than the list", "GICFD");
        return;
    }
    // Only the name's non-blank length L counts. An entry length shorter than L cannot hold the
    // name, so the search ends with found false.
    const std::size_t L = static_cast<std::size_t>(lennb(name));
    const std::size_t elen = list.entryLength();
    if (elen < L) return;
    if (L > static_cast<std::size_t>(MMLEN)) {
        QVTO2("\\n Must increase parameter MMLEN ", "declared locally in subroutine '%t'.", "GICFD", " ", 0, 0, err);
        if (passOn(err, "GICFD")) return;
        INCPAR(static_cast<int>(L), MMLEN, "MMLEN", err);
        PERET("GICFD");
        return;
    }
    for (std::int64_t k = start; k <= end; ++k) {
        const ChView e = list[static_cast<std::size_t>(k - 1)];
        // An entry matches only if everything after its first L characters is blank. For example,
        // "ab  " (L = 2) matches "AB    " but not "ABC   ".
        if (!e.sub(L).blank()) continue;
        bool match = true;
        for (std::size_t i = 0; i < L && match; ++i) match = sameLetter(name[i], e[i]);
        if (match) {
            found = true;
            pos = static_cast<int>(k);
            return;
        }
    }
}

}  // namespace zv
