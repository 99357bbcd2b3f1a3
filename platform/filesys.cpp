#include "platform/filesys.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "platform/disk.h"
#include "platform/iostat.h"

namespace zv::plat {

namespace {
// A name that leads nowhere is no error of the question asked about it.
bool nothingThere(int e) { return e == ENOENT || e == ENOTDIR; }
}  // namespace

int fileKind(const std::string& name, FileKind& kind) {
    kind = FileKind::None;
    if (name.empty()) return IOS_BAD_NAME;
    struct stat st {};
    if (disk().stat(name.c_str(), &st) != 0) return nothingThere(errno) ? IOS_OK : errno;
    if (S_ISREG(st.st_mode))
        kind = FileKind::Regular;
    else if (S_ISDIR(st.st_mode))
        kind = FileKind::Folder;
    else
        kind = FileKind::Other;
    return IOS_OK;
}

bool standsForNonFile(const std::string& name) {
    FileKind kind = FileKind::None;
    return fileKind(name, kind) == IOS_OK && kind != FileKind::None && kind != FileKind::Regular;
}

int isSymbolicLink(const std::string& name, bool& link) {
    link = false;
    if (name.empty()) return IOS_BAD_NAME;
    struct stat st {};
    if (disk().lstat(name.c_str(), &st) != 0) return nothingThere(errno) ? IOS_OK : errno;
    link = S_ISLNK(st.st_mode);
    return IOS_OK;
}

int fileExists(const std::string& name, bool& exists) {
    exists = false;
    if (name.empty()) return IOS_BAD_NAME;
    struct stat st {};
    if (disk().stat(name.c_str(), &st) == 0) {
        exists = true;
        return IOS_OK;
    }
    return nothingThere(errno) ? IOS_OK : errno;
}

int deleteFile(const std::string& name) {
    if (name.empty()) return IOS_BAD_NAME;
    if (disk().unlink(name.c_str()) != 0) return errno;
    return IOS_OK;
}

int cutFile(const std::string& name, std::uint64_t size) {
    if (name.empty()) return IOS_BAD_NAME;
    int fd;
    do {
        fd = disk().open(name.c_str(), O_WRONLY | O_CLOEXEC, 0);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno;
    struct stat st {};
    int e = disk().fstat(fd, &st) != 0 ? errno : IOS_OK;
    if (e == IOS_OK && static_cast<std::uint64_t>(st.st_size) > size) {
        int r;
        do {
            r = disk().ftruncate(fd, static_cast<off_t>(size));
        } while (r != 0 && errno == EINTR);
        if (r != 0) e = errno;
    }
    (void)disk().close(fd);
    return e;
}

int createExclusive(const std::string& name, bool& created) {
    created = false;
    if (name.empty()) return IOS_BAD_NAME;
    int fd;
    do {
        fd = disk().open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return errno == EEXIST ? IOS_OK : errno;
    created = true;
    if (disk().close(fd) != 0) return errno;
    return IOS_OK;
}

FileId fileId(const std::string& name) {
    FileId id;
    struct stat st {};
    if (disk().stat(name.c_str(), &st) == 0) {
        id.onDisk = true;
        id.dev = st.st_dev;
        id.ino = st.st_ino;
    }
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(name, ec);
    id.absPath = ec ? name : p.lexically_normal().string();
    return id;
}

bool sameFile(const FileId& a, const FileId& b) {
    if (a.onDisk && b.onDisk) return a.dev == b.dev && a.ino == b.ino;
    if (a.onDisk != b.onDisk) return false;
    return a.absPath == b.absPath;
}

bool oneFile(const std::string& a, const std::string& b) {
    const FileId ia = fileId(a);
    const FileId ib = fileId(b);
    if (ia.onDisk && ib.onDisk) return ia.dev == ib.dev && ia.ino == ib.ino;
    return ia.absPath == ib.absPath;
}

}  // namespace zv::plat
