// A hold on a file: a second descriptor of it, through which the file can
// still be cut back after its close, and which keeps its identity.  A close
// can fail after the file took all its bytes (a network file system reports
// there), and after it the file's descriptor is gone; its name may by then
// stand for another file, so a cut by name could cut that one.  While held,
// the file keeps its device and inode, also once closed and deleted, so
// that no file made later is given them.  The run's output is held so from
// its open to the end of the run (runctl/runstate, takeRunOutput: an output
// whose hold cannot be taken does not open): it keeps its identity, and its
// removal by identity can never take another's file for it.
#pragma once

#include <cstdint>

namespace zv::plat {

class FileHold {
public:
    FileHold() = default;
    ~FileHold();
    FileHold(FileHold&& other) noexcept;
    FileHold& operator=(FileHold&& other) noexcept;
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

    // Takes a second descriptor of the open file `fd` (the hold lets go of
    // the one it had).  Returns an I/O status; a hold that could not be
    // taken gives that status again at its cut.
    int take(int fd);
    // Cuts the file to its first `size` bytes (a file shorter than that is
    // left as it is).  Returns an I/O status.
    int cut(std::uint64_t size) const;

private:
    void release();
    int fd_ = -1;
    int status_ = 0;  // why no descriptor is held (0: none was asked for)
};

}  // namespace zv::plat
