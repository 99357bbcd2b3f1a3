// The platform's table of connected units: which file is open on which unit
// number, in which form.  This is the run-time side of the unit numbers that
// the unit pool hands out; it knows nothing of the pool itself.  Questions
// about names (existence, kind, deletion) are in filesys.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "blockfile.h"
#include "filehold.h"
#include "filesys.h"

namespace zv::plat {

class RecordFile;
class TextFile;

enum class Form { Formatted, Unformatted };

// Connects `name` to `unit`.  A unit that is still connected is closed first
// (status keep).  `recl` is the record length of a formatted file (0: none);
// lines written longer than it are refused.  Returns an I/O status.
int openUnit(int unit, const std::string& name, Access access, Form form, int recl);
// Closes the unit's file, deleting it with `remove` while its name still
// stands for it (BlockFile::close); `removed`, when given, tells whether it
// was deleted.  A unit that is not connected closes successfully (nothing to
// do).
int closeUnit(int unit, bool remove, bool* removed = nullptr);
// Closes the unit's text file (status keep), with `hold` keeping a second
// descriptor of it through which it can still be cut back, also when the
// close fails.  A unit holding no text file is closed without a hold.
int closeUnit(int unit, FileHold& hold);
bool isConnected(int unit);
int rewindUnit(int unit);
int backspaceUnit(int unit);
// Name of the file connected to the unit, as given when it was opened.
int inquireName(int unit, std::string& name);
// The unit a file of this name is connected to, or 0 when none is.
int unitOfFile(const std::string& name);
// The identity of the file open on the unit, as taken from the open file.
int unitFileId(int unit, FileId& id);
// Takes a second descriptor of the unit's open file into `hold`, which keeps
// the file's identity its own after the unit is closed (BlockFile::hold).
int holdUnit(int unit, FileHold& hold);

// Formatted access.
int writeLine(int unit, std::string_view line);
int readLine(int unit, std::string& line);
// Unformatted access; nullptr when the unit holds no record file.
RecordFile* recordFile(int unit);
TextFile* textFile(int unit);

// Cuts the unit's text file to its first `size` bytes, the next line
// written going there (BlockFile::cut).  Returns an I/O status.
int cutUnit(int unit, std::uint64_t size);
// Writes out the data still held for the unit's file.  Returns an I/O status;
// after a failure the data held are given up (BlockFile::flush).
int flushUnit(int unit);
// The units connected now, in increasing order.
std::vector<int> connectedUnits();

// A close that failed: the file's name and the I/O status.
struct CloseFailure {
    std::string name;
    int status = 0;
};
// Closes every connected unit but those of `kept` with status keep (the end
// of run, the process stop) and returns the closes that failed.
std::vector<CloseFailure> closeAllUnits(const std::vector<int>& kept = {});

}  // namespace zv::plat
