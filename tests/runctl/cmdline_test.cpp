/*
 * Tests QVPCML, which reads the process arguments for the keys -sti, -log, -lon and -cmf and fills
 * in which were given and the names that follow them. parse sets up the process arguments, calls
 * QVPCML and clears the arguments again. On a refusal QVPCML sets an error text and writes an
 * explanation to the console, whose second line the tests compare. The keys are checked in the
 * order they appear. Whether -cmf is allowed depends on the program name. Names that resolve to
 * one file are refused before any file is opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"
#include "runctl/cmdline.h"
#include "runctl/errtext.h"
#include "support/testenv.h"

using namespace zv;
using zvtest::trim;

namespace {

// Holds the four given flags plus the trimmed names and error text for one parse.
struct Parsed {
    bool sti, log, lon, cmf;
    std::string stiName, logName, err;
};

// words is taken by value so that data() yields the writable char pointers that argv needs.
Parsed parse(std::vector<std::string> words, ChView program = "TALVEK") {
    std::vector<char*> argv;
    std::string prog = "prog";
    // argv[0] is a program name, so the keys start at argv[1].
    argv.push_back(prog.data());
    for (auto& w : words) argv.push_back(w.data());
    plat::setArguments(static_cast<int>(argv.size()), argv.data());
    CommandLineBlock b;
    ErrText err;
    QVPCML(program, b.logGiven, b.lonGiven, b.logName, b.stiGiven, b.stiName, b.cmfGiven, b.cmfName, err);
    // Clears the arguments so that later calls do not see this parse's words.
    plat::setArguments(0, nullptr);
    return {b.stiGiven, b.logGiven, b.lonGiven, b.cmfGiven, trim(b.stiName), trim(b.logName), trim(err)};
}

TEST(CommandLine, KeysAndNames) {
    zvtest::TestEnv env;
    env.startState();
    Parsed p = parse({});
    // With no words, nothing is given, no error is set and the console stays empty.
    EXPECT_FALSE(p.sti || p.log || p.lon || p.cmf);
    EXPECT_EQ(p.err, "");
    EXPECT_TRUE(env.con.lines.empty());

    // "-LogFile" is taken as -log and "-STI" as -sti.
    p = parse({"-STI", "My.Sti", "-LogFile", "Run.Log"});
    EXPECT_TRUE(p.sti);
    EXPECT_TRUE(p.log);
    EXPECT_EQ(p.stiName, "My.Sti");  // names keep their case
    EXPECT_EQ(p.logName, "Run.Log");
    EXPECT_EQ(p.err, "");

    // -lon sets its own flag, not the -log flag; its name is checked only through the error text.
    p = parse({"-lon", "x.log", "-sti", "s.sti"});
    EXPECT_TRUE(p.lon);
    EXPECT_FALSE(p.log);
    EXPECT_EQ(p.err, "");

    // A name of 256 characters is kept whole; a longer one is refused.
    std::string longName(256, 'n');
    p = parse({"-sti", longName});
    EXPECT_EQ(p.stiName, longName);
    p = parse({"-sti", longName + "x"});
    EXPECT_EQ(p.err, "E-File name too long on command line");
}

// Each case gives the words, the expected error text and the console's second line.
TEST(CommandLine, Refusals) {
    struct Case {
        std::vector<std::string> words;
        const char* err;
        const char* firstLine;
    } cases[] = {
        {{"sti", "a"}, "E-Unexpected word on command line", "  %% Unexpected word 'sti' on the command line;"},
        {{"-sti"}, "E-File name missing on command line",
         "  %% Expected a file name to follow '-sti' on the command line."},
        {{"-sti", "a", "-sti", "b"}, "E-Repeated key on command line", "  %% \"-sti\" appears twice on the command line."},
        {{"-sti", "a", "-log", "x", "-lon", "y"}, "E-log and lon both on command line",
         "  %% Both \"-log\" and \"-lon\" appear on the command line."},
        {{"-lon", "y", "-log", "x"}, "E-log and lon both on command line",
         "  %% Both \"-log\" and \"-lon\" appear on the command line."},
        {{"-log", "x"}, "E-log/lon without sti/cmf", "  %% Cannot have \"-log\" or \"-lon\" on the command"},
        {{"-log", "x", "-cmf", "c"}, "E-\"-cmf\" not allowed here on command line",
         "  %% \"-cmf\" cannot appear on the command line with this program."},
        {{"-sti", "a", "-cmf", "c"}, "E-sti and cmf both on command line",
         "  %% Both \"-sti\" and \"-cmf\" appear on the command line."},
    };
    for (const auto& c : cases) {
        zvtest::TestEnv env;
        env.startState();
        // A fresh env for each case keeps one case's console lines out of the next.
        Parsed p = parse(c.words);
        EXPECT_EQ(p.err, c.err) << c.words[0];
        ASSERT_GE(env.con.lines.size(), 2u);
        EXPECT_EQ(env.con.lines[1], c.firstLine);
    }
}

// The key checks in the order they meet each key, also for the programs of
// the family that take a command file.
TEST(CommandLine, EachKeyOnceAndTheirPairs) {
    struct Case {
        std::vector<std::string> words;
        ChView program;
        // An empty error with a null firstLine marks a case that is accepted.
        const char* err;
        const char* firstLine;
    } cases[] = {
        {{"-sti", "a", "-log", "x", "-log", "y"}, "TALVEK", "E-Repeated key on command line",
         "  %% \"-log\" appears twice on the command line."},
        {{"-sti", "a", "-lon", "x", "-lon", "y"}, "TALVEK", "E-Repeated key on command line",
         "  %% \"-lon\" appears twice on the command line."},
        {{"-cmf", "c", "-cmf", "d"}, "NIRPA", "E-Repeated key on command line",
         "  %% \"-cmf\" appears twice on the command line."},
        {{"-cmf", "c", "-sti", "a"}, "VEZIZE", "E-sti and cmf both on command line",
         "  %% Both \"-sti\" and \"-cmf\" appear on the command line."},
        {{"-cmf", "c", "-lon", "x"}, "DORVEX", "", nullptr},
    };
    // TALVEK refuses -cmf, while NIRPA, VEZIZE and DORVEX reach the later checks with it.
    for (const auto& c : cases) {
        zvtest::TestEnv env;
        env.startState();
        Parsed p = parse(c.words, c.program);
        EXPECT_EQ(p.err, c.err) << c.words[2];
        // DORVEX accepts -cmf with -lon: cmf and lon are set, sti is not, and the lon name lands
        // in logName.
        if (!c.firstLine) {
            EXPECT_TRUE(p.cmf && p.lon && !p.sti);
            EXPECT_EQ(p.logName, "x");
            continue;
        }
        ASSERT_GE(env.con.lines.size(), 2u);
        EXPECT_EQ(env.con.lines[1], c.firstLine);
    }
}

// The log opens before the Stored-input file is read: a command line that
// names one file for both is refused before any file is opened.  One file is
// one name once normalised, or two names of one existing file.
TEST(CommandLine, OneFileNamedTwice) {
    // One env is shared by every case, so the console is cleared before each one and run.sti's
    // bytes can be checked at the end.
    zvtest::TestEnv env;
    env.startState();
    env.writeFile("run.sti", "one\r\n");
    env.writeFile("run.log", "");
    std::filesystem::create_directory("sub");
    // A hard link and a symlink give two more names for run.sti with the same file behind them.
    std::filesystem::create_hard_link("run.sti", "hard.sti");
    std::filesystem::create_symlink("run.sti", "link.sti");
    // An absolute name for run.sti, which the sub/../ case must match.
    const std::string absolute = (env.dir / "run.sti").string();
    struct Case {
        std::vector<std::string> words;
        ChView program;
        const char* firstLine;  // nullptr: accepted
    } cases[] = {
        {{"-log", "run.sti", "-sti", "run.sti"}, "TALVEK", "  %% \"-log\" and \"-sti\" name the same file on the command line:"},
        {{"-sti", "run.sti", "-lon", "./run.sti"}, "TALVEK", "  %% \"-lon\" and \"-sti\" name the same file on the command line:"},
        {{"-log", "sub/../run.sti", "-sti", absolute}, "TALVEK", "  %% \"-log\" and \"-sti\" name the same file on the command line:"},
        {{"-sti", "run.sti", "-log", "hard.sti"}, "TALVEK", "  %% \"-log\" and \"-sti\" name the same file on the command line:"},
        {{"-sti", "link.sti", "-log", "run.sti"}, "TALVEK", "  %% \"-log\" and \"-sti\" name the same file on the command line:"},
        // Names are compared whole, as the opener takes them: it refuses the
        // second, so neither touches the other's file.
        {{"-sti", "run.sti", "-log", "run.sti,x"}, "TALVEK", nullptr},
        {{"-sti", "a+b", "-log", "./a+b"}, "TALVEK", "  %% \"-log\" and \"-sti\" name the same file on the command line:"},
        // A name of nothing, twice, is still one file.
        {{"-sti", "none.sti", "-log", "./none.sti"}, "TALVEK", "  %% \"-log\" and \"-sti\" name the same file on the command line:"},
        {{"-cmf", "c.cmf", "-lon", "c.cmf"}, "NIRPA", "  %% \"-lon\" and \"-cmf\" name the same file on the command line:"},
        {{"-sti", "run.sti", "-log", "run.log"}, "TALVEK", nullptr},
        {{"-sti", "run.sti", "-log", "sub/run.sti"}, "TALVEK", nullptr},
    };
    for (const auto& c : cases) {
        env.con.clear();
        Parsed p = parse(c.words, c.program);
        // Labels each failure with the two names of the case.
        const std::string what = c.words[1] + " " + c.words[3];
        if (!c.firstLine) {
            EXPECT_EQ(p.err, "") << what;
            EXPECT_TRUE(env.con.lines.empty()) << what;
            continue;
        }
        EXPECT_EQ(p.err, "E-One file named twice on command line") << what;
        ASSERT_GE(env.con.lines.size(), 3u) << what;
        EXPECT_EQ(env.con.lines[1], c.firstLine) << what;
        // The third line quotes, as typed, the name given after the first key unless that key is
        // -sti, in which case it quotes the name given after the second key.
        EXPECT_EQ(env.con.lines[2], "    '" + (c.words[0] == "-sti" ? c.words[3] : c.words[1]) + "'.") << what;
    }
    // run.sti is unchanged, so no refused case opened a log over it.
    EXPECT_EQ(env.readFile("run.sti"), "one\r\n");
}

}  // namespace
