/*
 * Exercises the history routines of the header array file library: USERHS runs a console dialogue
 * that adds user history lines to a caller's buffer of 60-character lines, RDHIST reads a file's
 * history into that buffer after the lines already held, HSLOST writes the lost-history marker,
 * WRHIST writes the history array and RWHIST lists it. Each case scripts the console replies
 * through env.con.input. It then checks the error text, the returned count, the buffer lines
 * padded to 60 characters, the screen text and the warning counter read through QVWCNT. The
 * reading tests open files that writeFile must have built first.
 */
#include <string>
#include <vector>

#include "datarecords.h"
#include "hafile/chararray.h"
#include "hafile/history.h"
#include "hafile_fixture.h"
#include "runctl/runstate.h"

using namespace zv;
using namespace hatest;

namespace {

// Expected buffer lines, compared after pad to 60. NO_HISTORY or UNREADABLE fills the first free
// slot after the held lines. LOST overwrites the last slot of a full buffer. NO_ROOM is written in
// place of the user and date lines when only one slot is free.
const std::string NO_HISTORY = " +++ THERE IS NO HISTORY ON THIS FILE +++";
const std::string UNREADABLE = " *** UNABLE TO READ HISTORY FROM THIS FILE ***";
const std::string LOST = " +++  WARNING. Some of the history has been lost here.";
const std::string NO_ROOM = "  ** NOT ENOUGH ROOM FOR USER HISTORY TO BE ADDED";

// Cuts or blank-fills s to exactly n characters, the form fixed-width buffer lines read back in;
// e.g. pad("ab", 4) gives "ab  ".
std::string pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}
// The user line the dialogue writes: the name blank-filled to 30 inside fixed framing, the whole
// cut or padded to 60.
std::string user(const std::string& name) { return pad("  ***  USER  " + pad(name, 30) + "      **********", 60); }
// The date line with a fixed time stamp; exact comparison depends on the dialogue producing this
// same stamp.
const std::string DATE = " *** DATE   " + pad("at 14:05:03 on 09-JUL-98", 40) + "  ******";

class HistoryTest : public HaFileTest {
protected:
    // The per-case expectation of 0 or 1 in DialogueResults relies on env.startState() restarting
    // this count before each case.
    int warnings() {
        int n = 0;
        QVWCNT("hm", n);
        return n;
    }
    // A header array file holding DATA and, unless `lines` is empty, the
    // history array of those lines.
    void writeFile(const std::string& name, const std::vector<std::string>& lines) {
        ASSERT_TRUE(open(name, "new"));
        // One 4-character string, so the file holds an array even when no history is written.
        CharTable one(4, 1);
        PUTCV(unit, "DATA", one, 1, 1, 1, 4, "data", err);
        if (!lines.empty()) {
            // History records are 60 characters wide; RDHIST refuses other widths, as
            // ForeignHistoryArrays checks.
            CharTable t(60, lines.size());
            for (std::size_t i = 0; i < lines.size(); ++i) t[i] = ChView(lines[i]);
            WRHIST(unit, static_cast<int>(lines.size()), t, static_cast<int>(lines.size()), err);
        }
        // PUTCV and WRHIST both report through err, so this one check covers both writes.
        ASSERT_TRUE(err.blank()) << errText();
        close();
    }
};

TEST_F(HistoryTest, DialogueResults) {
    // script holds the console replies in order; capacity and held size the buffer and its
    // prefilled lines; recovery is passed to QVSREC; result is the 2-character code expected;
    // added lists the lines expected after the held ones.
    struct Case {
        std::vector<std::string> script;
        int capacity, held;
        bool recovery;
        const char* result;
        std::vector<std::string> added;
        const char* err;
    };
    // The last three cases trace the room rule. Capacity 5 with 3 held leaves two slots: user and
    // date fit, no typed line does, so count is 5 with "No more room". With 4 held, the one slot
    // gets NO_ROOM. With 5 held, nothing is added.
    const Case cases[] = {
        {{"="}, 100, 0, true, "jo", {}, ""},
        {{"0"}, 100, 2, true, "nh", {}, ""},
        {{"-", "Smith", "first line", "**END of the input", "y"}, 100, 0, true, "io", {user("Smith"), DATE, "first line"}, ""},
        // "n" starts again; the lines typed before are replaced.
        {{"Jones", "a", "**end", "n", "Brown", "b", "**end", ""}, 100, 2, true, "ao", {user("Brown"), DATE, "b"}, ""},
        {{"-", "Smith", "**end", "n", "Lee", "**end", "Y"}, 100, 0, true, "io", {user("Lee"), DATE}, ""},
        {{"Ann", "x", "**end"}, 100, 0, false, "ao", {user("Ann"), DATE, "x"}, ""},
        // Room for the user and date lines only; for neither; for nothing.
        {{"Kim", "y"}, 5, 3, true, "ao", {user("Kim"), DATE}, "W-No more room to enter history"},
        {{"Kim", "y"}, 5, 4, true, "ao", {NO_ROOM}, "W-No room to enter history"},
        {{"Kim", "y"}, 5, 5, true, "ao", {}, "W-No room to enter history"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script[0] + " cap " + std::to_string(c.capacity) + " held " + std::to_string(c.held));
        // Each case starts from a fresh run state so that warnings() counts only this case's
        // warning.
        env.startState();
        // With recovery off (the Ann case) no confirmation is asked, so that script has no y/n
        // reply.
        QVSREC(c.recovery);
        env.con.clear();
        env.con.input.assign(c.script.begin(), c.script.end());
        CharTable lines(60, static_cast<std::size_t>(c.capacity));
        for (int i = 0; i < c.held; ++i) lines[static_cast<std::size_t>(i)] = ChView("held " + std::to_string(i));
        // Starting at -1 makes a call that never sets count fail the count check.
        int count = -1;
        Chars<2> result;
        err = "";
        USERHS(c.capacity, lines, c.held, count, result, err);
        EXPECT_EQ(errText(), c.err);
        EXPECT_EQ(result.str(), c.result);
        // count must be held plus the added lines; e.g. 2 held plus user, date and "b" gives 5.
        EXPECT_EQ(count, c.held + static_cast<int>(c.added.size()));
        for (std::size_t k = 0; k < c.added.size(); ++k)
            EXPECT_EQ(lines[static_cast<std::size_t>(c.held) + k].str(), pad(c.added[k], 60)) << k;
        // Held lines must come through unchanged, whatever the dialogue appended.
        for (int i = 0; i < c.held; ++i) EXPECT_EQ(zvtest::trim(lines[std::size_t(i)]), "held " + std::to_string(i));
        // Every scripted reply must be consumed; a leftover reply fails here.
        EXPECT_TRUE(env.con.input.empty());
        // Confirmation is asked only with recovery on and when lines were to be added; results jo
        // and nh end the dialogue before any name is typed.
        const bool confirmed = c.recovery && std::string(c.result) != "jo" && std::string(c.result) != "nh";
        EXPECT_EQ(screenHas("Is this what you want?"), confirmed);
        EXPECT_EQ(warnings(), std::string(c.err).empty() ? 0 : 1);
    }
}

TEST_F(HistoryTest, DialogueScreen) {
    QVSFPR(false);
    env.con.input = {"-", "Smith", "first line", "**end", "n", "Brown", "**end", "y"};
    CharTable lines(60, 10);
    int count = 0;
    Chars<2> result;
    USERHS(10, lines, 0, count, result, err);
    ASSERT_TRUE(err.blank()) << errText();
    const std::string text = env.con.text();
    // The exact transcript of one prompt round, including the echoed replies "-" and "Smith";
    // find() lets other output surround it.
    const std::string turn =
        "  Type in your name, or  [-/=/0] for  no old/no new/no history.\n  \n  \n -\n  \n  Type in your name.\n"
        "  \n  \n Smith\n  NAME 'Smith'\n  \n  Type in the history, one line at a time, and\n"
        "      press RETURN after each line.\n  After the last line is typed, press RETURN and then type\n"
        "  **end               (followed by RETURN)\n  at the beginning of the next line.\n  \n"
        " <---    TYPE WITHIN THIS LIMIT     ------------------------>\n  \n";
    EXPECT_NE(text.find(turn), std::string::npos) << text;
    // Before confirming, the dialogue shows the new lines, with the user line compared only to its
    // first 59 characters.
    EXPECT_NE(text.find("  \n  The newly added HISTORY is as follows:\n  " + user("Smith").substr(0, 59) + "\n  " +
                        DATE + "\n  first line\n  Is this what you want?  [Y/n]\n"
                               "   (If not, you will be given an opportunity to change it.)\n"),
              std::string::npos)
        << text;
    // Answering "n" starts the dialogue again from the name prompt.
    EXPECT_NE(text.find("  Please enter again the history of this run.\n  Type in your name, or"), std::string::npos);
}

TEST_F(HistoryTest, FullBufferEndsTheInputWithoutEnd) {
    std::vector<std::string> script{"Smith"};
    // The user and date lines plus 98 typed lines fill all 100 slots. The dialogue then stops on
    // its own, so the script has no "**end" and "y" answers the confirmation.
    for (int i = 1; i <= 98; ++i) script.push_back("line " + std::to_string(i));
    script.push_back("y");
    env.con.input.assign(script.begin(), script.end());
    CharTable lines(60, 100);
    int count = 0;
    Chars<2> result;
    USERHS(100, lines, 0, count, result, err);
    ASSERT_TRUE(err.blank()) << errText();
    EXPECT_EQ(count, 100);
    // Index 99, the last slot, holds the 98th typed line.
    EXPECT_EQ(zvtest::trim(lines[99]), "line 98");
    EXPECT_TRUE(screenHas(" You have now reached the maximum no of lines allowed"));
    EXPECT_TRUE(screenHas(" The history is terminated - there is no need to type '**end'."));
    EXPECT_TRUE(env.con.input.empty());
}

TEST_F(HistoryTest, DialogueFailures) {
    struct Case {
        int capacity, held, resultWidth;
        std::vector<std::string> script;
        const char* err;
    };
    const Case cases[] = {
        {1, 0, 2, {}, "E-MMHIST too small"},
        {10, 0, 3, {}, "E-Unexpected RESULT"},
        {10, 11, 2, {}, "E--TYPE"},
        {10, 0, 2, {"Kim", "line"}, "E--END OF FILE DURING READ"},
    };
    for (const auto& c : cases) {
        env.con.input.assign(c.script.begin(), c.script.end());
        CharTable lines(60, 20);
        Text result(static_cast<std::size_t>(c.resultWidth));
        int count = 0;
        err = "";
        USERHS(c.capacity, lines, c.held, count, result, err);
        // Compared by prefix because some messages carry further text after it.
        EXPECT_EQ(errText().substr(0, std::string(c.err).size()), c.err);
    }
    // A buffer of 59-character lines is refused by its record width alone.
    CharTable narrow(59, 10);
    int count = 0;
    Chars<2> result;
    err = "";
    USERHS(10, narrow, 0, count, result, err);
    EXPECT_EQ(errText(), "E-UNEXPECTED LENGTH OF HISTORY RECORDS");
}

TEST_F(HistoryTest, ReadingHistoryIntoTheBuffer) {
    const std::vector<std::string> five{"one", "two", "three", "four", "five"};
    writeFile("h.har", five);
    writeFile("none.har", {});
    struct Case {
        const char* file;
        int capacity, held;
        int count;
        std::vector<std::string> tail;  // the lines from held + 1 on
        bool has, read;
        const char* err;
    };
    // none.har appends one NO_HISTORY line after 3 held lines, giving count 4. h.har appends its
    // five lines after 2, giving 7. With 99 of 100 held, only UNREADABLE fits. With 10 of 10 held,
    // count stays 10 and the last line becomes LOST.
    const Case cases[] = {
        {"none.har", 10, 3, 4, {NO_HISTORY}, false, true, ""},
        {"h.har", 10, 2, 7, five, true, true, ""},
        {"h.har", 100, 99, 100, {UNREADABLE}, true, false, "W-Some of the history has been lost"},
        {"h.har", 10, 10, 10, {}, true, false, "W-Some of the history has been lost"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " held " + std::to_string(c.held));
        env.con.clear();
        ASSERT_TRUE(open(c.file));
        CharTable lines(60, static_cast<std::size_t>(c.capacity));
        for (int i = 0; i < c.held; ++i) lines[std::size_t(i)] = "held";
        int count = 0;
        // has and read start opposite to the expected values, so the call must set both.
        bool has = !c.has, read = !c.read;
        err = "";
        RDHIST(unit, c.capacity, lines, c.held, count, has, read, err);
        EXPECT_EQ(errText(), c.err);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(has, c.has);
        EXPECT_EQ(read, c.read);
        for (std::size_t k = 0; k < c.tail.size(); ++k)
            EXPECT_EQ(lines[std::size_t(c.held) + k].str(), pad(c.tail[k], 60));
        // A buffer that was already full has its last held line overwritten by the lost marker
        // instead of count growing.
        if (c.held == c.capacity) {
            EXPECT_EQ(lines[std::size_t(c.capacity - 1)].str(), pad(LOST, 60));
        }
        // When the history can't be fitted, the screen says so and reports the file's line count,
        // 5 here.
        if (!c.read) {
            EXPECT_TRUE(screenHas(" (Unable to read the History from the file attached to unit number"));
            EXPECT_TRUE(screenHas("  (There are 5 lines of history on this file.)"));
        }
        close();
    }
}

TEST_F(HistoryTest, ForeignHistoryArrays) {
    // History strings of another length are an error; a history that is
    // not character data cannot be read, which is only a warning.
    ASSERT_TRUE(open("w.har", "new"));
    CharTable fifty(50, 2);
    // XXHS is the header the history array is written under, as EmptyHistoryArrayIsWrittenSilently
    // shows.
    PUTCV(unit, "XXHS", fifty, 2, 1, 2, 50, "history", err);
    close();
    ASSERT_TRUE(err.blank()) << errText();
    // i.har holds XXHS as a 1-by-1 2I integer array rather than character data.
    ASSERT_TRUE(openBytes("i.har", MARK + array2("XXHS", "2I", 1, 1)));
    close();
    const struct {
        const char* file;
        const char* err;
    } cases[] = {{"w.har", "E-UNEXPECTED LENGTH OF HISTORY RECORDS"}, {"i.har", "W-Some of the history has been lost"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        err = "";
        ASSERT_TRUE(open(c.file));
        CharTable lines(60, 10);
        int count = 0;
        bool has = false, read = true;
        RDHIST(unit, 10, lines, 0, count, has, read, err);
        EXPECT_EQ(errText(), c.err);
        // has is true in both cases, since an XXHS array is present even when it can't be used.
        EXPECT_TRUE(has);
        close();
    }
}

TEST_F(HistoryTest, LostMarker) {
    const struct {
        int held, count;
    } cases[] = {{1, 2}, {3, 3}};
    for (const auto& c : cases) {
        CharTable lines(60, 3);
        int count = 0;
        err = "";
        HSLOST(3, lines, c.held, count, err);
        EXPECT_EQ(errText(), "W-Some of the history has been lost");
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(lines[std::size_t(c.count - 1)].str(), pad(LOST, 60));
    }
    // Each HSLOST call raises one warning, so two calls give 2.
    EXPECT_EQ(warnings(), 2);
    EXPECT_TRUE(screenHas("  (%%WARNING. Some of the history has been lost.)"));
}

TEST_F(HistoryTest, EmptyHistoryArrayIsWrittenSilently) {
    ASSERT_TRUE(open("e.har", "new"));
    env.con.clear();
    CharTable none(60, 1);
    // A count of 0 still writes an XXHS array, holding zero 60-character strings.
    WRHIST(unit, 0, none, 0, err);
    ASSERT_TRUE(err.blank()) << errText();
    close();
    EXPECT_TRUE(env.con.lines.empty());
    // The file is the mark, the XXHS header record, a 1C description with sizes 0 and 60 and FULL
    // storage, and a data record ending in the integers 1, 0, 0.
    EXPECT_EQ(env.readFile("e.har"), MARK + rec("XXHS") +
                                         rec(desc("1C", 2, {0, 60}, "FULL", "HISTORY OF THIS HEADER ARRAY FILE")) +
                                         rec4("    " + ints({1, 0, 0})));
}

TEST_F(HistoryTest, ShownAsCommentLines) {
    writeFile("h.har", {"first", "second  line"});
    writeFile("none.har", {});
    ASSERT_TRUE(open("h.har"));
    env.con.clear();
    // Unit 0 sends the listing to the terminal, each history line prefixed "! " between blank
    // framing lines.
    RWHIST(unit, 0, err);
    ASSERT_TRUE(err.blank()) << errText();
    EXPECT_EQ(env.con.text(),
              "  \n  ! History information on old HEADER ARRAY file is:\n  \n  ! first\n  ! second  line\n  \n");

    // To a file: the same lines without the blank that terminal lines get.
    int out = 0;
    // QVUNIT fills out with a unit number on which OPSEQ then opens h.txt.
    QVUNIT("new", out, err);
    bool opened = false;
    int used = 0;
    OPSEQ(out, "h.txt", "new", "formatted", 0, used, opened, err);
    ASSERT_TRUE(opened);
    env.con.clear();
    RWHIST(unit, out, err);
    ASSERT_TRUE(err.blank()) << errText();
    // Closed with "keep" so that h.txt can be read back.
    CLFILE(out, "keep", err);
    EXPECT_TRUE(env.con.lines.empty());
    // In the file, lines end in CR LF and start with one blank fewer than on the terminal.
    EXPECT_EQ(env.readFile("h.txt"),
              " \r\n ! History information on old HEADER ARRAY file is:\r\n \r\n ! first\r\n ! second  line\r\n \r\n");

    ASSERT_TRUE(open("none.har"));
    env.con.clear();
    RWHIST(unit, 0, err);
    ASSERT_TRUE(err.blank()) << errText();
    // A file without history lists a single notice between blank lines.
    EXPECT_EQ(env.con.text(), "  \n   ! There is no HISTORY information on this old  HEADER ARRAY file.\n  \n");
}

}  // namespace
