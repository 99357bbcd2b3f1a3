/*
 * Writes and reads the creation information (program line, library release line and date-time
 * stamp) in the form that matches each file type. WRCREF fills one three-row Info table and hands
 * it to the writer for the type. RCREPW rewinds the file, lets the matching reader fill the same
 * table and set `found`, and then, only when asked, prints the table or a note that there is none.
 * Every routine reports failures through `err` and adds its own name to the trace. A reader that
 * finds no creation information leaves the file rewound, so later reads start from the beginning.
 */
#include "hafile/creation.h"

#include <array>
#include <string>
#include <string_view>

#include "hafile/chararray.h"
#include "hafile/layout.h"
#include "hafile/lookup.h"
#include "platform/iostat.h"
#include "platform/recfile.h"
#include "platform/units.h"
#include "runctl/constants.h"
#include "runctl/datetime.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/fileops.h"
#include "runctl/filewords.h"
#include "runctl/formatter.h"

namespace zv {

namespace {

constexpr std::size_t LINE = ha::CREATION_LINE;
constexpr std::size_t CREI_BYTES = ha::CREATION_RECORD_BYTES;
constexpr std::size_t CREI_BYTES_SHORT = ha::CREATION_RECORD_BYTES_SHORT;

// The three strings: program line, release line, date-time stamp.
struct Info {
    // Row 0 is the program line, row 1 the release line and row 2 the stamp, each LINE characters
    // wide; the header, unformatted and print forms all rely on this row order.
    CharTable lines{LINE, 3};
    ChRef program() { return lines[0]; }
    ChRef release() { return lines[1]; }
    ChRef stamp() { return lines[2]; }
};

// --- writing -------------------------------------------------------------

void writeFormatted(int unit, Info& info, ChRef err) {
    // The formatted form holds only the mark, the program line and the release line, never the
    // stamp. Each write runs only when the one before it succeeded, so `ios` keeps the first
    // failure.
    int ios = plat::writeLine(unit, ha::CREATION_MARK.sv());
    if (ios == plat::IOS_OK) ios = plat::writeLine(unit, info.program().sv());
    if (ios == plat::IOS_OK) ios = plat::writeLine(unit, info.release().sv());
    if (ios != plat::IOS_OK) {
        QVWERR(unit, ios, err);
        PERETM("WRCREF", err);
    }
}

void writeUnformatted(int unit, Info& info, ChRef err) {
    std::array<char, CREI_BYTES> rec;
    rec.fill(' ');
    // Row i goes to offset 4 + i*LINE and the first four bytes stay blank. With 70-character lines
    // the rows start at 4, 74 and 144, which fills all 214 bytes.
    for (std::size_t i = 0; i < 3; ++i) info.lines[i].sv().copy(rec.data() + 4 + i * LINE, LINE);
    int ios = plat::IOS_OK;
    if (plat::RecordFile* f = ha::recordFileOf(unit, ios)) {
        // The mark is a record of its own, so a reader can test the first four bytes before it
        // reads the data record.
        ios = f->writeRecord(ha::CREATION_MARK.data(), ha::CREATION_MARK.size());
        if (ios == plat::IOS_OK) ios = f->writeRecord(rec.data(), rec.size());
    }
    if (ios != plat::IOS_OK) {
        QVWERR(unit, ios, err);
        PERETM("WRCREF", err);
    }
}

// --- reading -------------------------------------------------------------

// The report of a read that fails inside the creation information.
void readFailure(ChView type, int ios, ChRef err) {
    QVTO("\\n **ERROR reading Creation Information from this file.", err);
    // Each line of the report goes out only if the line before it was written. A failed message
    // ends the report with its own error in place of the read error.
    if (passOn(err, "RCREPW")) return;
    QVTO1("    (FILE TYPE IS '%t'.)", type, 0, err);
    if (passOn(err, "RCREPW")) return;
    QVTO1(" (IOSTAT value is %i.)", " ", ios, err);
    if (passOn(err, "RCREPW")) return;
    raise(err, "E--ERROR READING CREATION INFORMATION", "RCREPW");
}

void readHeaderFile(int unit, Info& info, bool& found, ChRef err) {
    Chars<2> type;
    Chars<70> longName;
    int n = 0;
    int len = 0;
    // FNDARR sets `found`, and that value also tells RCREPW whether there is anything to print.
    FNDARR(unit, ha::CREATION_HEADER, type, n, len, longName, found, err);
    if (passOn(err, "RCREPW")) return;
    if (!found) {
        // Without the array the search may have moved the file, so it is rewound to start again at
        // the first array.
        QVREW(unit, err);
        passOn(err, "RCREPW");
        return;
    }
    // Fills rows 1 and 2 of the three-row table from the first array; the stamp array fills row 3
    // below, matching the two PUTCV calls in WRCREF.
    GETCVC(unit, ha::CREATION_HEADER, info.lines.list(), 3, 1, 2, static_cast<int>(LINE), longName, err);
    if (passOn(err, "RCREPW")) return;
    bool date = false;
    FNDARR(unit, ha::CREATION_DATE_HEADER, type, n, len, longName, date, err);
    if (passOn(err, "RCREPW")) return;
    // An older file may have no stamp array: the lines already read still count as found, and the
    // stamp row stays unread.
    if (!date) return;
    GETCVC(unit, ha::CREATION_DATE_HEADER, info.lines.list(), 3, 3, 1, static_cast<int>(LINE), longName, err);
    passOn(err, "RCREPW");
}

// Reads the first record's first 4 bytes; true when they are "CREI".
// `ios` receives the status of the read.
bool startsWithCrei(plat::RecordFile& f, int& ios) {
    std::array<unsigned char, 4> first{};
    ios = ha::readFirst4(f, first.data());
    return ios == plat::IOS_OK &&
           std::string_view(reinterpret_cast<const char*>(first.data()), 4) == ha::CREATION_MARK.sv();
}

void readUnformatted(int unit, ChView typeWord, Info& info, bool& found, ChRef err) {
    int ios = plat::IOS_OK;
    plat::RecordFile* f = ha::recordFileOf(unit, ios);
    // A missing record file is handled like a first record that is not the mark, so such a file is
    // just rewound.
    if (f == nullptr || !startsWithCrei(*f, ios)) {
        // No creation information (also when the first record cannot be
        // read): the file is read from its start.
        QVREW(unit, err);
        passOn(err, "RCREPW");
        return;
    }

    std::array<char, CREI_BYTES> rec;
    rec.fill(' ');
    ios = f->beginRead();
    if (ios == plat::IOS_OK) {
        ios = f->get(rec.data(), CREI_BYTES);
        // A positive status when reading the full 214 bytes makes the reader take the record again
        // at the 144-byte length without the stamp.
        if (ios > 0) {
            // The older form without the stamp: read it again from the start.
            QVREW(unit, err);
            if (passOn(err, "RCREPW")) return;
            // Clears the buffer again so that, in the short form, the stamp slot holds blanks
            // rather than data left from the failed read.
            rec.fill(' ');
            // The rewind means the mark record must be read again before the data record; if it no
            // longer matches, the file changed under the reader.
            if (!startsWithCrei(*f, ios)) {
                raiseInternal(err, "E-Expected CREI", "RCREPW");
                return;
            }
            ios = f->beginRead();
            if (ios == plat::IOS_OK) ios = f->get(rec.data(), CREI_BYTES_SHORT);
        }
        if (ios == plat::IOS_OK) ios = f->endRead();
    }
    if (ios != plat::IOS_OK) {
        readFailure(typeWord, ios, err);
        return;
    }
    // The four leading bytes must match ha::BLANK_CODE. Otherwise the record is rejected with code
    // "E 3 210" before any line is taken from it.
    TSTEQC(ChView(rec.data(), 4), ha::BLANK_CODE, "E 3 210", err);
    if (isErr(err)) {
        PERETM("RCREPW", err);
        return;
    }
    for (std::size_t i = 0; i < 3; ++i) info.lines[i] = ChView(rec.data() + 4 + i * LINE, LINE);
    found = true;
}

void readFormatted(int unit, ChView typeWord, Info& info, bool& found, ChRef err) {
    std::string line;
    int ios = plat::readLine(unit, line);
    const Chars<4> first{ChView(line)};
    // A read failure on the first line counts as "no creation information" and is not an error.
    // Only a failure after the mark is reported.
    if (ios != plat::IOS_OK || first.sv() != ha::CREATION_MARK.sv()) {
        QVREW(unit, err);
        passOn(err, "RCREPW");
        return;
    }
    // Only two lines are read, because the formatted form never holds the stamp.
    for (std::size_t i = 0; i < 2; ++i) {
        ios = plat::readLine(unit, line);
        if (ios != plat::IOS_OK) {
            readFailure(typeWord, ios, err);
            return;
        }
        info.lines[i] = ChView(line);
    }
    found = true;
}

}  // namespace

void WRCREF(int unit, ChView programLine, ChView fileTypeWord, ChRef err) {
    const FileType type = fileTypeOf(fileTypeWord);
    if (type == FileType::Bad) {
        raise(err, "E-UNEXPECTED FILE TYPE", "WRCREF");
        return;
    }
    Info info;
    info.program() = programLine;
    QVRELS(info.release(), err);
    if (passOn(err, "WRCREF")) return;
    QVTDC(info.stamp(), err);
    if (passOn(err, "WRCREF")) return;

    // The default branch covers the remaining type, print, and writes the information as comment
    // lines.
    switch (type) {
        case FileType::Header:
            PUTCV(unit, ha::CREATION_HEADER, info.lines.view(), 3, 1, 2, static_cast<int>(LINE), ha::CREATION_LONG_NAME,
                  err);
            if (passOn(err, "WRCREF")) return;
            PUTCV(unit, ha::CREATION_DATE_HEADER, info.lines.view(), 3, 3, 1, static_cast<int>(LINE),
                  ha::CREATION_LONG_NAME, err);
            passOn(err, "WRCREF");
            break;
        case FileType::Formatted:
            writeFormatted(unit, info, err);
            break;
        case FileType::Unformatted:
            writeUnformatted(unit, info, err);
            break;
        default:
            writeComment("f", unit, "\\n ! This file was created %t by the program",
                         "\\n !  %t\\n ! which accesses some of the routines in",
                         " the ZORVANT software release\\n !  %t\\n", info.stamp(), info.program(), info.release(), err);
            passOn(err, "WRCREF");
            break;
    }
}

void RCREPW(int unit, ChView fileTypeWord, bool print, int destUnit, ChRef err) {
    const FileType type = fileTypeOf(fileTypeWord);
    // Print files are checked before Bad and refused as an internal error, because only the three
    // readable forms are ever read.
    if (type == FileType::Print) {
        raiseInternal(err, "E-Print file creation read error", "RCREPW");
        return;
    }
    if (type == FileType::Bad) {
        raise(err, "E-UNEXPECTED FILE TYPE", "RCREPW");
        return;
    }
    // The rewind comes first, so each reader begins at the first record whatever the caller did
    // before.
    QVREW(unit, err);
    if (passOn(err, "RCREPW")) return;

    Info info;
    bool found = false;
    switch (type) {
        case FileType::Header:
            // Only shown information is looked for: the opener rewinds anyway.
            if (!print) return;
            readHeaderFile(unit, info, found, err);
            break;
        case FileType::Unformatted:
            readUnformatted(unit, fileTypeWord, info, found, err);
            break;
        default:
            readFormatted(unit, fileTypeWord, info, found, err);
            break;
    }
    // When nothing is to be printed, the file stays where the reader left it: after the
    // information, or rewound when there was none.
    if (isErr(err) || !print) return;

    // Comments of the print head too, which stay comments however long the
    // texts the file holds.
    if (found) {
        writeComment("u", destUnit, "\\n !  This file was created %t by the program\\n !    %t",
                     "\\n !  which accesses some of the routines in the ", "ZORVANT software release\\n !    %t\\n",
                     info.stamp(), info.program(), info.release(), err);
    } else {
        writeComment("u", destUnit, "\\n !  (There is no CREATION information on this file.)\\n", "\\x", "\\x", " ",
                     " ", " ", err);
    }
    passOn(err, "RCREPW");
}

}  // namespace zv
