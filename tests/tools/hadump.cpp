// Prints every array of a header array file as canonical text on standard
// output, in file order, read through the library's typed readers:
//
//   zv_hadump FILE
//
//   array 3 'INTS' type 2I
//     long name 'integers 3 x 4'
//     sizes 3 4
//     (1,1) -5000015
//     ...
//
// Texts are shown without their trailing blanks, reals with "%.9g" (exact
// for single precision), one entry a line with its indices.  "RE" arrays add
// their coefficient, flags and, for each dimension with set information, the
// set name, kind, element number and element names.  The library's own
// messages go to standard error, so standard output holds the dump alone.
// Exit code 0, or 1 after an error (QVENDR).
#include <cstdio>
#include <string>
#include <vector>

#include "hafile/hooks.h"
#include "haarray.h"
#include "platform/console.h"
#include "platform/process.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/runend.h"
#include "runctl/runstart.h"

namespace {

using namespace zv;

class ErrorConsole : public plat::Console {
public:
    int writeLine(std::string_view line) override {
        plat::writeErrorLine(line);
        return 0;
    }
    int readLine(std::string&) override { return -1; }
};

std::string quoted(ChView v) { return "'" + std::string(v.trimmed().sv()) + "'"; }

std::string real(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// "(i1,...,in)" for the position of entry k (0-based, dimension 1 fastest).
std::string indices(std::int64_t k, const std::array<int, zvtool::MAXDIM>& sizes, int n) {
    std::string s = "(";
    for (int d = 0; d < n; ++d) {
        const int size = sizes[std::size_t(d)];
        s += std::to_string(k % size + 1);
        k /= size;
        s += d + 1 < n ? "," : ")";
    }
    return s;
}

void dumpSets(const zvtool::HaArray& a, std::string& out) {
    out += "  coefficient " + quoted(a.coef) + " acdim " + std::to_string(a.acdim) + " dimflag " +
           (a.dimflag ? "1" : "0") + " elflag " + (a.elflag ? "1" : "0") + "\n";
    for (int d = 0; d < a.acdim; ++d) {
        const auto i = std::size_t(d);
        const char kind = a.kinds[i][0];
        out += "  dimension " + std::to_string(d + 1) + " set " + quoted(a.setnames[i]) + " kind " +
               std::string(1, kind) + " element " + std::to_string(a.elnum[i]);
        if (a.elflag && (kind == 'k' || kind == 'e') && a.elad[i] >= 1) {
            const int count = kind == 'k' ? a.sizes[i] : 1;
            out += " names";
            for (int e = 0; e < count; ++e) {
                const auto at = std::size_t(a.elad[i] - 1 + e);
                if (at < a.stel.count()) out += " " + quoted(a.stel[at]);
            }
        }
        out += "\n";
    }
}

void dump(const zvtool::HaArray& a, int position, std::string& out) {
    out += "array " + std::to_string(position) + " " + quoted(a.header) + " type " + std::string(a.type.sv()) + "\n";
    out += "  long name " + quoted(a.longName) + "\n";
    const std::string_view t = a.type.sv();
    const int n = t == "1C" || t == "2I" || t == "2R" ? 2 : zvtool::MAXDIM;
    out += "  sizes";
    for (int d = 0; d < n; ++d) out += " " + std::to_string(a.sizes[std::size_t(d)]);
    out += "\n";
    if (t == "1C") {
        for (int s = 0; s < a.number; ++s) {
            const ChView str(a.strings.data() + std::size_t(s) * std::size_t(a.length), std::size_t(a.length));
            out += "  string " + std::to_string(s + 1) + " " + quoted(str) + "\n";
        }
        return;
    }
    if (t == "RE") dumpSets(a, out);
    // Indices up to the last dimension of size above 1.
    int shown = n;
    while (shown > 1 && a.sizes[std::size_t(shown - 1)] == 1) --shown;
    if (t == "2I") {
        for (std::size_t k = 0; k < a.ints.size(); ++k)
            out += "  " + indices(std::int64_t(k), a.sizes, shown) + " " + std::to_string(a.ints[k]) + "\n";
    } else {
        for (std::size_t k = 0; k < a.reals.size(); ++k)
            out += "  " + indices(std::int64_t(k), a.sizes, shown) + " " + real(a.reals[k]) + "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    plat::setArguments(argc, argv);
    zv::installHafileHooks();
    if (argc != 2) {
        std::fprintf(stderr, "usage: zv_hadump FILE\n");
        return 2;
    }
    ErrorConsole console;
    plat::setConsole(&console);
    ErrText err;
    setStartValues("HADUMP", err);
    if (isErr(err)) QVENDR(err);

    const int unit = zvtool::openFile(argv[1], "old", err);
    if (isErr(err)) QVENDR(err);
    std::vector<zvtool::ListedArray> arrays;
    zvtool::listArrays(unit, arrays, err);
    if (isErr(err)) QVENDR(err);
    std::string out;
    zvtool::HaArray a;
    int position = 0;
    for (const auto& row : arrays) {
        zvtool::readArray(unit, row, a, err);
        if (passOn(err, "HADUMP")) QVENDR(err);
        dump(a, ++position, out);
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    ErrText local;
    CLSEQ(unit, "keep", local);
    QVENDR(err);
}
