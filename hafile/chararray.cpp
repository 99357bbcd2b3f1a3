/*
 * Reads, writes and skips character blocks and the "1C" arrays built on them. XMPWCB checks its
 * arguments with checkBlockWrite, then writes records that each carry the code, a countdown, the
 * block total and their own count of strings. XMRCBD runs a BlockReader, which checks each record
 * head before storing strings. After the first record, it hands records laid out as the writer
 * plans them to readExpectedBlocks for batched transfers. SKARB steps over blocks using their
 * codes and countdowns alone. PUTCV, GETCVC and GETCVN wrap these block routines with the array's
 * description record, and GETCVN takes the sizes from the file before calling GETCVC.
 */
#include "hafile/chararray.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "hafile/arrayio.h"
#include "hafile/layout.h"
#include "hafile/lookup.h"
#include "hafile/recordbatch.h"
#include "platform/iostat.h"
#include "platform/recfile.h"
#include "platform/units.h"
#include "runctl/constants.h"
#include "runctl/datatype.h"
#include "runctl/errtrace.h"
#include "runctl/fileops.h"
#include "runctl/formatter.h"

namespace zv {

namespace {

using ha::BLANK_CODE;
using ha::SHORT_ARRAY;
using ha::TOO_LARGE;

using std::int64_t;

// Each record head is the code followed by these three 4-byte integers, so head buffers take
// code.size() + 12 bytes; SKARB reads only the first of them.
constexpr std::size_t HEAD_INTS = 3;  // records to come, total strings, strings in this record
constexpr ChView UNABLE = "\\n  ** Unable to read character data with header '%s'.";

// The checks of the block writer, made before anything is written.  Returns
// the strings per record, or 0 after an error.
int64_t checkBlockWrite(int capacity, ChListView strings, int first, int number, int length, int recordLength,
                        ChView code, ChRef err) {
    const ChView name = "XMPWCB";
    const auto width = static_cast<int64_t>(strings.entryLength());
    // Errors are reported under XMPWCB's name even when PUTCV makes these checks, so both callers
    // give the same codes.
    if (ha::failLE(1, first, "E 1 110", name, err)) return 0;
    if (ha::failLE(first, capacity, "E 1 120", name, err)) return 0;
    if (ha::failLE(0, number, "E 1 130", name, err)) return 0;
    // Summed in 64 bits so first-1+number cannot overflow an int; e.g. first 90, number 20 and
    // capacity 100 give 109 > 100, which fails.
    if (ha::failLE(int64_t{first} - 1 + number, capacity, "E 1 140", name, err)) return 0;
    if (ha::failLE(1, length, "E 1 142", name, err)) return 0;
    if (ha::failLE(length, width, "E 1 145", name, err)) return 0;
    // Strings per record come from the cell width, not the string length; e.g. record length 1024
    // and width 12 give 1020 / 12 = 85. A record length below 4 + width gives 0 and fails the next
    // check.
    const int64_t perRecord = (int64_t{recordLength} - 4) / width;
    if (ha::failLE(1, perRecord, "E 1 150", name, err)) return 0;
    // The capacity must not claim more cells than the list holds; this is raised with
    // raiseInternal rather than raise.
    if (static_cast<std::size_t>(capacity) > strings.count()) {
        raiseInternal(err, SHORT_ARRAY, name);
        return 0;
    }
    // The longest record written is the head plus a full record's strings (or all of them when
    // fewer than perRecord), at `length` characters each, kept 4 bytes below plat::REC_MAX_LENGTH.
    const int64_t longest =
        static_cast<int64_t>(code.size() + 4 * HEAD_INTS) + std::min<int64_t>(perRecord, number) * length;
    if (longest > static_cast<int64_t>(plat::REC_MAX_LENGTH) - 4) {
        raise(err, TOO_LARGE, name);
        return 0;
    }
    // Never 0 here, because perRecord >= 1 was checked, so callers can take 0 as the sign of an
    // error.
    return perRecord;
}

// Reads the first bytes of the next record (the code and the countdown, or
// more) and steps over the rest of it.
int readHead(plat::RecordFile& f, std::vector<unsigned char>& head) {
    // Only head.size() bytes are copied; endRead then steps over the rest of the record, so SKARB
    // never reads the strings.
    int ios = f.beginRead();
    if (ios == plat::IOS_OK) ios = f.get(head.data(), head.size());
    if (ios == plat::IOS_OK) ios = f.endRead();
    return ios;
}

// A record holds its strings and nothing after them, so one with bytes past
// its count of strings of the array's length has strings of another length
// than the description gives (or a wrong count): the array is damaged and
// is refused rather than read shifted.
void longerRecord(int unit, int64_t count, int length, ChView routine, ChRef err) {
    std::string name;
    plat::inquireName(unit, name);
    // The file's name is taken from the unit so the message names the damaged file; each further
    // message is written only while no error is set.
    QVTO1("\\n A record of character data on the file '%t'", ChView(std::string_view(name)), 0, err);
    if (!isErr(err))
        QVTO2("  holds more than %i strings of length %i: it is damaged.", "\\x", " ", " ", ha::clampInt(count),
              length, err);
    // A message that could not be written leaves its own error, which is passed on instead of
    // raising the read error.
    if (passOn(err, routine)) return;
    raise(err, "E--READ ERROR", routine);
}

// The messages of a list too short for the array on the file.
void roomMessages(ChView header, int capacity, int first, int number, ChRef err) {
    QVTO1(UNABLE, header, 0, err);
    if (!isErr(err))
        QVTO1("\\n Insufficient memory has been allocated to read these\\n%s", "  character strings, because", 0, err);
    if (!isErr(err))
        QVTO1("    (i) there are %i strings on the file but\\n%s",
              "   (ii) you are attempting to read them into a character", number, err);
    if (!isErr(err))
        QVTO2("        vector of total size %i,", "\\n        starting in position %i.", " ", " ", capacity, first, err);
    if (!isErr(err)) QVTO("\\n This can only be remedied by increasing the size of the", err);
    // The least capacity that would do is the last position needed, first-1+number, clamped to an
    // int for the message; e.g. first 90 and number 20 ask for 109.
    if (!isErr(err))
        QVTO1("  vector in (ii) to at least %i.", " ", ha::clampInt(int64_t{first} - 1 + number), err);
    if (!isErr(err))
        QVTO1("   (You may be able to do this by increasing one or more\\n%s",
              "    parameter values, as declared in the main program.)", 0, err);
}

// The records after the first of a character block, as the writer lays
// them out: each with the first record's number of strings (the last with
// the rest), countdowns falling by one, read many at a time straight into
// the cells (only when the cells are as wide as the strings).  Such records
// pass every check of the block reader; their framing is compared byte for
// byte, and the first that differs is left to the block reader.  `next`,
// `read` and `prev` move on over the records taken.
void readExpectedBlocks(plat::RecordFile& f, ChView code, ChList strings, std::size_t len, int64_t perRecord,
                        int64_t total, int prefixForm, int64_t& next, int64_t& read, int64_t& prev) {
    // At most 256 records are framed and read per transfer, which bounds the sizes of `records`
    // and `counts`.
    constexpr int64_t batch = 256;
    const std::size_t lc = code.size();
    ha::RecordBatch records;
    std::vector<int64_t> counts;
    // prev is the countdown of the last record taken; a countdown of 1 means the block's last
    // record is already in, so nothing is left to batch.
    while (prev > 1 && read < total) {
        // n is how many records the countdown still promises, capped by the batch; e.g. a first
        // record of 85 strings with countdown 3 leaves n = 2.
        const int64_t n = std::min(batch, prev - 1);
        records.clear();
        counts.clear();
        int64_t at = next, done = read;
        for (int64_t k = 0; k < n; ++k) {
            // Each record holds perRecord strings until fewer remain: with total 200 and perRecord
            // 85, after the first 85 the next two get 85 and 30, with countdowns 2 and 1.
            const int64_t count = std::min(perRecord, total - done);
            unsigned char* h = records.addRecord(lc + 4 * HEAD_INTS, prefixForm);
            std::memcpy(h, code.data(), lc);
            ha::storeInt(h + lc, static_cast<std::int32_t>(prev - 1 - k));
            ha::storeInt(h + lc + 4, static_cast<std::int32_t>(total));
            ha::storeInt(h + lc + 8, static_cast<std::int32_t>(count));
            // The record's data is read straight into the cells starting at list position `at`,
            // which is why this path is used only when the cell width equals the string length.
            records.addData(strings[static_cast<std::size_t>(at - 1)].data(), static_cast<std::size_t>(count) * len);
            counts.push_back(count);
            at += count;
            done += count;
        }
        // read returns how many records, counted from the start of the batch, matched their
        // expected framing and head; only those advance the positions.
        const std::size_t taken = records.read(f);
        for (std::size_t k = 0; k < taken; ++k) {
            next += counts[k];
            read += counts[k];
            --prev;
        }
        // A shorter take means a record differed; it is left to the block reader, which applies
        // its own checks to it.
        if (static_cast<int64_t>(taken) < n) return;
    }
}

// Reads one character block: records in turn, each checked before its
// strings are stored, and never beyond the list's capacity.
class BlockReader {
public:
    // total_ refers to the caller's variable, so the caller sees the block total as soon as the
    // first record is taken, even if a later check fails.
    BlockReader(int unit, int capacity, ChView parameterName, ChList strings, int first, int length, int& total,
                ChView code, ChRef err)
        : unit_(unit), capacity_(capacity), parameterName_(parameterName), strings_(strings), first_(first),
          length_(length), total_(total), code_(code), err_(err), width_(strings.entryLength()),
          len_(static_cast<std::size_t>(length)), head_(code.size() + 4 * HEAD_INTS), next_(first) {}

    // Each record's head is checked and its counts are tested against the total before any of its
    // strings are stored, so a record with a bad head writes nothing into the list.
    void run() {
        if (!argumentsSound()) return;
        int ios = plat::IOS_OK;
        f_ = ha::recordFileOf(unit_, ios);
        if (f_ == nullptr) {
            ha::recordReadFailure(unit_, ios, ME, err_);
            return;
        }
        for (;;) {
            Head h;
            if (!readHead(h) || !headSound(h)) return;
            if (index_ == 0 && !takeTotal(h)) return;
            if (!countsAddUp(h) || !readStrings(h)) return;
            // Only after the first record, whose count sets the per-record size the batched path
            // expects, are the remaining records tried in large transfers.
            if (++index_ == 1) readExpectedRecords(h);
            // A countdown of 1 or less marks the block's last record; the batched path may already
            // have taken the rest and left prev_ at 1.
            if (prev_ <= 1) break;
        }
        // All records together must have given exactly the block's total; a block that ends early
        // fails here.
        ha::failEQ(read_, total_, "E 4 260", ME, err_);
    }

private:
    static constexpr ChView ME = "XMRCBD";

    // The fields of a record after its code.
    struct Head {
        // left is the record's countdown, blockTotal the total it claims for the block, and count
        // the number of its strings.
        int64_t left = 0, blockTotal = 0, count = 0;
    };

    bool argumentsSound() {
        if (ha::failLE(1, first_, "E 1 110", ME, err_)) return false;
        if (ha::failLE(first_, capacity_, "E 1 120", ME, err_)) return false;
        if (ha::failLE(1, length_, "E 1 140", ME, err_)) return false;
        // Strings longer than the cells cannot be stored, so this stops before the file is
        // touched.
        if (len_ > width_) {
            QVTO("\\n  **STOP because of attempt to read", err_);
            if (!isErr(err_)) QVTO1("  more characters from unit %i", " ", unit_, err_);
            if (!isErr(err_)) QVTO("   than there is room for in the receiving", err_);
            if (!isErr(err_)) QVTO("    character variables.", err_);
            if (!isErr(err_)) QVTO1("    LENTOREAD = %i", " ", length_, err_);
            if (!isErr(err_)) QVTO1("    LEN(ARR(1)) = %i", " ", ha::clampInt(static_cast<int64_t>(width_)), err_);
            if (passOn(err_, ME)) return false;
            raise(err_, "E-ATTEMPT TO READ TOO MANY CHARACTERS", ME);
            return false;
        }
        if (static_cast<std::size_t>(capacity_) > strings_.count()) {
            raiseInternal(err_, SHORT_ARRAY, ME);
            return false;
        }
        return true;
    }

    // The code and counts of the next record; a record shorter than its
    // count says is a failed read.
    bool readHead(Head& h) {
        const int ios = readStarted();
        if (ios != plat::IOS_OK) return readFailed(ios);
        const std::size_t lc = code_.size();
        h.left = ha::loadInt(head_.data() + lc);
        h.blockTotal = ha::loadInt(head_.data() + lc + 4);
        h.count = ha::loadInt(head_.data() + lc + 8);
        // A count larger than the record's remaining bytes allow is treated as a short record
        // before anything is stored; e.g. 100 bytes left at length 12 allow 8 strings, so a count
        // of 9 fails. Escaped files skip this test.
        if (!f_->escaped() && h.count > 0 && static_cast<std::uint64_t>(h.count) > f_->remaining() / len_)
            return readFailed(plat::IOS_RECORD_SHORT);
        return true;
    }

    int readStarted() {
        int ios = f_->beginRead();
        // Unlike the free readHead, this leaves the record open so that readStrings can go on to
        // read its strings.
        if (ios == plat::IOS_OK) ios = f_->get(head_.data(), head_.size());
        return ios;
    }

    bool headSound(const Head& h) {
        if (ha::failLE(0, h.count, "E 1 210", ME, err_)) return false;
        if (ha::failLE(h.count, h.blockTotal, "E 1 220", ME, err_)) return false;
        // The expected code is compared with the first code.size() bytes of the head just read.
        TSTEQC(ChView(reinterpret_cast<const char*>(head_.data()), code_.size()), code_, "E 2 225", err_);
        if (isErr(err_)) {
            PERETM(ME, err_);
            return false;
        }
        // From the second record on, each countdown must be exactly one below the previous one;
        // the first record's countdown is not checked here.
        return !(index_ > 0 && ha::failEQ(h.left, prev_ - 1, "E 2 230", ME, err_));
    }

    // The first record gives the block's total, which must fit the list.
    bool takeTotal(const Head& h) {
        // The first record's total becomes the block's total for every later check, and also what
        // the caller receives.
        total_ = static_cast<int>(h.blockTotal);
        // INCPAR is given the last position the block needs, first-1+blockTotal, against the
        // capacity, with parameterName for its report.
        INCPAR(ha::clampInt(int64_t{first_} - 1 + h.blockTotal), capacity_, parameterName_, err_);
        return !passOn(err_, ME);
    }

    // Every record gives the same total, and the strings of the records
    // must not add up to more than it.
    bool countsAddUp(const Head& h) {
        if (ha::failEQ(h.blockTotal, total_, "E 4 250", ME, err_)) return false;
        // Summed in 64 bits; e.g. with total 200 and 170 already read, this record may hold at
        // most 30 strings.
        return !ha::failLE(read_ + h.count, total_, "E 4 260", ME, err_);
    }

    // The record's strings, as many as the list has room for.
    bool readStrings(const Head& h) {
        // room counts the cells from next_ to the capacity; clamping k to it keeps stores inside
        // the list, and to 0 once next_ has passed the capacity.
        const int64_t room = int64_t{capacity_} - next_ + 1;
        const auto k = static_cast<std::size_t>(std::max<int64_t>(0, std::min(h.count, room)));
        int ios = plat::IOS_OK;
        if (k > 0) {
            char* cell = strings_[static_cast<std::size_t>(next_ - 1)].data();
            // When the cells are wider than the strings, the strings are read contiguously into
            // scattered_ and copied one per cell at width_ spacing; each cell's characters past
            // `length` are left untouched.
            if (width_ == len_) {
                ios = f_->get(cell, k * len_);
            } else {
                scattered_.resize(k * len_);
                ios = f_->get(scattered_.data(), k * len_);
                if (ios == plat::IOS_OK)
                    for (std::size_t i = 0; i < k; ++i)
                        std::memcpy(cell + i * width_, scattered_.data() + i * len_, len_);
            }
        }
        if (ios == plat::IOS_OK) ios = f_->endRead();
        if (ios != plat::IOS_OK) return readFailed(ios);
        // Leftover bytes prove a damaged record only when every string was stored; when k is
        // smaller, the skipped bytes include strings that had no room.
        if (k == static_cast<std::size_t>(h.count) && f_->skippedData()) {
            longerRecord(unit_, h.count, length_, ME, err_);
            return false;
        }
        whole_ = k == static_cast<std::size_t>(h.count);
        // Positions advance by the record's full count even when fewer strings were stored, so the
        // later checks follow the file's counts.
        next_ += h.count;
        read_ += h.count;
        prev_ = h.left;
        return true;
    }

    // The rest in large transfers while the records are as the writer lays
    // them out; the record reader takes over at the first one that is not
    // (the rule of that path: hafile/recordbatch.h; test fuzz_both_paths).
    void readExpectedRecords(const Head& h) {
        // The batched path needs cells as wide as the strings, a first record of at least one
        // string to set the per-record count, all of that record's strings stored, and a file that
        // is not escaped.
        if (width_ == len_ && h.count > 0 && whole_ && !f_->escaped())
            readExpectedBlocks(*f_, code_, strings_, len_, h.count, total_, f_->prefixForm(), next_, read_, prev_);
    }

    bool readFailed(int ios) {
        ha::recordReadFailure(unit_, ios, ME, err_);
        return false;
    }

    int unit_;
    int capacity_;
    ChView parameterName_;
    ChList strings_;
    int first_;
    int length_;
    int& total_;
    ChView code_;
    ChRef err_;
    std::size_t width_;
    std::size_t len_;
    plat::RecordFile* f_ = nullptr;
    std::vector<unsigned char> head_;
    std::vector<char> scattered_;  // a record's strings when the cells are wider
    int64_t read_ = 0;   // strings read
    int64_t next_;       // the list position of the next string
    int64_t prev_ = 0;   // countdown of the record before
    int64_t index_ = 0;  // records read
    bool whole_ = false;  // the last record's strings all went to the list
};

}  // namespace

void XMPWCB(int unit, int capacity, ChListView strings, int first, int number, int length, int recordLength,
            ChView code, ChRef err) {
    const ChView name = "XMPWCB";
    // All checks come before the first write, so a refused call writes nothing to the file.
    const int64_t perRecord = checkBlockWrite(capacity, strings, first, number, length, recordLength, code, err);
    if (perRecord == 0) return;

    int ios = plat::IOS_OK;
    // With no record file the loop does not run; a failed ios is then reported below, and
    // otherwise the final countdown check fails.
    plat::RecordFile* f = ha::recordFileOf(unit, ios);
    const std::size_t width = strings.entryLength();
    const auto len = static_cast<std::size_t>(length);
    std::vector<unsigned char> head(code.size() + 4 * HEAD_INTS);
    std::memcpy(head.data(), code.data(), code.size());
    unsigned char* ints = head.data() + code.size();
    std::vector<char> gathered;  // the strings of a record when the cells are wider

    // The first record's countdown is the number of records: e.g. 200 strings at 85 per record
    // give 199 / 85 + 1 = 3 records of 85, 85 and 30. A block of 0 strings is still one record.
    int64_t left = number == 0 ? 1 : (int64_t{number} - 1) / perRecord + 1;
    int64_t remaining = number;
    int64_t next = first;
    while (f != nullptr) {
        const int64_t count = std::min(perRecord, remaining);
        ha::storeInt(ints, static_cast<std::int32_t>(left));
        // Every record carries the block's total, so a reader can check each record against the
        // first.
        ha::storeInt(ints + 4, number);
        ha::storeInt(ints + 8, static_cast<std::int32_t>(count));
        const std::size_t bytes = static_cast<std::size_t>(count) * len;
        // beginWrite is given the record's full size, head plus strings, before anything is put.
        ios = f->beginWrite(head.size() + bytes, true);
        if (ios == plat::IOS_OK) ios = f->put(head.data(), head.size());
        if (ios == plat::IOS_OK && count > 0) {
            const char* cell = strings[static_cast<std::size_t>(next - 1)].data();
            if (width == len) {
                ios = f->put(cell, bytes);
            } else {
                gathered.resize(bytes);
                for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k)
                    std::memcpy(gathered.data() + k * len, cell + k * width, len);
                ios = f->put(gathered.data(), bytes);
            }
        }
        if (ios == plat::IOS_OK) ios = f->endWrite();
        if (ios != plat::IOS_OK) break;
        remaining -= count;
        next += count;
        --left;
        // With 0 strings, the single record leaves remaining at 0 and the loop stops here, with
        // the countdown at 0.
        if (remaining <= 0) break;
    }
    if (ios != plat::IOS_OK) {
        QVWERR(unit, ios, err);
        PERETM(name, err);
        return;
    }
    // After the last record the countdown must have reached exactly 0, which confirms that the
    // planned number of records was written.
    ha::failEQ(left, 0, "E 4 210", name, err);
}

void XMRCBD(int unit, int capacity, ChView parameterName, ChList strings, int first, int length, int& total,
            ChView code, ChRef err) {
    BlockReader(unit, capacity, parameterName, strings, first, length, total, code, err).run();
}

void SKARB(int unit, int blocks, ChView code, ChRef err) {
    const ChView name = "SKARB";
    if (ha::failLE(1, blocks, "E 1 110", name, err)) return;
    int ios = plat::IOS_OK;
    plat::RecordFile* f = ha::recordFileOf(unit, ios);
    if (f == nullptr) {
        ha::recordReadFailure(unit, ios, name, err);
        return;
    }
    const std::size_t lc = code.size();
    // Only the code and the countdown are read from each record; readHead steps over the rest.
    std::vector<unsigned char> head(lc + 4);
    // found views the head buffer, so each check sees the code of the record just read.
    const ChView found(reinterpret_cast<const char*>(head.data()), lc);
    // Reads the next record's code and countdown and checks the code.
    auto next = [&](ChView codeCheck, int64_t& left) {
        ios = readHead(*f, head);
        if (ios != plat::IOS_OK) {
            ha::recordReadFailure(unit, ios, name, err);
            return false;
        }
        left = ha::loadInt(head.data() + lc);
        TSTEQC(found, code, codeCheck, err);
        if (isErr(err)) {
            PERETM(name, err);
            return false;
        }
        return true;
    };
    for (int b = 0; b < blocks; ++b) {
        int64_t left = 0;
        if (!next("E 2 115", left)) return;
        if (ha::failLE(1, left, "E 2 120", name, err)) return;
        // A first countdown of 1 is a single-record block. Otherwise left-2 middle records follow,
        // each one below the previous, then a final record whose countdown must be 1; e.g. 3 gives
        // one middle record of 2 and a final record of 1.
        if (left == 1) continue;
        int64_t prev = left;
        const int64_t middle = left - 2;
        for (int64_t r = 0; r < middle; ++r) {
            if (!next("E 2 125", left)) return;
            if (ha::failEQ(left, prev - 1, "E 2 130", name, err)) return;
            prev = left;
        }
        if (!next("E 2 135", left)) return;
        if (ha::failEQ(left, prev - 1, "E 2 140", name, err)) return;
        if (ha::failEQ(left, 1, "E 2 150", name, err)) return;
    }
}

void PUTCV(int unit, ChView header, ChListView strings, int capacity, int first, int number, int length,
           ChView longName, ChRef err) {
    const ChView name = "PUTCV";
    int mmrecl = 0;
    // The block's record length comes from the value named "mmrlch".
    QVBNF1("mmrlch", mmrecl, err);
    if (passOn(err, name)) return;
    Chars<70> fitted;
    CKHLN(header, longName, fitted, err);
    if (passOn(err, name)) return;
    if (ha::failLE(1, length, "E 1 110", name, err)) return;
    if (ha::failLE(length, static_cast<int64_t>(strings.entryLength()), "E 1 120", name, err)) return;
    // The block writer's checks, before the array's first record.
    if (checkBlockWrite(capacity, strings, first, number, length, mmrecl, BLANK_CODE, err) == 0) {
        PERET(name);
        return;
    }
    // The description records the number of strings and their length; GETCVC later requires both
    // to match.
    const std::array<int, 2> sizes{number, length};
    ha::writeArrayHead(unit, header, dataTypeCode(DataType::Strings), fitted, sizes, name, err);
    if (isErr(err)) return;
    XMPWCB(unit, capacity, strings, first, number, length, mmrecl, BLANK_CODE, err);
    if (passOn(err, name)) return;
    ha::reportArray(header, "  (%i character strings, each of length %i", " written. Header '%s')", number, length,
                    err);
    passOn(err, name);
}

void GETCVC(int unit, ChView header, ChList strings, int capacity, int first, int number, int length,
            ChRef longName, ChRef err) {
    const ChView name = "GETCVC";
    if (ha::failLE(0, number, "E 1 110", name, err)) return;
    if (ha::failLE(1, length, "E 1 120", name, err)) return;
    const std::size_t width = strings.entryLength();
    // A length above the cell width is refused before the file is searched.
    if (static_cast<std::size_t>(length) > width) {
        QVTO1(UNABLE, header, 0, err);
        if (!isErr(err)) QVTO1("  The length of the strings to be read is specified as %i%s", " but", length, err);
        if (!isErr(err)) QVTO("   you are attempting to read them into memory as ", err);
        if (!isErr(err))
            QVTO1("    substrings of an array of strings of length %i.", " ",
                  ha::clampInt(static_cast<int64_t>(width)), err);
        if (passOn(err, name)) return;
        raise(err, "E-LENGTH ERROR IN SUBROUTINE GETCVC", name);
        return;
    }
    ha::ArrayDescription desc;
    // findArrayDescription also checks that the file is long enough for what the description
    // declares, before anything is stored.
    if (!ha::findArrayDescription(unit, header, desc, longName, name, err)) return;
    const auto& sizes = desc.sizes;
    const DataType t = dataTypeOf(desc.dataType);
    if (t != DataType::Strings) {
        // The message names the kind of data found: real, integer matrix, or any other type and
        // storage.
        const ChView what = isReal(t) ? ChView("\\n Expected character data, found real data")
                            : t == DataType::IntMatrix ? ChView("\\n Expected character data, found integer data")
                                        : ChView("\\n Unexpected data type and storage method");
        QVTO(what, err);
        if (!isErr(err)) QVTO1("  at header '%s'.", header, 0, err);
        if (passOn(err, name)) return;
        raise(err, "E-Unexpected data type and storage method", name);
        return;
    }
    if (sizes[0] != number) {
        QVTO1(UNABLE, header, 0, err);
        if (!isErr(err)) QVTO("\\n  ** Unexpected number of strings.", err);
        if (!isErr(err))
            QVTO2("  Array on file contains %i strings but", "\\n   number of strings specified is %i.", " ", " ",
                  sizes[0], number, err);
        if (passOn(err, name)) return;
        raise(err, "E-UNEXPECTED NUMBER OF STRINGS", name);
        return;
    }
    if (sizes[1] != length) {
        QVTO1(UNABLE, header, 0, err);
        if (!isErr(err))
            QVTO2("  The strings on the file have length %i but", "\\n   the length of the strings was specified as %i.",
                  " ", " ", sizes[1], length, err);
        if (passOn(err, name)) return;
        raise(err, "E-UNEXPECTED LENGTH OF STRINGS", name);
        return;
    }
    // Checked in 64 bits before reading; e.g. capacity 100, first 90 and number 20 need 109 cells,
    // so the call is refused with the explanation from roomMessages.
    if (int64_t{first} - 1 + number > capacity) {
        roomMessages(header, capacity, first, number, err);
        if (passOn(err, name)) return;
        raise(err, "E-INSUFFICIENT MEMORY TO READ DATA", name);
        return;
    }
    int total = 0;
    // The block is read with the blank code; the given parameter name is what a too-short list is
    // reported under.
    XMRCBD(unit, capacity, " DIMARR in call to subroutine GETCVC", strings, first, length, total, BLANK_CODE, err);
    if (passOn(err, name)) return;
    // The block's own total must agree with the description's count of strings.
    if (ha::failEQ(total, number, "E 3 510", name, err)) return;
    ha::reportArray(header, "  (%i character strings, each of length %i", " read. Header '%s')", total, length, err);
    passOn(err, name);
}

void GETCVN(int unit, ChView header, ChList strings, int capacity, int first, int& number, int& length,
            ChRef longName, ChRef err) {
    const ChView name = "GETCVN";
    Chars<2> type;
    bool found = false;
    int size1 = 0;
    int size2 = 0;
    // FNDARR gives the header's first two sizes; GETCVC then searches again through
    // findArrayDescription, which is where the data type is checked.
    FNDARR(unit, header, type, size1, size2, longName, found, err);
    if (passOn(err, name)) return;
    if (!found) {
        QVTO1("\\n There is no header '%s' on the file.", header, 0, err);
        if (passOn(err, name)) return;
        raise(err, "E-HEADER NOT FOUND", name);
        return;
    }
    // number and length are set from the file before GETCVC, which then requires the array to
    // match them; they stay set even if GETCVC fails.
    number = size1;
    length = size2;
    GETCVC(unit, header, strings, capacity, first, number, length, longName, err);
    passOn(err, name);
}

}  // namespace zv
