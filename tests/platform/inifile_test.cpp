/*
 * Tests IniFile, which loads a settings file of sections and key=value lines on first use and
 * answers readString, readInteger, keys and lastNumberedKey from that copy in memory. Changes stay
 * in memory until save() writes them. Writes edit the matching line in place and keep its key
 * spelling, other lines, comments and line endings. New keys go at the end of their section, and
 * new sections at the end of the file. Section and key names match without regard to case. Save is
 * tested against missing folders, directories, named pipes, oversized files, symbolic links and a
 * fault at each file operation, and any failure must leave the old content whole.
 */
#include "platform/File.h"
#include "platform/inifile.h"
#include "support/files.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using tagvane::IniFile;
using tagvane::InOutError;

namespace {

using tagtest::readFile;
using tagtest::TempFolder;
using tagtest::writeFile;

} // namespace

TEST(IniFile, MissingOrUnreadableFileGivesDefaults) {
    TempFolder dir;
    // A directory with the settings file's name cannot be read as a file, so it must give the
    // defaults just as a missing file or a missing parent folder does.
    fs::create_directory(dir.path / "folder.ini");
    for (const fs::path &p : {dir.path / "none.ini", dir.path / "no" / "such.ini", dir.path / "folder.ini"}) {
        IniFile ini(p.string());
        EXPECT_EQ(ini.readInteger("Position", "Left", 73), 73);
        EXPECT_EQ(ini.readString("Path", "OpenTextDir", "/home/x/"), "/home/x/");
    }
    EXPECT_FALSE(fs::exists(dir.path / "none.ini")); // reading creates nothing
}

TEST(IniFile, ReadsTextsAndIntegers) {
    TempFolder dir;
    const fs::path p = dir.path / "tagvane.ini";
    // The text has a key before any section and blanks around values and inside brackets. It also
    // has values that are not plain decimal numbers, a '#' line, CRLF endings in the last section
    // and a last line with no newline.
    writeFile(p, "; settings\n"
                 "top=1\n" // before any section: belongs to none
                 "[Position]\n"
                 "Left=120\n"
                 "Top = -30 \n"
                 "Width=12px\n"
                 "Height=\n"
                 "Depth=+7\n"
                 "Huge=99999999999\n"
                 "Hex=0x10\n"
                 "Sign=+-5\n"
                 "\n"
                 "[ Rename Template ]\n"
                 "1Prefix= - \n"
                 "1Framename=Artist\n"
                 "2Suffix=\n"
                 "Eq=a=b\n"
                 "# comment=not a key\n"
                 "[Path]\r\n"
                 "OpenTextDir=/music/texts/\r\n"
                 "OpenPictureDir=/last/line/without/ending/");
    IniFile ini(p.string());
    // Only a whole decimal int with at most one sign and blanks around it is read, as "Top = -30 "
    // gives -30 and "+7" gives 7. "12px", an empty value, "0x10", "+-5", a number too big for int,
    // a text value and the key before the first section all give the default 5.
    struct IntCase {
        const char *section;
        const char *key;
        int expected;
    } ints[] = {
        {"Position", "Left", 120}, {"Position", "Top", -30}, {"Position", "Width", 5},
        {"Position", "Height", 5}, {"Position", "Depth", 7}, {"Position", "Huge", 5},
        {"Position", "Hex", 5},    {"Position", "Sign", 5},  {"Position", "Missing", 5},
        {"Nowhere", "Left", 5},    {"", "top", 5},           {"Rename Template", "1Framename", 5},
    };
    for (const auto &c : ints)
        EXPECT_EQ(ini.readInteger(c.section, c.key, 5), c.expected) << c.section << "/" << c.key;
    // readString keeps the value's own blanks, matches names in any case, and returns an empty
    // value rather than the default when the key is present.
    struct TextCase {
        const char *section;
        const char *key;
        std::string expected;
    } texts[] = {
        {"Rename Template", "1Prefix", " - "},       // blanks of the value kept
        {"Rename Template", "1FrameName", "Artist"}, // key case ignored
        {"RENAME TEMPLATE", "1framename", "Artist"}, // section case ignored, blanks in brackets ignored
        {"Rename Template", "2Suffix", ""},          // present and empty is not the default
        {"Rename Template", "2Prefix", "default"},   // missing
        {"Rename Template", "Eq", "a=b"},            // the first "=" separates
        {"Rename Template", "# comment", "default"}, // comments are no keys
        {"Path", "OpenTextDir", "/music/texts/"},    // CR LF endings
        {"Path", "OpenPictureDir", "/last/line/without/ending/"},
        {"Position", "1Prefix", "default"}, // key of another section
    };
    for (const auto &c : texts)
        EXPECT_EQ(ini.readString(c.section, c.key, "default"), c.expected) << c.section << "/" << c.key;
}

// The fixture mixes a lowercase section name, a key with blanks and other case, a line without '='
// and a blank line, so the save must match loosely and copy the rest verbatim.
TEST(IniFile, WritesInPlaceAndKeepsOtherLines) {
    TempFolder dir;
    const fs::path p = dir.path / "tagvane.ini";
    const std::string before = "; my settings\n"
                               "[position]\n"
                               "  LEFT = 10\n"
                               "Top=20\n"
                               "odd line without equals\n"
                               "\n"
                               "[Rename Template]\n"
                               "NumberOfItems=5\n"
                               "3Prefix=kept\n";
    writeFile(p, before);
    IniFile ini(p.string());
    // "Position" and "Left" reach "[position]" and "  LEFT = 10" despite the case and the blanks.
    ini.writeInteger("Position", "Left", 300);
    ini.writeString("Rename Template", "NumberOfItems", "2");
    EXPECT_EQ(readFile(p), before); // nothing reaches the file before save()
    ini.save();
    // The rewritten line keeps everything up to and including its '=', here "  LEFT =", so the
    // blank before the old value is dropped. The line without '=' and the blank line pass through
    // unchanged.
    EXPECT_EQ(readFile(p), "; my settings\n"
                           "[position]\n"
                           "  LEFT =300\n"
                           "Top=20\n"
                           "odd line without equals\n"
                           "\n"
                           "[Rename Template]\n"
                           "NumberOfItems=2\n"
                           "3Prefix=kept\n");
    // After save the object still answers from memory with the written value, under any case of
    // the names.
    EXPECT_EQ(ini.readInteger("POSITION", "left", 0), 300);
}

TEST(IniFile, NewKeysGoToTheEndOfTheirSection) {
    TempFolder dir;
    const fs::path p = dir.path / "tagvane.ini";
    writeFile(p, "[Position]\n"
                 "Left=1\n"
                 "\n"
                 "[Path]\n"
                 "ImageSaveDir=/x/\n");
    IniFile ini(p.string());
    // Sections found in the file, matched without regard to case, get the new key after their last
    // key line and before the blank line that separates them. The section not in the file is
    // appended after a blank line.
    ini.writeInteger("position", "Top", 2);
    ini.writeString("PATH", "OpenTextDir", "/t/");
    ini.writeString("Rename Template", "1Framename", "Title");
    ini.save();
    EXPECT_EQ(readFile(p), "[Position]\n"
                           "Left=1\n"
                           "Top=2\n"
                           "\n"
                           "[Path]\n"
                           "ImageSaveDir=/x/\n"
                           "OpenTextDir=/t/\n"
                           "\n"
                           "[Rename Template]\n"
                           "1Framename=Title\n");
}

TEST(IniFile, NewFileHasSectionsInTheOrderOfFirstWrite) {
    TempFolder dir;
    const fs::path p = dir.path / "tagvane.ini";
    // No file exists yet, so each section is created in the order it is first written and later
    // keys join it.
    IniFile ini(p.string());
    ini.writeInteger("Position", "Left", 73);
    ini.writeInteger("Position", "Top", 56);
    ini.writeString("Path", "OpenTextDir", "/home/u/");
    ini.writeInteger("Rename Template", "NumberOfItems", 1);
    ini.writeString("Rename Template", "1Prefix", "");
    ini.writeString("Rename Template", "1Framename", "Artist");
    ini.writeString("Rename Template", "1Suffix", " - ");
    ini.writeInteger("Position", "Left", -4); // back to the first section
    ini.save();
    // Left keeps its first place in Position although it was written last, and the empty value is
    // saved as "1Prefix=" with nothing after the '='.
    EXPECT_EQ(readFile(p), "[Position]\n"
                           "Left=-4\n"
                           "Top=56\n"
                           "\n"
                           "[Path]\n"
                           "OpenTextDir=/home/u/\n"
                           "\n"
                           "[Rename Template]\n"
                           "NumberOfItems=1\n"
                           "1Prefix=\n"
                           "1Framename=Artist\n"
                           "1Suffix= - \n");
    EXPECT_EQ(ini.readString("Rename Template", "1FrameName", ""), "Artist");
    EXPECT_EQ(ini.readString("Rename Template", "1Prefix", "x"), "");
    EXPECT_EQ(ini.readString("Rename Template", "1Suffix", ""), " - ");
}

TEST(IniFile, KeepsCrLfAndAFinalLineWithoutEnding) {
    TempFolder dir;
    const fs::path p = dir.path / "tagvane.ini";
    // CRLF endings, and a last line that has none.
    writeFile(p, "[Position]\r\nLeft=1\r\nTop=2");
    IniFile ini(p.string());
    ini.writeInteger("Position", "Left", 5);
    ini.writeInteger("Position", "Width", 7);
    ini.writeInteger("Path", "X", 1);
    ini.save();
    // The old last line gets a CRLF once a line follows it, and every added line, including the
    // blank separator and the new section, uses the file's CRLF ending.
    EXPECT_EQ(readFile(p), "[Position]\r\nLeft=5\r\nTop=2\r\nWidth=7\r\n\r\n[Path]\r\nX=1\r\n");
}

TEST(IniFile, DuplicateSectionsAndKeys) {
    TempFolder dir;
    const fs::path p = dir.path / "tagvane.ini";
    writeFile(p, "[A]\nk=1\nk=2\n[B]\n[a]\nm=3\n");
    IniFile ini(p.string());
    // For a repeated key the first line counts, and "[A]" and "[a]" read as one section, so m is
    // found in the second block.
    EXPECT_EQ(ini.readInteger("A", "k", 0), 1);
    EXPECT_EQ(ini.readInteger("A", "m", 0), 3);
    ini.writeInteger("A", "k", 9);
    ini.writeInteger("A", "m", 8);
    ini.writeInteger("A", "n", 7);
    ini.save();
    // Only the first k line changes, m is updated where it stands in the "[a]" block, and the new
    // n goes after the last key of the first block, before "[B]".
    EXPECT_EQ(readFile(p), "[A]\nk=9\nk=2\nn=7\n[B]\n[a]\nm=8\n");
}

TEST(IniFile, LineBreaksInAValueCannotStartAnotherEntry) {
    TempFolder dir;
    const fs::path p = dir.path / "tagvane.ini";
    IniFile ini(p.string());
    ini.writeString("Rename Template", "1Prefix", "a\r\n[Position]\nLeft=999");
    EXPECT_EQ(ini.readInteger("Position", "Left", 73), 73);
    // Each CR and each LF becomes a blank, so "\r\n" gives two blanks and the text stays inside
    // one value instead of opening a Position section.
    EXPECT_EQ(ini.readString("Rename Template", "1Prefix", ""), "a  [Position] Left=999");
}

TEST(IniFile, Windows1252BytesAreKept) {
    TempFolder dir;
    const fs::path p = dir.path / "tagvane.ini";
    IniFile ini(p.string());
    // The two bytes above 127 and the trailing blank come back unchanged, even though the key is
    // read in other case.
    ini.writeString("Rename Template", "1Suffix", "\xFC\x80 ");
    EXPECT_EQ(ini.readString("Rename Template", "1suffix", ""), "\xFC\x80 ");
}

TEST(IniFile, AFileThatCannotBeWrittenThrows) {
    TempFolder dir;
    fs::create_directory(dir.path / "folder.ini");
    // A missing parent folder and a directory in the file's place both make save() throw
    // InOutError, while building the IniFile does not.
    for (const fs::path &p : {dir.path / "missing" / "tagvane.ini", dir.path / "folder.ini"}) {
        IniFile ini(p.string());
        ini.writeInteger("Position", "Left", 1);
        EXPECT_THROW(ini.save(), InOutError) << p;
    }
}

// A fault at any step of a write throws, and the file then holds either its
// old content or the new one, never less.
TEST(IniFile, AFailedWriteKeepsTheOldSettings) {
    TempFolder dir;
    const fs::path p = dir.path / "tagvane.ini";
    const std::string before = "[Position]\nLeft=1\nTop=2\n";
    const std::string after = "[Position]\nLeft=9\nTop=2\n";
    int faults = 0;
    // n rises by one each pass until a pass ends with no InOutError, which ends the loop.
    for (long n = 1;; ++n) {
        writeFile(p, before);
        IniFile ini(p.string());
        // Because the file is loaded on first access, not in the constructor, the open, size and
        // read steps come after the fault is armed and can be hit too.
        tagvane::faults::failOperation(n);
        bool failed = false;
        try {
            ini.writeInteger("Position", "Left", 9);
            ini.save();
        } catch (const InOutError &) {
            failed = true;
        }
        // Passing 0 turns fault injection off so that readFile below can work.
        tagvane::faults::failOperation(0);
        const std::string content = readFile(p);
        if (!failed) {
            EXPECT_EQ(content, after);
            break;
        }
        ++faults;
        // A fault at any step must leave the old text byte for byte, never a mix or a truncated
        // file.
        EXPECT_EQ(content, before) << "fault at operation " << n;
        // Caps the loop so that a fault that never clears ends the test instead of running
        // forever.
        ASSERT_LT(n, 50);
    }
    EXPECT_GE(faults, 5); // open, size, read, create, write, rename
    // Only the settings file is left, so no temporary file outlives a failed save.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1); // no leftovers
}

// The file is read once, whatever is asked after that, and written only by save().
TEST(IniFile, ReadsTheFileOnceAndWritesItOnlyOnSave) {
    TempFolder dir;
    const fs::path p = dir.path / "tagvane.ini";
    std::string text = "[Rename Template]\nNumberOfItems=3000\n";
    for (int i = 1; i <= 3000; ++i)
        text += std::to_string(i) + "Prefix=p" + std::to_string(i) + "\n";
    writeFile(p, text);
    IniFile ini(p.string());
    // The counter is zeroed after the constructor, so afterFirst is what the first read costs.
    tagvane::faults::resetCount();
    EXPECT_EQ(ini.readString("Rename Template", "1Prefix", ""), "p1");
    const long afterFirst = tagvane::faults::operationsSoFar();
    EXPECT_GT(afterFirst, 0);
    // 3000 reads with keys in other case and 3000 new keys must all be served from memory, leaving
    // the counter where the first read left it.
    for (int i = 1; i <= 3000; ++i)
        ASSERT_EQ(ini.readString("Rename Template", std::to_string(i) + "prefix", ""), "p" + std::to_string(i));
    for (int i = 1; i <= 3000; ++i)
        ini.writeString("Rename Template", std::to_string(i) + "Suffix", "s");
    EXPECT_EQ(tagvane::faults::operationsSoFar(), afterFirst); // no file operation since the first read
    // The file is changed on disk behind the object. The object keeps answering from its copy, and
    // save() then overwrites the change.
    writeFile(p, "[Rename Template]\n1Prefix=changed\n");
    EXPECT_EQ(ini.readString("Rename Template", "1Prefix", ""), "p1"); // the copy in memory
    ini.save();
    const std::string saved = readFile(p);
    EXPECT_EQ(saved.find("changed"), std::string::npos);
    // New keys go to the end of their section.
    EXPECT_NE(saved.find("\n3000Prefix=p3000\n1Suffix=s\n2Suffix=s\n"), std::string::npos);
    EXPECT_TRUE(saved.ends_with("\n2999Suffix=s\n3000Suffix=s\n"));
}

TEST(IniFile, ValuesSurviveASaveAndAFreshRead) {
    TempFolder dir;
    const fs::path p = dir.path / "tagvane.ini";
    {
        IniFile ini(p.string());
        ini.writeString("Rename Template", "1Prefix", "a\r\n[Position]\nLeft=999");
        ini.writeString("Rename Template", "1Suffix", "\xFC\x80 ");
        ini.writeInteger("Position", "Top", -7);
        ini.save();
    }
    // A second IniFile reads what the first one saved, so the CR/LF flattening and the high bytes
    // are checked on disk, not only in memory.
    IniFile ini(p.string());
    EXPECT_EQ(ini.readInteger("Position", "Left", 73), 73);
    EXPECT_EQ(ini.readInteger("Position", "Top", 56), -7);
    EXPECT_EQ(ini.readString("Rename Template", "1Prefix", ""), "a  [Position] Left=999");
    EXPECT_EQ(ini.readString("Rename Template", "1suffix", ""), "\xFC\x80 ");
}

TEST(IniFile, IntegersOutsideTheirRangeGiveTheDefault) {
    TempFolder dir;
    const fs::path p = dir.path / "tagvane.ini";
    writeFile(p, "[Position]\nLeft=2147483647\nTop=-2147483648\nRight=1000000\nBottom=-1000000\nIn=-5\n");
    IniFile ini(p.string());
    // With lo and hi, a value outside [lo, hi] gives the default and both ends count as inside, so
    // 1000000 with hi = 1000000 is returned.
    const int lo = -1000000, hi = 1000000;
    EXPECT_EQ(ini.readInteger("Position", "Left", 73, lo, hi), 73);
    EXPECT_EQ(ini.readInteger("Position", "Top", 56, lo, hi), 56);
    EXPECT_EQ(ini.readInteger("Position", "Right", 1, lo, hi), 1000000); // the limits themselves are in
    EXPECT_EQ(ini.readInteger("Position", "Bottom", 1, lo, hi), -1000000);
    // -5 is below lo = 0, so the default 1 comes back.
    EXPECT_EQ(ini.readInteger("Position", "In", 1, 0, 10), 1);
    EXPECT_EQ(ini.readInteger("Position", "Left", 73), 2147483647); // no range: any int
}

TEST(IniFile, KeysListsEachNameOnceInFileOrder) {
    TempFolder dir;
    const fs::path p = dir.path / "tagvane.ini";
    writeFile(p, "x=0\n[Rename Template]\n2Prefix=b\n; note=no\n1suffix=a\n[Path]\nZ=1\n[rename template]\n2PREFIX=c\n"
                 "7Framename=d\n");
    IniFile ini(p.string());
    // keys() joins both blocks of the section without regard to case and keeps the first spelling,
    // "2Prefix" rather than "2PREFIX". It skips the ';' line and the key before any section, and
    // lists names in file order.
    EXPECT_EQ(ini.keys("RENAME TEMPLATE"), (std::vector<std::string>{"2Prefix", "1suffix", "7Framename"}));
    EXPECT_EQ(ini.keys("Path"), (std::vector<std::string>{"Z"}));
    // An absent section gives an empty list, not an error.
    EXPECT_TRUE(ini.keys("None").empty());
}

// Whatever is planted beside the settings file, the save writes a file of its
// own making and only then gives it the settings file's name.
TEST(IniFile, SaveNeverFollowsAPlantedName) {
    TempFolder dir;
    const fs::path p = dir.path / "tagvane.ini";
    const fs::path victim = dir.path / "victim";
    writeFile(victim, "precious");
    writeFile(p, "[Position]\nLeft=1\n");
    // Each planted name is a symbolic link to victim, so a save that opened one of these names for
    // writing would overwrite victim.
    for (const char *planted : {"tagvane.ini.new", "tagvane.ini.tmp", "tagvane.ini~", ".tagvane.ini.new"})
        fs::create_symlink(victim, dir.path / planted);
    IniFile ini(p.string());
    ini.writeInteger("Position", "Left", 2);
    ini.save();
    EXPECT_EQ(readFile(victim), "precious");
    EXPECT_EQ(readFile(p), "[Position]\nLeft=2\n");
    // The settings file is a regular file again after save, not one of the planted links.
    EXPECT_FALSE(fs::is_symlink(p));
    // Six entries: victim, the settings file and the four links, so the save left no file of its
    // own behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 6); // no leftovers
}

TEST(IniFile, ALinkInTheSettingsPlaceStaysAndItsTargetIsUpdated) {
    TempFolder dir;
    fs::create_directory(dir.path / "real");
    const fs::path target = dir.path / "real" / "settings.ini";
    writeFile(target, "[Position]\nLeft=1\n");
    // Owner-only permissions on the target must survive every save through a link.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    struct Case {
        const char *what;
        fs::path link;
        fs::path to;
    } cases[] = {
        {"relative link", dir.path / "tagvane.ini", "real/settings.ini"},
        {"link to a link", dir.path / "second.ini", "tagvane.ini"},
        {"absolute link", dir.path / "third.ini", target},
    };
    // The target starts at Left=1, so each pass expects the value the previous pass wrote, left -
    // 1, and then writes left.
    int left = 2;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_symlink(c.to, c.link);
        IniFile ini(c.link.string());
        EXPECT_EQ(ini.readInteger("Position", "Left", 0), left - 1);
        ini.writeInteger("Position", "Left", left);
        ini.save();
        EXPECT_TRUE(fs::is_symlink(c.link));
        // The link and the path it holds stay unchanged; only the file at its end is rewritten.
        EXPECT_EQ(fs::read_symlink(c.link), c.to);
        EXPECT_EQ(readFile(target), "[Position]\nLeft=" + std::to_string(left) + "\n");
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        ++left;
    }
    // settings.ini is the only entry in real, so saving through links left no temporary file
    // beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path / "real"), fs::directory_iterator()), 1);

    // A link whose target does not exist yet: the target is made, the link stays.
    const fs::path dangling = dir.path / "dangling.ini";
    fs::create_symlink("real/new.ini", dangling);
    IniFile fresh(dangling.string());
    fresh.writeInteger("Position", "Top", 5);
    fresh.save();
    EXPECT_TRUE(fs::is_symlink(dangling));
    // The new file appears at the path the link names, taken relative to the link's folder.
    EXPECT_EQ(readFile(dir.path / "real" / "new.ini"), "[Position]\nTop=5\n");

    // A loop of links is an error, not a hang.
    fs::create_symlink("loop2.ini", dir.path / "loop1.ini");
    fs::create_symlink("loop1.ini", dir.path / "loop2.ini");
    IniFile looped((dir.path / "loop1.ini").string());
    looped.writeInteger("Position", "Top", 5);
    EXPECT_THROW(looped.save(), InOutError);
}

// A settings file that exists but cannot be read (here a named pipe, which
// must neither block the read nor be written into) gives the defaults, and
// saving refuses rather than replace it.
TEST(IniFile, ANamedPipeInTheSettingsPlaceNeitherBlocksNorIsReplaced) {
    TempFolder dir;
    const fs::path p = dir.path / "tagvane.ini";
    // mkfifo makes a named pipe, and a plain open of it for reading would wait for a writer.
    ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
    alarm(20); // should the read block after all, the test dies instead of hanging
    IniFile ini(p.string());
    EXPECT_EQ(ini.readInteger("Position", "Left", 73), 73);
    ini.writeInteger("Position", "Left", 1);
    // Save refuses with InOutError, and the check after alarm(0) shows the pipe is still there,
    // not replaced by a regular file.
    EXPECT_THROW(ini.save(), InOutError);
    alarm(0);
    EXPECT_TRUE(fs::is_fifo(p));
}

TEST(IniFile, AnOversizedFileReadsAsUnreadable) {
    TempFolder dir;
    const fs::path p = dir.path / "tagvane.ini";
    writeFile(p, "[Position]\nLeft=5\n");
    // resize_file pads the valid text with zero bytes to one past MaxFileBytes, so only the size
    // makes the file unreadable.
    fs::resize_file(p, IniFile::MaxFileBytes + 1);
    IniFile ini(p.string());
    EXPECT_EQ(ini.readInteger("Position", "Left", 73), 73);
    // As with the pipe, save refuses to replace a file it could not read, and the size shows the
    // file untouched.
    EXPECT_THROW(ini.save(), InOutError);
    EXPECT_EQ(fs::file_size(p), IniFile::MaxFileBytes + 1);
}

TEST(IniFile, LastNumberedKeyLooksOnlyAtTheKeysThere) {
    TempFolder dir;
    const fs::path p = dir.path / "tagvane.ini";
    writeFile(p, "[T]\n1Prefix=a\n3SUFFIX=\n07Prefix=zero\n12Other=x\nPrefix=none\n99999999999999999999Prefix=huge\n"
                 "[U]\n50Prefix=elsewhere\n");
    IniFile ini(p.string());
    // lastNumberedKey gives the largest N not above limit for which a key N followed by one of the
    // words exists in the section, and 0 if there is none. Case is ignored, so "3SUFFIX" counts.
    // With limit 2 the keys 1 and 3 leave 1, and limits 0 and -5 give 0.
    struct Case {
        int limit;
        int expected;
    } cases[] = {
        {2147483647, 3}, // the huge number is above any int limit, 07 has a leading zero, 12Other no word
        {3, 3},          {2, 1}, {0, 0}, {-5, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ini.lastNumberedKey("t", {"Prefix", "Framename", "Suffix"}, c.limit), c.expected) << c.limit;
    // Only the named section is searched: 50Prefix is found under U but not under T, and no Suffix
    // key exists in U.
    EXPECT_EQ(ini.lastNumberedKey("U", {"prefix"}, 1000), 50);
    EXPECT_EQ(ini.lastNumberedKey("U", {"Suffix"}, 1000), 0);
}
