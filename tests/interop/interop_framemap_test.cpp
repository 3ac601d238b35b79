// Which frame carries which value, with an expectation of its own: the table
// below is typed from the tag format's frame list, and TagLib, which has its
// own frame tables, reads what we write and writes what we read.
#include "id3v2/Idtag24.h"
#include "id3v2/testutil.h"
#include "support/framelist.h"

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

struct Value {
    const char *property;
    std::string ID3v24::*member;
    const char *v24;
    const char *v23; // nullptr: the 2.3 reader takes this value from no frame
    const char *v22; // likewise for 2.2
    // TagLib's name for the value's 2.4 frame; empty where TagLib has none.
    const char *taglibKey;
};

// clang-format off
const Value kValues[] = {
    {"Album",              &ID3v24::Album,              "TALB", "TALB",  "TAL",  "ALBUM"},
    {"AlbumSort",          &ID3v24::AlbumSort,          "TSOA", nullptr, nullptr, "ALBUMSORT"},
    {"ArtistUrl",          &ID3v24::ArtistUrl,          "WOAR", "WOAR",  "WAR",  "ARTISTWEBPAGE"},
    {"AudioSourceUrl",     &ID3v24::AudioSourceUrl,     "WOAS", "WOAS",  "WAS",  "AUDIOSOURCEWEBPAGE"},
    {"AudioUrl",           &ID3v24::AudioUrl,           "WOAF", "WOAF",  "WAF",  "FILEWEBPAGE"},
    {"Band",               &ID3v24::Band,               "TPE2", "TPE2",  "TP2",  "ALBUMARTIST"},
    {"BeatsPerMinute",     &ID3v24::BeatsPerMinute,     "TBPM", "TBPM",  "TBP",  "BPM"},
    {"Composer",           &ID3v24::Composer,           "TCOM", "TCOM",  "TCM",  "COMPOSER"},
    {"Conductor",          &ID3v24::Conductor,          "TPE3", "TPE3",  "TP3",  "CONDUCTOR"},
    {"ContentGroup",       &ID3v24::ContentGroup,       "TIT1", "TIT1",  "TT1",  "WORK"},
    {"ContentType",        &ID3v24::ContentType,        "TCON", "TCON",  "TCO",  "GENRE"},
    {"Copyright",          &ID3v24::Copyright,          "TCOP", "TCOP",  "TCR",  "COPYRIGHT"},
    {"EncodedBy",          &ID3v24::EncodedBy,          "TENC", "TENC",  "TEN",  "ENCODEDBY"},
    {"EncodingTime",       &ID3v24::EncodingTime,       "TDEN", nullptr, nullptr, "ENCODINGTIME"},
    {"InitialKey",         &ID3v24::InitialKey,         "TKEY", "TKEY",  "TKE",  "INITIALKEY"},
    {"InternetRadioName",  &ID3v24::InternetRadioName,  "TRSN", "TRSN",  nullptr, "RADIOSTATION"},
    {"InternetRadioOwner", &ID3v24::InternetRadioOwner, "TRSO", "TRSO",  nullptr, "RADIOSTATIONOWNER"},
    {"Language",           &ID3v24::Language,           "TLAN", "TLAN",  "TLA",  "LANGUAGE"},
    {"LeadPerformer",      &ID3v24::LeadPerformer,      "TPE1", "TPE1",  "TP1",  "ARTIST"},
    {"Mood",               &ID3v24::Mood,               "TMOO", nullptr, nullptr, "MOOD"},
    {"OrigAlbum",          &ID3v24::OrigAlbum,          "TOAL", "TOAL",  "TOT",  "ORIGINALALBUM"},
    {"OrigArtist",         &ID3v24::OrigArtist,         "TOPE", "TOPE",  "TOA",  "ORIGINALARTIST"},
    {"OrigTextWriter",     &ID3v24::OrigTextWriter,     "TOLY", "TOLY",  "TOL",  "ORIGINALLYRICIST"},
    {"OrigTime",           &ID3v24::OrigTime,           "TDOR", "TORY",  "TOR",  "ORIGINALDATE"},
    {"PartOfSet",          &ID3v24::PartOfSet,          "TPOS", "TPOS",  "TPA",  "DISCNUMBER"},
    {"PaymentUrl",         &ID3v24::PaymentUrl,         "WPAY", "WPAY",  nullptr, "PAYMENTWEBPAGE"},
    {"PerformerSort",      &ID3v24::PerformerSort,      "TSOP", nullptr, nullptr, "ARTISTSORT"},
    {"Publisher",          &ID3v24::Publisher,          "TPUB", "TPUB",  "TPB",  "LABEL"},
    {"PublisherUrl",       &ID3v24::PublisherUrl,       "WPUB", "WPUB",  "WPB",  "PUBLISHERWEBPAGE"},
    {"RadioUrl",           &ID3v24::RadioUrl,           "WORS", "WORS",  nullptr, "RADIOSTATIONWEBPAGE"},
    {"RecordTime",         &ID3v24::RecordTime,         "TDRC", "TRDA",  nullptr, "DATE"},
    {"RelaseTime",         &ID3v24::RelaseTime,         "TDRL", nullptr, nullptr, "RELEASEDATE"},
    {"Remixer",            &ID3v24::Remixer,            "TPE4", "TPE4",  "TP4",  "REMIXER"},
    {"SubTitle",           &ID3v24::SubTitle,           "TIT3", "TIT3",  "TT3",  "SUBTITLE"},
    {"SubTitleOfSet",      &ID3v24::SubTitleOfSet,      "TSST", nullptr, nullptr, ""},
    {"TagTime",            &ID3v24::TagTime,            "TDTG", nullptr, nullptr, "TAGGINGDATE"},
    {"TextWriter",         &ID3v24::TextWriter,         "TEXT", "TEXT",  "TXT",  "LYRICIST"},
    {"Title",              &ID3v24::Title,              "TIT2", "TIT2",  "TT2",  "TITLE"},
    {"TitleSort",          &ID3v24::TitleSort,          "TSOT", nullptr, nullptr, "TITLESORT"},
    {"TrackNum",           &ID3v24::TrackNum,           "TRCK", "TRCK",  "TRK",  "TRACKNUMBER"},
    {"CopyRightUrl",       &ID3v24::CopyRightUrl,       "WCOP", "WCOP",  nullptr, "COPYRIGHTURL"},
    {"CommercialUrl",      &ID3v24::CommercialUrl,      "WCOM", "WCOM",  nullptr, ""},
    {"FileOwner",          &ID3v24::FileOwner,          "TOWN", nullptr, nullptr, "OWNER"},
    {"Produced",           &ID3v24::Produced,           "TPRO", nullptr, nullptr, "PRODUCEDNOTICE"},
};
// clang-format on
static_assert(std::size(kValues) == 44);

bool isUrl(const Value &v) {
    return v.v24[0] == 'W';
}

// A value no other row shares, so a value in the wrong frame shows.
std::string valueOf(const Value &v) {
    return std::string(v.property) + "-value";
}

// Frame content: text frames start with encoding byte 0, URL frames do not.
std::string contentOf(const Value &v) {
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
    for (const Value &v : kValues)
        song.tag.*v.member = valueOf(v);
    song.tag.WriteTag();

    std::vector<std::pair<std::string, std::string>> expected;
    for (const Value &v : kValues)
        expected.emplace_back(v.v24, contentOf(v));
    EXPECT_EQ(framesOf(readFile(song.path)), expected);

    TagLib::MPEG::File f(song.path.c_str());
    ASSERT_TRUE(f.isValid());
    ASSERT_TRUE(f.hasID3v2Tag());
    TagLib::ID3v2::Tag *tag = f.ID3v2Tag();
    for (const Value &v : kValues) {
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
        const char *Value::*column;
        std::string (*frame)(const std::string &, const std::string &);
    };
    const Version versions[] = {
        {4, &Value::v24, [](const std::string &id, const std::string &c) { return frame24(id, c); }},
        {3, &Value::v23, [](const std::string &id, const std::string &c) { return frame23(id, c); }},
        {2, &Value::v22, [](const std::string &id, const std::string &c) { return frame22(id, c); }},
    };
    for (const Version &version : versions) {
        SCOPED_TRACE("version 2." + std::to_string(version.major));
        std::string frames;
        for (const Value &v : kValues)
            if (const char *id = v.*version.column)
                frames += version.frame(id, contentOf(v));
        // In 2.3, the 2.4-only IDs are foreign frames and carry nothing.
        if (version.major == 3)
            for (const Value &v : kValues)
                if (v.v23 == nullptr)
                    frames += frame23(v.v24, NUL + "not 2.3");
        Song song;
        writeFile(song.path, tag(version.major, frames) + mpegFrames(10));
        song.read();
        size_t taken = 0;
        for (const Value &v : kValues) {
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
        for (const Value &v : kValues) {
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
            for (const Value &v : kValues)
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
        for (const Value &v : kValues) {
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
