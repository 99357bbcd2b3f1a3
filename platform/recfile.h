// Record files: the unformatted sequential files of the system.
//
// A record file starts with the mark byte 0xFD; each record is a length
// prefix (1 to 4 bytes, least significant first), the data, and a length
// trailer (data length plus prefix size, shortest form, most significant
// first).  A length V is coded as V*4 + (bytes-1).  Files marked 0xFC are
// read (and appended to) in the escaped form: data bytes with 0xFC and 0xFE
// escaped by a preceding 0xFC, each record ended by one 0xFE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include <sys/uio.h>

#include "blockfile.h"

namespace zv::plat {

constexpr unsigned char REC_MARK = 0xFD;
constexpr unsigned char REC_MARK_ESCAPED = 0xFC;
// Largest value a length code can carry.  A record must also leave room for
// its trailer (length plus prefix size), so the longest record that can be
// written is a few bytes shorter.
constexpr std::uint64_t REC_MAX_LENGTH = (std::uint64_t(1) << 30) - 1;

// Number of bytes of the shortest length code for v (1 to 4).
int lengthCodeSize(std::uint64_t v);

class RecordFile {
public:
    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens a record file.  Create writes the mark; an existing file of zero
    // bytes opened for writing gets the mark too; an existing empty file opened
    // for reading only is accepted as an empty record file.  A first byte other
    // than 0xFD or 0xFC fails with IOS_BAD_MARK.  The file is left at offset 1.
    int open(const std::string& path, Access access);
    // Closes, as BlockFile::close does; `removed` as there.
    int close(bool remove, bool* removed = nullptr);
    int hold(FileHold& hold) const { return file_.hold(hold); }  // BlockFile::hold
    bool isOpen() const { return file_.isOpen(); }
    bool escaped() const { return escaped_; }
    const std::string& path() const { return file_.path(); }
    FileId identity() const { return file_.identity(); }
    std::uint64_t tell() const { return file_.tell(); }
    // Bytes of the file after the position, pending writes included, into
    // `out`; returns an I/O status.  The size is kept in memory: no system
    // call.
    int bytesAfterPosition(std::uint64_t& out);
    int flush() { return file_.flush(); }

    // --- writing -------------------------------------------------------
    // Starts a record of `length` data bytes, with the prefix in the shortest
    // form or, with `longPrefix`, in the 4-byte form (a record of length 0
    // always gets the 4-byte form).  Exactly `length` bytes must then be put
    // before endWrite().  Writing cuts the file at the position.
    int beginWrite(std::uint64_t length, bool longPrefix = false);
    // Starts a record whose length is not known yet: a 4-byte prefix coding
    // 0 is written and endWrite() fills in the true length.
    int beginWriteOpen();
    int put(const void* src, std::size_t n);
    // put() without a copy: src must stay unchanged until settle().
    int putBorrowed(const void* src, std::size_t n);
    // Writes out what putBorrowed() left pending; a writer that borrows
    // calls it before it returns.
    int settle() { return file_.holdsBorrowed() ? file_.flush() : 0; }
    // Writes the trailer.  A record given fewer bytes than announced is
    // completed with zero bytes and IOS_RECORD_OVERRUN returned.
    int endWrite();
    // Whole record in one call.
    int writeRecord(const void* src, std::size_t n, bool longPrefix = false);

    // --- reading -------------------------------------------------------
    // Reads the prefix of the next record; -1 at the end of the file, also
    // when the file ends anywhere inside the record.
    int beginRead();
    // Reads the next n data bytes of the current record.  Asking for more
    // than the record holds is IOS_RECORD_SHORT (nothing is read then in the
    // length form); a file that ends inside the record gives -1.
    int get(void* dst, std::size_t n);
    // Skips the rest of the record's data and its trailer.
    int endRead();
    // True when the last endRead() stepped over data bytes that the reads
    // of the record had not taken.
    bool skippedData() const { return skippedData_; }
    // beginRead + get(n) + endRead.  After IOS_RECORD_SHORT the file is
    // still left after the record.
    int readRecord(void* dst, std::size_t n);
    // True when the last read that answered the end of the file (-1) met it
    // inside a record: the file was cut short there.  A cut at a record
    // boundary cannot be told from the true end and leaves this false.
    bool endedInsideRecord() const { return cut_; }
    // Data bytes of the current record not yet read (length form only).
    std::uint64_t remaining() const { return remaining_; }
    std::uint64_t recordLength() const { return length_; }
    // The prefix form of the last record read: 0 for the shortest form, else
    // its size in bytes.
    int prefixForm() const { return shortPrefix_ ? 0 : prefixBytes_; }

    // --- expected records in large transfers -----------------------------
    // A record a reader expects: the first bytes of its data, which must be
    // exactly `head`, and the places the rest of its data go to, in order.
    struct Expected {
        std::span<const unsigned char> head;
        std::span<const iovec> data;
        int prefixBytes = 0;  // 0: the shortest form
    };
    // Reads records that the caller expects, many in one transfer, straight
    // into their places.  Each record must have a prefix of the form given,
    // the expected length and head, and its trailer; the framing of every record is
    // compared byte for byte.  `taken` receives the number of records read
    // so; the file stands after the last of them.  The first record that
    // differs (or that the file does not hold) and the ones after it are not
    // taken: the caller reads them one by one as usual, which reports what is
    // wrong with them.  Their places may already hold bytes of the file, so
    // a caller only gives places that the records' data may fill.  Length
    // form only, between records; otherwise nothing is taken.
    void readExpected(std::span<const Expected> records, std::size_t& taken);

    // --- positioning ---------------------------------------------------
    int rewind();                 // to offset 1, just after the mark
    // Back over the record before the position (or to the start of a record
    // being read).  At the start of the file nothing happens.
    int backspace();
    int toEnd(std::uint64_t& records);  // position after the last record, counting them

private:
    struct Transfer;
    int finishPending();
    int putEscaped(const unsigned char* src, std::size_t n);
    int getEscaped(unsigned char* dst, std::size_t n);
    int skipEscaped();
    int backspaceEscaped();
    void resetState();

    BlockFile file_;
    bool escaped_ = false;
    // state of the record being read or written
    bool reading_ = false;
    bool writing_ = false;
    bool openLength_ = false;   // written with beginWriteOpen
    bool recordDone_ = false;   // escaped form: the end byte was read already
    bool cut_ = false;          // the last end of file was met inside a record
    bool skippedData_ = false;  // the last endRead stepped over unread data
    bool shortPrefix_ = false;  // the last record read had its prefix in the shortest form
    int prefixBytes_ = 0;
    std::uint64_t length_ = 0;
    std::uint64_t remaining_ = 0;
    std::uint64_t recordStart_ = 0;
};

}  // namespace zv::plat
