// Holds the rule of the large transfers (hafile/recordbatch.h): after a
// reader's first record they check only the framing and the record heads,
// so a check of the record-by-record readers that they lack lets a damaged
// record through on one path and not on the other.  Every header array file
// given is read through the fuzz harness's reads twice, with the large
// transfers on and off, and both must give the same transcript: the same
// error texts and console lines, and after each success the same values.
// A file given that the large transfers reach is read so again with its
// records damaged one field at a time (below).  Besides the files given, a
// file made here whose values span the range of every data type
// (rangefile.h) is read so, sound only, since a check of the values that
// one path lacks passes every file whose values it does not refuse; its
// damaged copies would hold nothing that those of the files given miss.
//
//   zv_both_paths FILE...
//
// Exit code 0; 1 when the two paths differ or a read broke a contract of the
// harness (each such input is named, with the damage done to it, and the
// first difference shown) or when no damaged copy reached the large
// transfers and was refused (more error texts than the sound file's; the
// test would hold nothing then); 2 when a file cannot be read or made.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzzcommon.h"
#include "harness.h"
#include "rangefile.h"
#include "hafile/recordbatch.h"
#include "platform/recfile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Read {
    std::string transcript;
    std::int64_t transferred = 0;  // records taken in large transfers
    std::string broken;            // the contract of the harness the read broke
};

Read readWith(const Bytes& input, bool transfers) {
    zv::ha::setLargeTransfers(transfers);
    const std::int64_t before = zv::ha::largeTransferRecords();
    Read r;
    try {
        zvfuzz::runOne(input.data(), input.size(), &r.transcript);
    } catch (const zvfuzz::Broken& b) {
        r.broken = b.what();
    }
    r.transferred = zv::ha::largeTransferRecords() - before;
    zv::ha::recordbatch::reset();
    return r;
}

// The transcript line around `at`, its bytes outside printable ASCII shown
// as \xNN.
std::string lineAround(const std::string& t, std::size_t at) {
    const std::size_t from = at == 0 ? 0 : t.rfind('\n', at - 1);
    const std::size_t begin = from == std::string::npos || at == 0 ? 0 : from + 1;
    std::size_t end = t.find('\n', at);
    if (end == std::string::npos) end = t.size();
    std::string out;
    for (std::size_t i = begin; i < end && out.size() < 400; ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (c >= 32 && c < 127) {
            out.push_back(char(c));
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// Bytes at..at+n-1 of `b` in hex, least significant first as on the file.
std::string hexBytes(const Bytes& b, std::size_t at, std::size_t n) {
    std::string out;
    for (std::size_t i = at; i < at + n; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", b[i]);
        out += (i == at ? "" : " ") + std::string(hex);
    }
    return out;
}

int errors(const std::string& transcript) {
    int n = 0;
    for (std::size_t at = 0; (at = transcript.find("error 'E", at)) != std::string::npos; ++at) ++n;
    return n;
}

// What reading one input both ways showed.
struct Outcome {
    bool same = true;
    std::int64_t transferred = 0;  // records the large transfers took
    int errors = 0;                // error texts the readers gave
};

// One input read both ways; not the same when the two reads differ or
// either broke a contract, shown (when `show`) with the input named.
Outcome bothWays(const std::string& what, const Bytes& input, bool show) {
    const Read on = readWith(input, true), off = readWith(input, false);
    Outcome o{true, on.transferred, errors(on.transcript)};
    if (off.transferred != 0) {
        if (show) std::fprintf(stderr, "%s: the large transfers took records while turned off\n", what.c_str());
        o.same = false;
    }
    for (const Read* r : {&on, &off}) {
        if (r->broken.empty()) continue;
        if (show)
            std::fprintf(stderr, "%s: the read %s the large transfers: %s\n", what.c_str(),
                         r == &on ? "with" : "without", r->broken.c_str());
        o.same = false;
    }
    if (on.transcript == off.transcript) return o;
    o.same = false;
    if (!show) return o;
    std::size_t at = 0;
    while (at < on.transcript.size() && at < off.transcript.size() && on.transcript[at] == off.transcript[at]) ++at;
    std::fprintf(stderr,
                 "%s: the reads with and without the large transfers differ\n"
                 "  with:    %s\n  without: %s\n",
                 what.c_str(), lineAround(on.transcript, at).c_str(), lineAround(off.transcript, at).c_str());
    return o;
}

// A damaged copy of a file and what was done to it.
struct Damage {
    std::string what;
    Bytes bytes;
};

// Copies of a record file (mark 0xFD; the large transfers take no other
// form) with one field of one record damaged: for each record its length
// one more and one less, each of the first eight 4-byte fields of its data
// (its code and the integers of its head) and its last one (a value) one
// more and all ones (-1, or a NaN), its trailer's last byte changed, and the
// file cut inside the record's data, before its trailer and after it.
std::vector<Damage> damagedCopies(const Bytes& file) {
    std::vector<Damage> out;
    if (file.empty() || file[0] != zv::plat::REC_MARK) return out;
    auto changed = [&](std::size_t record, const std::string& field, std::size_t at, std::size_t bytes, int add) {
        Bytes b = file;
        for (std::size_t i = at; i < at + bytes; ++i) b[i] = add != 0 ? std::uint8_t(b[i] + add) : 0xFF;
        out.push_back({"record " + std::to_string(record) + " " + field + " at byte " + std::to_string(at) + ": " +
                           hexBytes(file, at, bytes) + " written as " + hexBytes(b, at, bytes),
                       std::move(b)});
    };
    auto cut = [&](std::size_t record, const char* where, std::size_t size) {
        out.push_back({"record " + std::to_string(record) + " cut " + where + " (" + std::to_string(size) + " bytes)",
                       Bytes(file.begin(), file.begin() + std::ptrdiff_t(size))});
    };
    std::size_t pos = 1;
    for (std::size_t record = 1; pos < file.size(); ++record) {
        // The prefix: 1 to 4 bytes, least significant first, coding
        // length * 4 + (bytes - 1); the trailer codes length + prefix bytes.
        const std::size_t prefix = (file[pos] & 3u) + 1;
        if (pos + prefix > file.size()) break;
        std::uint64_t code = 0;
        for (std::size_t i = 0; i < prefix; ++i) code |= std::uint64_t(file[pos + i]) << (8 * i);
        const std::size_t length = code >> 2, data = pos + prefix, trailer = data + length;
        const std::size_t end = trailer + std::size_t(zv::plat::lengthCodeSize(length + prefix));
        if (end > file.size()) break;
        changed(record, "length + 1", pos, 1, 4);
        changed(record, "length - 1", pos, 1, -4);
        std::vector<std::pair<std::string, std::size_t>> fields;
        for (std::size_t k = 0; k < 8 && 4 * k + 4 <= length; ++k)
            fields.emplace_back("data field " + std::to_string(k + 1), data + 4 * k);
        if (length >= 36) fields.emplace_back("last data field", trailer - 4);
        for (const auto& [field, at] : fields) {
            changed(record, field + " + 1", at, 1, 1);
            changed(record, field + " all ones", at, 4, 0);
        }
        changed(record, "trailer", end - 1, 1, 4);
        cut(record, "in its data", data + length / 2);
        cut(record, "before its trailer", trailer);
        cut(record, "after it", end);
        pos = end;
    }
    return out;
}

// How many failing inputs are shown; the rest are counted.
constexpr int SHOWN = 20;

bool readFile(const std::string& path, Bytes& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> paths(argv + 1, argv + argc);
    const std::string ranges = zvfuzz::scratchFile("ranges.har");
    std::string problem;
    if (!zvfuzz::writeRangeFile(ranges, problem)) {
        std::fprintf(stderr, "zv_both_paths: cannot make %s: %s\n", ranges.c_str(), problem.c_str());
        return 2;
    }
    paths.push_back(ranges);
    int files = 0, copies = 0, reached = 0, refusedThere = 0, failed = 0;
    for (const std::string& path : paths) {
        Bytes bytes;
        if (!readFile(path, bytes)) {
            std::fprintf(stderr, "zv_both_paths: cannot read %s\n", path.c_str());
            return 2;
        }
        const std::string name = path == ranges ? "ranges.har (made by zv_both_paths)" : path;
        const Outcome sound = bothWays(name, bytes, failed < SHOWN);
        failed += sound.same ? 0 : 1;
        ++files;
        if (path == ranges) {
            if (sound.transferred > 0) continue;
            std::fprintf(stderr, "zv_both_paths: the large transfers took no record of %s\n", ranges.c_str());
            return 1;
        }
        if (sound.transferred == 0) continue;
        for (const Damage& d : damagedCopies(bytes)) {
            const Outcome o = bothWays(name + ", " + d.what, d.bytes, failed < SHOWN);
            failed += o.same ? 0 : 1;
            ++copies;
            if (o.transferred > 0) ++reached;
            // Refused: more errors than the readers of the sound file gave.
            if (o.transferred > 0 && o.errors > sound.errors) ++refusedThere;
        }
    }
    std::printf("%d files and %d damaged copies read both ways; %d copies reached the large transfers, %d of them "
                "refused\n",
                files, copies, reached, refusedThere);
    if (failed > 0) {
        std::fprintf(stderr, "zv_both_paths: %d inputs read differently both ways or broke a contract%s\n", failed,
                     failed > SHOWN ? " (the first shown)" : "");
        return 1;
    }
    if (refusedThere == 0) {
        std::fprintf(stderr, "zv_both_paths: no damaged copy reached the large transfers and was refused\n");
        return 1;
    }
    return 0;
}
