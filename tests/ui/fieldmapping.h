/*
 * Pairs each single-value control of the tag editor with the tag member it edits and the way its
 * value is shown. Every row points into exactly one tag: the first 44 rows set only an ID3v24
 * member, and the last 7 rows, on the "ID3v1.1" page, set only an Id3v1 member. Rows are grouped
 * by page, and each page's rows sit together. The static_assert fixes the row count at 51, so
 * adding or removing a row means updating that number as well.
 */
#pragma once

// The editor's single-value fields, typed here from the window's description
// (page, caption, control, property, conversion), so that the tests that walk
// it do not take their expectation from the window's own table.

#include "id3v1/Id3.h"
#include "id3v2/Idtag24.h"

#include <iterator>
#include <string>

namespace tagvane::testing {

// How a stored value reaches its control. Text rows are plain line edits. Date covers the five
// MaskEdit controls. Genre, Language and Key belong to ComboBox1, ComboBox2 and ComboBox3 on the
// ID3v2 pages. V1Genre is only ComboBox4 on the ID3v1.1 page.
enum class Shown { Text, Genre, Date, Language, Key, V1Genre };

// One row of the table. Which tag the row belongs to is known from which member pointer is
// non-null, since no row sets both and no row sets neither.
struct MappedField {
    // Matches one of six headings, and rows with the same heading are adjacent in kMappedFields.
    const char *page; // the sub-page's heading
    // Kept exactly as written, trailing colon and spelling included, such as "Relase Time:" and
    // "File Owner/Licensee :".
    const char *caption;
    // The numbers in these names do not follow row order: the first Audio Description row is Edit4
    // and Title is Edit1.
    const char *name; // the control's object name
    // Pointer to an ID3v24 string member, applied to a tag object with .* or ->*. It is null on
    // every ID3v1.1 row.
    std::string ID3v24::*v2;
    // Pointer to an Id3v1 string member. It is non-null only on the seven ID3v1.1 rows, and
    // exactly there v2 is null.
    std::string Id3v1::*v1;
    // Tells a reader whether the control's text can be compared with the stored string directly
    // (Text) or needs that field kind's conversion first.
    Shown shown;
};

// clang-format off
inline constexpr MappedField kMappedFields[] = {
    {"Audio Description", "Track Num.:", "Edit4", &ID3v24::TrackNum, nullptr, Shown::Text},
    {"Audio Description", "Short Descript.:", "Edit8", &ID3v24::ContentGroup, nullptr, Shown::Text},
    {"Audio Description", "Title:", "Edit1", &ID3v24::Title, nullptr, Shown::Text},
    {"Audio Description", "Subtitle:", "Edit2", &ID3v24::SubTitle, nullptr, Shown::Text},
    {"Audio Description", "Album:", "Edit3", &ID3v24::Album, nullptr, Shown::Text},
    {"Audio Description", "Part of a Set:", "Edit6", &ID3v24::PartOfSet, nullptr, Shown::Text},
    {"Audio Description", "Subtitle of Set:", "Edit7", &ID3v24::SubTitleOfSet, nullptr, Shown::Text},
    {"Audio Description", "Original Album:", "Edit5", &ID3v24::OrigAlbum, nullptr, Shown::Text},
    {"Audio Description", "Mood:", "Edit9", &ID3v24::Mood, nullptr, Shown::Text},
    {"Audio Description", "Genre:", "ComboBox1", &ID3v24::ContentType, nullptr, Shown::Genre},
    {"Audio Description", "Recording Time:", "MaskEdit1", &ID3v24::RecordTime, nullptr, Shown::Date},
    {"Audio Description", "Relase Time:", "MaskEdit2", &ID3v24::RelaseTime, nullptr, Shown::Date},
    {"Audio Description", "Orig. Relase Time:", "MaskEdit3", &ID3v24::OrigTime, nullptr, Shown::Date},
    {"Audio Description", "Title Sort Order:", "Edit10", &ID3v24::TitleSort, nullptr, Shown::Text},
    {"Audio Description", "Album Sort Order:", "Edit11", &ID3v24::AlbumSort, nullptr, Shown::Text},
    {"Audio Description", "Internet Station Radio Name:", "Edit12", &ID3v24::InternetRadioName, nullptr, Shown::Text},
    {"Personal Information", "Artist:", "Edit17", &ID3v24::LeadPerformer, nullptr, Shown::Text},
    {"Personal Information", "Band/Orchestra:", "Edit18", &ID3v24::Band, nullptr, Shown::Text},
    {"Personal Information", "Composer:", "Edit19", &ID3v24::Composer, nullptr, Shown::Text},
    {"Personal Information", "Conductor:", "Edit20", &ID3v24::Conductor, nullptr, Shown::Text},
    {"Personal Information", "Lyricist:", "Edit21", &ID3v24::TextWriter, nullptr, Shown::Text},
    {"Personal Information", "Original Artist:", "Edit22", &ID3v24::OrigArtist, nullptr, Shown::Text},
    {"Personal Information", "Original Lyricist:", "Edit23", &ID3v24::OrigTextWriter, nullptr, Shown::Text},
    {"Personal Information", "Remixed by:", "Edit24", &ID3v24::Remixer, nullptr, Shown::Text},
    {"Personal Information", "Artist sort order:", "Edit25", &ID3v24::PerformerSort, nullptr, Shown::Text},
    {"Personal Information", "Internet Radio Owner:", "Edit13", &ID3v24::InternetRadioOwner, nullptr, Shown::Text},
    {"WWW Pages", "Official Artist URL:", "Edit26", &ID3v24::ArtistUrl, nullptr, Shown::Text},
    {"WWW Pages", "Official Publisher URL:", "Edit27", &ID3v24::PublisherUrl, nullptr, Shown::Text},
    {"WWW Pages", "Official Internet Radio URL:", "Edit28", &ID3v24::RadioUrl, nullptr, Shown::Text},
    {"WWW Pages", "Official Audio File URL:", "Edit29", &ID3v24::AudioUrl, nullptr, Shown::Text},
    {"WWW Pages", "Official Audio Source URL:", "Edit30", &ID3v24::AudioSourceUrl, nullptr, Shown::Text},
    {"WWW Pages", "Payment URL:", "Edit31", &ID3v24::PaymentUrl, nullptr, Shown::Text},
    {"WWW Pages", "Commercial Information URL:", "Edit32", &ID3v24::CommercialUrl, nullptr, Shown::Text},
    {"WWW Pages", "Copyright information URL:", "Edit33", &ID3v24::CopyRightUrl, nullptr, Shown::Text},
    {"Copyright Informations", "File Owner/Licensee :", "Edit34", &ID3v24::FileOwner, nullptr, Shown::Text},
    {"Copyright Informations", "Produced Notice:", "Edit35", &ID3v24::Produced, nullptr, Shown::Text},
    {"Copyright Informations", "Copyright:", "Edit36", &ID3v24::Copyright, nullptr, Shown::Text},
    {"Copyright Informations", "Publisher:", "Edit37", &ID3v24::Publisher, nullptr, Shown::Text},
    {"Miscellaneous", "Encoding Time:", "MaskEdit4", &ID3v24::EncodingTime, nullptr, Shown::Date},
    {"Miscellaneous", "Tagging Time:", "MaskEdit5", &ID3v24::TagTime, nullptr, Shown::Date},
    {"Miscellaneous", "Encoded by:", "Edit40", &ID3v24::EncodedBy, nullptr, Shown::Text},
    {"Miscellaneous", "Beats Per Minute (BMP):", "Edit41", &ID3v24::BeatsPerMinute, nullptr, Shown::Text},
    {"Miscellaneous", "Language:", "ComboBox2", &ID3v24::Language, nullptr, Shown::Language},
    {"Miscellaneous", "Initial Key:", "ComboBox3", &ID3v24::InitialKey, nullptr, Shown::Key},
    {"ID3v1.1", "Track no.:", "Edit42", nullptr, &Id3v1::TrackNum, Shown::Text},
    {"ID3v1.1", "Title:", "Edit43", nullptr, &Id3v1::Title, Shown::Text},
    {"ID3v1.1", "Artist:", "Edit44", nullptr, &Id3v1::Artist, Shown::Text},
    {"ID3v1.1", "Album:", "Edit46", nullptr, &Id3v1::Album, Shown::Text},
    {"ID3v1.1", "Year:", "Edit45", nullptr, &Id3v1::Year, Shown::Text},
    {"ID3v1.1", "Comment:", "Edit47", nullptr, &Id3v1::Comment, Shown::Text},
    {"ID3v1.1", "Genre:", "ComboBox4", nullptr, &Id3v1::Genre, Shown::V1Genre},
};
// clang-format on
static_assert(std::size(kMappedFields) == 51);

} // namespace tagvane::testing
