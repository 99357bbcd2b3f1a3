// Writes a header array file from its canonical text, the form that
// zv_hadump prints, so that test inputs can be kept as readable text:
//
//   zv_habuild TEXT OUT
//
// Every array of the text is written in its order through the library's
// typed writers (zvtool::writeArray), the reserved ones included, so that
// zv_hadump OUT prints TEXT again.  Values may be given in any order by
// their indices; those not given are 0.  An "RL" array may add the line
// "described sizes N1 ... N7": its description record then gives those sizes
// while its data records keep those of "sizes", a damaged array that the
// readers must refuse (zv_hadump cannot print such a file back).  Unlike a
// program of the family the tool closes the file without the duplicate check,
// so files with two equal headers can be made.  Exit code 0, or 1 after an
// error (QVENDR); a line it cannot read is named on standard error (exit
// code 2).
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "haarray.h"
#include "hafile/hooks.h"
#include "platform/process.h"
#include "runctl/entrycount.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/runend.h"
#include "runctl/runstart.h"

namespace {

using namespace zv;

struct Parsed {
    std::vector<zvtool::HaArray> arrays;
    std::string problem;
};

// The quoted texts of a line, in order ("'" opens and closes each).  With
// `whole` the text between the first and the last "'" is one text, so it may
// hold apostrophes itself.
std::vector<std::string> quotedTexts(const std::string& line, bool whole) {
    std::vector<std::string> out;
    if (whole) {
        const auto a = line.find('\'');
        const auto b = line.rfind('\'');
        if (a != std::string::npos && b > a) out.push_back(line.substr(a + 1, b - a - 1));
        return out;
    }
    std::size_t p = 0;
    while ((p = line.find('\'', p)) != std::string::npos) {
        const auto q = line.find('\'', p + 1);
        if (q == std::string::npos) break;
        out.push_back(line.substr(p + 1, q - p - 1));
        p = q + 1;
    }
    return out;
}

// The values of the array; sizes beyond the tools are refused (the parser
// reports the line).
std::int64_t count(const zvtool::HaArray& a) {
    const std::int64_t n = zvtool::valueCount(a.sizes, INT_MAX);
    if (n < 0) throw std::length_error("sizes beyond the test tools");
    return n;
}

// "(i,j,...) value": the entry's position, dimension 1 fastest.
bool entry(const zvtool::HaArray& a, const std::string& line, std::int64_t& at, std::string& value) {
    const auto open = line.find('('), close = line.find(')');
    if (open == std::string::npos || close == std::string::npos) return false;
    std::stringstream idx(line.substr(open + 1, close - open - 1));
    std::string part;
    std::array<std::int64_t, zvtool::MAXDIM> strides{};
    zv::entryStrides(a.sizes, INT64_MAX / 2, strides);
    at = 0;
    for (int d = 0; std::getline(idx, part, ','); ++d) {
        if (d >= zvtool::MAXDIM) return false;
        const int i = std::stoi(part);
        if (i < 1 || i > a.sizes[std::size_t(d)]) return false;
        at += (i - 1) * strides[std::size_t(d)];
    }
    value = line.substr(close + 1);
    return true;
}

bool setLine(zvtool::HaArray& a, const std::string& line) {
    std::istringstream in(line);
    std::string word, name, kind;
    int d = 0, element = 0;
    in >> word >> d >> word >> name >> word >> kind >> word >> element;
    if (d < 1 || d > zvtool::MAXDIM || kind.size() != 1) return false;
    const auto i = std::size_t(d - 1);
    const auto texts = quotedTexts(line, false);
    if (texts.empty()) return false;
    a.setnames[i] = ChView(texts[0]);
    a.kinds[i] = ChView(kind);
    a.elnum[i] = element;
    if (texts.size() > 1) {
        // The names go to the end of the element table; a set named again
        // keeps its first block, as the readers return it.
        std::vector<std::string> names(texts.begin() + 1, texts.end());
        const int at = a.tpstel;
        zv::CharTable grown(zvtool::SET_NAME, std::size_t(at) + names.size());
        for (int k = 0; k < at; ++k) grown[std::size_t(k)] = a.stel[std::size_t(k)];
        for (std::size_t k = 0; k < names.size(); ++k) grown[std::size_t(at) + k] = ChView(names[k]);
        a.stel = std::move(grown);
        a.tpstel = at + int(names.size());
        a.elad[i] = at + 1;
    }
    return true;
}

bool arrayLine(zvtool::HaArray& a, const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    const std::string_view t = a.type.sv();
    if (word == "long") {
        const auto texts = quotedTexts(line, true);
        if (texts.empty()) return false;
        a.longName = ChView(texts[0]);
    } else if (word == "sizes") {
        a.sizes = {1, 1, 1, 1, 1, 1, 1};
        for (int d = 0; d < zvtool::MAXDIM && in >> a.sizes[std::size_t(d)]; ++d) {
        }
        if (t == "1C") {
            a.number = a.sizes[0];
            a.length = a.sizes[1];
            a.strings.assign(std::size_t(std::max(0, a.number) * std::max(0, a.length)), ' ');
        } else if (t == "2I") {
            a.ints.assign(std::size_t(count(a)), 0);
        } else {
            a.reals.assign(std::size_t(count(a)), 0.0f);
        }
    } else if (word == "described" && t == "RL") {
        // "described sizes ...": a damaged description record.
        std::array<int, zvtool::MAXDIM> d{1, 1, 1, 1, 1, 1, 1};
        in >> word;
        for (std::size_t k = 0; k < d.size() && in >> d[k]; ++k) {
        }
        a.described = d;
    } else if (word == "string") {
        int k = 0;
        in >> k;
        const auto texts = quotedTexts(line, true);
        if (texts.empty() || k < 1 || k > a.number) return false;
        ChRef(a.strings.data() + std::size_t(k - 1) * std::size_t(a.length), std::size_t(a.length)) =
            ChView(texts[0]);
    } else if (word == "coefficient") {
        const auto texts = quotedTexts(line, false);
        std::string rest = line.substr(line.rfind('\'') + 1);
        std::istringstream r(rest);
        int dimflag = 0, elflag = 0;
        r >> word >> a.acdim >> word >> dimflag >> word >> elflag;
        if (texts.empty()) return false;
        a.coef = ChView(texts[0]);
        a.dimflag = dimflag != 0;
        a.elflag = elflag != 0;
    } else if (word == "dimension") {
        return setLine(a, line);
    } else if (!word.empty() && word[0] == '(') {
        std::int64_t at = 0;
        std::string value;
        if (!entry(a, line, at, value)) return false;
        if (t == "2I")
            a.ints[std::size_t(at)] = std::stoi(value);
        else
            // Through a double: stof refuses the text of a subnormal float.
            a.reals[std::size_t(at)] = static_cast<float>(std::stod(value));
    } else {
        return false;
    }
    return true;
}

void parse(std::istream& in, Parsed& p) {
    std::string line;
    for (int no = 1; std::getline(in, line); ++no) {
        if (line.empty()) continue;
        bool ok = true;
        if (line.rfind("array ", 0) == 0) {
            const auto texts = quotedTexts(line, false);
            const auto type = line.find(" type ");
            ok = !texts.empty() && type != std::string::npos;
            if (ok) {
                p.arrays.emplace_back();
                p.arrays.back().header = ChView(texts[0]);
                p.arrays.back().type = ChView(line.substr(type + 6, 2));
            }
        } else {
            try {
                ok = !p.arrays.empty() && arrayLine(p.arrays.back(), line);
            } catch (const std::exception&) {
                ok = false;
            }
        }
        if (!ok) {
            p.problem = "line " + std::to_string(no) + ": " + line;
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    plat::setArguments(argc, argv);
    installHafileHooks();
    if (argc != 3) {
        std::fprintf(stderr, "usage: zv_habuild TEXT OUT\n");
        return 2;
    }
    std::ifstream text(argv[1]);
    Parsed parsed;
    parse(text, parsed);
    if (!text.eof() || !parsed.problem.empty()) {
        std::fprintf(stderr, "zv_habuild: cannot read %s %s\n", argv[1], parsed.problem.c_str());
        return 2;
    }
    ErrText err;
    setStartValues("HABUILD", err);
    if (isErr(err)) QVENDR(err);
    const int out = zvtool::openFile(argv[2], "new", err);
    if (isErr(err)) QVENDR(err);
    for (const auto& a : parsed.arrays) {
        zvtool::writeArray(out, a, err);
        if (passOn(err, "HABUILD")) break;
    }
    ErrText local;
    CLSEQ(out, isErr(err) ? ChView("delete") : ChView("keep"), local);
    QVENDR(err);
}
