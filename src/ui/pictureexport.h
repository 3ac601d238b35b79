#pragma once

// What the picture export dialog proposes. A tag comes from anywhere, so
// nothing of its text may steer where the picture lands or what kind of file
// it becomes: the extension comes from a fixed list of picture formats, and
// the name is a plain file name made from the description.

#include <QString>

#include <string>
#include <string_view>

namespace tagvane {

// The extension (without the dot) for a picture: from its MIME type (the part
// after "/", or the whole text without one, letter case ignored) when that
// names a format of the list; else from the first bytes of the picture file;
// "bin" when neither tells.
QString pictureExtension(std::string_view mime, const std::string &pictureFile);

// A plain file name from a description (Windows-1252 bytes up to its NUL):
// folder separators become "_", control characters blanks, runs of dots one
// dot; no leading dot or blank, no trailing dot or blank; "picture" when
// nothing is left. When the name seems to carry an extension of its own other
// than `extension`, `extension` is appended, so confirming the proposal never
// gives another kind of file. With the extension the dialog adds, the name
// stays within 255 bytes.
QString exportFileName(std::string_view description, const QString &extension);
// The same from a description already decoded (one stored as Unicode).
QString exportFileName(const QString &description, const QString &extension);

} // namespace tagvane
