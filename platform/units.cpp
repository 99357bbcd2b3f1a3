/*
 * Keeps one process-wide map from unit numbers to connections, each owning either a RecordFile for
 * unformatted files or a TextFile for formatted ones, along with the name as given and the
 * identity of the file actually opened. openUnit refuses a file already connected to another unit,
 * closes whatever the unit held, then opens the file and stores the new connection. The other
 * functions look the unit up and pass the call to whichever file object it holds. A close always
 * erases the entry, whatever status it returns.
 */
#include "platform/units.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/filesys.h"
#include "platform/iostat.h"
#include "platform/recfile.h"
#include "platform/textfile.h"

namespace zv::plat {

namespace {

// Once stored by openUnit, exactly one of text and rec is set; the dispatching functions below
// rely on this, taking "no rec" to mean "text".
struct Connection {
    std::string name;  // as given when opened
    FileId id;
    Form form = Form::Formatted;
    int recl = 0;
    std::unique_ptr<TextFile> text;
    std::unique_ptr<RecordFile> rec;

    // removed is cleared first, so it reads false when nothing was deleted, including a connection
    // that holds neither file.
    int close(bool remove, bool* removed = nullptr) {
        if (removed) *removed = false;
        if (rec) return rec->close(remove, removed);
        if (text) return text->close(remove, removed);
        return IOS_OK;
    }
    // Only a text file can give a hold; a record file is closed with status keep and hold is left
    // as it was.
    int close(FileHold& hold) { return text ? text->close(hold) : close(false); }
};

// The table of connected units.
std::map<int, Connection>& table() {
    // A function-local static, so the map is built on first use rather than during static
    // initialization.
    static std::map<int, Connection> units;
    return units;
}

Connection* find(int unit) {
    auto it = table().find(unit);
    return it == table().end() ? nullptr : &it->second;
}

}  // namespace

int openUnit(int unit, const std::string& name, Access access, Form form, int recl) {
    if (name.empty()) return IOS_BAD_NAME;
    // Two buffered connections to one file would spoil each other's data.
    int other = unitOfFile(name);
    // unitOfFile compares file identities, so a different name for the same file is refused too;
    // reopening a file on its own unit passes.
    if (other != 0 && other != unit) return IOS_ALREADY_CONNECTED;
    int status = closeUnit(unit, false);
    (void)status;  // the old connection is gone whatever its close reported

    Connection c;
    c.name = name;
    c.form = form;
    // The limit is kept only for formatted files, and a negative recl becomes 0, which writeLine
    // takes as no limit.
    c.recl = form == Form::Formatted ? std::max(recl, 0) : 0;
    int s;
    if (form == Form::Unformatted) {
        c.rec = std::make_unique<RecordFile>();
        s = c.rec->open(name, access);
    } else {
        c.text = std::make_unique<TextFile>();
        s = c.text->open(name, access);
    }
    // On failure the unit is left unconnected, because its old connection was already closed
    // above.
    if (s != IOS_OK) return s;
    // The file opened, not what its name may stand for a moment later.
    c.id = c.rec ? c.rec->identity() : c.text->identity();
    table().insert_or_assign(unit, std::move(c));
    return IOS_OK;
}

int closeUnit(int unit, bool remove, bool* removed) {
    if (removed) *removed = false;
    auto it = table().find(unit);
    if (it == table().end()) return IOS_OK;
    int s = it->second.close(remove, removed);
    // The entry goes even when the close failed, so a failed close still disconnects the unit.
    table().erase(it);
    return s;
}

int closeUnit(int unit, FileHold& hold) {
    auto it = table().find(unit);
    if (it == table().end()) return IOS_OK;
    int s = it->second.close(hold);
    table().erase(it);
    return s;
}

bool isConnected(int unit) { return find(unit) != nullptr; }

int rewindUnit(int unit) {
    Connection* c = find(unit);
    if (!c) return IOS_NOT_CONNECTED;
    return c->rec ? c->rec->rewind() : c->text->rewind();
}

int backspaceUnit(int unit) {
    Connection* c = find(unit);
    if (!c) return IOS_NOT_CONNECTED;
    return c->rec ? c->rec->backspace() : c->text->backspace();
}

int inquireName(int unit, std::string& name) {
    Connection* c = find(unit);
    if (!c) {
        name.clear();
        return IOS_NOT_CONNECTED;
    }
    name = c->name;
    return IOS_OK;
}

int unitOfFile(const std::string& name) {
    // An empty table answers 0 without looking up the name's identity.
    if (name.empty() || table().empty()) return 0;
    FileId id = fileId(name);
    for (const auto& [unit, c] : table()) {
        if (sameFile(c.id, id)) return unit;
    }
    return 0;
}

int unitFileId(int unit, FileId& id) {
    const Connection* c = find(unit);
    if (!c) return IOS_NOT_CONNECTED;
    id = c->id;
    return IOS_OK;
}

int holdUnit(int unit, FileHold& hold) {
    const Connection* c = find(unit);
    if (!c) return IOS_NOT_CONNECTED;
    return c->rec ? c->rec->hold(hold) : c->text->hold(hold);
}

int writeLine(int unit, std::string_view line) {
    Connection* c = find(unit);
    if (!c) return IOS_NOT_CONNECTED;
    if (!c->text) return IOS_WRONG_FORM;
    // With recl 80, a line of 80 characters is written and one of 81 is refused; the CR LF that
    // TextFile adds is not counted.
    if (c->recl > 0 && line.size() > static_cast<std::size_t>(c->recl)) return IOS_LINE_TOO_LONG;
    return c->text->writeLine(line);
}

int readLine(int unit, std::string& line) {
    Connection* c = find(unit);
    if (!c) return IOS_NOT_CONNECTED;
    if (!c->text) return IOS_WRONG_FORM;
    return c->text->readLine(line);
}

RecordFile* recordFile(int unit) {
    Connection* c = find(unit);
    return c ? c->rec.get() : nullptr;
}

TextFile* textFile(int unit) {
    Connection* c = find(unit);
    return c ? c->text.get() : nullptr;
}

int cutUnit(int unit, std::uint64_t size) {
    Connection* c = find(unit);
    if (!c) return IOS_NOT_CONNECTED;
    if (!c->text) return IOS_WRONG_FORM;
    return c->text->cut(size);
}

int flushUnit(int unit) {
    Connection* c = find(unit);
    if (!c) return IOS_NOT_CONNECTED;
    return c->rec ? c->rec->flush() : c->text->flush();
}

std::vector<int> connectedUnits() {
    std::vector<int> units;
    for (const auto& entry : table()) units.push_back(entry.first);
    return units;
}

std::vector<CloseFailure> closeAllUnits(const std::vector<int>& kept) {
    std::vector<CloseFailure> failed;
    auto& units = table();
    for (auto it = units.begin(); it != units.end();) {
        // Each unit is looked up in kept by a linear search.
        if (std::find(kept.begin(), kept.end(), it->first) != kept.end()) {
            ++it;
            continue;
        }
        const int s = it->second.close(false);
        // Only positive statuses count as failures; erase hands back the next entry, so the loop
        // goes on past a failed close.
        if (s > 0) failed.push_back({it->second.name, s});
        it = units.erase(it);
    }
    return failed;
}

}  // namespace zv::plat
