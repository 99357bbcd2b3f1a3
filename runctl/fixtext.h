// Fixed-length, blank-padded character arguments.
//
// Every character argument of the library has a declared length that is part
// of its value: routines compare by it, format by it and pad or cut results to
// it.  Three types carry text with its declared length:
//
//   ChView     read-only view (pointer + declared length)
//   ChRef      writable view; assignment pads with blanks or cuts
//   Chars<N>   owning text of N characters, blank-initialised
//   Text       owning text whose length is fixed at run time
//
// A view can be built from a string literal (its length is the literal's),
// from a pointer and an explicit length, or explicitly from a string_view.
// There is deliberately no constructor from a bare `const char*`.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class ChView {
public:
    constexpr ChView() noexcept : p_(""), n_(0) {}
    template <std::size_t N>
    constexpr ChView(const char (&lit)[N]) noexcept : p_(lit), n_(N - 1) {}
    constexpr ChView(const char* p, std::size_t n) noexcept : p_(p), n_(n) {}
    explicit ChView(std::string_view s) noexcept : p_(s.data()), n_(s.size()) {}
    explicit ChView(const std::string& s) noexcept : p_(s.data()), n_(s.size()) {}

    constexpr std::size_t size() const noexcept { return n_; }
    constexpr const char* data() const noexcept { return p_; }
    constexpr char operator[](std::size_t i) const noexcept { return p_[i]; }
    constexpr std::string_view sv() const noexcept { return {p_, n_}; }
    std::string str() const { return std::string(p_, n_); }

    // Characters [pos, pos+len) (0-based), clipped to the declared length.
    constexpr ChView sub(std::size_t pos, std::size_t len = std::string_view::npos) const noexcept {
        if (pos > n_) pos = n_;
        if (len > n_ - pos) len = n_ - pos;
        return ChView(p_ + pos, len);
    }
    // Length without trailing blanks (0 for an all-blank or empty text).
    constexpr std::size_t trimmedSize() const noexcept {
        std::size_t n = n_;
        while (n > 0 && p_[n - 1] == ' ') --n;
        return n;
    }
    constexpr ChView trimmed() const noexcept { return ChView(p_, trimmedSize()); }
    constexpr bool blank() const noexcept { return trimmedSize() == 0; }
    // Blank-padded comparison: trailing blanks do not count.
    constexpr bool sameAs(ChView o) const noexcept { return trimmed().sv() == o.trimmed().sv(); }

private:
    const char* p_;
    std::size_t n_;
};

template <std::size_t N>
class Chars;
class Text;

class ChRef {
public:
    constexpr ChRef(char* p, std::size_t n) noexcept : p_(p), n_(n) {}
    explicit ChRef(std::string& s) noexcept : p_(s.data()), n_(s.size()) {}

    // Copies the content of `s`, blank-padded or cut to the declared length.
    ChRef& operator=(ChView s) noexcept {
        assign(s);
        return *this;
    }
    ChRef& operator=(const ChRef& o) noexcept {
        assign(ChView(o));
        return *this;
    }
    ChRef(const ChRef&) noexcept = default;
    inline ChRef& operator=(const Text& t) noexcept;
    template <std::size_t N>
    ChRef& operator=(const Chars<N>& c) noexcept {
        assign(c.view());
        return *this;
    }

    void assign(ChView s) noexcept {
        std::size_t k = std::min(s.size(), n_);
        if (k) std::memmove(p_, s.data(), k);
        if (n_ > k) std::memset(p_ + k, ' ', n_ - k);
    }
    void fill(char c = ' ') noexcept {
        if (n_) std::memset(p_, c, n_);
    }
    constexpr operator ChView() const noexcept { return ChView(p_, n_); }
    constexpr ChView view() const noexcept { return ChView(p_, n_); }

    constexpr std::size_t size() const noexcept { return n_; }
    constexpr char* data() const noexcept { return p_; }
    constexpr char& operator[](std::size_t i) const noexcept { return p_[i]; }
    constexpr ChRef sub(std::size_t pos, std::size_t len = std::string_view::npos) const noexcept {
        if (pos > n_) pos = n_;
        if (len > n_ - pos) len = n_ - pos;
        return ChRef(p_ + pos, len);
    }
    std::string_view sv() const noexcept { return {p_, n_}; }
    std::string str() const { return std::string(p_, n_); }
    std::size_t trimmedSize() const noexcept { return view().trimmedSize(); }
    bool blank() const noexcept { return view().blank(); }

private:
    char* p_;
    std::size_t n_;
};

template <std::size_t N>
class Chars {
public:
    Chars() noexcept { a_.fill(' '); }
    Chars(ChView s) noexcept { ChRef(a_.data(), N).assign(s); }
    template <std::size_t M>
    Chars(const char (&lit)[M]) noexcept {
        ChRef(a_.data(), N).assign(ChView(lit));
    }
    Chars& operator=(ChView s) noexcept {
        ChRef(a_.data(), N).assign(s);
        return *this;
    }
    template <std::size_t M>
    Chars& operator=(const char (&lit)[M]) noexcept {
        ChRef(a_.data(), N).assign(ChView(lit));
        return *this;
    }

    operator ChView() const noexcept { return ChView(a_.data(), N); }
    operator ChRef() noexcept { return ChRef(a_.data(), N); }
    ChView view() const noexcept { return ChView(a_.data(), N); }
    ChRef ref() noexcept { return ChRef(a_.data(), N); }

    static constexpr std::size_t size() noexcept { return N; }
    char* data() noexcept { return a_.data(); }
    const char* data() const noexcept { return a_.data(); }
    char& operator[](std::size_t i) noexcept { return a_[i]; }
    char operator[](std::size_t i) const noexcept { return a_[i]; }
    void fill(char c = ' ') noexcept { a_.fill(c); }
    std::string_view sv() const noexcept { return {a_.data(), N}; }
    std::string str() const { return std::string(a_.data(), N); }
    std::string trimmedStr() const { return std::string(view().trimmed().sv()); }
    bool blank() const noexcept { return view().blank(); }
    ChView sub(std::size_t pos, std::size_t len = std::string_view::npos) const noexcept {
        return view().sub(pos, len);
    }
    ChRef sub(std::size_t pos, std::size_t len = std::string_view::npos) noexcept {
        return ref().sub(pos, len);
    }

private:
    std::array<char, N> a_;
};

// Owning text whose declared length is chosen at run time.
class Text {
public:
    explicit Text(std::size_t n) : s_(n, ' ') {}
    Text(std::size_t n, ChView init) : s_(n, ' ') { ref().assign(init); }
    Text& operator=(ChView s) {
        ref().assign(s);
        return *this;
    }
    operator ChView() const noexcept { return ChView(s_.data(), s_.size()); }
    operator ChRef() noexcept { return ChRef(s_.data(), s_.size()); }
    ChView view() const noexcept { return ChView(s_.data(), s_.size()); }
    ChRef ref() noexcept { return ChRef(s_.data(), s_.size()); }
    std::size_t size() const noexcept { return s_.size(); }
    char& operator[](std::size_t i) noexcept { return s_[i]; }
    char operator[](std::size_t i) const noexcept { return s_[i]; }
    const std::string& str() const noexcept { return s_; }

private:
    std::string s_;
};

inline ChRef& ChRef::operator=(const Text& t) noexcept {
    assign(t.view());
    return *this;
}

// A list of fixed-length strings laid out one after another (a character
// array): `count` entries of `len` characters each.
class ChListView {
public:
    constexpr ChListView(const char* p, std::size_t len, std::size_t count) noexcept
        : p_(p), len_(len), n_(count) {}
    constexpr std::size_t count() const noexcept { return n_; }
    constexpr std::size_t entryLength() const noexcept { return len_; }
    // Entry i, 0-based.
    constexpr ChView operator[](std::size_t i) const noexcept { return ChView(p_ + i * len_, len_); }

private:
    const char* p_;
    std::size_t len_;
    std::size_t n_;
};

class ChList {
public:
    constexpr ChList(char* p, std::size_t len, std::size_t count) noexcept : p_(p), len_(len), n_(count) {}
    constexpr operator ChListView() const noexcept { return ChListView(p_, len_, n_); }
    constexpr std::size_t count() const noexcept { return n_; }
    constexpr std::size_t entryLength() const noexcept { return len_; }
    constexpr ChRef operator[](std::size_t i) const noexcept { return ChRef(p_ + i * len_, len_); }

private:
    char* p_;
    std::size_t len_;
    std::size_t n_;
};

// Owning character array: `count` blank-initialised entries of `len` characters.
class CharTable {
public:
    CharTable(std::size_t len, std::size_t count) : len_(len), n_(count), buf_(len * count, ' ') {}
    std::size_t count() const noexcept { return n_; }
    std::size_t entryLength() const noexcept { return len_; }
    ChRef operator[](std::size_t i) noexcept { return ChRef(buf_.data() + i * len_, len_); }
    ChView operator[](std::size_t i) const noexcept { return ChView(buf_.data() + i * len_, len_); }
    operator ChList() noexcept { return ChList(buf_.data(), len_, n_); }
    operator ChListView() const noexcept { return ChListView(buf_.data(), len_, n_); }
    ChList list() noexcept { return ChList(buf_.data(), len_, n_); }
    ChListView view() const noexcept { return ChListView(buf_.data(), len_, n_); }

private:
    std::size_t len_;
    std::size_t n_;
    std::vector<char> buf_;
};

}  // namespace zv
