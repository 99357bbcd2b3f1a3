#include "runctl/lineinput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"
#include "support/testenv.h"

namespace {

using namespace zv;
using zvtest::trim;

class LineInput : public ::testing::Test {
protected:
    LineInput() { env.startState(); }

    // Opens a formatted file on a new unit from the pool.
    int open(const std::string& name, ChView status) {
        int unit = 0;
        QVUNIT("new", unit, err);
        bool opened = false;
        int used = 0;
        OPSEQ(unit, ChView(name), status, "formatted", 0, used, opened, err);
        EXPECT_TRUE(opened) << name;
        return unit;
    }
    int storingFile(const std::string& name) {
        const int unit = open(name, "nwk");
        QVSSIF(true, unit);
        return unit;
    }
    bool shown(const std::string& line) const {
        return std::find(env.con.lines.begin(), env.con.lines.end(), line) != env.con.lines.end();
    }
    bool shownPart(const std::string& part) const { return env.con.text().find(part) != std::string::npos; }

    zvtest::TestEnv env;
    ErrText err;
};

TEST(CommentRule, StripsCommentsAndUndoublesBangs) {
    struct Case {
        std::string in, out;
        int length;
    } cases[] = {
        {"abc ! c", "abc    ", 4}, {"!skip", "     ", 0},   {"!!x", "!x ", 2},       {" ", " ", 1},
        {"x!", "x ", 1},           {"a!!b!c", "a!b   ", 3}, {"!!", "! ", 1},         {"a!!!b", "a!   ", 2},
        {"no comment", "no comment", 10},                   {"", "", 0},
    };
    for (const Case& c : cases) {
        std::string line = c.in;
        int length = -1;
        ErrText err;
        QVCMNT(ChRef(line), length, err);
        EXPECT_EQ(line, c.out) << c.in;
        EXPECT_EQ(length, c.length) << c.in;
        EXPECT_TRUE(err.blank());
    }
}

// Answers typed at the terminal: comment rule, echo and stored copy.
TEST_F(LineInput, TerminalAnswersAreEchoedAndStored) {
    storingFile("stored.sti");
    env.con.input = {"abc ! c", "!skip", "!!x", "", "x!", "a!!b!c", std::string(100, 'z')};
    const std::vector<std::string> answers = {"abc", "!x", "", "x", "a!b", std::string(80, 'z')};
    for (const std::string& want : answers) {
        Text line(90);
        QVINCS(line, err);
        ASSERT_TRUE(err.blank());
        EXPECT_EQ(trim(line), want);
    }
    // Each read writes the two prompt lines, then the line as read.
    const std::vector<std::string> start = {"  ", "  ", " abc ! c", "  ", "  ", " !skip", "  ", "  ", " !!x",
                                            "  ", "  ", "  ",       "  ", "  ", " x!"};
    ASSERT_GE(env.con.lines.size(), start.size());
    EXPECT_EQ(std::vector<std::string>(env.con.lines.begin(), env.con.lines.begin() + long(start.size())), start);

    // The answer that went on past 80 characters reached the caller cut, but
    // is stored whole: read back from the file it is cut the same way, and a
    // reader that refuses a cut answer (a file name) refuses it again.
    plat::closeAllUnits();
    EXPECT_EQ(env.readFile("stored.sti"),
              "abc ! c\r\n!skip\r\n!!x\r\n \r\nx!\r\na!!b!c\r\n" + std::string(100, 'z') + "\r\n");
}

// Whether an answer was cut: only what goes on past 80 characters once the
// comment is taken off counts.
TEST_F(LineInput, AnswerCutPastEightyCharacters) {
    const std::string n80(80, 'n');
    struct Case {
        std::string typed;
        bool cut;
    } cases[] = {
        {n80, false},
        {n80 + "     ", false},
        {n80 + "  ! a comment", false},
        {n80 + "!!", true},
        {n80 + "x", true},
        {std::string(79, 'n') + " x", true},
    };
    for (const Case& c : cases) {
        env.con.input = {c.typed};
        Text line(200);
        bool cut = !c.cut;
        QVINCS(line, cut, err);
        ASSERT_TRUE(err.blank());
        EXPECT_EQ(cut, c.cut) << c.typed;
        std::string first = c.typed.substr(0, 80);
        first.erase(first.find_last_not_of(' ') + 1);
        EXPECT_EQ(trim(line), first) << c.typed;
    }
}

// Every answer typed at the terminal reads back from the input-storing file
// as the answer the live run took, cut or not, so that a replay never takes a
// name the live run refused as that of another file.  A CR, which would end
// the stored line, and text past 80 characters that lies beyond the widest
// stored line are stored as SUB (0x1A): a CR answer reads back with SUB in
// its place, which a file name, a number or a choice refuses as it refuses
// the CR.
TEST_F(LineInput, StoredAnswersReadBackAsTyped) {
    const std::string n80(80, 'n'), sub(1, '\x1a');
    struct Case {
        std::string typed, stored;
    } cases[] = {
        {"plain", "plain"},
        {n80 + "x", n80 + "x"},
        {n80 + std::string(918, ' ') + "x", n80 + std::string(918, ' ') + "x"},
        {n80 + std::string(919, ' ') + "x", n80 + std::string(918, ' ') + sub},
        {n80 + std::string(2000, ' ') + "tail", n80 + std::string(918, ' ') + sub},
        {n80 + std::string(919, ' ') + "!!", n80 + std::string(918, ' ') + sub},
        {n80 + std::string(919, ' ') + "! comment", n80},
        {n80 + std::string(1200, 'y'), n80 + std::string(919, 'y')},
        {"good\rbad", "good" + sub + "bad"},
        {"good\r", "good" + sub},
        {n80 + std::string(950, ' ') + "\r", n80 + std::string(918, ' ') + sub},
    };
    storingFile("stored.sti");
    struct Live {
        std::string answer;
        bool cut;
    };
    std::vector<Live> live;
    std::string file;
    for (const Case& c : cases) {
        env.con.input = {c.typed};
        Text line(100);
        bool cut = false;
        QVINCS(line, cut, err);
        ASSERT_TRUE(err.blank());
        live.push_back({trim(line), cut});
        file += c.stored + "\r\n";
    }
    plat::closeAllUnits();
    QVSSIF(false, 0);
    EXPECT_EQ(env.readFile("stored.sti"), file);

    int again = 0;
    QVUNIT("new", again, err);
    bool opened = false;
    int used = 0;
    OPSEQ(again, "stored.sti", "old", "formatted", 0, used, opened, err);
    ASSERT_TRUE(opened);
    QVSSTI("u", again, err);
    for (std::size_t i = 0; i < live.size(); ++i) {
        Text line(100);
        bool cut = false;
        QVINCS(line, cut, err);
        ASSERT_TRUE(err.blank());
        std::string answer = live[i].answer;
        std::replace(answer.begin(), answer.end(), '\r', '\x1a');
        EXPECT_EQ(trim(line), answer) << i;
        EXPECT_EQ(cut, live[i].cut) << i;
    }
}

TEST_F(LineInput, ShortLineReceivesTheAnswerCut) {
    env.con.input = {"abcdef"};
    Chars<3> line;
    QVINCS(line, err);
    EXPECT_EQ(line.str(), "abc");
}

TEST_F(LineInput, EndOfTerminalInputIsAnError) {
    Chars<10> line;
    QVINCS(line, err);
    EXPECT_EQ(trim(err), "E--END OF FILE DURING READ");
    EXPECT_TRUE(shown("     a read statement from default input unit *."));
}

// Stored input in taking mode: LF and CR LF lines, comments, then the end.
TEST_F(LineInput, StoredInputTakingModeEndsWithAnError) {
    env.writeFile("in.sti", "! comment line\nfirst\r\n  ! blank answer\nlast");
    const int unit = open("in.sti", "old");
    QVSSTI("u", unit, err);
    env.con.input = {"never read"};
    for (const char* want : {"first", "", "last"}) {
        Chars<20> line;
        QVINCS(line, err);
        ASSERT_TRUE(err.blank());
        EXPECT_EQ(trim(line), want);
    }
    Chars<20> line;
    QVINCS(line, err);
    EXPECT_EQ(trim(err), "E--END OF FILE DURING READ");
    EXPECT_TRUE(shownPart("** END OF FILE reached during a read from"));
    EXPECT_TRUE(shownPart("the Stored-input file on unit number " + std::to_string(unit) + "."));
    EXPECT_EQ(env.con.input.size(), 1u);
}

// Adding mode: the file's answers, then the terminal, whose answers are added
// to the same file (after a line end for its unended last line).
TEST_F(LineInput, StoredInputAddingModeContinuesAtTheTerminal) {
    const int logUnit = open("run.log", "nwk");
    QVSLOG(true, logUnit, "l", err);
    env.writeFile("in.sti", "one\ntwo");
    const int unit = open("in.sti", "wro");
    QVSSTI("a", unit, err);
    env.con.input = {"three ! typed", "four"};

    for (const char* want : {"one", "two", "three", "four"}) {
        Chars<20> line;
        QVINCS(line, err);
        ASSERT_TRUE(err.blank()) << trim(err);
        EXPECT_EQ(trim(line), want);
    }
    // The file answers went only to the log; from the switch on the screen
    // sees the dialogue too.
    EXPECT_FALSE(shown(" one"));
    EXPECT_TRUE(shown(" (Finished reading incomplete Stored-input file 'in.sti'.)"));
    EXPECT_TRUE(shown("   Please respond to the previous prompt and to all that follow."));
    EXPECT_TRUE(shown("   Your answers will be added to this Stored-input file."));
    EXPECT_TRUE(shown(" three ! typed"));

    Chars<1> state, logState;
    int stiUnit = 0, sifUnit = 0, lu = 0;
    bool storing = false;
    QVSTI(state, stiUnit, err);
    QVSIF(storing, sifUnit, err);
    QVLOG(logState, lu, err);
    EXPECT_EQ(state[0], 'n');
    EXPECT_TRUE(storing);
    EXPECT_EQ(sifUnit, unit);
    EXPECT_EQ(logState[0], 'b');

    plat::closeAllUnits();
    EXPECT_EQ(env.readFile("in.sti"), "one\ntwo\r\nthree ! typed\r\nfour\r\n");
    const std::string log = env.readFile("run.log");
    EXPECT_NE(log.find(" one\r\n"), std::string::npos);
    EXPECT_NE(log.find(" four\r\n"), std::string::npos);
}

TEST_F(LineInput, AddingModeOnAFileWithItsLineEnds) {
    env.writeFile("in.sti", "one\r\n");
    const int unit = open("in.sti", "wro");
    QVSSTI("a", unit, err);
    env.con.input = {"two"};
    for (const char* want : {"one", "two"}) {
        Chars<20> line;
        QVINCS(line, err);
        EXPECT_EQ(trim(line), want);
    }
    plat::closeAllUnits();
    EXPECT_EQ(env.readFile("in.sti"), "one\r\ntwo\r\n");
}

// A named file: comment rule, no echo, done 0 at its end.
TEST_F(LineInput, NamedUnitLines) {
    env.writeFile("data.txt", "! head\n1 2 3 ! c\n!! kept\n");
    const int unit = open("data.txt", "old");
    env.con.clear();
    std::vector<std::string> got;
    for (;;) {
        Chars<30> line;
        int done = -1;
        QVINC2(unit, line, done, err);
        ASSERT_TRUE(err.blank());
        if (done == 0) break;
        got.push_back(trim(line));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"1 2 3", "! kept"}));
    EXPECT_EQ(env.con.lines, (std::vector<std::string>{"  ", "  Error reading from file."}));

    QVSREC(false);
    QVREW(unit, err);
    Chars<30> line;
    int done = -1;
    for (int i = 0; i < 3 && !isErr(err); ++i) QVINC2(unit, line, done, err);
    EXPECT_EQ(trim(err), "E-Unexpected input in non-recovery mode");
    EXPECT_EQ(done, 0);
}

// A terminal whose reads fail a given number of times, then answers.
class FailingConsole : public plat::Console {
public:
    explicit FailingConsole(zvtest::CaptureConsole& out) : out_(out) {}
    int writeLine(std::string_view line) override { return out_.writeLine(line); }
    int readLine(std::string& line) override {
        if (failures > 0) {
            --failures;
            return 5;
        }
        line = "fine";
        return 0;
    }
    int failures = 0;

private:
    zvtest::CaptureConsole& out_;
};

TEST_F(LineInput, FailedTerminalReads) {
    FailingConsole term(env.con);
    plat::setConsole(&term);
    struct Case {
        bool recovery;
        int failures;
        std::string err;
    } cases[] = {
        {true, 2, ""},
        {false, 1, "E-Unexpected input in non-recovery mode"},
        {true, 1000, "E-Repeated errors reading the input"},  // never asks forever
    };
    for (const Case& c : cases) {
        QVSREC(c.recovery);
        term.failures = c.failures;
        env.con.clear();
        ErrText e;
        Chars<10> line;
        QVINCS(line, e);
        EXPECT_EQ(trim(e), c.err);
        if (c.err.empty()) {
            EXPECT_EQ(trim(line), "fine");
            EXPECT_EQ(std::count(env.con.lines.begin(), env.con.lines.end(), "  Please input it again."), 2);
        }
        EXPECT_TRUE(shown("  Error reading your input."));
    }
    plat::setConsole(&env.con);
}

TEST_F(LineInput, AnswerChecks) {
    struct Case {
        std::string allowed;
        std::vector<std::string> typed;
        char want;
        bool listed;  // the choices were shown after a refused answer
    } cases[] = {
        {"yn", {"Y"}, 'y', false},
        {"YN", {"n"}, 'N', false},
        {"yn", {"yes please"}, 'y', false},
        {" yn", {""}, ' ', false},
        {"abc", {"x", "b"}, 'b', true},
        {"abcdefghijklmnopqrstu", {"z", "u"}, 'u', false},  // 21 choices: not listed
    };
    for (const Case& c : cases) {
        env.con.clear();
        env.con.input.assign(c.typed.begin(), c.typed.end());
        Chars<1> answer;
        ANSCK(answer, ChView(c.allowed), err);
        ASSERT_TRUE(err.blank());
        EXPECT_EQ(answer[0], c.want) << c.allowed;
        const bool refused = c.typed.size() > 1;
        EXPECT_EQ(shown("  Your choice '" + c.typed[0] + "' is not one of those expected."), refused);
        EXPECT_EQ(shown("  Your choice must be one of the following:"), c.listed);
        EXPECT_EQ(shown(" Please enter your choice again."), refused);
        EXPECT_TRUE(env.con.input.empty());
    }
}

TEST_F(LineInput, AnswerCheckListsTheChoices) {
    env.con.input = {"q", "a"};
    Chars<1> answer;
    ANSCK(answer, "abc", err);
    EXPECT_TRUE(shown("   a  b  c"));
}

TEST_F(LineInput, AnswerCheckInBatch) {
    QVSREC(false);
    env.con.input = {"x", "y"};
    Chars<1> answer;
    ANSCK(answer, "yn", err);
    EXPECT_EQ(trim(err), "E-Unexpected choice in batch");
    EXPECT_TRUE(shown("   y  n"));
    EXPECT_EQ(env.con.input.size(), 1u);
}

TEST_F(LineInput, AnswerCheckWantsOneCharacter) {
    Chars<2> answer;
    ANSCK(answer, "yn", err);
    EXPECT_TRUE(isErr(err));
}

TEST_F(LineInput, FileNameAnswer) {
    env.con.input = {"my file.dat"};
    Chars<20> name;
    int length = -1;
    LFNAM(name, length, 20, err);
    EXPECT_EQ(trim(name), "my file.dat");
    EXPECT_EQ(length, 2);

    LFNAM(name, length, 0, err);
    EXPECT_TRUE(isErr(err));
}

}  // namespace
