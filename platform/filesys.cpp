/*
 * Answers questions about names through the installed Disk: what a name stands for, whether a name
 * exists, and the identity of a file as device and inode, or as its normalised absolute path when
 * nothing is there. Deletions are either plain or limited to one identified file, and a name that
 * leads nowhere counts as an answer, not as an error.
 */
#include "platform/filesys.h"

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
    // stat follows links, so a link to nothing leaves the kind None with status OK.
    if (disk().stat(name.c_str(), &st) != 0) return nothingThere(errno) ? IOS_OK : errno;
    if (S_ISREG(st.st_mode))
        kind = FileKind::Regular;
    else if (S_ISDIR(st.st_mode))
        kind = FileKind::Folder;
    else
        kind = FileKind::Other;
    return IOS_OK;
}

bool standsForNonFile(const std::string& name, FileId& seen) {
    seen = FileId{};
    if (name.empty()) return false;
    struct stat st {};
    // When stat fails for any reason, the answer is false and `seen` stays not on disk.
    if (disk().stat(name.c_str(), &st) != 0) return false;
    seen.onDisk = true;
    seen.dev = st.st_dev;
    seen.ino = st.st_ino;
    return !S_ISREG(st.st_mode);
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
    // If the path cannot be made absolute, the name as given serves as the path.
    id.absPath = ec ? name : p.lexically_normal().string();
    return id;
}

bool sameFile(const FileId& a, const FileId& b) {
    // When only one of the two identities exists, they are never the same file, even if their
    // paths agree.
    if (a.onDisk && b.onDisk) return a.dev == b.dev && a.ino == b.ino;
    if (a.onDisk != b.onDisk) return false;
    return a.absPath == b.absPath;
}

int deleteIfSame(const std::string& name, const FileId& id, bool& removed) {
    removed = false;
    if (name.empty()) return IOS_BAD_NAME;
    // An identity taken when nothing was there names no file, so there is nothing to delete.
    if (!id.onDisk) return IOS_OK;
    struct stat st {};
    // lstat examines the name itself, so a link put there has its own inode, fails the comparison
    // below, and stays.
    if (disk().lstat(name.c_str(), &st) != 0) return nothingThere(errno) ? IOS_OK : errno;
    if (st.st_dev != id.dev || st.st_ino != id.ino) return IOS_OK;
    // A name that vanished between the check and the unlink is no error, and `removed` stays
    // false.
    if (disk().unlink(name.c_str()) != 0) return nothingThere(errno) ? IOS_OK : errno;
    removed = true;
    return IOS_OK;
}

bool oneFile(const std::string& a, const std::string& b) {
    const FileId ia = fileId(a);
    const FileId ib = fileId(b);
    // Unlike sameFile, paths are compared whenever either name is missing. For example, "a" and
    // "./a" with no file there give the same normalised absolute path and count as one file.
    if (ia.onDisk && ib.onDisk) return ia.dev == ib.dev && ia.ino == ib.ino;
    return ia.absPath == ib.absPath;
}

}  // namespace zv::plat
