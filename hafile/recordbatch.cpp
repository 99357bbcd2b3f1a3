/*
 * Keeps the switch and the counter behind the large-transfer test seam, and has RecordBatch turn
 * its stored offsets into the spans that RecordFile::readExpected takes for one transfer.
 */
#include "hafile/recordbatch.h"

#include <span>

namespace zv::ha {

namespace {
bool transfersOn = true;
std::int64_t recordsTaken = 0;
}  // namespace

void setLargeTransfers(bool on) { transfersOn = on; }
std::int64_t largeTransferRecords() { return recordsTaken; }

void recordbatch::reset() {
    transfersOn = true;
    recordsTaken = 0;
}

std::size_t RecordBatch::read(plat::RecordFile& f) {
    // With large transfers off no record is taken, so each reader falls back to its
    // record-by-record path.
    if (!transfersOn) return 0;
    // The spans are made only now: the heads and pieces no longer move.
    expected_.clear();
    for (std::size_t k = 0; k < records_.size(); ++k) {
        const Record& r = records_[k];
        // A record's data pieces run up to the next record's first piece; those of the last record
        // run to the end of pieces_.
        const std::size_t to = k + 1 < records_.size() ? records_[k + 1].firstPiece : pieces_.size();
        expected_.push_back({std::span<const unsigned char>(heads_.data() + r.head, r.headBytes),
                             std::span<const iovec>(pieces_.data() + r.firstPiece, to - r.firstPiece), r.prefixForm});
    }
    std::size_t taken = 0;
    f.readExpected(expected_, taken);
    recordsTaken += static_cast<std::int64_t>(taken);
    return taken;
}

}  // namespace zv::ha
