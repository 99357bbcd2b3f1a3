// The records a data-record reader expects next, gathered for one large
// transfer (RecordFile::readExpected): for each record the first bytes of
// its data as the writer lays them out, the places the rest of its data go
// to, and its prefix form.  The readers of matrices, of 7-dimensional arrays
// and of character blocks each work out their own records from their own
// plan; the gathering and the transfer are this one piece.
//
// The rule of this path: after a reader's first record it compares only the
// framing and the record heads that the plan gives; the data go to their
// places unseen.  A new check of a record-by-record reader that a head equal
// to the plan's does not settle (of the values, say) must be made in that
// reader's expected records too (`ExpectedRecords` in matrix.cpp,
// `ExpectedBlocks` in array7.cpp, `readExpectedBlocks` in chararray.cpp), or
// it misses every record after the first.  The test `fuzz_both_paths`
// (tests/fuzz/bothpaths.cpp) holds the rule through the seam below: it reads
// damaged inputs with the large transfers on and off and requires the same
// result.
#pragma once

#include <sys/uio.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/recfile.h"

namespace zv::ha {

// Test seam: turns the large transfers off (a batch then takes no record,
// and every record goes to its reader's record-by-record path) or on again,
// the default.  `largeTransferRecords` counts the records taken in large
// transfers since the process started, so that a test can tell that its
// inputs reach this path at all.
void setLargeTransfers(bool on);
std::int64_t largeTransferRecords();

namespace recordbatch {
// Back to the state at program start: large transfers on, no record counted.
// For tests.
void reset();
}  // namespace recordbatch

class RecordBatch {
public:
    // Starts a new batch; the storage of the batch before is kept.
    void clear() {
        heads_.clear();
        pieces_.clear();
        records_.clear();
    }

    // Adds a record of the given prefix form whose data start with a head
    // of `headBytes` bytes, and returns that head for the caller to fill in
    // at once (it moves when the next record is added).
    unsigned char* addRecord(std::size_t headBytes, int prefixForm) {
        const std::size_t at = heads_.size();
        heads_.resize(at + headBytes);
        records_.push_back({at, headBytes, pieces_.size(), prefixForm});
        return heads_.data() + at;
    }

    // The next `bytes` bytes of the data of the record added last go to `at`.
    void addData(void* at, std::size_t bytes) { pieces_.push_back({at, bytes}); }

    std::size_t size() const noexcept { return records_.size(); }

    // Reads the records of the batch in one transfer; returns how many were
    // taken, from the first on (see RecordFile::readExpected).
    std::size_t read(plat::RecordFile& f);

private:
    struct Record {
        std::size_t head, headBytes, firstPiece;
        int prefixForm;
    };
    std::vector<unsigned char> heads_;
    std::vector<iovec> pieces_;
    std::vector<Record> records_;
    std::vector<plat::RecordFile::Expected> expected_;
};

}  // namespace zv::ha
