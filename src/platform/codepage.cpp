/*
 * Converts text between Windows-1252 bytes and Unicode in UTF-8 or UTF-16 form. A byte becomes
 * Unicode through cp1252ToUnicode, which looks up only the 0x80-0x9F range in highControls. The
 * reverse, unicodeToCp1252, passes ASCII and 0xA0-0xFF straight through and searches the table for
 * the rest. UTF-8 input is decoded one character at a time by nextUtf8, which never fails: a
 * malformed byte becomes U+FFFD, which the code page lacks and so turns into '?'.
 */
#include "platform/codepage.h"

#include <array>
#include <cstdint>

namespace tagvane {

namespace {

// 0x80-0x9F are the only bytes that differ from Latin-1; the undefined five
// keep their own value, as Windows' own conversion does.
constexpr std::array<char16_t, 32> highControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80-0x87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88-0x8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90-0x97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98-0x9F
};

constexpr char32_t replacement = 0xFFFD; // stands for malformed input until it becomes '?'

// Decodes one character at `pos` and advances past it. A malformed sequence
// (bad lead byte, missing continuation, overlong form, surrogate, beyond
// U+10FFFF) consumes one byte and yields the replacement character.
char32_t nextUtf8(std::string_view s, size_t &pos) {
    // The caller must ensure pos < s.size(); every loop that calls this checks it first.
    const auto lead = static_cast<unsigned char>(s[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    size_t length;
    char32_t c;
    char32_t minimum;
    // The lead byte's high bits give the sequence length and its low bits the first payload bits.
    // A stray continuation byte (10xxxxxx), or 0xF8 and above, falls to the else.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return replacement;
    }
    // Fewer bytes remain than the lead byte announces, as at a truncated end of text.
    if (s.size() - pos < length) {
        ++pos;
        return replacement;
    }
    // Example: C3 A9 starts with c = 0x03, and the continuation adds its six low bits, giving 0x03
    // << 6 | 0x29 = 0xE9.
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(s[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return replacement;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // Example: C0 80 decodes to 0, which is below the two-byte minimum of 0x80. Only the lead byte
    // is consumed, and the lone 80 that follows yields a second replacement.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return replacement;
    }
    pos += length;
    return c;
}

} // namespace

char32_t cp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F)
        return highControls[byte - 0x80];
    return byte;
}

char unicodeToCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // A linear search over the 32 entries. The five undefined bytes hold their own values, so they
    // map back to themselves.
    for (size_t i = 0; i < highControls.size(); ++i)
        if (highControls[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

void appendUtf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // This is a lower bound, since each byte becomes one to three UTF-8 bytes.
    out.reserve(bytes.size());
    for (char b : bytes)
        appendUtf8(out, cp1252ToUnicode(static_cast<unsigned char>(b)));
    return out;
}

std::string utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size())
        out += unicodeToCp1252(nextUtf8(utf8, pos));
    return out;
}

bool fitsCp1252(std::string_view utf8) {
    size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t c = nextUtf8(utf8, pos);
        // The U'?' test tells a real question mark apart from a character the code page lacks.
        if (c == replacement || (unicodeToCp1252(c) == '?' && c != U'?'))
            return false;
    }
    return true;
}

std::string validUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    size_t pos = 0;
    while (pos < bytes.size())
        appendUtf8(out, nextUtf8(bytes, pos));
    return out;
}

std::u16string cp1252ToUtf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (char b : bytes)
        out += static_cast<char16_t>(cp1252ToUnicode(static_cast<unsigned char>(b)));
    return out;
}

std::string utf16ToCp1252(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        // A surrogate pair is one character outside the code page: one '?'.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF)
            ++i;
        // Any surrogate, paired or lone, goes through U+FFFD and so becomes '?'.
        out += unicodeToCp1252(unit >= 0xD800 && unit <= 0xDFFF ? replacement : unit);
    }
    return out;
}

} // namespace tagvane
