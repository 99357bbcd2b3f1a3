// Runs kept inputs through the body of their fuzz target, one after
// another: files ending ".txt" as text data files, all others as header
// array files.
//
//   zv_fuzz_replay FILE...
//
// A crash, a sanitizer report or a broken contract ends the program
// abnormally; otherwise the exit code is 0 (2 when a file cannot be read).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "harness.h"
#include "textharness.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "zv_fuzz_replay: cannot read %s\n", argv[i]);
            return 2;
        }
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::fprintf(stderr, "%s (%zu bytes)\n", argv[i], bytes.size());
        const std::string_view name(argv[i]);
        if (name.size() >= 4 && name.substr(name.size() - 4) == ".txt")
            zvfuzz::runOneText(bytes.data(), bytes.size());
        else
            zvfuzz::runOne(bytes.data(), bytes.size());
    }
    return 0;
}
