/*
 * Reads and writes the records that head each array of a header array file, through the unit's
 * record file. writeArrayHead writes a 4-byte header record and then a description record with the
 * data type, storage method, long name, dimension count and sizes. scanArrays walks records from
 * the current position by their first 4 bytes; HAHMA rewinds first and uses it to count arrays.
 * RDR2HA reads one description record and checks it against the data type. CKHLN checks a header
 * and fits a long name to its 70-character field.
 */
#include "hafile/layout.h"

#include <algorithm>
#include <array>
#include <vector>

#include "hafile/arrayio.h"
#include "platform/iostat.h"
#include "platform/recfile.h"
#include "platform/units.h"
#include "runctl/datatype.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/fileops.h"
#include "runctl/formatter.h"
#include "runctl/runstate.h"

namespace zv {

namespace ha {

plat::RecordFile* recordFileOf(int unit, int& ios) {
    // ios is set before any return, so callers can test it whether or not a file comes back.
    ios = plat::IOS_OK;
    if (!plat::isConnected(unit)) {
        ios = plat::IOS_NOT_CONNECTED;
        return nullptr;
    }
    plat::RecordFile* f = plat::recordFile(unit);
    // A connected unit that is not a record file gets its own status, different from an
    // unconnected one.
    if (f == nullptr) ios = plat::IOS_WRONG_FORM;
    return f;
}

int readStatus(const plat::RecordFile& file, int ios) {
    // End of file met inside a record becomes IOS_CUT_RECORD, so a truncated last record is told
    // apart from a clean end after whole records.
    return ios == plat::IOS_EOF && file.endedInsideRecord() ? plat::IOS_CUT_RECORD : ios;
}

// Only the first 4 bytes of the record are taken; endRead closes the record before the next one is
// begun.
int readFirst4(plat::RecordFile& file, unsigned char* first4) {
    int ios = file.beginRead();
    if (ios == plat::IOS_OK) ios = file.get(first4, 4);
    if (ios == plat::IOS_OK) ios = file.endRead();
    return readStatus(file, ios);
}

// Returns the first status other than OK, which is IOS_EOF at a normal end of file, or OK as soon
// as visit returns false. Records whose first bytes fail beginsArray are passed over without a
// visit.
int scanArrays(plat::RecordFile& file, const std::function<bool(ChView header)>& visit) {
    std::array<unsigned char, 4> first{};
    for (;;) {
        const int ios = readFirst4(file, first.data());
        if (ios != plat::IOS_OK) return ios;
        if (beginsArray(first.data()) && !visit(ChView(reinterpret_cast<const char*>(first.data()), 4)))
            return plat::IOS_OK;
    }
}

void writeArrayHead(int unit, ChView header, ChView dataType, ChView longName, std::span<const int> sizes,
                    ChView routine, ChRef err) {
    // Checked before anything is written, so a bad description writes neither record.
    if (header.size() != HEADER_LENGTH || dataType.size() != 2 || longName.size() != LONG_NAME_LENGTH ||
        sizes.size() > MAXDIM) {
        raiseInternal(err, "E-UNEXPECTED ARRAY DESCRIPTION", routine);
        return;
    }
    // Bytes 0 to 3 are blank, 4 and 5 the data type, 6 to 9 the storage method, 10 to 79 the long
    // name and 80 to 83 the dimension count; sizes follow from DESC_FIXED_BYTES, and only as many
    // bytes as are filled are written.
    std::array<unsigned char, DESC_FIXED_BYTES + 4 * MAXDIM> desc;
    std::fill(desc.begin(), desc.begin() + 4, ' ');
    std::copy_n(dataType.data(), 2, desc.begin() + 4);
    std::copy_n(STORAGE_FULL.data(), STORAGE_FULL.size(), desc.begin() + 6);
    std::copy_n(longName.data(), LONG_NAME_LENGTH, desc.begin() + 10);
    storeInt(desc.data() + 80, static_cast<std::int32_t>(sizes.size()));
    for (std::size_t i = 0; i < sizes.size(); ++i) storeInt(desc.data() + DESC_FIXED_BYTES + 4 * i, sizes[i]);

    int ios = plat::IOS_OK;
    if (plat::RecordFile* f = recordFileOf(unit, ios)) {
        ios = f->writeRecord(header.data(), HEADER_LENGTH);
        // Written only when the header record succeeded; its length is the fixed part plus 4 bytes
        // per size, so 3 dimensions add 12 bytes.
        if (ios == plat::IOS_OK) ios = f->writeRecord(desc.data(), DESC_FIXED_BYTES + 4 * sizes.size());
    }
    // Any failure, an unconnected unit included, is reported by QVWERR and then traced with
    // PERETM.
    if (ios != plat::IOS_OK) {
        QVWERR(unit, ios, err);
        PERETM(routine, err);
    }
}

}  // namespace ha

void HAHMA(int unit, int& count, ChRef err) {
    QVREW(unit, err);
    if (passOn(err, "HAHMA")) return;
    count = 0;
    int ios = plat::IOS_OK;
    if (plat::RecordFile* f = ha::recordFileOf(unit, ios)) ios = ha::scanArrays(*f, [&](ChView) {
        ++count;
        return true;
    });
    // End of file is the normal end of the count; any other status, a cut record or an unconnected
    // unit included, is reported as a read error.
    if (ios == plat::IOS_EOF) return;
    ha::readError("\\n  **STOP since error during read from unit number %i.", unit, ios, "HAHMA", err);
}

void RDR2HA(int unit, ChRef dataType, ChRef storage, int maxDims, int& ndim, std::span<int> sizes,
            ChRef longName, ChRef err) {
    if (dataType.size() != 2) {
        raise(err, "E-UNEXPECTED DATA TYPE LENGTH", "RDR2HA");
        return;
    }
    if (storage.size() != 4) {
        raise(err, "E-UNEXPECTED STORAGE METHOD LENGTH", "RDR2HA");
        return;
    }
    if (longName.size() != ha::LONG_NAME_LENGTH) {
        raise(err, "E-UNEXPECTED LONG NAME LENGTH", "RDR2HA");
        return;
    }
    // The caller's room for the sizes must be what it says: the sizes read
    // are stored in it without further checks.
    if (maxDims > 0 && static_cast<std::size_t>(maxDims) > sizes.size()) {
        raiseInternal(err, "E-UNEXPECTED SIZE OF DIMENSION ARRAY", "RDR2HA");
        return;
    }

    std::array<unsigned char, ha::DESC_FIXED_BYTES> head{};
    std::vector<unsigned char> dims;
    int n = 0;
    int ios = plat::IOS_OK;
    bool cut = false;
    if (plat::RecordFile* f = ha::recordFileOf(unit, ios)) {
        ios = f->beginRead();
        if (ios == plat::IOS_OK) ios = f->get(head.data(), head.size());
        if (ios == plat::IOS_OK) {
            n = ha::loadInt(head.data() + 80);
            // The count is clamped to 0 to maxDims before reading; for example, n 3 with maxDims 2
            // reads 2 sizes and then fails "E 3 110" below.
            const int k = std::max(0, std::min(n, maxDims));
            dims.resize(4 * static_cast<std::size_t>(k));
            ios = f->get(dims.data(), dims.size());
        }
        if (ios == plat::IOS_OK) ios = f->endRead();
        // Taken whatever the status; it is only used at end of file, to add the damaged-file line.
        cut = f->endedInsideRecord();
    }
    if (ios == plat::IOS_EOF) {
        QVTO2("\\n  ** END OF FILE reached during", "\\n    a read statement from unit number %i.", " ", " ", unit, 0,
              err);
        if (passOn(err, "RDR2HA")) return;
        if (cut) {
            ha::damagedFileLine(unit, "RDR2HA", err);
            if (isErr(err)) return;
        }
        raise(err, "E--END OF FILE DURING READ", "RDR2HA");
        return;
    }
    if (ios != plat::IOS_OK) {
        ha::readError("\\n  ** ERROR during read from unit number %i.", unit, ios, "RDR2HA", err);
        return;
    }

    const ChView code(reinterpret_cast<const char*>(head.data()) + 4, 2);
    const ChView method(reinterpret_cast<const char*>(head.data()) + 6, 4);
    // The outputs are stored before the checks below, so the caller gets the record's values even
    // when a check fails.
    dataType = code;
    storage = method;
    longName = ChView(reinterpret_cast<const char*>(head.data()) + 10, ha::LONG_NAME_LENGTH);
    ndim = n;
    const std::size_t k = dims.size() / 4;
    for (std::size_t i = 0; i < k; ++i) sizes[i] = ha::loadInt(dims.data() + 4 * i);
    // Gives 0 for any dimension that was not read, so the matrix checks below never index past the
    // sizes stored.
    auto size = [&](std::size_t i) { return i < k ? sizes[i] : 0; };

    // n must lie in 1 to maxDims and the first 4 bytes must equal BLANK_CODE; only the first
    // failure is traced.
    TSTLEI(1, n, "E 3 105", err);
    if (!isErr(err)) TSTLEI(n, maxDims, "E 3 110", err);
    if (!isErr(err)) TSTEQC(ChView(reinterpret_cast<const char*>(head.data()), 4), ha::BLANK_CODE, "E 3 120", err);
    if (isErr(err)) {
        PERETM("RDR2HA", err);
        return;
    }

    const bool full = method.sv() == ha::STORAGE_FULL.sv();
    const DataType type = dataTypeOf(code);
    // Matrix types need full storage and exactly 2 dimensions. The first size must be 0 or more,
    // and the second size must be at least 1 for strings and at least 0 for other matrices.
    if (isMatrix(type)) {
        if (!full) {
            raise(err, "E-UNEXPECTED STORAGE METHOD", "RDR2HA");
            return;
        }
        const bool chars = type == DataType::Strings;
        TSTEQI(n, 2, chars ? ChView("E 3 230") : ChView("E 3 330"), err);
        if (!isErr(err)) TSTLEI(0, size(0), chars ? ChView("E 3 240") : ChView("E 3 340"), err);
        if (!isErr(err)) TSTLEI(chars ? 1 : 0, size(1), chars ? ChView("E 3 250") : ChView("E 3 350"), err);
        if (isErr(err)) PERETM("RDR2HA", err);
    } else if (isSevenD(type)) {
        if (!full) raise(err, "E-UNEXPECTED STORAGE METHOD", "RDR2HA");
    } else {
        raise(err, "E-UNEXPECTED DATA TYPE", "RDR2HA");
    }
}

void CKHLN(ChView header, ChView longNameGiven, ChRef longName, ChRef err) {
    // Prints the required length and then the length found; it yields false once err is passed on.
    auto lengthMessage = [&](ChView what, int exact, ChView tail, ChView s2, int length) {
        QVTO1(what, " characters,", exact, err);
        if (passOn(err, "CKHLN")) return false;
        QVTO2("  but, in one call to subroutine '%t', the", tail, "CKHLN", s2, length, 0, err);
        return !passOn(err, "CKHLN");
    };

    if (header.size() != ha::HEADER_LENGTH) {
        if (!lengthMessage("\\n Headers on Header Array files must have exactly %i%s", ha::HEADER_LENGTH,
                           "\\n   header '%t' has %i characters.", header, static_cast<int>(header.size())))
            return;
        raise(err, "E-UNEXPECTED HEADER LENGTH", "CKHLN");
        return;
    }
    if (header.blank()) {
        QVTO1("  ** ERROR in subroutine '%t'.", "CKHLN", 0, err);
        if (passOn(err, "CKHLN")) return;
        QVTO1("   When called in that subroutine, the variable HEADER%s\\n", "    contained only blank characters.", 0,
              err);
        if (passOn(err, "CKHLN")) return;
        QVTO("   This is not a valid header.", err);
        if (passOn(err, "CKHLN")) return;
        raise(err, "E-INVALID HEADER", "CKHLN");
        return;
    }
    // The output field itself must be 70 wide; this is checked before anything is stored.
    if (longName.size() != ha::LONG_NAME_LENGTH) {
        if (!lengthMessage("\\n Long names on Header Array files must have exactly %i%s", ha::LONG_NAME_LENGTH,
                           "\\n   long name NDNAME has %i characters.", " ", static_cast<int>(longName.size())))
            return;
        raise(err, "E-UNEXPECTED LONG NAME LENGTH", "CKHLN");
        return;
    }

    // The message below shows longName after this assignment, which is what was stored.
    longName = longNameGiven;
    if (longNameGiven.size() > ha::LONG_NAME_LENGTH) {
        // Clamped so that the length fits the int shown in the message.
        const int given = static_cast<int>(std::min<std::size_t>(longNameGiven.size(), INT32_MAX));
        if (!lengthMessage("\\n Long names on Header Array files must have exactly %i%s", ha::LONG_NAME_LENGTH,
                           "\\n   long name has %i characters.", " ", given))
            return;
        QVTO1(" It has been truncated to:\\n   '%t'.", longName, 0, err);
        if (passOn(err, "CKHLN")) return;
        int one = 1;
        QVWCNT("in", one);
        // Only a warning: the shortened name stays in longName.
        err = "W-Long name truncated";
    }
}

}  // namespace zv
