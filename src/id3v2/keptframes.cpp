// The kept frames as the editor shows them: single values and entries decoded
// into UTF-8, their replacements built from what the user typed, and every
// other frame in plain words.
#include "id3v2/keptframes.h"

#include <algorithm>
#include <cstdio>

#include "id3v2/bytecursor.h"
#include "id3v2/framecodec.h"
#include "id3v2/framemap.h"
#include "id3v2/reader.h"
#include "id3v2/textencoding.h"
#include "platform/codepage.h"

namespace tagvane {

namespace {

// Format flags of a version 2.4 frame header's second byte.
constexpr uint8_t Grouped = 0x40, Compressed = 0x08, Encrypted = 0x04, Unsynced = 0x02, Length = 0x01;
// A compressed frame may not inflate to more than this, as on reading.
constexpr size_t InflateLimit = 64u * 1024 * 1024;

// Linear search of FrameMap by the version 2.4 ID; the first matching row wins, and null means the
// ID has no single value in the model.
const FrameMapRow *mapRow(std::string_view id) {
    for (const FrameMapRow &row : FrameMap)
        if (id == row.v24)
            return &row;
    return nullptr;
}

// Exactly three bytes, as the writer stores a language: "XXX" for unknown.
std::string language3(const std::string &language) {
    // Fewer than three bytes become "XXX" and longer ones are cut, so "en" gives "XXX" and "engl"
    // gives "eng".
    return language.size() < 3 ? "XXX" : language.substr(0, 3);
}

// These three kinds store three language bytes right after the encoding byte; entryFields and
// entryFrame both rely on this set.
bool hasLanguage(std::string_view id) {
    return id == "COMM" || id == "USLT" || id == "USER";
}

// These five kinds carry a terminated description; USER is absent, so a USER entry goes straight
// from its language to its text.
bool hasDescription(std::string_view id) {
    return id == "COMM" || id == "USLT" || id == "TXXX" || id == "WXXX" || id == "APIC";
}

// A text through its terminator in `encoding`; the cursor moves past both.
std::optional<std::string> terminated(std::string_view content, size_t &at, uint8_t encoding) {
    // The search starts at `at`, and the terminator's width depends on the encoding.
    const size_t end = findTerminator(content, at, encoding);
    // A missing terminator leaves the cursor where it was.
    if (end == std::string::npos)
        return std::nullopt;
    std::string text = decodeText(encoding, content.substr(at, end - at));
    at = end + terminatorSize(encoding);
    return text;
}

std::string bytesText(size_t n) {
    // Only 1 takes the singular, so 0 reads "0 bytes".
    return n == 1 ? std::string("1 byte") : std::to_string(n) + " bytes";
}

// A big-endian number of up to eight bytes.
std::optional<uint64_t> number(std::string_view bytes) {
    // More than eight bytes would not fit a uint64_t, and an empty run has no number, so both give
    // nothing.
    if (bytes.empty() || bytes.size() > 8)
        return std::nullopt;
    uint64_t n = 0;
    for (char c : bytes)
        n = (n << 8) | static_cast<uint8_t>(c);
    return n;
}

// Milliseconds as h:mm:ss.mmm.
std::string clock(uint64_t ms) {
    char out[40];
    // Hours do not wrap, so 3723456 ms reads 1:02:03.456, and 40 characters hold even the largest
    // hour count.
    std::snprintf(out, sizeof out, "%llu:%02llu:%02llu.%03llu", static_cast<unsigned long long>(ms / 3600000),
                  static_cast<unsigned long long>(ms / 60000 % 60), static_cast<unsigned long long>(ms / 1000 % 60),
                  static_cast<unsigned long long>(ms % 1000));
    return out;
}

// A text whose parts are separated by zero bytes, on one line.
std::string oneLine(std::string text) {
    std::string out;
    // Each CR or LF becomes its own space, so CRLF leaves two spaces, and "a\0b" reads "a / b".
    for (char c : text) {
        if (c == '\0')
            out += " / ";
        else if (c == '\r' || c == '\n')
            out += ' ';
        else
            out += c;
    }
    return out;
}

// Bytes that are printable ASCII shown as they are; anything else by its size.
std::string identifier(std::string_view bytes) {
    // An empty run counts as not printable, so it shows as "0 bytes".
    const bool printable =
        !bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    return printable ? std::string(bytes) : bytesText(bytes.size());
}

// Pairs an ID with the name nameOf gives it.
struct FrameName {
    const char *id;
    const char *name;
};

// The frames of version 2.4 and the common ones other programs add.
constexpr FrameName FrameNames[] = {
    {"AENC", "Audio encryption"},
    {"APIC", "Picture"},
    {"ASPI", "Audio seek point index"},
    {"CHAP", "Chapter"},
    {"COMM", "Comment"},
    {"COMR", "Commercial frame"},
    {"CTOC", "Table of contents"},
    {"ENCR", "Encryption method registration"},
    {"EQU2", "Equalisation"},
    {"ETCO", "Event timing codes"},
    {"GEOB", "Embedded object"},
    {"GRID", "Group identification registration"},
    {"GRP1", "Grouping"},
    {"LINK", "Linked information"},
    {"MCDI", "Music CD identifier"},
    {"MLLT", "MPEG location lookup table"},
    {"MVIN", "Movement number"},
    {"MVNM", "Movement name"},
    {"OWNE", "Ownership"},
    {"PCNT", "Play counter"},
    {"PCST", "Podcast"},
    {"POPM", "Rating and play counter"},
    {"POSS", "Position synchronisation"},
    {"PRIV", "Private data"},
    {"RBUF", "Recommended buffer size"},
    {"RGAD", "Replay gain"},
    {"RVA2", "Relative volume adjustment"},
    {"RVRB", "Reverb"},
    {"SEEK", "Seek"},
    {"SIGN", "Signature"},
    {"SYLT", "Synchronised lyrics"},
    {"SYTC", "Synchronised tempo codes"},
    {"TALB", "Album"},
    {"TBPM", "Beats per minute"},
    {"TCAT", "Podcast category"},
    {"TCMP", "Part of a compilation"},
    {"TCOM", "Composer"},
    {"TCON", "Genre"},
    {"TCOP", "Copyright"},
    {"TDEN", "Encoding time"},
    {"TDES", "Podcast description"},
    {"TDLY", "Playlist delay"},
    {"TDOR", "Original release time"},
    {"TDRC", "Recording time"},
    {"TDRL", "Release time"},
    {"TDTG", "Tagging time"},
    {"TENC", "Encoded by"},
    {"TEXT", "Lyricist"},
    {"TFLT", "File type"},
    {"TGID", "Podcast identifier"},
    {"TIPL", "Involved people"},
    {"TIT1", "Content group"},
    {"TIT2", "Title"},
    {"TIT3", "Subtitle"},
    {"TKEY", "Initial key"},
    {"TKWD", "Podcast keywords"},
    {"TLAN", "Language"},
    {"TLEN", "Length"},
    {"TMCL", "Musician credits"},
    {"TMED", "Media type"},
    {"TMOO", "Mood"},
    {"TOAL", "Original album"},
    {"TOFN", "Original file name"},
    {"TOLY", "Original lyricist"},
    {"TOPE", "Original artist"},
    {"TOWN", "File owner"},
    {"TPE1", "Artist"},
    {"TPE2", "Band/orchestra"},
    {"TPE3", "Conductor"},
    {"TPE4", "Remixed by"},
    {"TPOS", "Part of a set"},
    {"TPRO", "Produced notice"},
    {"TPUB", "Publisher"},
    {"TRCK", "Track number"},
    {"TRSN", "Internet radio station name"},
    {"TRSO", "Internet radio station owner"},
    {"TSO2", "Album artist sort order"},
    {"TSOA", "Album sort order"},
    {"TSOC", "Composer sort order"},
    {"TSOP", "Artist sort order"},
    {"TSOT", "Title sort order"},
    {"TSRC", "Recording code (ISRC)"},
    {"TSSE", "Encoder settings"},
    {"TSST", "Subtitle of set"},
    {"TXXX", "User defined text"},
    {"UFID", "Unique file identifier"},
    {"USER", "Terms of use"},
    {"USLT", "Lyrics"},
    {"WCOM", "Commercial information URL"},
    {"WCOP", "Copyright information URL"},
    {"WFED", "Podcast feed"},
    {"WOAF", "Official audio file URL"},
    {"WOAR", "Official artist URL"},
    {"WOAS", "Official audio source URL"},
    {"WORS", "Official internet radio URL"},
    {"WPAY", "Payment URL"},
    {"WPUB", "Official publisher URL"},
    {"WXXX", "User defined URL"},
};

// The table is checked first; IDs not in it fall back by their first letter, T to "Text" and W to
// "Link".
std::string nameOf(const std::string &id) {
    for (const FrameName &n : FrameNames)
        if (id == n.id)
            return n.name;
    if (!id.empty() && id[0] == 'T')
        return "Text";
    if (!id.empty() && id[0] == 'W')
        return "Link";
    return "Unknown kind";
}

// The owner text that PRIV, UFID and the like begin with, and what follows it.
bool ownerAndData(const std::string &c, std::string &owner, std::string_view &data) {
    // On success `data` views into `c`, so `c` must outlive it; without a zero byte, owner and
    // data are left untouched.
    const size_t nul = c.find('\0');
    if (nul == std::string::npos)
        return false;
    owner = cp1252ToUtf8(std::string_view(c).substr(0, nul));
    data = std::string_view(c).substr(nul + 1);
    return true;
}

// The title of a chapter or table of contents, from its embedded TIT2.
std::string embeddedTitle(const std::string &c, size_t at) {
    // Walks embedded frames with 10-byte headers: the ID in bytes 0–3, a syncsafe size in 4–7 and
    // flags in 8–9. It stops at a short header or a size that overruns the content.
    while (c.size() >= at + 10) {
        const auto *h = reinterpret_cast<const uint8_t *>(c.data() + at);
        const size_t size = DecodeSyncsafe(h[4], h[5], h[6], h[7]);
        if (size > c.size() - at - 10)
            break;
        // Only a TIT2 whose second flag byte is zero and that holds at least its encoding byte
        // counts; the text is the size minus that one byte.
        if (c.compare(at, 4, "TIT2") == 0 && size > 0 && h[9] == 0)
            return decodeText(static_cast<uint8_t>(c[at + 10]), std::string_view(c).substr(at + 11, size - 1));
        // Any other embedded frame is skipped by its full length.
        at += 10 + size;
    }
    return {};
}

// What a frame holds, in a line; empty when nothing of it reads better than
// its size.
void describeContent(const KeptFrame &f, const std::string &c, FrameSummary &s) {
    // Precondition: `c` is the frame's undone content and is not empty (describeFrame makes sure),
    // so `c[0]` can be read. The first two branches decode from `f` itself; the branches by ID
    // read `c`.
    const std::string &id = f.id;
    // An empty ID returns before `id[0]` is read, so the caller falls back to the size.
    if (id.empty())
        return;
    std::string owner;
    std::string_view data;
    if (auto v = keptValue(f)) {
        s.content = oneLine(v->text);
    } else if (auto e = keptEntry(f, ImageBytes::SizeOnly)) {
        std::string text = e->description;
        if (id == "APIC")
            text += (text.empty() ? "" : ", ") + e->mime + ", " + bytesText(e->imageSize);
        else
            text += (text.empty() ? "" : ": ") + oneLine(e->text);
        s.content = text;
    } else if (id[0] == 'T' && id != "TXXX" && static_cast<uint8_t>(c[0]) <= EncodingUtf8) {
        s.content = oneLine(decodeText(static_cast<uint8_t>(c[0]), std::string_view(c).substr(1)));
    } else if (id[0] == 'W' && id != "WXXX") {
        s.content = oneLine(decodeText(EncodingLatin1, c));
    } else if (id == "PCNT") {
        // A counter longer than eight bytes shows only its size.
        const auto n = number(c);
        s.content = n ? std::to_string(*n) : bytesText(c.size());
    } else if (id == "POPM" && ownerAndData(c, owner, data) && !data.empty()) {
        s.content = (owner.empty() ? std::string() : owner + ": ") + "rating " +
                    std::to_string(static_cast<uint8_t>(data[0])) + " of 255";
        if (const auto n = number(data.substr(1)))
            s.content += ", played " + std::to_string(*n) + (*n == 1 ? " time" : " times");
    } else if ((id == "PRIV" || id == "UFID") && ownerAndData(c, owner, data)) {
        // The owner goes into `what`, e.g. "Private data (owner x)"; a UFID identifier shows as
        // text only when it is printable ASCII.
        s.what += " (owner " + owner + ")";
        s.content = id == "UFID" ? identifier(data) : bytesText(data.size());
    } else if (id == "CHAP" && c.find('\0') != std::string::npos && c.size() >= c.find('\0') + 17) {
        const size_t at = c.find('\0') + 1;
        // Embedded frames begin right after those sixteen bytes.
        const std::string title = embeddedTitle(c, at + 16);
        s.content = cp1252ToUtf8(std::string_view(c).substr(0, at - 1)) + ", " +
                    clock(*number(std::string_view(c).substr(at, 4))) + " to " +
                    clock(*number(std::string_view(c).substr(at + 4, 4))) + (title.empty() ? "" : ", " + title);
    } else if (id == "CTOC" && c.find('\0') != std::string::npos && c.size() >= c.find('\0') + 3) {
        size_t at = c.find('\0') + 1;
        // `at` points at the flags byte, so the count is the byte after it.
        const int count = static_cast<uint8_t>(c[at + 1]);
        s.content = cp1252ToUtf8(std::string_view(c).substr(0, at - 1)) + ", " + std::to_string(count) +
                    (count == 1 ? " entry" : " entries");
        at += 2;
        std::vector<std::string> children;
        // The list stops at the first child ID without a terminator, while the count shown is
        // still the stored one.
        for (int i = 0; i < count; ++i) {
            const size_t nul = c.find('\0', at);
            if (nul == std::string::npos)
                break;
            children.push_back(cp1252ToUtf8(std::string_view(c).substr(at, nul - at)));
            at = nul + 1;
        }
        // E.g. "toc, 2 entries: ch1, ch2".
        for (size_t i = 0; i < children.size(); ++i)
            s.content += (i == 0 ? ": " : ", ") + children[i];
    } else if (id == "GEOB" && static_cast<uint8_t>(c[0]) <= EncodingUtf8) {
        const uint8_t enc = static_cast<uint8_t>(c[0]);
        size_t at = 1;
        const size_t mimeEnd = c.find('\0', at);
        if (mimeEnd != std::string::npos) {
            const std::string mime = c.substr(at, mimeEnd - at);
            at = mimeEnd + 1;
            auto file = terminated(c, at, enc);
            auto description = file ? terminated(c, at, enc) : std::nullopt;
            // Unless both texts are terminated, content stays empty and describeFrame shows the
            // size.
            if (description) {
                std::string text;
                // Empty parts are left out, in the order description, file name, MIME type, then
                // the object's size, e.g. "notes, a.txt, text/plain, 120 bytes".
                for (const std::string &part : {*description, *file, mime})
                    if (!part.empty())
                        text += part + ", ";
                s.content = text + bytesText(c.size() - at);
            }
        }
    } else if (id == "SYLT" && c.size() >= 6 && static_cast<uint8_t>(c[0]) <= EncodingUtf8) {
        size_t at = 6;
        if (auto description = terminated(c, at, static_cast<uint8_t>(c[0])))
            s.content = (description->empty() ? std::string() : *description + ", ") + bytesText(c.size() - at);
    } else if (id == "RVA2" && ownerAndData(c, owner, data)) {
        s.content = owner;
    }
}

// A kept frame's content with its format flags undone, as a view: of the
// frame's own bytes when no flag changes them, so that a picture is looked
// at without a copy, else of the undone copy it holds. Neither copied nor
// moved, as the view may point into itself.
class PlainView {
public:
    explicit PlainView(const KeptFrame &frame) {
        // With no format flag set, the view points into the frame's own content, so the frame must
        // outlive this object.
        if ((frame.flags2 & (Grouped | Compressed | Encrypted | Unsynced | Length)) == 0) {
            view_ = frame.content;
        } else if (auto undone = plainContent(frame)) {
            copy_ = std::move(*undone);
            view_ = copy_;
        } else {
            // For an encrypted or broken frame, the view stays empty and the object tests false.
            readable_ = false;
        }
    }
    PlainView(const PlainView &) = delete;
    PlainView &operator=(const PlainView &) = delete;

    explicit operator bool() const { return readable_; }
    std::string_view operator*() const { return view_; }

private:
    std::string copy_;
    std::string_view view_;
    bool readable_ = true;
};

// The fields of an entry of frame `id` up to its text, value, URL or image,
// and where that begins; nothing when a field is cut short.
std::optional<size_t> entryFields(std::string_view id, std::string_view c, KeptEntry &e) {
    // Fields come in this order: encoding byte, language for three kinds, MIME type, zero byte and
    // picture type byte for APIC, then a terminated description for five kinds. The result is the
    // offset just past them.
    if (c.empty())
        return std::nullopt;
    e.encoding = static_cast<uint8_t>(c[0]);
    // Only encoding bytes up to UTF-8 are accepted; any higher value fails the entry.
    if (e.encoding > EncodingUtf8)
        return std::nullopt;
    size_t at = 1;
    if (hasLanguage(id)) {
        if (c.size() < 4)
            return std::nullopt;
        // The three bytes are kept as stored, with no check on them.
        e.language = std::string(c.substr(1, 3));
        at = 4;
    }
    if (id == "APIC") {
        const size_t mimeEnd = c.find('\0', at);
        // A picture type byte must follow the MIME type's zero byte.
        if (mimeEnd == std::string_view::npos || mimeEnd + 1 >= c.size())
            return std::nullopt;
        e.mime = std::string(c.substr(at, mimeEnd - at));
        e.pictureType = static_cast<uint8_t>(c[mimeEnd + 1]);
        at = mimeEnd + 2;
    }
    if (hasDescription(id)) {
        auto description = terminated(c, at, e.encoding);
        if (!description)
            return std::nullopt;
        e.description = std::move(*description);
    }
    // For USER there is no description, so the text starts at offset 4.
    return at;
}

} // namespace

// Steps run in a fixed order: encryption refuses the frame, unsynchronisation is undone over the
// whole content, then the group byte and the 4-byte data length indicator are skipped. Only what
// remains is inflated. With Grouped, Length and Compressed set, 5 bytes are skipped before
// inflating.
std::optional<std::string> plainContent(const KeptFrame &frame) {
    if (frame.flags2 & Encrypted)
        return std::nullopt;
    std::string bytes = frame.content;
    if (frame.flags2 & Unsynced) {
        const auto undone = undoUnsync(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
        bytes.assign(undone.begin(), undone.end());
    }
    const size_t skip = ((frame.flags2 & Grouped) ? 1 : 0) + ((frame.flags2 & Length) ? 4 : 0);
    // Content shorter than the bytes to skip gives nothing.
    if (skip > bytes.size())
        return std::nullopt;
    if (frame.flags2 & Compressed) {
        const auto inflated =
            inflateFrame(reinterpret_cast<const uint8_t *>(bytes.data()) + skip, bytes.size() - skip, InflateLimit);
        // When inflateFrame gives nothing, so does this; the limit caps how far it may inflate.
        if (!inflated)
            return std::nullopt;
        return std::string(inflated->begin(), inflated->end());
    }
    // Without compression the data length indicator is skipped but its value is not checked.
    return bytes.substr(skip);
}

// Only IDs from the frame map are read. A URL frame takes its whole content as Windows-1252, while
// a text frame needs a known encoding byte first.
std::optional<KeptValue> keptValue(const KeptFrame &frame) {
    const FrameMapRow *row = mapRow(frame.id);
    if (row == nullptr)
        return std::nullopt;
    auto c = plainContent(frame);
    if (!c)
        return std::nullopt;
    if (row->kind == FrameKind::Url)
        return KeptValue{decodeText(EncodingLatin1, *c), EncodingLatin1};
    // An empty text frame gives nothing, while an empty URL frame gives an empty text.
    if (c->empty() || static_cast<uint8_t>((*c)[0]) > EncodingUtf8)
        return std::nullopt;
    const auto encoding = static_cast<uint8_t>((*c)[0]);
    return KeptValue{decodeText(encoding, std::string_view(*c).substr(1)), encoding};
}

const KeptFrame *keptFrameOf(const std::vector<KeptFrame> &kept, std::string_view id) {
    // Searching from the back finds the last frame of the ID, the one that takes effect.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        if (it->id == id)
            return &*it;
    return nullptr;
}

// Both flag fields are zero, so the writer stores the content with no format flags.
KeptFrame valueFrame(const std::string &id, std::string_view text) {
    const FrameMapRow *row = mapRow(id);
    if (row != nullptr && row->kind == FrameKind::Url)
        return KeptFrame{id, 0, 0, urlBytes(text)};
    const uint8_t encoding = encodingFor(text);
    return KeptFrame{id, 0, 0, std::string(1, static_cast<char>(encoding)) + encodeText(encoding, text)};
}

// All frames of `id` are dropped, and the new one (if text is not empty) takes the place of the
// last of them. [TIT2 a, TALB, TIT2 b] with "x" becomes [TALB, TIT2 x].
void replaceValue(std::vector<KeptFrame> &kept, const std::string &id, std::string_view text) {
    size_t last = kept.size();
    for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i].id == id)
            last = i;
    // With no frame of the ID, an empty text changes nothing.
    if (last == kept.size()) {
        if (!text.empty())
            kept.push_back(valueFrame(id, text));
        return;
    }
    std::vector<KeptFrame> out;
    out.reserve(kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i == last && !text.empty())
            out.push_back(valueFrame(id, text));
        else if (kept[i].id != id)
            out.push_back(std::move(kept[i]));
    }
    // The frames that stay were moved into `out`, so `kept` is replaced as a whole.
    kept = std::move(out);
}

std::optional<KeptEntry> keptEntry(const KeptFrame &frame, ImageBytes image) {
    const std::string &id = frame.id;
    // This admits exactly the six list kinds, the union of the two sets.
    if (!hasDescription(id) && !hasLanguage(id))
        return std::nullopt;
    const PlainView content(frame);
    if (!content)
        return std::nullopt;
    KeptEntry e;
    const std::optional<size_t> at = entryFields(id, *content, e);
    if (!at)
        return std::nullopt;
    // What follows the fields is the text, URL or image.
    const std::string_view rest = (*content).substr(*at);
    if (id == "APIC") {
        e.imageSize = rest.size();
        // With SizeOnly, `image` stays empty and only `imageSize` is set.
        if (image == ImageBytes::Copied)
            e.image = std::string(rest);
    } else {
        // A WXXX URL is read as Windows-1252 whatever its encoding byte says.
        e.text = decodeText(id == "WXXX" ? uint8_t{EncodingLatin1} : e.encoding, rest);
    }
    return e;
}

KeptFrame entryFrame(const std::string &id, const KeptEntry &entry) {
    // The URL of a WXXX frame and the picture have no encoding of their own.
    const bool textEncoded = id != "WXXX" && id != "APIC";
    // "café" fits Windows-1252 and gives encoding 0, while a character outside it gives UTF-8.
    // Neither the URL nor the image bytes count toward the choice.
    const uint8_t encoding = encodingFor(entry.description + (textEncoded ? entry.text : std::string()));
    std::string c(1, static_cast<char>(encoding));
    if (hasLanguage(id))
        c += language3(entry.language);
    if (id == "APIC")
        c += entry.mime + '\0' + static_cast<char>(entry.pictureType);
    // The header says encodingFor gives encoding 0 or UTF-8; both end a text with a single zero
    // byte.
    if (hasDescription(id))
        c += encodeText(encoding, entry.description) + '\0';
    // The image is stored as is, so an entry read with SizeOnly makes a frame with no image bytes.
    if (id == "APIC")
        c += entry.image;
    else
        c += textEncoded ? encodeText(encoding, entry.text) : urlBytes(entry.text);
    return KeptFrame{id, 0, 0, std::move(c)};
}

std::string extractPicture(const KeptFrame &picture, const std::string &pictureFolder, int position) {
    if (picture.id != "APIC")
        return {};
    const PlainView content(picture);
    KeptEntry e;
    const std::optional<size_t> at = content ? entryFields(picture.id, *content, e) : std::nullopt;
    // Encrypted, unreadable or cut-short frames return empty, and nothing is written.
    if (!at)
        return {};
    const std::string_view image = (*content).substr(*at);
    // The name comes from the position and the MIME type.
    const std::string path = pictureFolder + pictureFileName(position, e.mime + '\0');
    // `image` views into `content`, which lives until this function returns, so the write sees
    // valid bytes.
    writePictureFile(pictureFolder, path, [&](File &out) { out.write(image.data(), image.size()); });
    return path;
}

bool shownInEditor(const KeptFrame &frame) {
    // True when either decoding works, the same test that decides what the editor offers.
    return keptValue(frame).has_value() || keptEntry(frame, ImageBytes::SizeOnly).has_value();
}

bool shownInEditor(const KeptFrame &frame, const ID3v24 &tag) {
    // A frame-map ID counts only while the model's own member is empty; such an ID never falls
    // through to the entry test.
    if (const FrameMapRow *row = mapRow(frame.id))
        return (tag.*(row->member)).empty() && keptValue(frame).has_value();
    return keptEntry(frame, ImageBytes::SizeOnly).has_value();
}

const char *frameIdOf(std::string ID3v24::*member) {
    // The reverse of mapRow: it matches the member pointer and gives the first row's ID.
    for (const FrameMapRow &row : FrameMap)
        if (row.member == member)
            return row.v24;
    return nullptr;
}

FrameSummary describeFrame(const KeptFrame &frame) {
    FrameSummary s;
    // IDs are four capital letters or digits; anything else shows as "?".
    for (char c : frame.id)
        s.id += (c >= 0x21 && c < 0x7F) ? c : '?';
    s.what = nameOf(frame.id);
    const auto content = plainContent(frame);
    // The size shown here is that of the raw, still transformed, bytes.
    if (!content) {
        s.content = (frame.flags2 & Encrypted) ? "encrypted, " + bytesText(frame.content.size())
                                               : "unreadable, " + bytesText(frame.content.size());
        return s;
    }
    if (content->empty()) {
        // Returning here keeps describeContent from reading `c[0]` of empty content.
        s.content = bytesText(0);
        return s;
    }
    describeContent(frame, *content, s);
    // Anything describeContent leaves empty falls back to the size of the undone content.
    if (s.content.empty())
        s.content = bytesText(content->size());
    return s;
}

} // namespace tagvane
