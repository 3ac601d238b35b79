// The four text encodings a version 2.4 frame may declare, read into UTF-8
// for the window and written from what the user typed.
#include "id3v2/textencoding.h"

#include "platform/codepage.h"

namespace tagvane {

namespace {

// Stands in for an unpaired surrogate and for a trailing odd byte of a UTF-16 value.
constexpr char32_t Replacement = 0xFFFD;

enum class ByteOrder { Little, Big };

// A UTF-16 value without a byte order mark: text in Latin script has its zero
// bytes at odd offsets when little-endian.
ByteOrder guessOrder(std::string_view v) {
    // Counts zero bytes by position within each whole code unit: "A" little-endian is 41 00,
    // giving zeroOdd 1 and zeroEven 0, so Little. A tie, including an empty value, gives Big, and
    // a trailing odd byte is not counted.
    size_t zeroEven = 0, zeroOdd = 0;
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        zeroEven += v[i] == 0;
        zeroOdd += v[i + 1] == 0;
    }
    return zeroOdd > zeroEven ? ByteOrder::Little : ByteOrder::Big;
}

void appendUtf16(std::string &out, std::string_view v, ByteOrder order) {
    const auto unit = [&](size_t i) {
        const auto a = static_cast<uint8_t>(v[i]), b = static_cast<uint8_t>(v[i + 1]);
        return order == ByteOrder::Big ? char16_t((a << 8) | b) : char16_t((b << 8) | a);
    };
    size_t i = 0;
    for (; i + 1 < v.size(); i += 2) {
        const char16_t u = unit(i);
        // A high surrogate is paired only when a whole second unit follows. For example, D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < v.size()) {
            const char16_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
                // Together with the loop's own step, this moves past both units of the pair.
                i += 2;
                continue;
            }
        }
        appendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? Replacement : char32_t(u));
    }
    // True only when the value has an odd number of bytes.
    if (i < v.size())
        appendUtf8(out, Replacement); // half a code unit
}

// `order` is shared by all values of one text, so a byte order mark sets it for this value and for
// the later values without one. Only the first value of encoding 1 is guessed; encoding 2 without
// a mark keeps whatever order came before.
std::string decodeValue(uint8_t encoding, std::string_view v, ByteOrder &order, bool first) {
    switch (encoding) {
    case EncodingLatin1:
        return cp1252ToUtf8(v);
    case EncodingUtf8:
        // A leading UTF-8 byte order mark is dropped, so it never reaches the output.
        if (v.substr(0, 3) == "\xEF\xBB\xBF")
            v.remove_prefix(3);
        return validUtf8(v);
    case EncodingUtf16:
    case EncodingUtf16BE: {
        if (v.size() >= 2 && static_cast<uint8_t>(v[0]) == 0xFF && static_cast<uint8_t>(v[1]) == 0xFE) {
            order = ByteOrder::Little;
            v.remove_prefix(2);
        } else if (v.size() >= 2 && static_cast<uint8_t>(v[0]) == 0xFE && static_cast<uint8_t>(v[1]) == 0xFF) {
            order = ByteOrder::Big;
            v.remove_prefix(2);
        } else if (first && encoding == EncodingUtf16) {
            order = guessOrder(v);
        }
        std::string out;
        appendUtf16(out, v, order);
        return out;
    }
    default:
        return {};
    }
}

} // namespace

size_t terminatorSize(uint8_t encoding) {
    return (encoding == EncodingUtf16 || encoding == EncodingUtf16BE) ? 2 : 1;
}

size_t findTerminator(std::string_view bytes, size_t from, uint8_t encoding) {
    if (terminatorSize(encoding) == 1) {
        const size_t at = bytes.find('\0', from);
        return at == std::string_view::npos ? std::string_view::npos : at;
    }
    // Steps from `from` in whole units, so a zero pair that straddles two code units is never
    // taken for a terminator.
    for (size_t i = from; i + 1 < bytes.size(); i += 2)
        if (bytes[i] == 0 && bytes[i + 1] == 0)
            return i;
    return std::string_view::npos;
}

std::string decodeText(uint8_t encoding, std::string_view bytes) {
    if (encoding > EncodingUtf8)
        return {};
    // The starting order for a value without a mark that is not guessed, such as the first value
    // of encoding 2.
    ByteOrder order = ByteOrder::Big;
    std::string out;
    const size_t step = terminatorSize(encoding);
    size_t from = 0;
    for (bool first = true;; first = false) {
        const size_t end = findTerminator(bytes, from, encoding);
        // With no terminator, `end` stays npos and substr takes everything from `from` onward.
        out +=
            decodeValue(encoding, bytes.substr(from, end == std::string_view::npos ? end : end - from), order, first);
        // For Latin-1 "a\0b\0", the first end is 1 (1 + 1 ≠ 4), giving "a\0". The next end is 3,
        // and 3 + 1 = 4 breaks, so the result is "a\0b".
        if (end == std::string_view::npos || end + step == bytes.size())
            break; // the last value, or a terminator that only ends the text
        out += '\0';
        from = end + step;
    }
    return out;
}

std::string encodeText(uint8_t encoding, std::string_view utf8) {
    return encoding == EncodingLatin1 ? utf8ToCp1252(utf8) : validUtf8(utf8);
}

uint8_t encodingFor(std::string_view utf8) {
    return fitsCp1252(utf8) ? EncodingLatin1 : EncodingUtf8;
}

std::string urlBytes(std::string_view utf8) {
    const std::string text = validUtf8(utf8);
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        // One character: its lead byte tells its length.
        const auto lead = static_cast<uint8_t>(text[at]);
        // The lead byte's range gives the character's byte count, so each step takes one whole
        // character.
        const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::string_view ch = std::string_view(text).substr(at, n);
        // "é" (C3 A9) becomes the single byte E9, while U+4E2D (E4 B8 AD) becomes "%E4%B8%AD".
        if (fitsCp1252(ch)) {
            out += utf8ToCp1252(ch);
        } else {
            static const char hex[] = "0123456789ABCDEF";
            for (char c : ch) {
                const auto b = static_cast<uint8_t>(c);
                out += '%';
                out += hex[b >> 4];
                out += hex[b & 0x0F];
            }
        }
        at += n;
    }
    return out;
}

} // namespace tagvane
