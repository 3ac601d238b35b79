#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tagtest {

// The frames of a file's ID3v2.4 tag in file order, ID and content, read by
// the tag format alone: a 10-byte header with a syncsafe size, then frames of
// ID (4), syncsafe size (4), flags (2), content, up to the padding.
inline std::vector<std::pair<std::string, std::string>> framesOf(const std::string &file) {
    std::vector<std::pair<std::string, std::string>> out;
    if (file.size() < 10 || file.compare(0, 4, "ID3\x04") != 0)
        return out;
    auto syncsafeAt = [&](size_t at) {
        uint32_t n = 0;
        for (size_t i = 0; i < 4; ++i)
            n = n << 7 | (static_cast<uint8_t>(file[at + i]) & 0x7F);
        return n;
    };
    const size_t end = std::min<size_t>(10 + syncsafeAt(6), file.size());
    size_t at = 10;
    while (at + 10 <= end && file[at] != '\0') {
        const uint32_t size = syncsafeAt(at + 4);
        out.emplace_back(file.substr(at, 4), file.substr(at + 10, size));
        at += 10 + size;
    }
    return out;
}

} // namespace tagtest
