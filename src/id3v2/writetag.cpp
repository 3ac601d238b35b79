// The version 2.4 tag writer: frames, the in-place tag area, and the growing
// path through a new file that replaces the MP3 file in one rename.
#include <algorithm>
#include <cstring>
#include <vector>

#include "id3v2/framemap.h"
#include "id3v2/listframes.h"
#include "id3v2/writer.h"
#include "platform/File.h"
#include "platform/fileio.h"
#include "platform/journal.h"

namespace tagvane {

namespace {

constexpr size_t ZeroBlock = 1024;

// A tag that must grow gets at least this much zero padding, so that the next
// small edits fit in place, and its area (header included) is rounded up to a
// whole number of GrowAlign bytes.
constexpr uint64_t GrowPadding = 4096;
constexpr uint64_t GrowAlign = 4096;

// The bytes before the audio of a grown tag whose frames need `needed` bytes.
uint64_t grownTagArea(uint64_t needed) {
    return (needed + 10 + GrowPadding + GrowAlign - 1) / GrowAlign * GrowAlign;
}

// Where the frames go: counted, collected in memory, or written to a file.
class Sink {
public:
    virtual ~Sink() = default;
    virtual void bytes(const uint8_t *data, size_t n) = 0;
    // The whole content of a picture file, whose size was taken before.
    virtual void file(const std::string &path, uint64_t size) {
        File in(path, File::Mode::Read);
        readBlocks(in, size, [this](const uint8_t *data, size_t n) { bytes(data, n); });
        in.close();
    }
    virtual void zeros(uint64_t n) {
        static const uint8_t none[ZeroBlock] = {};
        for (; n > 0;) {
            const size_t piece = static_cast<size_t>(std::min<uint64_t>(n, sizeof none));
            bytes(none, piece);
            n -= piece;
        }
    }
    void text(const std::string &s) { bytes(reinterpret_cast<const uint8_t *>(s.data()), s.size()); }
};

class CountingSink : public Sink {
public:
    uint64_t total = 0;
    void bytes(const uint8_t *, size_t n) override { total += n; }
    void file(const std::string &, uint64_t size) override { total += size; }
    void zeros(uint64_t n) override { total += n; }
};

class MemorySink : public Sink {
public:
    std::vector<uint8_t> data;
    void bytes(const uint8_t *p, size_t n) override { data.insert(data.end(), p, p + n); }
    void zeros(uint64_t n) override { data.resize(data.size() + static_cast<size_t>(n), 0); }
};

// Writes through a buffer of large writes. The first `holdBack` bytes are kept
// aside instead, for the caller to write last.
class FileSink : public Sink {
public:
    explicit FileSink(File &out, size_t holdBack = 0) : out_(out), holdBack_(holdBack) { buffer_.reserve(Buffer); }
    void bytes(const uint8_t *p, size_t n) override {
        while (n > 0 && held.size() < holdBack_) {
            held.push_back(*p++);
            --n;
        }
        if (buffer_.size() + n > Buffer)
            flush();
        if (n >= Buffer) {
            out_.write(p, n);
            return;
        }
        buffer_.insert(buffer_.end(), p, p + n);
    }
    void flush() {
        if (!buffer_.empty())
            out_.write(buffer_.data(), buffer_.size());
        buffer_.clear();
    }
    std::vector<uint8_t> held;

private:
    static constexpr size_t Buffer = 1024 * 1024;
    File &out_;
    size_t holdBack_;
    std::vector<uint8_t> buffer_;
};

void tagHeader(Sink &out, uint32_t tagSize) {
    const auto size = EncodeSyncsafe(tagSize);
    const uint8_t header[10] = {'I', 'D', '3', 0x04, 0x00, 0x00, size[0], size[1], size[2], size[3]};
    out.bytes(header, sizeof header);
}

void frameHeader(Sink &out, const char *id, uint64_t size, uint8_t flags1 = 0, uint8_t flags2 = 0) {
    const auto s = EncodeSyncsafe(static_cast<uint32_t>(size));
    const uint8_t header[10] = {static_cast<uint8_t>(id[0]),
                                static_cast<uint8_t>(id[1]),
                                static_cast<uint8_t>(id[2]),
                                static_cast<uint8_t>(id[3]),
                                s[0],
                                s[1],
                                s[2],
                                s[3],
                                flags1,
                                flags2};
    out.bytes(header, sizeof header);
}

// A whole frame whose content is assembled in memory.
void frame(Sink &out, const char *id, const std::string &content) {
    frameHeader(out, id, content.size());
    out.text(content);
}

const std::string Zero(1, '\0');

void keptFrame(Sink &out, const KeptFrame &kept) {
    frameHeader(out, kept.id.c_str(), kept.content.size(), kept.flags1, kept.flags2);
    out.text(kept.content);
}

// Whether an ID is one of the model's single values in version 2.4.
bool modelId(const std::string &id) {
    for (const auto &row : FrameMap)
        if (id == row.v24)
            return true;
    return false;
}

// Every frame of the store, in the writer's order. Counting and writing both
// run through here, so the size computed is the size written.
void emitFrames(const FrameStore &s, const std::vector<uint64_t> &pictureSizes, Sink &out) {
    for (size_t i = 0; i < FrameMapSize; ++i) {
        const std::string &value = s.Slots[i];
        if (!value.empty()) {
            frame(out, FrameMap[i].v24, FrameMap[i].kind == FrameKind::Text ? Zero + value : value);
            continue;
        }
        // A kept frame of a model ID stands where the model's frame would,
        // so that writing a tag again gives the same bytes. A value the user
        // typed replaces it (the branch above).
        for (const KeptFrame &kept : s.Kept)
            if (kept.id == FrameMap[i].v24)
                keptFrame(out, kept);
    }
    // Kept frames of a list's kind follow the list's entries, where the model's
    // own entries of that kind would stand once the file is read again.
    for (const ListFrameKind &kind : ListFrames) {
        for (int i = 1; i <= kind.countIn(s); ++i) {
            const std::string content = kind.render(s, i);
            if (!kind.picture) {
                frame(out, kind.id, content);
                continue;
            }
            const uint64_t size = pictureSizes[static_cast<size_t>(i - 1)];
            frameHeader(out, kind.id, content.size() + size);
            out.text(content);
            out.file(s.PictureList.PictureFile[i], size);
        }
        for (const KeptFrame &kept : s.Kept)
            if (kept.id == kind.id)
                keptFrame(out, kept);
    }
    // Then the rest of what the model could not show.
    for (const KeptFrame &kept : s.Kept)
        if (!modelId(kept.id) && listFrameKind(kept.id) == nullptr)
            keptFrame(out, kept);
}

// Opens every picture file once for its size, before the MP3 file is touched.
std::vector<uint64_t> pictureSizes(const FrameStore &s) {
    std::vector<uint64_t> sizes;
    for (int i = 1; i <= s.PictureList.Count; ++i) {
        File f(s.PictureList.PictureFile[i], File::Mode::Read);
        sizes.push_back(f.size());
        f.close();
    }
    return sizes;
}

[[noreturn]] void refuseSize(const std::string &path) {
    throw InOutError("Cannot write file \"" + path + "\": The tag would be 268435456 bytes or more");
}

// Writes header, frames and zero padding over the first tagSize + 10 bytes.
// The old bytes of that area go to the journal first, so a kill or a power
// cut part way is rolled back at the next start, and a failure at once.
// Below SingleWriteLimit the area is one write. Above, the first frame ID is
// zeroed first, so that until the last write the file reads as an empty tag.
void writeInPlace(const std::string &path, uint32_t tagSize, const FrameStore *store,
                  const std::vector<uint64_t> &sizes, uint64_t needed) {
    const uint64_t area = uint64_t{tagSize} + 10;
    File f(path, File::Mode::ReadWrite);
    const uint64_t newSize = std::max(f.size(), area);
    if (area < SingleWriteLimit) {
        MemorySink m;
        m.data.reserve(static_cast<size_t>(area));
        tagHeader(m, tagSize);
        if (store != nullptr)
            emitFrames(*store, sizes, m);
        m.zeros(area - 10 - needed);
        journal::Undo undo(f, path, 0, area, newSize, m.data.data(), m.data.size());
        f.seek(0);
        f.write(m.data.data(), m.data.size());
        undo.commit();
    } else {
        journal::Undo undo(f, path, 0, area, newSize);
        constexpr size_t head = 14; // the tag header and the first frame ID
        const uint8_t none[4] = {};
        f.seek(10);
        f.write(none, sizeof none);
        f.seek(head);
        FileSink sink(f, head);
        tagHeader(sink, tagSize);
        if (store != nullptr)
            emitFrames(*store, sizes, sink);
        sink.zeros(area - 10 - needed);
        sink.flush();
        f.seek(0);
        f.write(sink.held.data(), sink.held.size());
        undo.commit();
    }
    f.close();
}

// Copies the whole new content, built in `temp`, into the file itself, so
// every other name of the file (a hard link) and everything that belongs to
// the file (owner, attributes) stays. The content gets a name first and the
// journal says what is copied where, so a copy cut short is finished at the
// next start. The space is reserved first: a full disk stops the write
// before the file is touched.
void copyIntoSameFile(File &temp, const std::string &prefix, const std::string &target, const FileStatus &status,
                      uint64_t newSize, bool &copying) {
    File out(target, File::Mode::ReadWrite);
    const FileStatus now = out.status();
    if (now.device != status.device || now.inode != status.inode)
        throw InOutError("\"" + target + "\" was changed by another program; open it again");
    out.reserve(newSize);
    bool noted = false;
    temp.nameUnique(prefix, [&](const std::string &name) {
        journal::noteRedo(target, status, name, temp.status(), newSize);
        noted = true;
    });
    if (!noted) // named from the start
        journal::noteRedo(target, status, temp.path(), temp.status(), newSize);
    // From here the file is mixed until the copy ends; should it not, the
    // journal and the named copy stay for the next start to finish it.
    copying = journal::active();
    out.copyFrom(temp, 0, newSize, CopyBlock);
    out.truncate(newSize);
    out.sync();
    out.close();
    removeFile(temp.path());
    copying = false;
    journal::clear();
}

// Builds the grown file beside the MP3 file and renames it over it: the new
// tag, whose declared size reaches up to the audio, with room to spare, then
// everything after the old tag. The MP3 file itself is never written.
void writeGrowing(const std::string &fileName, bool tagPresent, uint32_t oldTagSize, const FrameStore &store,
                  const std::vector<uint64_t> &sizes, uint64_t needed) {
    const std::string target = realPath(fileName); // a link stays a link; its target is replaced
    const FileStatus status = fileStatus(target);
    const uint64_t blanked = tagPresent ? uint64_t{oldTagSize} + 10 : 0; // old header and tag area
    const uint64_t total = grownTagArea(needed);                         // bytes before the audio
    if (total - 10 >= MaxTagSize)
        refuseSize(fileName);

    File source(target, File::Mode::Read);
    const uint64_t sourceSize = source.size();
    const std::string prefix = target.size() >= 3 ? target.substr(0, target.size() - 3) + "tmp" : target + ".tmp";
    // Unnamed until it is whole: a write killed on the way leaves nothing.
    File temp = File::createUnnamed(folderOf(target), prefix);
    if (!temp.path().empty())
        journal::noteTemporary(temp.path(), temp.status()); // named from the start where the system must
    std::string tempName;
    bool copying = false;
    try {
        FileSink sink(temp);
        tagHeader(sink, static_cast<uint32_t>(total - 10));
        emitFrames(store, sizes, sink);
        sink.zeros(total - 10 - needed);
        // Then the audio: everything after the old tag area.
        sink.flush();
        if (sourceSize > blanked)
            temp.copyFrom(source, blanked, sourceSize - blanked, CopyBlock);
        const uint64_t newSize = total + (sourceSize > blanked ? sourceSize - blanked : 0);
        // A file with more names than this one is written where it stands,
        // so the other names see the new tag; so is a file whose owner or
        // attributes a new file could not be given.
        bool sameFile = status.links > 1;
        if (!sameFile) {
            // The owner first: a change of owner clears the set-user and
            // set-group bits, which the permissions then put back.
            sameFile = !temp.setOwner(status.uid, status.gid);
        }
        if (!sameFile) {
            temp.setPermissions(status.mode);
            try {
                temp.copyAttributesFrom(source);
            } catch (const InOutError &) {
                sameFile = true; // an attribute this new file cannot hold: the old file keeps it
            }
        }
        temp.sync();
        source.close();
        if (sameFile) {
            copyIntoSameFile(temp, prefix, target, status, newSize, copying);
            temp.close();
            return;
        }
        // Named only for the rename that follows at once; the journal knows
        // the name, so should the process die in between, the next start
        // removes it.
        temp.nameUnique(prefix, [&](const std::string &name) { journal::noteTemporary(name, temp.status()); });
        tempName = temp.path();
        renameReplace(tempName, target);
        tempName.clear();
        temp.close();
        journal::clear();
    } catch (...) {
        if (copying)
            throw; // the next start finishes the copy
        if (tempName.empty() && temp.isOpen())
            tempName = temp.path(); // a named file where the system has no unnamed ones
        temp = File();
        try {
            if (!tempName.empty())
                removeFile(tempName);
            journal::clear();
        } catch (const InOutError &) {
            // The first failure is the one to report.
        }
        throw;
    }
    syncFolder(folderOf(target));
}

// The bytes of all frames the store gives, frame headers included, counted
// by the same walk that writes them.
uint64_t ComputeNeededSize(const FrameStore &store, const std::vector<uint64_t> &pictureSizes) {
    CountingSink count;
    emitFrames(store, pictureSizes, count);
    return count.total;
}

} // namespace

bool writeTag24(const FrameStore &store, bool tagPresent, uint32_t oldTagSize, const std::string &fileName) {
    const std::vector<uint64_t> sizes = pictureSizes(store);
    const uint64_t needed = ComputeNeededSize(store, sizes);
    if (!tagPresent || oldTagSize < needed) {
        if (needed >= MaxTagSize)
            refuseSize(fileName);
        writeGrowing(fileName, tagPresent, oldTagSize, store, sizes, needed);
        return false;
    }
    if (oldTagSize >= MaxTagSize)
        refuseSize(fileName);
    writeInPlace(fileName, oldTagSize, &store, sizes, needed);
    return true;
}

void killTag24(bool tagPresent, uint32_t oldTagSize, const std::string &fileName) {
    if (!tagPresent)
        return;
    if (oldTagSize >= MaxTagSize)
        refuseSize(fileName);
    writeInPlace(fileName, oldTagSize, nullptr, {}, 0);
}

} // namespace tagvane
