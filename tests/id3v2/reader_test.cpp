// The three readers, from byte fixtures. Behaviour they share is one table of
// cases run against every version; what differs follows below.
#include "id3v2/Idtag24.h"
#include "id3v2/framestore.h"
#include "id3v2/testutil.h"
#include "support/frametable.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <vector>

using namespace tagtest;
using tagvane::ID3v24;

namespace {

// One ID3v2 version as the shared cases need it: the major byte written into the header, the name
// the reader reports in Version, the column of kFrameValues that holds this version's frame ids, a
// frame builder with one signature for all three versions (the 2.2 lambda drops both flag bytes,
// since frame22 takes none), an id the reader does not store as a value, and an id made of zero
// bytes as wide as this version's ids.
struct Version {
    int major;
    const char *name;
    // Pointer to a FrameValue member, so row.*column picks the id of this version from any row;
    // rows where it is nullptr have no frame in this version.
    const char *FrameValue::*column;
    std::function<std::string(const std::string &, const std::string &, uint8_t, uint8_t)> frame;
    std::string unknownId;
    std::string zeroId;
};

// Built once on first call and returned by reference; the order 2.4, 2.3, 2.2 is the order in
// which every shared case runs.
const std::vector<Version> &versions() {
    static const std::vector<Version> all = {
        {4, "2.4", &FrameValue::v24, [](auto &id, auto &c, uint8_t a, uint8_t b) { return frame24(id, c, a, b); },
         "PRIV", std::string(4, '\0')},
        {3, "2.3", &FrameValue::v23, [](auto &id, auto &c, uint8_t a, uint8_t b) { return frame23(id, c, a, b); },
         "PRIV", std::string(4, '\0')},
        {2, "2.2", &FrameValue::v22, [](auto &id, auto &c, uint8_t, uint8_t) { return frame22(id, c); }, "COM",
         std::string(3, '\0')},
    };
    return all;
}

// Searches kFrameValues in order for the row whose property matches and returns that row's id for
// the version; a property with no row gives an empty string.
std::string idOf(const Version &v, const std::string &property) {
    for (const auto &row : kFrameValues)
        if (property == row.property)
            return row.*v.column;
    return "";
}

// A frame of the version for the value `property`.
std::string valueFrame(const Version &v, const std::string &property, const std::string &content, uint8_t f1 = 0,
                       uint8_t f2 = 0) {
    // f1 and f2 are the two flag bytes; the 2.2 builder ignores them.
    return v.frame(idOf(v, property), content, f1, f2);
}

// Collects every kFrameValues member that is not empty, keyed by property, so an expected map
// lists only the values a case sets, and any value set by mistake makes the whole-map comparison
// fail.
std::map<std::string, std::string> valuesOf(const ID3v24 &t) {
    std::map<std::string, std::string> out;
    for (const auto &row : kFrameValues)
        if (!(t.*row.member).empty())
            out[row.property] = t.*row.member;
    return out;
}

// Each Reader owns a fresh temporary folder, so cases share no files or picture folders; dir is
// declared before path because members are initialised in declaration order and path is built from
// dir.
struct Reader {
    TempFolder dir;
    ID3v24 tag;
    std::string path = dir / "song.mp3";
    // Writes the bytes, points the tag at the file and reads it; calling it again reuses the same
    // tag object and picture folder, which the tests of repeated reads rely on.
    void read(const std::string &bytes) {
        writeFile(path, bytes);
        tag.FileName = path;
        tag.ReadTag(dir.pictures(), false);
    }
};

// file builds the bytes of the whole file for one version; expected is the map valuesOf must
// return after the read.
struct SharedCase {
    const char *what;
    std::function<std::string(const Version &)> file;
    std::map<std::string, std::string> expected;
};

} // namespace

// Each case is built and read once per version, so one table checks all three readers; every read
// also has to report a tag and the version name.
TEST(Readers, SingleValuesInEveryVersion) {
    const std::vector<SharedCase> cases = {
        {"a text keeps its final NUL",
         [](const Version &v) { return tag(v.major, valueFrame(v, "Title", NUL + "Song" + NUL)); },
         {{"Title", "Song" + NUL}}},
        {"values separated by NUL stay one value",
         [](const Version &v) { return tag(v.major, valueFrame(v, "Title", NUL + "a" + NUL + "b")); },
         {{"Title", "a" + NUL + "b"}}},
        {"encoding 1 empties the value, the next frame is read",
         [](const Version &v) {
             // The leading 0x01 is the encoding byte of the title frame; the title stays empty and
             // the album frame after it is still read.
             return tag(v.major, valueFrame(v, "Title", "\x01xy") + valueFrame(v, "Album", NUL + "A"));
         },
         {{"Album", "A"}}},
        {"a later frame replaces an earlier one",
         [](const Version &v) {
             return tag(v.major, valueFrame(v, "Title", NUL + "one") + valueFrame(v, "Title", NUL + "two"));
         },
         {{"Title", "two"}}},
        {"a URL frame is all its bytes, without encoding byte",
         [](const Version &v) { return tag(v.major, valueFrame(v, "ArtistUrl", "http://a.example/")); },
         {{"ArtistUrl", "http://a.example/"}}},
        {"an unknown frame is passed over by its size",
         [](const Version &v) {
             // Twenty bytes the reader does not store as a value; TrackNum is reached only if the
             // walk steps over them by the frame's declared size.
             return tag(v.major,
                        v.frame(v.unknownId, std::string(20, 'x'), 0, 0) + valueFrame(v, "TrackNum", NUL + "7"));
         },
         {{"TrackNum", "7"}}},
        {"a text frame of size 0 is skipped whole",
         [](const Version &v) {
             // A zero-size title frame between a kept title and an album neither clears nor
             // replaces "kept", and the walk continues past it.
             return tag(v.major, valueFrame(v, "Title", NUL + "kept") + valueFrame(v, "Title", "") +
                                     valueFrame(v, "Album", NUL + "B"));
         },
         {{"Title", "kept"}, {"Album", "B"}}},
        {"zero bytes after the last frame end the walk",
         [](const Version &v) {
             // The zero id bytes stand where the next frame header would begin, so the album frame
             // after them is never reached.
             return tag(v.major, valueFrame(v, "Title", NUL + "t") + v.zeroId + valueFrame(v, "Album", NUL + "no"));
         },
         {{"Title", "t"}}},
        {"frames that fill the tag exactly; bytes after the tag are not frames",
         [](const Version &v) {
             // With a padding of 0 the tag ends right after the title frame; the album frame is
             // appended outside the tag as if it were audio and must not be read.
             return tag(v.major, valueFrame(v, "Title", NUL + "t"), 0) + valueFrame(v, "Album", NUL + "audio");
         },
         {{"Title", "t"}}},
        {"a frame reaching past the tag area ends the walk, values before stay",
         [](const Version &v) {
             // For 2.4 the title frame is 12 bytes and the album frame 17, so frames is 29 bytes
             // and the header declares 26: the tag ends three bytes before the album frame does.
             const std::string frames = valueFrame(v, "Title", NUL + "t") + valueFrame(v, "Album", NUL + "abcdef");
             // The tag ends inside the album frame.
             return tagHeader(v.major, static_cast<uint32_t>(frames.size() - 3)) + frames + audio(100);
         },
         {{"Title", "t"}}},
        {"a file that ends inside the tag",
         [](const Version &v) {
             // The header declares 5000 bytes, but the file ends after the two frames; both values
             // are still read.
             return tagHeader(v.major, 5000) + valueFrame(v, "Title", NUL + "t") + valueFrame(v, "Album", NUL + "x");
         },
         {{"Title", "t"}, {"Album", "x"}}},
        {"a garbage frame size never wraps",
         [](const Version &v) {
             // An unknown id followed by a size of all 0xFF bytes (three for 2.2, four otherwise)
             // plus, outside 2.2, two zero flag bytes: a header whose size lies far past the
             // 64-byte padding, so the walk must stop instead of letting the position wrap round
             // to the album frame.
             std::string garbage = v.unknownId + std::string(v.major == 2 ? 3 : 4, '\xFF');
             if (v.major != 2)
                 garbage += std::string(2, '\0');
             return tag(v.major, valueFrame(v, "Title", NUL + "t") + garbage + valueFrame(v, "Album", NUL + "x"), 64);
         },
         {{"Title", "t"}}},
    };
    // A fresh Reader for each version and case keeps one read from leaving values for the next.
    for (const auto &v : versions()) {
        for (const auto &c : cases) {
            Reader r;
            r.read(c.file(v));
            EXPECT_EQ(valuesOf(r.tag), c.expected) << v.name << ": " << c.what;
            EXPECT_TRUE(r.tag.Id3v2present);
            EXPECT_EQ(r.tag.Version, v.name);
        }
    }
}

// One tag per version holds a frame for each row that has an id in that version, with the value
// "<property>-value"; URL rows get no encoding byte, all others a leading NUL.
TEST(Readers, EveryValueOfTheFrameMapColumn) {
    for (const auto &v : versions()) {
        std::string frames;
        std::map<std::string, std::string> expected;
        for (const auto &row : kFrameValues) {
            const char *id = row.*v.column;
            // nullptr means the version has no frame for this property.
            if (id == nullptr)
                continue;
            const std::string value = std::string(row.property) + "-value";
            frames += v.frame(id, isUrl(row) ? value : NUL + value, 0, 0);
            expected[row.property] = value;
        }
        Reader r;
        r.read(tag(v.major, frames) + audio(50));
        EXPECT_EQ(valuesOf(r.tag), expected) << v.name;
        // Ties the test to the table: 44, 34 and 27 rows carry an id for 2.4, 2.3 and 2.2, so a
        // row added to or dropped from a column shows here.
        EXPECT_EQ(expected.size(), v.major == 4 ? 44u : v.major == 3 ? 34u : 27u);
    }
}

// Ids that exist in only some versions map to their property only there; ids foreign to the
// version are skipped without disturbing the frames around them.
TEST(Readers, VersionSpecificIds) {
    struct Case {
        const char *what;
        std::string file;
        std::map<std::string, std::string> expected;
    };
    // In the syncsafe case each size byte holds 7 bits, so 00 00 02 00 is 2 × 128 = 256 (one
    // encoding NUL and 255 'q'), followed by two zero flag bytes; read as a plain 32-bit size it
    // would be 512 and swallow the album frame.
    const std::vector<Case> cases = {
        {"2.3 TORY and TRDA",
         tag(3, frame23("TORY", NUL + "1999") + frame23("TRDA", NUL + "2 May")),
         {{"OrigTime", "1999"}, {"RecordTime", "2 May"}}},
        {"2.3 TIT1", tag(3, frame23("TIT1", NUL + "grp")), {{"ContentGroup", "grp"}}},
        {"2.3 does not know TDRC or TSOA", tag(3, frame23("TDRC", NUL + "2001") + frame23("TSOA", NUL + "s")), {}},
        {"2.4 does not know TORY or TRDA",
         tag(4, frame24("TORY", NUL + "1999") + frame24("TRDA", NUL + "x") + frame24("TSOA", NUL + "s")),
         {{"AlbumSort", "s"}}},
        {"2.2 skips COM, PIC and TYE",
         tag(2, frame22("TT2", NUL + "t") + frame22("COM", NUL + "engd" + NUL + "c") +
                    frame22("PIC", NUL + "JPG\x03" + NUL + "data") + frame22("TYE", NUL + "1999") +
                    frame22("TAL", NUL + "a")),
         {{"Title", "t"}, {"Album", "a"}}},
        {"2.3 a TIT2 of 256 content bytes",
         tag(3, frame23("TIT2", NUL + std::string(255, 'q')) + frame23("TALB", NUL + "a")),
         {{"Title", std::string(255, 'q')}, {"Album", "a"}}},
        {"2.2 a TT2 of 256 content bytes",
         tag(2, frame22("TT2", NUL + std::string(255, 'q')) + frame22("TAL", NUL + "a")),
         {{"Title", std::string(255, 'q')}, {"Album", "a"}}},
        {"2.4 sizes are syncsafe (256 is 00 00 02 00)",
         tag(4, "TIT2" + std::string("\x00\x00\x02\x00\x00\x00", 6) + NUL + std::string(255, 'q') +
                    frame24("TALB", NUL + "a")),
         {{"Title", std::string(255, 'q')}, {"Album", "a"}}},
    };
    for (const auto &c : cases) {
        Reader r;
        r.read(c.file);
        EXPECT_EQ(valuesOf(r.tag), c.expected) << c.what;
    }
}

// Each case frame is followed by an album frame that must always be read, so a frame passed over
// for its flags is still skipped by its size.
TEST(Readers, FlagTests) {
    struct Case {
        int major;
        std::string frame;
        bool taken;
    };
    const std::string text = NUL + "v";
    const std::string url = "http://u";
    // In the 2.3 encrypted case the first content byte is the method byte; in the grouped case
    // 0x07 is the group byte that comes before the encoding NUL.
    const std::vector<Case> cases = {
        // 2.4: text frames test the second flag byte, URL frames the first; 0x80 and 0x40.
        {4, frame24("TIT2", text, 0x00, 0x40), false},
        {4, frame24("TIT2", text, 0x00, 0x80), false},
        {4, frame24("TIT2", text, 0x40, 0x00), true},
        {4, frame24("TIT2", text, 0x00, 0x30), true},       // reserved bits
        {4, frame24("TIT2", NUL + "v", 0x00, 0x04), false}, // encrypted: never read as text
        {4, frame24("WOAR", url, 0x40, 0x00), false},
        {4, frame24("WOAR", url, 0x80, 0x00), false},
        {4, frame24("WOAR", url, 0x00, 0xC0), true},
        // 2.3: only 0x80.
        {3, frame23("TIT2", "\x01" + text, 0x00, 0x40), false}, // encrypted (method byte 1): never read as text
        {3, frame23("TIT2", "\x07" + text, 0x00, 0x20), true},  // grouped: the group byte is skipped
        {3, frame23("TIT2", text, 0x00, 0x80), false},
        {3, frame23("TIT2", text, 0x80, 0x00), true},
        {3, frame23("WOAR", url, 0x40, 0x00), true},
        {3, frame23("WOAR", url, 0x80, 0x00), false},
    };
    for (const auto &c : cases) {
        Reader r;
        // frame24 and frame23 have the same signature, so the conditional yields one function
        // pointer that is then called with the album frame's four arguments.
        r.read(tag(c.major, c.frame + (c.major == 4 ? frame24 : frame23)("TALB", NUL + "next", 0, 0)));
        // Either field counts, since every case frame is a TIT2 or a WOAR.
        const bool taken = !r.tag.Title.empty() || !r.tag.ArtistUrl.empty();
        EXPECT_EQ(taken, c.taken) << c.major << " " << testing::PrintToString(c.frame);
        EXPECT_EQ(r.tag.Album, "next");
    }
}

namespace {

using FrameFn = std::string (*)(const std::string &, const std::string &, uint8_t, uint8_t);

// List frames are built only for 2.4 and 2.3; a plain function pointer is enough because frame24
// and frame23 share one signature.
struct ListVersion {
    int major;
    FrameFn frame;
};
const ListVersion ListVersions[] = {{4, frame24}, {3, frame23}};

} // namespace

// List entries start at index 1. "engx" splits into the language "eng" and the description "x";
// descriptions keep their closing NUL while texts do not, so the second comment's empty
// description is a lone NUL, and a USER frame of only a language gives an empty text.
TEST(Readers, ListFramesIn24And23) {
    for (const auto &v : ListVersions) {
        // Defaults the first flag byte to 0 so most frames need only an id and content.
        auto f = [&](const std::string &id, const std::string &content, uint8_t f1 = 0) {
            return v.frame(id, content, f1, 0);
        };
        Reader r;
        r.read(tag(v.major, f("COMM", NUL + "engx" + NUL + "hello") + f("COMM", NUL + "deu" + NUL + "leer") +
                                f("USLT", NUL + "fra" + "d" + NUL + "la la") + f("TXXX", NUL + "key" + NUL + "val") +
                                f("WXXX", NUL + "site" + NUL + "http://w") + f("USER", NUL + "engterms") +
                                f("USER", NUL + "ita")) +
               audio(10));
        const ID3v24 &t = r.tag;
        // Asserted before indexing so a wrong count stops the test before it reads entries that
        // are not there.
        ASSERT_EQ(t.CommentList.Count, 2) << v.major;
        EXPECT_EQ(t.CommentList.Description[1], "x" + NUL);
        EXPECT_EQ(t.CommentList.Language[1], "eng");
        EXPECT_EQ(t.CommentList.Text[1], "hello");
        EXPECT_EQ(t.CommentList.Description[2], NUL);
        EXPECT_EQ(t.CommentList.Text[2], "leer");
        ASSERT_EQ(t.LyricsList.Count, 1);
        EXPECT_EQ(t.LyricsList.Language[1], "fra");
        EXPECT_EQ(t.LyricsList.Description[1], "d" + NUL);
        EXPECT_EQ(t.LyricsList.Text[1], "la la");
        ASSERT_EQ(t.UserTextList.Count, 1);
        EXPECT_EQ(t.UserTextList.Description[1], "key" + NUL);
        EXPECT_EQ(t.UserTextList.Value[1], "val");
        ASSERT_EQ(t.UserUrlList.Count, 1);
        EXPECT_EQ(t.UserUrlList.Description[1], "site" + NUL);
        EXPECT_EQ(t.UserUrlList.Url[1], "http://w");
        ASSERT_EQ(t.TermsList.Count, 2);
        EXPECT_EQ(t.TermsList.Language[1], "eng");
        EXPECT_EQ(t.TermsList.Text[1], "terms");
        EXPECT_EQ(t.TermsList.Text[2], "");
    }
}

// Each malformed frame sits between a title and an album: no list may gain an entry, both
// neighbours must be read, and no picture file may appear.
TEST(Readers, MalformedListFramesAreSkippedWhole) {
    struct Case {
        const char *what;
        std::string id;
        std::string content;
        uint8_t flags1;
    };
    // Each content is too short or lacks the NUL that ends its description or MIME type; the last
    // case is well formed but carries 0x80 in the first flag byte.
    const std::vector<Case> cases = {
        {"encoding 1", "COMM",
         "\x01"
         "eng" +
             NUL + "t",
         0},
        {"comment shorter than its fixed fields", "COMM", NUL + "en", 0},
        {"comment description without NUL", "COMM", NUL + "engdescription", 0},
        {"lyrics description without NUL", "USLT", NUL + "engabc", 0},
        {"user text description without NUL", "TXXX", NUL + "abc", 0},
        {"user URL description without NUL", "WXXX", NUL + "abc", 0},
        {"terms shorter than the language", "USER", NUL + "en", 0},
        {"empty frame", "TXXX", "", 0},
        {"picture MIME without NUL", "APIC", NUL + "image/png", 0},
        {"picture without type byte", "APIC", NUL + "image/png" + NUL, 0},
        {"picture description without NUL", "APIC", NUL + "image/png" + NUL + "\x03" + "desc", 0},
        {"user URL with discard flag", "WXXX", NUL + "d" + NUL + "u", 0x80},
    };
    for (const auto &v : ListVersions) {
        for (const auto &c : cases) {
            Reader r;
            r.read(tag(v.major, v.frame("TIT2", NUL + "before", 0, 0) + v.frame(c.id, c.content, c.flags1, 0) +
                                    v.frame("TALB", NUL + "after", 0, 0)));
            const ID3v24 &t = r.tag;
            EXPECT_EQ(t.CommentList.Count + t.LyricsList.Count + t.UserTextList.Count + t.UserUrlList.Count +
                          t.TermsList.Count + t.PictureList.Count,
                      0)
                << v.major << ": " << c.what;
            EXPECT_EQ(t.Title, "before") << c.what;
            EXPECT_EQ(t.Album, "after") << c.what;
            // Passes when the picture folder is absent or empty.
            EXPECT_FALSE(fs::exists(r.dir.pictures()) && !fs::is_empty(r.dir.pictures())) << c.what;
        }
    }
    // Version 2.4 also skips list frames with 0x40 in the first flag byte; 2.3 reads them.
    Reader r24, r23;
    // The same WXXX frame with 0x40 in the first flag byte, once as 2.4 and once as 2.3.
    r24.read(tag(4, frame24("WXXX", NUL + "d" + NUL + "u", 0x40, 0)));
    r23.read(tag(3, frame23("WXXX", NUL + "d" + NUL + "u", 0x40, 0)));
    EXPECT_EQ(r24.tag.UserUrlList.Count, 0);
    EXPECT_EQ(r23.tag.UserUrlList.Count, 1);
}

// Type byte 3 is named "Cover (front)" and 0x14 (20) "Publisher/Studio logotype"; 0x15 (21) has no
// name. The third picture has no data and must still produce its own, empty, file.
TEST(Readers, PicturesGoIntoFilesOfThePictureFolder) {
    for (const auto &v : ListVersions) {
        const std::string jpeg = audio(20000);
        const std::string png = audio(300);
        Reader r;
        // The picture folder does not exist yet: the reader creates it.
        r.read(tag(v.major, v.frame("APIC", NUL + "image/jpeg" + NUL + "\x03" + NUL + jpeg, 0, 0) +
                                v.frame("APIC", NUL + "image/png" + NUL + "\x14" + "band" + NUL + png, 0, 0) +
                                v.frame("APIC", NUL + "image/jpg" + NUL + "\x15" + NUL, 0, 0) +
                                v.frame("TALB", NUL + "after", 0, 0)));
        const auto &p = r.tag.PictureList;
        ASSERT_EQ(p.Count, 3) << v.major;
        EXPECT_EQ(p.Mime[1], "image/jpeg" + NUL);
        EXPECT_EQ(p.PictureType[1], "Cover (front)");
        EXPECT_EQ(p.Description[1], NUL);
        // File names are the entry index followed by the MIME type with its slash turned to a dot,
        // and "jpeg" shortened to "jpg".
        EXPECT_EQ(p.PictureFile[1], r.dir.pictures() + "1image.jpg");
        // Compared with == inside EXPECT_TRUE so that a failure does not print kilobytes of
        // picture data.
        EXPECT_TRUE(readFile(p.PictureFile[1]) == jpeg);
        EXPECT_EQ(p.PictureType[2], "Publisher/Studio logotype");
        EXPECT_EQ(p.Description[2], "band" + NUL);
        EXPECT_EQ(p.PictureFile[2], r.dir.pictures() + "2image.png");
        EXPECT_EQ(readFile(p.PictureFile[2]), png);
        EXPECT_EQ(p.PictureType[3], ""); // type byte 21 has no name
        EXPECT_EQ(p.PictureFile[3], r.dir.pictures() + "3image.jpg");
        EXPECT_EQ(readFile(p.PictureFile[3]), "");
        EXPECT_EQ(r.tag.Album, "after");
    }
}

// A read replaces the picture files of the read before, whatever they held,
// and makes the picture folder again when it went away in between. A picture
// larger than one copy block arrives whole, and the frame after it is read.
TEST(Readers, EachReadWritesItsPicturesAfresh) {
    for (const auto &v : ListVersions) {
        std::string big(700000, '\0'); // two blocks of 524,288 and 175,712 bytes
        // With 251 as modulus the pattern does not line up with the block size: byte 524,288, the
        // first of the second block, holds 145 while byte 0 holds 0, so a block written at the
        // wrong offset or repeated changes the file.
        for (size_t i = 0; i < big.size(); ++i)
            big[i] = static_cast<char>(i * 7 % 251);
        Reader r;
        r.read(tag(v.major, v.frame("APIC", NUL + "image/png" + NUL + "\x03" + NUL + big, 0, 0) +
                                v.frame("TALB", NUL + "after", 0, 0)));
        ASSERT_EQ(r.tag.PictureList.Count, 1) << v.major;
        EXPECT_TRUE(readFile(r.dir.pictures() + "1image.png") == big) << v.major;
        EXPECT_EQ(r.tag.Album, "after") << v.major;

        // The smaller picture goes to the same file name, which must then hold only "small", with
        // nothing of the earlier 700,000 bytes after it.
        r.read(tag(v.major, v.frame("APIC", NUL + "image/png" + NUL + "\x03" + NUL + "small", 0, 0)));
        EXPECT_EQ(readFile(r.dir.pictures() + "1image.png"), "small") << v.major;

        // Removing the folder between reads checks that the next read creates it again.
        fs::remove_all(r.dir.pictures());
        r.read(tag(v.major, v.frame("APIC", NUL + "image/png" + NUL + "\x03" + NUL + "again", 0, 0)));
        EXPECT_EQ(readFile(r.dir.pictures() + "1image.png"), "again") << v.major;
    }
}

// The MIME type becomes part of the file name: the first slash turns into a dot, later slashes,
// spaces, backslashes, colons and stars into underscores, other characters stay. So
// "../../../etc/passwd" gives "..", ".", "..", "_", "..", "_etc_passwd", all one name inside the
// folder.
TEST(Readers, PictureFileNamesStayInsideTheFolder) {
    struct Case {
        std::string mime;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"image/jpeg", "1image.jpg"},
        {"image/png", "1image.png"},
        {"PNG", "1PNG"},
        {"image/../../x", "1image..._.._x"},
        {"../../../etc/passwd", "1....._.._etc_passwd"},
        {"a b\\c:d*e", "1a_b_c_d_e"},
        {"image/svg+xml", "1image.svg+xml"},
        {"", "1"},
    };
    for (const auto &c : cases) {
        Reader r;
        // Content is the encoding NUL, the MIME type and its NUL, picture type 0, an empty
        // description with its NUL, then three bytes of image.
        r.read(tag(4, frame24("APIC", NUL + c.mime + NUL + NUL + NUL + "img")));
        ASSERT_EQ(r.tag.PictureList.Count, 1) << c.mime;
        EXPECT_EQ(r.tag.PictureList.PictureFile[1], r.dir.pictures() + c.file) << c.mime;
        EXPECT_EQ(readFile(r.dir.pictures() + c.file), "img") << c.mime;
        // Nothing was written anywhere but into the picture folder.
        std::vector<std::string> outside;
        // pictures() ends in a separator, as the names joined to it show, so the parent_path of
        // its path is the picture folder itself; any other regular file except the song is a stray
        // write.
        for (const auto &e : fs::recursive_directory_iterator(r.dir.path))
            if (e.is_regular_file() && e.path().parent_path() != fs::path(r.dir.pictures()).parent_path() &&
                e.path().filename() != "song.mp3")
                outside.push_back(e.path().string());
        EXPECT_TRUE(outside.empty()) << c.mime;
    }
}

// 103 comments and 103 pictures alternate; each description and image is its own number, so the
// checks below show that the first 100 are kept, the rest dropped without a picture file, and the
// frames after them still read.
TEST(Readers, MoreThanHundredEntriesAreDropped) {
    std::string frames;
    for (int i = 1; i <= 103; ++i) {
        frames += frame24("COMM", NUL + "eng" + std::to_string(i) + NUL + "c");
        frames += frame24("APIC", NUL + "image/png" + NUL + "\x03" + NUL + std::to_string(i));
    }
    frames += frame24("TALB", NUL + "after");
    Reader r;
    r.read(tag(4, frames));
    EXPECT_EQ(r.tag.CommentList.Count, 100);
    EXPECT_EQ(r.tag.CommentList.Description[100], "100" + NUL);
    EXPECT_EQ(r.tag.PictureList.Count, 100);
    EXPECT_EQ(readFile(r.tag.PictureList.PictureFile[100]), "100");
    EXPECT_FALSE(fs::exists(r.dir.pictures() + "101image.png"));
    EXPECT_EQ(r.tag.Album, "after");
}

TEST(Readers, LargeFramesOfVersion23) {
    const std::string comment = NUL + "eng" + "d" + NUL + std::string(294, 'c'); // 300 content bytes
    // 13 bytes come before the image (encoding, "image/png", its NUL, type byte, empty
    // description's NUL), so the frame holds exactly 20,000 content bytes.
    const std::string image = audio(20000 - 13);
    Reader r;
    r.read(tag(3, frame23("COMM", comment) + frame23("APIC", NUL + "image/png" + NUL + NUL + NUL + image) +
                      frame23("TALB", NUL + "a")));
    EXPECT_EQ(r.tag.CommentList.Text[1], std::string(294, 'c'));
    EXPECT_TRUE(readFile(r.tag.PictureList.PictureFile[1]) == image);
    EXPECT_EQ(r.tag.Album, "a");
}

// A version 2.2 picture is kept as an APIC frame. Read after read, with
// pictures larger and smaller than the one before and small kept frames
// between, each arrives whole, with nothing of an earlier one in it.
TEST(Readers, KeptPicturesOfVersion22ArriveWholeReadAfterRead) {
    // Sizes go up and down, and two equal sizes follow each other; the image pattern also depends
    // on i, so even the same size gives different bytes.
    const size_t sizes[] = {300000, 100000, 450000, 70000, 70000, 600000, 200000};
    Reader r;
    for (size_t i = 0; i < std::size(sizes); ++i) {
        std::string image(sizes[i], '\0');
        for (size_t k = 0; k < image.size(); ++k)
            image[k] = static_cast<char>((k * 13 + i * 101) % 251);
        r.read(tag(2, frame22("TLE", NUL + std::to_string(i)) +
                          frame22("PIC", NUL + "JPG" + "\x03" + "cover" + NUL + image) + frame22("TMT", NUL + "CD")));
        // Version 2.2 frames are kept under their 2.4 ids, in file order: TLE as TLEN, PIC as
        // APIC, TMT as TMED.
        const auto &kept = r.tag.KeptFrames();
        ASSERT_EQ(kept.size(), 3u) << i;
        EXPECT_EQ(kept[0].id, "TLEN");
        EXPECT_EQ(kept[0].content, NUL + std::to_string(i));
        EXPECT_EQ(kept[1].id, "APIC");
        EXPECT_TRUE(kept[1].content == NUL + "image/jpeg" + NUL + "\x03" + "cover" + NUL + image) << i;
        EXPECT_EQ(kept[2].id, "TMED");
    }
}

// A version 2.2 picture names its image format in three letters; kept as
// APIC, the format becomes a MIME type ("image/" and the format in lower
// case, JPG as jpeg) followed by its NUL, a link ("-->") stays one, and
// everything else stays as stored. Too short for its fixed fields, it goes.
TEST(Readers, Version22PicturesBecomeApicFrames) {
    struct Case {
        std::string content;
        std::string kept; // empty: dropped
    };
    // The fifth case shows the shortest kept form: encoding byte, three format letters and the
    // type byte; the last case lacks the type byte and is dropped.
    const Case cases[] = {
        {NUL + "JPG" + "\x03" + NUL + "data", NUL + "image/jpeg" + NUL + "\x03" + NUL + "data"},
        {NUL + "Jpg" + "\x03" + NUL + "data", NUL + "image/jpeg" + NUL + "\x03" + NUL + "data"},
        {NUL + "PNG" + "\x14" + "band" + NUL + "x", NUL + "image/png" + NUL + "\x14" + "band" + NUL + "x"},
        {"\x01" + std::string("-->") + "\x03" + "\xFF\xFE" + NUL + NUL + "http://x/",
         "\x01" + std::string("-->") + NUL + "\x03" + "\xFF\xFE" + NUL + NUL + "http://x/"},
        {NUL + "JPG" + "\x03", NUL + "image/jpeg" + NUL + "\x03"},
        {NUL + "JPG", ""},
    };
    for (const Case &c : cases) {
        Reader r;
        r.read(tag(2, frame22("TT2", NUL + "t") + frame22("PIC", c.content)));
        EXPECT_EQ(r.tag.Title, "t");
        const auto &kept = r.tag.KeptFrames();
        if (c.kept.empty()) {
            EXPECT_TRUE(kept.empty()) << c.content;
            continue;
        }
        ASSERT_EQ(kept.size(), 1u) << c.content;
        EXPECT_EQ(kept[0].id, "APIC");
        EXPECT_EQ(kept[0].content, c.kept);
    }
}

// The test program's own file carries no ID3v2 tag, so the read finds none and never touches the
// picture folder path.
TEST(Readers, ReadOnlyFilesCanBeRead) {
    // The running test program cannot be opened for writing, not even by root
    // ("Text file busy"), so reading it shows that ReadTag asks for reading only.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    ID3v24 t;
    t.FileName = self;
    EXPECT_NO_THROW(t.ReadTag("/nonexistent/", false));
    EXPECT_FALSE(t.Id3v2present);
    // Skipped for root, because root can open a mode-0444 file for writing and the check would
    // then show nothing.
    if (geteuid() != 0) {
        Reader r;
        writeFile(r.path, tag(4, frame24("TIT2", NUL + "ro")));
        chmod(r.path.c_str(), 0444);
        r.tag.FileName = r.path;
        EXPECT_NO_THROW(r.tag.ReadTag(r.dir.pictures(), false));
        EXPECT_EQ(r.tag.Title, "ro");
    }
}
