/*
 * Keeps a duplicate descriptor of a file so that the file can still be truncated after its own
 * descriptor is closed. take replaces the held descriptor, cut truncates through it, and a move
 * leaves the source empty so that each descriptor is closed only once.
 */
#include "platform/filehold.h"

#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "platform/disk.h"
#include "platform/iostat.h"

namespace zv::plat {

FileHold::~FileHold() { release(); }

FileHold::FileHold(FileHold&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), status_(std::exchange(other.status_, 0)) {}

FileHold& FileHold::operator=(FileHold&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        status_ = std::exchange(other.status_, 0);
    }
    return *this;
}

void FileHold::release() {
    // A second descriptor of a file already closed: the close that counted
    // (and that reported) was the first one's.
    if (fd_ >= 0) (void)disk().close(fd_);
    fd_ = -1;
}

int FileHold::take(int fd) {
    release();
    fd_ = disk().dup(fd);
    status_ = fd_ < 0 ? errno : IOS_OK;
    return status_;
}

int FileHold::cut(std::uint64_t size) const {
    // Without a descriptor, cut repeats the failure that take recorded, and a hold that was never
    // taken reports EBADF.
    if (fd_ < 0) return status_ > 0 ? status_ : EBADF;
    struct stat st {};
    if (disk().fstat(fd_, &st) != 0) return errno;
    // A file already at or below `size` is left untouched, because ftruncate would lengthen it
    // with zero bytes.
    if (static_cast<std::uint64_t>(st.st_size) <= size) return IOS_OK;
    return truncateFile(fd_, size);
}

}  // namespace zv::plat
