// Which frame carries which value, with an expectation of its own: the table
// below is typed from the tag format's frame list, and TagLib, which has its
// own frame tables, reads what we write and writes what we read.
#include "id3v2/Idtag24.h"
#include "id3v2/testutil.h"
#include "support/framelist.h"
#include "support/frametable.h"

#include <gtest/gtest.h>

#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v2frame.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tpropertymap.h>
#include <taglib/tstring.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/urllinkframe.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace tagtest;
using tagvane::ID3v24;

namespace {

// A value no other row shares, so a value in the wrong frame shows.
std::string valueOf(const FrameValue &v) {
    return std::string(v.property) + "-value";
}

// Frame content: text frames start with encoding byte 0, URL frames do not.
std::string contentOf(const FrameValue &v) {
    return isUrl(v) ? valueOf(v) : NUL + valueOf(v);
}

std::string latin1(const TagLib::String &s) {
    return s.to8Bit(false);
}

// TagLib's frame-name table is protected; a subclass may call it.
struct TagLibNames : TagLib::ID3v2::Frame {
    using TagLib::ID3v2::Frame::frameIDToKey;
};

struct Song {
    TempFolder dir;
    std::string path = dir / "song.mp3";
    ID3v24 tag;
    void read() {
        tag.FileName = path;
        tag.ReadTag(dir.pictures(), false);
    }
};

} // namespace

TEST(FrameMapOracle, OurWriteCarriesEachValueInItsFrameInOrder) {
    Song song;
    writeFile(song.path, mpegFrames(10));
    song.read();
    for (const FrameValue &v : kFrameValues)
        song.tag.*v.member = valueOf(v);
    song.tag.WriteTag();

    std::vector<std::pair<std::string, std::string>> expected;
    for (const FrameValue &v : kFrameValues)
        expected.emplace_back(v.v24, contentOf(v));
    EXPECT_EQ(framesOf(readFile(song.path)), expected);

    TagLib::MPEG::File f(song.path.c_str());
    ASSERT_TRUE(f.isValid());
    ASSERT_TRUE(f.hasID3v2Tag());
    TagLib::ID3v2::Tag *tag = f.ID3v2Tag();
    for (const FrameValue &v : kFrameValues) {
        const auto &frames = tag->frameListMap()[v.v24];
        ASSERT_EQ(frames.size(), 1u) << v.property;
        const TagLib::ID3v2::Frame *frame = frames.front();
        if (isUrl(v)) {
            auto *url = dynamic_cast<const TagLib::ID3v2::UrlLinkFrame *>(frame);
            ASSERT_NE(url, nullptr) << v.property;
            EXPECT_EQ(latin1(url->url()), valueOf(v)) << v.property;
        } else {
            auto *text = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame *>(frame);
            ASSERT_NE(text, nullptr) << v.property;
            EXPECT_EQ(latin1(text->toString()), valueOf(v)) << v.property;
        }
        // TagLib's own name for the frame says which value it is.
        EXPECT_EQ(latin1(TagLibNames::frameIDToKey(v.v24)), v.taglibKey) << v.property;
    }
}

TEST(FrameMapOracle, EachVersionsIdsReadIntoTheirValue) {
    struct Version {
        int major;
        const char *FrameValue::*column;
        std::string (*frame)(const std::string &, const std::string &);
    };
    const Version versions[] = {
        {4, &FrameValue::v24, [](const std::string &id, const std::string &c) { return frame24(id, c); }},
        {3, &FrameValue::v23, [](const std::string &id, const std::string &c) { return frame23(id, c); }},
        {2, &FrameValue::v22, [](const std::string &id, const std::string &c) { return frame22(id, c); }},
    };
    for (const Version &version : versions) {
        SCOPED_TRACE("version 2." + std::to_string(version.major));
        std::string frames;
        for (const FrameValue &v : kFrameValues)
            if (const char *id = v.*version.column)
                frames += version.frame(id, contentOf(v));
        // In 2.3, the 2.4-only IDs are foreign frames and carry nothing.
        if (version.major == 3)
            for (const FrameValue &v : kFrameValues)
                if (v.v23 == nullptr)
                    frames += frame23(v.v24, NUL + "not 2.3");
        Song song;
        writeFile(song.path, tag(version.major, frames) + mpegFrames(10));
        song.read();
        size_t taken = 0;
        for (const FrameValue &v : kFrameValues) {
            const bool inVersion = v.*version.column != nullptr;
            EXPECT_EQ(song.tag.*v.member, inVersion ? valueOf(v) : "") << v.property;
            taken += inVersion;
        }
        EXPECT_EQ(taken, version.major == 4 ? 44u : version.major == 3 ? 34u : 27u);

        // TagLib turns old IDs into 2.4 ones by its own table; each value must
        // come out under the 2.4 ID of its row. TagLib drops 2.3's TRDA, whose
        // date has no 2.4 frame of its own, and its 2.2 table files the
        // original artist (TOA) and the lyricist (TXT) under the wrong frames.
        const std::map<std::string, std::string> taglibsOwn = {{"TOA", "TOAL"}, {"TXT", "TOLY"}};
        TagLib::MPEG::File f(song.path.c_str());
        ASSERT_TRUE(f.hasID3v2Tag());
        auto &map = f.ID3v2Tag()->frameListMap();
        for (const FrameValue &v : kFrameValues) {
            const char *id = v.*version.column;
            if (id == nullptr || (version.major == 3 && id == std::string("TRDA")))
                continue;
            const auto own = version.major == 2 ? taglibsOwn.find(id) : taglibsOwn.end();
            const std::string taglibId = own != taglibsOwn.end() ? own->second : v.v24;
            std::vector<std::string> found;
            for (const TagLib::ID3v2::Frame *frame : map[taglibId.c_str()])
                found.push_back(latin1(frame->toString()));
            EXPECT_NE(std::find(found.begin(), found.end(), valueOf(v)), found.end()) << v.property;
        }
    }
}

TEST(FrameMapOracle, TagLibsFramesReadIntoTheirValue) {
    // TagLib picks the frame for each value by its own name table.
    for (auto version : {TagLib::ID3v2::v4, TagLib::ID3v2::v3}) {
        SCOPED_TRACE(version == TagLib::ID3v2::v4 ? "2.4" : "2.3");
        Song song;
        writeFile(song.path, mpegFrames(10));
        {
            TagLib::MPEG::File f(song.path.c_str());
            TagLib::ID3v2::Tag *tag = f.ID3v2Tag(true);
            TagLib::PropertyMap properties;
            for (const FrameValue &v : kFrameValues)
                if (*v.taglibKey != '\0')
                    properties.insert(v.taglibKey, TagLib::StringList(TagLib::String(valueOf(v))));
            const TagLib::PropertyMap refused = tag->setProperties(properties);
            EXPECT_TRUE(refused.isEmpty()) << refused.toString().to8Bit();
            // The two values TagLib has no name for, by their frame IDs.
            auto *set = new TagLib::ID3v2::TextIdentificationFrame("TSST", TagLib::String::Latin1);
            set->setText("SubTitleOfSet-value");
            tag->addFrame(set);
            auto *shop = new TagLib::ID3v2::UrlLinkFrame("WCOM");
            shop->setUrl("CommercialUrl-value");
            tag->addFrame(shop);
            // Our readers take encoding 0 only; TagLib chooses its own otherwise.
            for (TagLib::ID3v2::Frame *frame : tag->frameList())
                if (auto *text = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame *>(frame))
                    text->setTextEncoding(TagLib::String::Latin1);
            ASSERT_TRUE(f.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, version));
        }
        song.read();
        ASSERT_EQ(song.tag.Version, version == TagLib::ID3v2::v4 ? "2.4" : "2.3");
        for (const FrameValue &v : kFrameValues) {
            std::string expected = valueOf(v);
            // TagLib writes 2.3 without the 2.4-only frames, a 2.3 recording
            // date as TYER, a frame the 2.3 reader does not take, and of the
            // original release time only the first four characters, the year.
            const std::string v23 = v.v23 != nullptr ? v.v23 : "";
            if (version == TagLib::ID3v2::v3 && (v23.empty() || v23 == "TRDA"))
                expected = "";
            if (version == TagLib::ID3v2::v3 && v23 == "TORY")
                expected = expected.substr(0, 4);
            EXPECT_EQ(song.tag.*v.member, expected) << v.property;
        }
    }
}

// The six entry lists and the frame each is written as and read from.
TEST(FrameMapOracle, EachEntryListHasItsFrame) {
    Song song;
    writeFile(song.dir / "cover.png", "picture bytes");
    writeFile(song.path, mpegFrames(10));
    song.read();
    song.tag.SetComment("c" + NUL, "eng", "comment", 1);
    song.tag.SetLyric("l" + NUL, "deu", "lyrics", 1);
    song.tag.SetUserText("t" + NUL, "user text", 1);
    song.tag.SetUserUrl("u" + NUL, "http://user.example/", 1);
    song.tag.SetTerms("fra", "terms", 1);
    song.tag.SetPicture("p" + NUL, "Cover (back)", "image/png" + NUL, song.dir / "cover.png", 1);
    song.tag.WriteTag();

    std::map<std::string, int> kinds;
    for (const auto &[id, content] : framesOf(readFile(song.path)))
        ++kinds[id];
    const std::map<std::string, int> expected = {{"COMM", 1}, {"USLT", 1}, {"TXXX", 1},
                                                 {"WXXX", 1}, {"USER", 1}, {"APIC", 1}};
    EXPECT_EQ(kinds, expected);

    TagLib::MPEG::File f(song.path.c_str());
    ASSERT_TRUE(f.hasID3v2Tag());
    auto &map = f.ID3v2Tag()->frameListMap();
    auto *comment = dynamic_cast<TagLib::ID3v2::CommentsFrame *>(map["COMM"].front());
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(latin1(comment->text()), "comment");
    auto *lyrics = dynamic_cast<TagLib::ID3v2::UnsynchronizedLyricsFrame *>(map["USLT"].front());
    ASSERT_NE(lyrics, nullptr);
    EXPECT_EQ(latin1(lyrics->text()), "lyrics");
    EXPECT_EQ(std::string(lyrics->language().data(), 3), "deu");
    auto *userText = dynamic_cast<TagLib::ID3v2::UserTextIdentificationFrame *>(map["TXXX"].front());
    ASSERT_NE(userText, nullptr);
    EXPECT_EQ(latin1(userText->fieldList().back()), "user text");
    auto *userUrl = dynamic_cast<TagLib::ID3v2::UserUrlLinkFrame *>(map["WXXX"].front());
    ASSERT_NE(userUrl, nullptr);
    EXPECT_EQ(latin1(userUrl->url()), "http://user.example/");
    // TagLib keeps terms of use as a frame it does not parse; the raw content
    // is encoding, language, text.
    const TagLib::ByteVector terms = map["USER"].front()->render();
    EXPECT_EQ(std::string(terms.data() + 10, terms.size() - 10), NUL + "fra" + "terms");
    auto *picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame *>(map["APIC"].front());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->type(), TagLib::ID3v2::AttachedPictureFrame::BackCover);
    EXPECT_EQ(std::string(picture->picture().data(), picture->picture().size()), "picture bytes");
}
