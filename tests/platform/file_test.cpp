#include "platform/File.h"
#include "platform/fileio.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <cstdio>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;
using tagvane::File;
using tagvane::InOutError;

namespace {

using tagtest::TempFolder;

std::string messageOf(const std::function<void()> &f) {
    try {
        f();
    } catch (const InOutError &e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(File, WritesReadsAndSeeks) {
    TempFolder dir;
    const std::string p = dir.path / "a.bin";
    {
        File f(p, File::Mode::CreateTruncate);
        f.write("abcdef", 6);
        EXPECT_EQ(f.size(), 6u);
        f.seek(2);
        f.write("XY", 2);
    }
    File f(p, File::Mode::Read);
    char buf[6];
    f.readExact(buf, 6);
    EXPECT_EQ(std::string(buf, 6), "abXYef");
    EXPECT_EQ(f.readSome(buf, 6), 0u);
}

TEST(File, FailuresNameOperationPathAndReason) {
    TempFolder dir;
    const std::string missing = (dir.path / "no" / "a.mp3").string();
    struct Case {
        const char *what;
        std::function<void()> run;
        std::string expected;
    };
    const std::string existing = dir.path / "e.bin";
    {
        File f(existing, File::Mode::CreateTruncate);
        f.write("x", 1);
    }
    std::vector<Case> cases = {
        {"open missing", [&] { File f(missing, File::Mode::Read); },
         "Cannot open file \"" + missing + "\": No such file or directory"},
        {"create in missing folder", [&] { File f(missing, File::Mode::CreateTruncate); },
         "Cannot create file \"" + missing + "\": No such file or directory"},
        {"exclusive on existing", [&] { File f(existing, File::Mode::CreateExclusive); },
         "Cannot create file \"" + existing + "\": File exists"},
        {"read past end",
         [&] {
             File f(existing, File::Mode::Read);
             char b[4];
             f.readExact(b, 4);
         },
         "Cannot read file \"" + existing + "\": Read beyond end of file"},
        {"folder as file", [&] { File f(dir.path.string(), File::Mode::ReadWrite); },
         "Cannot open file \"" + dir.path.string() + "\": Is a directory"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(messageOf(c.run), c.expected) << c.what;
}

TEST(File, InjectedFaultHitsTheNthOperation) {
    TempFolder dir;
    const std::string p = dir.path / "a.bin";
    File f(p, File::Mode::CreateTruncate);
    tagvane::faults::failOperation(2);
    EXPECT_NO_THROW(f.write("a", 1));
    EXPECT_THROW(f.write("b", 1), InOutError);
    EXPECT_NO_THROW(f.write("c", 1)); // the fault fires once
    EXPECT_EQ(f.size(), 2u);
}

TEST(File, CreateUniqueNeverReusesAName) {
    TempFolder dir;
    const std::string prefix = (dir.path / "song.tmp").string();
    // A file and a link under the plain name stay as they are.
    {
        File f(prefix, File::Mode::CreateTruncate);
        f.write("keep", 4);
    }
    fs::create_symlink(dir.path / "elsewhere", prefix + ".link");
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) {
        File f = File::createUnique(prefix);
        EXPECT_EQ(f.path().rfind(prefix + ".", 0), 0u) << f.path();
        EXPECT_EQ(f.path().size(), prefix.size() + 7);
        names.push_back(f.path());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
    File k(prefix, File::Mode::Read);
    char buf[4];
    k.readExact(buf, 4);
    EXPECT_EQ(std::string(buf, 4), "keep");
    EXPECT_FALSE(fs::exists(dir.path / "elsewhere"));
}

TEST(File, PermissionsStatusAndPaths) {
    TempFolder dir;
    const std::string p = (dir.path / "a.bin").string();
    {
        File f(p, File::Mode::CreateTruncate);
        f.write("abc", 3);
        f.setPermissions(0640);
        EXPECT_TRUE(f.setOwner(geteuid(), getegid()));
    }
    const auto st = tagvane::fileStatus(p);
    EXPECT_EQ(st.mode, 0640u);
    EXPECT_EQ(st.size, 3u);
    EXPECT_EQ(st.uid, geteuid());
    fs::create_symlink(p, dir.path / "link.bin");
    EXPECT_EQ(tagvane::realPath((dir.path / "link.bin").string()), fs::canonical(p).string());
    EXPECT_THROW(tagvane::realPath((dir.path / "missing").string()), InOutError);
    EXPECT_TRUE(tagvane::folderExists(dir.path.string()));
    EXPECT_FALSE(tagvane::folderExists(p));
}

// A file opened without blocking is a blocking one once it is known to be a
// regular file; the status the open looked at stays that of the file opened.
TEST(File, OpenedFilesBlockAgainAndKeepTheStatusTheyWereOpenedWith) {
    TempFolder dir;
    const std::string p = dir / "a.mp3";
    File(p, File::Mode::CreateTruncate).write("abcdef", 6);
    for (const File::Mode mode : {File::Mode::Read, File::Mode::ReadWrite, File::Mode::CreateExclusive}) {
        if (mode == File::Mode::CreateExclusive)
            fs::remove(p);
        File f(p, mode);
        EXPECT_EQ(::fcntl(f.descriptor(), F_GETFL) & O_NONBLOCK, 0) << static_cast<int>(mode);
    }
    File(p, File::Mode::CreateTruncate).write("abcdef", 6);
    const auto before = tagvane::fileStatus(p);
    File f(p, File::Mode::Read);
    // Another file takes the name: what was opened is still the old one.
    File(dir / "b.mp3", File::Mode::CreateTruncate).write("xy", 2);
    tagvane::renameReplace(dir / "b.mp3", p);
    const tagvane::FileStatus &opened = f.openedStatus();
    EXPECT_EQ(opened.size, 6u);
    EXPECT_EQ(opened.inode, before.inode);
    EXPECT_EQ(opened.device, before.device);
    EXPECT_EQ(opened.modifiedNs, before.modifiedNs);
    EXPECT_NE(tagvane::fileStatus(p).inode, opened.inode);
}

// The folder of a path is itself a path: it can be opened, and joined with
// "/" and a name it gives that name's file, a bare name included.
TEST(File, FolderOfAPath) {
    const struct {
        const char *path, *folder;
    } cases[] = {
        {"/a/b/c.mp3", "/a/b"},
        {"a/c.mp3", "a"},
        {"/c.mp3", "/"},
        {"c.mp3", "."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tagvane::folderOf(c.path), c.folder) << c.path;

    TempFolder dir;
    const fs::path before = fs::current_path();
    fs::current_path(dir.path);
    std::ofstream("song.mp3") << "x";
    const std::string folder = tagvane::folderOf("song.mp3");
    EXPECT_TRUE(tagvane::folderExists(folder));
    EXPECT_NO_THROW(tagvane::File(folder + "/song.mp3", tagvane::File::Mode::Read));
    fs::current_path(before);
}

// A whole file comes back byte for byte, NULs included; one larger than the
// limit, a missing one and a folder are refused.
TEST(File, ReadWholeFile) {
    TempFolder dir;
    const std::string p = (dir.path / "data.bin").string();
    const std::string bytes = std::string("ab\0cd\xFF", 6) + std::string(600000, 'z');
    std::ofstream(p, std::ios::binary) << bytes;
    EXPECT_TRUE(tagvane::readWholeFile(p) == bytes);
    EXPECT_TRUE(tagvane::readWholeFile(p, bytes.size()) == bytes);
    EXPECT_THROW(tagvane::readWholeFile(p, bytes.size() - 1), InOutError);
    const std::string empty = (dir.path / "empty.bin").string();
    std::ofstream(empty, std::ios::binary).flush();
    EXPECT_EQ(tagvane::readWholeFile(empty), "");
    EXPECT_THROW(tagvane::readWholeFile((dir.path / "missing").string()), InOutError);
    EXPECT_THROW(tagvane::readWholeFile(dir.path.string()), InOutError);
}

// Data move in blocks of 524,288 bytes: 700,000 bytes come as that block and
// the remaining 175,712, from the file's position on; a file that ends early
// is an error.
TEST(File, ReadBlocks) {
    TempFolder dir;
    const std::string p = (dir.path / "data.bin").string();
    std::string bytes(700010, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 13 % 251);
    std::ofstream(p, std::ios::binary) << bytes;
    File f(p, File::Mode::Read);
    f.seek(10);
    std::vector<size_t> sizes;
    std::string got;
    tagvane::readBlocks(f, 700000, [&](const uint8_t *data, size_t n) {
        sizes.push_back(n);
        got.append(reinterpret_cast<const char *>(data), n);
    });
    EXPECT_EQ(sizes, (std::vector<size_t>{524288, 175712}));
    EXPECT_TRUE(got == bytes.substr(10));
    f.seek(700000);
    EXPECT_THROW(tagvane::readBlocks(f, 11, [](const uint8_t *, size_t) {}), InOutError);
}

TEST(File, CopyFromAnotherFile) {
    TempFolder dir;
    const std::string from = (dir.path / "from.bin").string();
    std::string bytes(3000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i % 251);
    {
        File f(from, File::Mode::CreateTruncate);
        f.write(bytes.data(), bytes.size());
    }
    File source(from, File::Mode::Read);
    File out((dir.path / "to.bin").string(), File::Mode::CreateTruncate);
    out.write("head", 4);
    out.copyFrom(source, 100, 2500, 1024); // three pieces
    EXPECT_EQ(out.position(), 2504u);
    EXPECT_THROW(out.copyFrom(source, 2900, 200, 1024), InOutError); // the source ends early
    out.close();
    File check((dir.path / "to.bin").string(), File::Mode::Read);
    std::string got(2504, '\0');
    check.readExact(got.data(), got.size());
    EXPECT_EQ(got, "head" + bytes.substr(100, 2500));
}

// Only regular files open. A named pipe would block the open or the first
// read until another program takes its other end; the refusal must come
// first. (Should it not, the alarm ends the test instead of hanging the run.)
TEST(File, OnlyRegularFilesOpenAndNothingBlocks) {
    TempFolder dir;
    const std::string fifo = dir.path / "song.mp3";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string folder = dir.path / "folder.mp3";
    fs::create_directory(folder);
    const std::string socketPath = dir.path / "socket.mp3";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);

    struct Case {
        std::string path;
        File::Mode mode;
        std::string expected;
    };
    const Case cases[] = {
        {fifo, File::Mode::Read, "Cannot open \"" + fifo + "\": it is a named pipe, not a regular file"},
        {fifo, File::Mode::ReadWrite, "Cannot open \"" + fifo + "\": it is a named pipe, not a regular file"},
        {fifo, File::Mode::CreateTruncate, "Cannot open \"" + fifo + "\": it is a named pipe, not a regular file"},
        {folder, File::Mode::Read, "Cannot open \"" + folder + "\": it is a folder, not a regular file"},
        {"/dev/null", File::Mode::Read, "Cannot open \"/dev/null\": it is a device, not a regular file"},
        {"/dev/null", File::Mode::CreateTruncate, "Cannot open \"/dev/null\": it is a device, not a regular file"},
    };
    alarm(20);
    for (const Case &c : cases)
        EXPECT_EQ(messageOf([&] { File f(c.path, c.mode); }), c.expected) << c.path;
    // A socket cannot be opened at all; the system says so.
    EXPECT_NE(messageOf([&] { File f(socketPath, File::Mode::Read); }), "no error");
    alarm(0);
    ::close(sock);

    // The look before a command: what the entry is, or the system's reason.
    const std::string regular = dir.path / "a.mp3";
    File(regular, File::Mode::CreateTruncate).close();
    EXPECT_NO_THROW(tagvane::requireRegularFile(regular, true));
    EXPECT_EQ(messageOf([&] { tagvane::requireRegularFile(fifo); }),
              "Cannot open \"" + fifo + "\": it is a named pipe, not a regular file");
    EXPECT_EQ(messageOf([&] { tagvane::requireRegularFile(socketPath); }),
              "Cannot open \"" + socketPath + "\": it is a socket, not a regular file");
    EXPECT_EQ(messageOf([&] { tagvane::requireRegularFile(folder); }),
              "Cannot open \"" + folder + "\": it is a folder, not a regular file");
    EXPECT_EQ(messageOf([&] { tagvane::requireRegularFile(dir.path / "none.mp3"); }),
              "Cannot open file \"" + (dir.path / "none.mp3").string() + "\": No such file or directory");
    // An exclusive create finds the name taken by each of them, and waits for nothing.
    alarm(20);
    for (const std::string &taken : {fifo, folder, socketPath})
        EXPECT_EQ(messageOf([&] { File f(taken, File::Mode::CreateExclusive); }),
                  "Cannot create file \"" + taken + "\": File exists")
            << taken;
    alarm(0);
    // Regular files still open and read as before.
    File f(regular, File::Mode::ReadWrite);
    f.write("ab", 2);
    f.seek(0);
    char b[2];
    f.readExact(b, 2);
    EXPECT_EQ(std::string(b, 2), "ab");
}
