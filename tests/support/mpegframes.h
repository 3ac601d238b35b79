#pragma once

#include <cstddef>
#include <string>

namespace tagtest {

// One silent MPEG-1 Layer III frame: 128 kbit/s, 44.1 kHz, no padding, so
// 417 bytes; other readers take a run of them for real audio.
inline std::string mpegFrame() {
    std::string frame(417, '\0');
    frame[0] = '\xFF'; // sync
    frame[1] = '\xFB'; // MPEG-1, Layer III, no CRC
    frame[2] = '\x90'; // 128 kbit/s, 44.1 kHz, no padding
    return frame;
}

// `count` such frames.
inline std::string mpegFrames(int count) {
    const std::string frame = mpegFrame();
    std::string out;
    out.reserve(frame.size() * static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i)
        out += frame;
    return out;
}

// Whole frames of at least `bytes` bytes.
inline std::string mpegAudio(size_t bytes) {
    const size_t size = mpegFrame().size();
    return mpegFrames(static_cast<int>((bytes + size - 1) / size));
}

} // namespace tagtest
