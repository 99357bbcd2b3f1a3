/*
 * Drives the viewer's options dialogue with scripted terminal answers and checks the options it
 * leaves behind, plus what it shows on screen. `run` builds a fresh test environment and opens the
 * log. It queues the answers as console input and calls QBLCOP, which consumes them. It then
 * returns the resulting option fields together with the screen text and the trimmed error text.
 * The last test checks the option table itself: codes are unique, form codes match the output
 * forms, and the screen places are consistent.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "runctl/errtext.h"
#include "runctl/logfile.h"
#include "support/testenv.h"
#include "viewer/optdialog.h"
#include "viewer/optiontable.h"
#include "viewer/outforms.h"

using namespace zv;
using zvtest::trim;

namespace {

// Defaults equal the options when the dialogue changes nothing, so `{}` in a case means
// "unchanged". Because aggregate initialisation fills fields from the left, `{"sse", ' '}` sets
// only the form and separator and keeps rows 1, decimals 6, width 80 and so on.
struct Outcome {
    std::string dftopt = "lbl";
    char separator = ',';
    int rows = 1, nel = 0, decimals = 6, width = 80, length = 58, fnp = 0, sets = 0, args = 0;
};

// Runs the dialogue on the answers (recovery mode, at the terminal).
Outcome run(const std::vector<std::string>& answers, std::string& screen, std::string& error) {
    // A new environment per call keeps options chosen in one case from carrying into the next.
    zvtest::TestEnv env;
    env.startState();
    ErrText err;
    QVTLOG("<TEST>", err);
    // The answers are queued before QBLCOP runs, so it reads them in this order. Every case list
    // ends with an empty answer, which is the last thing the dialogue reads.
    for (const auto& a : answers) env.con.input.push_back(a);
    ViewerOptions o;
    QBLCOP(o, "<TEST>", err);
    screen = env.con.text();
    error = trim(err);
    // The braced values must follow Outcome's field order. Only the first character of the
    // separator is kept.
    return {std::string(o.dftopt.sv()), o.separator[0], o.oneDimAsRows, o.noElementLabels, o.decimals,
            o.pageWidth, o.pageLength, o.newPageWhenNeeded, o.gamsSets, o.gamsSetArguments};
}

TEST(OptionsDialogue, SettledOptions) {
    const struct {
        std::vector<std::string> answers;
        Outcome want;
        const char* shown;
    } cases[] = {
        {{""}, {}, "Your selection >"},
        {{"ss", "", ""}, {"sso", ',', 1, 0, 6, 80, 58}, "(Data separator is ','.)"},
        {{"SSE", "X", ""}, {"sse", ' '}, "Output in spreadsheet form with element labels"},
        {{"sse", ";", ""}, {"sse", ';'}, "(Data separator is ';'.)"},
        {{"sso", ""}, {}, "Invalid option code"},
        {{"cpw", "120", "row", ""}, {"row", ',', 1, 0, 6, 80}, "(Page width set back to 80 since are not getting labelled output.)"},
        {{"cpw", "120", ""}, {"lbl", ',', 1, 0, 6, 120}, "Display page width changed to 120"},
        {{"cpl", "19", "30", ""}, {"lbl", ',', 1, 0, 6, 80, 30}, "Your response must be greater than or equal to 20."},
        {{"dec", "11", "3", "-dec", ""}, {}, "Will show 6 figures after the decimal point in labelled output"},
        {{"dec", "3", "fnp", "w1c", "nel", ""}, {"lbl", ',', 0, 1, 3, 80, 58, 1}, "Will only start new page when needed"},
        {{"gms", "gm2", ""}, {"gms", ',', 1, 0, 6, 80, 58, 0, 0, 0}, "Output in GAMS style (no sets or set arguments)"},
        {{"gm1", "-gm1", "-gms", ""}, {"lbl", ',', 1, 0, 6, 80, 58, 0, 0, 1}, "Header arrays will be output in default (=labelled) form"},
        {{"gms", ""}, {"gms", ',', 1, 0, 6, 80, 58, 0, 1, 1}, "Output in GAMS style"},
        {{"?gm", ""}, {}, "GM2   As for option GM1 except set arguments are not shown"},
        {{"?xyz", ""}, {}, " Either 'xyz' is not an option or no help is available yet."},
    };
    // Each case is checked field by field, so a failure names the exact option that differs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers.front());
        std::string screen, error;
        const Outcome got = run(c.answers, screen, error);
        EXPECT_EQ(error, "");
        EXPECT_EQ(got.dftopt, c.want.dftopt);
        EXPECT_EQ(got.separator, c.want.separator);
        EXPECT_EQ(got.rows, c.want.rows);
        EXPECT_EQ(got.nel, c.want.nel);
        EXPECT_EQ(got.decimals, c.want.decimals);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.length, c.want.length);
        EXPECT_EQ(got.fnp, c.want.fnp);
        // Sets and set arguments are compared only when the form ends as "gms". For any other
        // form, the values in `want` for those two fields are not asserted.
        if (got.dftopt == "gms") {
            EXPECT_EQ(got.sets, c.want.sets);
            EXPECT_EQ(got.args, c.want.args);
        }
        // The expected text may appear anywhere on the screen. On failure the whole screen is
        // printed.
        EXPECT_NE(screen.find(c.shown), std::string::npos) << screen;
    }
}

// The screen marks the changed page length, not the page width.
TEST(OptionsDialogue, ScreenMarksTheChoices) {
    std::string screen, error;
    // Answers change the page length to 30, then choose column order, so two choices should be
    // marked on screen.
    run({"cpl", "30", "col", "/", ""}, screen, error);
    EXPECT_NE(screen.find("   --> CPL Change page length"), std::string::npos) << screen;
    // The page width was never changed, so no marker may appear before its code.
    EXPECT_EQ(screen.find("--> CPW"), std::string::npos);
    EXPECT_NE(screen.find("--> COL Output in column order"), std::string::npos);
}

// The option table: every code once; a form code names a form the writers
// know, and every form but the labelled print has a code; each screen place
// holds one code.
TEST(OptionsDialogue, TableIsWhole) {
    // `codes` collects option codes and `places` collects screen positions. An insert returning
    // false means a duplicate.
    std::set<std::string> codes, places;
    for (const ViewerOption& o : viewerOptions()) {
        SCOPED_TRACE(std::string(o.code));
        EXPECT_TRUE(codes.insert(std::string(o.code)).second);
        // Every option, whatever its kind, needs a mark.
        EXPECT_NE(o.mark, nullptr);
        if (o.kind == OptionKind::Form) {
            // A form option's form string must resolve to an output form known to the writers.
            EXPECT_NE(outputForm(ChView(o.form)), nullptr);
        }
        if (o.kind == OptionKind::Flag || o.kind == OptionKind::Number) {
            EXPECT_NE(o.value, nullptr);
        }
        if (o.screenLine != 0) {
            EXPECT_TRUE(places.insert(std::to_string(o.screenLine) + (o.screenRight ? "r" : "l")).second);
        }
    }
    for (const OutputForm& f : OUTPUT_FORMS) {
        if (f.writer == FormWriter::Labelled) continue;
        bool chosen = false;
        // The loop looks for any option whose form equals this output form's dftopt.
        for (const ViewerOption& o : viewerOptions()) chosen = chosen || ChView(o.form).sameAs(ChView(f.dftopt));
        EXPECT_TRUE(chosen) << f.dftopt;
    }
    EXPECT_EQ(places.size(), 11u);  // six lines, the first without a left code
}

}  // namespace
