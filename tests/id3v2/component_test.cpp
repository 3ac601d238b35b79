// ReadTag's header handling, header-only reads, and the list operations.
#include "id3v2/Idtag24.h"
#include "id3v2/testutil.h"
#include "platform/InOutError.h"

#include <gtest/gtest.h>

using namespace tagtest;
using tagvane::ID3v24;

// Before each case the same object reads a 2.3 tag holding a comment, so the expected values show
// what a full read resets: Version falls back to 2.3 and the comments go even when no tag is read.
TEST(Component, HeaderDecidesWhatIsRead) {
    struct Case {
        const char *what;
        std::string file;
        bool present;
        uint32_t oldSize;
        std::string version; // after a read of a 2.3 tag
        std::string title;
    };
    // The frames and zero padding up to 20 bytes, as the headers declare.
    const std::string frames = frame24("TIT2", NUL + "t") + std::string(8, '\0');
    // Size bytes 00 00 02 01 give 2 × 128 + 1 = 257, so the first case pads the file to 257 bytes.
    // A major version 5 tag counts as present with its size but is not parsed, so Title stays
    // empty.
    const std::vector<Case> cases = {
        {"size bytes 00 00 02 01",
         "ID3\x04" + NUL + NUL + std::string("\x00\x00\x02\x01", 4) + frames + std::string(257 - 20, '\0'), true, 257,
         "2.4", "t"},
        {"the extended header flag without an extended header: the frames start at once",
         tagHeader(4, 20, 0x40) + frames, true, 20, "2.4", "t"},
        {"major version 5: not read, replaced whole", tagHeader(5, 20) + frames, true, 20, "2.3", ""},
        {"revision is not examined", "ID3\x04\x07" + NUL + syncsafe(20) + frames, true, 20, "2.4", "t"},
        {"no tag", audio(20), false, 0, "2.3", ""},
    };
    for (const auto &c : cases) {
        TempFolder dir;
        ID3v24 t;
        writeFile(dir / "old.mp3", tag(3, frame23("TIT2", NUL + "old") + frame23("COMM", NUL + "eng" + NUL + "c")));
        t.FileName = dir / "old.mp3";
        t.ReadTag(dir.pictures(), false);
        // Proves the old comment was loaded, so the zero count at the end shows a reset rather
        // than a comment never read.
        ASSERT_EQ(t.CommentList.Count, 1);
        writeFile(dir / "a.mp3", c.file);
        t.FileName = dir / "a.mp3";
        t.ReadTag(dir.pictures(), false);
        EXPECT_EQ(t.Id3v2present, c.present) << c.what;
        EXPECT_EQ(t.OldTagSize(), c.oldSize) << c.what;
        EXPECT_EQ(t.Version, c.version) << c.what;
        EXPECT_EQ(t.Title, c.title) << c.what;
        EXPECT_EQ(t.CommentList.Count, 0) << c.what;
    }
}

// A header-only read updates Id3v2present, OldTagSize and Version, but keeps the title and the
// lists set before it and makes no pictures folder.
TEST(Component, HeaderOnlyLeavesTheModelAlone) {
    TempFolder dir;
    ID3v24 t;
    t.Title = "mine";
    t.SetComment(NUL, "eng", "one", 1);
    t.SetComment(NUL, "eng", "two", 2);
    writeFile(dir / "none.mp3", audio(50));
    t.FileName = dir / "none.mp3";
    // Even with no tag in the file, the two comments and the title set beforehand survive.
    t.ReadTag(dir.pictures(), true);
    EXPECT_FALSE(t.Id3v2present);
    EXPECT_EQ(t.CommentList.Count, 2);
    EXPECT_EQ(t.Title, "mine");
    writeFile(dir / "tagged.mp3", tag(2, frame22("TT2", NUL + "theirs"), 100));
    t.FileName = dir / "tagged.mp3";
    t.ReadTag(dir.pictures(), true);
    EXPECT_TRUE(t.Id3v2present);
    EXPECT_EQ(t.OldTagSize(), 113u);
    EXPECT_EQ(t.Version, "2.2");
    EXPECT_EQ(t.Title, "mine");
    EXPECT_EQ(t.CommentList.Text[2], "two");
    EXPECT_FALSE(fs::exists(dir.pictures()));
}

// Files of 0, 4 and 7 bytes are shorter than a 10-byte header: each reads as untagged, emptying
// the title, and WriteTag then writes what expectedWrite builds from those bytes.
TEST(Component, FilesTooShortForAHeaderHaveNoTag) {
    TempFolder dir;
    ID3v24 t;
    t.FileName = dir / "short.mp3";
    for (const std::string &bytes : {std::string(), std::string("ID3\x04"), std::string("ID3\x04") + NUL + NUL + NUL}) {
        writeFile(t.FileName, bytes);
        t.Title = "x";
        t.ReadTag(dir.pictures(), false);
        EXPECT_FALSE(t.Id3v2present) << bytes.size();
        EXPECT_EQ(t.Title, "") << bytes.size();
        t.Title = "t";
        t.WriteTag();
        EXPECT_EQ(readFile(t.FileName), expectedWrite(bytes, false, 0, frame24("TIT2", NUL + "t"))) << bytes.size();
    }
    t.FileName = dir / "missing.mp3";
    // A missing file throws InOutError rather than reading as untagged.
    EXPECT_THROW(t.ReadTag(dir.pictures(), false), tagvane::InOutError);
}

// Positions count from 1. Setting position Count + 1 appends, setting a used position replaces
// every column of that entry, and deleting shifts the later entries down one.
TEST(Component, SetAndDeleteEntries) {
    ID3v24 t;
    for (int i = 1; i <= 3; ++i)
        t.SetComment("d" + std::to_string(i) + NUL, "eng", "c" + std::to_string(i), i);
    EXPECT_EQ(t.CommentList.Count, 3);
    // Position 1 is in use: description, language and text are replaced and Count stays 3.
    t.SetComment("x" + NUL, "deu", "replaced", 1);
    EXPECT_EQ(t.CommentList.Count, 3);
    EXPECT_EQ(t.CommentList.Text[1], "replaced");
    EXPECT_EQ(t.CommentList.Language[1], "deu");

    t.DeleteComment(1);
    EXPECT_EQ(t.CommentList.Count, 2);
    EXPECT_EQ(t.CommentList.Text[1], "c2");
    EXPECT_EQ(t.CommentList.Description[2], "d3" + NUL);
    // Count is 2, so position 3 appends again; deleting the last entry lowers Count without
    // clearing its slot.
    t.SetComment(NUL, "eng", "c3", 3);
    t.DeleteComment(3);
    EXPECT_EQ(t.CommentList.Count, 2);
    EXPECT_EQ(t.CommentList.Text[2], "c3"); // nothing moved, the old last entry stays behind
    EXPECT_EQ(t.CommentList.Text[3], "c3");

    // Every list moves all its columns together.
    t.SetPicture("a" + NUL, "Other", "image/png" + NUL, "/p/1", 1);
    t.SetPicture("b" + NUL, "Cover (front)", "image/jpeg" + NUL, "/p/2", 2);
    t.DeletePicture(1);
    EXPECT_EQ(t.PictureList.Count, 1);
    EXPECT_EQ(t.PictureList.Description[1], "b" + NUL);
    EXPECT_EQ(t.PictureList.PictureType[1], "Cover (front)");
    EXPECT_EQ(t.PictureList.Mime[1], "image/jpeg" + NUL);
    EXPECT_EQ(t.PictureList.PictureFile[1], "/p/2");
    t.SetUserText("k" + NUL, "v", 1);
    t.SetUserUrl("k" + NUL, "u", 1);
    t.SetTerms("eng", "t", 1);
    t.SetLyric(NUL, "eng", "l", 1);
    t.DeleteUserText(1);
    t.DeleteUserUrl(1);
    t.DeleteTerms(1);
    t.DeleteLyric(1);
    t.DeleteLyric(1); // on an empty list: nothing happens
    EXPECT_EQ(t.UserTextList.Count + t.UserUrlList.Count + t.TermsList.Count + t.LyricsList.Count, 0);
}

// Every column holds positions 1 to 100; a position never written reads as
// empty text, and a position outside 1 to 100 is refused, not wrapped.
TEST(Component, EntryPositionsRunFromOneToHundred) {
    ID3v24 t;
    // Setting position 100 on an empty list raises Count straight to 100; positions 1 to 99 read
    // as empty.
    t.SetTerms("eng", "last", 100);
    EXPECT_EQ(t.TermsList.Count, 100);
    EXPECT_EQ(t.TermsList.Text[100], "last");
    const ID3v24 &view = t;
    EXPECT_EQ(view.TermsList.Text[1], "");
    EXPECT_EQ(view.CommentList.Description[100], "");
    EXPECT_THROW(t.SetTerms("eng", "x", 101), std::out_of_range);
    EXPECT_THROW(t.SetComment(NUL, "eng", "x", 0), std::out_of_range);
    EXPECT_THROW(static_cast<void>(view.PictureList.PictureFile[101]), std::out_of_range);
    // The refused SetComment at position 0 left the comment list empty.
    EXPECT_EQ(t.CommentList.Count, 0);
}

// ClearTag empties text values such as Title and Produced, yet keeps Version, Id3v2present and the
// entries of the lists.
TEST(Component, ClearTagEmptiesValuesOnly) {
    ID3v24 t;
    t.Title = "t";
    t.Produced = "p";
    t.Version = "2.3";
    t.Id3v2present = true;
    t.SetTerms("eng", "x", 1);
    t.ClearTag();
    EXPECT_EQ(t.Title, "");
    EXPECT_EQ(t.Produced, "");
    EXPECT_EQ(t.Version, "2.3");
    EXPECT_TRUE(t.Id3v2present);
    EXPECT_EQ(t.TermsList.Count, 1);
}

// Syncsafe bytes carry 7 bits each: 0, 0, 2, 1 is 2 × 128 + 1 = 257, and 2^28 − 1, the largest
// value, encodes as four 127s.
TEST(Component, SyncsafeAndPictureTypes) {
    EXPECT_EQ(tagvane::DecodeSyncsafe(0, 0, 2, 1), 257u);
    EXPECT_EQ(tagvane::DecodeSyncsafe(0, 0, 0, 0xFF), 255u); // high bits are not masked
    EXPECT_EQ(tagvane::EncodeSyncsafe(257), (std::array<uint8_t, 4>{0, 0, 2, 1}));
    EXPECT_EQ(tagvane::EncodeSyncsafe((1u << 28) - 1), (std::array<uint8_t, 4>{127, 127, 127, 127}));
    // Codes 0 to 20 have names and 21 has none; code to name and back round-trips for all 21.
    EXPECT_EQ(tagvane::PictureTypeName(0), "Other");
    EXPECT_EQ(tagvane::PictureTypeName(3), "Cover (front)");
    EXPECT_EQ(tagvane::PictureTypeName(17), "A bright coloured fish");
    EXPECT_EQ(tagvane::PictureTypeName(20), "Publisher/Studio logotype");
    EXPECT_EQ(tagvane::PictureTypeName(21), "");
    for (int code = 0; code <= 20; ++code)
        EXPECT_EQ(tagvane::PictureTypeCode(tagvane::PictureTypeName(static_cast<uint8_t>(code))), code);
    // Name lookup is case-sensitive: a lowercase name, like an empty one, gives code 0.
    EXPECT_EQ(tagvane::PictureTypeCode("cover (front)"), 0);
    EXPECT_EQ(tagvane::PictureTypeCode(""), 0);
}
