// Frames the model has no place for survive a rewrite: kept byte for byte,
// brought from version 2.3 to 2.4, replaced by values the user typed, and
// never carried into another file.
#include "id3v2/Idtag24.h"
#include "id3v2/testutil.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace tagtest;
using tagvane::ID3v24;

namespace {

// Built with an explicit length of 6, since the little-endian code units hold zero bytes that
// would end a plain C string literal; the leading 0x01 is the encoding byte and FF FE the byte
// order mark.
const std::string Utf16A = "\x01\xFF\xFE" + std::string("A\0r\0t\0", 6); // UTF-16 "Art"

// One rewrite scenario: the bytes put on disk, an edit made between reading and writing, and the
// frames expected in the rewritten tag, split into the model's part and the kept part.
struct KeptCase {
    const char *what;
    std::string file;
    // Runs after ReadTag and before WriteTag; the `none` lambda leaves everything as it was read.
    std::function<void(ID3v24 &)> change;
    // The test joins this and keptFrames as modelFrames + keptFrames, so the model's frames must
    // come first in the written tag.
    std::string modelFrames; // what the model writes
    std::string keptFrames;  // what follows it, in version 2.4 form
    // Checked right after the read and before the change; it can exceed the frames in keptFrames
    // when the change or the model's own output replaces a kept frame.
    int keptCount;
};

} // namespace

TEST(KeptFrames, SurviveARewrite) {
    // Every case appends the same audio after its tag, so each expected write also covers the
    // bytes behind the tag.
    const std::string a = audio(300);
    const auto none = [](ID3v24 &) {};
    const auto album = [](ID3v24 &t) { t.Album = "new album"; };
    // The model frame expected whenever the `album` change runs; the leading zero byte is ID3v2
    // encoding 0 (ISO-8859-1).
    const std::string newAlbum = frame24("TALB", NUL + "new album");
    const std::string priv = "owner@example" + NUL + "\x01\x02\x03";
    // Owner string, its terminator, one rating byte, then a four-byte counter built with an
    // explicit length because it contains zero bytes.
    const std::string popm = "me@example" + NUL + "\xC4" + std::string("\x00\x00\x00\x07", 4);
    // Worked case from the table: TYER 2001, TDAT 0605 and TIME 1230 merge into one TDRC reading
    // 2001-05-06T12:30, so TDAT is read day first, then month. In the typed-value case keptFrames
    // is empty while keptCount is 1: the TPE1 counted at read time is replaced by the model's own
    // TPE1.
    const std::vector<KeptCase> cases = {
        {"2.4 private frame and rating", tag(4, frame24("PRIV", priv) + frame24("POPM", popm)) + a, album, newAlbum,
         frame24("PRIV", priv) + frame24("POPM", popm), 2},
        {"2.4 UTF-16 artist and comment, UTF-8 user text, UTF-16 picture description",
         tag(4, frame24("TPE1", Utf16A) +
                    frame24("COMM", "\x01"
                                    "eng\xFF\xFE\0\0" +
                                        std::string("h\0i\0", 4)) +
                    frame24("TXXX", "\x03k" + NUL + "v\xC3\xA9") +
                    frame24("APIC", "\x01image/png" + NUL + "\x03\xFF\xFE" + std::string("d\0\0\0", 4) + "PNG")) +
             a,
         album, newAlbum,
         // the artist where the model's would stand, the rest after the lists of their kind
         frame24("TPE1", Utf16A) +
             frame24("APIC", "\x01image/png" + NUL + "\x03\xFF\xFE" + std::string("d\0\0\0", 4) + "PNG") +
             frame24("TXXX", "\x03k" + NUL + "v\xC3\xA9") +
             frame24("COMM", "\x01"
                             "eng\xFF\xFE\0\0" +
                                 std::string("h\0i\0", 4)),
         4},
        {"2.4 a value the user typed replaces the kept frame of its ID", tag(4, frame24("TPE1", Utf16A)) + a,
         [](ID3v24 &t) { t.LeadPerformer = "Artist"; }, frame24("TPE1", NUL + "Artist"), "", 1},
        {"2.4 frames skipped by the flag test are kept with their flags",
         tag(4, frame24("TIT2", NUL + "grouped", 0x00, 0x40) + frame24("WOAR", "http://x", 0x80, 0x00)) + a, none, "",
         frame24("WOAR", "http://x", 0x80, 0x00) + frame24("TIT2", NUL + "grouped", 0x00, 0x40), 2},
        {"2.4 frames to be discarded on a change are not kept",
         tag(4, frame24("PRIV", priv, 0x40, 0x00) + frame24("TIT2", NUL + "t", 0x40, 0x40)) + a, none, "", "", 0},
        {"2.4 a frame cut off by the end of the tag is not kept",
         tagHeader(4, 20) + frame24("PRIV", std::string(40, 'p')) + a, none, "", "", 0},
        {"2.4 malformed and surplus frames are kept", tag(4, frame24("COMM", NUL + "engnodescription")) + a, none, "",
         frame24("COMM", NUL + "engnodescription"), 1},
        {"2.3 status flags move to their 2.4 bits",
         tag(3, frame23("PRIV", priv, 0x40, 0x00) + frame23("POPM", popm, 0x20, 0x00)) + a, none, "",
         frame24("PRIV", priv, 0x20, 0x00) + frame24("POPM", popm, 0x10, 0x00), 2},
        {"2.3 frames to be discarded are dropped, compressed ones inflated, encrypted and grouped ones laid out as 2.4",
         tag(3, frame23("PRIV", priv, 0x80, 0x00) +
                    frame23("TPE1", be32(Utf16A.size()) + zlibStored(Utf16A), 0x00, 0x80) +
                    frame23("TPE2", "\x05secret", 0x00, 0x40) + frame23("TPE3", "\x09" + Utf16A, 0x00, 0x20) +
                    frame23("TPE4", be32(10) + "not zlib", 0x00, 0x80)) +
             a,
         none, "",
         // in frame map order: Band, Conductor, LeadPerformer
         frame24("TPE2", "\x05secret", 0x00, 0x04) + frame24("TPE3", "\x09" + Utf16A, 0x00, 0x40) +
             frame24("TPE1", Utf16A),
         3},
        {"2.3 TSIZ, RVAD and EQUA are dropped, other IDs kept unchanged",
         tag(3, frame23("TSIZ", NUL + "123") + frame23("RVAD", "\x03\x10" + std::string(4, '\x01')) +
                    frame23("EQUA", "\x10\x00\x01") + frame23("TPE1", Utf16A) + frame23("XYZW", "x")) +
             a,
         none, "", frame24("TPE1", Utf16A) + frame24("XYZW", "x"), 2},
        {"2.3 TYER, TDAT and TIME become one TDRC",
         tag(3, frame23("TYER", NUL + "2001") + frame23("TDAT", NUL + "0605") + frame23("TIME", NUL + "1230")) + a,
         none, "", frame24("TDRC", NUL + "2001-05-06T12:30"), 1},
        {"2.3 a UTF-16 year becomes TDRC as well",
         tag(3, frame23("TYER", "\x01\xFF\xFE" + std::string("2\0"
                                                             "0\0"
                                                             "0\0"
                                                             "9\0",
                                                             8))) +
             a,
         none, "", frame24("TDRC", NUL + "2009"), 1},
        {"2.3 the year is dropped when RecordTime is written",
         tag(3, frame23("TYER", NUL + "2001") + frame23("TRDA", NUL + "May 6")) + a, none,
         frame24("TDRC", NUL + "May 6"), "", 1},
        {"2.2 frames are kept in their 2.4 form",
         tag(2, frame22("COM", NUL + "eng" + NUL + "c") + frame22("TYE", NUL + "2001")) + a, none, "",
         frame24("TDRC", NUL + "2001") + frame24("COMM", NUL + "eng" + NUL + "c"), 2},
    };
    for (const auto &c : cases) {
        // A fresh temporary folder per case keeps files and extracted pictures from one case out
        // of the next.
        TempFolder dir;
        ID3v24 t;
        t.FileName = dir / "song.mp3";
        writeFile(t.FileName, c.file);
        // The second argument false asks for a full read; the other test uses true for a
        // header-only read.
        t.ReadTag(dir.pictures(), false);
        EXPECT_EQ(t.KeptFrameCount(), c.keptCount) << c.what;
        // Taken before WriteTag, because expectedWrite is given the size the tag had on disk
        // before the rewrite.
        const uint32_t old = t.OldTagSize();
        c.change(t);
        t.WriteTag();
        // The expected tag is the model's frames followed by the kept frames, laid over the
        // original file.
        const std::string expected = expectedWrite(c.file, true, old, c.modelFrames + c.keptFrames);
        EXPECT_TRUE(readFile(t.FileName) == expected) << c.what;
    }
}

// The same ID3v24 object is reused across every block below, so each block checks which kept
// frames survive a switch of FileName, a re-read, a clear or KillTag.
TEST(KeptFrames, NeverCarriedIntoAnotherFile) {
    TempFolder dir;
    const std::string kept = dir / "kept.mp3";
    const std::string other = dir / "other.mp3";
    // The TIT2 goes into the model and the PRIV is the only kept frame, which is why the blocks
    // below expect a count of 1 after a full read.
    const std::string withPriv = tag(4, frame24("PRIV", "x" + NUL + "y") + frame24("TIT2", NUL + "t")) + audio(50);
    // An empty version 2.4 tag; the 100 reappears as the old tag size handed to expectedWrite for
    // this file.
    const std::string plain = tag(4, "", 100) + audio(50);
    // Every block writes to one of the files, so each block starts by restoring both.
    auto fresh = [&] {
        writeFile(kept, withPriv);
        writeFile(other, plain);
    };
    ID3v24 t;
    {
        // "Write for all": header-only read of another file, then write there.
        fresh();
        t.FileName = kept;
        t.ReadTag(dir.pictures(), false);
        ASSERT_EQ(t.KeptFrameCount(), 1);
        t.FileName = other;
        // A header-only read of a different file empties the kept list, but the model still holds
        // the title read from kept.mp3, so only that TIT2 is written into other.mp3.
        t.ReadTag(dir.pictures(), true);
        EXPECT_EQ(t.KeptFrameCount(), 0);
        t.WriteTag();
        EXPECT_EQ(readFile(other), expectedWrite(plain, true, 100, frame24("TIT2", NUL + "t")));
    }
    {
        // The same file read again header-only still writes its kept frames.
        fresh();
        t.FileName = kept;
        t.ReadTag(dir.pictures(), false);
        // A header-only read of the same file name leaves the kept list as the full read built it.
        t.ReadTag(dir.pictures(), true);
        EXPECT_EQ(t.KeptFrameCount(), 1);
        t.Title = "u";
        t.WriteTag();
        // The edited title comes first as a model frame, and the PRIV follows it as a kept frame.
        EXPECT_EQ(readFile(kept),
                  expectedWrite(withPriv, true, 41, frame24("TIT2", NUL + "u") + frame24("PRIV", "x" + NUL + "y")));
    }
    {
        // ClearKeptFrames: the open file itself gets the model only.
        fresh();
        t.FileName = kept;
        t.ReadTag(dir.pictures(), false);
        // Clearing affects only the kept list; the model's title "t" is still written.
        t.ClearKeptFrames();
        EXPECT_EQ(t.KeptFrameCount(), 0);
        t.WriteTag();
        EXPECT_EQ(readFile(kept), expectedWrite(withPriv, true, 41, frame24("TIT2", NUL + "t")));
    }
    {
        // A normal read of another file replaces the list; KillTag blanks everything.
        fresh();
        t.FileName = kept;
        t.ReadTag(dir.pictures(), false);
        t.FileName = other;
        // A full read of another file replaces the kept list with that file's, which has none.
        t.ReadTag(dir.pictures(), false);
        EXPECT_EQ(t.KeptFrameCount(), 0);
        t.FileName = kept;
        t.ReadTag(dir.pictures(), false);
        // The expected file keeps the tag header with the same size and fills the tag body with
        // zeros, so the audio stays at the same offset.
        t.KillTag();
        EXPECT_EQ(readFile(kept), "ID3\x04" + NUL + NUL + syncsafe(41) + std::string(41, '\0') + audio(50));
    }
}
