#include "platform/programrun.h"

#include <cerrno>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tagvane {

namespace {

const std::string RunPrefix = "run-";
const std::string FolderSuffix = ".d";

bool endsWith(const std::string &s, const std::string &tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string withoutSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Whether the lock file of a run can be taken, that is, its run is over. A
// missing lock file counts as taken: it is made before the folder and removed
// after it.
bool runIsOver(const std::string &lockPath, File &held) {
    if (!fileExists(lockPath))
        return true;
    held = File(lockPath, File::Mode::Read);
    faults::check("lock", lockPath);
    return ::flock(held.descriptor(), LOCK_EX | LOCK_NB) == 0;
}

} // namespace

void removeFolderTree(const std::string &path) {
    for (const FolderEntry &entry : listFolder(path)) {
        const std::string inside = path + "/" + entry.name;
        struct stat st {};
        if (::lstat(inside.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            removeFolderTree(inside);
        else
            removeFile(inside);
    }
    removeFolder(path);
}

std::string ProgramRun::journalFolder(const std::string &programFolder) {
    return withoutSlash(programFolder) + "/journal";
}

std::string ProgramRun::sharedPictureFolder(const std::string &programFolder) {
    return withoutSlash(programFolder) + "/Temp";
}

int ProgramRun::removeDeadRuns(const std::string &shared) {
    if (!folderExists(shared))
        return 0;
    int removed = 0;
    for (const FolderEntry &entry : listFolder(shared)) {
        if (entry.name.rfind(RunPrefix, 0) != 0)
            continue;
        const bool isFolder = entry.folder && endsWith(entry.name, FolderSuffix);
        const std::string lockName =
            shared + "/" + (isFolder ? entry.name.substr(0, entry.name.size() - FolderSuffix.size()) : entry.name);
        if (!isFolder && (entry.folder || fileExists(lockName + FolderSuffix)))
            continue; // a lock with its folder is handled with the folder
        try {
            File held;
            if (!runIsOver(lockName, held))
                continue;
            if (isFolder)
                removeFolderTree(shared + "/" + entry.name);
            if (held.isOpen() || fileExists(lockName))
                removeFile(lockName);
            ++removed;
        } catch (const InOutError &) {
            // What cannot go now may go at a later start.
        }
    }
    return removed;
}

ProgramRun::ProgramRun(const std::string &programFolder) {
    const std::string journals = journalFolder(programFolder);
    try {
        recovery_ = recoverJournals(journals);
    } catch (const InOutError &e) {
        recovery_.problems.push_back(e.what());
    }
    journal::setFolder(journals);

    const std::string shared = sharedPictureFolder(programFolder);
    pictures_ = shared + "/";
    try {
        makeFolders(shared);
        removeDeadRuns(shared);
        const std::string prefix = shared + "/" + RunPrefix + std::to_string(::getpid());
        // The lock is taken before the file has its name, so no start ever
        // sees it unlocked while this run lives.
        File lock = File::createUnnamed(shared, prefix);
        faults::check("lock", shared);
        if (::flock(lock.descriptor(), LOCK_EX | LOCK_NB) != 0)
            throw InOutError::fromErrno("lock", shared, errno);
        lock.nameUnique(prefix);
        lock_ = std::move(lock);
        makeFolders(lock_.path() + FolderSuffix);
        runFolder_ = lock_.path() + FolderSuffix;
        pictures_ = runFolder_ + "/";
    } catch (const InOutError &) {
        // Pictures then go to the shared folder, as in older versions.
    }
}

ProgramRun::~ProgramRun() {
    try {
        if (!runFolder_.empty() && folderExists(runFolder_))
            removeFolderTree(runFolder_);
        if (lock_.isOpen())
            removeFile(lock_.path());
    } catch (const InOutError &) {
        // A dead run's leftovers go at the next start.
    }
    journal::setFolder("");
}

} // namespace tagvane
