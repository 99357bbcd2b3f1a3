#include "platform/textfile.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/filesys.h"
#include "platform/iostat.h"

namespace zv::plat {

namespace {
constexpr unsigned char CR = '\r';
constexpr unsigned char LF = '\n';
bool isLineEnd(unsigned char b) { return b == CR || b == LF; }
}  // namespace

int TextFile::open(const std::string& path, Access access) {
    // A text file is read by position (rewound, backspaced, added to at its
    // end), so only a file of data can be read as one.
    if (access == Access::Create) return file_.open(path, access);
    FileId seen;
    if (standsForNonFile(path, seen)) return IOS_NOT_TEXT_FILE;
    return file_.open(path, access, &seen);
}

int TextFile::close(bool remove, bool* removed) { return file_.close(remove, removed); }
int TextFile::close(FileHold& hold) { return file_.close(hold); }

int TextFile::writeLine(std::string_view line) {
    if (!isOpen()) return EBADF;
    int s = file_.write(line.data(), line.size());
    if (s != IOS_OK) return s;
    static constexpr unsigned char crlf[2] = {CR, LF};
    return file_.write(crlf, 2);
}

int TextFile::readLine(std::string& line) {
    line.clear();
    if (!isOpen()) return EBADF;
    bool any = false;
    for (;;) {
        const unsigned char* p = nullptr;
        std::size_t avail = 0;
        int s = file_.peek(p, avail);
        if (s == IOS_EOF) return any ? IOS_OK : IOS_EOF;
        if (s != IOS_OK) return s;
        any = true;
        const unsigned char* end = std::find_if(p, p + avail, isLineEnd);
        line.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p));
        if (end == p + avail) {
            file_.advance(avail);
            continue;
        }
        const unsigned char ending = *end;
        file_.advance(static_cast<std::size_t>(end - p) + 1);
        if (ending == LF) return IOS_OK;
        // CR: an LF right after it belongs to the same line end.
        s = file_.peek(p, avail);
        if (s == IOS_OK && p[0] == LF) file_.advance(1);
        return (s == IOS_OK || s == IOS_EOF) ? IOS_OK : s;
    }
}

int TextFile::rewind() {
    if (!isOpen()) return EBADF;
    int f = file_.flush();
    int s = file_.seek(0);
    return f != IOS_OK ? f : s;
}

int TextFile::backspace() {
    if (!isOpen()) return EBADF;
    const std::uint64_t pos = file_.tell();
    if (pos == 0) return IOS_OK;
    // Bytes are looked at backwards through a chunk that grows as the scan
    // goes on, so that a short line costs a short read.
    std::vector<unsigned char> chunk;
    std::uint64_t chunkPos = 0;
    std::size_t chunkWant = 256;
    auto at = [&](std::uint64_t off, unsigned char& b) -> int {
        if (chunk.empty() || off < chunkPos || off >= chunkPos + chunk.size()) {
            std::uint64_t from = off + 1 > chunkWant ? off + 1 - chunkWant : 0;
            chunk.resize(static_cast<std::size_t>(off + 1 - from));
            int s = file_.seek(from);
            if (s == IOS_OK) s = file_.read(chunk.data(), chunk.size());
            if (s != IOS_OK) return s;
            chunkPos = from;
            chunkWant = std::min<std::size_t>(chunkWant * 2, std::size_t(1) << 20);
        }
        b = chunk[static_cast<std::size_t>(off - chunkPos)];
        return IOS_OK;
    };
    std::uint64_t q = pos;
    unsigned char b = 0;
    int s = at(q - 1, b);
    if (s == IOS_OK) {
        // Step over the line end of the line before the position.
        if (b == LF) {
            --q;
            if (q > 0) {
                s = at(q - 1, b);
                if (s == IOS_OK && b == CR) --q;
            }
        } else if (b == CR) {
            --q;
        }
    }
    while (s == IOS_OK && q > 0) {
        s = at(q - 1, b);
        if (s != IOS_OK || isLineEnd(b)) break;
        --q;
    }
    if (s != IOS_OK) {
        file_.seek(pos);
        return s;
    }
    return file_.seek(q);
}

int TextFile::toEnd(std::uint64_t& lines) {
    lines = 0;
    int s = rewind();
    if (s != IOS_OK) return s;
    bool afterCR = false;  // an LF right after a CR ends no further line
    bool partial = false;  // bytes after the last line end
    for (;;) {
        const unsigned char* p = nullptr;
        std::size_t avail = 0;
        s = file_.peek(p, avail);
        if (s == IOS_EOF) break;
        if (s != IOS_OK) return s;
        for (std::size_t i = 0; i < avail; ++i) {
            unsigned char b = p[i];
            if (b == LF) {
                if (!afterCR) ++lines;
                afterCR = false;
                partial = false;
            } else if (b == CR) {
                ++lines;
                afterCR = true;
                partial = false;
            } else {
                afterCR = false;
                partial = true;
            }
        }
        file_.advance(avail);
    }
    if (partial) ++lines;
    return IOS_OK;
}

}  // namespace zv::plat
