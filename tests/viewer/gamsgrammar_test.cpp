// An outside check of the GAMS output: every GAMS file expected by the
// viewer's scenarios is read line by line against the statement grammar by
// a parser of its own, and the values of each PARAMETER are compared with
// the nonzero values of the array that the header array file tools read
// from the scenario's input file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "haarray.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "support/caseinput.h"
#include "support/testenv.h"

namespace fs = std::filesystem;

namespace {

// Lower-cases byte by byte; the cast to unsigned char keeps bytes above 127 inside the range
// tolower accepts.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Always returns at least one piece: "" gives {""}, "a.b" on "." gives {"a","b"}, and adjacent
// separators give an empty piece; on the last pass at is npos, so substr takes the rest of the
// string.
std::vector<std::string> split(const std::string& s, const std::string& sep) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = s.find(sep, from);
        out.push_back(s.substr(from, at - from));
        if (at == std::string::npos) return out;
        from = at + sep.size();
    }
}

// One PARAMETER statement as read from the file.
struct Parameter {
    std::string name;
    // Empty for a scalar PARAMETER, whose data lines carry no labels.
    std::vector<std::string> sets;  // empty without set arguments
    std::string title;
    // Each data line as its element labels (empty for a scalar) and its value.
    std::vector<std::pair<std::vector<std::string>, double>> data;
};

// The statements of one file; `problems` lists every line that breaks the
// grammar.
struct Statements {
    // Keyed in lower case, so SET Com and SET COM count as the same set.
    std::map<std::string, std::vector<std::string>> sets;  // by lower-case name
    std::vector<std::string> setOrder;
    std::vector<Parameter> parameters;
    std::vector<std::string> problems;
};

// Line-by-line state machine: Outside reads SET or PARAMETER heads and comment lines, InSet reads
// element names, InParam reads data lines, and /; returns to Outside.
Statements parse(const fs::path& file) {
    static const std::regex setHead(R"(^SET ([A-Za-z0-9_]+) /$)");
    static const std::regex paramHead(
        R"re(^PARAMETER ([A-Za-z0-9_]{1,10})(\( ([^(),]+(, [^(),]+)*)\))? ("[^"]*") /$)re");
    // A value field: optional minus, optional leading 0, twelve decimals and a two-digit exponent,
    // e.g. "-0.300000000000E+01".
    static const std::regex value(R"(^ *-?0?\.[0-9]{12}E[+-][0-9]{2}$)");
    // An element name holds no blank, dot, slash, quote or semicolon, so it can stand in a set
    // list or a dotted label.
    static const std::regex element(R"(^[^ ./";]+$)");
    Statements st;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    enum { Outside, InSet, InParam } state = Outside;
    std::string current;
    std::smatch m;
    int number = 0;
    // Captures line by reference, so each report quotes the line as it stands at that moment,
    // after any CR is removed.
    auto problem = [&](const std::string& why) {
        st.problems.push_back(file.filename().string() + ":" + std::to_string(number) + ": " + why + ": " + line);
    };
    while (std::getline(in, line)) {
        ++number;
        // The file is read in binary, so getline removes only the LF and a CR must be left at the
        // end; an empty line has none and is reported too.
        if (line.empty() || line.back() != '\r') {
            problem("line not ended by CR LF");
        } else {
            line.pop_back();
        }
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        if (state == Outside) {
            // Comment lines starting with ! are accepted only outside a statement.
            if (line[line.find_first_not_of(' ')] == '!') continue;  // the head's comment lines
            if (std::regex_match(line, m, setHead)) {
                current = lower(m[1]);
                if (st.sets.count(current)) problem("set declared twice");
                // A set declared twice is reported once here, and its later elements go on to the
                // same list.
                st.sets[current];
                st.setOrder.push_back(current);
                state = InSet;
            } else if (std::regex_match(line, m, paramHead)) {
                Parameter p;
                p.name = m[1];
                // m[3] matches only when an argument list is present.
                if (m[3].matched) p.sets = split(m[3], ", ");
                p.title = m[5];
                // The count includes the two quotes.
                if (p.title.size() > 100) problem("title longer than 100 characters");
                st.parameters.push_back(p);
                state = InParam;
            } else {
                problem("not a statement");
            }
        } else if (line == "/;") {
            state = Outside;
        } else if (state == InSet) {
            if (!std::regex_match(line, element)) problem("not an element name");
            st.sets[current].push_back(line);
        } else {
            Parameter& p = st.parameters.back();
            // For a scalar, 0 stands in for the end of the labels so the npos test passes;
            // otherwise labels end at the first double blank.
            const std::size_t labelled = p.sets.empty() ? 0 : line.find("  ");
            // Checked before substr, which needs at least 20 characters; the value is the last 20
            // characters of the line.
            if (line.size() < 20 || (labelled == std::string::npos) ||
                !std::regex_match(line.substr(line.size() - 20), value)) {
                problem("not a data line");
                // A bad line adds no data, so the count comparison in the test also shows it.
                continue;
            }
            std::vector<std::string> names;
            if (!p.sets.empty()) {
                // Two blanks and a 20-character field must follow the labels: "manuf.north
                // 0.700000000000E+01" has 33 characters and its double blank at 11, and 11 + 22 =
                // 33.
                if (labelled + 22 != line.size()) problem("labels and value not two blanks apart");
                names = split(line.substr(0, labelled), ".");
                for (const auto& n : names)
                    if (!std::regex_match(n, element)) problem("not an element name");
            }
            // strtod skips the field's leading blanks.
            p.data.emplace_back(names, std::strtod(line.c_str() + line.size() - 20, nullptr));
        }
    }
    // End of file inside a SET or PARAMETER.
    if (state != Outside) problem("statement not ended by /;");
    return st;
}

// The arrays with element sets of a header array file, by coefficient name
// cut to 10 characters, as the test tools read them.
std::map<std::string, zvtool::HaArray> arraysWithSets(const fs::path& har) {
    // Keyed by name cut to 10 characters, the longest PARAMETER name the grammar accepts; emplace
    // keeps the first array when two cut names collide.
    std::map<std::string, zvtool::HaArray> out;
    zv::ErrText err;
    const int unit = zvtool::openFile(har.string(), "old", err);
    EXPECT_EQ(zvtest::trim(err), "");
    std::vector<zvtool::ListedArray> rows;
    zvtool::listArrays(unit, rows, err);
    EXPECT_EQ(zvtest::trim(err), "");
    for (const auto& row : rows) {
        // Only arrays of type RE are read.
        if (!row.type.view().sameAs("RE")) continue;
        zvtool::HaArray a;
        zvtool::readArray(unit, row, a, err);
        EXPECT_EQ(zvtest::trim(err), "");
        // Only arrays that have element sets are kept.
        if (a.elflag) out.emplace(std::string(a.coef.view().trimmed().sub(0, 10).sv()), std::move(a));
    }
    zv::CLSEQ(unit, "keep", err);
    return out;
}

// The data lines a PARAMETER of the array must hold: its nonzero values
// labelled by element names, or its last element when all are zero.
std::vector<std::pair<std::vector<std::string>, double>> expectedData(const zvtool::HaArray& a) {
    std::vector<std::pair<std::vector<std::string>, double>> want;
    const std::size_t count = a.reals.size();
    for (std::size_t k = 0; k < count; ++k) {
        // A zero is skipped unless it is the last entry and nothing has been kept, so {0,0,0}
        // gives one line for entry 3 with value 0.
        if (a.reals[k] == 0.0f && !(want.empty() && k + 1 == count)) continue;
        std::vector<std::string> names;
        // The flat index is split with the first dimension running fastest: with sizes {3,2}, k =
        // 4 gives 4 % 3 = 1, then 1 % 2 = 1, the second element of each set.
        std::size_t rest = k;
        for (int d = 0; d < a.acdim; ++d) {
            const auto i = static_cast<std::size_t>(d);
            const std::size_t at = rest % static_cast<std::size_t>(a.sizes[i]);
            rest /= static_cast<std::size_t>(a.sizes[i]);
            // elad is one-based, hence the -1 before the offset into stel.
            names.emplace_back(a.stel[static_cast<std::size_t>(a.elad[i] - 1) + at].trimmed().sv());
        }
        want.emplace_back(names, a.reals[k]);
    }
    return want;
}

TEST(GamsGrammar, EveryGamsOutputReadsBackAsTheInputsValues) {
    zvtest::TestEnv env;
    env.startState();
    const fs::path root = fs::path(ZV_SOURCE_DIR) / "tests/tools/scenarios/quibelcon";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(root)) {
        const fs::path dir = entry.path();
        for (const auto& f : fs::directory_iterator(dir)) {
            const std::string name = f.path().filename().string();
            // Only files named out.*.gms are checked.
            if (name.rfind("out.", 0) != 0 || f.path().extension() != ".gms") continue;
            ++files;
            SCOPED_TRACE(f.path().string());
            const Statements st = parse(f.path());
            for (const auto& p : st.problems) ADD_FAILURE() << p;
            const fs::path har = zvtest::caseHeaderArrayInput(dir);
            ASSERT_FALSE(har.empty()) << "no header array input named for " << dir;
            const auto arrays = arraysWithSets(har);
            std::set<std::string> seen;
            for (const Parameter& p : st.parameters) {
                // An ASSERT ends the whole test, not only this file.
                ASSERT_TRUE(arrays.count(p.name)) << "no array for PARAMETER " << p.name;
                EXPECT_TRUE(seen.insert(p.name).second) << "PARAMETER " << p.name << " twice";
                const zvtool::HaArray& a = arrays.at(p.name);
                // A scalar PARAMETER has no set list to compare.
                if (!p.sets.empty()) {
                    ASSERT_EQ(p.sets.size(), static_cast<std::size_t>(a.acdim));
                    for (int d = 0; d < a.acdim; ++d) {
                        const auto i = static_cast<std::size_t>(d);
                        const std::string s(a.setnames[i].trimmed().sv());
                        EXPECT_EQ(lower(p.sets[i]), lower(s));
                        // A set that is declared holds the elements of the array's set.
                        if (st.sets.count(lower(s))) {
                            const auto& els = st.sets.at(lower(s));
                            ASSERT_EQ(els.size(), static_cast<std::size_t>(a.sizes[i])) << s;
                            for (std::size_t e = 0; e < els.size(); ++e)
                                EXPECT_EQ(els[e], a.stel[static_cast<std::size_t>(a.elad[i] - 1) + e].trimmed().sv());
                        }
                    }
                }
                const auto want = expectedData(a);
                // Both sides hold lines in flat-index order, so they compare one by one.
                ASSERT_EQ(p.data.size(), want.size()) << p.name;
                for (std::size_t k = 0; k < want.size(); ++k) {
                    if (!p.sets.empty()) {
                        EXPECT_EQ(p.data[k].first, want[k].first) << p.name;
                    }
                    // Compared as float, the precision of the array's values.
                    EXPECT_EQ(static_cast<float>(p.data[k].second), static_cast<float>(want[k].second)) << p.name;
                }
            }
        }
    }
    // Guards against a scan that finds no GAMS file and so passes having checked nothing.
    EXPECT_GT(files, 0) << "no GAMS output found under " << root;
}

}  // namespace
