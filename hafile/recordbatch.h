// The records a data-record reader expects next, gathered for one large
// transfer (RecordFile::readExpected): for each record the first bytes of
// its data as the writer lays them out, the places the rest of its data go
// to, and its prefix form.  The readers of matrices, of 7-dimensional arrays
// and of character blocks each work out their own records from their own
// plan; the gathering and the transfer are this one piece.
#pragma once

#include <sys/uio.h>

#include <cstddef>
#include <vector>

#include "platform/recfile.h"

namespace zv::ha {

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
