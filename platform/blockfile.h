// Buffered binary file on a file descriptor: the one place where bytes of a
// file are read and written.  Reads use an adaptive read-ahead (small after a
// seek, growing while reading goes on sequentially) so that scanners which
// hop from record to record read little more than what they look at, while a
// sequential reader or a large request moves data in large blocks.  Writes
// collect in a large buffer; big requests go straight to the file.  A write
// that starts before the end of the file cuts the file there first, as a
// sequential file does: the first write after reads or a seek back discards
// everything after the position.
#pragma once

#include <cstddef>
#include <sys/uio.h>

#include <cstdint>
#include <string>
#include <vector>

#include "filehold.h"
#include "filesys.h"

namespace zv::plat {

enum class Access { Read, ReadWrite, Create };

class BlockFile {
public:
    BlockFile() = default;
    ~BlockFile();
    BlockFile(const BlockFile&) = delete;
    BlockFile& operator=(const BlockFile&) = delete;

    // Opens `path`: Read and ReadWrite need an existing file, Create makes a
    // new empty one, only where nothing is under the name: a file or a link
    // of either kind there (one someone else put there after the caller
    // cleared the name, say) makes it fail with EEXIST, so that a new file
    // is always one this open made.  `checked`, for an existing file, is the
    // identity its name stood for when the caller checked it: a file other
    // than that one (the name given to another file, or a link put there,
    // in between) is not used, and the open fails with IOS_NAME_CHANGED.
    // Returns an I/O status.
    int open(const std::string& path, Access access, const FileId* checked = nullptr);
    // Writes out pending bytes and closes; with `remove` the file is deleted
    // when its name still stands for it (another file put under that name
    // since stays, a symbolic link included).  `removed`, when given, tells
    // whether this very file lost its name: the one answer to "was the file
    // deleted?".
    int close(bool remove, bool* removed = nullptr);
    // Closes as close(false) does, with `hold` keeping a second descriptor of
    // the file through which it can still be cut back.
    int close(FileHold& hold);
    // Takes a second descriptor of the open file into `hold`: while it is
    // held, the file keeps its device and inode, also once it is closed and
    // removed by another, so that no file made later can be given them.
    // Returns an I/O status.
    int hold(FileHold& hold) const;
    bool isOpen() const { return fd_ >= 0; }
    bool writable() const { return access_ != Access::Read; }
    const std::string& path() const { return path_; }
    // The identity of the open file itself (whatever its name stands for
    // now): device and inode, taken when it was opened.
    FileId identity() const;

    std::uint64_t tell() const { return pos_; }
    // Moves the position; a position past the end makes the next read -1.
    int seek(std::uint64_t pos);
    // Size of the file, pending writes included.
    int size(std::uint64_t& out);

    // Reads exactly n bytes; -1 when the file ends first (position then undefined).
    int read(void* dst, std::size_t n);
    // Reads one byte into c; -1 at the end of the file.
    int getc(unsigned char& c) {
        if (pos_ >= rbufPos_ && pos_ - rbufPos_ < rbufLen_) {
            c = rbuf_[static_cast<std::size_t>(pos_ - rbufPos_)];
            ++pos_;
            return 0;
        }
        return getcSlow(c);
    }
    // Skips n bytes forward (-1 when that passes the end of the file; the
    // position is then the end).
    int skip(std::uint64_t n);
    int write(const void* src, std::size_t n);
    // Writes n bytes of src without copying them: the caller keeps src
    // unchanged until the next flush() (or close), which writes them with
    // the bytes around them in one call.  For large blocks of a writer that
    // flushes before it returns.
    int writeBorrowed(const void* src, std::size_t n);
    bool holdsBorrowed() const { return borrowed_ > 0; }
    // Overwrites n bytes at `pos` (inside what was written already) without
    // moving the position and without cutting the file.
    int writeAt(std::uint64_t pos, const void* src, std::size_t n);
    // Cuts the file to its first `size` bytes and puts the position at its
    // end; bytes still pending are given up.  A file shorter than that keeps
    // its length.
    int cut(std::uint64_t size);
    // Writes out the pending block.  The block is given up whatever the
    // result: after a failure its data are lost, and reported once.
    int flush();
    // Reads into the pieces of `iov` (count of them) from `pos` on, past the
    // buffers, without moving the position; `got` receives the bytes read
    // (fewer at the end of the file).  Returns an I/O status.
    int readScattered(std::uint64_t pos, const iovec* iov, int count, std::size_t& got);

    // Direct access to the read buffer for scanners: makes at least one byte
    // at the position available and points `p` at it, with `avail` bytes
    // buffered from there (-1 at the end of the file).  advance(k), k <= avail,
    // then moves the position over bytes the caller consumed.
    int peek(const unsigned char*& p, std::size_t& avail);
    void advance(std::size_t k) { pos_ += k; }

private:
    int removeOwnName(bool& removed);
    int fillFrom(std::uint64_t pos, std::size_t need);
    int getcSlow(unsigned char& c);
    int readDirect(unsigned char* dst, std::size_t n, std::size_t& got);
    int writeDirect(std::uint64_t pos, const unsigned char* src, std::size_t n);
    int startBlock();
    int truncateDisk(std::uint64_t size);
    int writePieces();
    std::uint64_t pending() const { return wbuf_.size() + borrowed_; }
    std::uint64_t logicalSize() const;

    int fd_ = -1;
    Access access_ = Access::Read;
    std::string path_;
    dev_t dev_ = 0;                // identity of the open file
    ino_t ino_ = 0;
    std::uint64_t pos_ = 0;        // logical position
    std::uint64_t diskSize_ = 0;   // size of the file on disk (without pending writes)
    std::vector<unsigned char> rbuf_;
    std::uint64_t rbufPos_ = 0;    // file offset of rbuf_[0]
    std::size_t rbufLen_ = 0;      // valid bytes in rbuf_
    std::size_t readAhead_ = 16;   // bytes read beyond a request
    std::uint64_t lastEnd_ = 0;    // offset where the last read from disk ended
    std::vector<unsigned char> wbuf_;
    std::uint64_t wbufPos_ = 0;    // file offset of the pending block
    // With borrowed bytes, the pending block is `pieces_` (parts of wbuf_
    // and borrowed blocks) followed by wbuf_ from ownedFrom_ on.
    std::vector<iovec> pieces_;
    std::size_t ownedFrom_ = 0;
    std::uint64_t borrowed_ = 0;
};

}  // namespace zv::plat
