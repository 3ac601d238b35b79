// Feeds arbitrary file contents to Id3v1::ReadTag. Whatever a block holds
// must read without a crash, and what was read must survive a write and a
// second read unchanged.
#include "fuzzfiles.h"
#include "id3v1/Id3.h"
#include "platform/InOutError.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

using fuzzfiles::writeFile;

const std::string &scratchFile() {
    static const std::string path = fuzzfiles::makeScratchFile("id3v1");
    return path;
}

void check(bool condition, const char *what) {
    if (!condition) {
        std::fprintf(stderr, "round trip changed %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string &path = scratchFile();
    writeFile(path, data, size);
    tagvane::Id3v1 tag;
    tag.FileName = path;
    try {
        tag.ReadTag();
    } catch (const tagvane::InOutError &) {
        check(size < tagvane::Id3v1::BlockSize, "the verdict on a file long enough to hold a block");
        return 0;
    }
    if (!tag.ID3v1Present)
        return 0;
    tagvane::Id3v1 first = tag;
    tag.WriteTag();
    tag.ReadTag();
    check(tag.ID3v1Present, "the presence");
    check(tag.Title == first.Title, "Title");
    check(tag.Artist == first.Artist, "Artist");
    check(tag.Album == first.Album, "Album");
    check(tag.Year == first.Year, "Year");
    check(tag.Comment == first.Comment, "Comment");
    check(tag.Genre == first.Genre, "Genre");
    // An empty track number (byte 32) is written as 0; every other one stays.
    check(tag.TrackNum == (first.TrackNum.empty() ? "0" : first.TrackNum), "TrackNum");
    return 0;
}
