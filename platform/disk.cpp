/*
 * Implements the real disk as direct system calls and keeps the installed Disk, which disk() hands
 * out and setDisk swaps, so that a test disk replaces every call made through disk().
 */
#include "platform/disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zv::plat {

namespace {
RealDisk realDisk;
Disk* current = &realDisk;
}  // namespace

int RealDisk::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int RealDisk::close(int fd) { return ::close(fd); }
ssize_t RealDisk::pread(int fd, void* dst, std::size_t n, off_t pos) { return ::pread(fd, dst, n, pos); }
ssize_t RealDisk::preadv(int fd, const iovec* iov, int count, off_t pos) { return ::preadv(fd, iov, count, pos); }
ssize_t RealDisk::pwrite(int fd, const void* src, std::size_t n, off_t pos) { return ::pwrite(fd, src, n, pos); }
ssize_t RealDisk::pwritev(int fd, const iovec* iov, int count, off_t pos) { return ::pwritev(fd, iov, count, pos); }
int RealDisk::ftruncate(int fd, off_t length) { return ::ftruncate(fd, length); }
int RealDisk::fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int RealDisk::stat(const char* path, struct stat* st) { return ::stat(path, st); }
int RealDisk::lstat(const char* path, struct stat* st) { return ::lstat(path, st); }
int RealDisk::unlink(const char* path) { return ::unlink(path); }
// Takes the lowest free descriptor from 0 with close-on-exec set, so that programs started later
// do not inherit the second descriptor.
int RealDisk::dup(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }

Disk& disk() { return *current; }
void setDisk(Disk* d) { current = d ? d : &realDisk; }

int truncateFile(int fd, std::uint64_t size) {
    int r;
    // A signal during the truncation makes it fail with EINTR, and the call is repeated until it
    // succeeds or fails for another reason.
    do {
        r = disk().ftruncate(fd, static_cast<off_t>(size));
    } while (r != 0 && errno == EINTR);
    // The error number is read right after the failed call, before anything else can change errno.
    return r != 0 ? errno : 0;
}

}  // namespace zv::plat
