// The kept frames as the editor shows them: single values and entries in any
// encoding, the frames that replace them, and the other frames in plain words.
#include "id3v2/Idtag24.h"
#include "id3v2/keptframes.h"
#include "id3v2/testutil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tagtest;
using tagvane::KeptFrame;

namespace {

// Takes an explicit length so embedded zero bytes survive, unlike the std::string constructor from
// a plain C string.
std::string bytes(const char *s, size_t n) {
    return std::string(s, n);
}

// Field order is id, flags1, flags2, content; both flag bytes default to zero, so frames made
// without them carry no status or format flags.
KeptFrame kept(const std::string &id, const std::string &content, uint8_t flags1 = 0, uint8_t flags2 = 0) {
    return KeptFrame{id, flags1, flags2, content};
}

// Encoding 1, little-endian mark, "Art".
const std::string Utf16Art = bytes("\x01\xFF\xFE"
                                   "A\0r\0t\0",
                                   9);
const std::string Japanese = "\xE6\x97\xA5\xE6\x9C\xAC"; // U+65E5 U+672C in UTF-8
const std::string Lstroke = "\xC5\x82";                  // U+0142 in UTF-8

} // namespace

TEST(KeptFrameValues, SingleValuesInEveryEncodingAndForm) {
    // One frame for keptValue: whether a single value is expected, the value as UTF-8, and the
    // encoding byte the frame stored it in.
    struct Case {
        const char *what;
        KeptFrame frame;
        bool shown;
        std::string text;
        uint8_t encoding;
    } cases[] = {
        {"UTF-16 artist", kept("TPE1", Utf16Art), true, "Art", 1},
        {"UTF-8 title", kept("TIT2", "\x03" + Japanese), true, Japanese, 3},
        {"UTF-16 big-endian album", kept("TALB", bytes("\x02\x01\x42", 3)), true, Lstroke, 2},
        {"UTF-16 genre of two values", kept("TCON", bytes("\x01\xFF\xFER\0\0\0\xFF\xFEP\0", 11)), true,
         bytes("R\0P", 3), 1},
        // group byte 0x05 before the content
        {"Latin-1 title skipped for its group flag", kept("TIT2", bytes("\x05\0grouped", 9), 0, 0x40), true, "grouped",
         0},
        // data length indicator, syncsafe, then a zlib stream
        {"compressed UTF-16 artist", kept("TPE1", syncsafe(9) + zlibStored(Utf16Art), 0, 0x09), true, "Art", 1},
        // the byte order mark FF FE stored as FF 00 FE
        {"unsynchronised UTF-16 artist",
         kept("TPE1",
              bytes("\x01\xFF\x00\xFE"
                    "A\0",
                    6),
              0, 0x02),
         true, "A", 1},
        {"URL skipped for its flags", kept("WOAR", "http://x.org/caf\xE9", 0x80, 0), true, "http://x.org/caf\xC3\xA9",
         0},
        {"encrypted artist", kept("TPE1", "\x01" + Utf16Art, 0, 0x04), false, "", 0},
        {"unknown encoding byte", kept("TIT2", "\x07text"), false, "", 0},
        {"empty content", kept("TIT2", ""), false, "", 0},
        {"text frame the model has no value for", kept("TSSE", "\x03LAME"), false, "", 0},
        {"private frame", kept("PRIV", "owner" + NUL + "data"), false, "", 0},
        {"user text is an entry, no single value", kept("TXXX", "\x03k" + NUL + "v"), false, "", 0},
    };
    for (const auto &c : cases) {
        // Worked case: TALB content 02 01 42 is encoding 2 (UTF-16 big-endian) with the one code
        // unit 0x0142, returned as the UTF-8 bytes C5 82. In the compressed case, flags2 0x09 sets
        // the length indicator and compression; syncsafe(9) is the length of the 9-byte Utf16Art
        // once inflated.
        const auto v = tagvane::keptValue(c.frame);
        // No value is expected for an encrypted frame, an encoding byte above 3, empty content, a
        // text ID the model has no field for, a PRIV, or a TXXX, which is read as an entry
        // instead.
        ASSERT_EQ(v.has_value(), c.shown) << c.what;
        if (v) {
            // Several values are returned joined by one zero byte: the UTF-16 genre "R", a zero
            // code unit, then "P" becomes R 00 P.
            EXPECT_EQ(v->text, c.text) << c.what;
            // The reported encoding is the frame's own; a URL frame has no encoding byte and
            // reports 0, with its Windows-1252 byte E9 returned as C3 A9.
            EXPECT_EQ(int(v->encoding), int(c.encoding)) << c.what;
        }
    }
}

// When one ID appears twice, keptFrameOf returns the later frame; an ID that is absent gives
// nullptr.
TEST(KeptFrameValues, TheLastFrameOfAnIdCounts) {
    const std::vector<KeptFrame> list = {kept("TIT2", "\x03one"), kept("PRIV", "o" + NUL), kept("TIT2", "\x03two")};
    ASSERT_NE(tagvane::keptFrameOf(list, "TIT2"), nullptr);
    EXPECT_EQ(tagvane::keptFrameOf(list, "TIT2")->content, "\x03two");
    EXPECT_EQ(tagvane::keptFrameOf(list, "TALB"), nullptr);
}

// Worked cases: a typed "café" (UTF-8 C3 A9) fits Windows-1252, so it is written as encoding 0
// with the byte E9; text that does not fit, such as Japanese, Polish or an emoji, gets encoding 3
// and its UTF-8 bytes unchanged.
TEST(KeptFrameValues, TypedValuesBecomeFramesInWindows1252OrUtf8) {
    struct Case {
        const char *what;
        std::string id;
        std::string typed;
        std::string content;
    } cases[] = {
        {"Latin-1 title", "TIT2", "caf\xC3\xA9", NUL + "caf\xE9"},
        {"Japanese title", "TIT2", Japanese, "\x03" + Japanese},
        {"Polish artist", "TPE1", "Micha" + Lstroke, "\x03Micha" + Lstroke},
        {"emoji", "TIT3", "\xF0\x9F\x8E\xB5", "\x03\xF0\x9F\x8E\xB5"},
        {"URL with other scripts", "WOAR", "http://x.jp/" + Japanese, "http://x.jp/%E6%97%A5%E6%9C%AC"},
    };
    for (const auto &c : cases) {
        // A URL frame has no encoding byte, so characters outside the Latin range are
        // percent-escaped from their UTF-8 bytes: E6 97 A5 becomes %E6%97%A5.
        const KeptFrame f = tagvane::valueFrame(c.id, c.typed);
        EXPECT_EQ(f.id, c.id) << c.what;
        EXPECT_EQ(f.content, c.content) << c.what;
        // Whatever the content, the produced frame has both flag bytes zero.
        EXPECT_EQ(int(f.flags1), 0) << c.what;
        EXPECT_EQ(int(f.flags2), 0) << c.what;
    }
}

TEST(KeptFrameValues, ReplacingAValueKeepsItsPlaceAndEmptyRemovesIt) {
    const KeptFrame priv = kept("PRIV", "owner" + NUL + "x");
    const KeptFrame popm = kept("POPM", "me" + NUL + "\x80");
    // compressed, with a group byte: the replacement has plain content and no format flags
    const KeptFrame title = kept("TIT2", "\x07" + syncsafe(9) + zlibStored(Utf16Art), 0x20, 0x49);
    // The title sits between two other frames so the checks below can see whether replacement
    // keeps its position.
    const std::vector<KeptFrame> before = {priv, title, popm};

    std::vector<KeptFrame> list = before;
    // The replacement stays at index 1 and its content is plain UTF-8 with flags2 cleared, even
    // though the old frame was compressed and carried a group byte.
    tagvane::replaceValue(list, "TIT2", Japanese);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].content, priv.content);
    EXPECT_EQ(list[1].id, "TIT2");
    EXPECT_EQ(list[1].content, "\x03" + Japanese);
    EXPECT_EQ(int(list[1].flags2), 0);
    EXPECT_EQ(list[2].content, popm.content);

    list = before;
    // An empty value removes the frame and the others keep their order.
    tagvane::replaceValue(list, "TIT2", "");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, "PRIV");
    EXPECT_EQ(list[1].id, "POPM");

    list = before;
    // An ID not yet in the list is appended at the end.
    tagvane::replaceValue(list, "TALB", Lstroke);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[3].id, "TALB");
    EXPECT_EQ(list[3].content, "\x03" + Lstroke);

    list = before;
    // An empty value for an absent ID leaves the list unchanged.
    tagvane::replaceValue(list, "TALB", "");
    EXPECT_EQ(list.size(), 3u);

    // Two frames of one ID (a list the window built) become one.
    list = {kept("TIT2", "\x03one"), priv, kept("TIT2", "\x03two")};
    // Both TIT2 frames collapse into one, standing after the PRIV where the second one stood;
    // "three" fits Windows-1252, so its encoding byte is 0.
    tagvane::replaceValue(list, "TIT2", "three");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, "PRIV");
    EXPECT_EQ(list[1].content, NUL + "three");
}

TEST(KeptFrameEntries, EntriesOfTheSixKindsInEveryEncoding) {
    // Little-endian byte order mark, the code unit "d", then the two-byte UTF-16 terminator.
    const std::string leD = bytes("\xFF\xFE"
                                  "d\0\0\0",
                                  6); // UTF-16 "d" and its terminator
    struct Case {
        const char *what;
        KeptFrame frame;
        bool shown;
        // Field order follows the checks below: encoding, language, description, text, MIME type,
        // picture type, image bytes.
        tagvane::KeptEntry expected;
    } cases[] = {
        {"UTF-16 comment",
         kept("COMM", "\x01"
                      "eng" +
                          leD + bytes("\xFF\xFEh\0i\0", 6)),
         true,
         {1, "eng", "d", "hi", "", 0, ""}},
        {"UTF-8 comment, empty description",
         kept("COMM", "\x03"
                      "deu" +
                          NUL +
                          "Gr\xC3\xBC\xC3\x9F"
                          "e"),
         true,
         {3, "deu", "",
          "Gr\xC3\xBC\xC3\x9F"
          "e",
          "", 0, ""}},
        {"UTF-16 big-endian lyrics",
         kept("USLT", "\x02"
                      "pol" +
                          bytes("\0x\0\0\x01\x42", 6)),
         true,
         {2, "pol", "x", Lstroke, "", 0, ""}},
        {"UTF-8 user text", kept("TXXX", "\x03k" + NUL + "v\xC3\xA9"), true, {3, "", "k", "v\xC3\xA9", "", 0, ""}},
        // the URL itself has no encoding: its bytes are Windows-1252
        {"UTF-16 user URL",
         kept("WXXX", "\x01" + leD + "http://x/\xE9"),
         true,
         {1, "", "d", "http://x/\xC3\xA9", "", 0, ""}},
        {"UTF-16 terms of use",
         kept("USER", "\x01"
                      "eng" +
                          bytes("\xFF\xFET\0", 4)),
         true,
         {1, "eng", "", "T", "", 0, ""}},
        {"picture with a UTF-16 description",
         kept("APIC", "\x01image/png" + NUL + "\x03" + leD + "PNG"),
         true,
         {1, "", "d", "", "image/png", 3, "PNG"}},
        // "A" then U+0100: 41 00 00 01, whose middle bytes are no terminator
        {"UTF-16 description with zero bytes across code units",
         kept("TXXX", "\x01" +
                          bytes("\xFF\xFE"
                                "A\0\0\x01\0\0",
                                8) +
                          bytes("\xFF\xFEv\0", 4)),
         true,
         {1, "", "A\xC4\x80", "v", "", 0, ""}},
        {"Latin-1 comment skipped for its group flag",
         kept("COMM", "\x09" + NUL + "eng" + NUL + "text", 0, 0x40),
         true,
         {0, "eng", "", "text", "", 0, ""}},
        {"description without terminator",
         kept("COMM", "\x01"
                      "eng" +
                          bytes("\xFF\xFEh\0", 4)),
         false,
         {}},
        {"comment shorter than its language",
         kept("COMM", "\x01"
                      "en"),
         false,
         {}},
        // FF 00 stands for FF in an unsynchronised frame
        {"unsynchronised picture",
         kept("APIC", "\x03image/jpeg" + NUL + "\x03" + "d" + NUL + bytes("\xFF\x00\xD8\xFF\x00\xE0", 6), 0, 0x02),
         true,
         {3, "", "d", "", "image/jpeg", 3, "\xFF\xD8\xFF\xE0"}},
        {"picture without the end of its MIME type", kept("APIC", "\x01image/png"), false, {}},
        {"unknown encoding byte", kept("TXXX", "\x05k" + NUL + "v"), false, {}},
        {"encrypted comment",
         kept("COMM",
              "\x01"
              "eng" +
                  leD,
              0, 0x04),
         false,
         {}},
        {"not a list kind", kept("PRIV", "o" + NUL + "x"), false, {}},
    };
    // Worked case: in the big-endian lyrics, 00 78 00 00 is "x" and its terminator, and 01 42 is
    // U+0142. In the zero-bytes case the terminator is searched for on code-unit boundaries: 41
    // 00, 00 01, 00 00 read as "A", U+0100 (UTF-8 C4 80), then the end. In the unsynchronised
    // picture, each FF 00 becomes FF.
    for (const auto &c : cases) {
        const auto e = tagvane::keptEntry(c.frame);
        ASSERT_EQ(e.has_value(), c.shown) << c.what;
        // For each frame in this table, shownInEditor agrees with whether keptEntry returned an
        // entry.
        EXPECT_EQ(tagvane::shownInEditor(c.frame), c.shown) << c.what;
        if (!e)
            continue;
        EXPECT_EQ(int(e->encoding), int(c.expected.encoding)) << c.what;
        EXPECT_EQ(e->language, c.expected.language) << c.what;
        EXPECT_EQ(e->description, c.expected.description) << c.what;
        EXPECT_EQ(e->text, c.expected.text) << c.what;
        EXPECT_EQ(e->mime, c.expected.mime) << c.what;
        EXPECT_EQ(int(e->pictureType), int(c.expected.pictureType)) << c.what;
        EXPECT_EQ(e->image, c.expected.image) << c.what;
        // imageSize matches the image's length, so it is zero for every kind other than a picture.
        EXPECT_EQ(e->imageSize, c.expected.image.size()) << c.what;
        // Without the image bytes, the same entry and the image's size.
        const auto fields = tagvane::keptEntry(c.frame, tagvane::ImageBytes::SizeOnly);
        ASSERT_TRUE(fields) << c.what;
        EXPECT_EQ(fields->description, c.expected.description) << c.what;
        EXPECT_EQ(fields->text, c.expected.text) << c.what;
        EXPECT_EQ(fields->mime, c.expected.mime) << c.what;
        EXPECT_EQ(fields->image, "") << c.what;
        EXPECT_EQ(fields->imageSize, c.expected.image.size()) << c.what;
    }
}

// A kept picture's image goes into the picture folder as it stands in the
// frame, its format flags undone, named as the readers name a picture.
TEST(KeptFrameEntries, APictureIsWrittenOutFromItsFrame) {
    // The image holds a zero byte and FF E0, so the test covers both a zero byte inside the image
    // data and the undoing of FF 00 E0.
    const std::string image = bytes("\x89PNG\0\xFF\xE0", 7);
    struct Case {
        const char *what;
        KeptFrame frame;
        // The file name is the number passed to extractPicture, then "image", then an extension
        // taken from the MIME type: png for image/png, jpg for image/jpeg.
        std::string name; // empty: nothing is written
    } cases[] = {
        {"UTF-16 description",
         kept("APIC", "\x01image/png" + NUL + "\x03" +
                          bytes("\xFF\xFE"
                                "d\0\0\0",
                                6) +
                          image),
         "101image.png"},
        // the image's FF E0 unsynchronised as FF 00 E0
        {"unsynchronised",
         kept("APIC", "\x03image/png" + NUL + "\x03" + "d" + NUL + bytes("\x89PNG\0\xFF\x00\xE0", 8), 0, 0x02),
         "101image.png"},
        // type 0, an empty description
        {"JPEG, empty description", kept("APIC", "\x03image/jpeg" + NUL + NUL + NUL + image), "101image.jpg"},
        {"no picture", kept("COMM", "\x03eng" + NUL + "text"), ""},
        {"picture without its description's end",
         kept("APIC", "\x01image/png" + NUL +
                          bytes("\x03\xFF\xFE"
                                "d\0",
                                5)),
         ""},
    };
    for (const Case &c : cases) {
        TempFolder dir;
        // 101 is the number that begins the file name; the returned path is the pictures folder
        // string followed directly by that name.
        const std::string path = tagvane::extractPicture(c.frame, dir.pictures(), 101);
        if (c.name.empty()) {
            EXPECT_EQ(path, "") << c.what;
            // When nothing is extracted, the pictures folder is either absent or empty.
            EXPECT_FALSE(fs::exists(dir.pictures()) && !namesIn(dir.pictures()).empty()) << c.what;
            continue;
        }
        EXPECT_EQ(path, dir.pictures() + c.name) << c.what;
        EXPECT_EQ(namesIn(dir.pictures()), std::vector<std::string>{c.name}) << c.what;
        // The bytes on disk equal the image with unsynchronisation undone, whatever the frame's
        // description encoding.
        EXPECT_EQ(readFile(path), image) << c.what;
    }
}

// The encoding field of the entry is not used: the text decides, with Windows-1252 where it fits
// and UTF-8 otherwise, as the Latin-1 comment given encoding 1 shows.
TEST(KeptFrameEntries, EditedEntriesBecomeFramesInWindows1252OrUtf8) {
    struct Case {
        const char *what;
        std::string id;
        tagvane::KeptEntry entry;
        // Expected frame content: encoding byte, language where the kind has one (XXX when empty),
        // the description with its terminator, then the text; USER has no description, and APIC
        // has its MIME type, picture type and image instead.
        std::string content;
    } cases[] = {
        // the same bytes the writer gives a comment of the model
        {"Latin-1 comment", "COMM", {1, "eng", "d", "caf\xC3\xA9", "", 0, ""}, NUL + "eng" + "d" + NUL + "caf\xE9"},
        {"comment with a Japanese text",
         "COMM",
         {0, "eng", "d", Japanese, "", 0, ""},
         "\x03"
         "engd" +
             NUL + Japanese},
        {"Polish description only", "USLT", {0, "pol", Lstroke, "x", "", 0, ""}, "\x03pol" + Lstroke + NUL + "x"},
        {"no language", "COMM", {0, "", "", "x", "", 0, ""}, NUL + "XXX" + NUL + "x"},
        {"user text", "TXXX", {0, "", "k", Japanese, "", 0, ""}, "\x03k" + NUL + Japanese},
        {"user URL: the description decides, the URL is escaped",
         "WXXX",
         {0, "", Lstroke, "http://x/" + Lstroke, "", 0, ""},
         "\x03" + Lstroke + NUL + "http://x/%C5%82"},
        {"user URL with a Latin-1 description",
         "WXXX",
         {3, "", "d", "http://x/" + Lstroke, "", 0, ""},
         NUL + "d" + NUL + "http://x/%C5%82"},
        {"terms of use",
         "USER",
         {0, "eng", "", Lstroke, "", 0, ""},
         "\x03"
         "eng" +
             Lstroke},
        {"picture",
         "APIC",
         {1, "", Japanese, "", "image/png", 3, "PNG"},
         "\x03image/png" + NUL + "\x03" + Japanese + NUL + "PNG"},
        {"picture with a Latin-1 description",
         "APIC",
         {1, "", "cover", "", "image/jpeg", 4, "JPG"},
         NUL + "image/jpeg" + NUL +
             "\x04"
             "cover" +
             NUL + "JPG"},
    };
    for (const auto &c : cases) {
        // For WXXX and APIC only the description decides the encoding; the URL is percent-escaped,
        // so a Polish URL with a Latin-1 description is still written as encoding 0.
        const KeptFrame f = tagvane::entryFrame(c.id, c.entry);
        EXPECT_EQ(f.id, c.id) << c.what;
        EXPECT_EQ(f.content, c.content) << c.what;
        EXPECT_EQ(int(f.flags2), 0) << c.what;
        // and it reads back as typed
        const auto back = tagvane::keptEntry(f);
        ASSERT_TRUE(back.has_value()) << c.what;
        EXPECT_EQ(back->description, c.entry.description) << c.what;
        // The WXXX URL was written escaped, so its read-back text is not what was typed.
        if (c.id != "WXXX" && c.id != "APIC") {
            EXPECT_EQ(back->text, c.entry.text) << c.what;
        }
    }
}

// describeFrame gives each frame a name and a one-line content in plain words, falling back to a
// byte count when the content has no readable form.
TEST(KeptFrameSummaries, EveryFrameInPlainWords) {
    // frame ID, size, flags, then encoding 1 and "In"
    const std::string chapterTitle = "TIT2" + syncsafe(7) + bytes("\0\0", 2) + bytes("\x01\xFF\xFEI\0n\0", 7);
    // `what` is the expected name of the frame kind and `content` the expected one-line summary.
    struct Case {
        KeptFrame frame;
        std::string what;
        std::string content;
    } cases[] = {
        {kept("PCNT", bytes("\0\0\x01\0", 4)), "Play counter", "256"},
        {kept("PCNT", std::string(9, '\x01')), "Play counter", "9 bytes"},
        {kept("POPM", "me@x" + NUL + "\xC4" + bytes("\0\0\0\x07", 4)), "Rating and play counter",
         "me@x: rating 196 of 255, played 7 times"},
        {kept("POPM", "me@x" + NUL + "\x40"), "Rating and play counter", "me@x: rating 64 of 255"},
        {kept("PRIV", "owner@example" + NUL + "\x01\x02\x03"), "Private data (owner owner@example)", "3 bytes"},
        {kept("UFID", "http://musicbrainz.org" + NUL + "abc-123"),
         "Unique file identifier (owner http://musicbrainz.org)", "abc-123"},
        {kept("UFID", "o" + NUL + "\x01\x02"), "Unique file identifier (owner o)", "2 bytes"},
        // element ID, start and end time in ms, start and end offset, then a UTF-16 title
        {kept("CHAP", "ch1" + NUL + be32(0) + be32(90500) + be32(0xFFFFFFFF) + be32(0xFFFFFFFF) + chapterTitle),
         "Chapter", "ch1, 0:00:00.000 to 0:01:30.500, In"},
        // element ID, flags, entry count, the entries
        {kept("CTOC", "toc" + NUL + "\x03\x02" + "ch1" + NUL + "ch2" + NUL), "Table of contents",
         "toc, 2 entries: ch1, ch2"},
        {kept("GEOB", NUL + "application/x" + NUL + "file.bin" + NUL + "desc" + NUL + "DATA"), "Embedded object",
         "desc, file.bin, application/x, 4 bytes"},
        {kept("TSSE", "\x03LAME 3.100"), "Encoder settings", "LAME 3.100"},
        {kept("TLEN", NUL + "215000"), "Length", "215000"},
        {kept("TXYZ", NUL + bytes("a\0b", 3)), "Text", "a / b"},
        {kept("WXYZ", "http://x"), "Link", "http://x"},
        {kept("XYZ1", "\x01\x02\x03\x04\x05"), "Unknown kind", "5 bytes"},
        {kept("MCDI", std::string(804, '\x01')), "Music CD identifier", "804 bytes"},
        {kept("PRIV", "owner" + NUL + "abc", 0, 0x04), "Private data", "encrypted, 9 bytes"},
        {kept("TIT2", Utf16Art), "Title", "Art"},
        {kept("COMM", "\x03"
                      "engd" +
                          NUL + "line 1\r\nline 2"),
         "Comment", "d: line 1  line 2"},
        {kept("APIC", "\x01image/png" + NUL + "\x03" +
                          bytes("\xFF\xFE"
                                "d\0\0\0",
                                6) +
                          "PNG"),
         "Picture", "d, image/png, 3 bytes"},
    };
    // Worked cases: PCNT 00 00 01 00 reads as 256, while a 9-byte counter is reported as "9
    // bytes"; POPM rating C4 is 196 of 255, and the play count appears only when counter bytes
    // follow. CHAP end time 90500 ms prints as 0:01:30.500, and its title comes from the embedded
    // TIT2.
    for (const auto &c : cases) {
        const tagvane::FrameSummary s = tagvane::describeFrame(c.frame);
        EXPECT_EQ(s.id, c.frame.id);
        EXPECT_EQ(s.what, c.what) << c.frame.id;
        // More traces: the encrypted PRIV reports its whole content of 9 bytes ("owner", a zero,
        // "abc") and no owner; each CR and LF in a comment becomes a space, giving two spaces;
        // several text values are joined with " / ".
        EXPECT_EQ(s.content, c.content) << c.frame.id;
    }
}

TEST(KeptFrameValues, TheModelStaysAndEditedFramesAreWrittenWhereTheyStood) {
    TempFolder dir;
    const std::string a = audio(200);
    const std::string priv = "owner" + NUL + "x";
    const std::string file =
        tag(4, frame24("TIT2", Utf16Art) + frame24("PRIV", priv) + frame24("TALB", NUL + "Alb"), 64) + a;
    tagvane::ID3v24 t;
    t.FileName = dir / "song.mp3";
    writeFile(t.FileName, file);
    t.ReadTag(dir.pictures(), false);
    // The model leaves a UTF-16 title empty; the kept frame holds it.
    EXPECT_EQ(t.Title, "");
    EXPECT_EQ(t.Album, "Alb");
    // Only TIT2 and PRIV are kept; the TALB went into the model.
    ASSERT_EQ(t.KeptFrames().size(), 2u);
    const tagvane::KeptFrame *title = tagvane::keptFrameOf(t.KeptFrames(), "TIT2");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(tagvane::keptValue(*title)->text, "Art");

    // Read before the write, since expectedWrite needs the size of the tag as it was on disk.
    const uint32_t old = t.OldTagSize();
    std::vector<KeptFrame> edited = t.KeptFrames();
    tagvane::replaceValue(edited, "TIT2", Japanese);
    // SetKeptFrames replaces the kept list with the edited copy; the model itself is not touched.
    t.SetKeptFrames(edited);
    // Written order: the model's TALB, the edited title where the model's title would stand, then
    // the PRIV after the model's frames.
    t.WriteTag();
    // The title where the model's would stand, the private frame after the model's frames.
    EXPECT_EQ(readFile(t.FileName),
              expectedWrite(file, true, old,
                            frame24("TALB", NUL + "Alb") + frame24("TIT2", "\x03" + Japanese) + frame24("PRIV", priv)));
    t.ReadTag(dir.pictures(), false);
    // After the re-read the UTF-8 title still leaves Title empty and is found only through the
    // kept list.
    EXPECT_EQ(t.Title, "");
    EXPECT_EQ(tagvane::keptValue(*tagvane::keptFrameOf(t.KeptFrames(), "TIT2"))->text, Japanese);
}

TEST(KeptFrameValues, FramesSetForAnotherFileAreWrittenThere) {
    // "Write for all": the values the editor shows go into every file.
    TempFolder dir;
    const std::string open = tag(4, frame24("TIT2", Utf16Art) + frame24("PRIV", "o" + NUL), 64) + audio(100);
    const std::string other = tag(4, "", 64) + audio(100);
    writeFile(dir / "open.mp3", open);
    writeFile(dir / "other.mp3", other);
    tagvane::ID3v24 t;
    t.FileName = dir / "open.mp3";
    t.ReadTag(dir.pictures(), false);
    std::vector<KeptFrame> shown;
    // Only frames the editor shows are carried: the UTF-16 TIT2 passes and the PRIV does not.
    for (const KeptFrame &f : t.KeptFrames())
        if (tagvane::shownInEditor(f))
            shown.push_back(f);
    ASSERT_EQ(shown.size(), 1u);
    // Clears the open file's list so that nothing from it rides along unless it is set again.
    t.ClearKeptFrames();
    t.FileName = dir / "other.mp3";
    // The header-only read of the other file starts with an empty kept list, so the frames are set
    // after it.
    t.ReadTag(dir.pictures(), true);
    EXPECT_EQ(t.KeptFrameCount(), 0);
    // Set after the read, so that the read of other.mp3 does not empty the list.
    t.SetKeptFrames(shown);
    t.WriteTag();
    // Only the shown TIT2 reaches the other file; the PRIV of open.mp3 stays out.
    EXPECT_EQ(readFile(dir / "other.mp3"), expectedWrite(other, true, 64, frame24("TIT2", Utf16Art)));
}
