#include "runctl/fileopen.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/filenames.h"
#include "runctl/filewords.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/logfile.h"
#include "runctl/runstate.h"
#include "runctl/textutil.h"

namespace zv {

namespace {

// Names typed by the user or given to OPSFL pass through a buffer of this size.
constexpr std::size_t NAME_BUFFER = 200;

// The reader of creation information, set by the layer that knows the file
// forms (the program installs it at its start, as it installs the console).
CreationReader creationReader = nullptr;

// The type word as the creation-information reader knows it.
ChView typeWord(FileType t) {
    switch (t) {
        case FileType::Header:
            return "header";
        case FileType::Unformatted:
            return "unformatted";
        default:
            return "formatted";
    }
}

void countWarning() {
    int one = 1;
    QVWCNT("in", one);
}

// An existing file whose creation information could not be read counts as
// not opened.
void creationWarning(FileType type, bool& opened, ChRef err) {
    err = "W-Problem reading Creation Information";
    countWarning();
    opened = false;
    QVTO1("\\n  \\%\\% WARNING. Problem in reading the %s.", "Creation Information from this file.", 0, err);
    if (passOn(err, "OPSFPN")) return;
    if (type == FileType::Header) {
        QVTO("    (Is this file really a Header Array file?)", err);
        if (passOn(err, "OPSFPN")) return;
    }
    QVTO(" Despite that, continue executing the program.", err);
    passOn(err, "OPSFPN");
}

}  // namespace

void setCreationReader(CreationReader reader) { creationReader = reader; }

void OPSFPN(int unit, ChView name, ChView status, ChView type, int reclAsked, int& reclUsed, bool& opened,
            ChRef err) {
    opened = false;
    const FileStatus st = fileStatusOf(status);
    const FileType ty = fileTypeOf(type);
    if (st == FileStatus::Bad || ty == FileType::Bad) {
        raise(err, "E-UNEXPECTED STATUS OR TYPE", "OPSFPN");
        return;
    }
    if (ty == FileType::Print && (st == FileStatus::Old || st == FileStatus::Wro)) {
        raise(err, "E--PRINT FILES CANNOT BE OLD FILES", "OPSFPN");
        return;
    }

    const bool formatted = ty == FileType::Formatted || ty == FileType::Print;
    OPSEQ(unit, name, status, formatted ? ChView("formatted") : ChView("unformatted"), reclAsked, reclUsed, opened,
          err);
    if (passOn(err, "OPSFPN")) return;

    if (!opened) {
        QVTO1("\\n **UNABLE TO OPEN FILE \\b'%t'.", name, 0, err);
        if (passOn(err, "OPSFPN")) return;
        QVTO2("\\n This may be because this file does not exist, or", "\\n  because this is not a legal file name, or\\n%s",
              "   for one of several other reasons.", " ", 0, 0, err);
        passOn(err, "OPSFPN");
        return;
    }

    bool echoFile = false, echoCreation = false;
    QVEFO(echoFile, err);
    if (passOn(err, "OPSFPN")) return;
    QVECI(echoCreation, err);
    if (passOn(err, "OPSFPN")) return;

    switch (st) {
        case FileStatus::New:
        case FileStatus::Nwk:
            if (echoFile) {
                QVIEFN(0, unit, "Opened new file", err);
                passOn(err, "OPSFPN");
            }
            return;
        case FileStatus::Old:
            if (echoFile) {
                QVIEFN(0, unit, "Opened existing file", err);
                if (passOn(err, "OPSFPN")) return;
            }
            if (creationReader == nullptr) {
                opened = false;
                raiseInternal(err, "E-No reader of creation information installed", "OPSFPN");
                return;
            }
            creationReader(unit, typeWord(ty), echoFile && echoCreation, 0, err);
            if (isErr(err)) {
                creationWarning(ty, opened, err);
                if (isErr(err)) return;
            }
            break;
        case FileStatus::Wro:
            if (echoFile) {
                QVIEFN(0, unit, "Opened, for writing, file", err);
                if (passOn(err, "OPSFPN")) return;
            }
            break;
        case FileStatus::Bad:
            return;
    }
    if (ty == FileType::Header) {
        QVREW(unit, err);
        passOn(err, "OPSFPN");
    }
}

void OPFLPN(int unit, ChView name, ChView status, ChView type, bool& opened, ChRef err) {
    // The name ends at its first illegal character, so that the file
    // system, the echo and the notes all see the same name.  A name without
    // a legal first character keeps that character for the report of the
    // failed open.
    ErrText local;
    const int n = FNLEGL(name, int(name.size()), local);
    const ChView used = name.sub(0, std::size_t(std::max(n, 1)));
    int reclUsed = 0;
    OPSFPN(unit, used, status, type, 0, reclUsed, opened, err);
    passOn(err, "OPFLPN");
}

void OPFILE(int unit, ChView status, ChView type, ChRef name, bool& opened, ChRef err) {
    int reclUsed = 0;
    int length = 0;
    OPSFL(unit, false, " ", status, type, false, " ", false, " ", 0, reclUsed, name, length, false, opened, err);
    passOn(err, "OPFILE");
}

void QVDFNM(bool& again, ChRef err) {
    bool recovery = false;
    QVREC(recovery, err);
    if (passOn(err, "QVDFNM")) return;
    if (!recovery) {
        raise(err, NONRECOVERY_INPUT_ERROR, "QVDFNM");
        return;
    }
    QVTO("\\n Do you wish to enter a different file name?    [Y/n]", err);
    if (passOn(err, "QVDFNM")) return;
    Chars<1> answer;
    ANSCK(answer, " yn", err);
    if (passOn(err, "QVDFNM")) return;
    again = answer[0] != 'n';
    if (!again) {
        QVTO("  (Not attempting again to open the file.)", err);
        passOn(err, "QVDFNM");
    }
}

void OPSFL(int unit, bool nameGiven, ChView givenName, ChView status, ChView type, bool useSuffix, ChView suffix,
           bool offerDefault, ChView defaultName, int reclAsked, int& reclUsed, ChRef name, int& nameLength,
           bool essential, bool& opened, ChRef err) {
    name.fill();
    nameLength = 1;
    opened = false;
    bool offer = offerDefault;
    const std::size_t declared = name.size();

    // The suffix up to its first illegal character.
    std::size_t s = 0;
    if (useSuffix) {
        s = std::size_t(FNLEGL(suffix, int(suffix.size()), err));
        if (s == 0) {
            raiseInternal(err, "E-Invalid SUFFIX", "OPSFL");
            return;
        }
        if (!suffix.sub(s).blank()) {
            QVTO2("\\n (\\%\\%WARNING. Suffix '%t' has been truncated ", "to '%t'.)", suffix, suffix.sub(0, s), 0, 0,
                  err);
            if (passOn(err, "OPSFL")) return;
            QVTO1("  (This occurred in subroutine '%t'.)", "OPSFL", 0, err);
            if (passOn(err, "OPSFL")) return;
            countWarning();
            err = "W-Suffix has been truncated";
        }
    }
    const ChView cutSuffix = suffix.sub(0, s);

    Chars<NAME_BUFFER> buffer;
    bool defaultUsed = false;
    for (;;) {
        bool answered = true;  // false: a typed name was refused before any open
        if (nameGiven) {
            const std::size_t n = std::size_t(std::max(1, FNLEGL(givenName, int(givenName.size()), err)));
            if (n > NAME_BUFFER) {
                raiseInternal(err, "E-NAMEXS too short", "OPSFL");
                return;
            }
            buffer = givenName.sub(0, n);
        } else {
            if (useSuffix) {
                QVTO("\\n Input the full name (excluding suffix) of this file.", err);
                if (passOn(err, "OPSFL")) return;
                QVTO2("  (The suffix '%s' will be ", "appended automatically to your input.)", cutSuffix, " ", 0, 0,
                      err);
                if (passOn(err, "OPSFL")) return;
            } else {
                QVTO("\\n Input the full name (INCLUDING suffix) of this file.", err);
                if (passOn(err, "OPSFL")) return;
            }
            std::size_t d = 0;
            if (offer) {
                d = std::size_t(FNLEGL(defaultName, int(defaultName.size()), err));
                if (d == 0) {
                    raiseInternal(err, "E-Unexpected DEFNM", "OPSFL");
                    return;
                }
                if (useSuffix && s + d > declared) {
                    raiseInternal(err, "E-DEFNM plus SUFFIX too long", "OPSFL");
                    return;
                }
                QVTO1("   Enter a CARRIAGE-RETURN to use the name \\b   '%t'.", defaultName.sub(0, d), 0, err);
                if (passOn(err, "OPSFL")) return;
            }

            QVINCS(buffer, err);
            if (passOn(err, "OPSFL")) return;
            if (offer && buffer.blank()) {
                buffer = defaultName.sub(0, d);
                defaultUsed = true;
            } else if (!offer && buffer[0] == ' ') {
                QVTO(" Filenames should not begin with a blank character.", err);
                if (passOn(err, "OPSFL")) return;
                answered = false;
            }
        }

        if (answered) {
            // The full name.
            const std::size_t b = std::size_t(FNLEGL(buffer, int(NAME_BUFFER), err));
            if (!useSuffix) {
                const std::size_t n = std::max<std::size_t>(1, b);
                if (nameGiven && n > declared) {
                    raiseInternal(err, "E-NAME too long", "OPSFL");
                    return;
                }
                nameLength = int(nameGiven ? n : std::min(n, declared));
                name = buffer.sub(0, std::size_t(nameLength));
            } else if (!nameGiven) {
                if (declared < s + 1) {
                    name = cutSuffix;
                    nameLength = int(s);
                } else {
                    const std::size_t k = std::min(b, declared - s);
                    name = buffer.sub(0, k);
                    name.sub(k).assign(cutSuffix);
                    nameLength = int(k + s);
                }
            } else {
                if (b + s > declared) {
                    raiseInternal(err, "E-NAME plus SUFFIX too long", "OPSFL");
                    return;
                }
                name = buffer.sub(0, b);
                name.sub(b).assign(cutSuffix);
                nameLength = int(b + s);
            }

            if (nameLength < 1) {
                raiseInternal(err, "E-Invalid LUSNAM", "OPSFL");
                return;
            }
            const int legal = FNLEGL(name, int(declared), err);
            if (!(legal == nameLength || (legal == 0 && nameLength == 1))) {
                raiseInternal(err, "E-Unexpected NLFNAM value", "OPSFL");
                return;
            }

            OPSFPN(unit, name.sub(0, std::size_t(nameLength)), status, type, reclAsked, reclUsed, opened, err);
            if (passOn(err, "OPSFL")) return;
            if (opened) return;
        }

        if (essential) {
            raise(err, "E-Unable to open an essential file", "OPSFL");
            return;
        }
        bool recovery = false;
        QVREC(recovery, err);
        if (passOn(err, "OPSFL")) return;
        if (!recovery) {
            raise(err, NONRECOVERY_INPUT_ERROR, "OPSFL");
            return;
        }
        if (nameGiven) return;
        bool again = false;
        QVDFNM(again, err);
        if (passOn(err, "OPSFL")) return;
        if (!again) return;
        if (defaultUsed) offer = false;
        // A file whose creation information could not be read is still
        // connected to the unit: that connection ends before the next try.
        if (plat::isConnected(unit)) {
            CLFILE(unit, "keep", err);
            if (passOn(err, "OPSFL")) return;
        }
    }
}

}  // namespace zv
