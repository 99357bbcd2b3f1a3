// The file system by name: what a name stands for, whether two names are one
// file, existence and deletion (by name, or only of a given file).  Every
// call goes through the Disk seam (disk.h), so a test can make a name stand
// for a pipe or a deletion fail.  The files themselves are reached (and new
// ones made, exclusively) through BlockFile; this sits beside it, below the
// record and text files and the unit table, which all ask it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace zv::plat {

// Identity of a file: device and inode when it exists, else its absolute
// path, normalised.
struct FileId {
    bool onDisk = false;
    dev_t dev = 0;
    ino_t ino = 0;
    std::string absPath;
};
// What a name stands for now, symbolic links followed: None when nothing is
// there (a link to nothing included).
enum class FileKind { None, Regular, Folder, Other };
int fileKind(const std::string& name, FileKind& kind);
// Whether the name stands for something that is there but is no file of
// data (a folder, a device, a pipe), links followed; `seen` := the identity
// of what is there (not on disk when nothing is).  The record and text
// files read by position, so they ask it before they open an existing file:
// opening a pipe that no program writes to would wait for ever.  The open
// that follows is given `seen`, so that it uses only the file checked.
bool standsForNonFile(const std::string& name, FileId& seen);
// Whether the name itself is a symbolic link (to something or to nothing).
int isSymbolicLink(const std::string& name, bool& link);
int fileExists(const std::string& name, bool& exists);
int deleteFile(const std::string& name);

// The identity of what the name stands for now, links followed.
FileId fileId(const std::string& name);
// The identity of a file as it was taken: two files on disk are one when
// device and inode agree, two names of nothing when their paths agree.
bool sameFile(const FileId& a, const FileId& b);
// Deletes `name` only while the name itself (not a link's target) is the
// file `id` on disk: a file that someone else put under that name since,
// a link included, stays.  `removed` tells whether it went; a name that
// stands for nothing, or for another file, is no error.
int deleteIfSame(const std::string& name, const FileId& id, bool& removed);
// Whether two names name one file: two names of one existing file, or the
// same name once made absolute and normalised.
bool oneFile(const std::string& a, const std::string& b);

}  // namespace zv::plat
