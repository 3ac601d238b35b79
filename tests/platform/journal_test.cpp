// The write journal and the run's own folders, seen from the next start.
#include "platform/File.h"
#include "platform/journal.h"
#include "platform/programrun.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using tagvane::File;
using tagvane::ProgramRun;
using tagvane::recoverJournals;
namespace journal = tagvane::journal;

namespace {

// Makes a fresh folder from the mkdtemp pattern and removes it with all its contents at scope
// exit. operator/ gives a path inside it as a string.
struct TempFolder {
    fs::path path;
    TempFolder() {
        // The pattern must be a writable array because mkdtemp replaces the XXXXXX in it.
        char pattern[] = "/tmp/tagvane-journal-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempFolder() { fs::remove_all(path); }
    std::string operator/(const std::string &name) const { return (path / name).string(); }
};

std::string readAll(const std::string &p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeAll(const std::string &p, const std::string &bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> namesIn(const std::string &folder) {
    std::vector<std::string> out;
    for (const auto &e : fs::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    // Sorted so that comparisons do not depend on the order the directory gives.
    std::sort(out.begin(), out.end());
    return out;
}

const std::string Old = "0123456789abcdefghij"; // 20 bytes

// A child records the undo of bytes 5..14 of `file` (to become "NEWNEWNEWN"),
// overwrites them with `written`, and then, like a run that dies, ends
// without clearing the record. With `stay` it instead waits, alive, until
// killed; the returned pid is then still running.
pid_t leaveRecord(const std::string &journalFolder, const std::string &file, const std::string &written,
                  bool stay = false, int *ready = nullptr) {
    // The pipe lets a staying child signal that its overwrite is done, so the parent never checks
    // too early.
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
        journal::setFolder(journalFolder);
        File f(file, File::Mode::ReadWrite);
        const std::string next = "NEWNEWNEWN";
        // The undo record is made before the bytes are overwritten, which is the order a real
        // write follows.
        journal::Undo undo(f, file, 5, 10, 20, next.data(), next.size());
        f.seek(5);
        f.write(written.data(), written.size());
        if (stay) {
            (void)!write(fds[1], "x", 1);
            pause();
        }
        _exit(0); // no commit, no rollback: a kill
    }
    close(fds[1]);
    if (stay) {
        char c;
        EXPECT_EQ(read(fds[0], &c, 1), 1);
    } else {
        int status = 0;
        waitpid(child, &status, 0);
    }
    // With ready, the read end goes to the caller, which closes it after the kill.
    if (ready != nullptr)
        *ready = fds[0];
    else
        close(fds[0]);
    return child;
}

} // namespace

TEST(Journal, TheNextStartRollsBackACompleteRecordAndDiscardsAnIncompleteOne) {
    struct Case {
        const char *what;
        std::function<void(const std::string &journalFile)> damage;
        const char *expected; // the file after the start
        int rolledBack, discarded;
    };
    // A complete record puts back 56789abcde. A record cut by one byte, or with one old byte
    // changed, is discarded, and the file keeps the child's XXXXXXXXXX.
    const Case cases[] = {
        {"complete", [](const std::string &) {},
         "01234"
         "56789abcde"
         "fghij",
         1, 0},
        {"its last byte missing", [](const std::string &j) { fs::resize_file(j, fs::file_size(j) - 1); },
         "01234"
         "XXXXXXXXXX"
         "fghij",
         0, 1},
        {"a byte of the old bytes changed",
         [](const std::string &j) {
             std::string bytes = readAll(j);
             // The old bytes appear as plain text in the record, which is what lets this case
             // change one of them.
             const size_t at = bytes.find("56789abcde");
             ASSERT_NE(at, std::string::npos);
             bytes[at] = '!';
             writeAll(j, bytes);
         },
         "01234"
         "XXXXXXXXXX"
         "fghij",
         0, 1},
    };
    for (const auto &c : cases) {
        TempFolder dir;
        const std::string song = dir / "song.mp3", folder = dir / "journal";
        writeAll(song, Old);
        leaveRecord(folder, song, "XXXXXXXXXX");
        const auto journals = namesIn(folder);
        ASSERT_EQ(journals.size(), 1u) << c.what;
        c.damage(folder + "/" + journals[0]);
        const auto result = recoverJournals(folder);
        EXPECT_EQ(readAll(song), c.expected) << c.what;
        EXPECT_EQ(result.rolledBack, c.rolledBack) << c.what;
        EXPECT_EQ(result.discarded, c.discarded) << c.what;
        // The record is removed whether it was rolled back or discarded.
        EXPECT_TRUE(namesIn(folder).empty()) << c.what;
    }
}

TEST(Journal, AWriteThatReachedTheDiskIsKept) {
    TempFolder dir;
    const std::string song = dir / "song.mp3", folder = dir / "journal";
    writeAll(song, Old);
    // The child wrote exactly the planned new bytes, so recovery keeps them and counts the record
    // as kept.
    leaveRecord(folder, song, "NEWNEWNEWN");
    const auto result = recoverJournals(folder);
    EXPECT_EQ(readAll(song), "01234NEWNEWNEWNfghij");
    EXPECT_EQ(result.kept, 1);
    EXPECT_EQ(result.rolledBack, 0);
}

TEST(Journal, ALiveRunsJournalIsLeftAlone) {
    TempFolder dir;
    const std::string song = dir / "song.mp3", folder = dir / "journal";
    writeAll(song, Old);
    int pipe = -1;
    const pid_t child = leaveRecord(folder, song, "XXXXXXXXXX", true, &pipe);
    // The child is alive, so recovery touches neither the file nor its record and counts nothing.
    const auto whileAlive = recoverJournals(folder);
    EXPECT_EQ(readAll(song), "01234XXXXXXXXXXfghij");
    EXPECT_EQ(namesIn(folder).size(), 1u);
    EXPECT_EQ(whileAlive.rolledBack + whileAlive.discarded + whileAlive.kept, 0);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(pipe);
    // Once the child is dead, the same record is rolled back.
    const auto afterDeath = recoverJournals(folder);
    EXPECT_EQ(afterDeath.rolledBack, 1);
    EXPECT_EQ(readAll(song), Old);
}

TEST(Journal, AFileReplacedSinceIsNotTouched) {
    TempFolder dir;
    const std::string song = dir / "song.mp3", folder = dir / "journal";
    writeAll(song, Old);
    leaveRecord(folder, song, "XXXXXXXXXX");
    // Another program puts a new file of the same name in its place.
    writeAll(song + ".new", "another program's file");
    // The rename puts a different file under the old name, so recovery leaves it alone and reports
    // one problem instead of rolling back.
    fs::rename(song + ".new", song);
    const auto result = recoverJournals(folder);
    EXPECT_EQ(readAll(song), "another program's file");
    EXPECT_EQ(result.rolledBack, 0);
    EXPECT_EQ(result.problems.size(), 1u);
}

TEST(Journal, AFailedWriteIsTakenBackAtOnce) {
    for (const bool withJournal : {false, true}) {
        TempFolder dir;
        const std::string song = dir / "song.mp3";
        writeAll(song, Old);
        // An empty folder runs Undo without a journal; in both passes the abandoned write must be
        // undone when Undo goes out of scope.
        journal::setFolder(withJournal ? dir / "journal" : "");
        {
            File f(song, File::Mode::ReadWrite);
            journal::Undo undo(f, song, 15, 5, 30); // the last 5 bytes, and 10 more
            f.seek(15);
            // Fifteen bytes at offset 15 grow the 20-byte file to 30, and the expected result is
            // the old 20 bytes, so the undo also cuts the file back to its old size.
            f.write("XXXXXXXXXXXXXXX", 15);
            // No commit: the write is abandoned, as by an exception.
        }
        EXPECT_EQ(readAll(song), Old) << withJournal;
        journal::setFolder("");
        if (withJournal) {
            EXPECT_TRUE(namesIn(dir / "journal").empty());
        }
    }
}

TEST(ProgramRun, EachRunHasItsOwnPictureFolderAndADeadRunsFolderGoesAtTheNextStart) {
    TempFolder dir;
    const std::string temp = dir / "Temp";
    // A run that dies: its folder and lock stay behind.
    const pid_t child = fork();
    if (child == 0) {
        // Made with new, never deleted and followed by _exit, so no destructor runs and the folder
        // and lock stay as if the run had died.
        ProgramRun *dead = new ProgramRun(dir.path.string());
        writeAll(dead->pictureFolder() + "1image.jpg", "picture of the dead run");
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    ASSERT_EQ(namesIn(temp).size(), 2u); // the lock and the folder
    writeAll(temp + "/mine.jpg", "a file of the shared folder");
    {
        ProgramRun first(dir.path.string());
        ProgramRun second(dir.path.string());
        EXPECT_NE(first.pictureFolder(), second.pictureFolder());
        EXPECT_EQ(first.pictureFolder().rfind(temp + "/", 0), 0u);
        EXPECT_TRUE(fs::is_directory(first.pictureFolder()));
        EXPECT_TRUE(fs::is_directory(second.pictureFolder()));
        // The dead run's folder went; the live ones and the shared file stay.
        EXPECT_EQ(namesIn(temp).size(), 5u);
        writeAll(first.pictureFolder() + "1image.jpg", "first");
        writeAll(second.pictureFolder() + "1image.jpg", "second");
        {
            // A start while both are alive leaves both alone.
            ProgramRun third(dir.path.string());
        }
        EXPECT_EQ(readAll(first.pictureFolder() + "1image.jpg"), "first");
        EXPECT_EQ(readAll(second.pictureFolder() + "1image.jpg"), "second");
    }
    // When both runs end, their locks and folders go, leaving only the shared file.
    EXPECT_EQ(namesIn(temp), std::vector<std::string>{"mine.jpg"});
}
