// The entry-list frames, each kind's parse beside its render. Every entry is
// written with encoding byte 0 and read only when it has that byte; the NULs
// that end descriptions and MIME types belong to the values themselves.
#include "id3v2/listframes.h"

#include <cstring>
#include <iterator>
#include <optional>

namespace tagvane {

namespace {

const std::string Zero(1, '\0');

// Exactly three bytes: "XXX" marks an unknown language.
std::string language3(const std::string &language) {
    return language.size() < 3 ? "XXX" : language.substr(0, 3);
}

template <auto List> int32_t &countOf(EntryLists &lists) {
    return (lists.*List).Count;
}

// COMM, USLT: language (3 bytes), description through its NUL, text.
template <auto List> bool parseLanguageText(ByteCursor &c, EntryLists &lists, int n) {
    auto language = c.text(3);
    auto description = language ? c.textThroughNul() : std::nullopt;
    if (!description)
        return false;
    auto &list = lists.*List;
    list.Language[n] = *language;
    list.Description[n] = *description;
    list.Text[n] = c.rest();
    return true;
}
template <auto List> std::string renderLanguageText(const EntryLists &lists, int n) {
    const auto &list = lists.*List;
    return Zero + language3(list.Language[n]) + list.Description[n] + list.Text[n];
}

// TXXX, WXXX: description through its NUL, then the value or URL.
template <auto List, auto Value> bool parseDescribed(ByteCursor &c, EntryLists &lists, int n) {
    auto description = c.textThroughNul();
    if (!description)
        return false;
    auto &list = lists.*List;
    list.Description[n] = *description;
    (list.*Value)[n] = c.rest();
    return true;
}
template <auto List, auto Value> std::string renderDescribed(const EntryLists &lists, int n) {
    const auto &list = lists.*List;
    return Zero + list.Description[n] + (list.*Value)[n];
}

// USER: language (3 bytes), text.
bool parseTerms(ByteCursor &c, EntryLists &lists, int n) {
    auto language = c.text(3);
    if (!language)
        return false;
    lists.TermsList.Language[n] = *language;
    lists.TermsList.Text[n] = c.rest();
    return true;
}
std::string renderTerms(const EntryLists &lists, int n) {
    return Zero + language3(lists.TermsList.Language[n]) + lists.TermsList.Text[n];
}

// APIC: MIME type through its NUL, picture type byte, description through
// its NUL; the image bytes follow.
bool parsePicture(ByteCursor &c, EntryLists &lists, int n) {
    auto mime = c.textThroughNul();
    auto type = mime ? c.byte() : std::nullopt;
    auto description = type ? c.textThroughNul() : std::nullopt;
    if (!description)
        return false;
    PictureEntries &list = lists.PictureList;
    list.Mime[n] = *mime;
    list.PictureType[n] = PictureTypeName(*type);
    list.Description[n] = *description;
    return true;
}
std::string renderPicture(const EntryLists &lists, int n) {
    const PictureEntries &list = lists.PictureList;
    return Zero + list.Mime[n] + static_cast<char>(PictureTypeCode(list.PictureType[n])) + list.Description[n];
}

constexpr auto Lyrics = &EntryLists::LyricsList;
constexpr auto Pictures = &EntryLists::PictureList;
constexpr auto Terms = &EntryLists::TermsList;
constexpr auto UserUrls = &EntryLists::UserUrlList;
constexpr auto UserTexts = &EntryLists::UserTextList;
constexpr auto Comments = &EntryLists::CommentList;

} // namespace

const ListFrameKind ListFrames[6] = {
    {"USLT", countOf<Lyrics>, parseLanguageText<Lyrics>, renderLanguageText<Lyrics>, false},
    {"APIC", countOf<Pictures>, parsePicture, renderPicture, true},
    {"USER", countOf<Terms>, parseTerms, renderTerms, false},
    {"WXXX", countOf<UserUrls>, parseDescribed<UserUrls, &UserUrlEntries::Url>,
     renderDescribed<UserUrls, &UserUrlEntries::Url>, false},
    {"TXXX", countOf<UserTexts>, parseDescribed<UserTexts, &UserTextEntries::Value>,
     renderDescribed<UserTexts, &UserTextEntries::Value>, false},
    {"COMM", countOf<Comments>, parseLanguageText<Comments>, renderLanguageText<Comments>, false},
};

const ListFrameKind *listFrameKind(const std::string &id) {
    if (id.size() != 4)
        return nullptr;
    for (const ListFrameKind &kind : ListFrames)
        if (std::memcmp(id.data(), kind.id, 4) == 0)
            return &kind;
    return nullptr;
}

} // namespace tagvane
