// Reading one array's data from the terminal or from a text data file into
// the work arrays (TVRDF): new data for aw, modifying data for the modify
// sub-command, and each array of a text data file for at.
#pragma once

#include <array>
#include <span>

#include "editor/workarrays.h"
#include "runctl/fixtext.h"
#include "runctl/maxdim.h"

namespace zv {

// What the amount-of-data line of a text file told besides the sizes.  The
// reader fills it only when it reads a text file without known sizes; the
// other calls leave it as it came.
struct TextLineFound {
    bool eof = false;  // the file held no further amount-of-data line
    bool headerFound = false;
    Chars<4> header;
    bool longNameFound = false;
    Chars<70> longName;
    bool coefFound = false;
    Chars<SET_NAME_LENGTH> coefName;
    std::array<int, MAXDIM> argNums{};            // per argument: set s, or -s for "element":SET
    CharTable argNames{SET_NAME_LENGTH, MAXDIM};  // the element of an element argument
};

// TVRDF: reads one array's values.
//   rdmeth    't' terminal, 'f' text file
//   asksam    'n' ask whether all values are the same; 's' they are;
//             'g', 'r' or 'c' read every value (terminal, known sizes)
//   dattp     2I, 2R, RL, RE, 1C, or WR (a real array whose number of
//             dimensions is still to be read) or DK (the type is on the
//             file); on return the type read
//   knowsz    the caller knows the sizes and numdim (2R, RL, RE need it,
//             WR and DK forbid it)
//   unit, fileName  the text file; fileOpen: the caller has it open on the
//             unit (otherwise it is opened and closed here)
//   sizes     7 sizes (in and out); numdim in and out (0 on entry when the
//             sizes are to be read)
//   lmdim     must be 7
//   intst, realst, charst: start positions of the kind; 1 reads into the
//             main work array (grown), 2 or more into the modifying-data
//             array from its entry 1 (never grown)
//   read      the data were read
//   setdim, nsets, setNames, setsWanted: the defined sets that the
//             argument list of a coefficient may name
// A refusal (file not opened, no room, strings too long, a string line not
// readable) ends with "(Data not read.)" in recovery mode and
// "E-INVALID INPUT IN NON-RECOVERY MODE" otherwise.  A missing or
// disagreeing amount-of-data line and a failed value read return with read
// false and leave a file opened here open, so a later read from the unit
// continues where this one stopped.
void TVRDF(ArrayMod& am, char rdmeth, char asksam, ChRef dattp, bool knowsz, int& unit, ChRef fileName,
           bool fileOpen, std::span<int> sizes, int& numdim, int lmdim, int intst, int realst, int charst, bool& read,
           TextLineFound& line, int setdim, int nsets, ChListView setNames, bool setsWanted, ChRef err);

}  // namespace zv
