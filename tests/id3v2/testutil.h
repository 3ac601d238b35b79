#pragma once

#include "support/files.h"
#include "support/mpegframes.h"
#include "support/tempfolder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tagtest {

namespace fs = std::filesystem;

// The names in a folder, sorted.
inline std::vector<std::string> namesIn(const fs::path &folder) {
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string be32(uint32_t n) {
    return {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8), static_cast<char>(n)};
}
inline std::string be24(uint32_t n) {
    return {static_cast<char>(n >> 16), static_cast<char>(n >> 8), static_cast<char>(n)};
}
inline std::string syncsafe(uint32_t n) {
    return {static_cast<char>((n >> 21) & 0x7F), static_cast<char>((n >> 14) & 0x7F),
            static_cast<char>((n >> 7) & 0x7F), static_cast<char>(n & 0x7F)};
}

// "ID3", major version, revision 0, flags, size (syncsafe in every version).
inline std::string tagHeader(int major, uint32_t size, uint8_t flags = 0) {
    return std::string("ID3") + static_cast<char>(major) + '\0' + static_cast<char>(flags) + syncsafe(size);
}

// Frame ID, size (syncsafe), two flag bytes, content.
inline std::string frame24(const std::string &id, const std::string &content, uint8_t f1 = 0, uint8_t f2 = 0) {
    return id + syncsafe(static_cast<uint32_t>(content.size())) + static_cast<char>(f1) + static_cast<char>(f2) +
           content;
}
// Frame ID, size (plain 32-bit), two flag bytes, content.
inline std::string frame23(const std::string &id, const std::string &content, uint8_t f1 = 0, uint8_t f2 = 0) {
    return id + be32(static_cast<uint32_t>(content.size())) + static_cast<char>(f1) + static_cast<char>(f2) + content;
}
// Frame ID (three characters), size (plain 24-bit), content.
inline std::string frame22(const std::string &id, const std::string &content) {
    return id + be24(static_cast<uint32_t>(content.size())) + content;
}

// A tag of the given version around `frames`, with `padding` zero bytes.
inline std::string tag(int major, const std::string &frames, size_t padding = 16) {
    return tagHeader(major, static_cast<uint32_t>(frames.size() + padding)) + frames + std::string(padding, '\0');
}

// Bytes that stand for the audio: recognisable, never zero runs.
inline std::string audio(size_t n) {
    std::string a(n, '\0');
    uint32_t x = 12345;
    for (auto &c : a) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>((x >> 16) | 1);
    }
    return a;
}

const std::string NUL(1, '\0');

// A zlib stream that stores `data` in one uncompressed block (below 65,536
// bytes): header 78 01, block type 0 with its length and the length's
// complement, the data, then the Adler-32 checksum.
inline std::string zlibStored(const std::string &data) {
    uint32_t a = 1, b = 0;
    for (unsigned char c : data) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    const auto n = static_cast<uint16_t>(data.size());
    const auto complement = static_cast<uint16_t>(~n);
    return std::string("\x78\x01\x01", 3) + static_cast<char>(n & 0xFF) + static_cast<char>(n >> 8) +
           static_cast<char>(complement & 0xFF) + static_cast<char>(complement >> 8) + data + be32((b << 16) | a);
}

// The expected file after writing `frames` over a file whose last read found
// a tag (`present`) of size `old`. A tag that fits stays in place with its old
// size; otherwise the new tag, with at least 4096 bytes of zero padding and
// rounded up to a multiple of 4096 bytes, replaces the old one in front of the
// audio and declares everything up to the audio as its own.
inline std::string expectedWrite(std::string file, bool present, uint32_t old, const std::string &frames) {
    const uint64_t needed = frames.size();
    if (present && old >= needed) {
        const size_t n = old + 10;
        std::fill(file.begin(), file.begin() + static_cast<long>(n), '\0');
        const std::string tagBytes = "ID3\x04" + NUL + NUL + syncsafe(old) + frames;
        file.replace(0, tagBytes.size(), tagBytes);
        return file;
    }
    const uint64_t area = (needed + 10 + 4096 + 4095) / 4096 * 4096;
    const std::string audioPart = file.substr(present ? old + 10 : 0);
    return "ID3\x04" + NUL + NUL + syncsafe(static_cast<uint32_t>(area - 10)) + frames +
           std::string(area - 10 - needed, '\0') + audioPart;
}

} // namespace tagtest
