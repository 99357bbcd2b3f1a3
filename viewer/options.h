// The viewer options: what the options dialogue (QBLCOP) settles once at the
// start of a run and the main program keeps for the whole run.
#pragma once

#include "runctl/fixtext.h"

namespace zv {

struct ViewerOptions {
    // Data format: "lbl" labelled print, "col"/"row" text data in column or
    // row order, "sso"/"sse" spreadsheet without/with element labels, "gms"
    // GAMS statements.
    Chars<3> dftopt{"lbl"};
    // Data separator of the spreadsheet forms; set only by SS and SSE.
    Chars<1> separator{","};
    int oneDimAsRows = 1;       // 0 when W1C was chosen
    int noElementLabels = 0;    // 1 when NEL was chosen
    int decimals = 6;           // figures after the point in labelled output
    int pageWidth = 80;
    int pageLength = 58;
    int newPageWhenNeeded = 0;  // FNP
    int gamsSets = 0;           // GMS 1, GM1 and GM2 0
    int gamsSetArguments = 0;   // GMS and GM1 1, GM2 0
};

}  // namespace zv
