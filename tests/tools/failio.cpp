// A preload library that makes one file of a real run fail as a disk or a
// network file system can, late in the run, where no other seam reaches:
//
//   LD_PRELOAD=libzv_failio.so ZVFAIL_FILE=run.rpt ZVFAIL_CLOSE=5 PROGRAM ...
//
//   ZVFAIL_FILE   the file: every file opened by a name that ends with it
//   ZVFAIL_ROOM   bytes it takes: a write past them takes what fits and the
//                 next one fails with ENOSPC, as on a full disk (optional)
//   ZVFAIL_CLOSE  an errno value its close returns after closing, as a
//                 network file system reports a write it could not make
//                 there (optional)
//   ZVFAIL_SWAP   names, separated by commas, that someone else takes over
//                 at the first write to the file: each file is renamed to
//                 <name>.moved and a file "another's <name>" put in its
//                 place (optional).  Where the program's own file of the
//                 name is gone by then, the new file is given its inode
//                 number when the file system gives that out again, as it
//                 may to the next file made in the folder (up to 1024 files
//                 are made to find it, the others removed)
//   ZVFAIL_SWAP_BY  "remove": each file of ZVFAIL_SWAP is removed instead
//                 of moved aside, as by someone who deletes it and makes
//                 another (optional)
//   ZVFAIL_SWAP_AT  "close": the names are taken over at the close of the
//                 file instead of its first write (optional)
//   ZVFAIL_LINK   names, separated by commas, that become symbolic links at
//                 that write: each file is renamed to <name>.moved and a
//                 link to it put in its place (optional)
//
// One name can be taken over at any moment of the run, independently of
// the settings above:
//
//   ZVFAIL_TAKE     the name, as the program names it
//   ZVFAIL_TAKE_AT  k: it is taken right before the k-th call of the
//                   program that names it (open, stat, lstat, unlink), so
//                   between the (k-1)-th and the k-th; 0 or none: never
//   ZVFAIL_TAKE_AS  what is put under it: "file" (a file "another's
//                   <name>"), "hardlink:T" or "symlink:T" (a hard or
//                   symbolic link to T), "fifo" or "folder"; whatever was
//                   under the name before is renamed to <name>.moved first
//   ZVFAIL_CALLS    a file that gets a line for every such call, as
//                   "<k> <call>[ creating]" ("creating": an open with
//                   O_CREAT), and "taken" where the name was taken; and
//                   "made <name>" for each file that ZVFAIL_SWAP made
//
// Only the calls the programs make reach it (open, stat, lstat, unlink,
// pwrite, pwritev, close); a descriptor made from one of the file's by dup
// is not watched.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kMaxFd = 4096;
bool watched[kMaxFd];
bool swapped = false;
constexpr int kMaxSwapped = 8;
ino_t madeIno[kMaxSwapped];  // the inode of the file the program last made under each ZVFAIL_SWAP name

template <typename F>
F real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

using OpenFn = int (*)(const char*, int, ...);
using OpenAtFn = int (*)(int, const char*, int, ...);
using CloseFn = int (*)(int);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);
using PwritevFn = ssize_t (*)(int, const iovec*, int, off_t);
using StatFn = int (*)(const char*, struct stat*);
using Stat64Fn = int (*)(const char*, struct stat64*);
using UnlinkFn = int (*)(const char*);

const char* setting(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? v : nullptr;
}

bool isTheFile(const char* path) {
    const char* file = setting("ZVFAIL_FILE");
    if (file == nullptr || path == nullptr) return false;
    const std::size_t n = std::strlen(path), m = std::strlen(file);
    return n >= m && std::strcmp(path + n - m, file) == 0;
}

int watch(int fd, const char* path) {
    if (fd >= 0 && fd < kMaxFd) watched[fd] = isTheFile(path);
    return fd;
}

bool isWatched(int fd) { return fd >= 0 && fd < kMaxFd && watched[fd]; }

// Calls `each` with every name of the comma-separated setting.
template <typename F>
void forEachName(const char* key, F each) {
    const char* names = setting(key);
    if (names == nullptr) return;
    std::string list(names);
    std::size_t from = 0;
    while (from <= list.size()) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        const std::string name = list.substr(from, comma - from);
        from = comma + 1;
        if (!name.empty()) each(name);
    }
}

// ---- a name taken over at a chosen moment --------------------------------

int takeCalls = 0;  // calls naming ZVFAIL_TAKE so far

bool namesTaken(const char* path) {
    const char* name = setting("ZVFAIL_TAKE");
    if (name == nullptr || path == nullptr) return false;
    const std::size_t n = std::strlen(path), m = std::strlen(name);
    return std::strcmp(path, name) == 0 || (n > m && path[n - m - 1] == '/' && std::strcmp(path + n - m, name) == 0);
}

void noteCall(const std::string& line) {
    const char* calls = setting("ZVFAIL_CALLS");
    if (calls == nullptr) return;
    const int fd = real<OpenFn>("open")(calls, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const std::string text = line + "\n";
    (void)::write(fd, text.data(), text.size());
    real<CloseFn>("close")(fd);
}

// Someone else puts a file or a link under the name; what was there moves
// aside.
void takeName(const char* path) {
    const std::string as = setting("ZVFAIL_TAKE_AS") != nullptr ? setting("ZVFAIL_TAKE_AS") : "file";
    const std::string moved = std::string(path) + ".moved";
    (void)std::rename(path, moved.c_str());
    bool made = false;
    if (as.rfind("hardlink:", 0) == 0) {
        made = ::link(as.substr(9).c_str(), path) == 0;
    } else if (as.rfind("symlink:", 0) == 0) {
        made = ::symlink(as.substr(8).c_str(), path) == 0;
    } else if (as == "fifo") {
        made = ::mkfifo(path, 0644) == 0;
    } else if (as == "folder") {
        made = ::mkdir(path, 0755) == 0;
    } else {
        const int fd = real<OpenFn>("open")(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            const std::string text = "another's " + std::string(path) + "\n";
            made = real<PwriteFn>("pwrite")(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
            real<CloseFn>("close")(fd);
        }
    }
    noteCall(made ? "taken" : "not taken");
}

// Called before every call that names a file: counts the calls naming the
// name to take, and takes it before the chosen one.
void beforeCall(const char* path, const char* call, bool creating = false) {
    if (!namesTaken(path)) return;
    ++takeCalls;
    const char* at = setting("ZVFAIL_TAKE_AT");
    if (at != nullptr && std::atoi(at) == takeCalls) takeName(path);
    noteCall(std::to_string(takeCalls) + " " + call + (creating ? " creating" : ""));
}

// Makes the file "another's <name>" under the scratch name <name>.try<i>;
// `ino` is its inode.  False when it cannot be made whole.
bool makeTry(const std::string& name, int i, ino_t& ino) {
    const std::string scratch = name + ".try" + std::to_string(i);
    const int fd = real<OpenFn>("open")(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat st {};
    const std::string text = "another's " + name + "\n";
    const bool made = ::fstat(fd, &st) == 0 &&
                      real<PwriteFn>("pwrite")(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
    real<CloseFn>("close")(fd);
    ino = st.st_ino;
    return made;
}

// Puts another's file under the name: the first one made, or the one that
// has the inode `wanted` (0: any), of a file the program made there and
// that is gone; the others made for it are removed.
bool makeAnothers(const std::string& name, ino_t wanted) {
    int made = 0;
    int chosen = 0;
    while (made < 1024) {
        ino_t ino = 0;
        if (!makeTry(name, made, ino)) break;
        ++made;
        if (wanted == 0 || ino == wanted) {
            chosen = made - 1;
            break;
        }
    }
    for (int i = 0; i < made; ++i) {
        const std::string scratch = name + ".try" + std::to_string(i);
        if (i == chosen)
            (void)std::rename(scratch.c_str(), name.c_str());
        else
            (void)real<UnlinkFn>("unlink")(scratch.c_str());
    }
    return made > 0;
}

// Someone else takes over the names: the run's files move aside, and new
// files of those names hold another's data, or links to the moved files.
void swapNames() {
    if (swapped) return;
    swapped = true;
    int index = 0;
    forEachName("ZVFAIL_SWAP", [&index](const std::string& name) {
        const ino_t wanted = index < kMaxSwapped ? madeIno[index] : 0;
        ++index;
        const char* by = setting("ZVFAIL_SWAP_BY");
        if (by != nullptr && std::strcmp(by, "remove") == 0) (void)real<UnlinkFn>("unlink")(name.c_str());
        const bool gone = std::rename(name.c_str(), (name + ".moved").c_str()) != 0 && errno == ENOENT;
        if (makeAnothers(name, gone ? wanted : 0)) noteCall("made " + name);
    });
    forEachName("ZVFAIL_LINK", [](const std::string& name) {
        const std::string moved = name + ".moved";
        if (std::rename(name.c_str(), moved.c_str()) == 0) (void)::symlink(moved.c_str(), name.c_str());
    });
}

// A file the program makes: its inode is kept when its name is one that
// ZVFAIL_SWAP takes over.
void noteMade(int fd, const char* path, int flags) {
    if (fd < 0 || (flags & O_CREAT) == 0 || path == nullptr) return;
    int index = 0;
    forEachName("ZVFAIL_SWAP", [&](const std::string& name) {
        struct stat st {};
        if (index < kMaxSwapped && name == path && ::fstat(fd, &st) == 0) madeIno[index] = st.st_ino;
        ++index;
    });
}

// The bytes a write of n at pos may take: all of them, what fits before the
// room ends, or -1 when nothing fits.
long long fits(off_t pos, std::size_t n) {
    const char* room = setting("ZVFAIL_ROOM");
    if (room == nullptr) return static_cast<long long>(n);
    const long long limit = std::atoll(room);
    if (pos + static_cast<long long>(n) <= limit) return static_cast<long long>(n);
    return pos < limit ? limit - pos : -1;
}

ssize_t writeWatched(int fd, const void* src, std::size_t n, off_t pos) {
    const char* swapAt = setting("ZVFAIL_SWAP_AT");
    if (swapAt == nullptr || std::strcmp(swapAt, "close") != 0) swapNames();
    const long long k = fits(pos, n);
    if (k < 0) {
        errno = ENOSPC;
        return -1;
    }
    return real<PwriteFn>("pwrite")(fd, src, static_cast<std::size_t>(k), pos);
}

mode_t modeOf(int flags, va_list ap) { return (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(ap, mode_t) : 0; }

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeOf(flags, ap);
    va_end(ap);
    beforeCall(path, "open", (flags & O_CREAT) != 0);
    const int fd = real<OpenFn>("open")(path, flags, mode);
    noteMade(fd, path, flags);
    return watch(fd, path);
}

int open64(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeOf(flags, ap);
    va_end(ap);
    beforeCall(path, "open", (flags & O_CREAT) != 0);
    const int fd = real<OpenFn>("open64")(path, flags, mode);
    noteMade(fd, path, flags);
    return watch(fd, path);
}

int openat(int dir, const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = modeOf(flags, ap);
    va_end(ap);
    beforeCall(path, "open", (flags & O_CREAT) != 0);
    return watch(real<OpenAtFn>("openat")(dir, path, flags, mode), path);
}

int stat(const char* path, struct stat* st) {
    beforeCall(path, "stat");
    return real<StatFn>("stat")(path, st);
}

int stat64(const char* path, struct stat64* st) {
    beforeCall(path, "stat");
    return real<Stat64Fn>("stat64")(path, st);
}

int lstat(const char* path, struct stat* st) {
    beforeCall(path, "lstat");
    return real<StatFn>("lstat")(path, st);
}

int lstat64(const char* path, struct stat64* st) {
    beforeCall(path, "lstat");
    return real<Stat64Fn>("lstat64")(path, st);
}

int unlink(const char* path) {
    beforeCall(path, "unlink");
    return real<UnlinkFn>("unlink")(path);
}

int close(int fd) {
    const char* swapAt = setting("ZVFAIL_SWAP_AT");
    if (isWatched(fd) && swapAt != nullptr && std::strcmp(swapAt, "close") == 0) swapNames();
    const bool failing = isWatched(fd) && setting("ZVFAIL_CLOSE") != nullptr;
    if (fd >= 0 && fd < kMaxFd) watched[fd] = false;
    const int r = real<CloseFn>("close")(fd);
    if (r != 0 || !failing) return r;
    errno = std::atoi(setting("ZVFAIL_CLOSE"));
    return -1;
}

ssize_t pwrite(int fd, const void* src, size_t n, off_t pos) {
    if (isWatched(fd)) return writeWatched(fd, src, n, pos);
    return real<PwriteFn>("pwrite")(fd, src, n, pos);
}

ssize_t pwrite64(int fd, const void* src, size_t n, off_t pos) { return pwrite(fd, src, n, pos); }

ssize_t pwritev(int fd, const iovec* iov, int count, off_t pos) {
    if (!isWatched(fd)) return real<PwritevFn>("pwritev")(fd, iov, count, pos);
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes.append(static_cast<const char*>(iov[i].iov_base), iov[i].iov_len);
    return writeWatched(fd, bytes.data(), bytes.size(), pos);
}

ssize_t pwritev64(int fd, const iovec* iov, int count, off_t pos) { return pwritev(fd, iov, count, pos); }

}  // extern "C"
