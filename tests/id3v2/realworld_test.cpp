// Tags as other programs write them: header flags (unsynchronisation, an
// extended header, a footer), transformed frames (compressed, grouped,
// unsynchronised, encrypted), sizes that break the rules, version 2.2 and 2.3
// frames brought to 2.4, and the room a grown tag keeps for the next edit.
#include "id3v2/Idtag24.h"
#include "id3v2/testutil.h"
#include "platform/InOutError.h"

#include <gtest/gtest.h>

#include "support/filesizelimit.h"
#include <filesystem>

#include <functional>
#include <vector>

using namespace tagtest;
using tagvane::ID3v24;

namespace {

// Builds a temporary folder holding song.mp3 with the given bytes and reads its tag at once, so
// each test starts from what the reader made of the file; pictures found in the tag go to the
// folder's pictures subfolder.
struct Opened {
    TempFolder dir;
    ID3v24 tag;
    // Members initialise in declaration order, so dir must stay above path: path is built from
    // dir, which must already be constructed.
    std::string path = dir / "song.mp3";
    explicit Opened(const std::string &bytes) {
        writeFile(path, bytes);
        tag.FileName = path;
        // The false asks for a full read of the frames; the header-only read in BrokenSizes passes
        // true.
        tag.ReadTag(dir.pictures(), false);
    }
    std::string bytes() const { return readFile(path); }
    // Reads the file again, as the window does before every write.
    void reread() { tag.ReadTag(dir.pictures(), false); }
};

// Unsynchronisation as a writer applies it: a zero after every 0xFF that is
// followed by a byte of 0xE0 or more, or by a zero.
std::string unsync(const std::string &in) {
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        out += in[i];
        const bool ff = static_cast<uint8_t>(in[i]) == 0xFF;
        // For SyncBytes FF FB 90 00 FF 00 FF this gives FF 00 FB 90 00 FF 00 00 FF 00: zeros
        // follow the first FF (FB is at least E0), the second (a zero follows) and the last (the
        // input ends).
        if (ff && (i + 1 == in.size() || static_cast<uint8_t>(in[i + 1]) >= 0xE0 || in[i + 1] == 0))
            out += '\0';
    }
    return out;
}

// Bytes that need unsynchronisation: an MPEG sync pattern in a picture.
const std::string SyncBytes = std::string("\xFF\xFB\x90\x00\xFF\x00\xFF", 7);
// Encoding byte 1, a little-endian mark, "Art" in UTF-16 and a final two-byte terminator, which
// conversion to 2.4 is expected to drop.
const std::string Utf16Artist = "\x01\xFF\xFE" + std::string("A\0r\0t\0", 6) + std::string(2, '\0');

} // namespace

TEST(HeaderFlags, TagsWithFlagsAreRead) {
    struct Case {
        const char *what;
        std::string file;
    };
    const std::string a = audio(400);
    const std::string title24 = frame24("TIT2", NUL + "Title");
    const std::string picture24 = frame24("APIC", NUL + "image/png" + NUL + "\x03" + NUL + SyncBytes);
    const std::string title23 = frame23("TIT2", NUL + "Title");
    const std::string picture23 = frame23("APIC", NUL + "image/png" + NUL + "\x03" + NUL + SyncBytes);
    // The header size counts only the body, so the footer appended in the last case stays outside
    // it, as does the audio.
    const auto with = [](int major, uint8_t flags, const std::string &body) {
        return tagHeader(major, static_cast<uint32_t>(body.size()), flags) + body;
    };
    // In 2.3 the extended header size of 6 excludes its own four bytes; in 2.4 the 6 covers the
    // four syncsafe bytes, the flag-count byte 01 and one flag byte. The CRC case sets extended
    // flag 80: 2 flag bytes, 4 padding-size bytes and 4 CRC bytes, 10 in all, and its FF bytes are
    // among those unsync must escape.
    const std::vector<Case> cases = {
        {"2.3, unsynchronised as a whole", with(3, 0x80, unsync(title23 + picture23 + std::string(10, '\0'))) + a},
        {"2.3, extended header of 6 bytes counted apart from its size",
         with(3, 0x40, be32(6) + std::string(6, '\0') + title23 + picture23 + std::string(10, '\0')) + a},
        {"2.3, extended header with CRC, unsynchronised",
         with(3, 0xC0,
              unsync(be32(10) + std::string("\x80\x00", 2) + be32(0) + "\xFF\xFF\xFF\xFF" + title23 + picture23 +
                     std::string(10, '\0'))) +
             a},
        {"2.4, every frame unsynchronised (header flag)",
         with(4, 0x80,
              frame24("TIT2", NUL + "Title") +
                  frame24("APIC", unsync(NUL + "image/png" + NUL + "\x03" + NUL + SyncBytes))) +
             a},
        {"2.4, one frame unsynchronised (frame flag)",
         with(4, 0x00, title24 + frame24("APIC", unsync(NUL + "image/png" + NUL + "\x03" + NUL + SyncBytes), 0, 0x02)) +
             a},
        {"2.4, extended header of 6 bytes counted with its size",
         with(4, 0x40, syncsafe(6) + "\x01" + NUL + title24 + picture24) + a},
        {"2.4, footer", with(4, 0x10, title24 + picture24) + "3DI\x04" + NUL + "\x10" +
                            syncsafe(static_cast<uint32_t>(title24.size() + picture24.size())) + a},
    };
    for (const auto &c : cases) {
        Opened f(c.file);
        EXPECT_EQ(f.tag.Title, "Title") << c.what;
        ASSERT_EQ(f.tag.PictureList.Count, 1) << c.what;
        // PictureFile counts from 1. The extracted picture must equal SyncBytes, so whichever
        // unsynchronisation was applied has been undone.
        EXPECT_EQ(readFile(f.tag.PictureList.PictureFile[1]), SyncBytes) << c.what;
        // A write replaces the whole old tag, footer included: what follows is the audio.
        f.tag.Album = "Album";
        f.tag.WriteTag();
        const std::string after = f.bytes();
        ASSERT_GE(after.size(), a.size()) << c.what;
        // The audio must end the file unchanged, and the footer identifier must be gone.
        EXPECT_TRUE(after.substr(after.size() - a.size()) == a) << c.what;
        EXPECT_EQ(after.find("3DI"), std::string::npos) << c.what;
        Opened back(after);
        EXPECT_EQ(back.tag.Title, "Title") << c.what;
        EXPECT_EQ(back.tag.Album, "Album") << c.what;
        ASSERT_EQ(back.tag.PictureList.Count, 1) << c.what;
        EXPECT_EQ(readFile(back.tag.PictureList.PictureFile[1]), SyncBytes) << c.what;
        // Bytes 6 to 9 hold the syncsafe tag size; 10 header bytes plus that size plus the audio
        // must make the whole file, so no old tag bytes are left between the new tag and the
        // audio.
        const uint32_t declared =
            tagvane::DecodeSyncsafe(static_cast<uint8_t>(after[6]), static_cast<uint8_t>(after[7]),
                                    static_cast<uint8_t>(after[8]), static_cast<uint8_t>(after[9]));
        EXPECT_EQ(after.size(), 10 + declared + a.size()) << c.what << ": the tag reaches up to the audio";
    }
}

TEST(HeaderFlags, UnreadTagsAreReplacedWhole) {
    // Version 2.2 with flags and a major version above 4 stay unread, but a
    // write takes their whole size instead of leaving them before the audio.
    const std::string a = audio(300);
    for (const std::string &file :
         {tagHeader(2, 40, 0x40) + std::string(40, 'x') + a, tagHeader(5, 40) + std::string(40, 'x') + a}) {
        Opened f(file);
        EXPECT_TRUE(f.tag.Id3v2present);
        // The declared 40 bytes count as the old tag even though no frame is read from them.
        EXPECT_EQ(f.tag.OldTagSize(), 40u);
        f.tag.Title = "t";
        f.tag.WriteTag();
        // The old 40 bytes are reused: the 12-byte TIT2 frame (10 header bytes, 2 content bytes)
        // and 28 zero bytes fill them exactly, and the header declares 40 again.
        EXPECT_EQ(f.bytes(),
                  "ID3\x04" + NUL + NUL + syncsafe(40) + frame24("TIT2", NUL + "t") + std::string(28, '\0') + a);
    }
}

TEST(TransformedFrames, AreUndoneBeforeTheyAreRead) {
    struct Case {
        const char *what;
        std::string tag;
    };
    const std::string comment = NUL + "eng" + "d" + NUL + "Comment";
    const std::string picture = NUL + "image/jpeg" + NUL + "\x03" + NUL + SyncBytes + audio(300);
    // In 2.4 the second flag byte has 08 for compression, 01 for a data length indicator, 40 for
    // grouping and 02 for unsynchronisation; syncsafe(6) is the inflated size of a zero byte plus
    // "Title". The COMM flags 0x03 & 0x02 give 02 alone, and its content has no FF to escape. In
    // 2.3, 80 marks compression with a plain 4-byte inflated size, and 20 grouping with one group
    // byte.
    const std::vector<Case> cases = {
        {"2.4 compressed, with data length indicator",
         tag(4, frame24("TIT2", syncsafe(6) + zlibStored(NUL + "Title"), 0, 0x09) +
                    frame24("COMM", syncsafe(static_cast<uint32_t>(comment.size())) + zlibStored(comment), 0, 0x09) +
                    frame24("APIC", syncsafe(static_cast<uint32_t>(picture.size())) + zlibStored(picture), 0, 0x09))},
        {"2.4 list frames grouped; a data length indicator alone",
         tag(4, frame24("TIT2", syncsafe(6) + NUL + "Title", 0, 0x01) + frame24("COMM", "\x07" + comment, 0, 0x40) +
                    frame24("APIC", "\x07" + picture, 0, 0x40))},
        {"2.4 unsynchronised, with data length indicator",
         tag(4, frame24("TIT2", NUL + "Title") + frame24("COMM", comment, 0, 0x03 & 0x02) +
                    frame24("APIC", unsync(syncsafe(static_cast<uint32_t>(picture.size())) + picture), 0, 0x03))},
        {"2.3 compressed list frames, a grouped text frame",
         tag(3, frame23("TIT2", "\x05" + NUL + "Title", 0, 0x20) +
                    frame23("COMM", be32(static_cast<uint32_t>(comment.size())) + zlibStored(comment), 0, 0x80) +
                    frame23("APIC", be32(static_cast<uint32_t>(picture.size())) + zlibStored(picture), 0, 0x80))},
    };
    for (const auto &c : cases) {
        Opened f(c.tag + audio(100));
        EXPECT_EQ(f.tag.Title, "Title") << c.what;
        ASSERT_EQ(f.tag.CommentList.Count, 1) << c.what;
        EXPECT_EQ(f.tag.CommentList.Text[1], "Comment") << c.what;
        // Descriptions and MIME types come back with their terminator kept, as these expectations
        // show.
        EXPECT_EQ(f.tag.CommentList.Description[1], "d" + NUL) << c.what;
        ASSERT_EQ(f.tag.PictureList.Count, 1) << c.what;
        EXPECT_EQ(f.tag.PictureList.Mime[1], "image/jpeg" + NUL) << c.what;
        EXPECT_TRUE(readFile(f.tag.PictureList.PictureFile[1]) == SyncBytes + audio(300)) << c.what;
    }
}

// Flag 04 marks encryption, with the method byte 01 before the data; TALB claims 9 inflated bytes
// behind flags 08 and 01, but "garbage!" is no zlib stream.
TEST(TransformedFrames, BrokenOrEncryptedFramesAreNeverReadAsText) {
    // Encrypted, and compressed data that does not inflate: no value, and an
    // encrypted frame goes back into the file unchanged.
    const std::string encrypted = frame24("TPE1",
                                          "\x01"
                                          "ciphertext",
                                          0, 0x04);
    Opened f(tag(4, encrypted + frame24("TALB", syncsafe(9) + "garbage!", 0, 0x09) + frame24("TIT2", NUL + "t")) +
             audio(100));
    EXPECT_EQ(f.tag.LeadPerformer, "");
    EXPECT_EQ(f.tag.Album, "");
    EXPECT_EQ(f.tag.Title, "t");
    f.tag.WriteTag();
    // The encrypted frame's exact bytes, header included, must still be in the file after the
    // write.
    EXPECT_NE(f.bytes().find(encrypted), std::string::npos);
}

TEST(GrownTag, KeepsRoomForTheNextEdit) {
    const std::string a = audio(5000);
    // The starting tag is the 12-byte TIT2 frame plus 16 bytes of padding, far too small for a
    // 400-byte comment, so the write has to grow it.
    Opened f(tag(4, frame24("TIT2", NUL + "t"), 0) + a);
    f.tag.SetComment(NUL, "eng", std::string(400, 'c'), 1);
    f.tag.WriteTag();
    const std::string grown = f.bytes();
    const uint32_t declared = tagvane::DecodeSyncsafe(static_cast<uint8_t>(grown[6]), static_cast<uint8_t>(grown[7]),
                                                      static_cast<uint8_t>(grown[8]), static_cast<uint8_t>(grown[9]));
    EXPECT_EQ(grown.size(), 10 + declared + a.size()); // nothing but the tag before the audio
    // A grown tag ends on a multiple of 4096 bytes; by the rule in expectedWrite, frames of 439
    // bytes would give (439 + 10 + 4096 + 4095) / 4096 * 4096 = 8192.
    EXPECT_EQ((10 + declared) % 4096, 0u);
    // The next ordinary edits fit: the file keeps its size and the audio its place.
    f.reread();
    f.tag.Title = "a changed title";
    f.tag.SetComment(NUL, "eng", "another comment", 2);
    f.tag.WriteTag();
    // Both edits fit into the padding left by the grown tag, so the file keeps its length and the
    // audio its offset.
    EXPECT_EQ(f.bytes().size(), grown.size());
    EXPECT_TRUE(f.bytes().substr(grown.size() - a.size()) == a);
}

TEST(BrokenSizes, HeaderClaimingMoreThanTheFile) {
    // The tag says 100,000 bytes; the file ends after 600 bytes of audio.
    const std::string a = audio(600);
    const std::string frames = frame24("TIT2", NUL + "t") + frame24("TALB", NUL + "b");
    // The real content is 24 frame bytes plus 30 zero bytes; audio() never yields a zero byte, so
    // the old tag is taken to end where the audio begins: 24 + 30 = 54, not 100,000.
    Opened f(tagHeader(4, 100000) + frames + std::string(30, '\0') + a);
    EXPECT_EQ(f.tag.Title, "t");
    EXPECT_EQ(f.tag.OldTagSize(), frames.size() + 30);
    f.tag.Title = "a title longer than before, so the tag has to grow";
    f.tag.WriteTag();
    const std::string after = f.bytes();
    // The new tag is sized from what was really there, not from the claimed 100,000 bytes.
    EXPECT_LT(after.size(), 20000u);
    EXPECT_TRUE(after.substr(after.size() - a.size()) == a);
    // Header-only, as "Write for all" reads: the same bound.
    ID3v24 other;
    other.FileName = f.path;
    writeFile(f.path, tagHeader(4, 100000) + frames + std::string(30, '\0') + a);
    // The true asks for the header-only read, which must find the same 54-byte bound.
    other.ReadTag(f.dir.pictures(), true);
    EXPECT_EQ(other.OldTagSize(), frames.size() + 30);
}

TEST(BrokenSizes, WhereAnOversizedTagEnds) {
    struct Case {
        const char *what;
        std::string afterFrames; // what follows two whole frames
        size_t tagEnd;           // where the old tag ends (offset in the file)
    };
    const std::string frames = frame24("TIT2", NUL + "t") + frame24("TALB", NUL + "b"); // 24 bytes
    // Worked ends: 10 + 24 + 40 = 74 after the padding. The 10-byte PRIV header claims 90,000
    // bytes but the file ends 300 bytes later, at 344, so everything up to the end is tag. AB
    // bytes form no frame ID, so the tag ends right after the two frames, at 34.
    const std::vector<Case> cases = {
        {"zero padding, then audio", std::string(40, '\0') + audio(300), 10 + 24 + 40},
        {"a frame cut off by the end of the file belongs to the tag", "PRIV" + syncsafe(90000) + NUL + NUL + audio(300),
         10 + 24 + 10 + 300},
        {"bytes that are no frame are not the tag's", std::string("\xAB\xAB\xAB\xAB") + audio(300), 10 + 24},
    };
    for (const auto &c : cases) {
        const std::string file = tagHeader(4, 100000) + frames + c.afterFrames;
        Opened f(file);
        EXPECT_EQ(f.tag.Album, "b") << c.what;
        EXPECT_EQ(f.tag.OldTagSize() + 10, c.tagEnd) << c.what;
        f.tag.KillTag();
        // KillTag keeps the file length, and every byte from the old tag's end on must stay as it
        // was.
        EXPECT_EQ(f.bytes().size(), file.size()) << c.what << ": Kill Tag never grows the file";
        EXPECT_TRUE(f.bytes().substr(c.tagEnd) == file.substr(c.tagEnd)) << c.what;
    }
}

TEST(BrokenSizes, PlainNumbersIn24FrameSizes) {
    // Sizes of 300 and 260 bytes as plain numbers (00 00 01 2C, 00 00 01 04):
    // read as syncsafe they would point into the middle of the frames.
    const auto plain24 = [](const std::string &id, const std::string &content) {
        return id + be32(static_cast<uint32_t>(content.size())) + NUL + NUL + content;
    };
    const std::string title = std::string(299, 'T');
    const std::string artist = std::string(259, 'A');
    // Contents are 1 + 299 = 300 and 1 + 259 = 260 bytes; read as syncsafe, 00 00 01 2C would be
    // 128 + 44 = 172 and 00 00 01 04 would be 132.
    const std::string frames = plain24("TIT2", NUL + title) + plain24("TPE1", NUL + artist) +
                               plain24("TALB", NUL + "Album") + plain24("TRCK", NUL + "7");
    Opened f(tag(4, frames, 100) + audio(100));
    EXPECT_EQ(f.tag.Title, title);
    EXPECT_EQ(f.tag.LeadPerformer, artist);
    EXPECT_EQ(f.tag.Album, "Album");
    EXPECT_EQ(f.tag.TrackNum, "7");
    f.tag.WriteTag();
    // Written back with syncsafe sizes.
    EXPECT_NE(f.bytes().find(frame24("TIT2", NUL + title)), std::string::npos);
    Opened back(f.bytes());
    EXPECT_EQ(back.tag.Title, title);
    EXPECT_EQ(back.tag.TrackNum, "7");
}

TEST(PictureFiles, NameFitsWhateverTheMimeText) {
    // The MIME text runs past 1,300 bytes and holds "/../../"; the picture must still land
    // directly in the pictures folder under a name of at most 255 bytes.
    const std::string mime = "image/" + std::string(1000, 'x') + "/../../" + std::string(300, 'y') + NUL;
    Opened f(tag(4, frame24("APIC", NUL + mime + "\x03" + NUL + "bytes")) + audio(10));
    ASSERT_EQ(f.tag.PictureList.Count, 1);
    const std::string file = f.tag.PictureList.PictureFile[1];
    const std::string name = file.substr(file.rfind('/') + 1);
    EXPECT_LE(name.size(), 255u);
    EXPECT_EQ(file.substr(0, file.rfind('/') + 1), f.dir.pictures());
    EXPECT_EQ(readFile(file), "bytes");
}

TEST(Conversion, Version23To24) {
    struct Case {
        const char *what;
        std::string frames;
        // Compared with the written bytes right after the 10-byte header.
        std::string keptAfterwards; // the frames after the model's, as written
    };
    const std::string tipl = NUL + "producer" + NUL + "Someone";
    // TYER keeps only its first value; TDRC wins over TYER and TDAT; TORY and IPLS change ID with
    // unchanged content. Nested TIT2 contents of 201 and 131 bytes exceed 127, so plain and
    // syncsafe sizes differ and the nested headers must be rewritten. Empty frames and IDs holding
    // bytes like 01 or ! go. In the last case the COMM text loses its final UTF-16 terminator
    // while the description keeps the one that separates it from the text.
    const std::vector<Case> cases = {
        {"the first value of TYER", frame23("TYER", NUL + "2003" + NUL + "2004"), frame24("TDRC", NUL + "2003")},
        {"a year that is not a number survives", frame23("TYER", NUL + "ca. 1970"), frame24("TDRC", NUL + "ca. 1970")},
        {"TDRC and TYER give one TDRC",
         frame23("TDRC", NUL + "2003-05-17") + frame23("TYER", NUL + "2003") + frame23("TDAT", NUL + "1705"),
         frame24("TDRC", NUL + "2003-05-17")},
        {"TORY becomes TDOR, IPLS becomes TIPL",
         frame23("TORY", "\x01\xFF\xFE" + std::string("1\0"
                                                      "9\0"
                                                      "9\0"
                                                      "9\0",
                                                      8)) +
             frame23("IPLS", tipl),
         frame24("TDOR", "\x01\xFF\xFE" + std::string("1\0"
                                                      "9\0"
                                                      "9\0"
                                                      "9\0",
                                                      8)) +
             frame24("TIPL", tipl)},
        {"frames inside a chapter get 2.4 headers",
         frame23("CHAP", "ch1" + NUL + std::string(16, '\x01') + frame23("TIT2", NUL + std::string(200, 'c'))),
         frame24("CHAP", "ch1" + NUL + std::string(16, '\x01') + frame24("TIT2", NUL + std::string(200, 'c')))},
        {"frames inside a table of contents get 2.4 headers",
         frame23("CTOC", "toc" + NUL + "\x03\x01" + "ch1" + NUL + frame23("TIT2", NUL + std::string(130, 't'))),
         frame24("CTOC", "toc" + NUL + "\x03\x01" + "ch1" + NUL + frame24("TIT2", NUL + std::string(130, 't')))},
        {"frames of size 0 and frames with invalid IDs are dropped",
         frame23("PRIV", "") + frame23("ab\x01!", "junk") + frame23("PCNT", std::string("\x00\x00\x00\x05", 4)),
         frame24("PCNT", std::string("\x00\x00\x00\x05", 4))},
        {"of two frames with one ID the later one stays",
         frame23("TPE1", Utf16Artist) + frame23("TPE1", "\x01\xFF\xFE" + std::string("B\0", 2)),
         frame24("TPE1", "\x01\xFF\xFE" + std::string("B\0", 2))},
        {"a final terminator goes: 2.4 would read it as a second, empty value",
         frame23("TPE1", Utf16Artist) +
             frame23("TXXX", "\x03"
                             "key" +
                                 NUL + "value" + NUL) +
             frame23("COMM", "\x01"
                             "eng"
                             "\xFF\xFE" +
                                 std::string("d\0\0\0", 4) + "\xFF\xFE" + std::string("t\0\0\0", 4)),
         frame24("TPE1", "\x01\xFF\xFE" + std::string("A\0r\0t\0", 6)) +
             frame24("TXXX", "\x03"
                             "key" +
                                 NUL + "value") +
             frame24("COMM", "\x01"
                             "eng"
                             "\xFF\xFE" +
                                 std::string("d\0\0\0", 4) + "\xFF\xFE" + std::string("t\0", 2))},
    };
    for (const auto &c : cases) {
        Opened f(tag(3, c.frames) + audio(100));
        f.tag.WriteTag();
        const std::string once = f.bytes();
        // On failure the written bytes are printed, 10 more than compared, to show what came
        // instead.
        EXPECT_TRUE(once.substr(10, c.keptAfterwards.size()) == c.keptAfterwards)
            << c.what << ": " << testing::PrintToString(once.substr(10, c.keptAfterwards.size() + 10));
        // Written twice: the same bytes.
        f.reread();
        f.tag.WriteTag();
        EXPECT_TRUE(f.bytes() == once) << c.what;
    }
}

TEST(Conversion, Version22KeepsWhatTheModelDoesNotTake) {
    // JPEG start bytes in front of filler bytes.
    const std::string jpeg = "\xFF\xD8\xFF\xE0" + audio(50);
    const std::string frames =
        frame22("TT2", NUL + "Title") + frame22("TP1", Utf16Artist) +
        frame22("PIC", NUL + "JPG" + "\x03" + "cover" + NUL + jpeg) + frame22("COM", NUL + "eng" + NUL + "comment") +
        frame22("ULT", NUL + "eng" + NUL + "lyrics") + frame22("TXX", NUL + "key" + NUL + "value") +
        frame22("WXX", NUL + NUL + "http://x") + frame22("TYE", NUL + "1999") + frame22("CRM", "owner" + NUL + "x") +
        frame22("XYZ", "unknown");
    Opened f(tag(2, frames) + audio(100));
    EXPECT_EQ(f.tag.Title, "Title");
    // Ten frames: TT2 is taken into Title and two are dropped, so 10 - 1 - 2 = 7 stay.
    EXPECT_EQ(f.tag.KeptFrameCount(), 7); // TPE1, APIC, COMM, USLT, TXXX, WXXX, TDRC
    EXPECT_EQ(f.tag.DroppedFrames(), (std::vector<std::string>{"CRM", "XYZ"}));
    f.tag.WriteTag();
    // In version 2.4 the reader takes them as its own.
    Opened back(f.bytes());
    EXPECT_EQ(back.tag.Title, "Title");
    // In the 2.4 file TYE, written as TDRC, comes back as RecordTime, and the PIC format JPG with
    // type byte 03 comes back as image/jpeg and Cover (front).
    EXPECT_EQ(back.tag.RecordTime, "1999");
    ASSERT_EQ(back.tag.PictureList.Count, 1);
    EXPECT_EQ(back.tag.PictureList.Mime[1], "image/jpeg" + NUL);
    EXPECT_EQ(back.tag.PictureList.PictureType[1], "Cover (front)");
    EXPECT_EQ(back.tag.PictureList.Description[1], "cover" + NUL);
    EXPECT_TRUE(readFile(back.tag.PictureList.PictureFile[1]) == jpeg);
    ASSERT_EQ(back.tag.CommentList.Count, 1);
    EXPECT_EQ(back.tag.CommentList.Text[1], "comment");
    ASSERT_EQ(back.tag.LyricsList.Count, 1);
    EXPECT_EQ(back.tag.LyricsList.Text[1], "lyrics");
    ASSERT_EQ(back.tag.UserTextList.Count, 1);
    EXPECT_EQ(back.tag.UserTextList.Value[1], "value");
    ASSERT_EQ(back.tag.UserUrlList.Count, 1);
    EXPECT_EQ(back.tag.UserUrlList.Url[1], "http://x");
    EXPECT_EQ(back.tag.KeptFrameCount(), 1); // the UTF-16 artist
    // The kept artist is written without its final two-byte terminator.
    EXPECT_NE(back.bytes().find(frame24("TPE1", "\x01\xFF\xFE" + std::string("A\0r\0t\0", 6))), std::string::npos);
}

// A disk that fills up while a picture is written out (the process's file
// size limit stands in for it): the read fails and leaves no half picture.
TEST(PictureFiles, AFullDiskLeavesNoHalfPicture) {
    TempFolder dir;
    const std::string path = dir / "song.mp3";
    writeFile(path, tag(4, frame24("APIC", NUL + "image/png" + NUL + "\x03" + NUL + audio(5000))) + audio(100));
    ID3v24 t;
    t.FileName = path;
    bool failed = false;
    {
        FileSizeLimit limit(1000); // the picture file stops at 1,000 of its 5,000 bytes
        // If the limit cannot be set, the test stops here instead of passing without a full disk.
        ASSERT_TRUE(limit.active());
        try {
            t.ReadTag(dir.pictures(), false);
        } catch (const tagvane::InOutError &) {
            failed = true;
        }
    }
    // The limit is lifted when its block ends, before these checks; the pictures folder must exist
    // yet hold nothing, so the cut picture file was removed.
    EXPECT_TRUE(failed);
    ASSERT_TRUE(fs::exists(dir.pictures()));
    EXPECT_TRUE(fs::is_empty(dir.pictures()));
}
