#pragma once

#include <cstdint>
#include <string>

#include "id3v2/Idtag24.h"
#include "id3v2/bytecursor.h"

namespace tagvane {

// One kind of entry-list frame: its ID, its list, and how one entry is read
// from the frame's content and rendered back into it. The readers and the
// writer both walk ListFrames, so a kind is described here and nowhere else.
struct ListFrameKind {
    const char *id;
    int32_t &(*count)(EntryLists &lists);
    // Fills entry n from the content after the encoding byte; false, leaving
    // the list as it was, when a field is cut short or lacks its NUL. APIC
    // reads its fixed fields only: the image bytes that follow are the
    // caller's, and so is PictureFile.
    bool (*parse)(ByteCursor &content, EntryLists &lists, int n);
    // The content of entry n, encoding byte first; APIC without the image bytes.
    std::string (*render)(const EntryLists &lists, int n);
    // The image bytes of an entry live in a file of their own (APIC).
    bool picture;

    int32_t countIn(const EntryLists &lists) const { return count(const_cast<EntryLists &>(lists)); }
};

// In the order the writer emits the lists.
extern const ListFrameKind ListFrames[6];

// The kind of a version 2.3 or 2.4 frame ID, or null when it is none.
const ListFrameKind *listFrameKind(const std::string &id);

} // namespace tagvane
