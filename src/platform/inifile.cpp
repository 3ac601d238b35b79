/*
 * Parses an INI settings file into blocks of raw lines: one block per section header, plus block 0
 * for the lines before the first header. Two hash maps point into these blocks: sections_ to the
 * first block of each lower-cased name, and keys_ to the first line of each section-and-key pair.
 * Every public call runs load() first, which reads the file only once. A read re-parses the single
 * line a slot names, and a write edits or inserts lines, so untouched lines keep their bytes.
 * save() joins the blocks and renames a journaled temporary file over the link's final target.
 */
#include "platform/inifile.h"

#include <cerrno>
#include <charconv>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/File.h"
#include "platform/fileio.h"
#include "platform/journal.h"

namespace tagvane {

namespace {

constexpr const char *blanks = " \t";

std::string trim(const std::string &s) {
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

std::string lower(std::string s) {
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return s;
}

// A line without its line ending.
std::string content(const std::string &line) {
    size_t end = line.size();
    // Strips any run of '\n' and '\r', so both "\n" and "\r\n" endings go.
    while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r'))
        --end;
    return line.substr(0, end);
}

bool isBlank(const std::string &line) {
    return trim(content(line)).empty();
}

std::optional<std::string> sectionName(const std::string &line) {
    const std::string t = trim(content(line));
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    const size_t close = t.find(']');
    if (close == std::string::npos)
        return std::nullopt;
    // Text after the first ']' is ignored, so "[Main] ; note" names Main. A line with '[' but no
    // ']' is an ordinary line.
    return trim(t.substr(1, close - 1));
}

bool isComment(const std::string &t) {
    return !t.empty() && (t.front() == ';' || t.front() == '#');
}

struct Entry {
    std::string key, value;
};

std::optional<Entry> keyLine(const std::string &line) {
    const std::string c = content(line);
    const std::string t = trim(c);
    // A line starting with '[' never counts as a key, even without a closing bracket. The key is
    // trimmed, but the value keeps its blanks.
    if (t.empty() || isComment(t) || t.front() == '[')
        return std::nullopt;
    const size_t eq = c.find('=');
    if (eq == std::string::npos)
        return std::nullopt;
    return Entry{trim(c.substr(0, eq)), c.substr(eq + 1)};
}

std::string slotName(const std::string &section, const std::string &key) {
    return lower(trim(section)) + '\n' + lower(key);
}

// The file a chain of symbolic links ends in (that file need not exist yet),
// so that saving replaces the link's target and keeps the link.
std::string linkTarget(const std::string &path) {
    std::string target = path;
    // At most 40 links are followed; a longer chain, such as a loop, ends in ELOOP.
    for (int hops = 0; hops < 40; ++hops) {
        faults::check("resolve", target);
        // lstat examines the link itself. Any lstat failure, including a missing file, ends the
        // walk at the current name.
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return target;
        std::string link(4096, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        // A result that fills the whole buffer may have been cut short, so it counts as too long.
        if (n < 0 || static_cast<size_t>(n) >= link.size())
            throw InOutError::fromErrno("resolve", target, n < 0 ? errno : ENAMETOOLONG);
        link.resize(static_cast<size_t>(n));
        if (link.empty())
            throw InOutError::fromErrno("resolve", target, ENOENT);
        if (link.front() == '/') {
            target = link;
        } else {
            const std::string folder = folderOf(target);
            target = folder.empty() ? link : (folder == "/" ? folder : folder + "/") + link;
        }
    }
    throw InOutError::fromErrno("resolve", path, ELOOP);
}

} // namespace

void IniFile::load() const {
    if (loaded_)
        return;
    // Set before reading, so a failed read is not retried on every later call.
    loaded_ = true;
    std::string text;
    try {
        text = readWholeFile(path_, MaxFileBytes);
    } catch (const InOutError &) {
        // A file that cannot be read holds nothing; saving over an existing
        // one would lose every other key, so save() refuses then.
        // A link to nothing yet counts as missing: saving makes its target.
        struct stat st {};
        // Example: a file over MaxFileBytes still stats successfully, so it is marked unreadable
        // and save() refuses.
        unreadable_ = ::stat(path_.c_str(), &st) == 0 || errno != ENOENT;
        text.clear();
    }

    // Block 0 collects the lines before the first header; its header and name are empty.
    blocks_.assign(1, Block{});
    size_t start = 0;
    bool eolFound = false;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(start, end - start);
        start = end;
        // The first line ending found sets eol_ for every line written later. A text with no '\n'
        // keeps the default.
        if (!eolFound && line.back() == '\n') {
            eolFound = true;
            eol_ = line.size() >= 2 && line[line.size() - 2] == '\r' ? "\r\n" : "\n";
        }
        if (auto name = sectionName(line)) {
            const std::string lowered = lower(*name);
            // emplace keeps the first block of a repeated section name, so later writes go there.
            sections_.emplace(lowered, blocks_.size());
            blocks_.push_back(Block{std::move(line), lowered, {}, 0});
            continue;
        }
        Block &block = blocks_.back();
        // Keys in block 0 are kept as lines but never indexed, so they cannot be read or written.
        // emplace keeps the first of duplicate keys.
        if (blocks_.size() > 1) {
            if (auto entry = keyLine(line))
                keys_.emplace(block.name + '\n' + lower(entry->key), Slot{blocks_.size() - 1, block.lines.size()});
        }
        // Counts the blank lines since the last non-blank one; writeString inserts new keys before
        // them.
        block.trailingBlanks = isBlank(line) ? block.trailingBlanks + 1 : 0;
        block.lines.push_back(std::move(line));
    }
}

std::string IniFile::readString(const std::string &section, const std::string &key, const std::string &fallback) const {
    load();
    const auto found = keys_.find(slotName(section, key));
    if (found == keys_.end())
        return fallback;
    return keyLine(blocks_[found->second.block].lines[found->second.line])->value;
}

int IniFile::readInteger(const std::string &section, const std::string &key, int fallback, int min, int max) const {
    const std::string text = trim(readString(section, key, std::string()));
    const char *first = text.data();
    const char *last = text.data() + text.size();
    // from_chars rejects a leading '+', so it is skipped, but not when '-' follows, so "+-5" still
    // fails. Example: "+12" reads 12, while a lone "+" leaves nothing to parse and gives the
    // fallback.
    if (first != last && *first == '+' && (last - first < 2 || first[1] != '-'))
        ++first;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be consumed, so "12abc" gives the fallback, as does an overflowing or
    // out-of-range value.
    if (first == last || error != std::errc() || end != last || value < min || value > max)
        return fallback;
    return value;
}

std::vector<std::string> IniFile::keys(const std::string &section) const {
    load();
    const std::string wanted = lower(trim(section));
    std::vector<std::string> out;
    // Starts at 1 because block 0 holds no indexed keys. Every block with the name is visited,
    // since a section may repeat.
    for (size_t b = 1; b < blocks_.size(); ++b) {
        if (blocks_[b].name != wanted)
            continue;
        for (size_t i = 0; i < blocks_[b].lines.size(); ++i) {
            const auto entry = keyLine(blocks_[b].lines[i]);
            if (!entry)
                continue;
            // Only the line a read finds, so each name comes once.
            const auto slot = keys_.find(slotName(section, entry->key));
            if (slot != keys_.end() && slot->second.block == b && slot->second.line == i)
                out.push_back(entry->key);
        }
    }
    return out;
}

int IniFile::lastNumberedKey(const std::string &section, std::initializer_list<const char *> words, int limit) const {
    int last = 0;
    for (const std::string &key : keys(section)) {
        size_t digits = 0;
        long long n = 0;
        // Accumulation stops once n passes limit, so a long run of digits cannot overflow.
        while (digits < key.size() && key[digits] >= '0' && key[digits] <= '9' && n <= limit)
            n = n * 10 + (key[digits++] - '0');
        // Example with words {"File"} and limit 10: keys "2file", "07File" and "12File" give 2.
        // "07File" has a leading zero, and 12 exceeds the limit.
        if (digits == 0 || key[0] == '0' || n > limit || n <= last)
            continue;
        const std::string word = lower(key.substr(digits));
        for (const char *w : words)
            if (word == lower(w))
                last = static_cast<int>(n);
    }
    return last;
}

const std::string *IniFile::lastLine() const {
    // Walks the blocks from the end. A block with no lines yields its header, and nullptr means
    // nothing has been read or written yet.
    for (size_t b = blocks_.size(); b-- > 0;) {
        if (!blocks_[b].lines.empty())
            return &blocks_[b].lines.back();
        if (!blocks_[b].header.empty())
            return &blocks_[b].header;
    }
    return nullptr;
}

std::string *IniFile::lastLineForWrite() {
    return const_cast<std::string *>(lastLine());
}

void IniFile::writeString(const std::string &section, const std::string &key, const std::string &value) {
    load();
    std::string clean = value;
    for (char &c : clean)
        if (c == '\r' || c == '\n')
            c = ' ';
    const std::string name = slotName(section, key);
    if (const auto found = keys_.find(name); found != keys_.end()) {
        // Keep the key's own spelling and the line's ending.
        std::string &line = blocks_[found->second.block].lines[found->second.line];
        const std::string ending = line.substr(content(line).size());
        // Everything up to and including the '=' is kept. Example: "Name = a\r\n" written with "b"
        // becomes "Name =b\r\n".
        line = line.substr(0, line.find('=') + 1) + clean + ending;
        return;
    }
    const std::string entry = key + "=" + clean + eol_;
    if (const auto found = sections_.find(lower(trim(section))); found != sections_.end()) {
        // After the section's last line that is not blank.
        Block &block = blocks_[found->second];
        // Inserting before the trailing blank lines shifts only blank lines, which hold no slots,
        // so every slot in keys_ still points at its line.
        const size_t at = block.lines.size() - block.trailingBlanks;
        std::string &before = at == 0 ? block.header : block.lines[at - 1];
        // A previous line without an ending (a file's last line) gets one; otherwise the new key
        // would join that line.
        if (before.empty() || before.back() != '\n')
            before += eol_;
        block.lines.insert(block.lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
        keys_.emplace(name, Slot{found->second, at});
        return;
    }
    // A new section goes at the end of the file, after an added blank line unless the last line is
    // already blank.
    if (std::string *last = lastLineForWrite()) {
        if (last->back() != '\n')
            *last += eol_;
        if (!isBlank(*last)) {
            blocks_.back().lines.push_back(eol_);
            ++blocks_.back().trailingBlanks;
        }
    }
    sections_.emplace(lower(trim(section)), blocks_.size());
    blocks_.push_back(Block{"[" + section + "]" + eol_, lower(trim(section)), {entry}, 0});
    keys_.emplace(name, Slot{blocks_.size() - 1, 0});
}

void IniFile::writeInteger(const std::string &section, const std::string &key, int value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::save() {
    load();
    if (unreadable_)
        throw InOutError("Cannot write file \"" + path_ + "\": it exists but could not be read");
    std::string text;
    for (const Block &block : blocks_) {
        text += block.header;
        for (const std::string &line : block.lines)
            text += line;
    }
    const std::string target = linkTarget(path_);
    faults::check("get the status of", target);
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    // A missing target is allowed and becomes a new file. An existing one that is not a regular
    // file gives EISDIR for a folder and EINVAL otherwise.
    if (replacing && !S_ISREG(old.st_mode))
        throw InOutError::fromErrno("write", path_, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
    // Unnamed until it is whole; named only for the rename, under a name the
    // journal knows, so a kill leaves nothing of it beside the settings.
    File file = File::createUnnamed(folderOf(target), target, 0644);
    // Recorded only when the created file already has a path, so a later start can remove it.
    if (!file.path().empty())
        journal::noteTemporary(file.path(), file.status());
    std::string temporary;
    try {
        if (replacing) {
            // The settings keep their owner and permissions.
            file.setPermissions(old.st_mode & 07777);
            file.setOwner(old.st_uid, old.st_gid);
        }
        file.write(text.data(), text.size());
        file.sync();
        // Each name that nameUnique reports is journaled, so a kill after naming still leaves a
        // record to remove it.
        file.nameUnique(target, [&](const std::string &name) { journal::noteTemporary(name, file.status()); });
        temporary = file.path();
        file.close();
        renameReplace(temporary, target);
        // After the rename no temporary name remains, so the record is dropped.
        journal::clear();
    } catch (const InOutError &) {
        // A failure before naming leaves temporary empty; in that case the open file's own path,
        // if it has one, is the one to remove.
        if (temporary.empty() && file.isOpen())
            temporary = file.path();
        try {
            if (!temporary.empty())
                removeFile(temporary);
            journal::clear();
        } catch (const InOutError &) {
            // The first failure is the one to report.
        }
        throw;
    }
}

} // namespace tagvane
