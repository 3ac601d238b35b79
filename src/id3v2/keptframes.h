#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "id3v2/framestore.h"

namespace tagvane {

// What the editor shows of the frames the model leaves to the kept list (text
// in UTF-16 or UTF-8, frames with flags the readers skip, kinds the model has
// no place for), and the frames that replace them when the user changes them.
// Texts given and returned here are UTF-8. The model itself is not touched: a
// UTF-16 title still leaves `Title` empty.

// A kept frame's content with its format flags undone: unsynchronisation,
// group byte, data length indicator, compression. Nothing for an encrypted
// frame or a broken transformation.
std::optional<std::string> plainContent(const KeptFrame &frame);

// The single value of a kept text or URL frame whose ID is one of the frame
// map's. URL frames have no encoding byte: their bytes are Windows-1252.
struct KeptValue {
    std::string text;     // values of several parts separated by a zero byte
    uint8_t encoding = 0; // the text's encoding byte; 0 for a URL
};
std::optional<KeptValue> keptValue(const KeptFrame &frame);

// The kept frame of a single-value ID: the last one, as a later frame of the
// same ID replaces an earlier one. Null when there is none.
const KeptFrame *keptFrameOf(const std::vector<KeptFrame> &kept, std::string_view id);

// The frame that carries a value typed for a single-value ID: a text frame in
// encoding 0 when the text fits Windows-1252, else in UTF-8; a URL frame as
// `urlBytes` gives it.
KeptFrame valueFrame(const std::string &id, std::string_view text);
// Puts `text` in place of the kept frame of `id`, where that frame stood (at
// the end when there was none); an empty text removes it.
void replaceValue(std::vector<KeptFrame> &kept, const std::string &id, std::string_view text);

// An entry of one of the six list kinds held by a kept frame.
struct KeptEntry {
    uint8_t encoding = 0;
    std::string language;    // COMM, USLT, USER: the three bytes as stored
    std::string description; // COMM, USLT, TXXX, WXXX, APIC: without terminator
    std::string text;        // the text, value or URL (WXXX: its Windows-1252 bytes decoded)
    std::string mime;        // APIC, without its NUL
    uint8_t pictureType = 0; // APIC
    std::string image;       // APIC: the image bytes, when they were asked for
    size_t imageSize = 0;    // APIC: how many bytes the image has, always
};
// Whether an entry of a picture comes with a copy of its image bytes, or
// only with their size (what a list shows, at no cost for a large picture).
enum class ImageBytes { Copied, SizeOnly };
// Nothing for another ID, an encrypted frame, an unknown encoding byte or
// fields cut short (a description or MIME type without its terminator).
std::optional<KeptEntry> keptEntry(const KeptFrame &frame, ImageBytes image = ImageBytes::Copied);
// The frame of `id` ("COMM", "USLT", "TXXX", "WXXX", "USER" or "APIC") that
// carries the entry: encoding 0 when all its texts fit Windows-1252, else
// UTF-8. The entry's own encoding is not looked at.
KeptFrame entryFrame(const std::string &id, const KeptEntry &entry);

// Writes the image of a kept picture (a frame keptEntry takes) into the
// picture folder, straight from the frame's bytes, named as the readers name
// the picture at `position` of the list, and returns the path; empty, and
// nothing written, for a frame that holds no picture. A file that the write
// leaves half done is removed before the error goes on.
std::string extractPicture(const KeptFrame &picture, const std::string &pictureFolder, int position);

// Whether the editor shows the frame in a field or an entry list (pictures
// included). With the tag, a single value only counts where the model's own
// value is empty, as a value of the model is what the writer takes then.
bool shownInEditor(const KeptFrame &frame);
bool shownInEditor(const KeptFrame &frame, const ID3v24 &tag);

// The version 2.4 frame ID of a single value of the model; null for a member
// that is none.
const char *frameIdOf(std::string ID3v24::*member);

// Any kept frame in plain words, for a list the user reads: its ID, what it is
// ("Play counter", "Private data (owner …)") and its content where it has a
// readable form (text decoded, numbers as numbers, other data as its size).
struct FrameSummary {
    std::string id;
    std::string what;
    std::string content;
};
FrameSummary describeFrame(const KeptFrame &frame);

} // namespace tagvane
