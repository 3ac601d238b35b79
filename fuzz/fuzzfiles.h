#pragma once

// The scratch files the fuzz targets write their inputs into, made once per
// process in the tests' scratch place; a failure here is the harness's, so
// it aborts (an exception from the folder maker aborts as well).
#include "support/tempfolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzzfiles {

// A file of this process's own, "tagvane-fuzz-<name>-XXXXXX" in the tests'
// scratch place.
inline std::string makeScratchFile(const char *name) {
    std::string pattern = tagtest::tempRoot() + "/tagvane-fuzz-" + name + "-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        std::abort();
    close(fd);
    return pattern;
}

// A folder of this process's own, with its final "/".
inline std::string makeScratchFolder(const char *name) {
    return tagtest::makeTempFolder(std::string("fuzz-") + name).string() + "/";
}

inline void writeFile(const std::string &path, const uint8_t *data, size_t size) {
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
}

inline std::string readFile(const std::string &path) {
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        std::abort();
    std::string out;
    char block[65536];
    for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;)
        out.append(block, n);
    std::fclose(f);
    return out;
}

} // namespace fuzzfiles
