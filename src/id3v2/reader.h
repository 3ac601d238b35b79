#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "id3v2/framemap.h"
#include "id3v2/framestore.h"
#include "platform/File.h"

namespace tagvane {

// The first value of a date frame (TYER, TDAT, TIME and their version 2.2
// forms), gathered during a walk: `plain` holds its ASCII text when it has
// one, `stored` the encoding byte and the value's bytes as they were.
struct DateValue {
    bool present = false;
    std::string plain;
    std::string stored;
};
struct DateParts {
    DateValue year, dayMonth, time;
};

// Frame sizes as the versions store them: a plain 32-bit number (2.3, and
// some 2.4 writers), or a syncsafe one (2.4).
inline uint64_t plainSize(const uint8_t *b) {
    return (uint64_t{b[0]} << 24) | (uint64_t{b[1]} << 16) | (uint64_t{b[2]} << 8) | uint64_t{b[3]};
}
inline uint64_t syncsafeSize(const uint8_t *b) {
    return DecodeSyncsafe(b[0], b[1], b[2], b[3]);
}

// What becomes of a frame the model does not take, once brought to 2.4.
enum class KeptVerdict { Keep, Drop, Absorbed };

// What differs between the tag versions as far as the frame walk cares.
struct VersionDescription {
    const char *name;  // "2.4"
    int major;         // 4, 3 or 2
    size_t headerSize; // frame header bytes: 10, or 6 for version 2.2
    size_t idLength;   // 4, or 3
    uint64_t (*frameSize)(const uint8_t *sizeBytes);
    const char *FrameMapRow::*idColumn; // the frame map column of this version
    uint8_t skipMask;                   // tested flag bits that make a known frame skipped
    bool readsLists;                    // COMM, APIC, ... (not in version 2.2)
    uint8_t discardMask;                // first flag byte: discard the frame when the tag is altered
    // Brings a kept frame to version 2.4 (its content already decoded).
    KeptVerdict (*convertKept)(KeptFrame &frame, DateParts &date);
    // The bytes that take the place of the first HeadLength bytes of a kept
    // frame's content of `size` bytes, when bringing the frame to version
    // 2.4 changes their length (a version 2.2 picture's image format
    // becomes a MIME type); nothing otherwise. Applied before the rest of
    // the content is read, so that a large frame is not moved afterwards.
    std::optional<std::string> (*rewriteHead)(const std::string &id, const uint8_t *head, uint64_t size);
};
inline constexpr size_t HeadLength = 4;

extern const VersionDescription Version24;
extern const VersionDescription Version23;
extern const VersionDescription Version22;

// The reader for a tag header's major version and flags; null when the tag is
// not read (another major version, or a version 2.2 tag with flags).
const VersionDescription *versionFor(const uint8_t *header);

// How much of a file a full read takes in its first read: the header and,
// in the same read, the frames of a small tag.
inline constexpr size_t FirstRead = 4096;

// Reads the tag whose header is `header` (10 bytes) of a file of `fileSize`
// bytes. `fileStart` holds the file's first bytes as read already (the
// header, or more), which are not read again. With a store, fills it and
// writes the pictures into files in `pictureFolder`; without one, only
// measures. Returns how many bytes after the header a write replaces: the
// whole old tag, its footer included, but never past the end of the file.
uint32_t readTag(File &file, uint64_t fileSize, const uint8_t *header, std::vector<uint8_t> fileStart,
                 const std::string &pictureFolder, FrameStore *store);

// The name of the n-th picture's file, built from its MIME text (which ends in NUL).
std::string pictureFileName(int position, const std::string &mime);

// Creates the file of a picture in the picture folder (made when missing),
// in place of one of the same name.
File createPictureFile(const std::string &pictureFolder, const std::string &path);
// Creates the file of a picture as above and lets `write` fill it. A file
// that the write leaves half done is removed before the error goes on, so a
// full disk leaves no half picture behind.
void writePictureFile(const std::string &pictureFolder, const std::string &path,
                      const std::function<void(File &)> &write);

// Date frames of versions 2.2 and 2.3: their first value.
DateValue firstDateValue(const std::string &content);
// TYER, TDAT and TIME as one TDRC frame, replacing any TDRC kept before.
void finishDate(const DateParts &date, std::vector<KeptFrame> &kept);

} // namespace tagvane
