#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tagvane {

// Unsynchronisation put a zero byte after every 0xFF; this takes them out again.
std::vector<uint8_t> undoUnsync(const uint8_t *data, size_t n);
// How many bytes of unsynchronised data give the first `decoded` bytes once undone.
size_t unsyncedLength(const uint8_t *data, size_t n, size_t decoded);

// Inflates a zlib stream; nothing when it is broken or would pass `limit` bytes.
std::optional<std::vector<uint8_t>> inflateFrame(const uint8_t *data, size_t n, size_t limit);

// Whether a frame ID is all capital letters and digits, as every version requires.
bool validFrameId(const std::string &id);

} // namespace tagvane
