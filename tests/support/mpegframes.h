#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tagtest {

// One silent MPEG-1 Layer III frame at 128 kbit/s and 44.1 kHz: 417 bytes,
// 418 with the padding bit. Past the four header bytes it is all zero, which
// decodes as silence; other readers take a run of them for real audio.
inline std::string mpegFrame(bool padded = false, char channelByte = '\0') {
    std::string frame(padded ? 418 : 417, '\0');
    frame[0] = '\xFF';                   // sync
    frame[1] = '\xFB';                   // MPEG-1, Layer III, no CRC
    frame[2] = padded ? '\x92' : '\x90'; // 128 kbit/s, 44.1 kHz, padding bit
    frame[3] = channelByte;              // channel mode and flags
    return frame;
}

// `count` unpadded frames.
inline std::string mpegFrames(int count) {
    const std::string frame = mpegFrame();
    std::string out;
    out.reserve(frame.size() * static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i)
        out += frame;
    return out;
}

// Whole unpadded frames of at least `bytes` bytes.
inline std::string mpegAudio(size_t bytes) {
    const size_t size = mpegFrame().size();
    return mpegFrames(static_cast<int>((bytes + size - 1) / size));
}

// Silent joint-stereo audio (channel byte 0x64: joint stereo, original) at
// exactly the stream's rate: 144 * 128000 / 44100 = 417.96 bytes per frame,
// the padding bit adding the missing byte whenever the remainder has added up
// to a whole one.
inline std::string silentMpegAudio(int frameCount) {
    constexpr uint32_t numerator = 144 * 128000, rate = 44100;
    std::string out;
    uint32_t remainder = 0;
    for (int i = 0; i < frameCount; ++i) {
        remainder += numerator % rate;
        const bool padded = remainder >= rate;
        if (padded)
            remainder -= rate;
        out += mpegFrame(padded, '\x64');
    }
    return out;
}

} // namespace tagtest
