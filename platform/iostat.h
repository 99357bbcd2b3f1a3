// I/O status values of the platform's file layer and their texts.
//
// 0 is success, -1 the end of a file, any value above 0 an error.  Errors
// reported by the operating system keep their errno value; errors found by
// the file layer itself use the values from 5001 on.
#pragma once

#include <string>

namespace zv::plat {

constexpr int IOS_OK = 0;
constexpr int IOS_EOF = -1;

enum IoError : int {
    IOS_NOT_CONNECTED = 5001,  // no file is connected to the unit
    IOS_BAD_MARK = 5002,       // a record file whose first byte is not a known mark
    IOS_RECORD_SHORT = 5003,   // a read asked for more bytes than the record holds
    IOS_WRONG_FORM = 5004,     // formatted operation on a record file or the reverse
    IOS_READ_ONLY = 5005,      // write to a file opened for reading only
    IOS_BAD_LENGTH = 5006,     // a record length outside the format (2**30 or more)
    IOS_BAD_TRAILER = 5007,    // backspace found no valid length trailer
    IOS_ALREADY_CONNECTED = 5008,
    IOS_BAD_NAME = 5009,       // empty file name
    IOS_LINE_TOO_LONG = 5010,  // a text line longer than the file's record length
    IOS_RECORD_OVERRUN = 5011, // data written do not match the announced record length
    IOS_RECORD_STATE = 5012,   // record operation out of order (no record, or one still being written)
    IOS_CUT_RECORD = 5013,     // the file ends inside a record: it was cut short (given by the layers above)
    IOS_NOT_REGULAR = 5014,    // a new file's name stands for a device, a pipe or the like
    IOS_NOT_RECORD_FILE = 5015, // a record file's name stands for a folder, a device, a pipe or the like
    IOS_NOT_TEXT_FILE = 5016,   // a text file to read: its name stands for a folder, a device, a pipe or the like
    IOS_NAME_CUT = 5017,        // a file name answered on a line longer than an answer is read in
    IOS_NAME_TOO_LONG = 5018,   // a file name longer than the room the program has for it
    IOS_NAME_CHANGED = 5019,    // an existing file's name stood for another file at its open than when checked
    // A name holding a character that no file name may hold: the status is
    // this value plus the byte value of the first such character (0 to 255),
    // so that its text can name the character.
    IOS_NAME_CHARACTER = 5100,
};

// The status of a file name refused for the character c.
constexpr int nameCharacterStatus(char c) noexcept { return IOS_NAME_CHARACTER + static_cast<unsigned char>(c); }

// The file layer's own text for an I/O status; empty for 0 and -1.
std::string ioMessage(int iostat);

}  // namespace zv::plat
