#include "runctl/fileops.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/filesys.h"
#include "platform/iostat.h"
#include "platform/numedit.h"
#include "platform/recfile.h"
#include "platform/textfile.h"
#include "platform/units.h"
#include "runctl/constants.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/filenames.h"
#include "runctl/filewords.h"
#include "runctl/formatter.h"
#include "runctl/lineout.h"
#include "runctl/runstate.h"
#include "runctl/unitpool.h"

namespace zv {

namespace {

// One line to the terminal through the plain writer, which never fails and
// never enters the formatter: safe on the error path and at the end of run.
void termLine(std::string_view line) { QVTOL("t", 0, "x", ChView(line)); }

// "<text>" followed by the value right-aligned in 6 columns and "<tail>".
std::string withI6(std::string_view text, int value, std::string_view tail) {
    std::string s(text);
    s += plat::editInt(value, 6);
    s += tail;
    return s;
}

// Removes an existing file before a new one of that name is created on
// `unit`, with a note to the user.  Returns the I/O status of the test or the
// deletion.
int deleteExisting(int unit, const std::string& name, ChRef err) {
    plat::FileKind kind = plat::FileKind::None;
    int ios = plat::fileKind(name, kind);
    if (ios > 0) return ios;
    if (kind == plat::FileKind::None) {
        // A symbolic link to nothing goes as a link to a file does: the new
        // file takes its place, and is never made through it (wherever the
        // link points).
        bool link = false;
        ios = plat::isSymbolicLink(name, link);
        if (ios > 0 || !link) return ios;
    }
    // Only a file of data is replaced: a folder, a device or a pipe named by
    // mistake (or, for a run with the rights, /dev/null) must survive it.  The
    // open fails as for any other name that cannot be a new file.
    if (kind == plat::FileKind::Folder) return EISDIR;
    if (kind == plat::FileKind::Other) return plat::IOS_NOT_REGULAR;
    // A file that another unit of this run holds open is not ours to delete:
    // it stays as it is and the open is refused.  A connection of this very
    // unit to it ends first, as any new open of the unit ends it.
    const int holder = plat::unitOfFile(name);
    if (holder != 0 && holder != unit) {
        QVTO2("\\n  (File \\b'%s'\\b is in use on unit number %i of this run:",
              "\\n   it cannot be opened as a new file.)", ChView(name), " ", holder, 0, err);
        return plat::IOS_ALREADY_CONNECTED;
    }
    // Its close cannot lose anything that counts: the file goes next.
    if (holder == unit) plat::closeUnit(unit, false);
    ios = plat::deleteFile(name);
    if (ios > 0) return ios;
    QVTO1("\\n  (Existing file \\b'%s'\\b has been deleted.)", ChView(name), 0, err);
    return plat::IOS_OK;
}

// Makes the new file, exclusively: a name taken since deleteExisting made
// it free makes the open fail.  The run's output opens only with its
// identity held (takeRunOutput): when the hold cannot be taken, the output
// is refused as an open that fails, and the file just made goes (only while
// its name stands for it); the hold's status is the open's failure whatever
// that removal meets.
int createFile(int unit, const std::string& file, plat::Form form, int recl) {
    const int ios = plat::openUnit(unit, file, plat::Access::Create, form, recl);
    if (ios > 0) return ios;
    const int held = takeRunOutput(unit);
    if (held > 0) plat::closeUnit(unit, true);
    return held;
}

}  // namespace

void OPSEQN(int unit, ChView name, ChView status, ChView form, int reclAsked, int& reclUsed, bool& opened,
            bool quiet, ChRef err) {
    opened = false;
    const FileStatus st = fileStatusOf(status);
    const FileType ft = fileTypeOf(form);
    const bool formatted = ft == FileType::Formatted;
    if (st == FileStatus::Bad || (!formatted && ft != FileType::Unformatted)) {
        raise(err, "E-Unexpected STATUS or FORM", "OPSEQ");
        return;
    }

    // A name is used whole or not at all: one cut at a character that no
    // file name may hold could name, and replace, another file.
    const int bad = illegalNameCharAt(name);
    const int n = bad >= 0 ? 0 : FNLEGL(name, int(name.size()), err);

    // Record length of a formatted file, and the unit's width tag with it.
    // A name that is refused, or blank, goes straight to the failure
    // report: no record length is used and the tag stays as it is.
    reclUsed = 0;
    if (n > 0 && formatted && reclAsked >= 1) {
        int mxrecl = 0;
        QVBNF1("mxrecl", mxrecl, err);
        if (passOn(err, "OPSEQ")) return;
        reclUsed = std::max(80, std::min(reclAsked, mxrecl));
        // The pool gives the widest tag for a wider length.
        int u = unit;
        QVUNIT(ChView("w" + std::to_string(reclUsed)), u, err);
        if (passOn(err, "OPSEQ")) return;
    }

    int ios = bad >= 0 ? plat::nameCharacterStatus(name[std::size_t(bad)]) : plat::IOS_BAD_NAME;
    if (n > 0) {
        const std::string file(name.data(), std::size_t(n));
        const plat::Form pform = formatted ? plat::Form::Formatted : plat::Form::Unformatted;
        switch (st) {
            case FileStatus::Old:
                ios = plat::openUnit(unit, file, plat::Access::Read, pform, 0);
                break;
            case FileStatus::Wro:
                ios = plat::openUnit(unit, file, plat::Access::ReadWrite, pform, reclUsed);
                break;
            default:  // new, nwk
                ios = deleteExisting(unit, file, err);
                if (passOn(err, "OPSEQ")) return;
                if (ios <= 0) ios = createFile(unit, file, pform, reclUsed);
                break;
        }
    }

    if (ios <= 0) {
        if (st == FileStatus::Old || st == FileStatus::Wro) {
            QVREW(unit, err);
            if (passOn(err, "OPSEQ")) return;
        }
        opened = true;
        return;
    }

    if (!quiet) {
        reportOpenStatus(ios, err);
        passOn(err, "OPSEQ");
    }
}

void reportOpenStatus(int iostat, ChRef err) {
    QVTO1("     (IOSTAT value is %i.)", " ", iostat, err);
    if (isErr(err)) return;
    QVIOSM(iostat);
}

void OPSEQ(int unit, ChView name, ChView status, ChView form, int reclAsked, int& reclUsed, bool& opened,
           ChRef err) {
    OPSEQN(unit, name, status, form, reclAsked, reclUsed, opened, false, err);
    passOn(err, "OPSEQ");
}

bool writeOutUnit(int unit, ChRef err) {
    if (!plat::isConnected(unit)) return true;
    const int ios = plat::flushUnit(unit);
    if (ios <= 0) return true;
    ErrText local;
    QVWERR(unit, ios, local);
    std::string name;
    plat::inquireName(unit, name);
    termLine("  (Not all data could be written to file '" + name + "'.)");
    if (!isErr(err)) err = local;
    return false;
}

bool CLSEQ(int unit, ChView status, ChRef err) {
    bool ended = false;
    QVEND(ended);
    const bool quietEnd = ended || isErr(err);

    // The data still held must reach the file before anything else: a
    // failure is a failed write, not a failed rewind.  A file that is to be
    // deleted loses nothing when they cannot be written (a full disk), and
    // must still go: what could not be written is dropped without a report.
    if (closeStatusOf(status) == CloseStatus::Delete) {
        (void)plat::flushUnit(unit);
    } else if (!writeOutUnit(unit, err) && !quietEnd) {
        PERET("CLSEQ");
        return false;
    }
    QVREW(unit, err);
    if (isErr(err) && !quietEnd) {
        PERET("CLSEQ");
        return false;
    }
    const bool removed = CLFILE(unit, status, err);
    if (isErr(err) && !quietEnd) PERET("CLSEQ");
    return removed;
}

void closeKeepingError(int unit, ChView routine, ChRef err) {
    ErrText closing;
    CLSEQ(unit, "keep", closing);
    if (!isErr(err) && isErr(closing)) {
        err = closing;
        PERET(routine);
    }
}

bool CLFILE(int unit, ChView status, ChRef err) {
    const bool pending = isErr(err);

    const CloseStatus word = closeStatusOf(status);
    const bool remove = word == CloseStatus::Delete;
    if (word == CloseStatus::Bad) {
        if (!pending) {
            QVIERR(0, err);
            termLine(" Status must be lowercase 'keep' or 'delete'");
            raise(err, "E-Unexpected status", "CLFILE");
            return false;
        }
        termLine(" (In subroutine CLFILE,");
        termLine("  status set to 'keep' for file in fatal error situation.)");
    }

    bool removed = false;
    const int ios = plat::closeUnit(unit, remove, &removed);
    if (ios > 0 && !pending) {
        termLine("");
        termLine(withI6("   ** ERROR closing file attached to unit number ", unit, "."));
        termLine(withI6("      (IOSTAT value is ", ios, ".)"));
        QVIOSM(ios);
        raise(err, "E-Error closing unit", "CLFILE");
    }
    return removed;
}

void QVREW(int unit, ChRef err) {
    const int ios = plat::rewindUnit(unit);
    if (ios > 0 && !isErr(err)) {
        termLine("");
        termLine(withI6("   ** ERROR rewinding file attached to unit number ", unit, "."));
        termLine(withI6("      (IOSTAT value is ", ios, ".)"));
        QVIOSM(ios);
        raise(err, "E-ERROR REWINDING FILE", "QVREW");
    }
}

void QVBSP(int unit, int count, ChRef err) {
    for (int i = 0; i < count; ++i) {
        const int ios = plat::backspaceUnit(unit);
        if (ios <= 0) continue;
        QVTO2("\\n  ** ERROR backspacing file attached to unit number %i.", "\\n     (IOSTAT value is %i.)", " ",
              " ", unit, ios, err);
        if (passOn(err, "QVBSP")) return;
        QVIOSM(ios);
        raise(err, "E-ERROR backspacing file", "QVBSP");
        return;
    }
}

void ENDSEQ(int unit, ChView type, bool& done, ChRef err) {
    done = false;
    const FileType ft = fileTypeOf(type);
    const bool formatted = ft == FileType::Formatted;
    if (ft != FileType::Formatted && ft != FileType::Header && ft != FileType::Unformatted) {
        raise(err, "E-UNEXPECTED FILE TYPE", "ENDSEQ");
        return;
    }

    QVREW(unit, err);
    if (passOn(err, "ENDSEQ")) return;

    // One pass over the records to the end: the next write appends.
    std::uint64_t count = 0;
    int ios = plat::IOS_WRONG_FORM;
    if (formatted) {
        if (plat::TextFile* f = plat::textFile(unit)) ios = f->toEnd(count);
    } else {
        if (plat::RecordFile* f = plat::recordFile(unit)) ios = f->toEnd(count);
    }
    if (!plat::isConnected(unit)) ios = plat::IOS_NOT_CONNECTED;

    if (ios > 0) {
        QVTO2("\\n  **STOP since error during read from unit number %i.", "\\n     (IOSTAT value is %i.)", " ",
              " ", unit, ios, err);
        if (passOn(err, "ENDSEQ")) return;
        raise(err, "E-Read error", "ENDSEQ");
        return;
    }
    if (ios < 0) {
        QVTO("\\n Premature end-of-file on second pass", err);
        if (passOn(err, "ENDSEQ")) return;
        QVTO2("  (Unit number is %i, IOSTAT value is %i.)", "\\x", " ", " ", unit, ios, err);
        if (passOn(err, "ENDSEQ")) return;
        raise(err, "E-Premature EOF", "ENDSEQ");
        return;
    }
    done = true;
}

void QVWERR(int unit, int iostat, ChRef err) {
    // The report has its own error text: a failure to show it must not
    // replace the write error that the caller passes on.
    ErrText local;
    QVTO2("\\n  ** ERROR during write to unit number %i.", "\\n     (IOSTAT value is %i.) \\n%s\\n",
          " Is the disk full?", " ", unit, iostat, local);
    QVIOSM(iostat);
    err = "E-WRITE ERROR";
}

void QVIOSM(int iostat) {
    std::string text = plat::ioMessage(iostat);
    if (text.size() > 256) text.resize(256);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.empty()) return;
    termLine("");
    termLine("%% The I/O library's own error message is:");
    termLine(text);
    termLine("");
}

}  // namespace zv
