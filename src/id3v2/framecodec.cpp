// The transformations a frame's content may carry on disk: unsynchronisation
// and zlib compression.
#include "id3v2/framecodec.h"

#include <algorithm>

#include <zlib.h>

namespace tagvane {

// Every FF 00 pair becomes a single FF, and an FF at the very end is kept. For example, FF 00 E0
// gives FF E0, so the output is never longer than the input.
std::vector<uint8_t> undoUnsync(const uint8_t *data, size_t n) {
    std::vector<uint8_t> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        out.push_back(data[i]);
        if (data[i] == 0xFF && i + 1 < n && data[i + 1] == 0x00)
            ++i;
    }
    return out;
}

// Counts how many input bytes yield `decoded` output bytes, stopping at n. For FF 00 E0 with
// decoded 2, the pair counts as one byte and the result is 3.
size_t unsyncedLength(const uint8_t *data, size_t n, size_t decoded) {
    size_t i = 0;
    for (size_t made = 0; i < n && made < decoded; ++made) {
        if (data[i] == 0xFF && i + 1 < n && data[i + 1] == 0x00)
            ++i;
        ++i;
    }
    return i;
}

// Output is capped at limit. A stream that does not reach its end within the limit, or whose input
// runs out early, gives nullopt.
std::optional<std::vector<uint8_t>> inflateFrame(const uint8_t *data, size_t n, size_t limit) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return std::nullopt;
    std::vector<uint8_t> out;
    z.next_in = const_cast<Bytef *>(data);
    z.avail_in = static_cast<uInt>(n);
    int rc = Z_OK;
    while (rc == Z_OK) {
        const size_t have = out.size();
        if (have >= limit)
            break;
        // The buffer grows by the larger of 64 KiB and its current size, trimmed to the limit.
        // With 200 KiB already decoded, the next step is 200 KiB.
        const size_t step = std::min<size_t>(limit - have, std::max<size_t>(64 * 1024, have));
        out.resize(have + step);
        z.next_out = out.data() + have;
        z.avail_out = static_cast<uInt>(step);
        rc = inflate(&z, Z_NO_FLUSH);
        out.resize(have + step - z.avail_out);
        if (rc == Z_BUF_ERROR && z.avail_in == 0)
            break; // the stream ends early
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END)
        return std::nullopt;
    return out;
}

// Only uppercase ASCII letters and digits pass, and an empty ID fails.
bool validFrameId(const std::string &id) {
    for (char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return !id.empty();
}

} // namespace tagvane
