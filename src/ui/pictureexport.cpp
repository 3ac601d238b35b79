/*
 * Turns a picture's MIME type or first bytes into an extension from fixed tables, and a tag
 * description into a plain file name for the export dialog. pictureExtension tries the MIME
 * subtype against mimeFormats first, then reads up to 64 bytes of the picture file and matches
 * them against signatures, then checks the RIFF/WEBP form. The byte-string exportFileName decodes
 * its description with textUpToNul and hands it to the QString overload, which does all the
 * cleaning.
 */
#include "ui/pictureexport.h"

#include "platform/File.h"
#include "ui/tagtext.h"

#include <array>
#include <cstring>

namespace tagvane {

namespace {

struct MimeFormat {
    const char *subtype; // lower case
    const char *extension;
};

// Matched against the lowered subtype; "pjpeg" and "jpeg" both give "jpeg", while "jpg" keeps
// "jpg".
constexpr MimeFormat mimeFormats[] = {
    {"jpeg", "jpeg"},
    {"jpg", "jpg"},
    {"pjpeg", "jpeg"},
    {"png", "png"},
    {"gif", "gif"},
    {"bmp", "bmp"},
    {"x-bmp", "bmp"},
    {"x-ms-bmp", "bmp"},
    {"ico", "ico"},
    {"x-icon", "ico"},
    {"vnd.microsoft.icon", "ico"},
    {"wmf", "wmf"},
    {"x-wmf", "wmf"},
    {"emf", "emf"},
    {"x-emf", "emf"},
    {"tiff", "tiff"},
    {"webp", "webp"},
};

struct Signature {
    size_t offset;
    std::string_view bytes;
    const char *extension;
};

using namespace std::string_view_literals;
// Tried in order, and the first match wins; a head shorter than offset plus length cannot match,
// so " EMF" needs at least 44 bytes.
constexpr Signature signatures[] = {
    {0, "\xFF\xD8\xFF"sv, "jpeg"},
    {0, "\x89PNG\r\n\x1A\n"sv, "png"},
    {0, "GIF87a"sv, "gif"},
    {0, "GIF89a"sv, "gif"},
    {0, "BM"sv, "bmp"},
    {0, "\x00\x00\x01\x00"sv, "ico"},
    {0, "\xD7\xCD\xC6\x9A"sv, "wmf"}, // placeable metafile
    {40, " EMF"sv, "emf"},
    {0, "II*\x00"sv, "tiff"},
    {0, "MM\x00*"sv, "tiff"},
};

// ASCII letters only; bytes above 0x7F stay as they are.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char &c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return out;
}

// The first bytes of the picture file; nothing when it cannot be read (the
// copy then reports why).
std::string head(const std::string &path) {
    // readSome may give fewer bytes than asked, so it loops until 64 bytes or the end of the file.
    try {
        File file(path, File::Mode::Read);
        std::string bytes(64, '\0');
        size_t got = 0;
        while (got < bytes.size()) {
            const size_t n = file.readSome(bytes.data() + got, bytes.size() - got);
            if (n == 0)
                break;
            got += n;
        }
        bytes.resize(got);
        return bytes;
    } catch (const InOutError &) {
        return {};
    }
}

// C0 controls, DEL, C1 controls, format characters, and the Unicode line and paragraph separators.
bool isControl(QChar c) {
    return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F) || c.category() == QChar::Other_Format ||
           c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

QString pictureExtension(std::string_view mime, const std::string &pictureFile) {
    // For example, "Image/PNG" becomes "PNG", then "png", which the table maps to "png".
    mime = upToNul(mime);
    if (const size_t slash = mime.find('/'); slash != std::string_view::npos)
        mime = mime.substr(slash + 1);
    const std::string subtype = lower(mime);
    for (const MimeFormat &f : mimeFormats)
        if (subtype == f.subtype)
            return QString::fromLatin1(f.extension);
    const std::string bytes = head(pictureFile);
    for (const Signature &s : signatures)
        if (bytes.size() >= s.offset + s.bytes.size() &&
            std::string_view(bytes).substr(s.offset, s.bytes.size()) == s.bytes)
            return QString::fromLatin1(s.extension);
    // WebP keeps a size at bytes 4 to 7, so its tag at byte 8 is checked apart from the table.
    if (bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WEBP") == 0)
        return QStringLiteral("webp");
    return QStringLiteral("bin");
}

QString exportFileName(std::string_view description, const QString &extension) {
    return exportFileName(textUpToNul(description), extension);
}

QString exportFileName(const QString &description, const QString &extension) {
    // Without a NUL, indexOf gives -1 and left(-1) keeps the whole text.
    const QString text = description.left(description.indexOf(QChar(u'\0')));
    QString name;
    name.reserve(text.size());
    for (const QChar c : text) {
        // A dot right after a dot already written is dropped, so "a..b" becomes "a.b".
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            name += QLatin1Char('_');
        else if (isControl(c))
            name += QLatin1Char(' ');
        else if (c == QLatin1Char('.') && name.endsWith(QLatin1Char('.')))
            continue;
        else
            name += c;
    }
    const auto trimmable = [](QChar c, bool dots) { return c.isSpace() || (dots && c == QLatin1Char('.')); };
    qsizetype first = 0;
    while (first < name.size() && trimmable(name.at(first), true))
        ++first;
    qsizetype last = name.size();
    while (last > first && trimmable(name.at(last - 1), true))
        --last;
    name = name.mid(first, last - first);
    if (name.isEmpty())
        name = QStringLiteral("picture");

    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // True only for a dot past the first character whose ending differs from `extension`:
    // "cover.exe" with "jpeg" becomes "cover.exe.jpeg", while "cover.JPEG" stays as it is. A name
    // without a dot gets nothing here.
    const bool ownExtension = dot > 0 && name.mid(dot + 1).compare(extension, Qt::CaseInsensitive) != 0;
    // Room for "." and the extension, which the dialog adds or which we add here.
    const qsizetype room = 255 - 1 - extension.toUtf8().size();
    QByteArray bytes = name.toUtf8();
    // With "jpeg", room is 250; a longer name is cut at byte 250, moved back past continuation
    // bytes so no character is split. at(cut) is in range because size exceeds room.
    if (bytes.size() > room) {
        qsizetype cut = room;
        while (cut > 0 && (static_cast<unsigned char>(bytes.at(cut)) & 0xC0) == 0x80)
            --cut; // not inside a character
        bytes.truncate(cut);
        name = QString::fromUtf8(bytes);
        // The cut may expose blanks or dots at the end, which the rules above forbid.
        while (!name.isEmpty() && trimmable(name.back(), true))
            name.chop(1);
        if (name.isEmpty())
            name = QStringLiteral("picture");
    }
    if (ownExtension)
        name += QLatin1Char('.') + extension;
    return name;
}

} // namespace tagvane
