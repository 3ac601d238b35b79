// Lists the ID3v2 frames of an MP3 file as TagLib reads them, one line per
// frame: a key (the frame ID and what tells frames of one ID apart) and the
// frame's value.
// Binary contents are shown by size and checksum. Used by
// scripts/conformance.sh to compare a file before and after our editor wrote it.
//
//   tagvane_taglib_dump FILE
//
// Output: "version 2.N" (or "no tag"), then "frame<TAB>key<TAB>value"
// lines; values and keys have tabs, newlines and other control bytes escaped.

#include <taglib/attachedpictureframe.h>
#include <taglib/chapterframe.h>
#include <taglib/commentsframe.h>
#include <taglib/generalencapsulatedobjectframe.h>
#include <taglib/id3v2frame.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/popularimeterframe.h>
#include <taglib/privateframe.h>
#include <taglib/tableofcontentsframe.h>
#include <taglib/textidentificationframe.h>
#include <taglib/uniquefileidentifierframe.h>
#include <taglib/unknownframe.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/urllinkframe.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Every control byte, DEL and the backslash itself become \xNN. A tab or newline inside a value
// then cannot split a line, and a literal backslash cannot pass for an escape: a tab becomes \x09
// and a backslash \x5C.
std::string escaped(const std::string &s) {
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7F || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string text(const TagLib::String &s) {
    // to8Bit(true) yields UTF-8, and its non-ASCII bytes are all 0x80 or above, so escaped passes
    // them unchanged.
    return escaped(s.to8Bit(true));
}

// Size and FNV-1a checksum of binary content.
std::string digest(const TagLib::ByteVector &data) {
    // 64-bit FNV-1a: begin at the offset basis, then for each byte XOR it in and multiply by the
    // prime, wrapping modulo 2^64.
    uint64_t h = 1469598103934665603ull;
    for (char c : data) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%u bytes fnv %016llx", data.size(), static_cast<unsigned long long>(h));
    return buf;
}

// Declared ahead because chapter and table-of-contents frames call back into it for their embedded
// frames.
void dumpFrames(const TagLib::ID3v2::FrameList &frames, const std::string &prefix);

void dumpFrame(const TagLib::ID3v2::Frame *frame, const std::string &prefix) {
    using namespace TagLib::ID3v2;
    const std::string id = escaped(std::string(frame->frameID().data(), frame->frameID().size()));
    // The prefix carries the parent's key and a slash, so an embedded frame's key reads like
    // CHAP:id/TIT2.
    std::string key = prefix + id;
    std::string value;
    // UserTextIdentificationFrame is also a TextIdentificationFrame, so it must be tried before
    // the generic text branch further down; otherwise its description would land among the values.
    if (const auto *f = dynamic_cast<const UserTextIdentificationFrame *>(frame)) {
        key += ":" + text(f->description());
        TagLib::StringList values = f->fieldList();
        // TagLib's field list for this frame starts with the description, which is already in the
        // key. The remaining values are joined with 0x01, which prints as \x01.
        if (!values.isEmpty())
            values.erase(values.begin()); // the description
        value = text(values.toString("\x01"));
    } else if (const auto *f = dynamic_cast<const UserUrlLinkFrame *>(frame)) {
        key += ":" + text(f->description());
        value = text(f->url());
    } else if (const auto *f = dynamic_cast<const CommentsFrame *>(frame)) {
        // Description and language together tell several comment frames apart, so both go into the
        // key.
        key += ":" + text(f->description()) + ":" + escaped(std::string(f->language().data(), f->language().size()));
        value = text(f->text());
    } else if (const auto *f = dynamic_cast<const UnsynchronizedLyricsFrame *>(frame)) {
        key += ":" + text(f->description()) + ":" + escaped(std::string(f->language().data(), f->language().size()));
        value = text(f->text());
    } else if (const auto *f = dynamic_cast<const AttachedPictureFrame *>(frame)) {
        // The picture type's number joins the key, and the image bytes show only as size and
        // checksum.
        key += ":" + text(f->description()) + ":" + std::to_string(int(f->type()));
        value = text(f->mimeType()) + " " + digest(f->picture());
    } else if (const auto *f = dynamic_cast<const GeneralEncapsulatedObjectFrame *>(frame)) {
        key += ":" + text(f->description());
        value = text(f->mimeType()) + " " + text(f->fileName()) + " " + digest(f->object());
    } else if (const auto *f = dynamic_cast<const PrivateFrame *>(frame)) {
        key += ":" + text(f->owner());
        value = digest(f->data());
    } else if (const auto *f = dynamic_cast<const UniqueFileIdentifierFrame *>(frame)) {
        key += ":" + text(f->owner());
        value = digest(f->identifier());
    } else if (const auto *f = dynamic_cast<const PopularimeterFrame *>(frame)) {
        key += ":" + text(f->email());
        value = "rating " + std::to_string(f->rating()) + " counter " + std::to_string(f->counter());
    } else if (const auto *f = dynamic_cast<const ChapterFrame *>(frame)) {
        const std::string element(f->elementID().data(), f->elementID().size());
        key += ":" + escaped(element);
        value = std::to_string(f->startTime()) + "-" + std::to_string(f->endTime());
        // Embedded frames print before this frame's own line, so in the output the children come
        // above their parent.
        dumpFrames(f->embeddedFrameList(), key + "/");
    } else if (const auto *f = dynamic_cast<const TableOfContentsFrame *>(frame)) {
        const std::string element(f->elementID().data(), f->elementID().size());
        key += ":" + escaped(element);
        // Each child element ID is followed by a comma, then the top-level and ordered flags are
        // appended if they are set.
        for (const auto &child : f->childElements())
            value += escaped(std::string(child.data(), child.size())) + ",";
        value += f->isTopLevel() ? " top" : "";
        value += f->isOrdered() ? " ordered" : "";
        dumpFrames(f->embeddedFrameList(), key + "/");
    } else if (const auto *f = dynamic_cast<const UnknownFrame *>(frame)) {
        value = digest(f->data());
    } else if (const auto *f = dynamic_cast<const TextIdentificationFrame *>(frame)) {
        value = text(f->fieldList().toString("\x01"));
    } else {
        // Any other frame type falls back to TagLib's own text form.
        value = text(frame->toString());
    }
    std::printf("frame\t%s\t%s\n", key.c_str(), value.c_str());
}

void dumpFrames(const TagLib::ID3v2::FrameList &frames, const std::string &prefix) {
    for (const auto *frame : frames)
        dumpFrame(frame, prefix);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tagvane_taglib_dump FILE\n");
        return 1;
    }
    // False skips reading the audio properties, since only the tag is needed.
    TagLib::MPEG::File file(argv[1], false);
    if (!file.isOpen()) {
        std::printf("not opened\n");
        return 2;
    }
    // ID3v2Tag(false) does not create a tag, so a file without one prints "no tag" and still exits
    // 0.
    TagLib::ID3v2::Tag *tag = file.hasID3v2Tag() ? file.ID3v2Tag(false) : nullptr;
    if (tag == nullptr) {
        std::printf("no tag\n");
        return 0;
    }
    // A 2.4 tag prints "version 2.4", since majorVersion gives the 4.
    std::printf("version 2.%u\n", tag->header()->majorVersion());
    dumpFrames(tag->frameList(), "");
    return 0;
}
