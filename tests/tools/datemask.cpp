// Masks the dates and times the library writes, so that a scenario's screen,
// log, report or dump can be compared with a golden file:
//
//   zv_datemask IN OUT
//
// Every time "12:34:56" becomes "hh:mm:ss" and every date "09-JUL-98"
// becomes "DD-MON-YY" (the parts of the stamp "at hh:mm:ss on DD-MON-YY");
// every other byte, line ends included, is copied as it is.  Exit code 0, or
// 2 when a file cannot be read or written.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// The text at pos has the shape of the pattern: 9 a digit, A a capital
// letter, any other character itself.
bool fits(std::string_view text, std::size_t pos, std::string_view pattern) {
    if (text.size() - pos < pattern.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = text[pos + i];
        const char p = pattern[i];
        const bool ok = p == '9' ? isDigit(c) : p == 'A' ? isUpper(c) : c == p;
        if (!ok) return false;
    }
    return true;
}

std::string masked(std::string_view text) {
    static constexpr std::string_view TIME = "99:99:99", DATE = "99-AAA-99";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (fits(text, i, TIME)) {
            out += "hh:mm:ss";
            i += TIME.size();
        } else if (fits(text, i, DATE)) {
            out += "DD-MON-YY";
            i += DATE.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zv_datemask IN OUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "zv_datemask: cannot read %s\n", argv[1]);
        return 2;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << masked(text);
    out.close();
    if (!out) {
        std::fprintf(stderr, "zv_datemask: cannot write %s\n", argv[2]);
        return 2;
    }
    return 0;
}
