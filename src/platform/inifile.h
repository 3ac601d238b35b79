#pragma once

#include <climits>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

namespace tagvane {

// A settings file in the INI layout: "[Section]" lines, then "key=value"
// lines. Section and key names match without regard to ASCII letter case.
//
// The file is read once, whole, on the first read or write, and every read
// and write after that works on the copy in memory (a lookup is a hash probe,
// so thousands of keys cost next to nothing). save() writes the copy back in
// one piece. A write replaces its key's value in place or appends the key to
// its section (new sections go to the end, so they follow in the order of
// their first write). Lines no write touched are saved byte for byte.
class IniFile {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    const std::string &path() const { return path_; }

    // A missing or unreadable file, section or key gives the default. A text
    // is everything after the "=", blanks included, so values written here
    // read back exactly.
    std::string readString(const std::string &section, const std::string &key, const std::string &fallback) const;
    // A value that is not a decimal integer (blanks around it allowed), or
    // one outside min..max, also gives the default.
    int readInteger(const std::string &section, const std::string &key, int fallback, int min = INT_MIN,
                    int max = INT_MAX) const;
    // The names of the keys in the section (in every section of that name),
    // in file order, each as the file spells it, duplicates once.
    std::vector<std::string> keys(const std::string &section) const;

    // The highest n from 1 to `limit` for which the section has a key spelt
    // n (in decimal, no leading zero) followed by one of the words; 0 when
    // none. Costs one look at each key, whatever the limit.
    int lastNumberedKey(const std::string &section, std::initializer_list<const char *> words, int limit) const;

    // Change the copy in memory only. Line breaks in a value become blanks,
    // since they would end the line and start another entry.
    void writeString(const std::string &section, const std::string &key, const std::string &value);
    void writeInteger(const std::string &section, const std::string &key, int value);

    // Writes the settings to a new file beside the settings file, created
    // exclusively under a fresh random name (so no planted file or link is
    // ever followed), and renames it over the settings file. A symbolic link
    // in the settings file's place stays: the file it leads to is replaced.
    // A failure part way leaves the old file whole. Throws InOutError, also
    // when an existing file could not be read, since saving would lose every
    // key it holds.
    void save();

    // Files larger than this are not settings files; they read as unreadable.
    static constexpr size_t MaxFileBytes = 16 * 1024 * 1024;

private:
    struct Block {
        std::string header;             // the "[Section]" line; empty for the lines before the first
        std::string name;               // the section's name in lower case
        std::vector<std::string> lines; // each with its own line ending, if any
        size_t trailingBlanks = 0;      // blank lines at the end of `lines`
    };
    struct Slot {
        size_t block, line;
    };

    void load() const;
    const std::string *lastLine() const;
    std::string *lastLineForWrite();

    std::string path_;
    mutable bool loaded_ = false;
    mutable bool unreadable_ = false;
    mutable std::vector<Block> blocks_;
    mutable std::string eol_ = "\n";
    // Lower-case section name -> first block of that name.
    mutable std::unordered_map<std::string, size_t> sections_;
    // Lower-case section name, "\n", lower-case key -> its first line.
    mutable std::unordered_map<std::string, Slot> keys_;
};

} // namespace tagvane
