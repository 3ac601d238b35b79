// A write refuses a file that another program changed after our read: the
// tag it would write was measured on bytes that are no longer there.
#include "id3v2/Idtag24.h"
#include "id3v2/testutil.h"
#include "platform/InOutError.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>

#include <functional>
#include <vector>

using namespace tagtest;
using tagvane::ID3v24;
using tagvane::InOutError;

// Each case changes the file in another way between ReadTag and the write; WriteTag and KillTag
// must then throw an InOutError naming the change and leave the other program's bytes exactly as
// they are.
TEST(ChangedFile, WritesAreRefused) {
    struct Case {
        const char *what;
        std::function<void(const std::string &)> change;
    };
    const std::string original = tag(4, frame24("TIT2", NUL + "t"), 200) + audio(1000);
    // The last two cases keep the bytes: one moves only the modification time, the other keeps
    // bytes and times and swaps in another file by rename, so the check must look past size and
    // content.
    const std::vector<Case> cases = {
        {"the tag stripped", [&](const std::string &p) { writeFile(p, audio(1000)); }},
        {"the tag rewritten larger",
         [&](const std::string &p) { writeFile(p, tag(4, frame24("TIT2", NUL + "theirs"), 3000) + audio(1000)); }},
        {"same size, another header",
         [&](const std::string &p) { writeFile(p, tag(3, frame23("TIT2", NUL + "t"), 200) + audio(1000)); }},
        {"same bytes, written again later",
         [&](const std::string &p) {
             struct stat st {};
             stat(p.c_str(), &st);
             writeFile(p, original);
             // Access time kept, modification time moved 5 seconds on, so the time is the only
             // thing that differs.
             const timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec + 5, st.st_mtim.tv_nsec}};
             utimensat(AT_FDCWD, p.c_str(), times, 0);
         }},
        {"replaced by another file of the same bytes",
         [&](const std::string &p) {
             writeFile(p + ".new", original);
             struct stat st {};
             stat(p.c_str(), &st);
             // The new file takes the old one's times before the rename puts it in place.
             const timespec times[2] = {st.st_atim, st.st_mtim};
             utimensat(AT_FDCWD, (p + ".new").c_str(), times, 0);
             std::rename((p + ".new").c_str(), p.c_str());
         }},
    };
    for (const auto &c : cases) {
        // Each case runs twice: false tries WriteTag, true tries KillTag.
        for (const bool kill : {false, true}) {
            TempFolder dir;
            ID3v24 t;
            t.FileName = dir / "song.mp3";
            writeFile(t.FileName, original);
            t.ReadTag(dir.pictures(), false);
            c.change(t.FileName);
            // Snapshot of the changed file, to prove the refused write touched nothing.
            const std::string theirs = readFile(t.FileName);
            t.Title = "ours";
            try {
                kill ? t.KillTag() : t.WriteTag();
                ADD_FAILURE() << c.what << ": no error";
            } catch (const InOutError &e) {
                EXPECT_NE(std::string(e.what()).find("was changed by another program; open it again"),
                          std::string::npos)
                    << c.what;
            }
            EXPECT_TRUE(readFile(t.FileName) == theirs) << c.what << (kill ? ", Kill Tag" : ", Write Tag");
            // Read again, the write goes through.
            t.ReadTag(dir.pictures(), true);
            // After a header-only read of the current file, the same write must not throw.
            kill ? t.KillTag() : t.WriteTag();
        }
    }
}

// The object's own in-place writes must not count as another program's change: two WriteTag calls
// and a KillTag in a row all go through.
TEST(ChangedFile, OurOwnWriteInPlaceIsNoOtherProgram) {
    TempFolder dir;
    ID3v24 t;
    t.FileName = dir / "song.mp3";
    writeFile(t.FileName, tag(4, frame24("TIT2", NUL + "t"), 500) + audio(1000));
    t.ReadTag(dir.pictures(), false);
    t.Title = "first";
    t.WriteTag();
    t.Title = "second";
    t.WriteTag(); // in place again: the tag kept its size
    t.KillTag();
    ID3v24 back;
    back.FileName = t.FileName;
    back.ReadTag(dir.pictures(), false);
    EXPECT_EQ(back.Title, "");
    // KillTag left an empty tag of the size the in-place writes kept.
    EXPECT_EQ(back.OldTagSize(), 512u);
}
