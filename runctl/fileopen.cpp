#include "runctl/fileopen.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/iostat.h"
#include "platform/units.h"
#include "runctl/errtext.h"
#include "runctl/fileops.h"
#include "runctl/filenames.h"
#include "runctl/filewords.h"
#include "runctl/formatter.h"
#include "runctl/lineinput.h"
#include "runctl/logfile.h"
#include "runctl/runstate.h"

namespace zv {

namespace {

// Names typed by the user pass through a buffer of this size.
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

// The explanation that follows every open that failed.
void notOpenedLines(ChView name, ChRef err) {
    QVTO1("\\n **UNABLE TO OPEN FILE \\b'%t'.", name, 0, err);
    if (isErr(err)) return;
    QVTO2("\\n This may be because this file does not exist, or", "\\n  because this is not a legal file name, or\\n%s",
          "   for one of several other reasons.", " ", 0, 0, err);
}

// How OPSFL finds the name: asked for, with a default on offer; an
// essential file must open.
struct NameRule {
    bool offerDefault;
    ChView defaultName;
    bool essential;
};

// How the file of that name is opened (OPSFPN's arguments), and whether it
// was.
struct Opening {
    int unit;
    ChView status, type;
    int reclAsked;
    int& reclUsed;
    bool& opened;
};

// OPSFL's name dialogue: the caller's arguments and what its steps find
// out.  Every step returns false when the dialogue ends there (an error, or
// nothing more to do); the error text then holds why.
class NameDialogue {
public:
    NameDialogue(const NameRule& rule, const Opening& opening, ChRef name, int& nameLength, ChRef err)
        : rule_(rule), opening_(opening), offer_(rule.offerDefault), name_(name), nameLength_(nameLength), err_(err),
          declared_(name.size()) {}

    void run() {
        name_.fill();
        nameLength_ = 1;
        opening_.opened = false;
        for (;;) {
            bool answered = true;  // false: a typed name was refused before any open
            if (!askForName()) return;
            if (!readAnswer(answered)) return;
            if (answered) {
                buildFullName();
                if (!open()) return;
                if (opening_.opened) return;
            }
            if (!mayTryAgain()) return;
        }
    }

private:
    // The prompt, with the default on offer.
    bool askForName() {
        QVTO("\\n Input the full name (INCLUDING suffix) of this file.", err_);
        if (passOn(err_, "OPSFL")) return false;
        defaultLength_ = 0;
        if (!offer_) return true;
        defaultLength_ = std::size_t(FNLEGL(rule_.defaultName, int(rule_.defaultName.size()), err_));
        if (defaultLength_ == 0) {
            raiseInternal(err_, "E-Unexpected DEFNM", "OPSFL");
            return false;
        }
        QVTO1("   Enter a CARRIAGE-RETURN to use the name \\b   '%t'.", rule_.defaultName.sub(0, defaultLength_), 0,
              err_);
        return !passOn(err_, "OPSFL");
    }

    // An empty answer takes the default on offer; without one, an answer
    // that begins with a blank is refused.
    bool readAnswer(bool& answered) {
        defaultTaken_ = false;
        QVINCS(buffer_, cut_, err_);
        if (passOn(err_, "OPSFL")) return false;
        if (offer_ && buffer_.blank()) {
            buffer_ = rule_.defaultName.sub(0, defaultLength_);
            defaultUsed_ = defaultTaken_ = true;
        } else if (!offer_ && buffer_[0] == ' ') {
            QVTO(" Filenames should not begin with a blank character.", err_);
            if (passOn(err_, "OPSFL")) return false;
            answered = false;
        }
        return true;
    }

    // NAME and its length from the buffer.  A name is never used cut short,
    // since the part could name another file: one with a character that no
    // file name may hold goes whole to the opener, which refuses it, and one
    // that the answer or NAME would cut is refused here.
    void buildFullName() {
        const std::size_t b = std::size_t(FNLEGL(buffer_, int(NAME_BUFFER), err_));
        tooLong_ = (cut_ && !defaultTaken_) || b > declared_;
        refused_ = tooLong_ || illegalNameCharAt(buffer_) >= 0;
        if (refused_) {
            wholeName_ = buffer_.view().trimmed().str();
            name_ = ChView(wholeName_);
            nameLength_ = int(std::min(wholeName_.size(), declared_));
            return;
        }
        nameLength_ = int(std::max<std::size_t>(1, b));
        name_ = buffer_.sub(0, std::size_t(nameLength_));
    }

    bool open() {
        if (tooLong_) {
            refuseOpen(ChView(wholeName_), cut_ && !defaultTaken_ ? plat::IOS_NAME_CUT : plat::IOS_NAME_TOO_LONG, err_);
            opening_.opened = false;
            return !passOn(err_, "OPSFL");
        }
        const ChView name = refused_ ? ChView(wholeName_) : name_.sub(0, std::size_t(nameLength_));
        OPSFPN(opening_.unit, name, opening_.status, opening_.type, opening_.reclAsked, opening_.reclUsed,
               opening_.opened, err_);
        return !passOn(err_, "OPSFL");
    }

    // After a failed open: an essential file and non-recovery mode end the
    // dialogue with an error; otherwise the user decides.
    bool mayTryAgain() {
        if (rule_.essential) {
            raise(err_, "E-Unable to open an essential file", "OPSFL");
            return false;
        }
        bool recovery = false;
        QVREC(recovery, err_);
        if (passOn(err_, "OPSFL")) return false;
        if (!recovery) {
            raise(err_, NONRECOVERY_INPUT_ERROR, "OPSFL");
            return false;
        }
        bool again = false;
        QVDFNM(again, err_);
        if (passOn(err_, "OPSFL")) return false;
        if (!again) return false;
        if (defaultUsed_) offer_ = false;
        // A file whose creation information could not be read is still
        // connected to the unit: that connection ends before the next try.
        if (plat::isConnected(opening_.unit)) {
            CLFILE(opening_.unit, "keep", err_);
            if (passOn(err_, "OPSFL")) return false;
        }
        return true;
    }

    const NameRule rule_;
    const Opening opening_;
    bool offer_;  // the default is on offer; a default tried once is not offered again
    ChRef name_;
    int& nameLength_;
    ChRef err_;

    const std::size_t declared_;  // NAME's length
    std::size_t defaultLength_ = 0;
    Chars<NAME_BUFFER> buffer_;
    bool defaultUsed_ = false;
    bool cut_ = false;           // the answer went on past what an answer is read in
    bool defaultTaken_ = false;  // this answer is the default on offer
    bool tooLong_ = false;       // the name would be used cut short
    bool refused_ = false;   // the name holds a character no file name may hold, or is too long
    std::string wholeName_;  // such a name as given, for the opener's refusal
};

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
        notOpenedLines(name, err);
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

void refuseOpen(ChView name, int iostat, ChRef err) {
    reportOpenStatus(iostat, err);
    if (isErr(err)) return;
    notOpenedLines(name, err);
}

void OPFLPN(int unit, ChView name, ChView status, ChView type, bool& opened, ChRef err) {
    // The whole name goes to the opener, which refuses it when it holds a
    // character no file name may hold; the report of the failure then shows
    // it as given.  A blank name keeps one blank for that report.
    const ChView used = name.sub(0, std::max<std::size_t>(name.trimmedSize(), 1));
    int reclUsed = 0;
    OPSFPN(unit, used, status, type, 0, reclUsed, opened, err);
    passOn(err, "OPFLPN");
}

void OPFILE(int unit, ChView status, ChView type, ChRef name, bool& opened, ChRef err) {
    int reclUsed = 0;
    int length = 0;
    OPSFL(unit, status, type, false, " ", 0, reclUsed, name, length, false, opened, err);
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

void OPSFL(int unit, ChView status, ChView type, bool offerDefault, ChView defaultName, int reclAsked, int& reclUsed,
           ChRef name, int& nameLength, bool essential, bool& opened, ChRef err) {
    NameDialogue({offerDefault, defaultName, essential},
                 {unit, status, type, reclAsked, reclUsed, opened}, name, nameLength, err)
        .run();
}

}  // namespace zv
