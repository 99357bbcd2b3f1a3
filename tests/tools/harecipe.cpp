// Makes a damaged or odd test file from a readable recipe: the bytes of a
// file made from another readable source, then changed step by step.  Files
// that zv_habuild cannot write (cut short, a wrong byte, bytes after the last
// record) are kept this way instead of as binary copies.
//
//   zv_harecipe RECIPE DIR OUT
//
// A recipe is text, one step a line; "#" starts a comment:
//
//   from print.har        the start: DIR/print.har (required, first step)
//   keep 5465             only the first 5465 bytes
//   put 3 ff 00           bytes (hexadecimal) written over those from offset 3
//   append 0a fe          bytes added at the end
//
// Offsets and counts are decimal and count from 0.  Exit code 0, or 1 with
// the recipe's line named on standard error.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

struct Recipe {
    std::string dir;
    Bytes bytes;
    bool started = false;
};

bool readFile(const std::string& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool hexBytes(std::istringstream& words, Bytes& out) {
    std::string w;
    while (words >> w) {
        if (w.size() != 2 || w.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
        out.push_back(static_cast<unsigned char>(std::stoul(w, nullptr, 16)));
    }
    return !out.empty();
}

// One step of the recipe; the reason when it cannot be done.
std::string step(Recipe& r, const std::string& line) {
    std::istringstream words(line.substr(0, line.find('#')));
    std::string verb;
    if (!(words >> verb)) return "";
    if (verb == "from") {
        std::string name;
        if (r.started || !(words >> name)) return "\"from <file>\" must come first, once";
        if (!readFile(r.dir + "/" + name, r.bytes)) return "cannot read " + r.dir + "/" + name;
        r.started = true;
        return "";
    }
    if (!r.started) return "the recipe must begin with \"from <file>\"";
    if (verb == "keep") {
        std::size_t n = 0;
        if (!(words >> n) || n > r.bytes.size()) return "keep needs a count up to the file's size";
        r.bytes.resize(n);
        return "";
    }
    if (verb == "put") {
        std::size_t at = 0;
        Bytes b;
        if (!(words >> at) || !hexBytes(words, b) || at + b.size() > r.bytes.size())
            return "put needs an offset and bytes inside the file";
        std::copy(b.begin(), b.end(), r.bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return "";
    }
    if (verb == "append") {
        Bytes b;
        if (!hexBytes(words, b)) return "append needs bytes";
        r.bytes.insert(r.bytes.end(), b.begin(), b.end());
        return "";
    }
    return "unknown step \"" + verb + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: zv_harecipe RECIPE DIR OUT\n");
        return 1;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "zv_harecipe: cannot read %s\n", argv[1]);
        return 1;
    }
    Recipe r{argv[2], {}, false};
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        const std::string why = step(r, line);
        if (!why.empty()) {
            std::fprintf(stderr, "%s:%d: %s\n", argv[1], n, why.c_str());
            return 1;
        }
    }
    if (!r.started) {
        std::fprintf(stderr, "%s: no \"from <file>\" step\n", argv[1]);
        return 1;
    }
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(r.bytes.data()), static_cast<std::streamsize>(r.bytes.size()));
    if (!out) {
        std::fprintf(stderr, "zv_harecipe: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
