/*
 * Checks the Windows-1252 conversions against glibc's iconv for the 251 defined bytes, then covers
 * what iconv cannot judge: the five undefined bytes, which map to the code points of their own
 * value, round trips of all 256 bytes through UTF-8 and UTF-16, known characters, the question
 * mark that stands for what the code page lacks, the fits test, and the U+FFFD replacement done by
 * validUtf8.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

using namespace tagvane;

namespace {

// glibc's converter is the independent reference for the 251 defined bytes;
// it refuses the five undefined ones, which is why they have their own test.
std::string referenceUtf8(unsigned char byte) {
    // A failed open returns a text no conversion can produce, so a missing converter shows up as a
    // mismatch on every byte instead of a skipped test.
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1252");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return "no converter";
    char in[1] = {static_cast<char>(byte)};
    // Eight bytes hold any single character, as UTF-8 uses at most four.
    char out[8] = {};
    char *inPtr = in;
    char *outPtr = out;
    size_t inLeft = 1, outLeft = sizeof out;
    // iconv moves inPtr and outPtr on and lowers inLeft and outLeft by what it consumed and wrote.
    const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    // Closed before the result is looked at, so the descriptor is freed on both returns.
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1))
        return "undefined";
    // The bytes written are the buffer size less what is left: for 0x80, the euro sign, E2 82 AC
    // leave five of the eight.
    return std::string(out, sizeof out - outLeft);
}

} // namespace

TEST(CodePage, DefinedBytesMatchTheReferenceConverter) {
    // Counting the comparisons proves the loop skipped only the five bytes.
    int compared = 0;
    for (int b = 0; b < 256; ++b) {
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            continue;
        const std::string expected = referenceUtf8(static_cast<unsigned char>(b));
        // An ASSERT, so a byte the reference refuses stops the test at once and names that byte.
        ASSERT_NE(expected, "undefined") << "byte " << b;
        EXPECT_EQ(cp1252ToUtf8(std::string(1, static_cast<char>(b))), expected) << "byte " << b;
        ++compared;
    }
    // 251 is 256 less the five skipped bytes.
    EXPECT_EQ(compared, 251);
}

TEST(CodePage, UndefinedBytesBecomeTheirOwnControlCharacters) {
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        const std::string byte(1, static_cast<char>(b));
        // Each undefined byte maps to the code point of its own value: 0x81 becomes U+0081, in
        // UTF-8 C2 81, and comes back from both UTF-8 and UTF-16.
        EXPECT_EQ(cp1252ToUnicode(b), char32_t(b));
        EXPECT_EQ(cp1252ToUtf16(byte), std::u16string(1, char16_t(b)));
        const std::string utf8 = {static_cast<char>(0xC2), static_cast<char>(b)};
        EXPECT_EQ(cp1252ToUtf8(byte), utf8);
        EXPECT_EQ(utf8ToCp1252(utf8), byte);
        EXPECT_EQ(utf16ToCp1252(std::u16string(1, char16_t(b))), byte);
    }
}

TEST(CodePage, EveryByteSurvivesBothRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    // All 256 bytes, NUL included, must come back unchanged through either Unicode form.
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
    EXPECT_EQ(utf16ToCp1252(cp1252ToUtf16(all)), all);
    // Every Windows-1252 character lies in the Basic Multilingual Plane, so each byte becomes
    // exactly one UTF-16 unit.
    EXPECT_EQ(cp1252ToUtf16(all).size(), 256u);
}

TEST(CodePage, KnownCharacters) {
    struct Case {
        std::string bytes;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"", "", u""},
        {"Volap\xFCk", "Volap\xC3\xBCk", u"Volap\u00FCk"},
        {"\x80 5", "\xE2\x82\xAC 5", u"\u20AC 5"},
        {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D", u"\u201Cquoted\u201D"},
        {"\x9F\xFF", "\xC5\xB8\xC3\xBF", u"\u0178\u00FF"},
        {std::string("a\0b", 3), std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    // Every case runs both ways; the last one is built with explicit lengths so its NUL stays
    // inside the strings.
    for (const auto &c : cases) {
        EXPECT_EQ(cp1252ToUtf8(c.bytes), c.utf8);
        EXPECT_EQ(cp1252ToUtf16(c.bytes), c.utf16);
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.bytes);
        EXPECT_EQ(utf16ToCp1252(c.utf16), c.bytes);
    }
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    struct Case {
        const char *what;
        std::string utf8;
        std::string expected;
    } cases[] = {
        {"Latin Extended-A", "K\xC4\x81ne", "K?ne"},     // U+0101
        {"CJK", "\xE6\x97\xA5!", "?!"},                  // U+65E5
        {"astral plane", "x\xF0\x9F\x98\x80y", "x?y"},   // U+1F600 is one character
        {"C1 control not in the five", "\xC2\x80", "?"}, // U+0080
        {"lone continuation byte", "a\x80z", "a?z"},
        {"cut-off sequence at the end", "ab\xC3", "ab?"},
        {"cut-off sequence before ASCII", "\xE2\x82z", "??z"},
        {"overlong slash", "\xC0\xAF", "??"},
        {"encoded surrogate", "\xED\xA0\x80", "???"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"invalid lead byte", "\xFF", "?"},
    };
    // A well-formed character outside the code page, even a four-byte one, gives one '?', while
    // malformed UTF-8 gives one '?' per byte: the cut-off E2 82 before z gives two, the overlong
    // pair two, the encoded surrogate three.
    for (const auto &c : cases)
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.expected) << c.what;
}

TEST(CodePage, Utf16OutsideTheCodePage) {
    struct Case {
        const char *what;
        std::u16string utf16;
        std::string expected;
    } cases[] = {
        {"Latin Extended-A", u"K\u0101ne", "K?ne"},
        {"surrogate pair is one character", u"x\U0001F600y", "x?y"},
        {"lone high surrogate", std::u16string{u'a', char16_t(0xD800), u'b'}, "a?b"},
        {"lone low surrogate", std::u16string{char16_t(0xDC00)}, "?"},
        {"high surrogate at the end", std::u16string{u'a', char16_t(0xDBFF)}, "a?"},
    };
    // A surrogate pair counts as one character, while each unpaired surrogate, wherever it stands,
    // becomes a '?' of its own.
    for (const auto &c : cases)
        EXPECT_EQ(utf16ToCp1252(c.utf16), c.expected) << c.what;
}

TEST(CodePage, WhetherATextFitsTheCodePage) {
    struct Case {
        const char *what;
        std::string utf8;
        bool fits;
    } cases[] = {
        {"empty", "", true},
        {"ASCII", "plain text", true},
        {"Latin-1 letters", "caf\xC3\xA9 \xC3\xBC", true},     // é ü
        {"the euro sign of 0x80", "\xE2\x82\xAC", true},       // U+20AC
        {"a question mark of its own", "why?", true},          // not taken for a failed conversion
        {"Polish l with stroke", "\xC5\x82", false},           // U+0142
        {"CJK", "\xE6\x97\xA5", false},                        // U+65E5
        {"astral plane", "\xF0\x9F\x8E\xB5", false},           // U+1F3B5
        {"C1 control not in the five", "\xC2\x80", false},     // U+0080
        {"one of the five undefined bytes", "\xC2\x81", true}, // U+0081 keeps its byte
        {"malformed", "a\xC3", false},
    };
    // U+0081 fits because it is one of the five bytes mapped to themselves, while U+0080 does not.
    for (const auto &c : cases)
        EXPECT_EQ(fitsCp1252(c.utf8), c.fits) << c.what;
}

TEST(CodePage, MalformedUtf8IsReplacedByteForByte) {
    const std::string r = "\xEF\xBF\xBD"; // U+FFFD
    struct Case {
        const char *what;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"valid text stays", "\xE6\x97\xA5\xE6\x9C\xAC a", "\xE6\x97\xA5\xE6\x9C\xAC a"},
        {"astral plane stays", "\xF0\x9F\x8E\xB5", "\xF0\x9F\x8E\xB5"},
        {"zero bytes stay", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"cut-off sequence at the end", "ab\xC3", "ab" + r},
        {"Windows-1252 byte", "caf\xE9", "caf" + r},
        {"overlong slash", "\xC0\xAF", r + r},
        {"encoded surrogate", "\xED\xA0\x80", r + r + r},
    };
    // Only malformed bytes are replaced, each by its own U+FFFD: the lone 0xE9 gives one, the
    // overlong pair two, the encoded surrogate three, while NULs and four-byte characters stay.
    for (const auto &c : cases)
        EXPECT_EQ(validUtf8(c.bytes), c.expected) << c.what;
}
