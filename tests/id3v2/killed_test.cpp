// A write killed before any one of its file operations leaves the old file or
// the new one, and nothing of ours beside it. Each try runs the write in a
// child process that the fault hook ends, as a kill would, at operation n.
#include "id3v1/Id3.h"
#include "id3v2/Idtag24.h"
#include "id3v2/testutil.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

using namespace tagtest;
using tagvane::Id3v1;
using tagvane::ID3v24;

namespace {

// Runs `write` in a child that dies before its n-th file operation; true when
// it died there, false when the write ran to its end.
bool runKilledAt(long n, const std::function<void()> &write) {
    const pid_t child = fork();
    if (child == 0) {
        tagvane::faults::dieAtOperation(n);
        try {
            write();
        } catch (...) {
            _exit(2);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    EXPECT_TRUE(code == 0 || code == tagvane::faults::KilledExitCode) << "operation " << n << ": exit " << code;
    return code == tagvane::faults::KilledExitCode;
}

} // namespace

TEST(KilledWrite, LeavesTheOldFileOrTheNewOne) {
    struct Case {
        const char *what;
        std::string original;
        std::function<void(ID3v24 &, Id3v1 &)> change;
        bool id3v1; // the ID3v1 block is written as well
    };
    const std::string a = audio(20000);
    const std::vector<Case> cases = {
        {"a tag that grows", tag(4, frame24("TIT2", NUL + "old"), 10) + a,
         [](ID3v24 &t, Id3v1 &) { t.Title = std::string(3000, 'n'); }, false},
        {"a file without a tag gets one", a, [](ID3v24 &t, Id3v1 &) { t.Title = "new"; }, false},
        {"a small tag in place", tag(4, frame24("TIT2", NUL + "old"), 500) + a,
         [](ID3v24 &t, Id3v1 &) { t.Title = "new"; }, false},
        {"an ID3v1 block appended", a, [](ID3v24 &, Id3v1 &v1) { v1.Title = "new"; }, true},
    };
    for (const auto &c : cases) {
        TempFolder dir;
        const std::string path = dir / "song.mp3";
        // Reads the original file and makes the case's change; `write` then
        // writes it, whole or killed on the way.
        const auto prepareAndRun = [&](const std::function<void(const std::function<void()> &)> &write) {
            writeFile(path, c.original);
            ID3v24 t;
            Id3v1 v1;
            t.FileName = v1.FileName = path;
            t.ReadTag(dir.pictures(), false);
            v1.ReadTag();
            c.change(t, v1);
            write([&] { c.id3v1 ? v1.WriteTag() : t.WriteTag(); });
        };
        prepareAndRun([](const std::function<void()> &write) { write(); });
        const std::string finished = readFile(path);
        ASSERT_NE(finished, c.original) << c.what;
        int kills = 0;
        // The grown file is built without a name; it gets one only for the
        // rename that puts it in place. A kill between those two leaves it
        // beside the song (removing such files at the next start is still to
        // come); a kill at any other point leaves nothing.
        int leftovers = 0;
        for (long n = 1;; ++n) {
            bool killed = false;
            prepareAndRun([&](const std::function<void()> &write) { killed = runKilledAt(n, write); });
            const std::string now = readFile(path);
            EXPECT_TRUE(now == c.original || now == finished) << c.what << ": killed before operation " << n;
            auto names = namesIn(dir.path);
            std::erase(names, "pictures");
            if (names != std::vector<std::string>{"song.mp3"})
                ++leftovers;
            for (const auto &name : names)
                if (name != "song.mp3")
                    fs::remove(dir.path / name);
            if (!killed)
                break;
            ++kills;
            ASSERT_LT(n, 200) << c.what;
        }
        EXPECT_GE(kills, 3) << c.what;
        EXPECT_LE(leftovers, 1) << c.what;
    }
}
