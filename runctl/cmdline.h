// The command line: "-sti name", "-log name" or "-lon name" (and the
// refused "-cmf name"), read once at run start into the command-line block.
#pragma once

#include "fixtext.h"

namespace zv {

// The command-line block: which keys were given and the names after them.
// The start-up options also store the names typed for the Stored-input file
// and the log file here.
struct CommandLineBlock {
    bool stiGiven = false;
    bool logGiven = false;
    bool lonGiven = false;
    bool cmfGiven = false;
    Chars<256> logName;
    Chars<256> stiName;
    Chars<256> cmfName;
};

// The run's command-line block.
CommandLineBlock& QVCLOP();

// text := the command line's arguments as one text, leading blanks removed.
void QVGTCL(ChRef text, ChRef err);
// Reads the keys -log, -lon, -sti, -cmf and the file name after each into
// the flags and names; bad words, repeats and bad mixes are errors, and
// -cmf is refused by this system's programs.  Once, at the run start.
void QVPCML(ChView program, bool& logGiven, bool& lonGiven, ChRef logName, bool& stiGiven, ChRef stiName,
            bool& cmfGiven, ChRef cmfName, ChRef err);

namespace cmdline {
// Empties the block.  For tests.
void reset();
}  // namespace cmdline

}  // namespace zv
