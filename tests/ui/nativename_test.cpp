// File names as bytes and as the window's texts: every byte string comes back
// exactly, and what is shown is readable.

#include "ui/nativename.h"

#include <gtest/gtest.h>

#include <string>

namespace tagvane {
namespace {

using namespace std::string_literals;

TEST(NativeName, BytesComeBackExactlyAndShowReadably) {
    struct Case {
        std::string bytes;
        QString shown;
        bool validUtf8;
    } cases[] = {
        {"plain.mp3", QStringLiteral("plain.mp3"), true},
        {"caf\xC3\xA9 \xE2\x82\xAC.mp3", QString::fromUtf8("café €.mp3"), true},
        {"\xF0\x9F\x8E\xB5.mp3", QString::fromUtf8("\xF0\x9F\x8E\xB5.mp3"), true}, // outside the BMP
        {"\xF0\x90\x82\x80", QString::fromUtf8("\xF0\x90\x82\x80"), true},         // U+10080: its low surrogate is DC80
        {"caf\xE9.mp3", QString::fromUtf8("café.mp3"), false},                     // a Latin-1 byte
        {"\xFF\xFE", QString::fromUtf8("ÿþ"), false},
        {"\xC0\xAF", QString::fromUtf8("À¯"), false},                                // overlong "/"
        {"\xED\xB2\x80", QString::fromUtf8("í²\xC2\x80"), false},                    // an encoded surrogate
        {"\xE2\x82", QString::fromUtf8("â\xC2\x82"), false},                         // cut short
        {"\xF4\x90\x80\x80", QString::fromUtf8("ô\xC2\x90\xC2\x80\xC2\x80"), false}, // above U+10FFFF
        {"a\x80z", QString::fromUtf8("a\xC2\x80z"), false},                          // a lone continuation byte
        {"\xF0\x9F\x8E\xB5\xE9", QString::fromUtf8("\xF0\x9F\x8E\xB5\xC3\xA9"), false},
        {"nul\0inside"s, QString::fromUtf8("nul\0inside", 10), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        const QString kept = fromNativePath(c.bytes);
        EXPECT_EQ(toNativePath(kept), c.bytes);
        EXPECT_EQ(readableName(kept), c.shown);
        EXPECT_EQ(kept == QString::fromUtf8(c.bytes.data(), qsizetype(c.bytes.size())), c.validUtf8);
    }
    // Two names that differ only in an invalid byte stay apart.
    EXPECT_NE(fromNativePath("a\xE9"), fromNativePath("a\xE8"));
    EXPECT_NE(fromNativePath("a\xE9"), fromNativePath("a\xC3\xA9"));
}

} // namespace
} // namespace tagvane
