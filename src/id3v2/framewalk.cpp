// The frame walk that the three readers share, the undoing of the tag's and
// the frames' on-disk transformations, and the parsing of frame contents into
// the FrameStore.
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "id3v2/bytecursor.h"
#include "id3v2/framecodec.h"
#include "id3v2/listframes.h"
#include "id3v2/reader.h"
#include "platform/fileio.h"

namespace tagvane {

namespace {

// Enough for the text frames of nearly every tag in one read; the bytes of a
// picture beyond it go from file to file without passing through memory.
constexpr size_t ReadAhead = 16 * 1024;
// A compressed frame may not inflate to more than this.
constexpr size_t InflateLimit = 64u * 1024 * 1024;

// Reads the tag area through one buffer of large reads, so that small frames
// cost no system call each. Callers check every range against the limit first.
// A tag that must be undone as a whole is held in memory instead.
class TagInput {
public:
    // The tag area up to `limit`, read from the file; `fileStart`, the bytes
    // from the start of the file read before, is the first buffer.
    TagInput(File &file, uint64_t limit, std::vector<uint8_t> fileStart)
        : file_(file), limit_(limit), buffer_(std::move(fileStart)) {}
    // The tag area as `bytes`, starting at `start`, held whole.
    static TagInput whole(File &file, uint64_t start, std::vector<uint8_t> bytes) {
        const uint64_t limit = start + bytes.size();
        TagInput input(file, limit, std::move(bytes));
        input.start_ = start;
        input.whole_ = true;
        return input;
    }

    uint64_t limit() const { return limit_; }

    void read(uint64_t offset, uint8_t *out, size_t n) {
        while (n > 0) {
            if (offset >= start_ && offset < start_ + buffer_.size()) {
                const size_t at = static_cast<size_t>(offset - start_);
                const size_t take = std::min(n, buffer_.size() - at);
                std::memcpy(out, buffer_.data() + at, take);
                out += take;
                offset += take;
                n -= take;
            } else if (whole_) {
                throw InOutError("Cannot read file \"" + file_.path() + "\": read past the tag");
            } else if (offset >= peekStart_ && offset + n <= peekStart_ + peekBuffer_.size()) {
                std::memcpy(out, peekBuffer_.data() + (offset - peekStart_), n);
                return;
            } else if (n >= ReadAhead) {
                readAt(offset, out, n);
                return;
            } else {
                fill(offset);
            }
        }
    }

    // Reads like read(), but keeps the buffer where it is once it holds
    // something: a look ahead at far frame headers goes through a second,
    // small buffer, so the walk that follows finds the first one in place.
    void peek(uint64_t offset, uint8_t *out, size_t n) {
        if (whole_ || buffer_.empty() || (offset >= start_ && offset + n <= start_ + buffer_.size())) {
            read(offset, out, n);
            return;
        }
        if (!(offset >= peekStart_ && offset + n <= peekStart_ + peekBuffer_.size())) {
            peekBuffer_.resize(static_cast<size_t>(std::min<uint64_t>(PeekAhead, limit_ - offset)));
            if (peekBuffer_.size() < n)
                throw InOutError("Cannot read file \"" + file_.path() + "\": read past the tag");
            readAt(offset, peekBuffer_.data(), peekBuffer_.size());
            peekStart_ = offset;
        }
        std::memcpy(out, peekBuffer_.data() + (offset - peekStart_), n);
    }

    // The n bytes at offset, in place when the buffer holds them, else read
    // into `scratch`; valid until the next read.
    const uint8_t *view(uint64_t offset, size_t n, std::vector<uint8_t> &scratch) {
        if (offset >= start_ && offset - start_ <= buffer_.size() && n <= buffer_.size() - (offset - start_))
            return buffer_.data() + (offset - start_);
        scratch.resize(n);
        read(offset, scratch.data(), n);
        return scratch.data();
    }

    std::vector<uint8_t> bytes(uint64_t offset, uint64_t n) {
        std::vector<uint8_t> out(static_cast<size_t>(n));
        read(offset, out.data(), out.size());
        return out;
    }

    // Copies n bytes at offset into `out`, in blocks of at most CopyBlock,
    // each gathered from the buffer and the file and written in one piece.
    void copyTo(uint64_t offset, uint64_t n, File &out) {
        // One block for all reads of a thread: a fresh one for every picture
        // would make the system clear and map its pages each time.
        static thread_local std::vector<uint8_t> block(CopyBlock);
        while (n > 0) {
            const size_t piece = static_cast<size_t>(std::min<uint64_t>(n, CopyBlock));
            read(offset, block.data(), piece);
            out.write(block.data(), piece);
            offset += piece;
            n -= piece;
        }
    }

    static void writeBlocks(const uint8_t *data, size_t n, File &out) {
        for (size_t done = 0; done < n;) {
            const size_t piece = std::min(CopyBlock, n - done);
            out.write(data + done, piece);
            done += piece;
        }
    }

private:
    void fill(uint64_t offset) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(ReadAhead, limit_ - offset));
        buffer_.resize(want);
        readAt(offset, buffer_.data(), want);
        start_ = offset;
    }

    // The walk reads mostly where the last read ended; no seek is needed there.
    void readAt(uint64_t offset, uint8_t *out, size_t n) {
        if (file_.position() != offset)
            file_.seek(offset);
        file_.readExact(out, n);
    }

    File &file_;
    uint64_t limit_;
    std::vector<uint8_t> buffer_;
    uint64_t start_ = 0;
    bool whole_ = false;
    static constexpr size_t PeekAhead = 16 * 1024;
    std::vector<uint8_t> peekBuffer_;
    uint64_t peekStart_ = 0;
};

struct FrameHeader {
    std::string id;
    uint64_t size = 0;
    uint8_t flags1 = 0;
    uint8_t flags2 = 0;
    uint64_t contentOffset = 0;
};

// Tag-wide facts that decide how a frame's content is read.
struct TagFacts {
    const VersionDescription *version = nullptr;
    bool framesUnsynced = false; // version 2.4 header flag: every frame unsynchronised
    uint64_t (*frameSize)(const uint8_t *) = nullptr;
};

// A frame's content as the model reads it: straight from the file, or, when
// the frame was transformed on disk, undone into memory.
struct Payload {
    const FrameHeader *h = nullptr;
    bool inMemory = false;
    std::vector<uint8_t> data;
    uint64_t size() const { return inMemory ? data.size() : h->size; }
};

// Format flags of the second flag byte that change how the content is stored.
constexpr uint8_t Grouped24 = 0x40, Compressed24 = 0x08, Encrypted24 = 0x04, Unsynced24 = 0x02, Length24 = 0x01;
constexpr uint8_t Compressed23 = 0x80, Encrypted23 = 0x40, Grouped23 = 0x20;

// Undoes unsynchronisation, compression, the group byte and the data length
// indicator. Nothing when the frame is encrypted or its transformation broken.
std::optional<std::vector<uint8_t>> undoTransforms(const TagFacts &tag, const FrameHeader &h,
                                                   const std::vector<uint8_t> &raw) {
    if (tag.version->major == 4) {
        std::vector<uint8_t> bytes =
            (tag.framesUnsynced || (h.flags2 & Unsynced24)) ? undoUnsync(raw.data(), raw.size()) : raw;
        if (h.flags2 & Encrypted24)
            return std::nullopt;
        size_t skip = 0;
        if (h.flags2 & Grouped24)
            skip += 1;
        if (h.flags2 & Length24)
            skip += 4;
        if (skip > bytes.size())
            return std::nullopt;
        if (h.flags2 & Compressed24)
            return inflateFrame(bytes.data() + skip, bytes.size() - skip, InflateLimit);
        bytes.erase(bytes.begin(), bytes.begin() + static_cast<long>(skip));
        return bytes;
    }
    if (tag.version->major == 3) {
        if (h.flags2 & Encrypted23)
            return std::nullopt;
        size_t skip = 0;
        if (h.flags2 & Compressed23)
            skip += 4; // the size once inflated
        if (h.flags2 & Grouped23)
            skip += 1;
        if (skip > raw.size())
            return std::nullopt;
        if (h.flags2 & Compressed23)
            return inflateFrame(raw.data() + skip, raw.size() - skip, InflateLimit);
        return std::vector<uint8_t>(raw.begin() + static_cast<long>(skip), raw.end());
    }
    return raw;
}

bool transformed(const TagFacts &tag, const FrameHeader &h) {
    if (tag.version->major == 4)
        return tag.framesUnsynced || (h.flags2 & (Grouped24 | Compressed24 | Encrypted24 | Unsynced24 | Length24));
    if (tag.version->major == 3)
        return (h.flags2 & (Compressed23 | Encrypted23 | Grouped23)) != 0;
    return false;
}

// A version 2.3 frame that stays encrypted, laid out as version 2.4 lays it
// out: group byte, encryption method, data length indicator, data.
std::optional<KeptFrame> encrypted23As24(const FrameHeader &h, const std::vector<uint8_t> &raw) {
    ByteCursor c(raw.data(), raw.size());
    std::optional<std::string> length, method, group;
    if (h.flags2 & Compressed23)
        length = c.text(4);
    method = c.text(1);
    if (h.flags2 & Grouped23)
        group = c.text(1);
    if (((h.flags2 & Compressed23) && !length) || !method || ((h.flags2 & Grouped23) && !group))
        return std::nullopt;
    KeptFrame f;
    f.id = h.id;
    f.flags1 = h.flags1;
    f.flags2 = Encrypted24;
    if (group) {
        f.flags2 |= Grouped24;
        f.content += *group;
    }
    f.content += *method;
    if (length) {
        f.flags2 |= Compressed24 | Length24;
        const uint32_t n = static_cast<uint32_t>(plainSize(reinterpret_cast<const uint8_t *>(length->data())));
        const auto s = EncodeSyncsafe(std::min<uint32_t>(n, (1u << 28) - 1));
        f.content.append(reinterpret_cast<const char *>(s.data()), s.size());
    }
    f.content += c.rest();
    return f;
}

// Text and URL frames other than the user-defined ones hold one value: of two
// with the same ID, the later one counts.
bool singleValueId(const std::string &id) {
    return (id[0] == 'T' && id != "TXXX") || (id[0] == 'W' && id != "WXXX");
}

// Version 2.2 and 2.3 texts may end in a terminator, which version 2.4 would
// read as an empty second value: it goes when a kept frame is brought to 2.4.
void dropFinalTerminator(KeptFrame &f) {
    std::string &c = f.content;
    const bool list = f.id == "COMM" || f.id == "USLT" || f.id == "TXXX";
    if (c.empty() || f.flags2 != 0 || (f.id[0] != 'T' && !list))
        return;
    const bool wide = c[0] == 1 || c[0] == 2;
    size_t at = (f.id == "COMM" || f.id == "USLT") ? 4 : 1;
    if (list) {
        // Past the description and its terminator.
        size_t end = at;
        while (end < c.size() && !(c[end] == 0 && (!wide || (end + 1 < c.size() && c[end + 1] == 0))))
            end += wide ? 2 : 1;
        if (end >= c.size())
            return;
        at = end + (wide ? 2 : 1);
    }
    if (at > c.size())
        return;
    const size_t n = c.size() - at;
    if (wide && n >= 2 && n % 2 == 0 && c[c.size() - 1] == 0 && c[c.size() - 2] == 0)
        c.resize(c.size() - 2);
    else if (!wide && n >= 1 && c.back() == 0)
        c.pop_back();
}

// The frame map rows a version reads, found by frame ID without comparing
// the ID of every row: each ID packed into a number, in order.
class RowIndex {
public:
    explicit RowIndex(const char *FrameMapRow::*column) {
        for (size_t row = 0; row < FrameMapSize; ++row)
            if (const char *id = FrameMap[row].*column)
                keys_[count_++] = {pack(id, std::strlen(id)), static_cast<uint8_t>(row)};
        std::sort(keys_.begin(), keys_.begin() + static_cast<long>(count_));
    }

    // The row that takes the frame, or -1.
    int find(const std::string &id) const {
        if (id.size() > 4)
            return -1;
        const std::pair<uint32_t, uint8_t> key{pack(id.data(), id.size()), 0};
        const auto end = keys_.begin() + static_cast<long>(count_);
        const auto at =
            std::lower_bound(keys_.begin(), end, key, [](const auto &a, const auto &b) { return a.first < b.first; });
        return at != end && at->first == key.first ? at->second : -1;
    }

    static const RowIndex &of(const VersionDescription &version) {
        static const RowIndex v24(&FrameMapRow::v24), v23(&FrameMapRow::v23), v22(&FrameMapRow::v22);
        return version.idColumn == &FrameMapRow::v22 ? v22 : version.idColumn == &FrameMapRow::v23 ? v23 : v24;
    }

private:
    // IDs of one version have one length, so packing their bytes keeps them apart.
    static uint32_t pack(const char *id, size_t n) {
        uint32_t key = 0;
        for (size_t i = 0; i < n; ++i)
            key = key << 8 | static_cast<uint8_t>(id[i]);
        return key;
    }

    std::array<std::pair<uint32_t, uint8_t>, FrameMapSize> keys_{};
    size_t count_ = 0;
};

class FrameReader {
public:
    FrameReader(TagInput &input, const TagFacts &tag, const std::string &pictureFolder, FrameStore &store)
        : input_(input), tag_(tag), version_(*tag.version), rows_(RowIndex::of(*tag.version)),
          pictureFolder_(pictureFolder), store_(store) {
        if (!pictureFolder_.empty() && pictureFolder_.back() != '/')
            pictureFolder_ += '/';
    }

    void frame(const FrameHeader &h) {
        // Not a frame any version defines: nothing to show or to write back.
        if (!validFrameId(h.id) || h.size == 0) {
            store_.Dropped.push_back(h.id);
            return;
        }
        if (!take(h))
            keep(h);
    }

    // Version 2.2 and 2.3 dates come in three frames; they become one at the end.
    void finish() {
        if (version_.convertKept != nullptr)
            finishDate(dateParts_, store_.Kept);
    }

private:
    // Whether the model took the frame's value or entry.
    bool take(const FrameHeader &h) {
        if (const int row = rows_.find(h.id); row >= 0) {
            if (FrameMap[row].kind == FrameKind::Text) {
                if ((h.flags2 & version_.skipMask) != 0)
                    return false;
                auto p = payload(h);
                return p && textFrame(*p, store_.Slots[row]);
            }
            if ((h.flags1 & version_.skipMask) != 0)
                return false;
            auto p = payload(h);
            return p && urlFrame(*p, store_.Slots[row]);
        }
        const ListFrameKind *kind = version_.readsLists ? listFrameKind(h.id) : nullptr;
        if (kind == nullptr || (h.flags1 & version_.skipMask) != 0)
            return false;
        auto p = payload(h);
        return p && (kind->picture ? pictureFrame(*p, *kind) : listFrame(*p, *kind));
    }

    std::optional<Payload> payload(const FrameHeader &h) {
        Payload p;
        p.h = &h;
        if (!transformed(tag_, h))
            return p;
        auto data = undoTransforms(tag_, h, input_.bytes(h.contentOffset, h.size));
        if (!data || data->empty())
            return std::nullopt;
        p.inMemory = true;
        p.data = std::move(*data);
        return p;
    }

    std::vector<uint8_t> content(const Payload &p, uint64_t n) {
        if (p.inMemory)
            return std::vector<uint8_t>(p.data.begin(), p.data.begin() + static_cast<long>(n));
        return input_.bytes(p.h->contentOffset, n);
    }

    void copyTo(const Payload &p, uint64_t offset, File &out) {
        if (p.inMemory)
            TagInput::writeBlocks(p.data.data() + offset, static_cast<size_t>(p.data.size() - offset), out);
        else
            input_.copyTo(p.h->contentOffset + offset, p.h->size - offset, out);
    }

    // A frame the model has no place for stays, brought to version 2.4,
    // unless its flags say it must go when the tag is altered.
    void keep(const FrameHeader &h) {
        if ((h.flags1 & version_.discardMask) != 0)
            return;
        KeptFrame f;
        f.id = h.id;
        f.flags1 = h.flags1;
        f.flags2 = h.flags2;
        // Version 2.4 frames are kept as stored; only the tag-wide
        // unsynchronisation, which the written tag does not have, is undone.
        const bool asStored =
            version_.major == 4 ? !tag_.framesUnsynced || (h.flags2 & Unsynced24) : !transformed(tag_, h);
        if (asStored) {
            // Read straight into place: a large frame (the picture of a
            // version 2.2 tag) is copied once, not once per step. A start
            // that the version rewrites is rewritten first, so the bytes
            // after it land where they stay.
            std::string head;
            uint64_t skip = 0;
            if (version_.rewriteHead != nullptr && h.size >= HeadLength) {
                uint8_t stored[HeadLength];
                input_.read(h.contentOffset, stored, HeadLength);
                if (auto rewritten = version_.rewriteHead(h.id, stored, h.size)) {
                    head = std::move(*rewritten);
                    skip = HeadLength;
                }
            }
            f.content = store_.contentBlock(head.size() + static_cast<size_t>(h.size - skip));
            std::copy(head.begin(), head.end(), f.content.begin());
            input_.read(h.contentOffset + skip, reinterpret_cast<uint8_t *>(f.content.data()) + head.size(),
                        static_cast<size_t>(h.size - skip));
            if (version_.major != 4)
                f.flags2 = 0;
        } else {
            const std::vector<uint8_t> raw = input_.bytes(h.contentOffset, h.size);
            if (version_.major == 4) {
                const std::vector<uint8_t> bytes = undoUnsync(raw.data(), raw.size());
                f.content.assign(bytes.begin(), bytes.end());
            } else if (version_.major == 3 && (h.flags2 & Encrypted23)) {
                auto encrypted = encrypted23As24(h, raw);
                if (!encrypted) {
                    store_.Dropped.push_back(h.id);
                    return;
                }
                f = std::move(*encrypted);
            } else {
                auto data = undoTransforms(tag_, h, raw);
                if (!data) {
                    store_.Dropped.push_back(h.id);
                    return;
                }
                f.content.assign(data->begin(), data->end());
                f.flags2 = 0;
                if (version_.major == 3 && (h.flags2 & Grouped23)) {
                    f.flags2 = Grouped24;
                    f.content.insert(f.content.begin(), static_cast<char>(raw[(h.flags2 & Compressed23) ? 4 : 0]));
                }
            }
        }
        if (version_.convertKept != nullptr) {
            switch (version_.convertKept(f, dateParts_)) {
            case KeptVerdict::Keep:
                break;
            case KeptVerdict::Drop:
                store_.Dropped.push_back(h.id);
                return;
            case KeptVerdict::Absorbed:
                return;
            }
        }
        if (version_.major < 4)
            dropFinalTerminator(f);
        if (f.content.empty()) {
            store_.Dropped.push_back(h.id);
            return;
        }
        if (singleValueId(f.id))
            std::erase_if(store_.Kept, [&](const KeptFrame &k) { return k.id == f.id; });
        store_.Kept.push_back(std::move(f));
    }

    // The whole content, where it lies: a text value goes from the read
    // buffer into its slot in one copy.
    const uint8_t *whole(const Payload &p) {
        if (p.inMemory)
            return p.data.data();
        return input_.view(p.h->contentOffset, static_cast<size_t>(p.h->size), scratch_);
    }

    bool textFrame(const Payload &p, std::string &slot) {
        const uint8_t *bytes = whole(p);
        if (bytes[0] != 0) {
            slot.clear();
            return false;
        }
        slot.assign(reinterpret_cast<const char *>(bytes) + 1, static_cast<size_t>(p.size() - 1));
        return true;
    }

    bool urlFrame(const Payload &p, std::string &slot) {
        slot.assign(reinterpret_cast<const char *>(whole(p)), static_cast<size_t>(p.size()));
        return true;
    }

    bool listFrame(const Payload &p, const ListFrameKind &kind) {
        const auto bytes = content(p, p.size());
        ByteCursor c(bytes.data(), bytes.size());
        if (*c.byte() != 0)
            return false; // only encoding 0 is read
        int32_t &count = kind.count(store_);
        if (count >= stringarray::Capacity)
            return false; // entries beyond 100 are dropped
        if (!kind.parse(c, store_, count + 1))
            return false; // too short for its fixed fields, or a description without NUL
        ++count;
        return true;
    }

    // The fixed fields are read from the start of the frame; the image bytes
    // go straight from the MP3 file into the picture file.
    bool pictureFrame(const Payload &p, const ListFrameKind &kind) {
        PictureEntries &list = store_.PictureList;
        const uint64_t size = p.size();
        // MIME type and description are short: a small prefix holds them.
        uint64_t prefix = std::min<uint64_t>(size, 1024);
        for (;;) {
            const auto bytes = content(p, prefix);
            ByteCursor c(bytes.data(), bytes.size());
            if (*c.byte() != 0)
                return false;
            if (list.Count >= stringarray::Capacity)
                return false;
            const int n = list.Count + 1;
            if (!kind.parse(c, store_, n)) {
                if (prefix == size)
                    return false; // a field without its NUL: the frame is skipped
                prefix = std::min<uint64_t>(size, prefix * 8);
                continue;
            }
            const uint64_t dataStart = c.offset();
            const std::string path = pictureFolder_ + pictureFileName(n, list.Mime[n]);
            writePictureFile(pictureFolder_, path, [&](File &out) { copyTo(p, dataStart, out); });
            list.PictureFile[n] = path;
            list.Count = n;
            return true;
        }
    }

    TagInput &input_;
    const TagFacts &tag_;
    const VersionDescription &version_;
    const RowIndex &rows_;
    std::string pictureFolder_;
    FrameStore &store_;
    DateParts dateParts_;
    std::vector<uint8_t> scratch_; // a frame's content that the read buffer does not hold
};

struct WalkEnd {
    uint64_t offset = 0; // where the frames end
    bool clean = false;  // ended at the padding or exactly at the limit, every ID valid
    bool cutOff = false; // ended at a frame of a valid ID that reaches past the limit
};

// Walks the frame headers from `pos`; `onFrame` sees every whole frame.
template <class OnFrame>
WalkEnd walkFrames(TagInput &input, uint64_t pos, const TagFacts &tag, OnFrame &&onFrame, bool probe = false) {
    const VersionDescription &v = *tag.version;
    const uint64_t limit = input.limit();
    uint8_t head[10];
    WalkEnd end;
    bool idsValid = true;
    while (pos <= limit && limit - pos >= v.headerSize) {
        if (probe)
            input.peek(pos, head, v.headerSize);
        else
            input.read(pos, head, v.headerSize);
        if (head[0] == 0) {
            end.offset = pos;
            end.clean = idsValid;
            return end;
        }
        FrameHeader h;
        h.id.assign(reinterpret_cast<const char *>(head), v.idLength);
        h.size = tag.frameSize(head + v.idLength);
        h.contentOffset = pos + v.headerSize;
        if (v.headerSize == 10) {
            h.flags1 = head[8];
            h.flags2 = head[9];
        }
        idsValid = idsValid && validFrameId(h.id);
        // A frame reaching past the area ends the walk; what was read stays.
        if (h.size > limit - h.contentOffset) {
            end.offset = pos;
            end.cutOff = validFrameId(h.id);
            return end;
        }
        onFrame(h);
        pos = h.contentOffset + h.size;
    }
    end.offset = pos;
    end.clean = idsValid && pos == limit;
    return end;
}

} // namespace

const VersionDescription *versionFor(const uint8_t *header) {
    switch (header[3]) {
    case 4:
        return &Version24;
    case 3:
        return &Version23;
    case 2:
        return header[5] == 0 ? &Version22 : nullptr; // version 2.2 flags mean compression nobody defined
    default:
        return nullptr;
    }
}

uint32_t readTag(File &file, uint64_t fileSize, const uint8_t *header, std::vector<uint8_t> fileStart,
                 const std::string &pictureFolder, FrameStore *store) {
    constexpr uint8_t Unsynced = 0x80, Extended = 0x40, Footer = 0x10;
    const uint64_t room = fileSize > 10 ? fileSize - 10 : 0;
    const uint64_t declared = DecodeSyncsafe(header[6], header[7], header[8], header[9]);
    const uint8_t flags = header[5];
    TagFacts tag;
    tag.version = versionFor(header);
    const uint64_t area = declared + ((header[3] == 4 && (flags & Footer)) ? 10 : 0);
    if (tag.version == nullptr) {
        // Not read, but replaced whole on a write, unless the header claims
        // more than the file holds: then only the header goes.
        return static_cast<uint32_t>(area <= room ? area : 0);
    }
    const bool oversize = area > room;
    if (store == nullptr && !oversize) {
        return static_cast<uint32_t>(area);
    }

    const int major = tag.version->major;
    const uint64_t rawLimit = 10 + std::min(declared, room);
    const bool wholeUnsynced = major == 3 && (flags & Unsynced);
    tag.framesUnsynced = major == 4 && (flags & Unsynced);
    tag.frameSize = tag.version->frameSize;

    std::vector<uint8_t> raw; // the version 2.3 tag as stored, when unsynchronised as a whole
    std::optional<TagInput> input;
    if (wholeUnsynced) {
        raw.resize(static_cast<size_t>(rawLimit - 10));
        file.seek(10);
        file.readExact(raw.data(), raw.size());
        input.emplace(TagInput::whole(file, 10, undoUnsync(raw.data(), raw.size())));
    } else {
        input.emplace(file, rawLimit, std::move(fileStart));
    }

    uint64_t start = 10;
    if (major >= 3 && (flags & Extended) && input->limit() >= 14) {
        uint8_t size[4];
        input->read(10, size, 4);
        // Version 2.3 counts the size bytes apart (6 or 10 follow), version
        // 2.4 within (6 or more). Some writers set the flag without writing
        // the header; a size that cannot be one means the frames start here.
        const uint64_t extended = major == 3 ? 4 + plainSize(size) : syncsafeSize(size);
        const bool sane = (major == 3 ? (extended == 10 || extended == 14)
                                      : (extended >= 6 && (size[0] | size[1] | size[2] | size[3]) < 0x80)) &&
                          extended <= input->limit() - 10;
        if (sane)
            start = 10 + extended;
    }

    if (major == 4) {
        // Some writers put plain numbers where syncsafe sizes belong; their
        // frames only line up when read that way.
        auto ignore = [](const FrameHeader &) {};
        if (!walkFrames(*input, start, tag, ignore, true).clean) {
            TagFacts plain = tag;
            plain.frameSize = plainSize;
            if (walkFrames(*input, start, plain, ignore, true).clean)
                tag.frameSize = plainSize;
        }
    }

    WalkEnd end;
    if (store != nullptr) {
        FrameReader reader(*input, tag, pictureFolder, *store);
        end = walkFrames(*input, start, tag, [&](const FrameHeader &h) { reader.frame(h); });
        reader.finish();
    } else {
        end = walkFrames(*input, start, tag, [](const FrameHeader &) {});
    }

    if (!oversize) {
        return static_cast<uint32_t>(area);
    }
    // The header claims more than the file holds: the tag ends where its
    // frames and their zero padding end, or at the end of the file, where
    // its last frame is cut off.
    if (end.cutOff) {
        return static_cast<uint32_t>(fileSize - 10);
    }
    uint64_t at =
        wholeUnsynced ? 10 + unsyncedLength(raw.data(), raw.size(), static_cast<size_t>(end.offset - 10)) : end.offset;
    std::vector<uint8_t> block(64 * 1024);
    file.seek(at);
    while (at < fileSize) {
        const size_t n =
            file.readSome(block.data(), static_cast<size_t>(std::min<uint64_t>(block.size(), fileSize - at)));
        if (n == 0)
            break;
        const auto nonZero =
            std::find_if(block.begin(), block.begin() + static_cast<long>(n), [](uint8_t b) { return b != 0; });
        at += static_cast<uint64_t>(nonZero - block.begin());
        if (nonZero != block.begin() + static_cast<long>(n))
            break;
    }
    return static_cast<uint32_t>(std::min(at, fileSize) - 10);
}

// A fresh file in place of an old one of the same name: never follows a
// link planted there, and spares the file system the flush it does when a
// file is truncated and rewritten. The folder is made only when it is
// missing, so a read of a picture costs no look at the folders above it.
File createPictureFile(const std::string &pictureFolder, const std::string &path) {
    try {
        removeFile(path); // the picture of the same name from the file read before
    } catch (const InOutError &) {
        if (fileExists(path))
            throw;
    }
    const std::string folder = pictureFolder.empty() ? std::string(".") : pictureFolder;
    try {
        return File(path, File::Mode::CreateExclusive);
    } catch (const InOutError &) {
        if (folderExists(folder))
            throw;
    }
    makeFolders(folder);
    return File(path, File::Mode::CreateExclusive);
}

void writePictureFile(const std::string &pictureFolder, const std::string &path,
                      const std::function<void(File &)> &write) {
    File out = createPictureFile(pictureFolder, path);
    try {
        write(out);
        out.close();
    } catch (const InOutError &) {
        out = File();
        try {
            removeFile(path);
        } catch (const InOutError &) {
            // The first failure is the one to report.
        }
        throw;
    }
}

std::string pictureFileName(int position, const std::string &mime) {
    std::string name = mime;
    const size_t slash = name.find('/');
    if (slash != std::string::npos)
        name[slash] = '.';
    if (name.find("jpeg") != std::string::npos && name.size() >= 5)
        name.replace(name.size() - 5, 5, "jpg");
    else if (!name.empty())
        name.pop_back();
    // The MIME text comes from the file: keep only characters that cannot
    // leave the picture folder or mean anything to the shell, and few enough
    // of them for any file system's name limit.
    for (char &ch : name) {
        const bool plain = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                           ch == '.' || ch == '_' || ch == '+' || ch == '-';
        if (!plain)
            ch = '_';
    }
    constexpr size_t MaxName = 100;
    if (name.size() > MaxName)
        name.erase(0, name.size() - MaxName); // the end holds the file type
    return std::to_string(position) + name;
}

DateValue firstDateValue(const std::string &content) {
    DateValue v;
    v.present = true;
    if (content.empty())
        return v;
    const uint8_t encoding = static_cast<uint8_t>(content[0]);
    std::string value;
    if (encoding == 1 || encoding == 2) {
        size_t i = 1;
        for (; i + 1 < content.size(); i += 2)
            if (content[i] == 0 && content[i + 1] == 0)
                break;
        value = content.substr(1, i - 1);
        bool bigEndian = encoding == 2;
        size_t from = 0;
        if (value.size() >= 2 && static_cast<uint8_t>(value[0]) == 0xFE && static_cast<uint8_t>(value[1]) == 0xFF) {
            bigEndian = true;
            from = 2;
        } else if (value.size() >= 2 && static_cast<uint8_t>(value[0]) == 0xFF &&
                   static_cast<uint8_t>(value[1]) == 0xFE) {
            from = 2;
        }
        bool ascii = true;
        for (size_t k = from; k + 1 < value.size(); k += 2) {
            const uint8_t hi = static_cast<uint8_t>(bigEndian ? value[k] : value[k + 1]);
            const uint8_t lo = static_cast<uint8_t>(bigEndian ? value[k + 1] : value[k]);
            if (hi != 0 || lo >= 0x80)
                ascii = false;
            else
                v.plain += static_cast<char>(lo);
        }
        if (!ascii)
            v.plain.clear();
    } else {
        const size_t nul = content.find('\0', 1);
        value = content.substr(1, nul == std::string::npos ? std::string::npos : nul - 1);
        v.plain = value;
        for (char c : value)
            if (static_cast<uint8_t>(c) >= 0x80 && encoding == 3)
                v.plain.clear();
    }
    v.stored = content.substr(0, 1) + value;
    return v;
}

void finishDate(const DateParts &date, std::vector<KeptFrame> &kept) {
    if (!date.year.present || date.year.stored.size() <= 1)
        return;
    const auto digits = [](const std::string &s, size_t n) {
        return s.size() == n && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    std::string content;
    if (digits(date.year.plain, 4)) {
        // TYER yyyy, TDAT DDMM and TIME HHMM as one time stamp yyyy-MM-ddTHH:mm.
        std::string stamp = date.year.plain;
        if (digits(date.dayMonth.plain, 4)) {
            stamp += "-" + date.dayMonth.plain.substr(2, 2) + "-" + date.dayMonth.plain.substr(0, 2);
            if (digits(date.time.plain, 4))
                stamp += "T" + date.time.plain.substr(0, 2) + ":" + date.time.plain.substr(2, 2);
        }
        content = std::string(1, '\0') + stamp;
    } else {
        content = date.year.stored; // whatever the year holds survives as it is
    }
    std::erase_if(kept, [](const KeptFrame &k) { return k.id == "TDRC"; });
    kept.push_back(KeptFrame{"TDRC", 0, 0, content});
}

} // namespace tagvane
