// The sample files: silent audio with tags of every kind the editor shows.
// Version 2.4 tags and ID3v1 blocks come from the engine; the engine writes no
// older version, so the 2.2 and 2.3 tags are built here byte by byte.
#include "samplefiles.h"
#include "support/mpegframes.h"

#include <cstdint>
#include <functional>

#include "id3v1/Id3.h"
#include "id3v2/Idtag24.h"
#include "platform/File.h"

namespace tagvane {

namespace {

using tagtest::silentMpegAudio;

// Built with a count because a std::string made from the literal "\0" stops at its first zero byte
// and would be empty. One byte serves as text encoding 0 at the start of a frame and as the
// terminator after descriptions and MIME types.
const std::string Nul(1, '\0');
// Lyric lines are split by both bytes, so a reader sees the carriage return as well as the line
// feed.
const std::string CrLf = "\r\n";

// Writes the lowest `bytes` bytes of n, most significant first; any higher bits are dropped. For
// example, n = 300 with bytes = 3 gives 00 01 2C.
std::string bigEndian(uint32_t n, int bytes) {
    std::string out;
    // The shift starts at the top byte and counts down to zero: 16, 8, 0 for three bytes.
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out += static_cast<char>((n >> shift) & 0xFF);
    return out;
}

// An ID3v2.2 or 2.3 tag, or an empty tag of any version. The tag size is
// syncsafe in every version; 2.2 and 2.3 frame sizes are plain: 24 bits in 2.2
// (no flags), 32 bits in 2.3.
class RawTag {
public:
    // major becomes the version byte of the header and chooses the frame header layout. RawTag(4)
    // is used only with no frames, as an empty area.
    explicit RawTag(int major) : major_(major) {}

    // Appends the ID, the content's size, the flags (2.3 only) and then the content. The size
    // counts the content alone, not the frame header. The ID's length is not checked, and
    // returning *this lets frames be chained.
    RawTag &frame(const std::string &id, const std::string &content) {
        const auto size = static_cast<uint32_t>(content.size());
        frames_ += id;
        // A 2.2 frame header is the three-letter ID plus a 24-bit size, six bytes in all. Every
        // other major takes the 32-bit size and two flag bytes.
        if (major_ == 2) {
            frames_ += bigEndian(size, 3);
        } else {
            frames_ += bigEndian(size, 4);
            frames_ += std::string(2, '\0'); // flags
        }
        frames_ += content;
        return *this;
    }
    // A text frame in encoding 0.
    RawTag &text(const std::string &id, const std::string &value) { return frame(id, Nul + value); }

    // Header, frames and some zero padding, as taggers leave room to grow.
    std::string bytes(size_t padding = 256) const {
        // The header size counts frames and padding but not the ten header bytes. For example, 500
        // bytes of frames with the default 256 of padding gives 756, which is 00 00 05 74 at seven
        // bits per byte.
        const auto size = EncodeSyncsafe(static_cast<uint32_t>(frames_.size() + padding));
        std::string out = "ID3";
        // Revision and flags are all zero, so the tag has no unsynchronisation and no extended
        // header.
        out += static_cast<char>(major_);
        out += std::string(2, '\0'); // revision, flags
        for (uint8_t b : size)
            out += static_cast<char>(b);
        return out + frames_ + std::string(padding, '\0');
    }

private:
    int major_;
    std::string frames_;
};

// COMM and USLT (COM and ULT in 2.2): encoding, language, description, text.
std::string languageContent(const std::string &language, const std::string &description, const std::string &text) {
    // Encoding 0, the three-letter language, the description ended by a zero byte, then the text
    // running to the end of the frame. An empty description is just that zero byte.
    return Nul + language + description + Nul + text;
}

// CreateTruncate replaces whatever the path held. Every sample writer starts here, so running the
// samples again overwrites the old files.
void writeBytes(const std::string &path, const std::string &bytes) {
    File out(path, File::Mode::CreateTruncate);
    out.write(bytes.data(), bytes.size());
    out.close();
}

// The paths serve SetPicture in the 2.4 samples. The raw bytes go straight into the hand-built PIC
// and APIC frames.
struct Pictures {
    std::string jpegFile, pngFile;
    std::string jpeg, png;
};

// The engine's version 2.4 tag in front of the audio. A new tag is written
// only as large as its frames, its room to grow left outside it. So the first
// write measures the frames, and the second fills an empty tag whose area
// holds that room as padding: the audio then begins right after the tag.
void writeV24(const std::string &path, const std::function<void(ID3v24 &)> &fill) {
    // The same audio is used for both writes, so the final file ends with exactly these frames.
    const std::string audio = silentMpegAudio(SampleAudioFrames);
    writeBytes(path, audio);
    ID3v24 tag;
    tag.FileName = path;
    fill(tag);
    // This first write gives a tag just large enough for its frames; only its size is wanted.
    tag.WriteTag();
    tag.ReadTag("", true); // the header only: the values stay
    // The padding is rounded past the measured area to the next whole KiB. For example, 3,000
    // bytes gives 3000/1024 + 1 = 3 KiB, and an exact 2,048 also gives 3,072, so the room always
    // exceeds the frames. The file is rewritten as empty tag plus audio, and the first tag is
    // dropped.
    writeBytes(path, RawTag(4).bytes((tag.OldTagSize() / 1024 + 1) * 1024) + audio);
    // Reading the empty tag's header tells the writer how large an area it has. The values from
    // fill are still held in tag from the first call.
    tag.ReadTag("", true);
    // The same values now fit inside the padded area, so the audio starts right after the tag.
    tag.WriteTag();
}

// The ID3v1 writer works on the file as it stands. A v2 tag written later by writeBytes would
// discard the block, so any v2 tag must come first.
void appendV1(const std::string &path, const std::function<void(Id3v1 &)> &fill) {
    Id3v1 block;
    block.FileName = path;
    fill(block);
    block.WriteTag();
}

void noTags(const std::string &path, const Pictures &) {
    writeBytes(path, silentMpegAudio(SampleAudioFrames));
}

void id3v1Only(const std::string &path, const Pictures &) {
    writeBytes(path, silentMpegAudio(SampleAudioFrames));
    appendV1(path, [](Id3v1 &v1) {
        v1.Title = "Evening Tide";
        v1.Artist = "Harbour Lights";
        v1.Album = "Coastline";
        v1.Year = "1998";
        v1.Comment = "Only an ID3v1.1 block";
        v1.TrackNum = "4";
        v1.Genre = "Ambient";
    });
}

void id3v22(const std::string &path, const Pictures &pictures) {
    // Version 2.2 uses three-letter frame IDs. TRK holds track and total as "2/10".
    RawTag tag(2);
    tag.text("TT2", "Old Lighthouse")
        .text("TP1", "Harbour Lights")
        .text("TAL", "Coastline")
        .text("TYE", "1997")
        .text("TRK", "2/10")
        .text("TCO", "Folk")
        .text("TCM", "Ines Varga")
        .text("TBP", "88")
        .frame("COM", languageContent("eng", "", "A version 2.2 tag, as early taggers wrote it."))
        // PIC: encoding, three-letter image format, picture type, description, data.
        .frame("PIC", Nul + "JPG" + '\x03' + "Sunset" + Nul + pictures.jpeg);
    // The tag comes first and the audio follows; the default 256 bytes of padding lie between
    // them.
    writeBytes(path, tag.bytes() + silentMpegAudio(SampleAudioFrames));
}

void id3v23(const std::string &path, const Pictures &pictures) {
    // Two COMM frames differ by language and description. TXXX and WXXX hold encoding,
    // description, zero byte and then value. USER holds encoding, language and text with no
    // terminator.
    RawTag tag(3);
    tag.text("TIT2", "Northern Road")
        .text("TPE1", "The Quiet Engines")
        .text("TALB", "Signal Fires")
        .text("TYER", "2001")
        .text("TRCK", "5/11")
        .text("TCON", "Jazz")
        .text("TBPM", "96")
        .text("TPUB", "Lantern Records")
        .frame("COMM", languageContent("eng", "", "A version 2.3 tag; writing it saves it as 2.4."))
        .frame("COMM", languageContent("deu", "Notiz", "Aufgenommen an einem Abend."))
        .frame("USLT", languageContent("eng", "", "Down the northern road" + CrLf + "the signal fires burn low"))
        .frame("TXXX", Nul + "Mood" + Nul + "Calm")
        .frame("WXXX", Nul + "Band page" + Nul + "https://example.com/quiet-engines")
        .frame("USER", Nul + "eng" + "Free to share for testing.")
        // APIC: encoding, MIME type, picture type, description, data.
        .frame("APIC", Nul + "image/png" + Nul + '\x13' + "Logo" + Nul + pictures.png);
    writeBytes(path, tag.bytes() + silentMpegAudio(SampleAudioFrames));
}

void allPages(const std::string &path, const Pictures &pictures) {
    // Each standard field is set, and every list gets one or two entries. The last argument of
    // each Set call numbers the entry from 1.
    writeV24(path, [&](ID3v24 &t) {
        t.Title = "Every Page Filled";
        t.SubTitle = "A tour of the editor";
        t.LeadPerformer = "Mira Castell";
        t.Band = "The Castell Ensemble";
        t.Conductor = "Jonas Brandt";
        t.Composer = "Mira Castell";
        t.TextWriter = "Ada Lindqvist";
        t.Album = "Open Every Door";
        t.PartOfSet = "1/2";
        t.TrackNum = "1/9";
        t.ContentType = "Acid Jazz";
        t.RecordTime = "2023-05-14";
        t.RelaseTime = "2023-09-01";
        t.BeatsPerMinute = "120";
        t.InitialKey = "Am";
        t.Mood = "Bright";
        t.Language = "eng";
        t.Publisher = "Lantern Records";
        t.Copyright = "2023 Lantern Records";
        t.EncodedBy = "Tagvane samples";
        t.ArtistUrl = "https://example.com/mira-castell";
        t.PublisherUrl = "https://example.com/lantern";
        // Descriptions and MIME types carry their own terminating Nul, while languages and texts
        // do not. A bare Nul gives an empty description.
        t.SetComment(Nul, "eng", "Every page of the editor has something in this file.", 1);
        t.SetComment("Studio" + Nul, "eng", "Recorded in one take.", 2);
        t.SetLyric(Nul, "eng", "Open every door" + CrLf + "and every window too" + CrLf + "let the evening in", 1);
        t.SetUserText("Catalogue" + Nul, "LR-0042", 1);
        t.SetUserUrl("Tour dates" + Nul, "https://example.com/tour", 1);
        t.SetTerms("eng", "Free to share for testing.", 1);
        // SetPicture takes the path of the picture file rather than its bytes, and the picture
        // type by name.
        t.SetPicture("Sunset" + Nul, "Cover (front)", "image/jpeg" + Nul, pictures.jpegFile, 1);
        t.SetPicture("Shapes" + Nul, "Cover (back)", "image/png" + Nul, pictures.pngFile, 2);
    });
}

void comments(const std::string &path, const Pictures &) {
    writeV24(path, [](ID3v24 &t) {
        t.Title = "Four Languages";
        t.LeadPerformer = "Mira Castell";
        t.SetComment(Nul, "eng", "A comment without a description.", 1);
        // latin1 turns the two-byte UTF-8 letters of the source into one byte each, the form that
        // encoding 0 holds.
        t.SetComment("Notiz" + Nul, "deu", latin1("Ein Kommentar auf Deutsch, für alle."), 2);
        t.SetComment("Remarque" + Nul, "fra", latin1("Un commentaire en français."), 3);
        t.SetComment("Nota" + Nul, "spa", latin1("Un comentario en español."), 4);
    });
}

void lyrics(const std::string &path, const Pictures &) {
    writeV24(path, [](ID3v24 &t) {
        t.Title = "Song With Words";
        t.LeadPerformer = "The Quiet Engines";
        // The doubled CrLf leaves an empty line between the verse and the chorus.
        t.SetLyric(Nul, "eng",
                   "First verse, first line" + CrLf + "first verse, second line" + CrLf + CrLf + "Chorus, sung twice",
                   1);
        t.SetLyric("Deutsch" + Nul, "deu",
                   latin1("Erste Strophe, erste Zeile") + CrLf + latin1("über die Straße und zurück"), 2);
    });
}

void userEntries(const std::string &path, const Pictures &) {
    writeV24(path, [](ID3v24 &t) {
        t.Title = "User Texts, Links and Terms";
        t.LeadPerformer = "Harbour Lights";
        t.SetUserText("Catalogue" + Nul, "HL-0007", 1);
        t.SetUserText("Recorded at" + Nul, "The Old Customs House", 2);
        t.SetUserText("Mastering" + Nul, "Analogue", 3);
        t.SetUserUrl("Band page" + Nul, "https://example.com/harbour-lights", 1);
        t.SetUserUrl("Sheet music" + Nul, "https://example.com/sheets/evening-tide", 2);
        t.SetTerms("eng", "Free to share for testing; not for sale.", 1);
        t.SetTerms("deu", latin1("Zum Testen frei weiterzugeben; nicht zum Verkauf."), 2);
    });
}

void twoPictures(const std::string &path, const Pictures &pictures) {
    writeV24(path, [&](ID3v24 &t) {
        t.Title = "Two Pictures";
        t.LeadPerformer = "The Castell Ensemble";
        t.SetPicture("Sunset" + Nul, "Cover (front)", "image/jpeg" + Nul, pictures.jpegFile, 1);
        t.SetPicture("Shapes" + Nul, "Band/artist logotype", "image/png" + Nul, pictures.pngFile, 2);
    });
}

void longTitle(const std::string &path, const Pictures &) {
    writeV24(path, [](ID3v24 &t) {
        // Far longer than the 30 characters an ID3v1 title holds; this file has no v1 block.
        t.Title = "A Very Long Title That Keeps Going, Written To See How The Title Field, The File List And "
                  "The Renamer Cope With Far More Text Than The Thirty Characters Of An ID3v1 Block (Extended Mix, "
                  "Remastered)";
        t.LeadPerformer = "Mira Castell";
        t.TrackNum = "12";
    });
}

void latin1Texts(const std::string &path, const Pictures &) {
    writeV24(path, [](ID3v24 &t) {
        t.Title = latin1("Café an der Straße");
        t.LeadPerformer = latin1("Señor Müller y los Niños");
        t.Album = latin1("Crème brûlée à la française");
        t.Composer = latin1("Zoë Åström");
        t.ContentType = "Latin";
        t.SetComment(Nul, "spa", latin1("Año, niño, mañana; ü, é, ß."), 1);
    });
}

void bothVersions(const std::string &path, const Pictures &) {
    // The v2.4 tag is written first because writeV24 rewrites the whole file. appendV1 then adds
    // its block to the result.
    writeV24(path, [](ID3v24 &t) {
        t.Title = "Harbour Lights at Midnight (Live in the Old Customs House)";
        t.LeadPerformer = "Harbour Lights";
        t.Album = "Live at the Customs House";
        t.RecordTime = "2019-11-23";
        t.TrackNum = "7/14";
        t.ContentType = "Ambient";
        t.BeatsPerMinute = "72";
        t.SetComment(Nul, "eng", "This file has an ID3v2.4 tag and an ID3v1.1 block.", 1);
    });
    appendV1(path, [](Id3v1 &v1) {
        v1.Title = "Harbour Lights at Midnight";
        v1.Artist = "Harbour Lights";
        v1.Album = "Live at the Customs House";
        v1.Year = "2019";
        v1.Comment = "The ID3v1.1 block";
        v1.TrackNum = "7";
        v1.Genre = "Ambient";
    });
}

struct Sample {
    const char *name;
    void (*write)(const std::string &path, const Pictures &pictures);
};

// The table order is both the order of sampleFileNames and the order of creation. The numeric
// prefixes keep a sorted listing in that same order.
const Sample Samples[] = {
    {"01-no-tags.mp3", noTags},
    {"02-id3v1-only.mp3", id3v1Only},
    {"03-id3v2.2.mp3", id3v22},
    {"04-id3v2.3.mp3", id3v23},
    {"05-id3v2.4-every-page.mp3", allPages},
    {"06-id3v2.4-comments.mp3", comments},
    {"07-id3v2.4-lyrics.mp3", lyrics},
    {"08-id3v2.4-user-texts-links-terms.mp3", userEntries},
    {"09-id3v2.4-two-pictures.mp3", twoPictures},
    {"10-id3v2.4-long-title.mp3", longTitle},
    {"11-id3v2.4-latin1.mp3", latin1Texts},
    {"12-id3v2.4-and-id3v1.mp3", bothVersions},
};

} // namespace

// A lead byte of the form 110xxxxx is joined with the byte after it. For example, "é" is C3 A9,
// giving (0x03 << 6) | 0x29 = 0xE9. Every other byte is copied unchanged, including a lead byte at
// the very end.
std::string latin1(const std::string &utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if ((lead & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[++i]);
            out += static_cast<char>(((lead & 0x1F) << 6) | (next & 0x3F));
        } else {
            out += static_cast<char>(lead);
        }
    }
    return out;
}

// Only the names are listed; no file is made.
std::vector<std::string> sampleFileNames() {
    std::vector<std::string> names;
    for (const Sample &s : Samples)
        names.emplace_back(s.name);
    return names;
}

void makeSamples(const std::string &folder) {
    // A folder without a final "/" gets one. An empty folder leaves the paths relative, so the
    // files go into the current directory, and no folder is created.
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    if (!base.empty())
        makeFolders(base);
    // The 2.4 writer reads picture data from files; they stay beside the
    // samples for trying "add picture" too.
    Pictures pictures{base + "picture-sunset.jpg", base + "picture-shapes.png", sunsetJpeg(), shapesPng()};
    // Both pictures must exist before the samples are written, so that the 2.4 samples can read
    // them back.
    writeBytes(pictures.jpegFile, pictures.jpeg);
    writeBytes(pictures.pngFile, pictures.png);
    for (const Sample &s : Samples)
        s.write(base + s.name, pictures);
}

} // namespace tagvane
