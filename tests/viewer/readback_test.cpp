// The row-order and column-order files of the viewer's end-to-end scenarios
// (their golden files, which the scenarios hold the program to) read back
// through the text data readers of the library into arrays that equal the
// input file's, value for value.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "haarray.h"
#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/unitpool.h"
#include "support/caseinput.h"
#include "support/testenv.h"
#include "textdata/amount.h"
#include "textdata/valueread.h"

using namespace zv;
namespace fs = std::filesystem;

namespace {

// Each subdirectory here is one scenario, holding its output files and a reference to the header
// array file it examined.
const fs::path CASES = fs::path(ZV_SOURCE_DIR) / "tests/tools/scenarios/quibelcon";

// The arrays of the scenarios' input file, by header.
std::map<std::string, zvtool::HaArray> original(const fs::path& file, ErrText& err) {
    // The map is keyed by header, so a later array with the same header would replace an earlier
    // one.
    std::map<std::string, zvtool::HaArray> out;
    const int unit = zvtool::openFile(file.string(), "old", err);
    std::vector<zvtool::ListedArray> list;
    zvtool::listArrays(unit, list, err);
    for (const auto& row : list) {
        zvtool::HaArray a;
        zvtool::readArray(unit, row, a, err);
        out[row.header.str()] = std::move(a);
    }
    // The file is opened as "old", so it must already exist; the unit is closed once every listed
    // array has been read.
    plat::closeUnit(unit, false);
    return out;
}

// The tolerance is relative to the expected value b, plus a tiny absolute term. For b = 1000 it is
// about 0.005. For b = 0 only |a| up to 1e-37 passes.
bool sameReal(float a, float b) { return std::fabs(a - b) <= 5e-6f * std::fabs(b) + 1e-37f; }

// Reads every array of the text data file and checks it against the input.
void readBack(const fs::path& text, const std::map<std::string, zvtool::HaArray>& want, int& arrays) {
    ErrText err;
    int unit = 0;
    // QVUNIT fills `unit` with a number that the next line opens for reading.
    QVUNIT(ChView("new"), unit, err);
    ASSERT_EQ(plat::openUnit(unit, text.string(), plat::Access::Read, plat::Form::Formatted, 0), 0);
    // Each TXHMDF call reads the head of the next array. `nothing` is set once the file holds no
    // more arrays, which ends the loop.
    while (true) {
        std::array<int, 7> sizes{}, argnums{};
        CharTable argnames(12, 7);
        Chars<1> type;
        Chars<3> order;
        Chars<4> header;
        Chars<70> longname;
        Chars<12> coef;
        int nsizes = 0, nothing = 0, ok = 0, hdr = 0, ln = 0, cf = 0;
        TXHMDF(unit, sizes, nsizes, 0, type, order, nothing, ok, hdr, header, ln, longname, 0, cf, 0, 0,
               ChListView("", 12, 0), coef, argnums, argnames, err);
        // The error is checked before `nothing`, so a failed read is not mistaken for the end of
        // the file.
        ASSERT_TRUE(err.blank()) << zvtest::trim(err);
        if (nothing) break;
        ASSERT_EQ(ok, 1) << text;
        // Every array in the text file must have a header present in the input file.
        const auto it = want.find(header.str());
        ASSERT_NE(it, want.end()) << header.str();
        const zvtool::HaArray& a = it->second;
        EXPECT_EQ(longname.view().trimmed().sv(), a.longName.view().trimmed().sv());
        // The element count is the product of the first nsizes sizes, held in 64 bits. For
        // example, sizes 3 and 4 give 12.
        std::int64_t n = 1;
        for (int d = 0; d < nsizes; ++d) n *= sizes[std::size_t(d)];
        int done = 0;
        if (type[0] == 'r') {
            // The buffer has at least one slot even when a size of 0 makes n zero.
            std::vector<float> v(std::size_t(std::max<std::int64_t>(n, 1)));
            R7RVTX(unit, order, sizes, nsizes, v, int(v.size()), 1, done, err);
            ASSERT_EQ(done, 1) << header.str();
            ASSERT_EQ(std::size_t(n), a.reals.size()) << header.str();
            for (std::size_t i = 0; i < a.reals.size(); ++i)
                EXPECT_TRUE(sameReal(v[i], a.reals[i])) << header.str() << " " << i << ": " << v[i];
        } else if (type[0] == 'i') {
            std::vector<int> v(std::size_t(std::max<std::int64_t>(n, 1)));
            // The integer reader takes two sizes; a one-dimensional array passes 1 as the second.
            R2IVTX(unit, int(v.size()), v, 1, nsizes, sizes[0], nsizes > 1 ? sizes[1] : 1, order, done, err);
            ASSERT_EQ(done, 1) << header.str();
            // Trimming back to n lets an array with zero elements compare equal to an empty input
            // array.
            v.resize(std::size_t(n));
            EXPECT_EQ(v, a.ints) << header.str();
        } else {
            // Character arrays have one string per line, and sizes[0] holds the number of strings.
            ASSERT_EQ(sizes[0], a.number);
            for (int k = 0; k < a.number; ++k) {
                std::string line;
                ASSERT_EQ(plat::readLine(unit, line), 0);
                // The line read may lack trailing blanks, so it is padded to the fixed string
                // length before comparing with the k-th slice of the input strings.
                line.resize(std::size_t(a.length), ' ');
                EXPECT_EQ(line, std::string(a.strings.data() + std::size_t(k * a.length), std::size_t(a.length)));
            }
        }
        ++arrays;
    }
    plat::closeUnit(unit, false);
}

TEST(ReadBack, RowAndColumnFilesOfTheScenarios) {
    zvtest::TestEnv env;
    env.startState();
    int files = 0;
    for (const auto& entry : fs::directory_iterator(CASES)) {
        // Each case's files against the header array file it examined.
        const fs::path input = zvtest::caseHeaderArrayInput(entry.path());
        std::vector<fs::path> texts;
        for (const auto& f : fs::directory_iterator(entry.path())) {
            const std::string name = f.path().filename().string();
            const std::string ext = f.path().extension().string();
            // Only files named "out." with extension .row or .col are text data in row or column
            // order.
            if (name.rfind("out.", 0) == 0 && (ext == ".row" || ext == ".col")) texts.push_back(f.path());
        }
        // Scenarios without such files are skipped before their input file is opened.
        if (texts.empty()) continue;
        ErrText err;
        const auto want = original(input, err);
        ASSERT_TRUE(err.blank()) << input << ": " << zvtest::trim(err);
        for (const fs::path& f : texts) {
            SCOPED_TRACE(f.string());
            int arrays = 0;
            readBack(f, want, arrays);
            EXPECT_GT(arrays, 0);
            ++files;
        }
    }
    // A minimum file count makes the test fail if the directory scan finds too few outputs,
    // instead of passing with nothing checked.
    EXPECT_GE(files, 6);
}

}  // namespace
