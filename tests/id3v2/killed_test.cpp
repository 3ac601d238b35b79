// A write killed before any one of its file operations leaves, once the next
// start has run its recovery, the old file or the new one, and nothing of ours
// beside it. Each try runs the write in a child process that the fault hook
// ends, as a kill would, at operation n; the parent then starts a run over
// the same program folder, which reads the journal and removes what dead
// runs left, and looks at every file of the folder.
#include "id3v1/Id3.h"
#include "id3v2/Idtag24.h"
#include "id3v2/testutil.h"
#include "platform/File.h"
#include "platform/inifile.h"
#include "platform/journal.h"
#include "platform/programrun.h"
#include "platform/rename.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace tagtest;
using tagvane::Id3v1;
using tagvane::ID3v24;

namespace {

// The program folder of a try: "music" holds the user's files, "journal" and
// "Temp" are the program's own.
struct Place {
    std::string root, music, journal, temp;
    explicit Place(const TempFolder &dir)
        : root(dir.path.string()), music(dir / "music"), journal(dir / "journal"), temp(dir / "Temp") {}
    std::string song() const { return music + "/song.mp3"; }
};

// Every entry under `folder`, with the content of files and how many names
// each file has, so a split hard link or a leftover shows.
void snapshot(const fs::path &folder, const std::string &prefix, std::map<std::string, std::string> &out) {
    for (const auto &e : fs::directory_iterator(folder)) {
        const std::string name = prefix + e.path().filename().string();
        struct stat st {};
        lstat(e.path().c_str(), &st);
        if (S_ISDIR(st.st_mode)) {
            out[name + "/"] = "";
            snapshot(e.path(), name + "/", out);
        } else {
            out[name] = readFile(e.path().string()) + "|links " + std::to_string(st.st_nlink);
        }
    }
}

std::map<std::string, std::string> snapshot(const Place &p) {
    std::map<std::string, std::string> out;
    snapshot(p.root, "", out);
    return out;
}

std::string describe(const std::map<std::string, std::string> &s) {
    std::string out;
    for (const auto &[name, content] : s)
        out += name + " (" + std::to_string(content.size()) + " bytes) ";
    return out;
}

// Runs `act` in a child that dies before its n-th file operation from the
// moment it is armed; `begin` runs first, unarmed, and returns `act`. True
// when the child died there, false when the write ran to its end.
bool runKilledAt(long n, const std::function<std::function<void()>(const Place &)> &begin, const Place &p) {
    const pid_t child = fork();
    if (child == 0) {
        try {
            tagvane::journal::setFolder(p.journal);
            const auto act = begin(p);
            tagvane::faults::dieAtOperation(n);
            act();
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

// The next start: recovery, then the end of that run.
void startAgain(const Place &p) {
    tagvane::ProgramRun run(p.root);
    EXPECT_TRUE(run.recovery().problems.empty()) << run.recovery().problems.front();
}

using Begin = std::function<std::function<void()>(const Place &)>;

// Reads the song and returns the write of a changed tag.
Begin tagWrite(std::function<void(ID3v24 &)> change) {
    return [change](const Place &p) -> std::function<void()> {
        auto t = std::make_shared<ID3v24>();
        t->FileName = p.song();
        t->ReadTag(p.temp + "/", false);
        change(*t);
        return [t] { t->WriteTag(); };
    };
}

Begin id3v1Write() {
    return [](const Place &p) -> std::function<void()> {
        auto v1 = std::make_shared<Id3v1>();
        v1->FileName = p.song();
        v1->ReadTag();
        v1->Title = "new";
        return [v1] { v1->WriteTag(); };
    };
}

struct Case {
    const char *what;
    std::function<void(const Place &)> setup; // the files before the write
    Begin begin;
    bool changes = true; // the finished write leaves other files than before
};

std::vector<Case> cases() {
    const std::string a = audio(20000);
    const auto song = [](std::string bytes) { return [bytes](const Place &p) { writeFile(p.song(), bytes); }; };
    const auto title = [](std::string value) { return [value](ID3v24 &t) { t.Title = value; }; };
    return {
        {"a small tag in place", song(tag(4, frame24("TIT2", NUL + "old"), 500) + a), tagWrite(title("new"))},
        {"a tag area over 16 MB in place", song(tag(4, frame24("TIT2", NUL + "old"), (16u << 20) + 100) + a),
         tagWrite(title("new"))},
        {"a tag that grows", song(tag(4, frame24("TIT2", NUL + "old"), 10) + a),
         tagWrite(title(std::string(3000, 'n')))},
        {"a file without a tag gets one", song(a), tagWrite(title("new"))},
        {"a grown file with a second name",
         [=](const Place &p) {
             writeFile(p.song(), tag(4, frame24("TIT2", NUL + "old"), 10) + a);
             fs::create_hard_link(p.song(), p.music + "/other name.mp3");
         },
         tagWrite(title(std::string(3000, 'n')))},
        {"Kill Tag", song(tag(4, frame24("TIT2", NUL + "old"), 500) + a),
         [](const Place &p) -> std::function<void()> {
             auto t = std::make_shared<ID3v24>();
             t->FileName = p.song();
             t->ReadTag(p.temp + "/", true);
             return [t] { t->KillTag(); };
         }},
        {"an ID3v1 block appended", song(a), id3v1Write()},
        {"an ID3v1 block overwritten", song(a + "TAG" + std::string(125, 'o')), id3v1Write()},
        {"the pictures a read extracts",
         song(tag(4, frame24("APIC", NUL + "image/jpeg" + NUL + "\x03" + NUL + std::string(3000, 'j')), 10) + a),
         [](const Place &p) -> std::function<void()> {
             return [p] {
                 tagvane::ProgramRun run(p.root);
                 ID3v24 t;
                 t.FileName = p.song();
                 t.ReadTag(run.pictureFolder(), false);
             };
         },
         false},
        {"the settings file",
         [](const Place &p) { writeFile(p.music + "/tagvane.ini", "[Position]\nLeft=1\nTop=2\n"); },
         [](const Place &p) -> std::function<void()> {
             return [p] {
                 tagvane::IniFile ini(p.music + "/tagvane.ini");
                 ini.writeInteger("Position", "Left", 9);
                 ini.save();
             };
         }},
        {"renameNoReplace", song(a),
         [](const Place &p) -> std::function<void()> {
             return [p] { tagvane::renameNoReplace(p.song(), p.music + "/renamed.mp3"); };
         }},
        {"a rename by a link", song(a),
         [](const Place &p) -> std::function<void()> {
             return [p] { tagvane::rename_detail::renameByLink(p.song(), p.music + "/renamed.mp3"); };
         }},
        {"a rename through a passing name", song(a),
         [](const Place &p) -> std::function<void()> {
             return [p] { tagvane::rename_detail::renameViaTemporary(p.song(), p.music + "/Song.mp3"); };
         }},
    };
}

} // namespace

TEST(KilledWrite, LeavesTheOldFileOrTheNewOneAndNothingElse) {
    for (const Case &c : cases()) {
        const auto fresh = [&](const TempFolder &dir) {
            const Place p(dir);
            fs::create_directories(p.music);
            fs::create_directories(p.journal);
            fs::create_directories(p.temp);
            c.setup(p);
            return p;
        };
        std::map<std::string, std::string> original, finished;
        {
            TempFolder dir;
            const Place p = fresh(dir);
            original = snapshot(p);
            EXPECT_FALSE(runKilledAt(0, c.begin, p)) << c.what;
            startAgain(p);
            finished = snapshot(p);
        }
        ASSERT_EQ(finished != original, c.changes) << c.what << ": " << describe(finished);
        int kills = 0;
        for (long n = 1;; ++n) {
            TempFolder dir;
            const Place p = fresh(dir);
            const bool killed = runKilledAt(n, c.begin, p);
            startAgain(p);
            const auto now = snapshot(p);
            EXPECT_TRUE(now == original || now == finished)
                << c.what << ": killed before operation " << n << ": " << describe(now);
            if (!killed)
                break;
            ++kills;
            ASSERT_LT(n, 400) << c.what;
        }
        EXPECT_GE(kills, 2) << c.what;
    }
}
