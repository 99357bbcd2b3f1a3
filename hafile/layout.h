// The header array file layout over the record framing of platform/recfile.h.
//
// A header array file is a record file holding arrays one after another.
// Each array is its header record (the 4-character header alone), its
// description record, for "RE" arrays the set record and element blocks, and
// its data records.  Every record that is not a header record begins with
// four blanks: a record whose first 4 bytes are not all blank begins an array.
//
// Description record (data bytes):
//   0   4   four blanks
//   4   2   data type code: "1C", "2I", "2R", "RL" or "RE"
//   6   4   storage method: "FULL"
//   10  70  long name
//   80  4   number of dimensions n
//   84  4n  the n sizes, dimension 1 first
// Integers and reals are 4 bytes, least significant byte first.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <span>

#include "runctl/fixtext.h"
#include "runctl/maxdim.h"

namespace zv::plat {
class RecordFile;
}

namespace zv {

namespace ha {

constexpr int HEADER_LENGTH = 4;
constexpr int LONG_NAME_LENGTH = 70;
constexpr std::size_t DESC_FIXED_BYTES = 84;  // up to and including n
constexpr std::size_t DESC_BYTES_2D = 92;     // "1C", "2I", "2R": n = 2
constexpr std::size_t DESC_BYTES_7D = 112;    // "RL", "RE": n = 7

// The storage method of every description record: the arrays are stored
// whole ("FULL"); the readers refuse any other method.
inline constexpr ChView STORAGE_FULL = "FULL";

// Set record of an "RE" array, after its description record (data bytes):
//   0   4   four blanks
//   4   4   number of element blocks that follow the record
//   8   4   dimensions flag (logical)
//   12  4   ACDIM, the dimensions that carry set information
//   16  12  coefficient name
//   28  4   element flag (logical)
//   32  12a set names of the ACDIM dimensions (a = ACDIM)
//       a   their kind letters, 1 character each
//       4a  their element numbers
//       4   NELTRD, the number of dimensions of kind "e"
//       12e their element names (e = NELTRD)
// Logicals are written 1 or 0 and read as true when their lowest byte is not
// 0.  Names are SET_NAME_LENGTH characters (runctl/maxdim.h), blank-padded.
// The record is SET_FIXED_BYTES + SET_PER_DIM * ACDIM + 4 +
// SET_NAME_LENGTH * NELTRD bytes long.

// The block count comes first, so that a reader that skips the labels reads
// the record only this far and then skips that many element blocks.
constexpr std::size_t SET_BLOCKS_AT = 4;
constexpr std::size_t SET_DIMFLAG_AT = 8;
constexpr std::size_t SET_ACDIM_AT = 12;
constexpr std::size_t SET_COEF_AT = 16;
constexpr std::size_t SET_ELFLAG_AT = 28;
// The fixed fields, read in one piece: ACDIM among them tells how long the
// lists after them are, so it is checked before they are read.
constexpr std::size_t SET_FIXED_BYTES = 32;
// Each of the ACDIM dimensions adds a set name, a kind letter and a 4-byte
// element number, in three lists one after the other (not one entry per
// dimension): the k-th kind letter stands at SET_NAME_LENGTH * ACDIM + k
// after the fixed fields.
constexpr std::size_t SET_PER_DIM = SET_NAME_LENGTH + 1 + 4;  // 17

// The code that the record writers put before, and the readers expect at the
// start of, every record of an array after its header record: four blanks,
// so that no such record can be taken for the start of an array.
inline constexpr ChView BLANK_CODE = "    ";

// Refusals that every writer and reader of arrays shares.
inline constexpr ChView SHORT_ARRAY = "E-ARRAY SHORTER THAN ITS DECLARED SIZE";
inline constexpr ChView TOO_LARGE = "E-ARRAY TOO LARGE FOR THE FILE FORMAT";

// The reserved arrays (headers beginning "XX"), written by the library
// itself: the creation information, as character arrays of 70-character
// lines, and the history, of 60-character lines.
inline constexpr ChView CREATION_HEADER = "XXCR";       // program line, release line
inline constexpr ChView CREATION_DATE_HEADER = "XXCD";  // the date-time stamp
inline constexpr ChView CREATION_LONG_NAME = "CREATION INFORMATION";
inline constexpr ChView HISTORY_HEADER = "XXHS";
inline constexpr ChView HISTORY_LONG_NAME = "HISTORY OF THIS HEADER ARRAY FILE";
constexpr std::size_t HISTORY_LINE = 60;

// Creation information at the start of a formatted or unformatted file: the
// mark "CREI" (a line, or a record of its own), then the 70-character lines.
// The unformatted form's second record is four blanks and the three lines;
// an older form has no stamp.
inline constexpr ChView CREATION_MARK = "CREI";
constexpr std::size_t CREATION_LINE = 70;
constexpr std::size_t CREATION_RECORD_BYTES = 4 + 3 * CREATION_LINE;
constexpr std::size_t CREATION_RECORD_BYTES_SHORT = 4 + 2 * CREATION_LINE;

// 4-byte integers and reals in records, least significant byte first.
inline void storeInt(unsigned char* p, std::int32_t v) noexcept {
    const auto u = static_cast<std::uint32_t>(v);
    p[0] = static_cast<unsigned char>(u);
    p[1] = static_cast<unsigned char>(u >> 8);
    p[2] = static_cast<unsigned char>(u >> 16);
    p[3] = static_cast<unsigned char>(u >> 24);
}
inline std::int32_t loadInt(const unsigned char* p) noexcept {
    const std::uint32_t u = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                            (std::uint32_t(p[3]) << 24);
    return static_cast<std::int32_t>(u);
}
inline void storeReal(unsigned char* p, float v) noexcept {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    storeInt(p, static_cast<std::int32_t>(u));
}
inline float loadReal(const unsigned char* p) noexcept {
    const auto u = static_cast<std::uint32_t>(loadInt(p));
    float v;
    std::memcpy(&v, &u, 4);
    return v;
}

// The rule of every scanner: the first 4 bytes of a record begin an array
// when they are not all blank.
inline bool beginsArray(const unsigned char* first4) noexcept {
    return !(first4[0] == ' ' && first4[1] == ' ' && first4[2] == ' ' && first4[3] == ' ');
}

// The record file on the unit, or nullptr with `ios` set to the status of the
// failure (no file connected, or a text file).
plat::RecordFile* recordFileOf(int unit, int& ios);

// The status of a read as the header array routines see it: the end of the
// file (-1) met inside a record is a damaged file (IOS_CUT_RECORD), not the
// end of the file.
int readStatus(const plat::RecordFile& file, int ios);

// Reads the first 4 bytes of the next record into `first4` and steps over the
// rest of it (by position).  Returns the I/O status: -1 at the end of the file,
// IOS_CUT_RECORD when the file ends inside the record; positive for a read
// error, including a record shorter than 4 bytes.
int readFirst4(plat::RecordFile& file, unsigned char* first4);

// The scan that every search and listing of headers shares.  From the
// file's position on, reads the first 4 bytes of each record and hands the
// header of each record that begins an array to `visit`, the file then
// standing just after that header record (a visitor may read on from
// there).  `visit` returns false to stop.  Returns the status that ended the
// scan: 0 when the visitor stopped it, -1 at the end of the file, otherwise
// that of readFirst4.
int scanArrays(plat::RecordFile& file, const std::function<bool(ChView header)>& visit);

// Writes the header record and the description record of an array (both in
// the shortest prefix form): four blanks, the data type (2 characters), "FULL",
// the long name (70 characters, as fitted by CKHLN) and the sizes (n of them).
// The caller has checked the header with CKHLN.  A failed write is reported
// through QVWERR ("E-WRITE ERROR") with the trace naming `routine`; the caller
// then simply returns.
void writeArrayHead(int unit, ChView header, ChView dataType, ChView longName, std::span<const int> sizes,
                    ChView routine, ChRef err);

}  // namespace ha

// Counts the header records (arrays, reserved ones included) of the header
// array file on the unit.  The file is rewound first and left at its end.
void HAHMA(int unit, int& count, ChRef err);

// Reads the next record, which must be a description record, and checks it.
// dataType (2 characters), storage (4) and longName (70) are set from the
// record; ndim receives n and sizes its first min(n, maxDims) values (sizes
// must have room for maxDims values).  The caller has positioned the file just
// after the array's header record.
void RDR2HA(int unit, ChRef dataType, ChRef storage, int maxDims, int& ndim, std::span<int> sizes,
            ChRef longName, ChRef err);

// Checks a header (exactly 4 characters, not all blank) before an array is
// written and fits the given long name (any length) into longName (70
// characters).  A long name cut to fit gives the warning
// "W-Long name truncated"; the caller goes on writing.
void CKHLN(ChView header, ChView longNameGiven, ChRef longName, ChRef err);

}  // namespace zv
