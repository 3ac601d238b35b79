// The name and the extension the picture export proposes, from hostile tag
// texts and from the picture's own bytes.

#include "ui/pictureexport.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tagvane {
namespace {

using namespace std::string_literals;

TEST(PictureExport, NamesArePlainFileNames) {
    // Each case pairs a description as the tag's bytes, a trailing zero kept by the s suffix that
    // a plain literal would drop, with the extension and the exact name exportFileName must
    // propose.
    struct Case {
        std::string description; // Windows-1252, as the tag holds it
        const char *extension;
        QString expected;
    } cases[] = {
        {"Front\0"s, "jpeg", QStringLiteral("Front")}, // the dialog adds the extension
        {"cover.JPEG\0"s, "jpeg", QStringLiteral("cover.JPEG")},
        {"/etc/cron.d/evil\0"s, "png", QStringLiteral("_etc_cron.d_evil.png")},
        {"../../../.config/autostart/run\0"s, "jpeg", QStringLiteral("_._._.config_autostart_run.jpeg")},
        {"C:\\Windows\\x.jpg", "jpg", QStringLiteral("C:_Windows_x.jpg")},
        {"evil.desktop", "png", QStringLiteral("evil.desktop.png")},
        {"..", "png", QStringLiteral("picture")},
        {" . . ", "png", QStringLiteral("picture")},
        {"", "bin", QStringLiteral("picture")},
        {"\0hidden after the NUL"s, "png", QStringLiteral("picture")},
        {".hidden", "png", QStringLiteral("hidden")},
        {"a..b...", "png", QStringLiteral("a.b.png")},
        {"Cover\x01\x7F\tfront\r\n", "png", QStringLiteral("Cover   front")},
        {"Caf\xE9 \x80", "png", QString::fromUtf8("Café €")},
        {std::string(300, 'a'), "jpeg", QString(250, QLatin1Char('a'))}, // 250 + ".jpeg" = 255 bytes
        // 249 bytes and a two-byte character: cut before it, not inside.
        {std::string(249, 'b') + "\xE9", "jpeg", QString(249, QLatin1Char('b'))},
        {std::string(250, 'c') + ".gif", "png", QString(250, QLatin1Char('c')) + QStringLiteral(".png")},
    };
    // Besides the exact name, each result must keep three rules: at most 255 UTF-8 bytes once
    // saved, no slash, and no leading dot.
    for (const Case &c : cases) {
        // The description is printed with any failure inside the loop, so a failing case can be
        // told apart.
        SCOPED_TRACE(c.description);
        const QString name = exportFileName(c.description, QString::fromLatin1(c.extension));
        EXPECT_EQ(name, c.expected);
        // With the extension the dialog adds when the name has none.
        const QString saved =
            name.contains(QLatin1Char('.')) ? name : name + QLatin1Char('.') + QLatin1String(c.extension);
        // Bytes are counted, not characters. é takes two UTF-8 bytes, so 249 b's plus é plus .jpeg
        // would be 256, and the expected name drops the é whole. With 300 a's, 250 + 5 = 255
        // exactly; the 250 c's keep a dot, so no extension is added and the name stays at 254
        // bytes.
        EXPECT_LE(saved.toUtf8().size(), 255);
        EXPECT_FALSE(name.contains(QLatin1Char('/')));
        // A leading dot is refused, which is why .hidden loses its dot and .. falls back to
        // picture.
        EXPECT_FALSE(name.startsWith(QLatin1Char('.')));
    }
}

// The expected extension comes from the MIME type when the function knows it, from the file's
// leading bytes otherwise, and is bin when neither tells.
TEST(PictureExport, TheExtensionComesFromAFixedListByTypeOrBytes) {
    QTemporaryDir dir;
    // All the files below go into this folder, which is removed with its contents when dir goes
    // out of scope.
    ASSERT_TRUE(dir.isValid());
    // Writes the bytes into the folder and returns the path; a failed open is reported without
    // ending the test.
    const auto file = [&](const char *name, const QByteArray &bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path.toStdString();
    };
    // Signatures that hold zero bytes need the explicit length, because QByteArray built from a
    // bare char pointer stops at the first zero; the GIF and BMP literals below are cut there too,
    // which still keeps their leading signature.
    const std::string png = file("p", QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    const std::string jpeg = file("j", QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF", 10));
    const std::string gif = file("g", "GIF89a\x01\0\x01\0");
    const std::string bmp = file("b", "BM6\0\0\0");
    // Forty filler bytes put " EMF" at byte offset 40, the only EMF clue in this file.
    const std::string emf = file("e", QByteArray(40, '\x01') + " EMF");
    const std::string wmf = file("w", QByteArray("\xD7\xCD\xC6\x9A\0\0", 6));
    // A RIFF header whose form type at offset 8 is WEBP.
    const std::string webp = file("x", QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16));
    // Text that matches no picture signature, so with an unknown type only bin fits.
    const std::string text = file("t", "[Desktop Entry]\nExec=rm -rf ~\n");
    const std::string missing = dir.filePath(QStringLiteral("missing")).toStdString();
    struct Case {
        std::string mime;
        std::string file;
        const char *expected;
    } cases[] = {
        {"image/jpeg\0"s, text, "jpeg"}, // a known type wins over the bytes
        {"image/png\0"s, jpeg, "png"},
        {"IMAGE/PNG", text, "png"},
        {"image/JPG", text, "jpg"},
        {"png", text, "png"}, // no "/": the whole text
        {"JPG", text, "jpg"},
        {"image/x-ms-bmp", text, "bmp"},
        {"image/vnd.microsoft.icon", text, "ico"},
        {"image/desktop\0"s, png, "png"}, // unknown type: the bytes decide
        {"image/desktop", jpeg, "jpeg"},
        {"image/../../x", gif, "gif"},
        {"", bmp, "bmp"},
        {"image/", emf, "emf"},
        {"application/x-msmetafile", wmf, "wmf"},
        {"image/sh", webp, "webp"},
        {"image/desktop", text, "bin"}, // nothing tells: a neutral extension
        {"image/desktop", missing, "bin"},
        {"image/desktop", "/dev/null", "bin"},
    };
    // The MIME text and the path are printed with a failure, so the failing case can be
    // identified.
    for (const Case &c : cases)
        EXPECT_EQ(pictureExtension(c.mime, c.file), QString::fromLatin1(c.expected)) << c.mime << " " << c.file;
}

} // namespace
} // namespace tagvane
