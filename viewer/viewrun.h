// The run state of the viewer: everything the main program owns for the
// whole run and hands to the writer of one array and the summary table.
#pragma once

#include "runctl/fixtext.h"
#include "viewer/gamssets.h"
#include "viewer/headtables.h"
#include "viewer/options.h"
#include "viewer/pagestate.h"

namespace zv {

// The 70-character program line of the viewer; it reappears in the
// creation information of every output file.
ChView quibelProgramLine();

struct ViewerRun {
    ViewerOptions options;
    // Joins the set arguments of coefficient texts: ":" in spreadsheet form
    // with the separator ",", else ",".
    Chars<1> argumentSeparator{","};
    Chars<1> commentChar{"!"};
    int inUnit = 0;
    int outUnit = 0;
    Chars<128> inName;
    int inNameLength = 0;  // leading run of legal file-name characters
    Chars<128> outName;
    bool inOpened = false;
    bool outOpened = false;
    bool recovery = true;
    int recordLength = 0;  // of the output file as opened
    HeaderTables tables;
    GamsSetList gamsSets;
    PageState page;
    int terminalFlag = 0;      // handed to the labelled print; always 0 here
    Chars<1> pageAnswer{"c"};  // set before every call of QBTHTX
};

}  // namespace zv
