/*
 * Reads and writes one file's ID3v2 tag through the ID3v24 model, moving values between the
 * model's fields and two FrameStores by way of the FrameMap member table. ReadTag records the
 * file's device, inode, size, modification time and header in lastRead_, fills readStore_ and
 * swaps its slots and entry lists into the model. WriteTag copies the model into writeStore_ and
 * hands it to writeTag24. Before a write or kill, checkUnchanged reopens the file and throws when
 * that state differs, so ReadTag must come first on the same FileName. Kept frames travel only
 * with the file they were read from, tracked by keptFrom_.
 */
#include "id3v2/Idtag24.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "id3v2/framemap.h"
#include "id3v2/framestore.h"
#include "id3v2/reader.h"
#include "id3v2/writer.h"
#include "platform/File.h"

namespace tagvane {

// Worked example: bytes 00 00 02 01 give (2 << 7) + 1 = 257. Because nothing is masked, a byte
// above 0x7F spills into the next 7-bit group.
uint32_t DecodeSyncsafe(uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4) {
    return (uint32_t{b1} << 21) + (uint32_t{b2} << 14) + (uint32_t{b3} << 7) + uint32_t{b4};
}

// Each byte keeps 7 bits and bits from 28 up are dropped, so only n below 2^28 round-trips; 257
// gives {0, 0, 2, 1}.
std::array<uint8_t, 4> EncodeSyncsafe(uint32_t n) {
    return {static_cast<uint8_t>((n >> 21) & 0x7F), static_cast<uint8_t>((n >> 14) & 0x7F),
            static_cast<uint8_t>((n >> 7) & 0x7F), static_cast<uint8_t>(n & 0x7F)};
}

namespace {

// The index is the APIC type byte, and both lookups below go by position, so the order must not
// change.
constexpr const char *PictureTypes[] = {
    "Other",
    "32x32 pixels 'file icon' (PNG only)",
    "Other file icon",
    "Cover (front)",
    "Cover (back)",
    "Leaflet page",
    "Media (e.g. label side of CD)",
    "Lead artist/lead performer/soloist",
    "Artist/performer",
    "Conductor",
    "Band/Orchestra",
    "Composer",
    "Lyricist/text writer",
    "Recording Location",
    "During recording",
    "During performance",
    "Movie/video screen capture",
    "A bright coloured fish",
    "Illustration",
    "Band/artist logotype",
    "Publisher/Studio logotype",
};
static_assert(std::size(PictureTypes) == 21);

// Moves the entries after `position` down by one, all columns together.
template <class List> void deleteEntry(List &list, int position) {
    // Positions are 1-based, so an empty list or a position outside 1..Count changes nothing. With
    // Count 3, deleting 2 moves entry 3 into slot 2 and sets Count to 2; the old slot 3 keeps its
    // text but lies beyond Count.
    if (list.Count <= 0 || position < 1 || position > list.Count)
        return;
    for (int i = position; i < list.Count; ++i)
        for (auto column : List::Columns)
            (list.*column)[i] = (list.*column)[i + 1];
    --list.Count;
}

// Stores the values at `position`, column by column, and counts the entry in.
template <class List, class... Values> void setEntry(List &list, int position, const Values &...values) {
    // The comma fold runs left to right, so each value lands in the column at the same index. A
    // position outside 1..100 throws std::out_of_range from stringarray. A position past Count
    // raises Count to it, and any unwritten slots in between read as empty text.
    static_assert(sizeof...(Values) == List::Columns.size(), "one value per column");
    size_t column = 0;
    (((list.*List::Columns[column++])[position] = values), ...);
    if (position > list.Count)
        list.Count = position;
}

} // namespace

// Codes 21 and above give empty text.
std::string PictureTypeName(uint8_t code) {
    return code < std::size(PictureTypes) ? PictureTypes[code] : "";
}

// An unknown name gives 0, the same code as "Other".
uint8_t PictureTypeCode(const std::string &name) {
    for (size_t i = 0; i < std::size(PictureTypes); ++i)
        if (name == PictureTypes[i])
            return static_cast<uint8_t>(i);
    return 0;
}

// readStore_ is swapped with the model on every full read; writeStore_ is refilled on every write.
ID3v24::ID3v24() : readStore_(std::make_unique<FrameStore>()), writeStore_(std::make_unique<FrameStore>()) {}
ID3v24::~ID3v24() = default;

void ID3v24::ReadTag(const std::string &PictureFolder, bool HeaderOnly) {
    pictureFolder_ = PictureFolder;
    // Read only, so that files the user may not change can still be viewed.
    File file(FileName, File::Mode::Read);
    // The header, and for a full read what follows it, in one read. A file
    // too short for a tag header (an empty file, a cut-off download) has no
    // tag; it can still be given one.
    std::vector<uint8_t> start(HeaderOnly ? 10 : FirstRead);
    // readSome may return fewer bytes than asked for, and the resize keeps only the bytes actually
    // read, so readTag never sees padding.
    start.resize(file.readSome(start.data(), start.size()));
    uint8_t header[10] = {};
    const bool headerRead = start.size() >= sizeof header;
    std::copy_n(start.begin(), std::min(start.size(), sizeof header), header);
    // The state is taken from the opened file before the tag is parsed; checkUnchanged later
    // compares against exactly this moment.
    lastRead_ = stateOf(FileName, file, header);
    oldTagSize_ = 0;
    // A header-only read of the same file keeps the kept frames; any other read drops them.
    if (!HeaderOnly || FileName != keptFrom_)
        ClearKeptFrames(); // nothing is carried into another file
    // Only a full read empties the fields and lists, so a header-only read leaves the model's
    // values as they are.
    if (!HeaderOnly) {
        ClearTag();
        CommentList.Count = LyricsList.Count = UserTextList.Count = 0;
        UserUrlList.Count = TermsList.Count = PictureList.Count = 0;
    }
    if (headerRead && std::memcmp(header, "ID3", 3) == 0) {
        Id3v2present = true;
        // When the version is not recognised, or the read is header-only, a null store is passed,
        // and only oldTagSize_ and the presence flag are set.
        const VersionDescription *version = versionFor(header);
        const bool readFrames = version != nullptr && !HeaderOnly;
        if (readFrames)
            readStore_->clear();
        oldTagSize_ = readTag(file, lastRead_.size, header, std::move(start), pictureFolder_,
                              readFrames ? readStore_.get() : nullptr);
        if (version != nullptr)
            Version = version->name;
        if (readFrames) {
            keptFrom_ = FileName;
            // Handed over, not copied: the store's values are not looked at
            // again, and the next read empties it first.
            for (size_t i = 0; i < FrameMapSize; ++i)
                (this->*FrameMap[i].member).swap(readStore_->Slots[i]);
            // Swapping the EntryLists bases leaves the model's previous lists in readStore_.
            std::swap(static_cast<EntryLists &>(*this), static_cast<EntryLists &>(*readStore_));
        }
    } else {
        Id3v2present = false;
    }
    file.close();
}

// header must point to at least 10 bytes.
ID3v24::ReadState ID3v24::stateOf(const std::string &name, const File &file, const uint8_t *header) {
    const FileStatus &status = file.openedStatus();
    ReadState state{name, status.device, status.inode, status.size, status.modifiedNs, {}};
    std::copy(header, header + state.header.size(), state.header.begin());
    return state;
}

ID3v24::ReadState ID3v24::currentState() const {
    // Zero-filled, so a file shorter than 10 bytes still gives a comparable header.
    uint8_t header[10] = {};
    File file(FileName, File::Mode::Read);
    file.readSome(header, sizeof header);
    ReadState state = stateOf(FileName, file, header);
    file.close();
    return state;
}

void ID3v24::checkUnchanged() const {
    if (lastRead_.file != FileName)
        return; // nothing read of this file, so nothing to compare (a caller that skipped the read)
    // Device, inode, size, modification time and the 10 header bytes must all match; any
    // difference throws InOutError.
    if (currentState() != lastRead_)
        throw InOutError("\"" + FileName + "\" was changed by another program; open it again");
}

void ID3v24::WriteTag() {
    checkUnchanged();
    // The model is copied, not swapped, so it keeps its values after the write.
    FrameStore &store = *writeStore_;
    for (size_t i = 0; i < FrameMapSize; ++i)
        store.Slots[i] = this->*FrameMap[i].member;
    static_cast<EntryLists &>(store) = *this;
    // Kept frames from another file are never written here.
    store.Kept = FileName == keptFrom_ ? readStore_->Kept : std::vector<KeptFrame>();
    // A tag written in place keeps its size, so the file stays one a next
    // write fits; a grown one must be read again first.
    if (writeTag24(store, Id3v2present, oldTagSize_, FileName))
        lastRead_ = currentState();
}

int ID3v24::KeptFrameCount() const {
    return static_cast<int>(readStore_->Kept.size());
}

const std::vector<KeptFrame> &ID3v24::KeptFrames() const {
    return readStore_->Kept;
}

void ID3v24::SetKeptFrames(std::vector<KeptFrame> frames) {
    readStore_->Kept = std::move(frames);
    keptFrom_ = FileName;
}

const std::vector<std::string> &ID3v24::DroppedFrames() const {
    return readStore_->Dropped;
}

void ID3v24::ClearKeptFrames() {
    readStore_->clearKept();
    keptFrom_.clear();
}

// lastRead_ is refreshed so that a later write of the same file passes checkUnchanged.
void ID3v24::KillTag() {
    checkUnchanged();
    killTag24(Id3v2present, oldTagSize_, FileName);
    lastRead_ = currentState();
}

// Entry lists are left alone here; ReadTag zeroes their counts on its own.
void ID3v24::ClearTag() {
    for (size_t i = 0; i < FrameMapSize; ++i) {
        (this->*FrameMap[i].member).clear();
        readStore_->Slots[i].clear();
    }
}

void ID3v24::SetComment(const std::string &Description, const std::string &Language, const std::string &Text,
                        int position) {
    setEntry(CommentList, position, Description, Language, Text);
}

void ID3v24::SetLyric(const std::string &Description, const std::string &Language, const std::string &Text,
                      int position) {
    setEntry(LyricsList, position, Description, Language, Text);
}

void ID3v24::SetUserText(const std::string &Description, const std::string &Value, int position) {
    setEntry(UserTextList, position, Description, Value);
}

void ID3v24::SetUserUrl(const std::string &Description, const std::string &Url, int position) {
    setEntry(UserUrlList, position, Description, Url);
}

void ID3v24::SetTerms(const std::string &Language, const std::string &Text, int position) {
    setEntry(TermsList, position, Language, Text);
}

void ID3v24::SetPicture(const std::string &Description, const std::string &PictureType, const std::string &Mime,
                        const std::string &PictureFile, int position) {
    setEntry(PictureList, position, Description, PictureType, Mime, PictureFile);
}

void ID3v24::DeleteComment(int position) {
    deleteEntry(CommentList, position);
}

void ID3v24::DeleteLyric(int position) {
    deleteEntry(LyricsList, position);
}

void ID3v24::DeleteUserText(int position) {
    deleteEntry(UserTextList, position);
}

void ID3v24::DeleteUserUrl(int position) {
    deleteEntry(UserUrlList, position);
}

void ID3v24::DeleteTerms(int position) {
    deleteEntry(TermsList, position);
}

void ID3v24::DeletePicture(int position) {
    deleteEntry(PictureList, position);
}

} // namespace tagvane
