#include "platform/rename.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/File.h"
#include "platform/InOutError.h"
#include "platform/journal.h"

namespace tagvane {

namespace {

[[noreturn]] void fail(const std::string &from, int err) {
    throw InOutError::fromErrno("rename", from, err);
}

bool flagRefused(int err) {
    return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP;
}

// Returns 0 or the errno of the failed call; EEXIST when `to` exists.
int tryRenameNoReplace(const std::string &from, const std::string &to) {
    faults::check("rename", from);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    return errno;
}

// The file's identity for the journal; zeros when it cannot be had (the
// rename then fails on its own).
FileStatus identityOf(const std::string &path) {
    FileStatus st;
    struct stat s {};
    if (::lstat(path.c_str(), &s) == 0) {
        st.device = static_cast<uint64_t>(s.st_dev);
        st.inode = static_cast<uint64_t>(s.st_ino);
    }
    return st;
}

// `note`: the journal is told here (a caller that records a wider step
// says no).
int tryRenameByLink(const std::string &from, const std::string &to, bool note) {
    // For a moment the file has both names; the journal knows, so a kill
    // then is taken back at the next start.
    if (note)
        journal::noteRename(from, to, to, identityOf(from));
    faults::check("rename", from);
    if (::link(from.c_str(), to.c_str()) != 0) {
        const int err = errno;
        if (note)
            journal::clear();
        return err;
    }
    int err = 0;
    try {
        faults::check("rename", from);
        if (::unlink(from.c_str()) != 0)
            err = errno;
    } catch (const InOutError &) {
        ::unlink(to.c_str()); // take the new name back, so the file keeps one name
        if (note)
            journal::clear();
        throw;
    }
    if (err != 0)
        ::unlink(to.c_str());
    if (note)
        journal::clear();
    return err;
}

// One rename that never replaces, with the fallback for file systems that
// refuse the flag.
int tryMove(const std::string &from, const std::string &to, bool note) {
    const int err = tryRenameNoReplace(from, to);
    if (!flagRefused(err))
        return err;
    return tryRenameByLink(from, to, note);
}

std::string_view nameOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The folder of a path, "." for a bare name.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

bool sameEntry(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

namespace rename_detail {

void renameByLink(const std::string &from, const std::string &to) {
    if (const int err = tryRenameByLink(from, to, true))
        fail(from, err);
}

void renameViaTemporary(const std::string &from, const std::string &to) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = folderOf(to);
    const FileStatus identity = identityOf(from);
    std::string temporary;
    int err = EEXIST;
    for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
        temporary = (folder == "/" ? "" : folder) + "/.tagvane-rename-" + std::to_string(::getpid()) + "-" +
                    std::to_string(counter++);
        // Under the passing name the file is out of the user's sight: the
        // journal knows it, so a kill then gives the old name back at the
        // next start.
        journal::noteRename(from, temporary, to, identity);
        err = tryMove(from, temporary, false);
    }
    if (err) {
        journal::clear();
        fail(from, err);
    }
    if (const int second = tryMove(temporary, to, false)) {
        // Put the file back under its old name before reporting.
        tryMove(temporary, from, false);
        journal::clear();
        fail(from, second);
    }
    journal::clear();
}

} // namespace rename_detail

void renameNoReplace(const std::string &from, const std::string &to) {
    faults::check("rename", from);
    struct stat source {};
    if (::lstat(from.c_str(), &source) != 0)
        fail(from, errno);
    if (from == to)
        return;
    struct stat target {};
    if (::lstat(to.c_str(), &target) == 0) {
        struct stat fromFolder {
        }, toFolder{};
        const bool sameFile = sameEntry(source, target) && ::stat(folderOf(from).c_str(), &fromFolder) == 0 &&
                              ::stat(folderOf(to).c_str(), &toFolder) == 0 && sameEntry(fromFolder, toFolder) &&
                              equalIgnoringCase(nameOf(from), nameOf(to));
        if (!sameFile)
            fail(from, EEXIST);
        if (nameOf(from) == nameOf(to))
            return; // the same name, spelled through another path
        rename_detail::renameViaTemporary(from, to);
        return;
    }
    if (const int err = tryMove(from, to, true))
        fail(from, err);
}

} // namespace tagvane
