#include "platform/journal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tagvane {

uint64_t journalHash(const void *data, size_t n, uint64_t hash) {
    const auto *p = static_cast<const unsigned char *>(data);
    for (size_t i = 0; i < n; ++i) {
        hash ^= p[i];
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

namespace {

// "TVJ1" and a format number, the first field of every record.
constexpr uint64_t Magic = 0x00000001'314A5654ULL;
constexpr size_t HeaderFields = 15;
constexpr size_t HeaderBytes = HeaderFields * 8;
constexpr size_t Block = 1 << 20;
// Old bytes up to this size are also kept in memory, for a quick rollback.
constexpr uint64_t MemoryLimit = 16u << 20;
// Names of journal files inside the journal folder.
const std::string Prefix = "journal-";

void putU64(std::string &out, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint64_t getU64(const unsigned char *p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

std::string headerOf(const JournalRecord &r) {
    std::string out;
    for (uint64_t v : {Magic, static_cast<uint64_t>(r.kind), r.device, r.inode, r.oldSize, r.newSize, r.offset,
                       r.oldLength, r.newLength, r.newHash, uint64_t{r.hasNewHash}, r.otherDevice, r.otherInode,
                       uint64_t{r.path.size()}, uint64_t{r.other.size()}})
        putU64(out, v);
    return out + r.path + r.other;
}

struct State {
    std::string folder;
    File file; // this run's journal, locked for the run
    bool holdsRecord = false;
};

State &state() {
    static State s;
    return s;
}

void lockFile(const File &file, bool wait) {
    faults::check("lock", file.path());
    if (::flock(file.descriptor(), LOCK_EX | (wait ? 0 : LOCK_NB)) != 0)
        throw InOutError::fromErrno("lock", file.path(), errno);
}

// This run's journal file, made at the first record.
File &journalFile() {
    State &s = state();
    if (!s.file.isOpen()) {
        makeFolders(s.folder);
        // Unnamed until locked, so a start never finds it unlocked.
        File f = File::createUnnamed(s.folder, s.folder + "/" + Prefix + std::to_string(::getpid()));
        lockFile(f, false);
        f.nameUnique(s.folder + "/" + Prefix + std::to_string(::getpid()));
        syncFolder(s.folder);
        s.file = std::move(f);
        s.holdsRecord = false;
    }
    return s.file;
}

// Writes one record: header, then `oldLength` bytes of `source` from
// `offset` (copied into `memory` as well when given), then the checksum;
// flushed to the disk before it returns.
void writeRecord(const JournalRecord &record, File *source, std::string *memory) {
    File &j = journalFile();
    State &s = state();
    if (s.holdsRecord) {
        j.truncate(0);
        s.holdsRecord = false;
    }
    std::string out = headerOf(record);
    uint64_t hash = journalHash(out.data(), out.size());
    j.seek(0);
    if (record.oldLength > 0) {
        source->seek(record.offset);
        std::string block;
        for (uint64_t left = record.oldLength; left > 0;) {
            const size_t piece = static_cast<size_t>(std::min<uint64_t>(left, Block));
            block.resize(piece);
            source->readExact(block.data(), piece);
            hash = journalHash(block.data(), piece, hash);
            if (memory != nullptr)
                *memory += block;
            if (out.size() + piece <= Block) {
                out += block; // a small record goes in one write
            } else {
                j.write(out.data(), out.size());
                out.clear();
                j.write(block.data(), piece);
            }
            left -= piece;
        }
    }
    putU64(out, hash);
    j.write(out.data(), out.size());
    s.holdsRecord = true;
    j.syncData();
}

JournalRecord identityRecord(JournalRecord::Kind kind, const std::string &path, const FileStatus &st) {
    JournalRecord r;
    r.kind = kind;
    r.path = path;
    r.device = st.device;
    r.inode = st.inode;
    r.oldSize = r.newSize = st.size;
    return r;
}

} // namespace

namespace journal {

void setFolder(const std::string &folder) {
    close();
    state().folder = folder;
}

const std::string &folder() {
    return state().folder;
}

bool active() {
    return !state().folder.empty();
}

void close() {
    State &s = state();
    if (!s.file.isOpen())
        return;
    const std::string name = s.file.path();
    try {
        removeFile(name);
    } catch (const InOutError &) {
        // Left locked till the process ends; the next start removes it.
    }
    s.file = File();
    s.holdsRecord = false;
}

void clear() {
    State &s = state();
    if (!s.holdsRecord || !s.file.isOpen())
        return;
    // Not flushed: should the old record come back after a power cut, the
    // start finds the change complete (or rolls it back, which is as good).
    s.file.truncate(0);
    s.holdsRecord = false;
}

void noteTemporary(const std::string &name, const FileStatus &identity) {
    if (!active())
        return;
    JournalRecord r = identityRecord(JournalRecord::Kind::Temporary, "", FileStatus{});
    r.other = name;
    r.otherDevice = identity.device;
    r.otherInode = identity.inode;
    writeRecord(r, nullptr, nullptr);
}

void noteRedo(const std::string &target, const FileStatus &targetStatus, const std::string &source,
              const FileStatus &sourceStatus, uint64_t size) {
    if (!active())
        return;
    JournalRecord r = identityRecord(JournalRecord::Kind::Redo, target, targetStatus);
    r.newSize = size;
    r.other = source;
    r.otherDevice = sourceStatus.device;
    r.otherInode = sourceStatus.inode;
    writeRecord(r, nullptr, nullptr);
}

void noteRename(const std::string &from, const std::string &middle, const std::string &to, const FileStatus &identity) {
    if (!active())
        return;
    // `path` is the old name; `other` the second name; the new name follows
    // as the rest of `other` after a NUL, which no file name holds.
    JournalRecord r = identityRecord(JournalRecord::Kind::Rename, from, identity);
    r.other = middle + std::string(1, '\0') + to;
    r.otherDevice = identity.device;
    r.otherInode = identity.inode;
    writeRecord(r, nullptr, nullptr);
}

Undo::Undo(File &file, const std::string &path, uint64_t offset, uint64_t length, uint64_t newSize,
           const void *newBytes, size_t newLength)
    : file_(file) {
    const FileStatus st = file.status();
    record_ = identityRecord(JournalRecord::Kind::Undo, path, st);
    record_.offset = offset;
    record_.oldLength = offset >= st.size ? 0 : std::min<uint64_t>(length, st.size - offset);
    record_.newSize = newSize;
    // The hash only serves the next start, so it is only taken when a journal
    // is kept: it would otherwise cost more than the write itself.
    if (newBytes != nullptr && active()) {
        record_.newLength = newLength;
        record_.newHash = journalHash(newBytes, newLength);
        record_.hasNewHash = true;
    }
    const bool inMemory = record_.oldLength <= MemoryLimit;
    if (active()) {
        record_.path = realPath(path); // the start finds the file, not a link to it
        writeRecord(record_, &file, inMemory ? &memory_ : nullptr);
        journaled_ = true;
        haveOldBytes_ = true;
    } else if (inMemory && record_.oldLength > 0) {
        memory_.resize(static_cast<size_t>(record_.oldLength));
        file.seek(offset);
        file.readExact(memory_.data(), memory_.size());
        haveOldBytes_ = true;
    } else {
        haveOldBytes_ = record_.oldLength == 0;
    }
}

void Undo::commit() {
    if (journaled_) {
        file_.syncData();
        journal::clear();
    }
    done_ = true;
}

Undo::~Undo() {
    if (done_ || !haveOldBytes_)
        return;
    try {
        if (record_.oldLength > 0) {
            file_.seek(record_.offset);
            if (memory_.size() == record_.oldLength) {
                file_.write(memory_.data(), memory_.size());
            } else {
                File &j = journalFile();
                file_.copyFrom(j, HeaderBytes + record_.path.size() + record_.other.size(), record_.oldLength, Block);
            }
        }
        if (record_.newSize != record_.oldSize)
            file_.truncate(record_.oldSize);
        if (journaled_) {
            file_.sync();
            journal::clear();
        }
    } catch (const InOutError &) {
        // The record stays, and the next start puts the old bytes back.
    }
}

} // namespace journal

namespace {

// Reads the record of an open journal file; false when it is incomplete.
// `oldBytesAt` receives where its old bytes begin.
bool readRecord(JournalRecord &record, File &file, uint64_t &oldBytesAt) {
    const uint64_t size = file.size();
    if (size < HeaderBytes + 8)
        return false;
    unsigned char header[HeaderBytes];
    file.seek(0);
    file.readExact(header, sizeof header);
    uint64_t f[HeaderFields];
    for (size_t i = 0; i < HeaderFields; ++i)
        f[i] = getU64(header + 8 * i);
    if (f[0] != Magic || f[1] < 1 || f[1] > 4 || f[13] > 65536 || f[14] > 65536)
        return false;
    const uint64_t total = HeaderBytes + f[13] + f[14] + f[7] + 8;
    if (f[7] > size || total != size)
        return false;
    record.kind = static_cast<JournalRecord::Kind>(f[1]);
    record.device = f[2];
    record.inode = f[3];
    record.oldSize = f[4];
    record.newSize = f[5];
    record.offset = f[6];
    record.oldLength = f[7];
    record.newLength = f[8];
    record.newHash = f[9];
    record.hasNewHash = f[10] != 0;
    record.otherDevice = f[11];
    record.otherInode = f[12];
    record.path.resize(static_cast<size_t>(f[13]));
    record.other.resize(static_cast<size_t>(f[14]));
    file.readExact(record.path.data(), record.path.size());
    file.readExact(record.other.data(), record.other.size());
    oldBytesAt = HeaderBytes + f[13] + f[14];
    // The checksum covers everything before it.
    uint64_t hash = journalHash(header, sizeof header);
    hash = journalHash(record.path.data(), record.path.size(), hash);
    hash = journalHash(record.other.data(), record.other.size(), hash);
    std::string block;
    for (uint64_t left = record.oldLength; left > 0;) {
        const size_t piece = static_cast<size_t>(std::min<uint64_t>(left, Block));
        block.resize(piece);
        file.readExact(block.data(), piece);
        hash = journalHash(block.data(), piece, hash);
        left -= piece;
    }
    unsigned char sum[8];
    file.readExact(sum, sizeof sum);
    return getU64(sum) == hash;
}

} // namespace

bool readJournal(const std::string &path, JournalRecord &record) {
    File file(path, File::Mode::Read);
    uint64_t at = 0;
    return readRecord(record, file, at);
}

namespace {

struct Entry {
    bool exists = false;
    struct stat st {};
};

Entry look(const std::string &path) {
    faults::check("get the status of", path);
    Entry e;
    e.exists = ::lstat(path.c_str(), &e.st) == 0;
    return e;
}

bool isFile(const Entry &e, uint64_t device, uint64_t inode) {
    return e.exists && S_ISREG(e.st.st_mode) && static_cast<uint64_t>(e.st.st_dev) == device &&
           static_cast<uint64_t>(e.st.st_ino) == inode;
}

// Moves a name without replacing anything: a link, then the old name goes.
bool moveBack(const std::string &from, const std::string &to) {
    faults::check("rename", from);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

void apply(const JournalRecord &r, File &journalFile, uint64_t oldBytesAt, JournalRecovery &out) {
    using Kind = JournalRecord::Kind;
    switch (r.kind) {
    case Kind::Undo: {
        if (!isFile(look(r.path), r.device, r.inode)) {
            out.problems.push_back("\"" + r.path + "\" is no longer the file that was being written");
            return;
        }
        File f(r.path, File::Mode::ReadWrite);
        const uint64_t size = f.size();
        if (r.hasNewHash && size == r.newSize && r.offset + r.newLength <= size) {
            std::string now(static_cast<size_t>(r.newLength), '\0');
            f.seek(r.offset);
            f.readExact(now.data(), now.size());
            if (journalHash(now.data(), now.size()) == r.newHash) {
                ++out.kept;
                return;
            }
        }
        if (r.oldLength > 0) {
            f.seek(r.offset);
            f.copyFrom(journalFile, oldBytesAt, r.oldLength, Block);
        }
        if (size != r.oldSize)
            f.truncate(r.oldSize);
        f.sync();
        f.close();
        ++out.rolledBack;
        return;
    }
    case Kind::Redo: {
        const Entry source = look(r.other);
        if (!isFile(source, r.otherDevice, r.otherInode))
            return; // the copy was over: its source is gone
        if (isFile(look(r.path), r.device, r.inode) && static_cast<uint64_t>(source.st.st_size) == r.newSize) {
            File from(r.other, File::Mode::Read);
            File f(r.path, File::Mode::ReadWrite);
            f.copyFrom(from, 0, r.newSize, Block);
            f.truncate(r.newSize);
            f.sync();
            f.close();
            ++out.finished;
        } else {
            out.problems.push_back("\"" + r.path + "\" is no longer the file that was being written");
        }
        removeFile(r.other);
        ++out.removed;
        return;
    }
    case Kind::Temporary:
        if (isFile(look(r.other), r.otherDevice, r.otherInode)) {
            removeFile(r.other);
            ++out.removed;
        }
        return;
    case Kind::Rename: {
        const size_t nul = r.other.find('\0');
        if (nul == std::string::npos)
            return;
        const std::string middle = r.other.substr(0, nul), to = r.other.substr(nul + 1);
        if (!isFile(look(middle), r.device, r.inode))
            return; // the rename had not begun, or was over
        const bool oldName = isFile(look(r.path), r.device, r.inode);
        if (middle == to) {
            // A link under the new name, the old one still there: one name again.
            if (oldName) {
                removeFile(to);
                ++out.rolledBack;
            }
            return;
        }
        if (oldName || isFile(look(to), r.device, r.inode)) {
            removeFile(middle); // a second name of a file that has its own
            ++out.rolledBack;
            return;
        }
        // The file stands under the passing name only: back to its old name.
        if (moveBack(middle, r.path))
            ++out.rolledBack;
        else
            out.problems.push_back("\"" + middle + "\" could not be given its name \"" + r.path + "\" back");
        return;
    }
    }
}

} // namespace

JournalRecovery recoverJournals(const std::string &folder) {
    JournalRecovery out;
    if (!folderExists(folder))
        return out;
    for (const FolderEntry &entry : listFolder(folder)) {
        if (entry.folder || entry.name.rfind(Prefix, 0) != 0)
            continue;
        const std::string path = folder + "/" + entry.name;
        try {
            File file(path, File::Mode::ReadWrite);
            faults::check("lock", path);
            if (::flock(file.descriptor(), LOCK_EX | LOCK_NB) != 0)
                continue; // its run is alive
            // Another start may have handled and removed it meanwhile.
            const FileStatus held = file.status();
            const Entry named = look(path);
            if (!named.exists || static_cast<uint64_t>(named.st.st_ino) != held.inode)
                continue;
            JournalRecord record;
            uint64_t oldBytesAt = 0;
            if (held.size == 0) {
                // Cleared: nothing was under way.
            } else if (!readRecord(record, file, oldBytesAt)) {
                ++out.discarded; // written only in part: the change had not begun
            } else {
                apply(record, file, oldBytesAt, out);
            }
            removeFile(path);
        } catch (const InOutError &e) {
            out.problems.push_back(e.what());
        }
    }
    try {
        syncFolder(folder);
    } catch (const InOutError &) {
    }
    return out;
}

} // namespace tagvane
