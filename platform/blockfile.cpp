#include "platform/blockfile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/disk.h"
#include "platform/filesys.h"
#include "platform/iostat.h"

namespace zv::plat {

namespace {
constexpr std::size_t kMinAhead = 16;              // read-ahead after a seek
constexpr std::size_t kMaxAhead = std::size_t(1) << 20;
constexpr std::size_t kDirectRead = std::size_t(16) << 10;  // larger requests skip the buffer
constexpr std::size_t kWriteBuf = std::size_t(1) << 20;
constexpr std::size_t kDirectWrite = kWriteBuf;  // larger blocks skip the buffer
constexpr std::size_t kBorrowLimit = std::size_t(8) << 20;  // borrowed bytes held before they are written
constexpr std::size_t kMaxPieces = 1024;  // the system's limit of pieces in one scattered read
constexpr std::size_t kTail = 1024;  // taken after a direct read: the framing between large records
// After a transfer of k bytes into or from pieces[first...]: steps `first`
// over the pieces done; a piece done in part keeps its rest.
void stepOver(std::vector<iovec>& pieces, std::size_t& first, std::size_t k) {
    while (first < pieces.size() && k >= pieces[first].iov_len) k -= pieces[first++].iov_len;
    if (first < pieces.size()) {
        pieces[first].iov_base = static_cast<unsigned char*>(pieces[first].iov_base) + k;
        pieces[first].iov_len -= k;
    }
}

}  // namespace

BlockFile::~BlockFile() { close(false); }

int BlockFile::open(const std::string& path, Access access, const FileId* checked) {
    if (fd_ >= 0) close(false);
    if (path.empty()) return IOS_BAD_NAME;
    // An existing file opens without waiting: a pipe put in a file's place
    // after the openers above asked what the name stands for fails its first
    // read instead of holding the run for ever (O_NONBLOCK changes nothing
    // for a file of data).  A new file is made exclusively, never opened:
    // the opener of new files removes an old file or link of the name
    // first, and whatever appears under the name after that (another's new
    // file, a hard link to another file, a symbolic link) makes the open
    // fail instead of being cut and written.
    int flags = O_CLOEXEC;
    switch (access) {
        case Access::Read: flags |= O_RDONLY | O_NONBLOCK; break;
        case Access::ReadWrite: flags |= O_RDWR | O_NONBLOCK; break;
        case Access::Create: flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW; break;
    }
    int fd;
    do {
        fd = disk().open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    struct stat st {};
    if (disk().fstat(fd, &st) != 0) {
        int e = errno;
        disk().close(fd);
        return e;
    }
    if (S_ISDIR(st.st_mode)) {
        disk().close(fd);
        return EISDIR;
    }
    if (checked != nullptr && !(checked->onDisk && checked->dev == st.st_dev && checked->ino == st.st_ino)) {
        disk().close(fd);
        return IOS_NAME_CHANGED;
    }
    fd_ = fd;
    access_ = access;
    path_ = path;
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    pos_ = 0;
    diskSize_ = static_cast<std::uint64_t>(st.st_size);
    rbufPos_ = 0;
    rbufLen_ = 0;
    readAhead_ = kMinAhead;
    lastEnd_ = 0;
    wbuf_.clear();
    wbufPos_ = 0;
    pieces_.clear();
    ownedFrom_ = 0;
    borrowed_ = 0;
    return IOS_OK;
}

// Deletes the file's name while the file is still open: only while the
// name itself stands for this very file.
int BlockFile::removeOwnName(bool& removed) { return deleteIfSame(path_, identity(), removed); }

FileId BlockFile::identity() const {
    FileId id;
    id.absPath = path_;
    if (fd_ < 0) return id;
    id.onDisk = true;
    id.dev = dev_;
    id.ino = ino_;
    return id;
}

int BlockFile::close(FileHold& hold) {
    if (fd_ < 0) return IOS_OK;
    // A hold that could not be taken says so at its cut, if one is needed.
    (void)hold.take(fd_);
    return close(false);
}

int BlockFile::hold(FileHold& hold) const { return fd_ < 0 ? EBADF : hold.take(fd_); }

int BlockFile::close(bool remove, bool* removed) {
    if (removed) *removed = false;
    if (fd_ < 0) return IOS_OK;
    int status = flush();
    if (remove) {
        bool gone = false;
        const int s = removeOwnName(gone);
        if (removed) *removed = gone;
        if (status == IOS_OK) status = s;
    }
    if (disk().close(fd_) != 0 && status == IOS_OK) status = errno;
    fd_ = -1;
    path_.clear();
    rbufLen_ = 0;
    wbuf_.clear();
    std::vector<unsigned char>().swap(rbuf_);
    std::vector<unsigned char>().swap(wbuf_);
    pos_ = 0;
    return status;
}

std::uint64_t BlockFile::logicalSize() const {
    return std::max<std::uint64_t>(diskSize_, wbufPos_ + pending());
}

int BlockFile::seek(std::uint64_t pos) {
    if (fd_ < 0) return EBADF;
    pos_ = pos;
    return IOS_OK;
}

int BlockFile::size(std::uint64_t& out) {
    if (fd_ < 0) return EBADF;
    out = logicalSize();
    return IOS_OK;
}

// Reads from the file at `pos` into the buffer: `need` bytes plus the current
// read-ahead.  The read-ahead doubles when this continues where the last read
// from disk ended and drops back to the minimum otherwise.
int BlockFile::fillFrom(std::uint64_t pos, std::size_t need) {
    if (pending() > 0) {
        int s = flush();
        if (s != IOS_OK) return s;
    }
    readAhead_ = (pos == lastEnd_) ? std::min(readAhead_ * 2, kMaxAhead) : kMinAhead;
    std::size_t want = need + readAhead_;
    if (rbuf_.size() < want) rbuf_.resize(want);
    rbufPos_ = pos;
    rbufLen_ = 0;
    while (rbufLen_ < want) {
        ssize_t r = disk().pread(fd_, rbuf_.data() + rbufLen_, want - rbufLen_,
                            static_cast<off_t>(pos + rbufLen_));
        if (r < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            rbufLen_ = 0;
            return e;
        }
        if (r == 0) break;
        rbufLen_ += static_cast<std::size_t>(r);
    }
    lastEnd_ = pos + rbufLen_;
    return rbufLen_ >= need ? IOS_OK : IOS_EOF;
}

// Reads n bytes straight into dst, and in the same call the bytes that
// follow them into the read buffer: a record reader then finds the trailer
// of this record and the head of the next one there, so that a file of
// large records costs one system call per record, with no extra copy of
// the data.
int BlockFile::readDirect(unsigned char* dst, std::size_t n, std::size_t& got) {
    got = 0;
    if (rbuf_.size() < kTail) rbuf_.resize(kTail);
    rbufLen_ = 0;
    while (got < n) {
        iovec iov[2] = {{dst + got, n - got}, {rbuf_.data(), kTail}};
        ssize_t r = disk().preadv(fd_, iov, 2, static_cast<off_t>(pos_ + got));
        if (r < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (r == 0) break;
        const auto k = static_cast<std::size_t>(r);
        if (k > n - got) {
            rbufPos_ = pos_ + n;
            rbufLen_ = k - (n - got);
            got = n;
            break;
        }
        got += k;
    }
    return got == n ? IOS_OK : IOS_EOF;
}

int BlockFile::readScattered(std::uint64_t pos, const iovec* iov, int count, std::size_t& got) {
    got = 0;
    if (fd_ < 0) return EBADF;
    if (pending() > 0) {
        int s = flush();
        if (s != IOS_OK) return s;
    }
    std::vector<iovec> rest(iov, iov + count);
    std::size_t first = 0;
    while (first < rest.size()) {
        const int n = static_cast<int>(std::min(rest.size() - first, kMaxPieces));
        ssize_t r = disk().preadv(fd_, rest.data() + first, n, static_cast<off_t>(pos + got));
        if (r < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
        stepOver(rest, first, static_cast<std::size_t>(r));
    }
    return IOS_OK;
}

int BlockFile::read(void* dst, std::size_t n) {
    if (fd_ < 0) return EBADF;
    auto* out = static_cast<unsigned char*>(dst);
    if (n == 0) return IOS_OK;
    if (pos_ >= rbufPos_ && pos_ - rbufPos_ < rbufLen_) {
        std::size_t off = static_cast<std::size_t>(pos_ - rbufPos_);
        std::size_t k = std::min(n, rbufLen_ - off);
        std::memcpy(out, rbuf_.data() + off, k);
        pos_ += k;
        out += k;
        n -= k;
        if (n == 0) return IOS_OK;
    }
    if (n >= kDirectRead) {
        if (pending() > 0) {
            int s = flush();
            if (s != IOS_OK) return s;
        }
        std::size_t got = 0;
        int s = readDirect(out, n, got);
        pos_ += got;
        lastEnd_ = pos_ + rbufLen_;
        // Large blocks go straight to the caller: read ahead only the small
        // fields that come between them.
        readAhead_ = kMinAhead;
        return s;
    }
    int s = fillFrom(pos_, n);
    std::size_t k = std::min(n, rbufLen_);
    if (k > 0) std::memcpy(out, rbuf_.data(), k);
    pos_ += k;
    return s;
}

int BlockFile::getcSlow(unsigned char& c) {
    if (fd_ < 0) return EBADF;
    int s = fillFrom(pos_, 1);
    if (s != IOS_OK) return s;
    c = rbuf_[0];
    ++pos_;
    return IOS_OK;
}

int BlockFile::peek(const unsigned char*& p, std::size_t& avail) {
    if (fd_ < 0) return EBADF;
    if (!(pos_ >= rbufPos_ && pos_ - rbufPos_ < rbufLen_)) {
        int s = fillFrom(pos_, 1);
        if (s != IOS_OK) {
            avail = 0;
            return s;
        }
    }
    std::size_t off = static_cast<std::size_t>(pos_ - rbufPos_);
    p = rbuf_.data() + off;
    avail = rbufLen_ - off;
    return IOS_OK;
}

int BlockFile::skip(std::uint64_t n) {
    if (fd_ < 0) return EBADF;
    std::uint64_t to = pos_ + n;
    if (pos_ >= rbufPos_ && to <= rbufPos_ + rbufLen_) {
        pos_ = to;
        return IOS_OK;
    }
    std::uint64_t end = logicalSize();
    if (to > end) {
        pos_ = std::max(pos_, end);
        return IOS_EOF;
    }
    pos_ = to;
    return IOS_OK;
}

int BlockFile::writeDirect(std::uint64_t pos, const unsigned char* src, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        ssize_t r = disk().pwrite(fd_, src + done, n - done, static_cast<off_t>(pos + done));
        if (r < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(r);
        // What reached the file counts at once, as in writePieces: after a
        // write that fails part way, a cut or the next write starts from
        // the file's true end.
        diskSize_ = std::max(diskSize_, pos + done);
    }
    return IOS_OK;
}

// Starts a pending block at the position unless the write continues the
// one pending, cutting off whatever the file holds after the position.
int BlockFile::startBlock() {
    if (pending() > 0 && pos_ == wbufPos_ + pending()) return IOS_OK;
    int s = flush();
    if (s != IOS_OK) return s;
    if (pos_ < diskSize_) {
        s = truncateDisk(pos_);
        if (s != IOS_OK) return s;
    }
    wbufPos_ = pos_;
    return IOS_OK;
}

// Cuts the file on disk to `size` bytes.
int BlockFile::truncateDisk(std::uint64_t size) {
    const int s = truncateFile(fd_, size);
    if (s == IOS_OK) diskSize_ = size;
    return s;
}

int BlockFile::write(const void* src, std::size_t n) {
    if (fd_ < 0) return EBADF;
    if (!writable()) return IOS_READ_ONLY;
    const auto* in = static_cast<const unsigned char*>(src);
    int s = startBlock();
    if (s != IOS_OK) return s;
    rbufLen_ = 0;
    if (n == 0) return IOS_OK;
    if (wbuf_.size() + n > kWriteBuf || (n >= kDirectWrite && pending() > 0)) {
        s = flush();
        if (s != IOS_OK) return s;
    }
    if (n >= kDirectWrite) {
        s = writeDirect(pos_, in, n);
        if (s != IOS_OK) return s;
        pos_ += n;
        wbufPos_ = pos_;
        return IOS_OK;
    }
    if (wbuf_.capacity() < kWriteBuf) wbuf_.reserve(kWriteBuf);
    wbuf_.insert(wbuf_.end(), in, in + n);
    pos_ += n;
    return IOS_OK;
}

int BlockFile::writeBorrowed(const void* src, std::size_t n) {
    if (fd_ < 0) return EBADF;
    if (!writable()) return IOS_READ_ONLY;
    int s = startBlock();
    if (s != IOS_OK) return s;
    rbufLen_ = 0;
    if (n == 0) return IOS_OK;
    if (borrowed_ + n > kBorrowLimit || pieces_.size() + 2 > kMaxPieces - 1) {
        s = flush();
        if (s != IOS_OK) return s;
    }
    // The bytes copied since the last piece become a piece of their own.
    if (wbuf_.size() > ownedFrom_) pieces_.push_back({wbuf_.data() + ownedFrom_, wbuf_.size() - ownedFrom_});
    ownedFrom_ = wbuf_.size();
    pieces_.push_back({const_cast<void*>(src), n});
    borrowed_ += n;
    pos_ += n;
    return IOS_OK;
}

int BlockFile::writeAt(std::uint64_t pos, const void* src, std::size_t n) {
    if (fd_ < 0) return EBADF;
    if (!writable()) return IOS_READ_ONLY;
    const auto* in = static_cast<const unsigned char*>(src);
    rbufLen_ = 0;
    if (pieces_.empty() && !wbuf_.empty() && pos >= wbufPos_ && pos + n <= wbufPos_ + wbuf_.size()) {
        std::memcpy(wbuf_.data() + (pos - wbufPos_), in, n);
        return IOS_OK;
    }
    int s = flush();
    if (s != IOS_OK) return s;
    return writeDirect(pos, in, n);
}

int BlockFile::cut(std::uint64_t size) {
    if (fd_ < 0) return EBADF;
    wbuf_.clear();
    pieces_.clear();
    ownedFrom_ = 0;
    borrowed_ = 0;
    rbufLen_ = 0;
    if (diskSize_ > size) {
        const int s = truncateDisk(size);
        if (s != IOS_OK) return s;
    }
    pos_ = diskSize_;
    wbufPos_ = pos_;
    return IOS_OK;
}

int BlockFile::flush() {
    if (fd_ < 0) return IOS_OK;
    if (pending() == 0) return IOS_OK;
    const std::uint64_t total = pending();
    int s = IOS_OK;
    if (pieces_.empty()) {
        s = writeDirect(wbufPos_, wbuf_.data(), wbuf_.size());
    } else {
        if (wbuf_.size() > ownedFrom_) pieces_.push_back({wbuf_.data() + ownedFrom_, wbuf_.size() - ownedFrom_});
        s = writePieces();
    }
    wbufPos_ += total;
    wbuf_.clear();
    pieces_.clear();
    ownedFrom_ = 0;
    borrowed_ = 0;
    return s;
}

// Writes the pieces of the pending block at its position.
int BlockFile::writePieces() {
    std::size_t first = 0;
    std::uint64_t at = wbufPos_;
    while (first < pieces_.size()) {
        const int n = static_cast<int>(std::min(pieces_.size() - first, kMaxPieces));
        ssize_t r = disk().pwritev(fd_, pieces_.data() + first, n, static_cast<off_t>(at));
        if (r < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        at += static_cast<std::uint64_t>(r);
        diskSize_ = std::max(diskSize_, at);
        stepOver(pieces_, first, static_cast<std::size_t>(r));
    }
    return IOS_OK;
}

}  // namespace zv::plat
