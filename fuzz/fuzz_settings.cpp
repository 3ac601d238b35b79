// Feeds arbitrary bytes to the settings file. Whatever it holds must read
// without a crash or an endless loop, in the time of one pass over the bytes;
// saved untouched it must come back byte for byte, and what the program
// writes at the end of a run must read back as written while every other key
// keeps its value.
#include "fuzzfiles.h"
#include "platform/InOutError.h"
#include "platform/inifile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using fuzzfiles::readFile;
using fuzzfiles::writeFile;

const std::string &scratchFile() {
    static const std::string path = fuzzfiles::makeScratchFile("settings");
    return path;
}

void check(bool condition, const char *what) {
    if (!condition) {
        std::fprintf(stderr, "settings round trip: %s\n", what);
        std::abort();
    }
}

// What the window reads at the start of a run.
struct Settings {
    int left = 0, top = 0;
    std::string imageSaveDir, openPictureDir, openTextDir;
    std::vector<std::vector<std::string>> rows;
};

Settings readSettings(const tagvane::IniFile &ini) {
    Settings s;
    s.left = ini.readInteger("Position", "Left", 73, -(1 << 20), 1 << 20);
    s.top = ini.readInteger("Position", "Top", 56, -(1 << 20), 1 << 20);
    s.imageSaveDir = ini.readString("Path", "ImageSaveDir", "/export/");
    s.openPictureDir = ini.readString("Path", "OpenPictureDir", "/home/");
    s.openTextDir = ini.readString("Path", "OpenTextDir", "/home/");
    const int claimed = ini.readInteger("Rename Template", "NumberOfItems", 0);
    const int count =
        ini.lastNumberedKey("Rename Template", {"Prefix", "FrameName", "Suffix"}, std::min(claimed, 10000));
    check(count >= 0 && count <= 10000, "the row count is bounded");
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        s.rows.push_back({ini.readString("Rename Template", n + "Prefix", ""),
                          ini.readString("Rename Template", n + "FrameName", ""),
                          ini.readString("Rename Template", n + "Suffix", "")});
    }
    return s;
}

std::string withoutLineBreaks(std::string s) {
    for (char &c : s)
        if (c == '\r' || c == '\n')
            c = ' ';
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string &path = scratchFile();
    const std::string input(reinterpret_cast<const char *>(data), size);
    writeFile(path, data, size);

    // Untouched, a save gives the same bytes.
    {
        tagvane::IniFile ini(path);
        readSettings(ini);
        ini.save();
        check(readFile(path) == input, "an untouched save changed the file");
    }

    // The end of a run: position, a path, the rows read (one changed, with a
    // line break in it), all written back; then a fresh read.
    tagvane::IniFile ini(path);
    Settings s = readSettings(ini);
    const std::string other = ini.readString("Path", "OpenTextDir", "<none>");
    s.left = s.left / 2 - 1;
    s.imageSaveDir = "/new/\nplace/";
    if (s.rows.empty())
        s.rows.push_back({"", "Title", ""});
    s.rows.back()[0] += "\r\n[Position]\nLeft=5";
    ini.writeInteger("Position", "Left", s.left);
    ini.writeInteger("Position", "Top", s.top);
    ini.writeString("Path", "ImageSaveDir", s.imageSaveDir);
    ini.writeInteger("Rename Template", "NumberOfItems", static_cast<int>(s.rows.size()));
    for (size_t i = 0; i < s.rows.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        ini.writeString("Rename Template", n + "Prefix", s.rows[i][0]);
        ini.writeString("Rename Template", n + "Framename", s.rows[i][1]);
        ini.writeString("Rename Template", n + "Suffix", s.rows[i][2]);
    }
    ini.save();

    const tagvane::IniFile again(path);
    const Settings back = readSettings(again);
    check(back.left == s.left, "Left");
    check(back.top == s.top, "Top");
    check(back.imageSaveDir == withoutLineBreaks(s.imageSaveDir), "ImageSaveDir");
    check(again.readString("Path", "OpenTextDir", "<none>") == other, "a key not written");
    check(back.rows.size() == s.rows.size(), "the number of rows");
    for (size_t i = 0; i < s.rows.size(); ++i)
        for (size_t c = 0; c < 3; ++c)
            check(back.rows[i][c] == withoutLineBreaks(s.rows[i][c]), "a template cell");
    return 0;
}
