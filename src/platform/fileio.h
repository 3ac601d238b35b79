#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/File.h"

namespace tagvane {

// File data move in blocks of this size (picture data, the copy through a new
// file, an exported picture), so a large file never needs more memory than one.
inline constexpr size_t CopyBlock = 0x80000;

// The whole content of a file. Throws InOutError when it cannot be read, and
// when it holds more than `limit` bytes.
std::string readWholeFile(const std::string &path, uint64_t limit = UINT64_MAX);

// Reads exactly n bytes from the file's position and hands them to `take`
// block by block, in blocks of at most CopyBlock bytes.
void readBlocks(File &source, uint64_t n, const std::function<void(const uint8_t *data, size_t size)> &take);

} // namespace tagvane
