#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tagtest {

// Where scratch files go: $TMPDIR when it is set, else /tmp.
inline std::string tempRoot() {
    const char *tmp = std::getenv("TMPDIR");
    return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

// A new, empty folder "tagvane-<what>-XXXXXX" in the scratch place, this
// caller's alone.
inline std::filesystem::path makeTempFolder(const std::string &what) {
    std::string pattern = tempRoot() + "/tagvane-" + what + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    return pattern;
}

// A fresh folder for one test, removed with everything in it at the end.
struct TempFolder {
    std::filesystem::path path;
    explicit TempFolder(const std::string &what = "test") : path(makeTempFolder(what)) {}
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    std::string operator/(const std::string &name) const { return (path / name).string(); }
    // The picture folder, as callers pass it: with its final separator.
    std::string pictures() const { return (path / "pictures").string() + "/"; }
};

} // namespace tagtest
