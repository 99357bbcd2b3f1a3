#include "platform/recfile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/filesys.h"
#include "platform/iostat.h"

namespace zv::plat {

namespace {

constexpr unsigned char kEscape = 0xFC;
constexpr unsigned char kRecordEnd = 0xFE;

// Length code of v in nb bytes, least significant byte first.
void codeLsbFirst(std::uint64_t v, int nb, unsigned char* out) {
    std::uint64_t c = v * 4 + static_cast<std::uint64_t>(nb - 1);
    for (int i = 0; i < nb; ++i) out[i] = static_cast<unsigned char>(c >> (8 * i));
}

// Length code of v in its shortest form, most significant byte first.
int codeTrailer(std::uint64_t v, unsigned char* out) {
    int nb = lengthCodeSize(v);
    std::uint64_t c = v * 4 + static_cast<std::uint64_t>(nb - 1);
    for (int i = 0; i < nb; ++i) out[i] = static_cast<unsigned char>(c >> (8 * (nb - 1 - i)));
    return nb;
}

}  // namespace

int lengthCodeSize(std::uint64_t v) {
    if (v < (std::uint64_t(1) << 6)) return 1;
    if (v < (std::uint64_t(1) << 14)) return 2;
    if (v < (std::uint64_t(1) << 22)) return 3;
    return 4;
}

void RecordFile::resetState() {
    reading_ = false;
    writing_ = false;
    openLength_ = false;
    recordDone_ = false;
    cut_ = false;
    skippedData_ = false;
    prefixBytes_ = 0;
    length_ = 0;
    remaining_ = 0;
    recordStart_ = 0;
}

int RecordFile::open(const std::string& path, Access access) {
    resetState();
    escaped_ = false;
    // A record file is read by position, so only a file of data can be one.
    FileId seen;
    if (access != Access::Create && standsForNonFile(path, seen)) return IOS_NOT_RECORD_FILE;
    int s = file_.open(path, access, access == Access::Create ? nullptr : &seen);
    if (s != IOS_OK) return s;
    std::uint64_t size = 0;
    if (access != Access::Create) {
        s = file_.size(size);
        if (s != IOS_OK) {
            file_.close(false);
            return s;
        }
    }
    if (size == 0) {
        // A new (or empty) file: it gets the mark when it may be written,
        // and reads as a record file without records otherwise.
        if (access != Access::Read) {
            const unsigned char mark = REC_MARK;
            s = file_.write(&mark, 1);
            if (s == IOS_OK) s = file_.flush();
            if (s != IOS_OK) {
                // A file this open created goes with the failure: a failed
                // open leaves nothing behind (while its name stands for it;
                // the write's failure is the one the open reports).
                file_.close(access == Access::Create);
                return s;
            }
        }
        return file_.seek(1);
    }
    unsigned char mark = 0;
    s = file_.getc(mark);
    if (s == IOS_OK && mark != REC_MARK && mark != REC_MARK_ESCAPED) s = IOS_BAD_MARK;
    if (s != IOS_OK) {
        file_.close(false);
        return s == IOS_EOF ? IOS_BAD_MARK : s;
    }
    escaped_ = mark == REC_MARK_ESCAPED;
    return file_.seek(1);
}

int RecordFile::close(bool remove, bool* removed) {
    int s = IOS_OK;
    if (writing_) s = endWrite();
    resetState();
    int c = file_.close(remove, removed);
    return s != IOS_OK ? s : c;
}

// Ends a record being read (so that a write follows it); a record still
// being written is an error.
int RecordFile::finishPending() {
    if (writing_) return IOS_RECORD_STATE;
    if (reading_) return endRead();
    return IOS_OK;
}

// --- writing ---------------------------------------------------------------

int RecordFile::beginWrite(std::uint64_t length, bool longPrefix) {
    if (!isOpen()) return EBADF;
    if (!file_.writable()) return IOS_READ_ONLY;
    int s = finishPending();
    if (s != IOS_OK) return s;
    int nb = 0;
    if (!escaped_) {
        nb = (longPrefix || length == 0) ? 4 : lengthCodeSize(length);
        // The trailer codes length + prefix size, which must fit a length code.
        if (length + static_cast<std::uint64_t>(nb) > REC_MAX_LENGTH) return IOS_BAD_LENGTH;
    } else if (length > REC_MAX_LENGTH) {
        return IOS_BAD_LENGTH;
    }
    recordStart_ = file_.tell();
    if (nb > 0) {
        std::array<unsigned char, 4> prefix{};
        codeLsbFirst(length, nb, prefix.data());
        s = file_.write(prefix.data(), static_cast<std::size_t>(nb));
        if (s != IOS_OK) return s;
    }
    writing_ = true;
    openLength_ = false;
    prefixBytes_ = nb;
    length_ = length;
    remaining_ = length;
    return IOS_OK;
}

int RecordFile::beginWriteOpen() {
    int s = beginWrite(0, true);
    if (s != IOS_OK) return s;
    openLength_ = true;
    return IOS_OK;
}

int RecordFile::put(const void* src, std::size_t n) {
    if (!writing_) return IOS_RECORD_STATE;
    if (openLength_) {
        if (length_ + n + static_cast<std::uint64_t>(prefixBytes_) > REC_MAX_LENGTH) return IOS_BAD_LENGTH;
        length_ += n;
    } else {
        if (n > remaining_) return IOS_RECORD_OVERRUN;
        remaining_ -= n;
    }
    const auto* in = static_cast<const unsigned char*>(src);
    return escaped_ ? putEscaped(in, n) : file_.write(in, n);
}

int RecordFile::putBorrowed(const void* src, std::size_t n) {
    // Small pieces are cheaper copied than sent as pieces of their own.
    constexpr std::size_t kLeast = 4096;
    if (n < kLeast || escaped_ || !writing_ || openLength_ || n > remaining_) return put(src, n);
    remaining_ -= n;
    return file_.writeBorrowed(src, n);
}

int RecordFile::putEscaped(const unsigned char* src, std::size_t n) {
    const unsigned char* end = src + n;
    while (src < end) {
        const unsigned char* special =
            std::find_if(src, end, [](unsigned char b) { return b == kEscape || b == kRecordEnd; });
        if (special > src) {
            int s = file_.write(src, static_cast<std::size_t>(special - src));
            if (s != IOS_OK) return s;
        }
        if (special == end) break;
        const unsigned char pair[2] = {kEscape, *special};
        int s = file_.write(pair, 2);
        if (s != IOS_OK) return s;
        src = special + 1;
    }
    return IOS_OK;
}

int RecordFile::endWrite() {
    if (!writing_) return IOS_RECORD_STATE;
    int status = IOS_OK;
    if (!openLength_ && remaining_ > 0) {
        // Keep the file well formed: complete the record with zero bytes.
        static constexpr std::array<unsigned char, 4096> zeros{};
        while (remaining_ > 0) {
            std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, zeros.size()));
            remaining_ -= k;
            int s = file_.write(zeros.data(), k);
            if (s != IOS_OK) {
                writing_ = false;
                return s;
            }
        }
        status = IOS_RECORD_OVERRUN;
    }
    writing_ = false;
    int s;
    if (escaped_) {
        const unsigned char end = kRecordEnd;
        s = file_.write(&end, 1);
    } else {
        if (openLength_) {
            std::array<unsigned char, 4> prefix{};
            codeLsbFirst(length_, 4, prefix.data());
            s = file_.writeAt(recordStart_, prefix.data(), prefix.size());
            if (s != IOS_OK) return s;
        }
        std::array<unsigned char, 4> trailer{};
        int nb = codeTrailer(length_ + static_cast<std::uint64_t>(prefixBytes_), trailer.data());
        s = file_.write(trailer.data(), static_cast<std::size_t>(nb));
    }
    openLength_ = false;
    return s != IOS_OK ? s : status;
}

int RecordFile::writeRecord(const void* src, std::size_t n, bool longPrefix) {
    int s = beginWrite(n, longPrefix);
    if (s != IOS_OK) return s;
    s = put(src, n);
    int e = endWrite();
    return s != IOS_OK ? s : e;
}

// --- reading ---------------------------------------------------------------

int RecordFile::beginRead() {
    if (!isOpen()) return EBADF;
    if (writing_) return IOS_RECORD_STATE;
    if (reading_) {
        int s = endRead();
        if (s != IOS_OK) return s;
    }
    recordStart_ = file_.tell();
    length_ = 0;
    remaining_ = 0;
    recordDone_ = false;
    cut_ = false;
    if (escaped_) {
        const unsigned char* p = nullptr;
        std::size_t avail = 0;
        int s = file_.peek(p, avail);
        if (s != IOS_OK) return s;
        prefixBytes_ = 0;
        reading_ = true;
        return IOS_OK;
    }
    // A file that ends inside a record reads as the end of the file, and
    // the file is then left at its end.
    auto toEndOfFile = [this]() {
        std::uint64_t size = 0;
        if (file_.size(size) == IOS_OK) file_.seek(size);
        cut_ = true;
        return IOS_EOF;
    };
    std::array<unsigned char, 4> prefix{};
    int s = file_.getc(prefix[0]);
    if (s != IOS_OK) return s;
    int nb = (prefix[0] & 3) + 1;
    if (nb > 1) {
        s = file_.read(prefix.data() + 1, static_cast<std::size_t>(nb - 1));
        if (s == IOS_EOF) return toEndOfFile();
        if (s != IOS_OK) return s;
    }
    std::uint64_t coded = 0;
    for (int i = nb - 1; i >= 0; --i) coded = (coded << 8) | prefix[static_cast<std::size_t>(i)];
    std::uint64_t length = coded >> 2;
    // A record that the file does not hold in full reads as the end of the file.
    std::uint64_t size = 0;
    s = file_.size(size);
    if (s != IOS_OK) return s;
    std::uint64_t end = file_.tell() + length + static_cast<std::uint64_t>(lengthCodeSize(length + nb));
    if (end > size) return toEndOfFile();
    reading_ = true;
    prefixBytes_ = nb;
    shortPrefix_ = nb == lengthCodeSize(length);
    length_ = length;
    remaining_ = length;
    return IOS_OK;
}

int RecordFile::get(void* dst, std::size_t n) {
    if (!reading_) return IOS_RECORD_STATE;
    auto* out = static_cast<unsigned char*>(dst);
    if (escaped_) return getEscaped(out, n);
    if (n > remaining_) return IOS_RECORD_SHORT;
    int s = file_.read(out, n);
    if (s != IOS_OK) {
        reading_ = false;
        cut_ = s == IOS_EOF;
        return s;
    }
    remaining_ -= n;
    return IOS_OK;
}

int RecordFile::getEscaped(unsigned char* dst, std::size_t n) {
    if (n == 0) return IOS_OK;
    if (recordDone_) return IOS_RECORD_SHORT;
    std::size_t got = 0;
    bool escapeNext = false;
    for (;;) {
        const unsigned char* p = nullptr;
        std::size_t avail = 0;
        int s = file_.peek(p, avail);
        if (s != IOS_OK) {
            reading_ = false;
            cut_ = s == IOS_EOF;
            return s;
        }
        for (std::size_t i = 0; i < avail; ++i) {
            unsigned char b = p[i];
            if (escapeNext) {
                escapeNext = false;
            } else if (b == kEscape) {
                escapeNext = true;
                continue;
            } else if (b == kRecordEnd) {
                file_.advance(i + 1);
                recordDone_ = true;
                return IOS_RECORD_SHORT;
            }
            dst[got++] = b;
            if (got == n) {
                file_.advance(i + 1);
                return IOS_OK;
            }
        }
        file_.advance(avail);
    }
}

int RecordFile::skipEscaped() {
    bool escapeNext = false;
    skippedData_ = false;
    for (;;) {
        const unsigned char* p = nullptr;
        std::size_t avail = 0;
        int s = file_.peek(p, avail);
        if (s != IOS_OK) {
            cut_ = s == IOS_EOF;
            return s;
        }
        for (std::size_t i = 0; i < avail; ++i) {
            unsigned char b = p[i];
            if (escapeNext) {
                escapeNext = false;
            } else if (b == kEscape) {
                escapeNext = true;
            } else if (b == kRecordEnd) {
                file_.advance(i + 1);
                recordDone_ = true;
                skippedData_ = skippedData_ || i > 0;
                return IOS_OK;
            }
        }
        skippedData_ = skippedData_ || avail > 0;
        file_.advance(avail);
    }
}

int RecordFile::endRead() {
    skippedData_ = false;
    if (!reading_) return IOS_OK;
    reading_ = false;
    if (escaped_) return recordDone_ ? IOS_OK : skipEscaped();
    skippedData_ = remaining_ > 0;
    std::uint64_t trailer = static_cast<std::uint64_t>(lengthCodeSize(length_ + prefixBytes_));
    int s = file_.skip(remaining_ + trailer);
    remaining_ = 0;
    cut_ = s == IOS_EOF;
    return s;
}

int RecordFile::bytesAfterPosition(std::uint64_t& out) {
    std::uint64_t size = 0;
    const int s = file_.size(size);
    out = s == IOS_OK && size > file_.tell() ? size - file_.tell() : 0;
    return s;
}

int RecordFile::readRecord(void* dst, std::size_t n) {
    int s = beginRead();
    if (s != IOS_OK) return s;
    int g = get(dst, n);
    if (g == IOS_EOF) return g;
    int e = endRead();
    return g != IOS_OK ? g : e;
}

// --- expected records ----------------------------------------------------------

namespace {

// One transfer takes at most this many bytes and pieces.
constexpr std::uint64_t kBatchBytes = std::uint64_t(4) << 20;
constexpr std::size_t kBatchPieces = 1000;

}  // namespace

// One transfer of expected records: the framing of each record (prefix and
// head, then trailer) goes to `got`, laid out as `want` holds it; the data
// go to their places.
struct RecordFile::Transfer {
    std::vector<unsigned char> want, got;
    std::vector<iovec> pieces;
    std::vector<std::size_t> framingAt;   // per piece: offset in `want`, or npos for data
    std::vector<std::size_t> framingEnd;  // per record: end of its framing in `want`
    std::vector<std::uint64_t> bytesEnd;  // per record: end of its bytes from the start

    void clear() {
        want.clear();
        pieces.clear();
        framingAt.clear();
        framingEnd.clear();
        bytesEnd.clear();
    }
    // A piece of framing made of the bytes p (n of them) and then q (m).
    void framing(const unsigned char* p, std::size_t n, const unsigned char* q = nullptr, std::size_t m = 0) {
        framingAt.push_back(want.size());
        pieces.push_back({nullptr, n + m});
        want.insert(want.end(), p, p + n);
        if (m > 0) want.insert(want.end(), q, q + m);
    }
    void data(const iovec& d) {
        framingAt.push_back(std::string::npos);
        pieces.push_back(d);
    }
    // Points the framing pieces into `got`.
    void place() {
        got.assign(want.size(), 0);
        for (std::size_t i = 0; i < pieces.size(); ++i)
            if (framingAt[i] != std::string::npos) pieces[i].iov_base = got.data() + framingAt[i];
    }
    // The records read whole with the framing expected.
    std::size_t matching(std::size_t read) const {
        std::size_t ok = 0, from = 0;
        while (ok < bytesEnd.size() && bytesEnd[ok] <= read &&
               std::equal(want.begin() + static_cast<std::ptrdiff_t>(from),
                          want.begin() + static_cast<std::ptrdiff_t>(framingEnd[ok]),
                          got.begin() + static_cast<std::ptrdiff_t>(from)))
            from = framingEnd[ok++];
        return ok;
    }
};

void RecordFile::readExpected(std::span<const Expected> records, std::size_t& taken) {
    taken = 0;
    if (!isOpen() || escaped_ || reading_ || writing_) return;
    Transfer t;
    std::size_t next = 0;
    while (next < records.size()) {
        // As many records as one transfer takes.
        const std::uint64_t start = file_.tell();
        t.clear();
        std::uint64_t bytes = 0;
        std::size_t end = next;
        for (; end < records.size(); ++end) {
            const Expected& r = records[end];
            std::uint64_t length = r.head.size();
            for (const iovec& d : r.data) length += d.iov_len;
            const int nb = r.prefixBytes == 0 ? lengthCodeSize(length) : r.prefixBytes;
            if (nb < lengthCodeSize(length) || nb > 4 || length + static_cast<std::uint64_t>(nb) > REC_MAX_LENGTH)
                break;
            const int tb = lengthCodeSize(length + static_cast<std::uint64_t>(nb));
            const std::uint64_t total = static_cast<std::uint64_t>(nb) + length + static_cast<std::uint64_t>(tb);
            if (end > next && (bytes + total > kBatchBytes || t.pieces.size() + r.data.size() + 2 > kBatchPieces))
                break;
            std::array<unsigned char, 4> code{};
            codeLsbFirst(length, nb, code.data());
            t.framing(code.data(), static_cast<std::size_t>(nb), r.head.data(), r.head.size());
            for (const iovec& d : r.data) t.data(d);
            const int written = codeTrailer(length + static_cast<std::uint64_t>(nb), code.data());
            t.framing(code.data(), static_cast<std::size_t>(written));
            t.framingEnd.push_back(t.want.size());
            bytes += total;
            t.bytesEnd.push_back(bytes);
        }
        if (end == next) return;
        t.place();
        std::size_t read = 0;
        if (file_.readScattered(start, t.pieces.data(), static_cast<int>(t.pieces.size()), read) != IOS_OK) return;
        const std::size_t ok = t.matching(read);
        if (ok > 0) file_.seek(start + t.bytesEnd[ok - 1]);
        taken += ok;
        if (ok < end - next) return;
        next = end;
    }
}

// --- positioning -----------------------------------------------------------

int RecordFile::rewind() {
    if (!isOpen()) return EBADF;
    int s = IOS_OK;
    if (writing_) s = endWrite();
    resetState();
    int f = file_.flush();
    int k = file_.seek(1);
    if (s != IOS_OK) return s;
    return f != IOS_OK ? f : k;
}

int RecordFile::backspace() {
    if (!isOpen()) return EBADF;
    if (writing_) {
        int s = endWrite();
        if (s != IOS_OK && s != IOS_RECORD_OVERRUN) return s;
    }
    if (reading_) {
        reading_ = false;
        return file_.seek(recordStart_);
    }
    const std::uint64_t pos = file_.tell();
    if (pos <= 1) return IOS_OK;
    if (escaped_) return backspaceEscaped();

    // The trailer ends with its least significant byte, whose low bits give
    // the trailer's size; its value is the distance back to the prefix.
    auto fail = [&](int status) {
        file_.seek(pos);
        return status;
    };
    if (pos < 3) return fail(IOS_BAD_TRAILER);
    unsigned char last = 0;
    int s = file_.seek(pos - 1);
    if (s == IOS_OK) s = file_.getc(last);
    if (s != IOS_OK) return fail(s == IOS_EOF ? IOS_BAD_TRAILER : s);
    const int nb = (last & 3) + 1;
    if (pos < static_cast<std::uint64_t>(nb) + 2) return fail(IOS_BAD_TRAILER);
    const std::uint64_t trailerStart = pos - static_cast<std::uint64_t>(nb);
    std::array<unsigned char, 4> bytes{};
    s = file_.seek(trailerStart);
    if (s == IOS_OK) s = file_.read(bytes.data(), static_cast<std::size_t>(nb));
    if (s != IOS_OK) return fail(s == IOS_EOF ? IOS_BAD_TRAILER : s);
    std::uint64_t coded = 0;
    for (int i = 0; i < nb; ++i) coded = (coded << 8) | bytes[static_cast<std::size_t>(i)];
    const std::uint64_t v = coded >> 2;
    if (v < 1 || v > trailerStart - 1) return fail(IOS_BAD_TRAILER);
    const std::uint64_t start = trailerStart - v;
    // The prefix found there must tell the same length.
    s = file_.seek(start);
    if (s == IOS_OK) s = file_.getc(bytes[0]);
    if (s != IOS_OK) return fail(s == IOS_EOF ? IOS_BAD_TRAILER : s);
    const int pb = (bytes[0] & 3) + 1;
    if (pb > 1) {
        s = file_.read(bytes.data() + 1, static_cast<std::size_t>(pb - 1));
        if (s != IOS_OK) return fail(s == IOS_EOF ? IOS_BAD_TRAILER : s);
    }
    std::uint64_t prefix = 0;
    for (int i = pb - 1; i >= 0; --i) prefix = (prefix << 8) | bytes[static_cast<std::size_t>(i)];
    if ((prefix >> 2) + static_cast<std::uint64_t>(pb) != v) return fail(IOS_BAD_TRAILER);
    return file_.seek(start);
}

// In the escaped form a record ends with an unescaped 0xFE: one preceded by
// an even run of escape bytes (the run starts at a token boundary, since the
// byte before it is not an escape byte).  The scan goes back from the end of
// the record before the position to the end of the one before it; the mark
// at offset 0 is never part of a run.
int RecordFile::backspaceEscaped() {
    const std::uint64_t pos = file_.tell();
    std::vector<unsigned char> chunk;
    std::uint64_t chunkPos = 0;
    std::size_t chunkWant = 256;
    auto at = [&](std::uint64_t off, unsigned char& b) -> int {
        if (chunk.empty() || off < chunkPos || off >= chunkPos + chunk.size()) {
            std::uint64_t from = off + 1 > chunkWant ? off + 1 - chunkWant : 1;
            from = std::max<std::uint64_t>(from, 1);
            chunk.resize(static_cast<std::size_t>(off + 1 - from));
            int s = file_.seek(from);
            if (s == IOS_OK) s = file_.read(chunk.data(), chunk.size());
            if (s != IOS_OK) return s == IOS_EOF ? IOS_BAD_TRAILER : s;
            chunkPos = from;
            chunkWant = std::min<std::size_t>(chunkWant * 2, std::size_t(1) << 20);
        }
        b = chunk[static_cast<std::size_t>(off - chunkPos)];
        return IOS_OK;
    };
    // Is the 0xFE at `off` a record end?  Counts the escape bytes before it.
    auto endsRecord = [&](std::uint64_t off, bool& ends) -> int {
        std::uint64_t run = 0;
        for (std::uint64_t i = off; i > 1; --i) {
            unsigned char b = 0;
            int s = at(i - 1, b);
            if (s != IOS_OK) return s;
            if (b != kEscape) break;
            ++run;
        }
        ends = run % 2 == 0;
        return IOS_OK;
    };
    auto fail = [&](int status) {
        file_.seek(pos);
        return status;
    };

    const std::uint64_t last = pos - 1;
    unsigned char b = 0;
    bool ends = false;
    int s = at(last, b);
    if (s == IOS_OK && b != kRecordEnd) s = IOS_BAD_TRAILER;
    if (s == IOS_OK) s = endsRecord(last, ends);
    if (s == IOS_OK && !ends) s = IOS_BAD_TRAILER;
    if (s != IOS_OK) return fail(s);
    std::uint64_t start = 1;
    for (std::uint64_t i = last; i > 1; --i) {
        s = at(i - 1, b);
        if (s != IOS_OK) return fail(s);
        if (b != kRecordEnd) continue;
        s = endsRecord(i - 1, ends);
        if (s != IOS_OK) return fail(s);
        if (ends) {
            start = i;
            break;
        }
    }
    return file_.seek(start);
}

int RecordFile::toEnd(std::uint64_t& records) {
    records = 0;
    int s = rewind();
    if (s != IOS_OK) return s;
    for (;;) {
        const std::uint64_t start = file_.tell();
        s = beginRead();
        if (s == IOS_OK) s = endRead();
        if (s == IOS_EOF) {
            // A record cut short by the end of the file does not count.
            reading_ = false;
            return file_.seek(start);
        }
        if (s != IOS_OK) return s;
        ++records;
    }
}

}  // namespace zv::plat
