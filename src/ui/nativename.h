#pragma once

// File names are bytes; the window works with QString. A name that is valid
// UTF-8 converts as it is. Each byte that is not part of valid UTF-8 (a
// Latin-1 name from an old share, say) becomes the lone surrogate U+DC80 +
// its value, which no valid UTF-8 decodes to, so converting back gives the
// very same bytes and the file stays reachable.

#include <QString>

#include <string>
#include <string_view>

namespace tagvane {

QString fromNativePath(std::string_view bytes);
std::string toNativePath(const QString &path);
// The name as the user sees it: each kept byte shown as its Latin-1 character.
QString readableName(const QString &name);
// A folder path as the selection list stores it: with the separator at its end.
QString makerealpath(const QString &folder);

} // namespace tagvane
