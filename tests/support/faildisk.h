// Test disks over the real one, each installed for its lifetime.
//
// FullDisk runs full: writes to the files whose names end with a given text
// fail once the file would grow past a limit, as on a full file system.  It
// can also fail their closes (after closing, as a network file system
// reports a write it could not make) and every cut of a file.  Install it
// before opening the files it is to see.
//
// NamesDisk makes chosen names stand for something else (a pipe, a folder)
// to every question about names, and can make deletions fail, and second
// descriptors (a run at its last descriptor).
#pragma once

#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/disk.h"

namespace zvtest {

class FullDisk : public zv::plat::RealDisk {
public:
    FullDisk(std::string nameEnd, off_t limit, int error = ENOSPC)
        : nameEnd_(std::move(nameEnd)), limit_(limit), error_(error) {
        zv::plat::setDisk(this);
    }
    ~FullDisk() override { zv::plat::setDisk(nullptr); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    int failures = 0;  // writes refused so far
    // Set: a write that would pass the limit first writes the bytes that fit
    // and returns their count, as a disk that runs full in the middle of a
    // write does; only the write after it fails.
    bool partial = false;
    int closeError = 0;  // > 0: the close of a watched file fails with it
    int cutError = 0;    // > 0: every cut (ftruncate) fails with it

    int open(const char* path, int flags, mode_t mode) override {
        const int fd = RealDisk::open(path, flags, mode);
        const std::string p(path);
        if (fd >= 0 && p.size() >= nameEnd_.size() && p.compare(p.size() - nameEnd_.size(), nameEnd_.size(), nameEnd_) == 0)
            watched_.insert(fd);
        return fd;
    }
    int close(int fd) override {
        const bool watched = watched_.erase(fd) > 0;
        const int r = RealDisk::close(fd);
        if (r != 0 || !watched || closeError == 0) return r;
        ++failures;
        errno = closeError;
        return -1;
    }
    int ftruncate(int fd, off_t length) override {
        if (cutError == 0) return RealDisk::ftruncate(fd, length);
        errno = cutError;
        return -1;
    }
    ssize_t pwrite(int fd, const void* src, std::size_t n, off_t pos) override {
        if (const std::size_t fits = room(fd, pos, n); fits > 0) return RealDisk::pwrite(fd, src, fits, pos);
        if (refuse(fd, pos, n)) return -1;
        return RealDisk::pwrite(fd, src, n, pos);
    }
    ssize_t pwritev(int fd, const iovec* iov, int count, off_t pos) override {
        std::size_t n = 0;
        for (int i = 0; i < count; ++i) n += iov[i].iov_len;
        if (const std::size_t fits = room(fd, pos, n); fits > 0) {
            std::string bytes;
            for (int i = 0; i < count && bytes.size() < fits; ++i)
                bytes.append(static_cast<const char*>(iov[i].iov_base), iov[i].iov_len);
            return RealDisk::pwrite(fd, bytes.data(), fits, pos);
        }
        if (refuse(fd, pos, n)) return -1;
        return RealDisk::pwritev(fd, iov, count, pos);
    }

private:
    // The bytes a partial write takes: 0 unless it would pass the limit from
    // a position before it.
    std::size_t room(int fd, off_t pos, std::size_t n) const {
        if (!partial || watched_.count(fd) == 0 || pos >= limit_ || pos + static_cast<off_t>(n) <= limit_) return 0;
        return static_cast<std::size_t>(limit_ - pos);
    }
    bool refuse(int fd, off_t pos, std::size_t n) {
        if (watched_.count(fd) == 0 || pos + static_cast<off_t>(n) <= limit_) return false;
        ++failures;
        errno = error_;
        return true;
    }

    std::string nameEnd_;
    off_t limit_;
    int error_;
    std::set<int> watched_;
};

class NamesDisk : public zv::plat::RealDisk {
public:
    NamesDisk() { zv::plat::setDisk(this); }
    ~NamesDisk() override { zv::plat::setDisk(nullptr); }
    NamesDisk(const NamesDisk&) = delete;
    NamesDisk& operator=(const NamesDisk&) = delete;

    std::map<std::string, mode_t> shown;  // name -> the file type its stat shows (S_IFIFO, S_IFDIR ...)
    int unlinkError = 0;                  // > 0: every deletion fails with it
    int dupError = 0;                     // > 0: every second descriptor fails with it
    // name -> what happens to the name right before it is opened (after
    // every check of it): another's file put there, say.
    std::map<std::string, std::function<void()>> beforeOpen;

    int open(const char* path, int flags, mode_t mode) override {
        const auto it = beforeOpen.find(path);
        if (it != beforeOpen.end()) it->second();
        return RealDisk::open(path, flags, mode);
    }
    int stat(const char* path, struct stat* st) override { return fake(path, st) ? 0 : RealDisk::stat(path, st); }
    int lstat(const char* path, struct stat* st) override { return fake(path, st) ? 0 : RealDisk::lstat(path, st); }
    int unlink(const char* path) override {
        if (unlinkError == 0) return RealDisk::unlink(path);
        errno = unlinkError;
        return -1;
    }
    int dup(int fd) override {
        if (dupError == 0) return RealDisk::dup(fd);
        errno = dupError;
        return -1;
    }

private:
    bool fake(const char* path, struct stat* st) const {
        const auto it = shown.find(path);
        if (it == shown.end()) return false;
        *st = {};
        st->st_mode = it->second | 0644;
        return true;
    }
};

}  // namespace zvtest
