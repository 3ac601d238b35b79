#pragma once

#include <string>

#include "platform/File.h"
#include "platform/journal.h"

namespace tagvane {

// One run of the program over its data folder. At its start it puts back
// what runs that died left (their journals, their picture folders), then
// gives this run a journal and a picture folder of its own inside "Temp", so
// two running editors never share a picture file. Each run's folder comes
// with a lock file beside it ("run-<pid>.XXXXXX", the folder the same name
// with ".d"), locked for the run, so a start can tell a live run from a dead
// one. The end of the run removes both.
class ProgramRun {
public:
    explicit ProgramRun(const std::string &programFolder);
    ~ProgramRun();
    ProgramRun(const ProgramRun &) = delete;
    ProgramRun &operator=(const ProgramRun &) = delete;

    // This run's picture folder, ending in "/"; the shared "Temp/" when a
    // folder of its own could not be made.
    const std::string &pictureFolder() const { return pictures_; }
    const JournalRecovery &recovery() const { return recovery_; }

    // The journal folder and the shared picture folder of a program folder.
    static std::string journalFolder(const std::string &programFolder);
    static std::string sharedPictureFolder(const std::string &programFolder);
    // Removes the folders (and lock files) of runs that are no longer alive;
    // returns how many runs' leftovers went.
    static int removeDeadRuns(const std::string &sharedPictureFolder);

private:
    JournalRecovery recovery_;
    std::string pictures_;
    std::string runFolder_; // without the final "/"; empty when none
    File lock_;
};

// Removes a folder with everything in it, links not followed.
void removeFolderTree(const std::string &path);

} // namespace tagvane
