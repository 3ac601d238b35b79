// The version 2.4 writer and KillTag, compared byte for byte with files built
// here step by step: blank the old tag area, insert zero blocks of 1024 bytes
// in front when the frames do not fit, then write header and frames at offset 0.
#include "id3v2/Idtag24.h"
#include "id3v2/testutil.h"
#include "platform/InOutError.h"
#include "platform/journal.h"
#include "support/frametable.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <vector>

using namespace tagtest;
using tagvane::ID3v24;
using tagvane::InOutError;

namespace {

std::string textFrame(const std::string &id, const std::string &value) {
    return frame24(id, NUL + value);
}

// Fixture for one file: each Writer has its own temporary folder, a tag object and song.mp3 in
// that folder. load writes the bytes, keeps a copy in before and reads the tag, so OldTagSize and
// Id3v2present describe the file before any test sets values.
struct Writer {
    TempFolder dir;
    ID3v24 tag;
    // dir is declared before path, so it is constructed first and path can be built from it.
    std::string path = dir / "song.mp3";
    // Kept so tests can check that a failed write left the file as it was, and so load(before) can
    // restore the original.
    std::string before;
    void load(const std::string &bytes) {
        before = bytes;
        writeFile(path, bytes);
        tag.FileName = path;
        tag.ReadTag(dir.pictures(), false);
    }
    std::string after() const { return readFile(path); }
    // Names of regular files and links only, so folders such as pictures or journal never show;
    // is_symlink also catches a link whose target does not exist, which is_regular_file alone
    // would miss.
    std::vector<std::string> folder() const {
        std::vector<std::string> names;
        for (const auto &e : fs::directory_iterator(dir.path))
            if (e.is_regular_file() || e.is_symlink())
                names.push_back(e.path().filename().string());
        // directory_iterator gives no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace

TEST(Writer, TagAreaInPlaceOrGrown) {
    struct Case {
        const char *what;
        std::string original;
        size_t titleLength; // the frames are one TIT2 of this many letters, or none for 0
        bool present;
        // Expected OldTagSize. For the 2.3 case the frame is 10 + 4 bytes and the padding is 500,
        // giving 514; for the 2.2 case it is 6 + 4 + 10 = 20.
        uint32_t old;
    };
    const std::string a = audio(3000);
    // Worked sizes: a 589-letter title is 10 + 1 + 589 = 600 bytes of frames, and 989 letters fill
    // exactly 1000. In the first case TALB "x" is 12 bytes, padded with 988 to 1000. In the last
    // case the header claims 5000 bytes but the file ends after a 12-byte frame, so the old area
    // is 12.
    const std::vector<Case> cases = {
        {"old 1000, new 600: in place", tag(4, textFrame("TALB", "x"), 1000 - 12) + a, 589, true, 1000},
        {"old 1000, new 1000 exactly: in place", tag(4, "", 1000) + a, 989, true, 1000},
        {"old 100, new 600: grows by 1024", tag(4, "", 100) + a, 589, true, 100},
        {"old 1000, new 1500: frames reach over the blanked header", tag(4, "", 1000) + a, 1489, true, 1000},
        {"no tag, new 1500: 2048 bytes inserted", a, 1489, false, 0},
        {"no tag, nothing to write: 1024 bytes inserted", a, 0, false, 0},
        {"old 2.3 tag in place", tag(3, frame23("TIT2", NUL + "old"), 500) + a, 20, true, 514},
        {"old 2.2 tag grows", tag(2, frame22("TT2", NUL + "old"), 10) + a, 200, true, 20},
        {"tag with an extended header that claims the whole tag: replaced whole",
         tagHeader(4, 500, 0x40) + std::string(500, 'x') + a, 100, true, 500},
        {"unread tag (version 5): replaced whole", tagHeader(5, 500) + std::string(500, 'x') + a, 0, true, 500},
        {"unread tag (version 2.2 with flags): replaced whole", tagHeader(2, 500, 0x80) + std::string(500, 'x') + a, 0,
         true, 500},
        {"tag declared longer than the file ends with its frames", tagHeader(4, 5000) + textFrame("TIT2", "t"), 100,
         true, 12},
    };
    // A fresh Writer per case gives a clean folder, so the folder check below sees only this
    // case's files.
    for (const auto &c : cases) {
        Writer w;
        w.load(c.original);
        // ASSERT here stops a case whose tag was read wrongly before its write is checked against
        // the wrong expectation.
        ASSERT_EQ(w.tag.OldTagSize(), c.old) << c.what;
        ASSERT_EQ(w.tag.Id3v2present, c.present) << c.what;
        // Clears the TALB read from the first case, so the only frame written is the TIT2 built
        // below.
        w.tag.Album.clear();
        w.tag.Title = std::string(c.titleLength, 't');
        w.tag.WriteTag();
        // With a title length of 0 the Title is empty and the expectation has no frames at all.
        const std::string frames = c.titleLength ? textFrame("TIT2", w.tag.Title) : "";
        const std::string expected = expectedWrite(c.original, c.present, c.old, frames);
        // Comparing the sizes first gives a readable message; the full compare uses EXPECT_TRUE so
        // a mismatch does not print both multi-kilobyte strings.
        EXPECT_EQ(w.after().size(), expected.size()) << c.what;
        EXPECT_TRUE(w.after() == expected) << c.what;
        // Audio bytes are never overwritten: they end the file unchanged.
        if (c.original.size() >= a.size() && c.original.substr(c.original.size() - a.size()) == a) {
            EXPECT_TRUE(w.after().substr(w.after().size() - a.size()) == a) << c.what;
        }
        // No temporary file is left beside the song after the write.
        EXPECT_EQ(w.folder(), std::vector<std::string>{"song.mp3"}) << c.what;
    }
}

TEST(Writer, KnownLayouts) {
    // A grown tag declares every byte up to the audio: 600 bytes of frames,
    // then zero padding up to 8192 (610 + 4096 rounded up to 4096).
    Writer grown;
    grown.load(tag(4, "", 100) + audio(500));
    // 589 letters give 600 bytes of frames, too many for the old 100-byte area, so the tag grows.
    grown.tag.Title = std::string(589, 't');
    grown.tag.WriteTag();
    const std::string g = grown.after();
    EXPECT_EQ(g.size(), 8192u + 500);
    // The size field leaves out the 10-byte header: 8192 - 10 = 8182.
    EXPECT_EQ(g.substr(6, 4), syncsafe(8182));
    EXPECT_EQ(g.substr(610, 8192 - 610), std::string(8192 - 610, '\0')); // no stale header in the padding
    EXPECT_EQ(g.substr(8192), audio(500));

    // A tag size above 2^21 uses the first size byte; all four stay below 128.
    Writer large;
    large.load(audio(10));
    // A single frame of 3,000,011 bytes takes the tag size past 2^21.
    large.tag.Title = std::string(3000000, 'x');
    large.tag.WriteTag();
    // 3,000,011 bytes of frames + 10 + 4096 rounded up to 3,006,464, less the header.
    EXPECT_EQ(large.after().substr(6, 4), std::string("\x01\x37\x3F\x76", 4)); // 3,006,454

    Writer fresh;
    fresh.load(audio(700));
    fresh.tag.WriteTag();
    // With nothing set, the header has zero flags and all 8182 bytes after it are padding.
    EXPECT_EQ(fresh.after(), "ID3\x04" + NUL + NUL + syncsafe(8182) + std::string(8182, '\0') + audio(700));
}

TEST(Writer, FrameBytes) {
    struct Case {
        const char *what;
        std::function<void(ID3v24 &)> set;
        std::string frames;
    };
    // Worked sizes: TIT2 "abc" is 4 = encoding byte + 3 letters; the URL is 8 bytes with no
    // encoding byte; the comment is 1 encoding + 3 language + 1 empty-description terminator + 5
    // letters = 10. Descriptions are passed with their terminating NUL.
    const std::vector<Case> cases = {
        {"a title", [](ID3v24 &t) { t.Title = "abc"; },
         "TIT2" + std::string("\x00\x00\x00\x04", 4) + NUL + NUL + NUL + "abc"},
        {"a URL has no encoding byte", [](ID3v24 &t) { t.ArtistUrl = "http://x"; },
         std::string("WOAR") + std::string("\x00\x00\x00\x08", 4) + NUL + NUL + "http://x"},
        {"a comment: S = 1 + 5 + 4", [](ID3v24 &t) { t.SetComment(NUL, "eng", "hello", 1); },
         std::string("COMM") + std::string("\x00\x00\x00\x0A", 4) + NUL + NUL + NUL + "eng" + NUL + "hello"},
        {"languages are three bytes, XXX when shorter",
         [](ID3v24 &t) {
             // "english" is longer than three bytes and is cut to "eng"; the description "d" keeps
             // its NUL.
             t.SetComment("d" + NUL, "english", "", 1);
             // A one-letter language becomes XXX.
             t.SetComment(NUL, "e", "x", 2);
             // An empty language becomes XXX as well.
             t.SetLyric(NUL, "", "la", 1);
             // A two-letter language for terms of use also becomes XXX.
             t.SetTerms("de", "terms", 1);
         },
         frame24("USLT", NUL + "XXX" + NUL + "la") + frame24("USER", NUL + "XXX" + "terms") +
             frame24("COMM", NUL + "eng" + "d" + NUL) + frame24("COMM", NUL + "XXX" + NUL + "x")},
        {"user text and URL",
         [](ID3v24 &t) {
             // The description carries its own terminator; the value has none, so the content is
             // encoding, "k", NUL, "v".
             t.SetUserText("k" + NUL, "v", 1);
             t.SetUserUrl("s" + NUL, "http://u", 1);
         },
         frame24("WXXX", NUL + "s" + NUL + "http://u") + frame24("TXXX", NUL + "k" + NUL + "v")},
        {"single values in frame map order, then the lists in writer order",
         [](ID3v24 &t) {
             t.Produced = "p";
             t.Album = "a";
             t.CommercialUrl = "c";
             t.SetComment(NUL, "eng", "c", 1);
             t.SetUserText(NUL, "t", 1);
             t.SetUserUrl(NUL, "u", 1);
             t.SetTerms("eng", "r", 1);
             t.SetLyric(NUL, "eng", "l", 1);
         },
         frame24("TALB", NUL + "a") + frame24("WCOM", "c") + frame24("TPRO", NUL + "p") +
             frame24("USLT", NUL + "eng" + NUL + "l") + frame24("USER", NUL + "eng" + "r") +
             frame24("WXXX", NUL + NUL + "u") + frame24("TXXX", NUL + NUL + "t") +
             frame24("COMM", NUL + "eng" + NUL + "c")},
        {"entries of a list are written 1 to Count only",
         [](ID3v24 &t) {
             t.SetComment(NUL, "eng", "one", 1);
             t.SetComment(NUL, "eng", "two", 2);
             // After the delete, only the entry "two" is written.
             t.DeleteComment(1);
         },
         frame24("COMM", NUL + "eng" + NUL + "two")},
        {"a frame larger than 524,288 bytes", [](ID3v24 &t) { t.Title = std::string(600000, 'L'); },
         textFrame("TIT2", std::string(600000, 'L'))},
    };
    for (const auto &c : cases) {
        Writer w;
        // Every case starts from 100 untagged audio bytes, so expectedWrite is called with no tag
        // and an old size of 0.
        w.load(audio(100));
        c.set(w.tag);
        w.tag.WriteTag();
        EXPECT_TRUE(w.after() == expectedWrite(audio(100), false, 0, c.frames)) << c.what;
    }
}

TEST(Writer, PicturesComeFromTheirFiles) {
    Writer w;
    const std::string big = audio(700000); // two blocks: 524,288 and 175,712 bytes
    const std::string small = audio(10);
    writeFile(w.dir / "big.jpg", big);
    writeFile(w.dir / "small.png", small);
    w.load(audio(100));
    // "Cover (back)" is written as type byte 4, and the MIME type is passed with its terminator.
    w.tag.SetPicture(NUL, "Cover (back)", "image/jpeg" + NUL, w.dir / "big.jpg", 1);
    // A type name the writer does not know is written as byte 0 and reads back as "Other".
    w.tag.SetPicture("d" + NUL, "no such type", "image/png" + NUL, w.dir / "small.png", 2);
    w.tag.WriteTag();
    // APIC layout: encoding, MIME type with NUL, type byte, description with NUL, then the picture
    // bytes taken from the file.
    const std::string frames = frame24("APIC", NUL + "image/jpeg" + NUL + "\x04" + NUL + big) +
                               frame24("APIC", NUL + "image/png" + NUL + NUL + "d" + NUL + small);
    EXPECT_TRUE(w.after() == expectedWrite(audio(100), false, 0, frames));

    // Reading it back gives the pictures byte for byte.
    ID3v24 again;
    again.FileName = w.path;
    again.ReadTag(w.dir.pictures(), false);
    // Lists count from 1, so the two pictures are at indices 1 and 2.
    ASSERT_EQ(again.PictureList.Count, 2);
    EXPECT_EQ(again.PictureList.PictureType[1], "Cover (back)");
    EXPECT_EQ(again.PictureList.PictureType[2], "Other");
    // EXPECT_TRUE keeps a mismatch from printing 700,000 bytes.
    EXPECT_TRUE(readFile(again.PictureList.PictureFile[1]) == big);
    EXPECT_EQ(readFile(again.PictureList.PictureFile[2]), small);
}

TEST(Writer, WhatIsWrittenReadsBack) {
    Writer w;
    // The 50-byte old tag cannot hold every frame, so this write grows the file.
    w.load(tag(4, "", 50) + audio(100));
    // Each kFrameValues row names a member; giving each one its own value shows any value read
    // back into the wrong member.
    for (const auto &row : tagtest::kFrameValues)
        w.tag.*row.member = std::string(row.property) + " value";
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        w.tag.SetComment("c" + n + NUL, "eng", "comment " + n, i);
        w.tag.SetLyric("l" + n + NUL, "deu", "lyrics " + n, i);
        w.tag.SetUserText("u" + n + NUL, "value " + n, i);
        w.tag.SetUserUrl("w" + n + NUL, "http://" + n, i);
        w.tag.SetTerms("fra", "terms " + n, i);
    }
    w.tag.WriteTag();
    ID3v24 r;
    r.FileName = w.path;
    r.ReadTag(w.dir.pictures(), false);
    // The tag that is read back is 2.4, whatever version the file held before.
    EXPECT_EQ(r.Version, "2.4");
    for (const auto &row : tagtest::kFrameValues)
        EXPECT_EQ(r.*row.member, w.tag.*row.member) << row.property;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(r.CommentList.Description[i], w.tag.CommentList.Description[i]);
        EXPECT_EQ(r.CommentList.Text[i], w.tag.CommentList.Text[i]);
        EXPECT_EQ(r.LyricsList.Language[i], "deu");
        EXPECT_EQ(r.UserTextList.Value[i], w.tag.UserTextList.Value[i]);
        EXPECT_EQ(r.UserUrlList.Url[i], w.tag.UserUrlList.Url[i]);
        EXPECT_EQ(r.TermsList.Text[i], w.tag.TermsList.Text[i]);
    }
    EXPECT_EQ(r.CommentList.Count, 3);
    EXPECT_EQ(r.TermsList.Count, 3);
}

TEST(Writer, RefusesWhatCannotBeWritten) {
    {
        // A size field whose high bits are set decodes to 2^28, more than the
        // file holds: the tag ends with its zero bytes, and the audio stays.
        Writer w;
        // The size bytes are 0x80 followed by three zeros, which decode to 2^28 as the comment
        // above says.
        w.load("ID3\x04" + NUL + NUL + "\x80" + NUL + NUL + NUL + std::string(100, '\0') + audio(100));
        // The old area is taken to end with the 100 zero bytes, where the audio begins.
        ASSERT_EQ(w.tag.OldTagSize(), 100u);
        w.tag.Title = "t";
        w.tag.WriteTag();
        // The new 12-byte TIT2 plus 88 zeros fill the same 100 bytes, and the header now declares
        // 100.
        EXPECT_EQ(w.after(),
                  "ID3\x04" + NUL + NUL + syncsafe(100) + textFrame("TIT2", "t") + std::string(88, '\0') + audio(100));
        // The original is restored first, so KillTag works on the file as it was, not on the
        // rewritten one.
        w.load(w.before);
        w.tag.KillTag();
        EXPECT_EQ(w.after(), "ID3\x04" + NUL + NUL + syncsafe(100) + std::string(100, '\0') + audio(100));
    }
    {
        // A picture of 2^28 bytes (sparse) would make the tag too large.
        Writer w;
        w.load(audio(100));
        const std::string huge = w.dir / "huge.jpg";
        writeFile(huge, "");
        // A sparse file of 2^28 bytes is too large for a tag size that has only 4 × 7 = 28 bits.
        ASSERT_EQ(truncate(huge.c_str(), 1 << 28), 0);
        w.tag.SetPicture(NUL, "Other", "image/jpeg" + NUL, huge, 1);
        EXPECT_THROW(w.tag.WriteTag(), InOutError);
        // The throw comes before any byte of the song is written.
        EXPECT_EQ(w.after(), w.before);
        // Besides the picture, only the song remains: no temporary file.
        EXPECT_EQ(w.folder(), (std::vector<std::string>{"huge.jpg", "song.mp3"}));
    }
    {
        // A picture file that is gone fails before the MP3 file is touched.
        Writer w;
        w.load(tag(4, "", 500) + audio(100));
        w.tag.Title = "t";
        // The new frames would fit in the 500-byte area, yet the missing picture still stops the
        // whole write.
        w.tag.SetPicture(NUL, "Other", "image/jpeg" + NUL, w.dir / "gone.jpg", 1);
        EXPECT_THROW(w.tag.WriteTag(), InOutError);
        EXPECT_EQ(w.after(), w.before);
    }
}

TEST(Writer, KillTag) {
    struct Case {
        const char *what;
        std::string original;
        std::string expected;
    };
    const std::string a = audio(200);
    // Worked sizes: 0x07·128 + 0x68 = 1000; the 2.3 tag is 12 + 20 = 32 and is blanked under a 2.4
    // header. With a footer, 20 bytes of tag plus the 10-byte footer are blanked, 30 in all. The
    // tag claiming 100000 bytes is blanked only over its frame and 8 zeros, 20 bytes.
    const std::vector<Case> cases = {
        {"tag of 1000", tag(4, textFrame("TIT2", "t"), 1000 - 12) + a,
         std::string("ID3\x04") + NUL + NUL + std::string("\x00\x00\x07\x68", 4) + std::string(1000, '\0') + a},
        {"2.3 tag", tag(3, frame23("TIT2", NUL + "t"), 20) + a,
         "ID3\x04" + NUL + NUL + syncsafe(32) + std::string(32, '\0') + a},
        {"no tag: unchanged", a, a},
        {"unread tag (version 5): blanked whole by its size", tagHeader(5, 50) + std::string(50, 'x') + a,
         "ID3\x04" + NUL + NUL + syncsafe(50) + std::string(50, '\0') + a},
        {"tag with a footer: the footer goes too",
         tagHeader(4, 20, 0x10) + textFrame("TIT2", "t") + std::string(8, '\0') + "3DI\x04" + NUL + "\x10" +
             syncsafe(20) + a,
         "ID3\x04" + NUL + NUL + syncsafe(30) + std::string(30, '\0') + a},
        {"tag claiming more than the file: no byte of audio is blanked",
         tagHeader(4, 100000) + textFrame("TIT2", "t") + std::string(8, '\0') + a,
         "ID3\x04" + NUL + NUL + syncsafe(20) + std::string(20, '\0') + a},
    };
    for (const auto &c : cases) {
        Writer w;
        w.load(c.original);
        // KillTag keeps a 2.4 header whose size covers the blanked area, so the file keeps its
        // length.
        w.tag.KillTag();
        EXPECT_TRUE(w.after() == c.expected) << c.what;
    }
}

TEST(Writer, InPlaceTagAreaOver16MB) {
    Writer w;
    // 17 MiB is above 16 MiB (2^24), so the size field needs all four of its bytes.
    const uint32_t old = 17 * 1024 * 1024;
    // textFrame("TIT2", "old") is 14 bytes, so the tag area is exactly old.
    w.load(tag(4, textFrame("TIT2", "old"), old - 14) + audio(1000));
    w.tag.Title = "new";
    w.tag.Album = std::string(100000, 'a');
    w.tag.WriteTag();
    // The new 100,011-byte TALB and the TIT2 fit in the old area, so it is rewritten in place.
    EXPECT_TRUE(w.after() ==
                expectedWrite(w.before, true, old, textFrame("TALB", w.tag.Album) + textFrame("TIT2", "new")));
}

TEST(Writer, GrowingKeepsSpecialBitsAndExtendedAttributes) {
    Writer w;
    w.load(tag(4, "", 20) + audio(100));
    const std::string value = "kept by the grown file";
    // Some file systems refuse user attributes; the test is skipped there rather than failed.
    if (setxattr(w.path.c_str(), "user.tagvane.test", value.data(), value.size(), 0) != 0)
        GTEST_SKIP() << "the test folder's file system has no user attributes: " << std::strerror(errno);
    // 06751 is set-user and set-group plus rwxr-x--x; the grown file must keep both special bits.
    ASSERT_EQ(chmod(w.path.c_str(), 06751), 0); // set-user, set-group
    w.tag.ReadTag(w.dir.pictures(), false);
    w.tag.Title = std::string(300, 't');
    // A 300-letter TIT2 is 311 bytes, more than the 20-byte area, so the file grows.
    w.tag.WriteTag();
    struct stat st {};
    ASSERT_EQ(stat(w.path.c_str(), &st), 0);
    // The mask 07777 keeps the permission and special bits and drops the file-type bits.
    EXPECT_EQ(st.st_mode & 07777, 06751u);
    char got[64] = {};
    const ssize_t n = getxattr(w.path.c_str(), "user.tagvane.test", got, sizeof got);
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string(got, static_cast<size_t>(n)), value);
    EXPECT_GT(w.after().size(), w.before.size()); // it did grow
}

TEST(Writer, GrowingKeepsNamesPermissionsAndLinks) {
    {
        // Files under the old temporary name are neither truncated nor followed.
        Writer w;
        w.load(audio(100));
        // A file already under the name song.tmp must come through the write unchanged.
        writeFile(w.dir / "song.tmp", "someone's file");
        // A link whose target does not exist; if the writer followed it, the target would appear.
        fs::create_symlink(w.dir / "target-of-link", w.dir / "song.tmp.link");
        // An unusual mode, checked after the write to show the grown file kept it.
        chmod(w.path.c_str(), 0604);
        w.tag.Title = "t";
        w.tag.WriteTag();
        EXPECT_EQ(readFile(w.dir / "song.tmp"), "someone's file");
        EXPECT_FALSE(fs::exists(w.dir / "target-of-link"));
        // Both files placed beforehand are still there, and nothing else was left behind.
        EXPECT_EQ(w.folder(), (std::vector<std::string>{"song.mp3", "song.tmp", "song.tmp.link"}));
        struct stat st {};
        ASSERT_EQ(stat(w.path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0604u);
        EXPECT_TRUE(w.after() == expectedWrite(audio(100), false, 0, textFrame("TIT2", "t")));
    }
    {
        // Through a symbolic link: the target is rewritten, the link stays a link.
        Writer w;
        fs::create_directory(w.dir.path / "real");
        const std::string target = (w.dir.path / "real" / "track.mp3").string();
        writeFile(target, tag(4, "", 20) + audio(100));
        // song.mp3 becomes a link to the real file.
        fs::create_symlink(target, w.path);
        w.tag.FileName = w.path;
        // Reads through the link directly; load would write the file again through the link.
        w.tag.ReadTag(w.dir.pictures(), false);
        w.tag.Title = std::string(100, 't');
        w.tag.WriteTag();
        EXPECT_TRUE(fs::is_symlink(w.path));
        EXPECT_EQ(fs::read_symlink(w.path), target);
        EXPECT_TRUE(readFile(target) ==
                    expectedWrite(tag(4, "", 20) + audio(100), true, 20, textFrame("TIT2", w.tag.Title)));
        // The real folder holds only track.mp3: no temporary file beside the target.
        EXPECT_EQ(fs::directory_iterator(w.dir.path / "real")->path().filename(), "track.mp3");
        EXPECT_EQ(std::distance(fs::directory_iterator(w.dir.path / "real"), fs::directory_iterator()), 1);
    }
}

TEST(Writer, FailuresLeaveTheFileAlone) {
    // A folder where the MP3 file should be: the write fails and leaves no
    // temporary file behind.
    Writer w;
    w.load(audio(100));
    fs::remove(w.path);
    // The tag was read before the file was removed, so WriteTag meets a folder where the file
    // should be.
    fs::create_directory(w.path); // a folder where the file should be
    w.tag.Title = "t";
    EXPECT_THROW(w.tag.WriteTag(), InOutError);
    // Folders are not listed, so an empty list means no temporary file was left.
    EXPECT_EQ(w.folder(), std::vector<std::string>{});
}

// A file with two names stays one file: the grown tag is written into it,
// so both names see it, with or without a journal.
TEST(Writer, GrowingAFileWithASecondNameKeepsOneFile) {
    // One pass without a journal and one with a journal folder inside the temporary folder.
    for (const bool withJournal : {false, true}) {
        Writer w;
        tagvane::journal::setFolder(withJournal ? w.dir / "journal" : "");
        const std::string other = w.dir / "other name.mp3";
        writeFile(w.path, tag(4, "", 20) + audio(5000));
        fs::create_hard_link(w.path, other);
        // The inode of the file before the write, compared with the one after it.
        struct stat before {};
        ASSERT_EQ(stat(w.path.c_str(), &before), 0);
        w.load(readFile(w.path));
        w.tag.Title = std::string(300, 't');
        w.tag.WriteTag();
        struct stat after {};
        ASSERT_EQ(stat(w.path.c_str(), &after), 0);
        // The same inode means the file was written in place, not replaced by a new one.
        EXPECT_EQ(after.st_ino, before.st_ino) << withJournal;
        // Both names still point to the file.
        EXPECT_EQ(after.st_nlink, 2u) << withJournal;
        const std::string expected = expectedWrite(w.before, true, 20, textFrame("TIT2", w.tag.Title));
        EXPECT_TRUE(readFile(w.path) == expected) << withJournal;
        EXPECT_TRUE(readFile(other) == expected) << withJournal;
        // The journal folder is a folder and is not listed.
        EXPECT_EQ(w.folder(), (std::vector<std::string>{"other name.mp3", "song.mp3"})) << withJournal;
        // Resets the journal folder so the setting does not carry into later passes or tests.
        tagvane::journal::setFolder("");
    }
}

// A grown file whose owner the writing user may not give to a new file
// (a shared folder, a file of another user that this one may write) keeps
// its owner: the new tag goes into the file itself.
TEST(Writer, GrowingAnotherUsersFileKeepsItsOwner) {
    // Only root can give the file to user 4321 and switch to user 5432.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give the file to another user";
    Writer w;
    writeFile(w.path, tag(4, "", 20) + audio(5000));
    w.before = readFile(w.path);
    // The folder is open to all, so user 5432 could create files in it.
    ASSERT_EQ(chmod(w.dir.path.c_str(), 0777), 0);
    ASSERT_EQ(chown(w.path.c_str(), 4321, 4321), 0);
    // Anyone may write the file, but user 5432 cannot give a new file to 4321.
    ASSERT_EQ(chmod(w.path.c_str(), 0666), 0);
    // The child switches users, so the test process keeps its root rights.
    const pid_t child = fork();
    if (child == 0) {
        // Another user, who may write the file but not give files away.
        if (setgid(5432) != 0 || setuid(5432) != 0)
            _exit(3);
        // Exceptions must not leave the child; its exit code tells the parent what happened: 3 for
        // the user switch, 2 for a throw, 0 for success.
        try {
            ID3v24 t;
            t.FileName = w.path;
            // A pictures folder of the child's own.
            t.ReadTag(w.dir / "pictures-of-5432/", false);
            t.Title = std::string(300, 't');
            t.WriteTag();
        } catch (...) {
            _exit(2);
        }
        // _exit ends the child without running the exit handlers of the copied test process.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    struct stat st {};
    ASSERT_EQ(stat(w.path.c_str(), &st), 0);
    // The owner, group and mode are those given before the child wrote.
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4321u);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_TRUE(w.after() == expectedWrite(w.before, true, 20, textFrame("TIT2", std::string(300, 't'))));
}
