#include "ui/nativename.h"

#include "platform/codepage.h"

#include <QDir>

namespace tagvane {

namespace {

constexpr char16_t escapeBase = 0xDC00; // + a byte from 0x80 to 0xFF

bool isEscape(char16_t c) {
    return c >= escapeBase + 0x80 && c <= escapeBase + 0xFF;
}

// The length of the valid UTF-8 sequence at s[i], and its code point; 0 when
// the bytes there are no valid sequence (overlong forms, surrogates and
// values above U+10FFFF included).
size_t validSequence(std::string_view s, size_t i, char32_t &code) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    size_t length;
    char32_t min;
    if (b < 0x80) {
        code = b;
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        length = 2, code = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3, code = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4, code = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > s.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString fromNativePath(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (size_t i = 0; i < bytes.size();) {
        char32_t code = 0;
        const size_t n = validSequence(bytes, i, code);
        if (n == 0) {
            out += QChar(static_cast<char16_t>(escapeBase + static_cast<unsigned char>(bytes[i])));
            ++i;
            continue;
        }
        if (code < 0x10000) {
            out += QChar(static_cast<char16_t>(code));
        } else {
            out += QChar(QChar::highSurrogate(code));
            out += QChar(QChar::lowSurrogate(code));
        }
        i += n;
    }
    return out;
}

std::string toNativePath(const QString &path) {
    std::string out;
    out.reserve(static_cast<size_t>(path.size()));
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < path.size() && QChar::isLowSurrogate(path.at(i + 1).unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(c, path.at(i + 1).unicode()));
            ++i;
        } else if (isEscape(c)) {
            out += static_cast<char>(c - escapeBase);
        } else if (QChar::isSurrogate(c)) {
            appendUtf8(out, 0xFFFD); // no name of ours holds one; it cannot be written as UTF-8
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}

QString readableName(const QString &name) {
    QString out = name;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out.at(i).unicode();
        // A lone low surrogate only: one after a high surrogate is half of a pair.
        if (isEscape(c) && (i == 0 || !QChar::isHighSurrogate(out.at(i - 1).unicode())))
            out[i] = QChar(static_cast<char16_t>(c - escapeBase));
    }
    return out;
}

QString makerealpath(const QString &folder) {
    const QChar separator = QDir::separator();
    return folder.endsWith(separator) ? folder : folder + separator;
}

} // namespace tagvane
