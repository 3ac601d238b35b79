/*
 * Lists the single-value frames with, for each, the ID3v24 member that holds it and its frame ID
 * in tag versions 2.4, 2.3 and 2.2 plus TagLib's key. Tests go through kFrameValues row by row and
 * use `member` to set or read that value on an ID3v24 object, then look for the frame under the ID
 * of the version being written or read. The static_assert ties the row count to 44, so adding or
 * dropping a row means changing it too. isUrl splits the rows into URL frames and text frames by
 * their 2.4 ID alone.
 */
#pragma once

// The 44 single values of the tag and the frame that carries each in every
// version, typed from the tag format's frame lists, so that tests do not take
// their expectation from the engine's own frame map. The TagLib column is
// TagLib's name for the 2.4 frame, the oracle of the interop tests.

#include "id3v2/Idtag24.h"

#include <iterator>
#include <string>

namespace tagtest {

using tagvane::ID3v24;

// One row per value; every field is a pointer into static data or a pointer to member, so the rows
// can sit in a constant array with no construction.
struct FrameValue {
    // The name the row goes by, spelled as the ID3v24 member it points to, in every row, including
    // the odd spellings.
    const char *property;
    // Pointer to the ID3v24 string that holds the value; `tag.*member` reads or sets it on any
    // ID3v24 object.
    std::string ID3v24::*member;
    // Never null in the table: every value has a 2.4 frame. 2.4 and 2.3 IDs have four characters
    // and 2.2 IDs have three, so the same value may differ by version, e.g. OrigTime is TDOR, TORY
    // and TOR.
    const char *v24;
    // Every row with no 2.3 frame here also has none in 2.2.
    const char *v23; // nullptr: the 2.3 reader takes this value from no frame
    // Two rows name no 2.2 frame while still naming a 2.3 one, e.g. RecordTime, so the two columns
    // cannot be derived from each other.
    const char *v22; // likewise for 2.2
    // TagLib's name for the value's 2.4 frame; empty where TagLib has none.
    const char *taglibKey;
};

// clang-format off
inline const FrameValue kFrameValues[] = {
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
static_assert(std::size(kFrameValues) == 44);

// URL frames are those whose ID begins with W.
inline bool isUrl(const FrameValue &v) {
    // Only the first character of the 2.4 ID is looked at, so "WOAR" counts as a URL and "TALB"
    // does not; with the table as it is, 8 rows are URLs. It reads v24[0], so it relies on v24
    // being non-null, which holds for every row of kFrameValues.
    return v.v24[0] == 'W';
}

} // namespace tagtest
