/*
 * Reads file content in one of two ways: whole into a string, with a size cap checked before
 * anything is allocated, or in bounded blocks handed to a callback.
 */
#include "platform/fileio.h"

#include <algorithm>
#include <vector>

namespace tagvane {

std::string readWholeFile(const std::string &path, uint64_t limit) {
    File file(path, File::Mode::Read);
    const uint64_t size = file.size();
    if (size > limit)
        throw InOutError("Cannot read file \"" + path + "\": larger than " + std::to_string(limit) + " bytes");
    std::string content(static_cast<size_t>(size), '\0');
    if (size > 0)
        file.readExact(content.data(), content.size());
    file.close();
    return content;
}

void readBlocks(File &source, uint64_t n, const std::function<void(const uint8_t *data, size_t size)> &take) {
    // The buffer is only as large as needed. Example: n = 0x120000 reads pieces of 0x80000,
    // 0x80000 and 0x20000; n = 0 allocates nothing and reads nothing.
    std::vector<uint8_t> block(static_cast<size_t>(std::min<uint64_t>(n, CopyBlock)));
    for (uint64_t left = n; left > 0;) {
        const size_t piece = static_cast<size_t>(std::min<uint64_t>(left, block.size()));
        source.readExact(block.data(), piece);
        take(block.data(), piece);
        left -= piece;
    }
}

} // namespace tagvane
