// The two ends of a run that the user chooses: exit ("ex"), which transfers
// what is left of the old file, writes the history and keeps the new file,
// and quit ("q"), which deletes the new file.  Both are steps of the main
// program: when they fail they have written its trace line already, and on
// success they end the run themselves.
#pragma once

#include "editor/editorrun.h"
#include "runctl/fixtext.h"

namespace zv {

// The label of the line that says the new file was deleted (by quit, or by
// the end of a run that failed after exit kept it).
inline constexpr ChView NEW_FILE_DELETED = "Deleted new Header Array file";

// The quit confirmation: quit is true to leave without saving.
void TVQ(bool& quit, ChRef err);

// The exit sequence of "ex" and the quit sequence of "q", as rows of the
// command table take them: they return only with an error (or, for q, when
// the user does not quit).
void exitSequence(EditorRun& run, ChView code, ChRef err);
void quitSequence(EditorRun& run, ChView code, ChRef err);

}  // namespace zv
