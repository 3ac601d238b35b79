#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "id3v2/Idtag24.h"
#include "id3v2/framemap.h"

namespace tagvane {

// A frame the model has no place for, carried through a rewrite unchanged.
struct KeptFrame {
    std::string id;      // four characters, as written in version 2.4
    uint8_t flags1 = 0;  // version 2.4 status flags
    uint8_t flags2 = 0;  // version 2.4 format flags
    std::string content; // the content bytes, as read
};

// The model's shape without the component around it: what the readers fill
// and what the writer emits.
class FrameStore : public EntryLists {
public:
    std::array<std::string, FrameMapSize> Slots;
    std::vector<KeptFrame> Kept;      // in file order
    std::vector<std::string> Dropped; // IDs of frames that have no version 2.4 form
    // The block of the largest kept frame of the read before, of SpareFrom to
    // SpareLimit bytes, to be filled again by the next: a large kept frame
    // (the picture of a version 2.2 tag) then needs no fresh block that the
    // system clears and maps page by page, and only bytes beyond the old
    // frame's size are cleared before they are read.
    std::string Spare;
    static constexpr size_t SpareFrom = 0x10000, SpareLimit = 0x80000;

    // Empty again; what was read before costs its own size to drop, no more.
    void clear() {
        for (std::string &slot : Slots)
            slot.clear();
        EntryLists::clear();
        clearKept();
    }

    // No kept or dropped frames; the largest block kept becomes the spare one.
    void clearKept() {
        for (KeptFrame &frame : Kept)
            if (frame.content.capacity() >= SpareFrom && frame.content.capacity() <= SpareLimit &&
                frame.content.capacity() > Spare.capacity())
                Spare.swap(frame.content);
        Kept.clear();
        Dropped.clear();
    }

    // A block for a kept frame's n bytes, of size n; the spare one for a
    // large frame that it holds.
    std::string contentBlock(size_t n) {
        std::string block;
        if (n >= SpareFrom && Spare.capacity() >= n)
            block.swap(Spare);
        block.resize(n);
        return block;
    }
};

} // namespace tagvane
