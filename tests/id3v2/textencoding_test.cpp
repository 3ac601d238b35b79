// The text encodings of version 2.4 frames, read into UTF-8 and written from
// typed text.
#include "id3v2/textencoding.h"

#include <gtest/gtest.h>

#include <string>

using namespace tagvane;

namespace {

// Builds a string of exactly n bytes, so zero bytes inside it survive, which a plain conversion
// from a literal would cut off.
std::string bytes(const char *s, size_t n) {
    return std::string(s, n);
}

const std::string Replacement = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

} // namespace

// Encoding 0 is read as Windows-1252, so 80 becomes the euro sign E2 82 AC. Without a mark, Latin
// text in either UTF-16 byte order decodes, and encoding 2 honours a little-endian mark. Broken
// UTF-16 or UTF-8 yields EF BF BD in place of the bad unit, a mark alone yields nothing, and so
// does an encoding byte above 3.
TEST(TextEncoding, DecodesEachEncodingIntoUtf8) {
    struct Case {
        const char *what;
        uint8_t encoding;
        std::string stored;
        std::string utf8;
    } cases[] = {
        {"Latin-1 as Windows-1252", 0, "caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"UTF-16, little-endian mark", 1, bytes("\xFF\xFEH\0i\0", 6), "Hi"},
        {"UTF-16, big-endian mark", 1, bytes("\xFE\xFF\0H\0i", 6), "Hi"},
        {"UTF-16 without mark, little-endian Latin", 1, bytes("H\0i\0", 4), "Hi"},
        {"UTF-16 without mark, big-endian Latin", 1, bytes("\0H\0i", 4), "Hi"},
        // U+65E5 U+672C
        {"UTF-16, Japanese", 1, bytes("\xFF\xFE\xE5\x65\x2C\x67", 6), "\xE6\x97\xA5\xE6\x9C\xAC"},
        // U+1F3B5 as the pair D83C DFB5
        {"UTF-16, surrogate pair", 1, bytes("\xFF\xFE\x3C\xD8\xB5\xDF", 6), "\xF0\x9F\x8E\xB5"},
        {"UTF-16, lone high surrogate", 1,
         bytes("\xFF\xFE\x3C\xD8"
               "A\0",
               6),
         Replacement + "A"},
        {"UTF-16, half a code unit at the end", 1,
         bytes("\xFF\xFE"
               "A\0B",
               5),
         "A" + Replacement},
        {"UTF-16, only a mark", 1, bytes("\xFF\xFE", 2), ""},
        {"UTF-16 big-endian, Polish l with stroke", 2, bytes("\x01\x42", 2), "\xC5\x82"},
        {"UTF-16 big-endian with a little-endian mark", 2, bytes("\xFF\xFE\x42\x01", 4), "\xC5\x82"},
        {"UTF-8", 3, "Zo\xC3\xAB", "Zo\xC3\xAB"},
        {"UTF-8 with a byte order mark", 3, "\xEF\xBB\xBFZo\xC3\xAB", "Zo\xC3\xAB"},
        {"UTF-8, malformed", 3, "caf\xE9", "caf" + Replacement},
        {"unknown encoding byte", 4, "text", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeText(c.encoding, c.stored), c.utf8) << c.what;
}

// Values stay apart by one zero byte in UTF-8, and only one final terminator is dropped:
// "Rock\0\0" keeps an empty second value. In UTF-16 a value without its own mark keeps the byte
// order of the one before, and terminators count only on whole two-byte units: A\0 \0\x01 is 0041
// then 0100.
TEST(TextEncoding, TerminatorsSeparateValuesAndAFinalOneIsDropped) {
    struct Case {
        const char *what;
        uint8_t encoding;
        std::string stored;
        std::string utf8;
    } cases[] = {
        {"Latin-1, two values", 0, bytes("Rock\0Pop", 8), bytes("Rock\0Pop", 8)},
        {"Latin-1, final terminator", 0, bytes("Rock\0", 5), "Rock"},
        {"Latin-1, an empty second value kept", 0, bytes("Rock\0\0", 6), bytes("Rock\0", 5)},
        {"UTF-8, two values and a final terminator", 3, bytes("a\0b\0", 4), bytes("a\0b", 3)},
        {"UTF-16, each value with its mark", 1,
         bytes("\xFF\xFE"
               "a\0\0\0\xFE\xFF\0b",
               10),
         bytes("a\0b", 3)},
        {"UTF-16, a second value without mark follows the first", 1, bytes("\xFE\xFF\0a\0\0\0b", 8), bytes("a\0b", 3)},
        {"UTF-16, final terminator", 1,
         bytes("\xFF\xFE"
               "a\0\0\0",
               6),
         "a"},
        // "A" then U+0100: the zero bytes 00 00 across the two units are no terminator.
        {"UTF-16, terminators lie on whole code units", 1,
         bytes("\xFF\xFE"
               "A\0\0\x01",
               6),
         "A\xC4\x80"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeText(c.encoding, c.stored), c.utf8) << c.what;
}

// Going by the calls, the second argument is the search start and the third the encoding. In wide
// the units start at 0, 2, 4 and 6; the zero pair at 1 and 2 straddles two units, so the
// terminator found is at 4. From 6 only x\0 remains.
TEST(TextEncoding, FindsTheTerminatorOfEachEncoding) {
    const std::string latin = bytes("ab\0cd", 5);
    EXPECT_EQ(findTerminator(latin, 0, 0), 2u);
    EXPECT_EQ(findTerminator(latin, 3, 3), std::string::npos);
    const std::string wide = bytes("A\0\0\x01\0\0x\0", 8);
    EXPECT_EQ(findTerminator(wide, 0, 1), 4u);
    EXPECT_EQ(findTerminator(wide, 0, 2), 4u);
    EXPECT_EQ(findTerminator(wide, 6, 1), std::string::npos);
    EXPECT_EQ(terminatorSize(0), 1u);
    EXPECT_EQ(terminatorSize(1), 2u);
    EXPECT_EQ(terminatorSize(2), 2u);
    EXPECT_EQ(terminatorSize(3), 1u);
}

// Text whose every character has a Windows-1252 byte, euro included, gets encoding 0; any other
// gets 3 and stays UTF-8. Empty text takes 0. Each case must also decode back to the typed text.
TEST(TextEncoding, TypedTextIsWrittenInWindows1252WhenItFitsElseInUtf8) {
    struct Case {
        const char *what;
        std::string typed;
        uint8_t encoding;
        std::string stored;
    } cases[] = {
        {"empty", "", 0, ""},
        {"Latin-1 letters", "caf\xC3\xA9", 0, "caf\xE9"},
        {"euro sign", "\xE2\x82\xAC 5", 0, "\x80 5"},
        {"Polish l with stroke",
         "\xC5\x82"
         "adny",
         3,
         "\xC5\x82"
         "adny"},
        {"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC", 3, "\xE6\x97\xA5\xE6\x9C\xAC"},
        {"emoji", "\xF0\x9F\x8E\xB5", 3, "\xF0\x9F\x8E\xB5"},
        {"values separated by zero bytes", bytes("a\0\xC5\x82", 4), 3, bytes("a\0\xC5\x82", 4)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(encodingFor(c.typed), c.encoding) << c.what;
        EXPECT_EQ(encodeText(c.encoding, c.typed), c.stored) << c.what;
        EXPECT_EQ(decodeText(c.encoding, c.stored), c.typed) << c.what;
    }
}

// Characters that Windows-1252 holds become single bytes, as é becomes E9; every other character
// is written as its UTF-8 bytes, percent-escaped in upper-case hex.
TEST(TextEncoding, UrlsKeepWindows1252AndPercentEscapeTheRest) {
    struct Case {
        const char *what;
        std::string typed;
        std::string stored;
    } cases[] = {
        {"ASCII", "http://example.org/a?b=c", "http://example.org/a?b=c"},
        {"Latin-1 letter", "http://x.org/caf\xC3\xA9", "http://x.org/caf\xE9"},
        // U+4F8B, U+0142
        {"other scripts as UTF-8 escapes", "http://\xE4\xBE\x8B.jp/\xC5\x82", "http://%E4%BE%8B.jp/%C5%82"},
        {"emoji", "http://x/\xF0\x9F\x8E\xB5", "http://x/%F0%9F%8E%B5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(urlBytes(c.typed), c.stored) << c.what;
}
