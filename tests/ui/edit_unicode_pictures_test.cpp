// Pictures whose description another program stored as UTF-16 or UTF-8: on
// the images page among the others, marked, shown, edited, replaced and
// removed through the same dialog and buttons, written back byte for byte
// when left alone, and read back by TagLib.

#include "edit_fixture.h"
#include "support/files.h"
#include "support/framelist.h"
#include "support/mpegframes.h"

#include "ui/addeditimage.h"
#include "ui/pictureview.h"
#include "ui/unicodemark.h"

#include <QBuffer>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tstring.h>

#include <string>
#include <vector>

namespace tagvane::testing {
namespace {

using namespace std::string_literals;
using TagLib::String;
using Frames = std::vector<std::pair<std::string, std::string>>;

// Polish and Japanese (U+0141 U+00F3 U+0064 U+017A, U+65E5 U+672C), and a
// Latin text that Windows-1252 holds (U+00EB).
const QString PolishJapanese = QStringLiteral("\u0141\u00f3d\u017a \u65e5\u672c");
// Its only non-ASCII letter, U+00EB, exists in Windows-1252, so this description can leave Unicode
// when it is rewritten.
const QString ZoeBack = QStringLiteral("Zo\u00eb back");
// Neither character exists in Windows-1252, so text using them has to be written as UTF-8.
const QString Hyoshi = QStringLiteral("\u8868\u7d19"); // "cover" in Japanese

// The text passes through UTF-8 bytes, so TagLib receives every character of the description.
String utf8(const QString &s) {
    return String(s.toStdString(), String::UTF8);
}

// to8Bit(true) gives UTF-8, so a decoded description can be compared with the QString constants
// above.
QString fromTagLib(const String &s) {
    return QString::fromStdString(s.to8Bit(true));
}

std::string bytes(const QByteArray &b) {
    return b.toStdString();
}

// A picture drawn here and encoded in `format` ("PNG", "JPG").
QByteArray encoded(int width, int height, Qt::GlobalColor color, const char *format) {
    // Each image is a flat colour at a given size, so the size and a pixel colour tell which
    // picture a view is showing.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT records a failed encoding but still returns whatever the buffer holds, possibly
    // nothing.
    EXPECT_TRUE(image.save(&buffer, format));
    return out;
}

QByteArray readAll(const QString &path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// The content of the APIC frame whose content ends with `image`; empty when none.
std::string apicWith(const Frames &frames, const QByteArray &image) {
    // The first APIC frame whose content ends with the image bytes is returned. The images below
    // differ in size and colour, so each matches one frame. An empty image would match the first
    // APIC frame.
    for (const auto &[id, content] : frames)
        if (id == "APIC" && content.size() >= size_t(image.size()) &&
            content.compare(content.size() - size_t(image.size()), std::string::npos, bytes(image)) == 0)
            return content;
    return {};
}

int countOf(const Frames &frames, const char *id) {
    int n = 0;
    for (const auto &f : frames)
        n += f.first == id ? 1 : 0;
    return n;
}

// Describes one picture for makeFile: the text encoding TagLib writes the description in, the
// description, the picture type, the MIME type and the image bytes.
struct TagLibPicture {
    String::Type encoding;
    QString description;
    TagLib::ID3v2::AttachedPictureFrame::Type type;
    const char *mime;
    QByteArray image;
};

class UnicodePictures : public EditTest {
public:
    // The dialog is created with the form as parent and placed in the form's Form3 field. The
    // tests keep a pointer to that same instance so they can drive it.
    void SetUp() override {
        EditTest::SetUp();
        ASSERT_TRUE(work.isValid());
        pictureDialog = new TForm3(platform, form.get());
        form->Form3 = pictureDialog;
    }

    // Silent MPEG frames, then a version 2.4 tag that TagLib writes with the
    // pictures in the order given.
    QString makeFile(const char *name, const std::vector<TagLibPicture> &pictures) const {
        // The file starts as 20 silent MPEG frames; TagLib then adds the tag to it.
        const QString path = mp3Path(name);
        {
            QFile out(path);
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(QByteArray::fromStdString(tagtest::mpegFrames(20)));
        }
        TagLib::MPEG::File f(path.toStdString().c_str());
        // Passing true makes TagLib create an ID3v2 tag when the file has none, which is always
        // the case here.
        TagLib::ID3v2::Tag *tag = f.ID3v2Tag(true);
        for (const TagLibPicture &p : pictures) {
            auto *frame = new TagLib::ID3v2::AttachedPictureFrame();
            frame->setTextEncoding(p.encoding);
            frame->setMimeType(p.mime);
            frame->setType(p.type);
            frame->setDescription(utf8(p.description));
            frame->setPicture(TagLib::ByteVector(p.image.constData(), unsigned(p.image.size())));
            // addFrame gives the tag ownership of the frame, so the test does not delete it.
            tag->addFrame(frame);
        }
        // Only the ID3v2 tag is saved, in version 4, and nothing else in the file is stripped.
        EXPECT_TRUE(f.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v4));
        return path;
    }

    // The usual file: a UTF-16 picture with a Latin description, one in
    // Latin-1 (which the model takes), one in UTF-8 with Polish and Japanese.
    QString makeThreePictures(const char *name = "a.mp3") const {
        using Type = TagLib::ID3v2::AttachedPictureFrame::Type;
        // In file order: the UTF-16 back cover, the Latin-1 front cover, then the UTF-8 artist
        // picture.
        return makeFile(name, {{String::UTF16, ZoeBack, Type::BackCover, "image/png", backPng},
                               {String::Latin1, QStringLiteral("Plain cover"), Type::FrontCover, "image/png", frontPng},
                               {String::UTF8, PolishJapanese, Type::Artist, "image/jpeg", artistJpeg}});
    }

    Frames framesOf(const QString &path) const { return tagtest::framesOf(bytes(readAll(path))); }

    QTreeWidget *pictures() const { return find<QTreeWidget>("ListView5"); }
    QStringList row(int r) const {
        QStringList texts;
        for (int c = 0; c < pictures()->columnCount(); ++c)
            texts << pictures()->topLevelItem(r)->text(c);
        return texts;
    }
    // Chooses a row as a click does; the picture shows once the queued event ran.
    void chooseRow(int r) const {
        // The click only queues the picture display. processEvents runs it, so the view can be
        // checked right after this call.
        clickRow(pictures(), r);
        QCoreApplication::processEvents();
    }
    void showImagesPage() const { form->showSubPage(TForm1::Images); }

    // "Edit" on the row, the dialog worked by `actions`, then "Add".
    void editRow(int r, const std::function<void()> &actions) {
        chooseRow(r);
        // The handler must be set before the button is clicked, because the click opens the dialog
        // and does not return until it closes.
        whenShown(*pictureDialog, [&] {
            actions();
            QTest::mouseClick(pictureDialog->addButton(), Qt::LeftButton);
        });
        clickNamed("pictureEditButton");
    }

    QString pictureFile(const char *name, const QByteArray &content) const {
        const QString path = work.filePath(QString::fromLatin1(name));
        tagtest::writeFile(path.toStdString(), content.toStdString());
        return path;
    }

    std::vector<ScriptedPlatform::Call> messages() const { return platform.callsOf(QStringLiteral("message")); }

    QTemporaryDir work;
    TForm3 *pictureDialog = nullptr;
    // The three images have different sizes and colours, so apicWith can find each frame by its
    // image bytes alone.
    const QByteArray backPng = encoded(20, 10, Qt::blue, "PNG");
    const QByteArray frontPng = encoded(40, 30, Qt::red, "PNG");
    const QByteArray artistJpeg = encoded(30, 20, Qt::green, "JPG");
};

TEST_F(UnicodePictures, ListedAmongTheOthersMarkedAndShown) {
    makeThreePictures();
    openEditor({0});
    showImagesPage();
    // The model's picture first, then the two stored as Unicode in file
    // order: the order the next write gives them.
    ASSERT_EQ(pictures()->topLevelItemCount(), 3);
    // Row 0 is the Latin-1 front cover, even though the file stores it second.
    EXPECT_EQ(row(0), (QStringList{QStringLiteral("1"), QStringLiteral("Plain cover"), QStringLiteral("image/png"),
                                   QStringLiteral("Cover (front)")}));
    EXPECT_EQ(row(1),
              (QStringList{QStringLiteral("2"), ZoeBack, QStringLiteral("image/png"), QStringLiteral("Cover (back)")}));
    EXPECT_EQ(row(2), (QStringList{QStringLiteral("3"), PolishJapanese, QStringLiteral("image/jpeg"),
                                   QStringLiteral("Artist/performer")}));
    // The model's own picture has no tooltip. Every column of the two Unicode rows carries the
    // mark.
    EXPECT_EQ(pictures()->topLevelItem(0)->toolTip(1), QString());
    for (int r : {1, 2})
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(pictures()->topLevelItem(r)->toolTip(c), QStringLiteral("stored as Unicode")) << r << c;
    // Unicode rows also get a different background.
    EXPECT_NE(pictures()->topLevelItem(1)->background(1), pictures()->topLevelItem(0)->background(1));
    // Nothing else is kept, so the foot has nothing to count.
    EXPECT_TRUE(find<QLabel>("keptFramesLabel")->isHidden());
    // The model itself is as the reader leaves it: one picture.
    EXPECT_EQ(form->tag24->PictureList.Count, 1);

    auto *view = find<ImageView>("imageBox");
    chooseRow(1);
    EXPECT_TRUE(view->viewVisible());
    // The blue 20×10 image shows which frame was decoded: the UTF-16 one.
    EXPECT_EQ(view->picture().size(), QSize(20, 10));
    EXPECT_EQ(view->picture().pixelColor(5, 5), QColor(Qt::blue));
    chooseRow(2);
    EXPECT_EQ(view->picture().size(), QSize(30, 20));
    EXPECT_TRUE(messages().empty());
    saveScreenshot(form.get(), QStringLiteral("unicode-pictures"));

    // The picture file lies in the run's picture folder with the image bytes,
    // as the dialog shows it.
    QString extracted;
    // The Edit button opens the dialog on the chosen row, row 2: the UTF-8 picture with its Polish
    // and Japanese description.
    whenShown(*pictureDialog, [&] {
        EXPECT_EQ(pictureDialog->descriptionEdit()->text(), PolishJapanese);
        EXPECT_EQ(pictureDialog->typeCombo()->currentText(), QStringLiteral("Artist/performer"));
        EXPECT_EQ(pictureDialog->formatLabel()->text(), QStringLiteral("image/jpeg"));
        const QString file = pictureDialog->pathEdit()->text();
        // The dialog works from an extracted copy of the image inside the form's picture folder.
        EXPECT_EQ(QFileInfo(file).absoluteDir(), QDir(form->pictureFolder().path()));
        EXPECT_EQ(readAll(file), artistJpeg);
        EXPECT_EQ(pictureDialog->imageView()->picture().size(), QSize(30, 20));
        extracted = pictureDialog->pathEdit()->text();
        saveScreenshot(pictureDialog, QStringLiteral("unicode-picture-dialog"));
        QTest::mouseClick(pictureDialog->cancelButton(), Qt::LeftButton);
    });
    clickNamed("pictureEditButton");
    ASSERT_FALSE(extracted.isEmpty());
    EXPECT_TRUE(QFile::exists(extracted));
    // The end of the run leaves no picture file behind.
    form.reset();
    // Destroying the form removes the extracted copy.
    EXPECT_FALSE(QFile::exists(extracted));
}

TEST_F(UnicodePictures, LeftAloneTheyAreWrittenBackByteForByte) {
    const QString path = makeThreePictures();
    const Frames before = framesOf(path);
    // The exact content of both Unicode frames is kept so the rewritten frames can be compared
    // with it byte for byte.
    const std::string utf16 = apicWith(before, backPng), utf8Frame = apicWith(before, artistJpeg);
    // Per ID3v2, encoding byte 1 means UTF-16 and byte 3 means UTF-8.
    ASSERT_EQ(utf16.substr(0, 1), "\x01"); // TagLib wrote them as asked
    ASSERT_EQ(utf8Frame.substr(0, 1), "\x03");
    openEditor({0});
    showImagesPage();
    // Opened in the dialog and confirmed unchanged: still left alone.
    editRow(1, [] {});
    EXPECT_EQ(row(1)[1], ZoeBack);
    EXPECT_EQ(pictures()->topLevelItem(1)->toolTip(1), QStringLiteral("stored as Unicode"));
    find<QLineEdit>("Edit3")->setText(QStringLiteral("New Album"));
    clickNamed("writeTagButton");

    const Frames after = framesOf(path);
    EXPECT_EQ(countOf(after, "APIC"), 3);
    EXPECT_EQ(apicWith(after, backPng), utf16);
    EXPECT_EQ(apicWith(after, artistJpeg), utf8Frame);
    // The Latin-1 picture, which passes through the model, also comes back unchanged.
    EXPECT_EQ(apicWith(after, frontPng), apicWith(before, frontPng));
    TagLib::MPEG::File f(path.toStdString().c_str());
    EXPECT_EQ(fromTagLib(f.ID3v2Tag()->album()), QStringLiteral("New Album"));
    QStringList descriptions;
    for (TagLib::ID3v2::Frame *frame : f.ID3v2Tag()->frameList("APIC"))
        descriptions << fromTagLib(static_cast<TagLib::ID3v2::AttachedPictureFrame *>(frame)->description());
    // After the write the order is the model's picture first, then the Unicode ones in file order.
    EXPECT_EQ(descriptions, (QStringList{QStringLiteral("Plain cover"), ZoeBack, PolishJapanese}));
}

// The dialog marks the description while the picture is stored with it in
// Unicode and left as it is, and whenever it holds text Windows-1252 lacks.
TEST_F(UnicodePictures, TheDialogMarksADescriptionStoredAsUnicode) {
    makeThreePictures();
    openEditor({0});
    showImagesPage();
    auto *description = pictureDialog->descriptionEdit();
    int shown = 0;
    chooseRow(1); // the UTF-16 one
    whenShown(*pictureDialog, [&] {
        ++shown;
        EXPECT_TRUE(markedStoredAsUnicode(description));
        EXPECT_EQ(description->toolTip(), storedAsUnicodeHint());
        description->setText(QStringLiteral("Zo\u00eb"));
        // Once the text differs from the stored description and fits Windows-1252, it would be
        // written in Windows-1252, so the mark goes away.
        EXPECT_FALSE(markedStoredAsUnicode(description)); // would be written in Windows-1252
        description->setText(ZoeBack);
        // Restoring the stored text, with nothing else changed, brings the mark back.
        EXPECT_TRUE(markedStoredAsUnicode(description));
        // Changing the type also counts as a change, so the description would be rewritten even
        // though its text is the original.
        pictureDialog->typeCombo()->setCurrentIndex(0);
        EXPECT_FALSE(markedStoredAsUnicode(description)); // changed: Windows-1252 holds it
        description->setText(Hyoshi);
        EXPECT_TRUE(markedStoredAsUnicode(description)); // UTF-8
        QTest::mouseClick(pictureDialog->cancelButton(), Qt::LeftButton);
    });
    clickNamed("pictureEditButton");
    // Row 0 is the model's Latin-1 picture, which is never marked until its text leaves
    // Windows-1252.
    chooseRow(0); // the model's own, in Latin-1
    whenShown(*pictureDialog, [&] {
        ++shown;
        EXPECT_FALSE(markedStoredAsUnicode(description));
        QTest::mouseClick(pictureDialog->cancelButton(), Qt::LeftButton);
    });
    clickNamed("pictureEditButton");
    // The Add button opens an empty dialog. Typing into it runs the same marking as setText.
    whenShown(*pictureDialog, [&] {
        ++shown;
        EXPECT_FALSE(markedStoredAsUnicode(description));
        typeText(description, Hyoshi);
        EXPECT_TRUE(markedStoredAsUnicode(description));
        QTest::mouseClick(pictureDialog->cancelButton(), Qt::LeftButton);
    });
    clickNamed("pictureAddButton");
    // This confirms that all three dialogs were opened and their checks ran.
    EXPECT_EQ(shown, 3);
}

TEST_F(UnicodePictures, EditedInWindows1252WhenItFitsElseUtf8) {
    const QString path = makeThreePictures();
    openEditor({0});
    showImagesPage();
    // The UTF-16 one gets a description Windows-1252 holds and another type.
    editRow(1, [&] {
        EXPECT_EQ(pictureDialog->descriptionEdit()->text(), ZoeBack);
        pictureDialog->descriptionEdit()->setText(ZoeBack + QStringLiteral(" side"));
        pictureDialog->typeCombo()->setCurrentIndex(
            pictureDialog->typeCombo()->findText(QStringLiteral("Leaflet page")));
    });
    // The UTF-8 one stays outside Windows-1252.
    editRow(2, [&] { pictureDialog->descriptionEdit()->setText(PolishJapanese + QStringLiteral(" 2")); });
    // The model's own picture gets a Japanese description: it leaves the
    // model for a UTF-8 frame, after the others.
    editRow(0, [&] { pictureDialog->descriptionEdit()->setText(Hyoshi); });

    ASSERT_EQ(pictures()->topLevelItemCount(), 3);
    // The rows already show the order the write will use. The edited back cover now fits
    // Windows-1252 and becomes the model's picture in row 0, and the front cover moves to the end
    // as UTF-8.
    EXPECT_EQ(row(0), (QStringList{QStringLiteral("1"), ZoeBack + QStringLiteral(" side"), QStringLiteral("image/png"),
                                   QStringLiteral("Leaflet page")}));
    EXPECT_EQ(row(1)[1], PolishJapanese + QStringLiteral(" 2"));
    EXPECT_EQ(row(2),
              (QStringList{QStringLiteral("3"), Hyoshi, QStringLiteral("image/png"), QStringLiteral("Cover (front)")}));
    // Windows-1252 now: no longer marked.
    EXPECT_EQ(pictures()->topLevelItem(0)->toolTip(1), QString());
    EXPECT_EQ(pictures()->topLevelItem(1)->toolTip(1), QStringLiteral("stored as Unicode"));
    EXPECT_EQ(pictures()->topLevelItem(2)->toolTip(1), QStringLiteral("stored as Unicode"));
    clickNamed("writeTagButton");

    // Encoding byte, MIME type, NUL, type byte, description, terminator, image.
    const Frames after = framesOf(path);
    ASSERT_EQ(countOf(after, "APIC"), 3);
    // Encoding 0, the picture type 5 set through "Leaflet page", then the description as
    // Windows-1252 bytes with 0xEB for ë.
    EXPECT_EQ(apicWith(after, backPng), "\x00image/png\x00\x05Zo\xEB back side\x00"s + bytes(backPng));
    // Still encoding 3 (UTF-8), with type 8 kept from the file.
    EXPECT_EQ(apicWith(after, artistJpeg), "\x03image/jpeg\x00\x08"s +
                                               (PolishJapanese + QStringLiteral(" 2")).toStdString() + '\0' +
                                               bytes(artistJpeg));
    // The front cover keeps type 3 but is written as UTF-8 because of its Japanese description.
    EXPECT_EQ(apicWith(after, frontPng), "\x03image/png\x00\x03"s + Hyoshi.toStdString() + '\0' + bytes(frontPng));

    TagLib::MPEG::File f(path.toStdString().c_str());
    std::vector<std::pair<QString, int>> read;
    for (TagLib::ID3v2::Frame *frame : f.ID3v2Tag()->frameList("APIC")) {
        auto *p = static_cast<TagLib::ID3v2::AttachedPictureFrame *>(frame);
        read.emplace_back(fromTagLib(p->description()), int(p->type()));
    }
    EXPECT_EQ(read,
              (std::vector<std::pair<QString, int>>{
                  {ZoeBack + QStringLiteral(" side"), 5}, {PolishJapanese + QStringLiteral(" 2"), 8}, {Hyoshi, 3}}));
    // Our reader takes the one in Windows-1252 into the model now.
    const auto back = read24(path);
    // On reading back, only the Windows-1252 frame enters the model, and its description includes
    // the terminating NUL.
    ASSERT_EQ(back->PictureList.Count, 1);
    EXPECT_EQ(back->PictureList.Description[1], "Zo\xEB back side\0"s);
}

TEST_F(UnicodePictures, ReplacedImageIsWrittenWithTheDescriptionByTheSameRule) {
    const QString path = makeThreePictures();
    const QByteArray newJpeg = encoded(16, 16, Qt::yellow, "JPG");
    const QString newFile = pictureFile("new.jpg", newJpeg);
    openEditor({0});
    showImagesPage();
    for (int r : {1, 2}) {
        // Each Load click takes the next queued file answer. One answer is pushed per row, so both
        // rows receive new.jpg.
        platform.fileAnswers.push_back(newFile);
        editRow(r, [&] { QTest::mouseClick(pictureDialog->loadButton(), Qt::LeftButton); });
    }
    // The MIME type shown changes to image/jpg, replacing the MIME type each row had before.
    EXPECT_EQ(row(1)[2], QStringLiteral("image/jpg"));
    EXPECT_EQ(row(2)[2], QStringLiteral("image/jpg"));
    auto *view = find<ImageView>("imageBox");
    chooseRow(1);
    EXPECT_EQ(view->picture().size(), QSize(16, 16));
    EXPECT_TRUE(messages().empty());
    clickNamed("writeTagButton");

    const Frames after = framesOf(path);
    ASSERT_EQ(countOf(after, "APIC"), 3);
    std::vector<std::string> replaced;
    for (const auto &[id, content] : after)
        if (id == "APIC" && content.ends_with(bytes(newJpeg)))
            replaced.push_back(content);
    // The back cover still fits Windows-1252 and is written with encoding 0 and type 4. The other
    // keeps UTF-8 and type 8. Both now carry the new JPEG.
    EXPECT_EQ(replaced, (std::vector<std::string>{"\x00image/jpg\x00\x04Zo\xEB back\x00"s + bytes(newJpeg),
                                                  "\x03image/jpg\x00\x08"s + PolishJapanese.toStdString() + '\0' +
                                                      bytes(newJpeg)}));
    // Neither original image is left anywhere in the tag.
    EXPECT_TRUE(apicWith(after, backPng).empty());
    EXPECT_TRUE(apicWith(after, artistJpeg).empty());

    TagLib::MPEG::File f(path.toStdString().c_str());
    const TagLib::ID3v2::FrameList frames = f.ID3v2Tag()->frameList("APIC");
    ASSERT_EQ(frames.size(), 3u);
    // The UTF-8 picture stays last, keeping its description but holding the new image.
    auto *last = static_cast<TagLib::ID3v2::AttachedPictureFrame *>(frames.back());
    EXPECT_EQ(fromTagLib(last->description()), PolishJapanese);
    EXPECT_EQ(QByteArray(last->picture().data(), int(last->picture().size())), newJpeg);
}

TEST_F(UnicodePictures, RemovedThroughTheDeleteButton) {
    const QString path = makeThreePictures();
    openEditor({0});
    showImagesPage();
    chooseRow(1);
    clickNamed("pictureDeleteButton");
    ASSERT_EQ(pictures()->topLevelItemCount(), 2);
    // Deleting row 1 renumbers the rows, so the former row 3 becomes 2.
    EXPECT_EQ(row(1)[0], QStringLiteral("2"));
    EXPECT_EQ(row(1)[1], PolishJapanese);
    clickNamed("writeTagButton");

    const Frames after = framesOf(path);
    EXPECT_EQ(countOf(after, "APIC"), 2);
    EXPECT_TRUE(apicWith(after, backPng).empty());
    EXPECT_FALSE(apicWith(after, artistJpeg).empty());
    TagLib::MPEG::File f(path.toStdString().c_str());
    QStringList descriptions;
    for (TagLib::ID3v2::Frame *frame : f.ID3v2Tag()->frameList("APIC"))
        descriptions << fromTagLib(static_cast<TagLib::ID3v2::AttachedPictureFrame *>(frame)->description());
    EXPECT_EQ(descriptions, (QStringList{QStringLiteral("Plain cover"), PolishJapanese}));
}

TEST_F(UnicodePictures, AddedWithADescriptionWindows1252LacksIsWrittenAsUtf8) {
    const QString path = makeThreePictures();
    const QString added = pictureFile("added.png", encoded(12, 12, Qt::cyan, "PNG"));
    openEditor({0});
    showImagesPage();
    platform.fileAnswers.push_back(added);
    whenShown(*pictureDialog, [&] {
        pictureDialog->descriptionEdit()->setText(Hyoshi);
        pictureDialog->typeCombo()->setCurrentIndex(
            pictureDialog->typeCombo()->findText(QStringLiteral("Band/Orchestra")));
        QTest::mouseClick(pictureDialog->loadButton(), Qt::LeftButton);
        QTest::mouseClick(pictureDialog->addButton(), Qt::LeftButton);
    });
    clickNamed("pictureAddButton");
    // The added picture goes after the three existing ones as row 4.
    ASSERT_EQ(pictures()->topLevelItemCount(), 4);
    EXPECT_EQ(row(3), (QStringList{QStringLiteral("4"), Hyoshi, QStringLiteral("image/png"),
                                   QStringLiteral("Band/Orchestra")}));
    EXPECT_EQ(pictures()->topLevelItem(3)->toolTip(1), QStringLiteral("stored as Unicode"));
    clickNamed("writeTagButton");

    const Frames after = framesOf(path);
    EXPECT_EQ(countOf(after, "APIC"), 4);
    EXPECT_EQ(apicWith(after, readAll(added)),
              "\x03image/png\x00\x0A"s + Hyoshi.toStdString() + '\0' + bytes(readAll(added)));
}

// As any picture added through the dialog, it is shown from the user's own
// file, also in a file without a tag opened after one with pictures.
TEST_F(UnicodePictures, AddedToAFileWithoutATagItIsShownFromTheUsersFile) {
    makeThreePictures("a.mp3");
    const QString b = writeMp3("b.mp3", {});
    const QByteArray png = encoded(12, 8, Qt::magenta, "PNG");
    const QString added = pictureFile("added.png", png);
    openEditor({0});
    showImagesPage();
    ASSERT_EQ(pictures()->topLevelItemCount(), 3);
    // The editing of a.mp3 is cancelled before b.mp3 is opened alone, so none of a.mp3's pictures
    // carry over.
    clickNamed("cancelEditingButton");
    openAlone("b.mp3");
    showImagesPage();
    ASSERT_EQ(pictures()->topLevelItemCount(), 0);
    platform.fileAnswers.push_back(added);
    whenShown(*pictureDialog, [&] {
        pictureDialog->descriptionEdit()->setText(PolishJapanese);
        QTest::mouseClick(pictureDialog->loadButton(), Qt::LeftButton);
        QTest::mouseClick(pictureDialog->addButton(), Qt::LeftButton);
    });
    clickNamed("pictureAddButton");
    ASSERT_EQ(pictures()->topLevelItemCount(), 1);
    EXPECT_EQ(row(0)[1], PolishJapanese);
    chooseRow(0);
    EXPECT_EQ(find<ImageView>("imageBox")->picture().size(), QSize(12, 8));
    whenShown(*pictureDialog, [&] {
        // The dialog points at the user's own file, not at a copy.
        EXPECT_EQ(pictureDialog->pathEdit()->text(), added);
        QTest::mouseClick(pictureDialog->cancelButton(), Qt::LeftButton);
    });
    clickNamed("pictureEditButton");
    clickNamed("writeTagButton");
    // With no type chosen, type 0 is written; the description is UTF-8 because it lies outside
    // Windows-1252.
    EXPECT_EQ(apicWith(framesOf(b), png), "\x03image/png\x00\x00"s + PolishJapanese.toStdString() + '\0' + bytes(png));
}

// The 100 pictures a tag holds count those stored as Unicode.
TEST_F(UnicodePictures, AHundredPicturesWithOneInUtf16RefuseAnother) {
    using Type = TagLib::ID3v2::AttachedPictureFrame::Type;
    std::vector<TagLibPicture> many;
    // 99 Latin-1 pictures plus one in UTF-16 make 100 in all.
    for (int n = 1; n <= 99; ++n)
        many.push_back({String::Latin1, QStringLiteral("p%1").arg(n), Type::Other, "image/png", frontPng});
    many.push_back({String::UTF16, PolishJapanese, Type::Other, "image/png", backPng});
    makeFile("a.mp3", many);
    openEditor({0});
    showImagesPage();
    ASSERT_EQ(pictures()->topLevelItemCount(), 100);
    EXPECT_EQ(row(99)[0], QStringLiteral("100"));
    EXPECT_EQ(row(99)[1], PolishJapanese);

    bool dialogShown = false;
    // If the dialog does appear, the timer records that and rejects it, so a wrong outcome cannot
    // block the test.
    QTimer::singleShot(0, pictureDialog, [&] {
        if (pictureDialog->isVisible()) {
            dialogShown = true;
            pictureDialog->reject();
        }
    });
    clickNamed("pictureAddButton");
    // This runs the pending timer once the click has returned.
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialogShown);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].message.title, QStringLiteral("Warning!"));
    // The warning is the only result: no dialog and no new row.
    EXPECT_EQ(pictures()->topLevelItemCount(), 100);
}

// As with the entries of the other lists: every file gets the pictures the
// page shows, those stored as Unicode included.
TEST_F(UnicodePictures, WriteForAllWritesThemIntoEveryFile) {
    const QString a = makeThreePictures("a.mp3");
    const std::string utf16 = apicWith(framesOf(a), backPng);
    writeMp3("b.mp3", {});
    openEditor({0, 1});
    // This answers Yes to the confirmation before anything is written.
    platform.messageAnswers.push_back(UiPlatform::Button::Yes);
    clickNamed("writeForAllButton");
    for (const char *name : {"a.mp3", "b.mp3"}) {
        const Frames frames = framesOf(mp3Path(name));
        EXPECT_EQ(countOf(frames, "APIC"), 3) << name;
        // b.mp3 receives the UTF-16 frame with exactly the bytes it has in a.mp3.
        EXPECT_EQ(apicWith(frames, backPng), utf16) << name;
        TagLib::MPEG::File f(mp3Path(name).toStdString().c_str());
        ASSERT_NE(f.ID3v2Tag(), nullptr) << name;
        const TagLib::ID3v2::FrameList pics = f.ID3v2Tag()->frameList("APIC");
        ASSERT_EQ(pics.size(), 3u) << name;
        // In both files the UTF-8 picture ends the list.
        EXPECT_EQ(fromTagLib(static_cast<TagLib::ID3v2::AttachedPictureFrame *>(pics.back())->description()),
                  PolishJapanese)
            << name;
    }
}

TEST_F(UnicodePictures, ExportedAndSentToTheClipboardLikeTheOthers) {
    makeThreePictures();
    openEditor({0});
    showImagesPage();
    const QString target = work.filePath(QStringLiteral("out.jpeg"));
    chooseRow(2);
    platform.fileAnswers.push_back(target);
    clickNamed("exportButton");
    const auto saves = platform.callsOf(QStringLiteral("saveFile"));
    ASSERT_EQ(saves.size(), 1u);
    // The file filter follows the picture's MIME type, image/jpeg.
    EXPECT_EQ(saves[0].file.filter, QStringLiteral("Image file (*.jpeg)"));
    // The suggested file name is the decoded description.
    EXPECT_EQ(saves[0].file.fileName, PolishJapanese); // the description, decoded
    EXPECT_EQ(readAll(target), artistJpeg);

    // The clipboard receives the same chosen picture, 30×20.
    clickNamed("clipboardButton");
    ASSERT_TRUE(platform.clipboardSet);
    EXPECT_EQ(platform.clipboard.size(), QSize(30, 20));
    EXPECT_TRUE(messages().empty());
}

} // namespace
} // namespace tagvane::testing
