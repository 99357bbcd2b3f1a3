// The modify-and-write task on its error path: a write that fails ends the
// task with the writer's trace and one trace line of the task.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor/modifywrite.h"
#include "runctl/errtext.h"
#include "runctl/unitpool.h"
#include "support/testenv.h"

namespace {

using namespace zv;

TEST(ModifyWrite, FailedWriteIsTracedOnceByTheTask) {
    zvtest::TestEnv env;
    env.startState();
    ErrText err;
    EditorRun run;
    bool ok = false;
    allocateWorkArrays(run.arraymod, 100, ok);
    ASSERT_TRUE(ok);
    allocateHeadTable(run.headmod, 10, err);
    run.MMRLR = 8000;
    // The new file's unit is taken but never connected: every write fails.
    QVUNIT("new", run.NEWUN, err);
    env.con.input = {"t", "i", "1 1", "y", "5", "ABCD", "long name", "w"};

    TVMWAW(run, "aw  ", err);

    EXPECT_EQ(zvtest::trim(err).substr(0, 2), "E-") << zvtest::trim(err);
    const auto& lines = env.con.lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "   (ERROR RETURN FROM ROUTINE: TVMWAW)"), 1);
    EXPECT_EQ(lines.back(), "   (ERROR RETURN FROM ROUTINE: TVMWAW)");
    EXPECT_EQ(env.con.text().find("(Data written as requested.)"), std::string::npos);
    EXPECT_EQ(run.headmod.NHDTAB, 0);
}

}  // namespace
