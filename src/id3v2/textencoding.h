#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tagvane {

// The encoding byte of a version 2.4 text: Latin-1 (taken as Windows-1252, as
// every tag text of the model), UTF-16 with a byte order mark, UTF-16
// big-endian, UTF-8.
enum TextEncoding : uint8_t { EncodingLatin1 = 0, EncodingUtf16 = 1, EncodingUtf16BE = 2, EncodingUtf8 = 3 };

// The bytes that end a text: two zero bytes in UTF-16, one otherwise.
size_t terminatorSize(uint8_t encoding);

// Where the text that starts at `from` ends: the offset of its terminator
// (UTF-16 terminators lie on a whole code unit), or npos when it has none.
size_t findTerminator(std::string_view bytes, size_t from, uint8_t encoding);

// A text in the encoding (after its encoding byte) as UTF-8. Values that
// terminators separate stay separated by one zero byte each; a terminator
// at the very end is dropped. Each UTF-16 value may bring its own byte order
// mark; one without follows the previous one, or its bytes' look for the
// first. Malformed input becomes U+FFFD, so the result is always valid UTF-8.
// An encoding byte above 3 decodes nothing.
std::string decodeText(uint8_t encoding, std::string_view bytes);

// UTF-8 text, zero bytes separating values, in encoding 0 (Windows-1252) or 3.
std::string encodeText(uint8_t encoding, std::string_view utf8);

// How a typed text is written: encoding 0 when Windows-1252 holds every
// character, else UTF-8.
uint8_t encodingFor(std::string_view utf8);

// A URL for a frame without an encoding byte: Windows-1252 where it fits, the
// other characters as percent-escaped UTF-8, as browsers send them.
std::string urlBytes(std::string_view utf8);

} // namespace tagvane
