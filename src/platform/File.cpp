/*
 * Wraps POSIX file descriptors in a File handle that owns them, and adds free functions on paths
 * (erase, rename, sync, list, status, make folders). All of them report failure as InOutError.
 * Nearly every operation first passes faults::check, which counts operations and can throw or end
 * the process at a chosen count, so a test can break a multi-step write at any step. An open
 * refuses anything but a regular file by opening without blocking and asking the descriptor what
 * it got. createUnnamed makes a file with an empty path_, and nameUnique later links it into a
 * folder; where O_TMPFILE is missing, createUnique gives it a name at once.
 */
#include "platform/File.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace tagvane {

namespace faults {
namespace {
// failAt and dieAt hold the absolute value of count at which to act, and 0 means off; count only
// grows until resetCount.
long failAt = 0;
long dieAt = 0;
long count = 0;
} // namespace
void failOperation(long n) {
    // The target is relative to now: with count at 10, failOperation(3) sets failAt to 13, so the
    // third check from now throws.
    failAt = n > 0 ? count + n : 0;
}
void dieAtOperation(long n) {
    dieAt = n > 0 ? count + n : 0;
}
long operationsSoFar() {
    return count;
}
void resetCount() {
    count = 0;
    failAt = 0;
    dieAt = 0;
}
// Every operation passes here first, so a test can make any one of them fail.
void check(const char *operation, const std::string &path) {
    // The count rises before the comparisons, so the operation whose check reaches the target is
    // the one that fails.
    ++count;
    if (dieAt != 0 && count == dieAt)
        ::_exit(KilledExitCode); // as a kill would: no unwinding, no cleanup
    if (failAt != 0 && count == failAt) {
        // Cleared before the throw so the hook fires once; another failure must be set again.
        failAt = 0;
        throw InOutError::fromErrno(operation, path, EIO);
    }
}
} // namespace faults

namespace {

void checkFault(const char *operation, const std::string &path) {
    faults::check(operation, path);
}

// The mode comes from stat or fstat, which follow links, so a symbolic link is never reported
// here.
const char *kindOf(unsigned mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "something other than a file";
}

InOutError notRegularFile(const std::string &path, unsigned mode) {
    return InOutError("Cannot open \"" + path + "\": it is " + kindOf(mode) + ", not a regular file");
}

// Keeps only the permission, setuid, setgid and sticky bits (07777) and drops the type bits;
// modifiedNs joins seconds and nanoseconds, so 2 s and 5 ns give 2000000005.
FileStatus statusOf(const struct stat &st) {
    FileStatus s;
    s.mode = static_cast<unsigned>(st.st_mode & 07777);
    s.uid = static_cast<unsigned>(st.st_uid);
    s.gid = static_cast<unsigned>(st.st_gid);
    s.size = static_cast<uint64_t>(st.st_size);
    s.device = static_cast<uint64_t>(st.st_dev);
    s.inode = static_cast<uint64_t>(st.st_ino);
    s.links = static_cast<uint64_t>(st.st_nlink);
    s.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

// Retries only on EINTR; on any other failure it returns -1 and leaves errno for the caller.
int openRetrying(const std::string &path, int flags, unsigned permissions) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags, permissions);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Only CreateExclusive adds O_NOFOLLOW, so a symbolic link at the name makes the open fail instead
// of being followed. The final return is reached only for a value outside the enum.
int openFlags(File::Mode mode) {
    switch (mode) {
    case File::Mode::Read:
        return O_RDONLY;
    case File::Mode::ReadWrite:
        return O_RDWR;
    case File::Mode::CreateTruncate:
        return O_RDWR | O_CREAT | O_TRUNC;
    case File::Mode::CreateExclusive:
        return O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
    }
    return O_RDONLY;
}

} // namespace

File::File(const std::string &path, Mode mode, unsigned permissions) : path_(path) {
    // The word goes into the error message, so a failed create reads differently from a failed
    // open.
    const char *operation = mode == Mode::Read || mode == Mode::ReadWrite ? "open" : "create";
    checkFault(operation, path);
    // An exclusive create makes a new regular file or fails: nothing is
    // there to block on or to refuse, so it needs no look afterwards.
    if (mode == Mode::CreateExclusive) {
        // This path does not fill opened_, so openedStatus() keeps its defaults (mode 0, links 1).
        fd_ = openRetrying(path, openFlags(mode) | O_CLOEXEC, permissions);
        if (fd_ < 0)
            throw InOutError::fromErrno(operation, path, errno);
        return;
    }
    // Refused before anything can wait: a named pipe would block the open
    // (or a later read or write) until some other program takes its other
    // end, and a device or socket is no file of ours. Opening without
    // blocking and asking the opened entry what it is leaves no gap for a
    // swap between a check and the open.
    const int fd = openRetrying(path, openFlags(mode) | O_CLOEXEC | O_NONBLOCK, permissions);
    if (fd < 0)
        throw InOutError::fromErrno(operation, path, errno);
    // The descriptor stays local until every check passes: each throw below must close it itself,
    // since the destructor only closes fd_.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        throw InOutError::fromErrno(operation, path, err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw notRegularFile(path, st.st_mode);
    }
    // Of the flags F_SETFL changes, the open set only O_NONBLOCK: setting
    // none clears it without asking for the others first.
    ::fcntl(fd, F_SETFL, 0);
    fd_ = fd;
    opened_ = statusOf(st);
}

File::~File() {
    if (fd_ >= 0)
        ::close(fd_);
}

// The source is left with -1, so its destructor does not close the descriptor this object now
// owns.
File::File(File &&other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), position_(other.position_), opened_(other.opened_) {
    other.fd_ = -1;
}

File &File::operator=(File &&other) noexcept {
    // Without this guard a self-move would close its own descriptor and then keep the closed
    // number.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        position_ = other.position_;
        opened_ = other.opened_;
        other.fd_ = -1;
    }
    return *this;
}

// position_ is kept by this class and not read back from the kernel; seek, readSome, write and
// copyFrom each update it.
void File::seek(uint64_t offset) {
    checkFault("seek in", path_);
    if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0)
        throw InOutError::fromErrno("seek in", path_, errno);
    position_ = offset;
}

// Asks the open descriptor, so the result includes this handle's own writes and any made through
// other names for the file.
uint64_t File::size() const {
    checkFault("get the size of", path_);
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        throw InOutError::fromErrno("get the size of", path_, errno);
    return static_cast<uint64_t>(st.st_size);
}

// Each call is one counted operation, so a readExact that loops counts several.
size_t File::readSome(void *buffer, size_t n) {
    checkFault("read", path_);
    ssize_t got;
    do {
        got = ::read(fd_, buffer, n);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        throw InOutError::fromErrno("read", path_, errno);
    position_ += static_cast<uint64_t>(got);
    return static_cast<size_t>(got);
}

// Asking for 100 bytes with 60 left: the first readSome returns 60, the second returns 0 and this
// throws; position_ has already moved on by 60.
void File::readExact(void *buffer, size_t n) {
    auto *out = static_cast<unsigned char *>(buffer);
    size_t done = 0;
    while (done < n) {
        size_t got = readSome(out + done, n - done);
        if (got == 0)
            throw InOutError("Cannot read file \"" + path_ + "\": Read beyond end of file");
        done += got;
    }
}

// One counted operation for the whole buffer; short writes are continued. position_ moves only
// after every byte is out, so after a throw it is unchanged even if some bytes reached the file.
void File::write(const void *buffer, size_t n) {
    checkFault("write", path_);
    const auto *in = static_cast<const unsigned char *>(buffer);
    size_t done = 0;
    while (done < n) {
        ssize_t put = ::write(fd_, in + done, n - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            throw InOutError::fromErrno("write", path_, errno);
        }
        done += static_cast<size_t>(put);
    }
    position_ += n;
}

// The kernel copy passes its own source offset, so the source descriptor's position is untouched,
// while this file writes at its descriptor's position. With n of 10 MiB and block of 4 MiB the
// pieces are 4, 4 and 2 MiB; a short copy of 1 MiB makes the next piece min(remaining, block).
void File::copyFrom(File &source, uint64_t offset, uint64_t n, size_t block) {
    bool inKernel = true;
    std::vector<unsigned char> buffer;
    while (n > 0) {
        const size_t piece = static_cast<size_t>(std::min<uint64_t>(n, block));
        if (inKernel) {
            checkFault("copy into", path_);
            off_t from = static_cast<off_t>(offset);
            const ssize_t done = ::copy_file_range(source.fd_, &from, fd_, nullptr, piece, 0);
            if (done > 0) {
                offset += static_cast<uint64_t>(done);
                n -= static_cast<uint64_t>(done);
                position_ += static_cast<uint64_t>(done);
                continue;
            }
            // copy_file_range returns 0 when the source offset is at or past the source's end.
            if (done == 0)
                throw InOutError("Cannot read file \"" + source.path_ + "\": Read beyond end of file");
            if (errno == EINTR)
                continue;
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
                throw InOutError::fromErrno("copy into", path_, errno);
            // The switch is for the rest of the call; the same piece then goes through memory.
            // Seeking the source there moves its position, and write advances position_.
            inKernel = false; // the file systems cannot: copy through memory
        }
        buffer.resize(piece);
        source.seek(offset);
        source.readExact(buffer.data(), piece);
        write(buffer.data(), piece);
        offset += piece;
        n -= piece;
    }
}

// FALLOC_FL_KEEP_SIZE allocates blocks without changing the size the file reports. A failure other
// than the unsupported cases is reported with the word "write".
void File::reserve(uint64_t size) {
    checkFault("reserve space for", path_);
    if (::fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS && errno != EINVAL)
        throw InOutError::fromErrno("write", path_, errno);
}

void File::truncate(uint64_t size) {
    checkFault("truncate", path_);
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
        throw InOutError::fromErrno("truncate", path_, errno);
}

void File::sync() {
    checkFault("sync", path_);
    if (::fsync(fd_) != 0)
        throw InOutError::fromErrno("sync", path_, errno);
}

void File::syncData() {
    checkFault("sync", path_);
    if (::fdatasync(fd_) != 0)
        throw InOutError::fromErrno("sync", path_, errno);
}

// fd_ is cleared before the check and the close, so after a throw the handle still counts as
// closed and the destructor does not close the number again.
void File::close() {
    if (fd_ < 0)
        return;
    int fd = fd_;
    fd_ = -1;
    checkFault("close", path_);
    if (::close(fd) != 0)
        throw InOutError::fromErrno("close", path_, errno);
}

void File::setPermissions(unsigned mode) {
    checkFault("set the permissions of", path_);
    if (::fchmod(fd_, static_cast<mode_t>(mode & 07777)) != 0)
        throw InOutError::fromErrno("set the permissions of", path_, errno);
}

// The attribute names come as one buffer of NUL-terminated strings. Both buffers grow fourfold on
// ERANGE (1024, 4096, 16384, and so on). The value buffer is reused for each name and never
// shrinks.
void File::copyAttributesFrom(const File &source) {
    checkFault("copy the attributes to", path_);
    std::vector<char> names(1024);
    ssize_t n;
    while ((n = ::flistxattr(source.fd_, names.data(), names.size())) < 0 && errno == ERANGE)
        names.resize(names.size() * 4);
    if (n < 0) {
        if (errno == ENOTSUP)
            return; // the source has none
        throw InOutError::fromErrno("read the attributes of", source.path_, errno);
    }
    std::vector<char> value(4096);
    // Each step skips a name and its terminating NUL.
    for (ssize_t at = 0; at < n; at += static_cast<ssize_t>(std::strlen(names.data() + at)) + 1) {
        const char *name = names.data() + at;
        ssize_t size;
        while ((size = ::fgetxattr(source.fd_, name, value.data(), value.size())) < 0 && errno == ERANGE)
            value.resize(value.size() * 4);
        if (size < 0)
            throw InOutError::fromErrno("read the attributes of", source.path_, errno);
        if (::fsetxattr(fd_, name, value.data(), static_cast<size_t>(size), 0) != 0)
            throw InOutError("Cannot write file \"" + source.path_ + "\": its attribute \"" + name +
                             "\" cannot be kept here (" + std::strerror(errno) + ")");
    }
}

// EPERM is the only error turned into false; any other failure throws.
bool File::setOwner(unsigned uid, unsigned gid) {
    checkFault("set the owner of", path_);
    if (::fchown(fd_, static_cast<uid_t>(uid), static_cast<gid_t>(gid)) == 0)
        return true;
    if (errno == EPERM)
        return false;
    throw InOutError::fromErrno("set the owner of", path_, errno);
}

namespace {
// sizeof letters counts the terminating NUL, so the range 0 to sizeof - 2 covers exactly the 62
// characters. The generator is seeded once per process and shared by all calls.
std::string randomName(const std::string &prefix) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937_64 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
    std::string name = prefix + ".";
    for (int i = 0; i < 6; ++i)
        name += letters[pick(random)];
    return name;
}
} // namespace

// An empty folder means the current folder. When the file system or kernel refuses O_TMPFILE, the
// fallback builds the file's name from prefix alone.
File File::createUnnamed(const std::string &folder, const std::string &prefix, unsigned permissions) {
    checkFault("create", folder);
    int fd;
    do {
        fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, permissions);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL || errno == ENOENT)
            return createUnique(prefix, permissions);
        throw InOutError::fromErrno("create", folder, errno);
    }
    // The empty path_ is what nameUnique looks for to know the file has no name yet.
    File f;
    f.fd_ = fd;
    f.path_.clear(); // no name yet
    return f;
}

// Linking the /proc/self/fd entry with AT_SYMLINK_FOLLOW gives the unnamed open file a name. A
// file from the createUnique fallback has a path, so it returns at once.
void File::nameUnique(const std::string &prefix, const std::function<void(const std::string &)> &beforeLink) {
    if (!path_.empty())
        return;
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0;; ++attempt) {
        const std::string name = randomName(prefix);
        // Called before each attempt, so the journal can hold names that were never created.
        if (beforeLink)
            beforeLink(name);
        checkFault("create", name);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            path_ = name;
            return;
        }
        // Only a clash retries; after attempt 100 (101 tries in all) the clash is thrown too.
        if (errno != EEXIST || attempt >= 100)
            throw InOutError::fromErrno("create", name, errno);
    }
}

// A failure is retried only when the name exists afterwards. fileExists uses lstat, so a dangling
// link at the name also counts as a clash; there are at most 101 tries.
File File::createUnique(const std::string &prefix, unsigned permissions) {
    for (int attempt = 0;; ++attempt) {
        const std::string name = randomName(prefix);
        try {
            return File(name, Mode::CreateExclusive, permissions);
        } catch (const InOutError &) {
            // Only a clash with an existing name is worth another try.
            if (!fileExists(name) || attempt >= 100)
                throw;
        }
    }
}

void removeFile(const std::string &path) {
    checkFault("erase", path);
    if (::unlink(path.c_str()) != 0)
        throw InOutError::fromErrno("erase", path, errno);
}

// The error message names the source path, not the target.
void renameReplace(const std::string &from, const std::string &to) {
    checkFault("rename", from);
    if (::rename(from.c_str(), to.c_str()) != 0)
        throw InOutError::fromErrno("rename", from, errno);
}

// errno is saved before close, which could change it.
void syncFolder(const std::string &folder) {
    checkFault("sync", folder);
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw InOutError::fromErrno("open folder", folder, errno);
    int rc = ::fsync(fd);
    int err = errno;
    ::close(fd);
    if (rc != 0)
        throw InOutError::fromErrno("sync folder", folder, err);
}

// Neither this nor listFolder passes the fault hook, so tests do not count them. stat follows
// links, and access checks the real user and group IDs.
void requireRegularFile(const std::string &path, bool forWriting) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw InOutError::fromErrno("open", path, errno);
    if (!S_ISREG(st.st_mode))
        throw notRegularFile(path, st.st_mode);
    if (::access(path.c_str(), forWriting ? R_OK | W_OK : R_OK) != 0)
        throw InOutError::fromErrno("open", path, errno);
}

// When the entry type is a link or unknown, fstatat relative to the open folder follows it; an
// entry that cannot be looked at counts as no folder.
std::vector<FolderEntry> listFolder(const std::string &path) {
    DIR *dir = ::opendir(path.c_str());
    if (dir == nullptr)
        throw InOutError::fromErrno("list folder", path, errno);
    std::vector<FolderEntry> entries;
    const int fd = ::dirfd(dir);
    while (const dirent *e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        bool folder = e->d_type == DT_DIR;
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st {};
            folder = ::fstatat(fd, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        entries.push_back({name, folder});
    }
    ::closedir(dir);
    return entries;
}

// lstat makes a dangling symbolic link count as existing; folderExists, using stat, does not count
// it.
bool fileExists(const std::string &path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool folderExists(const std::string &path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

FileStatus fileStatus(const std::string &path) {
    checkFault("get the status of", path);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw InOutError::fromErrno("get the status of", path, errno);
    return statusOf(st);
}

FileStatus File::status() const {
    checkFault("get the status of", path_);
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        throw InOutError::fromErrno("get the status of", path_, errno);
    return statusOf(st);
}

std::string realPath(const std::string &path) {
    checkFault("resolve", path);
    // With a null buffer realpath allocates the result, which is copied and then freed.
    char *resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        throw InOutError::fromErrno("resolve", path, errno);
    std::string result(resolved);
    std::free(resolved);
    return result;
}

// Only the last slash counts: "a/b" gives "a", "/x" gives "/", "x" gives ".", and "a/" gives "a".
std::string folderOf(const std::string &path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return "."; // a bare name lies in the current folder
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

void removeFolder(const std::string &path) {
    checkFault("erase folder", path);
    if (::rmdir(path.c_str()) != 0)
        throw InOutError::fromErrno("erase folder", path, errno);
}

// Creates each prefix that ends at a slash, then the whole path: "/a/b" tries "" (skipped), "/a"
// and "/a/b". EEXIST is accepted even when the entry is a file, which is why the final stat checks
// that the path is a folder.
void makeFolders(const std::string &path) {
    if (path.empty())
        return;
    std::string current;
    size_t i = 0;
    while (i <= path.size()) {
        size_t next = path.find('/', i);
        if (next == std::string::npos)
            next = path.size();
        current = path.substr(0, next);
        i = next + 1;
        if (current.empty())
            continue;
        checkFault("create folder", current);
        if (::mkdir(current.c_str(), 0755) != 0 && errno != EEXIST)
            throw InOutError::fromErrno("create folder", current, errno);
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw InOutError::fromErrno("create folder", path, ENOTDIR);
}

} // namespace tagvane
