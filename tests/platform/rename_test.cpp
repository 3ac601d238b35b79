/*
 * Checks that renameNoReplace and its two underlying ways, renameByLink and renameViaTemporary,
 * move a file to a new name and never overwrite an entry that already exists. Each test builds a
 * fresh TempFolder and writes files through the support helpers. It then calls a way and compares
 * the folder's full listing and file contents, so a leftover temporary or a lost file shows up as
 * a changed set of names. Every refusal must surface as InOutError. The last test arms
 * tagvane::faults::failOperation to make each numbered step fail in turn, and disarms it with 0
 * after every call so the checks run normally.
 */
#include "platform/File.h"
#include "platform/InOutError.h"
#include "platform/rename.h"
#include "support/files.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

namespace fs = std::filesystem;
using tagvane::InOutError;
using tagvane::renameNoReplace;

namespace {

using tagtest::readFile;
using tagtest::writeFile;

// A scratch folder that also lists its names.
struct TempFolder : tagtest::TempFolder {
    // Lists only the folder's immediate entries by file name into a sorted set, so comparisons
    // ignore directory order; subfolders appear as names and their contents are not walked.
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto &entry : fs::directory_iterator(path))
            out.insert(entry.path().filename().string());
        return out;
    }
};

using RenameFunction = std::function<void(const std::string &, const std::string &)>;

// The public function and both of its ways must all refuse to replace.
const std::pair<const char *, RenameFunction> ways[] = {
    {"renameNoReplace", renameNoReplace},
    {"renameByLink", tagvane::rename_detail::renameByLink},
    {"renameViaTemporary", tagvane::rename_detail::renameViaTemporary},
};

} // namespace

// Each way gets its own fresh folder, so one way's result cannot mask another's; the target name
// carries non-ASCII bytes to check that the name passes through byte for byte.
TEST(RenameNoReplace, MovesTheFile) {
    for (const auto &[what, rename] : ways) {
        TempFolder dir;
        writeFile(dir / "old.mp3", "audio");
        rename(dir / "old.mp3", dir / "ABBA - Waterloo \xC3\xBC.mp3");
        EXPECT_EQ(dir.names(), (std::set<std::string>{"ABBA - Waterloo \xC3\xBC.mp3"})) << what;
        EXPECT_EQ(readFile(dir / "ABBA - Waterloo \xC3\xBC.mp3"), "audio") << what;
    }
}

// A refused rename must throw, keep both contents, and leave exactly the two original names, so
// neither a vanished source nor an intermediate name can slip through.
TEST(RenameNoReplace, NeverReplacesAnotherFile) {
    for (const auto &[what, rename] : ways) {
        TempFolder dir;
        writeFile(dir / "a.mp3", "first");
        writeFile(dir / "b.mp3", "second");
        EXPECT_THROW(rename(dir / "a.mp3", dir / "b.mp3"), InOutError) << what;
        EXPECT_EQ(readFile(dir / "a.mp3"), "first") << what;
        EXPECT_EQ(readFile(dir / "b.mp3"), "second") << what;
        EXPECT_EQ(dir.names(), (std::set<std::string>{"a.mp3", "b.mp3"})) << what; // no temporary left
    }
}

// Each case puts a different kind of entry under the target name, and every one must count as
// taken, including a link or hard link that leads back to the source itself.
TEST(RenameNoReplace, ClashesWithEveryKindOfExistingName) {
    struct Case {
        const char *what;
        std::function<void(const TempFolder &)> makeTarget;
    } cases[] = {
        {"a folder", [](const TempFolder &d) { fs::create_directory(d / "t.mp3"); }},
        {"a dangling link", [](const TempFolder &d) { fs::create_symlink(d / "nowhere", d / "t.mp3"); }},
        {"a link to the file itself", [](const TempFolder &d) { fs::create_symlink(d / "s.mp3", d / "t.mp3"); }},
        {"another hard link to the file", [](const TempFolder &d) { fs::create_hard_link(d / "s.mp3", d / "t.mp3"); }},
        {"the same file under other case on a file system that keeps case",
         [](const TempFolder &d) { fs::create_hard_link(d / "s.mp3", d / "T.MP3"); }},
    };
    for (const auto &c : cases) {
        TempFolder dir;
        writeFile(dir / "s.mp3", "source");
        c.makeTarget(dir);
        const auto before = dir.names();
        // The last case creates T.MP3 rather than t.mp3, so the target is chosen by whichever name
        // appears in the listing taken just before.
        const std::string target = before.count("T.MP3") ? dir / "T.MP3" : dir / "t.mp3";
        try {
            renameNoReplace(dir / "s.mp3", target);
            // Reached only when the call returned without throwing.
            ADD_FAILURE() << c.what << ": no clash reported";
        } catch (const InOutError &e) {
            // The error text must mention the source, found by searching what() for s.mp3.
            EXPECT_NE(std::string(e.what()).find("s.mp3"), std::string::npos) << e.what();
        }
        // The whole listing, including the links and folders made by the case, must match the one
        // taken before the call.
        EXPECT_EQ(dir.names(), before) << c.what;
        EXPECT_EQ(readFile(dir / "s.mp3"), "source") << c.what;
    }
}

// Renaming an entry to itself must succeed and change nothing, even when the source path is
// spelled differently, but a missing file renamed to itself still throws because the source must
// exist.
TEST(RenameNoReplace, TheSameNameChangesNothing) {
    TempFolder dir;
    writeFile(dir / "a.mp3", "audio");
    // The folder sub exists only so that the spelling sub/../a.mp3 resolves, and it appears in the
    // final listing.
    fs::create_directory(dir.path / "sub");
    renameNoReplace(dir / "a.mp3", dir / "a.mp3");
    // The same entry reached through another spelling of its folder.
    renameNoReplace(dir / "sub/../a.mp3", dir / "a.mp3");
    renameNoReplace(dir / "./a.mp3", dir / "a.mp3");
    EXPECT_EQ(dir.names(), (std::set<std::string>{"a.mp3", "sub"}));
    EXPECT_EQ(readFile(dir / "a.mp3"), "audio");
    EXPECT_THROW(renameNoReplace(dir / "missing.mp3", dir / "missing.mp3"), InOutError);
}

// Each bad pair is tried with all three ways; after every case the folder must still hold only
// a.mp3 with its text, so no way may leave a partial result behind.
TEST(RenameNoReplace, FailuresLeaveTheSourceInPlace) {
    TempFolder dir;
    writeFile(dir / "a.mp3", "audio");
    struct Case {
        const char *what;
        std::string from, to;
    } cases[] = {
        {"missing source", dir / "none.mp3", dir / "b.mp3"},
        {"missing target folder", dir / "a.mp3", dir / "no/b.mp3"},
        {"target below a file", dir / "a.mp3", dir / "a.mp3/b.mp3"},
        {"empty target", dir / "a.mp3", ""},
    };
    for (const auto &c : cases) {
        for (const auto &[what, rename] : ways)
            EXPECT_THROW(rename(c.from, c.to), InOutError) << c.what << " / " << what;
        EXPECT_EQ(dir.names(), (std::set<std::string>{"a.mp3"})) << c.what;
    }
    EXPECT_EQ(readFile(dir / "a.mp3"), "audio");
}

// On a file system that ignores case the new spelling is the same entry as the
// old one; the way through a temporary name is what changes its case there.
// Here it is checked on its own, on a file system that keeps case.
TEST(RenameNoReplace, ViaTemporaryChangesOnlyTheSpelling) {
    // Source and target differ only in letter case.
    TempFolder dir;
    writeFile(dir / "abba - waterloo.mp3", "audio");
    tagvane::rename_detail::renameViaTemporary(dir / "abba - waterloo.mp3", dir / "ABBA - Waterloo.mp3");
    EXPECT_EQ(dir.names(), (std::set<std::string>{"ABBA - Waterloo.mp3"}));
    EXPECT_EQ(readFile(dir / "ABBA - Waterloo.mp3"), "audio");
}

TEST(RenameNoReplace, MovesIntoAnotherFolderOfTheSameFileSystem) {
    TempFolder dir;
    fs::create_directory(dir.path / "sub");
    writeFile(dir / "a.mp3", "audio");
    // The move crosses into a subfolder, and the old name must be gone afterwards.
    renameNoReplace(dir / "a.mp3", dir / "sub/a.mp3");
    EXPECT_EQ(readFile(dir / "sub/a.mp3"), "audio");
    EXPECT_FALSE(fs::exists(dir.path / "a.mp3"));
}

// Every step of each way passes the fault hook: a fault at any of them throws
// and leaves the file under exactly one of its two names, whole.
TEST(RenameNoReplace, AFaultAtAnyStepLeavesOneWholeFile) {
    // For each way, n is the step that fails; n rises until a run completes without a fault, so
    // every step before that point has been made to fail once.
    for (const auto &[what, rename] : ways) {
        int faults = 0;
        for (long n = 1;; ++n) {
            TempFolder dir;
            writeFile(dir / "a.mp3", "audio");
            // The hook is armed only around the rename and reset to 0 before the listing and
            // reading, so the checks themselves are never failed.
            tagvane::faults::failOperation(n);
            bool failed = false;
            try {
                rename(dir / "a.mp3", dir / "b.mp3");
            } catch (const InOutError &) {
                failed = true;
            }
            tagvane::faults::failOperation(0);
            const auto names = dir.names();
            // A run without a fault means n has passed the number of steps, and the file must then
            // sit under b.mp3 alone.
            if (!failed) {
                EXPECT_EQ(names, (std::set<std::string>{"b.mp3"})) << what;
                break;
            }
            ++faults;
            // After a fault exactly one name may remain, either a.mp3 or b.mp3, and it must hold
            // the whole content; ASSERT ends the test at the first breach.
            ASSERT_EQ(names.size(), 1u) << what << ", fault at operation " << n;
            EXPECT_EQ(readFile(dir / *names.begin()), "audio") << what << ", fault at operation " << n;
            // Bounds the loop: a way that still faults at step 20 fails here instead of looping
            // forever.
            ASSERT_LT(n, 20) << what;
        }
        // At least one step must have been failed, which shows the hook is really reached by this
        // way.
        EXPECT_GE(faults, 1) << what;
    }
}
