// Our ID3v2 tags checked against an independent reader and writer.
#include "id3v2/Idtag24.h"
#include "id3v2/testutil.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tstring.h>
#include <taglib/urllinkframe.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using tagvane::ID3v24;

using tagtest::mpegFrames;

namespace {

using tagtest::readFile;
using tagtest::TempFolder;
using tagtest::writeFile;

// Builds n bytes of picture data whose values cycle through 0 to 250, each once in every 251 bytes
// since 251 is prime and 131 is not a multiple of it; bytes 0, 1 and 2 are 7, 138 and 18, so the
// data holds NULs but never 0xFF.
std::string imageBytes(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + 7) % 251);
    return s;
}

// Gives the Latin-1 bytes of a TagLib string, the form the expected values here are written in, so
// a character such as 0xE9 compares byte for byte.
std::string latin1(const TagLib::String &s) {
    return s.to8Bit(false);
}

// The model's descriptions and MIME types end in this terminator, both when passed to the Set
// calls and when read back from its lists; a description of NUL alone is an empty one.
const std::string NUL(1, '\0');

// Returns the first frame with the given ID, or null when the tag has none, so callers can assert
// on null before casting or reading it.
TagLib::ID3v2::Frame *first(TagLib::ID3v2::Tag *tag, const char *id) {
    const auto &list = tag->frameListMap()[id];
    return list.isEmpty() ? nullptr : list.front();
}

} // namespace

TEST(InteropId3v2, OurTagsReadByTagLib) {
    TempFolder dir;
    const std::string song = (dir / "song.mp3");
    // The 70,000-byte cover is far larger than the old tag written next, an ID3v2.3 header
    // declaring 16 bytes of tag that are all padding, so writing has to enlarge the tag and move
    // the 20 MPEG frames behind it.
    const std::string cover = imageBytes(70000);
    writeFile((dir / "cover.jpg"), cover);
    // With an old tag that is too small, so the tag grows.
    writeFile(song, std::string("ID3\x03\0\0\0\0\0\x10", 10) + std::string(16, '\0') + mpegFrames(20));
    ID3v24 t;
    t.FileName = song;
    // Loads the existing 2.3 tag from FileName before any field is set; the first argument is the
    // folder, with its trailing slash, for pictures taken from the tag.
    t.ReadTag((dir / "pictures") + "/", false);
    // The title carries the Latin-1 byte 0xE9, which TagLib must give back as the same character.
    t.Title = "Caf\xE9 au lait";
    t.Album = "Album";
    t.LeadPerformer = "Artist";
    t.TrackNum = "3/12";
    t.RecordTime = "2001-05-06";
    t.ContentType = "Rock";
    t.Produced = "produced";
    t.ArtistUrl = "http://artist.example/";
    t.CommercialUrl = "http://shop.example/";
    // The last argument is the 1-based position in the comment list; the second comment's
    // description is only the terminator, which TagLib must read as empty.
    t.SetComment("short" + NUL, "eng", "A comment", 1);
    t.SetComment(NUL, "deu", "Ohne", 2);
    t.SetUserText("KEY" + NUL, "value", 1);
    t.SetUserUrl("site" + NUL, "http://user.example/", 1);
    // The picture's data is read from cover.jpg and its type is given by name: "Cover (front)"
    // must come back as TagLib's FrontCover.
    t.SetPicture("front" + NUL, "Cover (front)", "image/jpeg" + NUL, (dir / "cover.jpg"), 1);
    // The new frames do not fit the 16-byte area of the old tag, so the file is rewritten with a
    // larger tag ahead of the audio.
    t.WriteTag();

    TagLib::MPEG::File f(song.c_str());
    ASSERT_TRUE(f.isValid());
    ASSERT_TRUE(f.hasID3v2Tag());
    TagLib::ID3v2::Tag *tag = f.ID3v2Tag();
    // The tag is written as version 2.4 although the file held a 2.3 tag.
    EXPECT_EQ(tag->header()->majorVersion(), 4u);
    struct Text {
        const char *id;
        std::string value;
    };
    for (const Text &text : {Text{"TIT2", t.Title}, Text{"TALB", "Album"}, Text{"TPE1", "Artist"}, Text{"TRCK", "3/12"},
                             Text{"TDRC", "2001-05-06"}, Text{"TCON", "Rock"}, Text{"TPRO", "produced"}}) {
        auto *frame = first(tag, text.id);
        ASSERT_NE(frame, nullptr) << text.id;
        EXPECT_EQ(latin1(frame->toString()), text.value) << text.id;
    }
    for (const Text &url : {Text{"WOAR", "http://artist.example/"}, Text{"WCOM", "http://shop.example/"}}) {
        // URL frames hold their address in url(), so they are cast first; a frame of another class
        // also yields null here.
        auto *frame = dynamic_cast<TagLib::ID3v2::UrlLinkFrame *>(first(tag, url.id));
        ASSERT_NE(frame, nullptr) << url.id;
        EXPECT_EQ(latin1(frame->url()), url.value);
    }
    const auto &comments = tag->frameListMap()["COMM"];
    // Both comments must stay separate COMM frames, in the order of their list positions 1 and 2.
    ASSERT_EQ(comments.size(), 2u);
    auto *c1 = dynamic_cast<TagLib::ID3v2::CommentsFrame *>(comments.front());
    auto *c2 = dynamic_cast<TagLib::ID3v2::CommentsFrame *>(comments.back());
    // language() is a three-byte vector with no terminator, so exactly three bytes are compared.
    EXPECT_EQ(std::string(c1->language().data(), 3), "eng");
    EXPECT_EQ(latin1(c1->description()), "short");
    EXPECT_EQ(latin1(c1->text()), "A comment");
    EXPECT_EQ(std::string(c2->language().data(), 3), "deu");
    EXPECT_EQ(latin1(c2->description()), "");
    EXPECT_EQ(latin1(c2->text()), "Ohne");

    auto *user = dynamic_cast<TagLib::ID3v2::UserTextIdentificationFrame *>(first(tag, "TXXX"));
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(latin1(user->description()), "KEY");
    // TagLib gives a TXXX frame's description as field 0 and its value as field 1, hence two
    // fields.
    ASSERT_EQ(user->fieldList().size(), 2u);
    EXPECT_EQ(latin1(user->fieldList()[1]), "value");
    auto *userUrl = dynamic_cast<TagLib::ID3v2::UserUrlLinkFrame *>(first(tag, "WXXX"));
    ASSERT_NE(userUrl, nullptr);
    EXPECT_EQ(latin1(userUrl->description()), "site");
    EXPECT_EQ(latin1(userUrl->url()), "http://user.example/");

    auto *picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame *>(first(tag, "APIC"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(latin1(picture->mimeType()), "image/jpeg");
    EXPECT_EQ(picture->type(), TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    EXPECT_EQ(latin1(picture->description()), "front");
    const TagLib::ByteVector data = picture->picture();
    // Compared with == so that a failure does not print two 70,000-byte strings.
    EXPECT_TRUE(std::string(data.data(), data.size()) == cover);
    // The audio is where the other library expects it.
    EXPECT_EQ(f.audioProperties()->sampleRate(), 44100);
}

// For both 2.3 and 2.4, TagLib writes a tag into a bare MPEG file and our reader must give back
// every value, the picture as a file of its own.
TEST(InteropId3v2, TagLibTagsReadByUs) {
    for (auto version : {TagLib::ID3v2::v3, TagLib::ID3v2::v4}) {
        TempFolder dir;
        const std::string song = (dir / "song.mp3");
        writeFile(song, mpegFrames(20));
        const std::string cover = imageBytes(5000);
        {
            // TagLib's file lives only in this block, so it is saved and closed before our reader
            // opens the same path.
            TagLib::MPEG::File f(song.c_str());
            // true creates an empty ID3v2 tag, as the file holds only audio; addFrame hands each
            // new frame to the tag, which deletes it.
            TagLib::ID3v2::Tag *tag = f.ID3v2Tag(true);
            // Adds one Latin-1 text frame; only encoding 0 is read into the model's fields, so
            // every frame here uses Latin-1.
            auto text = [&](const char *id, const char *value) {
                auto *frame = new TagLib::ID3v2::TextIdentificationFrame(id, TagLib::String::Latin1);
                frame->setText(TagLib::String(value, TagLib::String::Latin1));
                tag->addFrame(frame);
            };
            text("TIT2", "Title \xE9");
            text("TALB", "Album");
            text("TPE1", "Artist");
            text("TCOM", "Composer");
            text("TRCK", "7");
            text("TIT1", "Group");
            auto *url = new TagLib::ID3v2::UrlLinkFrame("WOAR");
            url->setUrl("http://artist.example/");
            tag->addFrame(url);
            auto *comment = new TagLib::ID3v2::CommentsFrame(TagLib::String::Latin1);
            comment->setLanguage("eng");
            comment->setDescription("desc");
            comment->setText("comment text");
            tag->addFrame(comment);
            auto *user = new TagLib::ID3v2::UserTextIdentificationFrame(TagLib::String::Latin1);
            user->setDescription("KEY");
            user->setText("value");
            tag->addFrame(user);
            auto *userUrl = new TagLib::ID3v2::UserUrlLinkFrame(TagLib::String::Latin1);
            userUrl->setDescription("site");
            userUrl->setUrl("http://user.example/");
            tag->addFrame(userUrl);
            auto *picture = new TagLib::ID3v2::AttachedPictureFrame;
            picture->setTextEncoding(TagLib::String::Latin1);
            picture->setMimeType("image/png");
            picture->setType(TagLib::ID3v2::AttachedPictureFrame::BackCover);
            picture->setDescription("back");
            picture->setPicture(TagLib::ByteVector(cover.data(), static_cast<unsigned>(cover.size())));
            tag->addFrame(picture);
            // StripOthers drops any other tag kinds and version picks the 2.3 or 2.4 layout; the
            // ASSERT ends this test if saving fails.
            ASSERT_TRUE(f.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, version));
        }
        ID3v24 t;
        t.FileName = song;
        t.ReadTag((dir / "pictures") + "/", false);
        const std::string v = version == TagLib::ID3v2::v3 ? "2.3" : "2.4";
        EXPECT_EQ(t.Version, v);
        // The title keeps the Latin-1 byte 0xE9 rather than its UTF-8 form.
        EXPECT_EQ(t.Title, "Title \xE9") << v;
        EXPECT_EQ(t.Album, "Album") << v;
        EXPECT_EQ(t.LeadPerformer, "Artist") << v;
        EXPECT_EQ(t.Composer, "Composer") << v;
        EXPECT_EQ(t.TrackNum, "7") << v;
        EXPECT_EQ(t.ContentGroup, "Group") << v;
        EXPECT_EQ(t.ArtistUrl, "http://artist.example/") << v;
        // The lists are 1-based: with Count 1 the single entry stands at index 1.
        ASSERT_EQ(t.CommentList.Count, 1) << v;
        EXPECT_EQ(t.CommentList.Language[1], "eng");
        // Descriptions read back carry the terminating NUL, which the TagLib value they came from
        // lacks.
        EXPECT_EQ(t.CommentList.Description[1], "desc" + NUL);
        EXPECT_EQ(t.CommentList.Text[1], "comment text");
        ASSERT_EQ(t.UserTextList.Count, 1) << v;
        EXPECT_EQ(t.UserTextList.Description[1], "KEY" + NUL);
        EXPECT_EQ(t.UserTextList.Value[1], "value");
        ASSERT_EQ(t.UserUrlList.Count, 1) << v;
        EXPECT_EQ(t.UserUrlList.Description[1], "site" + NUL);
        EXPECT_EQ(t.UserUrlList.Url[1], "http://user.example/");
        ASSERT_EQ(t.PictureList.Count, 1) << v;
        EXPECT_EQ(t.PictureList.Mime[1], "image/png" + NUL);
        // The picture type comes back as its name, BackCover as "Cover (back)".
        EXPECT_EQ(t.PictureList.PictureType[1], "Cover (back)");
        EXPECT_EQ(t.PictureList.Description[1], "back" + NUL);
        // Our reader stores the picture in the pictures folder and gives its path; the file's
        // bytes must equal the 5,000 written.
        EXPECT_TRUE(readFile(t.PictureList.PictureFile[1]) == cover) << v;
    }
}
