#pragma once

// Tag texts are Windows-1252 bytes in the model; the window shows and takes
// QString. Every control of the window converts through these.

#include <QString>

#include <string>
#include <string_view>

namespace tagvane {

QString fromTag(std::string_view bytes);
std::string toTag(const QString &text);

// The bytes before the first zero byte: a description without its
// terminator, or the first part of a value of several parts.
std::string_view upToNul(std::string_view bytes);
// upToNul, converted for showing.
QString textUpToNul(std::string_view bytes);

} // namespace tagvane
