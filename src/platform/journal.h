#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/File.h"

namespace tagvane {

// The write journal: before a file of the user's is changed where it stands,
// what is needed to take the change back (or, for a copy into the same file,
// to finish it) is written to a journal file in the program's own folder and
// flushed to the disk; after the change has reached the disk the record is
// cleared. A run that dies, or a power cut, leaves the record; the next start
// puts the file back (recoverJournals). Each run keeps one journal file,
// locked while it runs, so a start never touches the journal of a run that is
// still alive.
//
// A record holds one change: the file (path with links resolved, device and
// inode), its size before and after, and, for an undo, the offset and the
// old bytes of the area about to be overwritten; that is also what a later
// "undo the last command" would read.
struct JournalRecord {
    enum class Kind : uint32_t {
        Undo = 1,      // old bytes of an area written in place; rolled back
        Redo = 2,      // a whole new content in `other`, copied into the same file; finished
        Temporary = 3, // a file of ours named `other` beside the user's file; removed
        Rename = 4,    // a rename through a second name (`other`) that may be left; put back
    };
    Kind kind = Kind::Undo;
    std::string path;
    uint64_t device = 0, inode = 0;
    uint64_t oldSize = 0, newSize = 0;
    uint64_t offset = 0;
    uint64_t oldLength = 0;  // old bytes that follow the record's header (Undo)
    uint64_t newLength = 0;  // length of the new bytes at `offset` (Undo)
    uint64_t newHash = 0;    // their checksum, when hasNewHash
    bool hasNewHash = false; // a finished write is then left as it is
    std::string other;       // the second file or name
    uint64_t otherDevice = 0, otherInode = 0;
    std::string oldBytes; // the old bytes, when read back by the start
};

// 64-bit FNV-1a, the journal's checksum.
uint64_t journalHash(const void *data, size_t n, uint64_t hash = 0xcbf29ce484222325ULL);

namespace journal {

// The folder of this run's journal; "" writes without one (the state before
// a program sets it). The folder is made when missing.
void setFolder(const std::string &folder);
const std::string &folder();
bool active();
// Ends this run's journal: its file is removed. setFolder("") does the same.
void close();

// A change in place with its undo record. The constructor reads the old
// bytes of `length` bytes at `offset` of `file` (open for reading and
// writing, named `path`) and records them; when the journal is active the
// record is on the disk before it returns. commit() says the new bytes are on
// the disk (the caller synced the file); the record is cleared. Left without
// commit() (a failure), the old bytes are written back and the file cut to
// its old size, so a failed write leaves the file as it was.
class Undo {
public:
    Undo(File &file, const std::string &path, uint64_t offset, uint64_t length, uint64_t newSize,
         const void *newBytes = nullptr, size_t newLength = 0);
    ~Undo();
    Undo(const Undo &) = delete;
    Undo &operator=(const Undo &) = delete;
    // Whether the record went to a journal (so the caller must sync the file before commit()).
    bool journaled() const { return journaled_; }
    void commit();

private:
    File &file_;
    JournalRecord record_;
    std::string memory_; // the old bytes when no journal holds them (small areas only)
    bool haveOldBytes_ = false;
    bool journaled_ = false;
    bool done_ = false;
};

// Records that a file of ours will be named `name` (beside a user's file) for a
// moment; the next start removes it if it is still there and is that file.
void noteTemporary(const std::string &name, const FileStatus &identity);
// Records that `source` (a named file of ours, the whole new content) is being
// copied into the file `target` (identity `targetStatus`), of new size `size`.
void noteRedo(const std::string &target, const FileStatus &targetStatus, const std::string &source,
              const FileStatus &sourceStatus, uint64_t size);
// Records a rename of `from` to `to` that goes through the name `middle`
// (`middle` may equal `to`: a link made before the old name goes).
void noteRename(const std::string &from, const std::string &middle, const std::string &to, const FileStatus &identity);
// Clears the last record of this run (the step it guarded is over).
void clear();

} // namespace journal

// What a start found in the journals of runs that died.
struct JournalRecovery {
    int rolledBack = 0;                // files given back their old bytes
    int finished = 0;                  // copies into the same file finished
    int kept = 0;                      // writes found complete on the disk, left as they are
    int removed = 0;                   // files of ours removed
    int discarded = 0;                 // incomplete records (the change had not begun)
    std::vector<std::string> problems; // records that could not be applied, and why
};

// Applies and removes every journal in `folder` whose run is no longer alive.
JournalRecovery recoverJournals(const std::string &folder);

// Reads one journal file; false when it is incomplete (its checksum fails).
bool readJournal(const std::string &path, JournalRecord &record);

} // namespace tagvane
