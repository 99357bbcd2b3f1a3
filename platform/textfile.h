// Text files: lines of characters.  Lines are written ended by CR LF.  On
// reading, CR LF ends a line, and so does a lone LF; a lone CR also ends a
// line.  After a CR only an LF is skipped (the CR LF line end): any other
// byte there begins the next line, and is kept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "blockfile.h"

namespace zv::plat {

class TextFile {
public:
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    int open(const std::string& path, Access access);
    int close(bool remove, bool* removed = nullptr);  // BlockFile::close
    int close(FileHold& hold);
    int hold(FileHold& hold) const { return file_.hold(hold); }  // BlockFile::hold
    bool isOpen() const { return file_.isOpen(); }
    const std::string& path() const { return file_.path(); }
    FileId identity() const { return file_.identity(); }

    bool writable() const { return file_.writable(); }
    std::uint64_t tell() const { return file_.tell(); }

    // Writes line + CR LF; the first write after reads cuts the file there.
    int writeLine(std::string_view line);
    // Reads the next line without its line end; a last line without a line
    // end is still a line.  -1 at the end of the file.
    int readLine(std::string& line);
    int rewind();
    int backspace();                            // back over the line before the position
    int toEnd(std::uint64_t& lines);            // after the last line, counting lines
    int flush() { return file_.flush(); }
    int cut(std::uint64_t size) { return file_.cut(size); }  // BlockFile::cut

private:
    BlockFile file_;
};

}  // namespace zv::plat
