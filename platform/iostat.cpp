/*
 * Turns an I/O status into text. The layer's own codes have fixed messages, a name-character code
 * names its byte, and positive codes under 5000 are taken as system error numbers. The end-of-file
 * status and success have no text.
 */
#include "platform/iostat.h"

#include <cstdio>
#include <cstring>

namespace zv::plat {

namespace {

// The text of IOS_NAME_CHARACTER + byte: the character as the user can see
// it (a blank, or the hex value of a byte that does not print).
std::string nameCharacterMessage(unsigned char c) {
    std::string which;
    if (c == ' ') {
        which = "A blank";
    } else if (c > ' ' && c < 0x7f) {
        which = "Character '";
        which += char(c);
        which += '\'';
    } else {
        char hex[8];
        // Every other byte is shown in hex, for example a tab as "Character 0x09". The eight-byte
        // buffer holds "0xFF" and its terminator.
        std::snprintf(hex, sizeof hex, "0x%02X", unsigned(c));
        which = std::string("Character ") + hex;
    }
    return which + " is not allowed in a file name: a name may hold only letters, digits and . \\ : _ - ~ /";
}

}  // namespace

std::string ioMessage(int iostat) {
    switch (iostat) {
        case IOS_OK:
        // The end of a file is no error, so it has no message, just as success has none.
        case IOS_EOF:
            return {};
        case IOS_NOT_CONNECTED:
            return "No file is connected to this unit";
        case IOS_BAD_MARK:
            return "File is not an unformatted sequential file (unknown file mark)";
        case IOS_RECORD_SHORT:
            return "Read asks for more data than the record holds";
        case IOS_WRONG_FORM:
            return "Operation does not match the form of the file";
        case IOS_READ_ONLY:
            return "File is opened for reading only";
        case IOS_BAD_LENGTH:
            return "Record length outside the file format";
        case IOS_BAD_TRAILER:
            return "Cannot backspace: record trailer not valid";
        case IOS_ALREADY_CONNECTED:
            return "File is already connected to another unit";
        case IOS_BAD_NAME:
            return "Empty file name";
        case IOS_LINE_TOO_LONG:
            return "Line longer than the record length of the file";
        case IOS_RECORD_OVERRUN:
            return "Data written do not match the announced record length";
        case IOS_RECORD_STATE:
            return "Record operation out of order";
        case IOS_CUT_RECORD:
            return "The file ends inside a record: it is damaged";
        case IOS_NOT_REGULAR:
            return "Not a regular file: it is not replaced by a new one";
        case IOS_NOT_RECORD_FILE:
            return "Not a regular file: a header array file must be a file of data";
        case IOS_NOT_TEXT_FILE:
            return "Not a regular file: a text file to read must be a file of data";
        case IOS_NAME_CUT:
            return "Name too long: an answer is read in its first 80 characters, and a file name cut there is not used";
        case IOS_NAME_CHANGED:
            return "Name given to another file as it was opened: that file is not used";
        case IOS_NAME_TOO_LONG:
            return "Name too long: this file's name may not be as long, and a file name cut short is not used";
        default:
            break;
    }
    // Codes 5100 to 5355 carry the byte after the base. For example, 5142 is 5100 plus 42, the
    // code of '*', and reads "Character '*' is not allowed…".
    if (iostat >= IOS_NAME_CHARACTER && iostat <= IOS_NAME_CHARACTER + 255)
        return nameCharacterMessage(static_cast<unsigned char>(iostat - IOS_NAME_CHARACTER));
    // Values under 5000 are taken as errno values and get the C library's text.
    if (iostat > 0 && iostat < 5000) return std::strerror(iostat);
    // Any other value, such as 5020 or a negative status other than -1, is shown as its number.
    return "I/O error " + std::to_string(iostat);
}

}  // namespace zv::plat
