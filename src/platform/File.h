#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/InOutError.h"

namespace tagvane {

struct FileStatus {
    unsigned mode = 0; // permission bits
    unsigned uid = 0;
    unsigned gid = 0;
    uint64_t size = 0;
    uint64_t device = 0, inode = 0;
    uint64_t links = 1;     // names the file has (hard links)
    int64_t modifiedNs = 0; // last modification, in nanoseconds since the epoch
};

// A file handle that closes itself, even when an exception leaves the scope.
// Every failing operation throws InOutError. Only regular files open: a named
// pipe, a device, a socket or a folder is refused without blocking.
class File {
public:
    enum class Mode {
        Read,           // existing file, read only
        ReadWrite,      // existing file, read and write
        CreateTruncate, // create or empty, read and write
        CreateExclusive // create a new file; fails when the name exists (no links followed)
    };

    File() = default;
    File(const std::string &path, Mode mode, unsigned permissions = 0644);
    ~File();
    File(File &&other) noexcept;
    File &operator=(File &&other) noexcept;
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    bool isOpen() const { return fd_ >= 0; }
    const std::string &path() const { return path_; }
    int descriptor() const { return fd_; }

    void seek(uint64_t offset);
    uint64_t position() const { return position_; }
    uint64_t size() const;
    // Status of the open file (the one read or written, whatever its name now leads to).
    FileStatus status() const;
    // Its status as the open found it, when the open checked what it opened
    // (Read, ReadWrite, CreateTruncate): no look of its own, so the same as
    // status() until the file is written or changed by another program.
    const FileStatus &openedStatus() const { return opened_; }

    // Reads up to n bytes at the current position; returns the number read (0 at end of file).
    size_t readSome(void *buffer, size_t n);
    // Reads exactly n bytes or throws (a file that ends early is an error).
    void readExact(void *buffer, size_t n);
    // Writes all n bytes.
    void write(const void *buffer, size_t n);
    // Copies n bytes of `source`, starting at `offset`, to this file's
    // position, in pieces of at most `block` bytes; inside the kernel where
    // the file system allows. A source that ends early is an error.
    void copyFrom(File &source, uint64_t offset, uint64_t n, size_t block);
    // Flushes the file's data to the disk.
    void sync();
    // Flushes the data and the size, not the times (fdatasync): enough
    // where only the content must survive a power cut.
    void syncData();
    // Cuts the file to `size` bytes (a failed append is taken back this way).
    void truncate(uint64_t size);
    void close();
    // Sets the permission bits (chmod on the open file).
    void setPermissions(unsigned mode);
    // Gives the file to an owner; returns false when the process may not (not an error).
    bool setOwner(unsigned uid, unsigned gid);
    // Gives this file every extended attribute of `source` (access control
    // lists included). Fails, naming the attribute, when this file system
    // cannot keep one.
    void copyAttributesFrom(const File &source);

    // Creates a new file named prefix + "." + six random characters with
    // O_EXCL, retrying on a clash, so it never reuses or follows an existing name.
    static File createUnique(const std::string &prefix, unsigned permissions = 0600);
    // Creates a file without a name in `folder` (O_TMPFILE): should the
    // process die before it is named, nothing of it is left. Falls back to
    // createUnique(prefix) where the file system cannot do this.
    static File createUnnamed(const std::string &folder, const std::string &prefix, unsigned permissions = 0600);
    // Gives a file made by createUnnamed the name prefix + "." + six random
    // characters; a file that has a name already keeps it. `beforeLink` is
    // told each name before it is tried (to record it in the journal).
    void nameUnique(const std::string &prefix, const std::function<void(const std::string &)> &beforeLink = {});
    // Reserves disk space for the file's first `size` bytes, so that writing
    // them cannot fail for want of space; nothing where the file system
    // cannot reserve.
    void reserve(uint64_t size);

private:
    int fd_ = -1;
    std::string path_;
    uint64_t position_ = 0;
    FileStatus opened_;
};

// File system operations beside the handle; all throw InOutError on failure.
void removeFile(const std::string &path);
// Atomic rename that replaces an existing target.
void renameReplace(const std::string &from, const std::string &to);
// Flushes a folder entry list (after a rename) to the disk.
void syncFolder(const std::string &folder);
bool fileExists(const std::string &path);
// Throws InOutError with a message that says what the entry is, when the path
// does not lead to a regular file the user may read (and write), so a command
// can refuse a named pipe, a device, a socket or a folder before it starts.
// A look at the entry only; nothing is opened and nothing can block.
void requireRegularFile(const std::string &path, bool forWriting = false);
// Whether the path names a folder (following links).
bool folderExists(const std::string &path);

// The entries of a folder, "." and ".." left out, names as the file system
// holds them (bytes, whatever their encoding), in no particular order.
// `folder` says whether an entry leads to a folder (links followed).
struct FolderEntry {
    std::string name;
    bool folder = false;
};
std::vector<FolderEntry> listFolder(const std::string &path);

// Status of the file a path leads to (links followed).
FileStatus fileStatus(const std::string &path);
// The absolute path with every symbolic link resolved.
std::string realPath(const std::string &path);
// The folder part of a path: "." for a bare name, "/" for a file in the root,
// so the result can always be opened or joined with "/" and a name.
std::string folderOf(const std::string &path);
// Creates a folder and its missing parents.
void makeFolders(const std::string &path);
// Removes an empty folder.
void removeFolder(const std::string &path);

// Test hook: lets the Nth file operation from now fail with InOutError
// (1 = the next one). 0 turns it off. Counts every operation of this layer.
namespace faults {
void failOperation(long n);
// Ends the process, as a kill would, just before the Nth file operation from
// now (for tests that run the write in a child process). 0 turns it off.
void dieAtOperation(long n);
inline constexpr int KilledExitCode = 86;
long operationsSoFar();
void resetCount();
// Counts one file operation done outside the File class (a rename, a link,
// a lock) and applies the hook to it; every file operation of ours passes
// here or through File.
void check(const char *operation, const std::string &path);
} // namespace faults

} // namespace tagvane
