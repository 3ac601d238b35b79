/*
 * Converts tag bytes between Windows-1252 and QString by way of UTF-16, and cuts a stored value at
 * its first zero byte before showing it.
 */
#include "ui/tagtext.h"

#include "platform/codepage.h"

namespace tagvane {

QString fromTag(std::string_view bytes) {
    return QString::fromStdU16String(cp1252ToUtf16(bytes));
}

std::string toTag(const QString &text) {
    return utf16ToCp1252(text.toStdU16String());
}

std::string_view upToNul(std::string_view bytes) {
    return bytes.substr(0, bytes.find('\0'));
}

QString textUpToNul(std::string_view bytes) {
    return fromTag(upToNul(bytes));
}

} // namespace tagvane
