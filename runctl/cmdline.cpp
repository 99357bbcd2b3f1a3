#include "runctl/cmdline.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/filesys.h"
#include "platform/process.h"
#include "runctl/errtext.h"
#include "runctl/errtrace.h"
#include "runctl/formatter.h"
#include "runctl/numtext.h"
#include "runctl/textutil.h"

namespace zv {

namespace {
CommandLineBlock block;

constexpr std::size_t NAME_LENGTH = 256;
// Room for the three names with their keys and separating blanks.
constexpr std::size_t LINE_ROOM = 3 * (NAME_LENGTH + 6) + 64;
}  // namespace

CommandLineBlock& QVCLOP() { return block; }

namespace cmdline {
void reset() { block = CommandLineBlock{}; }
}  // namespace cmdline

void QVGTCL(ChRef text, ChRef /*err*/) {
    const std::string& a = plat::argumentText();
    std::size_t i = a.find_first_not_of(' ');
    text = i == std::string::npos ? ChView() : ChView(std::string_view(a).substr(i));
}

namespace {

constexpr ChView PCML = "QVPCML";

// The command line's keys and names, as QVPCML hands them back.
struct GivenKeys {
    bool& log;
    bool& lon;
    ChRef logName;
    bool& sti;
    ChRef stiName;
    bool& cmf;
    ChRef cmfName;
};

// The command line taken as pairs of a key and the file name after it.  The
// checks stop at the first bad pair, so no option is half applied.
class KeyReader {
public:
    KeyReader(ChView program, ChView line, GivenKeys given, ChRef err)
        : program_(program), line_(line), len_(static_cast<int>(line.size())), given_(given), err_(err) {}
    KeyReader(const KeyReader&) = delete;
    KeyReader& operator=(const KeyReader&) = delete;

    // False at the end of the line, or on a word that is no key (err set).
    bool nextKey() {
        bool found = false;
        int ws = 0, we = 0;
        QVGNWL(line_, pos_, found, ws, we, err_);
        if (passOn(err_, PCML) || !found) return false;
        word_ = line_.sub(at(ws - 1), at(we - ws + 1));
        TBTRCS(word_, "LOWER", err_);
        if (passOn(err_, PCML)) return false;
        pos_ = we + 1;
        key_ = word_.sv().substr(1, 3);
        if (word_[0] == '-' && (key_ == "log" || key_ == "lon" || key_ == "sti" || key_ == "cmf")) return true;
        QVTO2("\\n \\%\\% Unexpected word '%t' on the command line;", "\\n  expecting -log, -lon, -sti or -cmf.", word_,
              " ", 0, 0, err_);
        return refuse("E-Unexpected word on command line");
    }

    // The name keeps its case; it cannot hold a blank, as the next blank
    // ends it.
    bool nextName() {
        bool found = false;
        int ns = 0, ne = 0;
        if (pos_ <= len_) QVGNWL(line_, pos_, found, ns, ne, err_);
        if (passOn(err_, PCML)) return false;
        if (!found) {
            QVTO2("\\n \\%\\% Expected a file name to follow '%t' %s.", "\\x", word_, "on the command line", 0, 0,
                  err_);
            return refuse("E-File name missing on command line");
        }
        pos_ = ne + 1;
        name_ = line_.sub(at(ns - 1), at(ne - ns + 1));
        if (name_.size() <= NAME_LENGTH) return true;
        QVTO2("\\n \\%\\% The file name after '%t' is longer than %i characters.", "\\x", word_, " ",
              static_cast<int>(NAME_LENGTH), 0, err_);
        return refuse("E-File name too long on command line");
    }

    // A key may come once; "-log" and "-lon" exclude each other, as do
    // "-sti" and "-cmf".  The conflict is reported at the second of the two.
    bool storeName() {
        if (key_ == "sti") {
            if (given_.sti) return repeated();
            if (given_.cmf) return stiAndCmf();
            return store(given_.sti, given_.stiName);
        }
        if (key_ == "cmf") {
            if (given_.cmf) return repeated();
            if (given_.sti) return stiAndCmf();
            return takesCommandFile() && store(given_.cmf, given_.cmfName);
        }
        if (key_ == "log") {
            if (given_.log) return repeated();
            if (given_.lon) return logAndLon();
            return store(given_.log, given_.logName);
        }
        if (given_.log) return logAndLon();
        if (given_.lon) return repeated();
        return store(given_.lon, given_.logName);
    }

    bool atLineEnd() const { return pos_ > len_; }

    // A log named on the command line is for a run without a user, so the
    // answers must come from a file as well.
    void requireStoredInput() {
        if (!(given_.log || given_.lon) || given_.sti || given_.cmf) return;
        QVTO1("\\n \\%\\% Cannot have \"-log\" or \"-lon\" on the command\\n%s.",
              "   line without having \"-sti\" or \"-cmf\" also", 0, err_);
        refuse("E-log/lon without sti/cmf");
    }

    // The log opens as a new file before the Stored-input file is read, so
    // one file named for both would be gone before the run reads it: no file
    // may be named twice.  Names are compared whole, as the opener takes
    // them, and two names of one existing file are one file.
    void requireDistinctFiles() {
        struct Named {
            bool given;
            ChView key;
            ChView name;
        };
        const Named named[] = {{given_.log || given_.lon, given_.lon ? "lon" : "log", given_.logName},
                               {given_.sti, "sti", given_.stiName},
                               {given_.cmf, "cmf", given_.cmfName}};
        for (std::size_t i = 0; i < std::size(named); ++i) {
            for (std::size_t j = i + 1; j < std::size(named); ++j) {
                if (named[i].given && named[j].given && oneFile(named[i].name, named[j].name)) {
                    QVTOG("t", 0, "\\n \\%\\% \"-%t\" and \"-%t\" name the same file on the command line:",
                          "\\n   '%t'.", "\\x", named[i].key, named[j].key, named[i].name.trimmed(), 0, 0, 0.0f,
                          0.0f, err_);
                    refuse("E-One file named twice on command line");
                    return;
                }
            }
        }
    }

private:
    static std::size_t at(int k) { return static_cast<std::size_t>(k); }

    // The file the opener would open for each name, compared.
    static bool oneFile(ChView a, ChView b) {
        const std::string fa = a.trimmed().str(), fb = b.trimmed().str();
        return !fa.empty() && !fb.empty() && plat::oneFile(fa, fb);
    }

    bool store(bool& given, ChRef name) {
        given = true;
        name = name_;
        return true;
    }

    bool takesCommandFile() {
        const ChView p = program_.trimmed();
        if (p.sv() == "DORVEX" || p.sv() == "NIRPA" || p.sv() == "VEZIZE") return true;
        QVTO1("\\n \\%\\% \"-cmf\" cannot appear on the command line %s.", "with this program", 0, err_);
        return refuse("E-\"-cmf\" not allowed here on command line");
    }

    bool repeated() {
        QVTO1("\\n \\%\\% \"-%t\" appears twice on the command line.", word_.sub(1, 3), 0, err_);
        return refuse("E-Repeated key on command line");
    }
    bool logAndLon() {
        QVTO("\\n \\%\\% Both \"-log\" and \"-lon\" appear on the command line.", err_);
        return refuse("E-log and lon both on command line");
    }
    bool stiAndCmf() {
        QVTO("\\n \\%\\% Both \"-sti\" and \"-cmf\" appear on the command line.", err_);
        return refuse("E-sti and cmf both on command line");
    }

    // After a refusal's message: the error of writing it, if any, else the
    // refusal's own error text.  False either way.
    bool refuse(ChView text) {
        if (!passOn(err_, PCML)) raise(err_, text, PCML);
        return false;
    }

    const ChView program_;
    const ChView line_;
    const int len_;
    GivenKeys given_;
    ChRef err_;
    int pos_ = 1;
    Chars<NAME_LENGTH> word_;
    std::string_view key_;
    ChView name_;
};

}  // namespace

void QVPCML(ChView program, bool& logGiven, bool& lonGiven, ChRef logName, bool& stiGiven, ChRef stiName,
            bool& cmfGiven, ChRef cmfName, ChRef err) {
    logGiven = lonGiven = stiGiven = cmfGiven = false;
    logName.fill();
    stiName.fill();
    cmfName.fill();

    // The whole command line is kept: never cut a name silently.
    Text line(std::max(LINE_ROOM, plat::argumentText().size()));
    QVGTCL(line, err);
    if (line.view().blank()) return;

    KeyReader keys(program, line, {logGiven, lonGiven, logName, stiGiven, stiName, cmfGiven, cmfName}, err);
    while (keys.nextKey()) {
        if (!keys.nextName() || !keys.storeName()) return;
        if (keys.atLineEnd()) break;
    }
    if (!isErr(err)) keys.requireStoredInput();
    if (!isErr(err)) keys.requireDistinctFiles();
}

}  // namespace zv
