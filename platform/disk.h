// The operating system's file calls behind one interface, so that tests can
// make a transfer fail (a full disk, a failed write at close) or a name stand
// for something else (a pipe, a link) without a real faulty device.  Every
// byte of a file goes through BlockFile, the questions about names and the
// deletions through filesys.h, a closed file still cut back through its
// FileHold (filehold.h), and all reach the system only through the
// installed Disk.  The calls keep the system's convention: -1 and errno on
// failure.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <cstddef>
#include <cstdint>

namespace zv::plat {

class Disk {
public:
    virtual ~Disk() = default;
    virtual int open(const char* path, int flags, mode_t mode) = 0;
    virtual int close(int fd) = 0;
    virtual ssize_t pread(int fd, void* dst, std::size_t n, off_t pos) = 0;
    virtual ssize_t preadv(int fd, const iovec* iov, int count, off_t pos) = 0;
    virtual ssize_t pwrite(int fd, const void* src, std::size_t n, off_t pos) = 0;
    virtual ssize_t pwritev(int fd, const iovec* iov, int count, off_t pos) = 0;
    virtual int ftruncate(int fd, off_t length) = 0;
    virtual int fstat(int fd, struct stat* st) = 0;
    virtual int stat(const char* path, struct stat* st) = 0;   // links followed
    virtual int lstat(const char* path, struct stat* st) = 0;  // a link itself
    virtual int unlink(const char* path) = 0;
    // A second descriptor of the open file (close-on-exec).
    virtual int dup(int fd) = 0;
};

// The system's own calls.
class RealDisk : public Disk {
public:
    int open(const char* path, int flags, mode_t mode) override;
    int close(int fd) override;
    ssize_t pread(int fd, void* dst, std::size_t n, off_t pos) override;
    ssize_t preadv(int fd, const iovec* iov, int count, off_t pos) override;
    ssize_t pwrite(int fd, const void* src, std::size_t n, off_t pos) override;
    ssize_t pwritev(int fd, const iovec* iov, int count, off_t pos) override;
    int ftruncate(int fd, off_t length) override;
    int fstat(int fd, struct stat* st) override;
    int stat(const char* path, struct stat* st) override;
    int lstat(const char* path, struct stat* st) override;
    int unlink(const char* path) override;
    int dup(int fd) override;
};

Disk& disk();
// Installs another disk (nullptr restores the real one).  The caller keeps
// ownership and keeps it alive while installed; files opened before keep
// their descriptors, so a test installs its disk before opening.
void setDisk(Disk* d);

// Cuts the open file to `size` bytes through the installed disk, tried again
// while a signal interrupts it.  Returns 0 or the system's error number.
int truncateFile(int fd, std::uint64_t size);

}  // namespace zv::plat
