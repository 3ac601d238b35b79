// The images page of the main window: the picture list, the image view, and
// adding, replacing, deleting, exporting and copying pictures, on MP3 files
// whose tags the engine wrote.

#include "mainwindow_fixture.h"
#include "support/framelist.h"
#include "support/mpegframes.h"

#include "id3v2/Idtag24.h"
#include "platform/File.h"
#include "ui/addeditimage.h"
#include "ui/imagespage.h"
#include "ui/pictureview.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <random>
#include <set>

using namespace tagvane;
using namespace std::string_literals;

namespace {

// A one-byte string holding a zero byte; the tag keeps descriptions and MIME types with a closing
// zero, and a literal "...\0" would lose it, so expectations append this instead.
const std::string NUL(1, '\0');

// One picture to put into a test tag; type is the numeric picture-type byte, which mp3With turns
// into its name with PictureTypeName.
struct Pic {
    std::string description; // without the NUL
    int type;                // picture type byte
    std::string mime;        // without the NUL
    QString file;
};

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    // A fatal assertion in a void helper only leaves the helper; the calling test goes on, with
    // the failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The same seed always gives the same bytes (the low eight bits of each mt19937 output), so the
// undecodable picture and the large payload are identical on every run.
QByteArray randomBytes(int n, unsigned seed) {
    std::mt19937 gen(seed);
    QByteArray out(n, '\0');
    for (char &c : out)
        c = char(gen() & 0xFF);
    return out;
}

class PicturesPage : public tagvane::testing::MainWindowTest {
public:
    // The picture dialog is created with the main window as parent and stored in form->Form3, so
    // the Add and Edit buttons open the same dialog that whenDialogShown drives; the editor page
    // and its images sub-page are shown so their buttons can be clicked.
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(workDir.isValid());
        dialog = new TForm3(platform, form.get());
        form->Form3 = dialog;
        form->showPage(TForm1::EditorPage);
        form->showSubPage(TForm1::Images);
    }

    // A picture file drawn here, saved through Qt in the given format.
    QString image(const QString &name, int width, int height, const char *format, Qt::GlobalColor color) const {
        // A plain one-colour image is enough: the tests look at sizes and bytes, not content; a
        // failed save is reported with the file name.
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(color);
        const QString path = workDir.filePath(name);
        EXPECT_TRUE(picture.save(path, format)) << name.toStdString();
        return path;
    }

    // An MP3 file of fake audio bytes whose ID3v2.4 tag holds the pictures.
    QString mp3With(const std::vector<Pic> &pictures, const QString &name = QStringLiteral("song.mp3")) const {
        // The MP3 goes into musicDir, while extracted pictures and scratch files stay in workDir.
        const QString path = QDir(musicDir.path()).filePath(name);
        writeAll(path, QByteArray::fromStdString(tagtest::mpegAudio(3000)));
        ID3v24 tag;
        tag.FileName = path.toStdString();
        // The file is read first so the tag object is bound to it; the folder argument is where
        // the tag puts the picture files it extracts.
        tag.ReadTag(workDir.filePath(QStringLiteral("scratch/")).toStdString(), false);
        // Each picture is stored with NUL-terminated description and MIME type, its type by name,
        // and index Count + 1, so entries are numbered from 1 in the order given.
        for (const Pic &p : pictures)
            tag.SetPicture(p.description + NUL, PictureTypeName(uint8_t(p.type)), p.mime + NUL, p.file.toStdString(),
                           tag.PictureList.Count + 1);
        tag.WriteTag();
        return path;
    }

    // What the window does on a read: the view hidden, the tag read into its
    // component with the picture folder, the list emptied and filled.
    void readIntoWindow(const QString &mp3) const {
        // The view is hidden before the list is emptied: clearing deselects the chosen row, and
        // EmptyingTheListForAReadShowsNothing expects the view to stay hidden through that.
        form->hidePicturePreview();
        form->tag24->FileName = mp3.toStdString();
        form->tag24->ReadTag(form->pictureFolder().path().toStdString(), false);
        find<QTreeWidget>("ListView5")->clear();
        form->readpicture();
    }

    QTreeWidget *list() const { return find<QTreeWidget>("ListView5"); }
    ImageView *view() const { return find<ImageView>("imageBox"); }
    // Runs the events queued so far, such as those a mouse click posts, before the test looks at
    // the result.
    static void settle() { QCoreApplication::processEvents(); }

    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        QTreeWidgetItem *item = list()->topLevelItem(row);
        ASSERT_NE(item, nullptr) << row;
        const QRect r = list()->visualItemRect(item);
        // Clicking the centre of the row's rectangle on the viewport selects through the same
        // mouse path a user takes; Ctrl toggles the row instead of selecting it alone.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, modifiers, r.center());
        settle();
    }

    std::vector<QStringList> rows() const {
        std::vector<QStringList> out;
        for (int r = 0; r < list()->topLevelItemCount(); ++r) {
            QStringList texts;
            for (int c = 0; c < list()->columnCount(); ++c)
                texts << list()->topLevelItem(r)->text(c);
            out.push_back(texts);
        }
        return out;
    }

    // The message boxes the scripted platform recorded in place of showing them, in order.
    std::vector<ScriptedPlatform::Call> messages() const { return platform.callsOf(QStringLiteral("message")); }

    // Runs `actions` on the picture dialog once its modal loop runs; fails the
    // test and closes it when they leave it open.
    void whenDialogShown(std::function<void()> actions) const {
        // A zero timer fires when an event loop next runs, which after the button click is the
        // dialog's modal loop; queueing it before the click is needed, since the click does not
        // return until the dialog closes.
        QTimer::singleShot(0, dialog, [this, actions = std::move(actions)] {
            actions();
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the picture dialog was left open";
                // Rejecting ends the modal loop, so a dialog that the actions left open cannot
                // hang the test.
                dialog->reject();
            }
        });
    }

    void pickType(const std::string &name) const {
        const int index = dialog->typeCombo()->findText(QString::fromStdString(name));
        // A type name missing from the combo box ends the helper here rather than picking index
        // -1.
        ASSERT_GE(index, 0) << name;
        dialog->typeCombo()->setCurrentIndex(index);
    }

    // "Add" on the images page, the dialog filled as a user does: the
    // description, the type, the file loaded through the picture dialog.
    void addPicture(const QString &description, uint8_t type, const QString &file) {
        // Queued answer for the file dialog that the Load button opens; answers are consumed in
        // order.
        platform.fileAnswers.push_back(file);
        whenDialogShown([=, this] {
            dialog->descriptionEdit()->setText(description);
            pickType(PictureTypeName(type));
            QTest::mouseClick(dialog->loadButton(), Qt::LeftButton);
            QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
        });
        clickNamed("pictureAddButton");
    }

    QTemporaryDir workDir;
    TForm3 *dialog = nullptr;
};

} // namespace

TEST_F(PicturesPage, ListShowsEveryEntryUpToItsZeroByte) {
    const QString jpeg = image(QStringLiteral("front.jpg"), 40, 30, "JPG", Qt::red);
    const QString png = image(QStringLiteral("back.png"), 20, 20, "PNG", Qt::blue);
    // The string is split after \xE4 because c is a hex digit and would otherwise extend the
    // escape; the single byte E4 must appear in the row as ä.
    readIntoWindow(mp3With({{"Front", 3, "image/jpeg", jpeg},
                            {"B\xE4"
                             "ck",
                             4, "image/png", png}}));

    // Each row holds the number from 1, the description up to its zero byte, the MIME type and the
    // name of the type byte (3 and 4 here).
    EXPECT_EQ(rows(), (std::vector<QStringList>{
                          {QStringLiteral("1"), QStringLiteral("Front"), QStringLiteral("image/jpeg"),
                           QStringLiteral("Cover (front)")},
                          {QStringLiteral("2"), QStringLiteral("B\u00e4ck"), QStringLiteral("image/png"),
                           QStringLiteral("Cover (back)")},
                      }));
    const QStringList headers = {QStringLiteral("No."), QStringLiteral("Description"), QStringLiteral("Format"),
                                 QStringLiteral("Type")};
    const int widths[] = {30, 200, 80, 150};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(list()->headerItem()->text(c), headers[c]);
        EXPECT_EQ(list()->columnWidth(c), widths[c]);
    }
    // The view is hidden until a row is chosen.
    EXPECT_FALSE(view()->viewVisible());
}

TEST_F(PicturesPage, ChoosingARowShowsItsPictureAndMakesItCurrent) {
    const QString wide = image(QStringLiteral("wide.jpg"), 1000, 600, "JPG", Qt::red);
    const QString tall = image(QStringLiteral("tall.bmp"), 768, 1024, "BMP", Qt::blue);
    // One hundred random bytes under a .tif name: a picture the view cannot decode.
    const QString odd = workDir.filePath(QStringLiteral("odd.tif"));
    writeAll(odd, randomBytes(100, 1));
    readIntoWindow(
        mp3With({{"wide", 3, "image/jpeg", wide}, {"tall", 4, "image/bmp", tall}, {"odd", 0, "image/tiff", odd}}));

    clickRow(0);
    EXPECT_TRUE(view()->viewVisible());
    EXPECT_EQ(view()->picture().size(), QSize(1000, 600));
    // The fitted box is 257 x 193 (see SizeRulesOfTheView); the width limits this picture: 1000 /
    // 257 = 3.891, and 600 / 3.891 = 154.2, cut to 154.
    EXPECT_EQ(view()->viewSize(), QSize(257, 154)); // 600 / (1000 / 257) = 154.2
    EXPECT_TRUE(view()->stretch());
    // Positions count from 1; after a read with nothing chosen the position is 0.
    EXPECT_EQ(form->current.positionIn(list()), 1);

    clickRow(1);
    EXPECT_EQ(view()->picture().size(), QSize(768, 1024));
    // Here the height limits: 1024 / 193 = 5.306, and 768 / 5.306 = 144.75, which rounds up to
    // 145, not down as 154.2 did.
    EXPECT_EQ(view()->viewSize(), QSize(145, 193)); // 144.75 rounds to 145
    EXPECT_EQ(form->current.positionIn(list()), 2);
    EXPECT_TRUE(messages().empty());
    tagvane::testing::saveScreenshot(form.get(), QStringLiteral("page1-images-with-picture"));

    // A picture the view cannot decode: the error box, the previous picture stays.
    clickRow(2);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].message.text.contains(QStringLiteral(".tif")))
        << messages()[0].message.text.toStdString();
    EXPECT_EQ(view()->picture().size(), QSize(768, 1024));
    EXPECT_EQ(view()->viewSize(), QSize(145, 193));
    // The row still becomes current even though its picture failed to show.
    EXPECT_EQ(form->current.positionIn(list()), 3);

    // A row that stops being selected shows its picture too.
    clickRow(0);
    form->hidePicturePreview();
    // After the view is hidden, Ctrl-click deselects row 0; the view is shown again with that
    // row's picture and the position stays 1.
    clickRow(0, Qt::ControlModifier);
    EXPECT_TRUE(list()->selectedItems().isEmpty());
    EXPECT_TRUE(view()->viewVisible());
    EXPECT_EQ(view()->picture().size(), QSize(1000, 600));
    EXPECT_EQ(form->current.positionIn(list()), 1);
}

TEST_F(PicturesPage, SizeRulesOfTheView) {
    struct Case {
        const char *what;
        QSize picture;
        bool originalSize;
        QSize expected; // empty: the view keeps the size it had
        bool stretch;
    };
    // Fitting scales only pictures larger than the 257 x 193 box and sets stretch; 100 x 80 and
    // exactly 257 x 193 leave the view size as it was and stretch off; original size uses the
    // natural size with stretch on.
    const std::vector<Case> cases = {
        {"wide, fitted", {1000, 600}, false, {257, 154}, true}, {"small, unscaled", {100, 80}, false, {}, false},
        {"tall, fitted", {768, 1024}, false, {145, 193}, true}, {"exactly the limit", {257, 193}, false, {}, false},
        {"original size", {640, 480}, true, {640, 480}, true},
    };
    std::vector<Pic> pictures;
    for (size_t i = 0; i < cases.size(); ++i) {
        const QString name = QStringLiteral("p%1.jpg").arg(i);
        pictures.push_back({cases[i].what, 3, "image/jpeg",
                            image(name, cases[i].picture.width(), cases[i].picture.height(), "JPG", Qt::green)});
    }
    readIntoWindow(mp3With(pictures));
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        // The mode is chosen before each row is clicked, so it applies to the picture that row
        // shows.
        QTest::mouseClick(c.originalSize ? find<QRadioButton>("originalSizeRadio")
                                         : find<QRadioButton>("fitToWindowRadio"),
                          Qt::LeftButton);
        const QSize before = view()->viewSize();
        clickRow(int(i));
        EXPECT_EQ(view()->picture().size(), c.picture) << c.what;
        // An empty expected size means the view keeps what it had, so the size read just before
        // the click is the reference.
        EXPECT_EQ(view()->viewSize(), c.expected.isEmpty() ? before : c.expected) << c.what;
        EXPECT_EQ(view()->stretch(), c.stretch) << c.what;
    }
    // The natural size 640 x 480 is larger than the box: it scrolls.
    clickRow(4);
    // Settling lets the view lay out the 640 x 480 picture before the scroll ranges are read.
    settle();
    EXPECT_GT(view()->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(view()->verticalScrollBar()->maximum(), 0);
}

TEST_F(PicturesPage, RadioButtonsResizeTheShownPicture) {
    const QString wide = image(QStringLiteral("wide.jpg"), 1000, 600, "JPG", Qt::red);
    readIntoWindow(mp3With({{"wide", 3, "image/jpeg", wide}}));
    clickRow(0);
    ASSERT_EQ(view()->viewSize(), QSize(257, 154));
    // The radio buttons re-size the picture already shown, with no new row click.
    clickNamed("originalSizeRadio");
    EXPECT_EQ(view()->viewSize(), QSize(1000, 600));
    EXPECT_TRUE(view()->stretch());
    clickNamed("fitToWindowRadio");
    EXPECT_EQ(view()->viewSize(), QSize(257, 154));
    EXPECT_TRUE(view()->stretch());
}

TEST_F(PicturesPage, ZoomDoublesAndHalvesTheView) {
    const QString wide = image(QStringLiteral("wide.jpg"), 1000, 600, "JPG", Qt::red);
    readIntoWindow(mp3With({{"wide", 3, "image/jpeg", wide}}));
    clickRow(0);
    clickNamed("zoomInButton");
    // Zoom in doubles both sides: 257 x 154 becomes 514 x 308.
    EXPECT_EQ(view()->viewSize(), QSize(514, 308));
    clickNamed("zoomOutButton");
    clickNamed("zoomOutButton");
    // Two halvings: 514 / 2 = 257, then 257 / 2 = 128 with the half dropped, and 308 / 2 / 2 = 77.
    EXPECT_EQ(view()->viewSize(), QSize(128, 77)); // remainders dropped
    EXPECT_TRUE(view()->stretch());                // zoom leaves the switch alone

    view()->setViewSize(QSize(1, 1));
    clickNamed("zoomOutButton");
    // 1 / 2 gives 0 on each side; doubling 0 keeps 0, so a view zoomed to nothing stays empty.
    EXPECT_EQ(view()->viewSize(), QSize(0, 0));
    clickNamed("zoomInButton");
    EXPECT_EQ(view()->viewSize(), QSize(0, 0));
}

TEST_F(PicturesPage, DeleteRenumbersAndLeavesTheView) {
    const QString a = image(QStringLiteral("a.jpg"), 1000, 600, "JPG", Qt::red);
    const QString b = image(QStringLiteral("b.png"), 30, 30, "PNG", Qt::blue);
    readIntoWindow(mp3With({{"first", 3, "image/jpeg", a}, {"second", 4, "image/png", b}}));
    // Path of the file the read extracted for picture 1, to check that deleting the entry leaves
    // it on disk.
    const QString extracted1 = QString::fromStdString(form->tag24->PictureList.PictureFile[1]);

    // Nothing chosen: nothing happens.
    clickNamed("pictureDeleteButton");
    EXPECT_EQ(form->tag24->PictureList.Count, 2);

    clickRow(0);
    const QImage shown = view()->picture();
    // With a row chosen the entry is removed at once, the list rebuilt and renumbered, and the
    // view keeps the deleted picture at its size.
    clickNamed("pictureDeleteButton");
    settle();
    EXPECT_TRUE(messages().empty()); // no question asked
    ASSERT_EQ(form->tag24->PictureList.Count, 1);
    EXPECT_EQ(form->tag24->PictureList.Description[1], "second" + NUL);
    EXPECT_EQ(rows(), (std::vector<QStringList>{{QStringLiteral("1"), QStringLiteral("second"),
                                                 QStringLiteral("image/png"), QStringLiteral("Cover (back)")}}));
    EXPECT_TRUE(list()->selectedItems().isEmpty());
    EXPECT_TRUE(view()->viewVisible());
    EXPECT_EQ(view()->picture(), shown);
    EXPECT_EQ(view()->viewSize(), QSize(257, 154));
    EXPECT_TRUE(QFile::exists(extracted1)); // the picture file stays on disk

    // The list was rebuilt with no row chosen: Delete does nothing more.
    clickNamed("pictureDeleteButton");
    EXPECT_EQ(form->tag24->PictureList.Count, 1);
}

TEST_F(PicturesPage, EmptyingTheListForAReadShowsNothing) {
    const QString a = image(QStringLiteral("a.jpg"), 50, 50, "JPG", Qt::red);
    const QString b = image(QStringLiteral("b.jpg"), 60, 60, "JPG", Qt::blue);
    // Two files, each with one picture of its own size, so a view that picked up the second tag's
    // picture would show 60 x 60 instead of 50 x 50.
    const QString first = mp3With({{"a", 3, "image/jpeg", a}}, QStringLiteral("one.mp3"));
    const QString second = mp3With({{"b", 3, "image/jpeg", b}}, QStringLiteral("two.mp3"));
    readIntoWindow(first);
    clickRow(0);
    ASSERT_TRUE(view()->viewVisible());
    // The next read deselects the chosen row while emptying the list; the view
    // must stay hidden and must not pick up the new tag's picture.
    readIntoWindow(second);
    settle();
    EXPECT_FALSE(view()->viewVisible());
    // The size of the first file's picture shows the view was not redrawn from the new tag.
    EXPECT_EQ(view()->picture().size(), QSize(50, 50));
    EXPECT_EQ(form->current.positionIn(list()), 0);
}

TEST_F(PicturesPage, AddThroughTheDialog) {
    const QString a = image(QStringLiteral("a.jpg"), 50, 50, "JPG", Qt::red);
    readIntoWindow(mp3With({{"a", 3, "image/jpeg", a}}));
    const QString added = image(QStringLiteral("Artist.PNG"), 64, 48, "PNG", Qt::yellow);

    // Type 8 is chosen by its name in the combo box; the MIME type is expected to come from the
    // file name, keeping the case of its .PNG extension.
    addPicture(QStringLiteral("Band"), 8, added);

    const PictureEntries &p = form->tag24->PictureList;
    ASSERT_EQ(p.Count, 2);
    EXPECT_EQ(p.Description[2], "Band" + NUL);
    EXPECT_EQ(p.PictureType[2], PictureTypeName(8));
    EXPECT_EQ(p.Mime[2], "image/PNG" + NUL);
    EXPECT_EQ(p.PictureFile[2], added.toStdString()); // the user's file, not copied
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(rows()[1], (QStringList{QStringLiteral("2"), QStringLiteral("Band"), QStringLiteral("image/PNG"),
                                      QString::fromStdString(PictureTypeName(8))}));

    // Adding without loading a file: an empty path, the MIME type of the last use.
    whenDialogShown([&] {
        dialog->descriptionEdit()->setText(QStringLiteral("nothing loaded"));
        QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    });
    clickNamed("pictureAddButton");
    ASSERT_EQ(p.Count, 3);
    EXPECT_EQ(p.Description[3], "nothing loaded" + NUL);
    EXPECT_EQ(p.PictureType[3], "");
    EXPECT_EQ(p.Mime[3], "image/PNG" + NUL);
    EXPECT_EQ(p.PictureFile[3], "");
    EXPECT_EQ(rows().size(), 3u);

    // Cancel stores nothing.
    whenDialogShown([&] { QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton); });
    clickNamed("pictureAddButton");
    EXPECT_EQ(p.Count, 3);
    EXPECT_TRUE(messages().empty());
}

// The images page's list is the one written as picture frames.
TEST_F(PicturesPage, AddedPictureIsWrittenAsAnAttachedPictureFrame) {
    // An MP3 whose tag has no pictures, so the one frame found afterwards can only be the added
    // picture.
    const QString mp3 = mp3With({});
    readIntoWindow(mp3);
    const QString added = image(QStringLiteral("band.png"), 16, 16, "PNG", Qt::green);
    addPicture(QStringLiteral("Band"), 8, added);
    form->tag24->WriteTag();

    // Each frame comes back as its identifier and its payload; below, "\x08" and "Band" are
    // separate literals because B and a are hex digits and would extend the escape.
    const auto frames = tagtest::framesOf(readAll(mp3).toStdString());
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].first, "APIC");
    // Encoding, MIME type (from the file name), picture type, description, the image bytes.
    EXPECT_EQ(frames[0].second, NUL + "image/png" + NUL + "\x08" + "Band" + NUL + readAll(added).toStdString());
}

TEST_F(PicturesPage, AHundredPicturesRefuseAnother) {
    const QString a = image(QStringLiteral("a.jpg"), 10, 10, "JPG", Qt::red);
    // A hundred entries are put on the tag directly, numbered 1 to 100, and the list is filled
    // from them as a read does.
    for (int n = 1; n <= 100; ++n)
        form->tag24->SetPicture("p" + std::to_string(n) + NUL, "Other", "image/jpeg" + NUL, a.toStdString(), n);
    find<QTreeWidget>("ListView5")->clear();
    form->readpicture();
    ASSERT_EQ(rows().size(), 100u);
    EXPECT_EQ(rows()[99][0], QStringLiteral("100"));

    bool dialogShown = false;
    // Records whether the dialog opened and closes it if it did; with a hundred pictures, Add must
    // warn and not open it.
    QTimer::singleShot(0, dialog, [&] {
        if (dialog->isVisible()) {
            dialogShown = true;
            dialog->reject();
        }
    });
    clickNamed("pictureAddButton");
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(form->tag24->PictureList.Count, 100);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].message.title, QStringLiteral("Warning!"));
    EXPECT_EQ(messages()[0].message.icon, UiPlatform::Icon::Warning);
    // Lets the queued check run now, while dialogShown, which it captures by reference, still
    // exists.
    settle();
}

TEST_F(PicturesPage, EditWithoutAChosenPictureWarns) {
    const QString a = image(QStringLiteral("a.jpg"), 10, 10, "JPG", Qt::red);
    readIntoWindow(mp3With({{"a", 3, "image/jpeg", a}}));
    clickNamed("pictureEditButton");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].message.title, QStringLiteral("Warning!"));
    EXPECT_EQ(messages()[0].message.text, QStringLiteral("You have not chosen any image to edit!"));
    EXPECT_EQ(messages()[0].message.icon, UiPlatform::Icon::Warning);
    EXPECT_EQ(messages()[0].message.buttons, int(UiPlatform::Button::Ok));
}

TEST_F(PicturesPage, ReplacedPictureIsWrittenAndReadBack) {
    const QString a = image(QStringLiteral("a.jpg"), 300, 200, "JPG", Qt::red);
    const QString b = image(QStringLiteral("b.png"), 30, 40, "PNG", Qt::blue);
    const QString mp3 = mp3With({{"front", 3, "image/jpeg", a}, {"back", 4, "image/png", b}});
    readIntoWindow(mp3);
    // Picture 1's extracted file must hold the bytes of a.jpg before the edit, so the read-back
    // below can compare against it.
    const QByteArray firstBytes = readAll(QString::fromStdString(form->tag24->PictureList.PictureFile[1]));
    ASSERT_EQ(firstBytes, readAll(a));

    const QString replacement = image(QStringLiteral("new back.jpeg"), 120, 90, "JPG", Qt::magenta);
    clickRow(1);
    platform.fileAnswers.push_back(replacement);
    QString shownDescription;
    whenDialogShown([&] {
        shownDescription = dialog->descriptionEdit()->text();
        dialog->descriptionEdit()->setText(QStringLiteral("new back"));
        QTest::mouseClick(dialog->loadButton(), Qt::LeftButton);
        tagvane::testing::saveScreenshot(dialog, QStringLiteral("dialog-picture-loaded"));
        QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    });
    clickNamed("pictureEditButton");
    // The dialog opens with the chosen entry's description filled in.
    EXPECT_EQ(shownDescription, QStringLiteral("back"));
    ASSERT_EQ(form->tag24->PictureList.Count, 2);
    // The type is left as it was, and the MIME type follows the new file's .jpeg extension.
    EXPECT_EQ(rows()[1], (QStringList{QStringLiteral("2"), QStringLiteral("new back"), QStringLiteral("image/jpeg"),
                                      QStringLiteral("Cover (back)")}));

    form->tag24->WriteTag();

    ID3v24 back;
    back.FileName = mp3.toStdString();
    // A fresh tag object reads the written file into its own folder, so the check does not depend
    // on the window's state.
    back.ReadTag(workDir.filePath(QStringLiteral("readback/")).toStdString(), false);
    ASSERT_EQ(back.PictureList.Count, 2);
    EXPECT_EQ(back.PictureList.Description[1], "front" + NUL);
    EXPECT_EQ(readAll(QString::fromStdString(back.PictureList.PictureFile[1])), firstBytes);
    EXPECT_EQ(back.PictureList.Description[2], "new back" + NUL);
    EXPECT_EQ(back.PictureList.Mime[2], "image/jpeg" + NUL);
    EXPECT_EQ(back.PictureList.PictureType[2], "Cover (back)");
    EXPECT_EQ(readAll(QString::fromStdString(back.PictureList.PictureFile[2])), readAll(replacement));
    // The replacement must differ from the old back picture, or the byte comparison above would
    // prove nothing.
    EXPECT_NE(readAll(replacement), readAll(b));
}

TEST_F(PicturesPage, ExportCopiesThePictureFile) {
    const QString a = image(QStringLiteral("a.jpg"), 300, 200, "JPG", Qt::red);
    const QString png = image(QStringLiteral("b.png"), 30, 40, "PNG", Qt::blue);
    readIntoWindow(mp3With({{"Front", 3, "image/jpeg", a}, {"Plain", 0, "png", png}}));
    // The default export folder is Export Images/ under the program folder.
    EXPECT_EQ(find<ImagesPage>("imagesPage")->exportFolder,
              QDir(programDir.path()).filePath(QStringLiteral("Export Images/")));

    // Nothing chosen: the error box, no dialog.
    clickNamed("exportButton");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].message.title, QStringLiteral("Error"));
    EXPECT_EQ(messages()[0].message.text, QStringLiteral("Please select image for export"));
    EXPECT_EQ(messages()[0].message.icon, UiPlatform::Icon::Warning);
    EXPECT_TRUE(platform.callsOf(QStringLiteral("saveFile")).empty());

    const QString exportDir = workDir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(exportDir));
    find<ImagesPage>("imagesPage")->exportFolder = exportDir;
    const QString target = QDir(exportDir).filePath(QStringLiteral("Front.jpeg"));
    // A target longer than the picture: equal bytes afterwards show that the file was truncated,
    // not written over in place.
    writeAll(target, QByteArray(100000, 'x')); // longer than the picture: overwritten, not kept
    clickRow(0);
    platform.fileAnswers.push_back(target);
    clickNamed("exportButton");
    auto saves = platform.callsOf(QStringLiteral("saveFile"));
    ASSERT_EQ(saves.size(), 1u);
    // The filter and default extension come from the MIME type image/jpeg, and the proposed name
    // is the bare description.
    EXPECT_EQ(saves[0].file.filter, QStringLiteral("Image file (*.jpeg)"));
    EXPECT_EQ(saves[0].file.defaultExtension, QStringLiteral("jpeg"));
    EXPECT_EQ(saves[0].file.fileName, QStringLiteral("Front"));
    EXPECT_EQ(saves[0].file.initialFolder, exportDir);
    EXPECT_EQ(readAll(target), readAll(a));
    EXPECT_EQ(find<ImagesPage>("imagesPage")->lastExportFile, target);
    EXPECT_EQ(messages().size(), 1u);

    // A MIME type without "/" is the extension as a whole (its extracted file
    // has no extension the view knows, so choosing it reports that first).
    clickRow(1);
    // Counted after the click, since choosing this row may already have shown a box for its
    // unknown file extension.
    const size_t before = messages().size();
    // A nullopt answer stands for the user cancelling the save dialog.
    platform.fileAnswers.push_back(std::nullopt); // cancelled
    clickNamed("exportButton");
    saves = platform.callsOf(QStringLiteral("saveFile"));
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[1].file.filter, QStringLiteral("Image file (*.png)"));
    EXPECT_EQ(saves[1].file.defaultExtension, QStringLiteral("png"));
    EXPECT_EQ(find<ImagesPage>("imagesPage")->lastExportFile, target); // cancelling changes nothing

    // A file that cannot be created: the error box, nothing else.
    platform.fileAnswers.push_back(workDir.filePath(QStringLiteral("missing/folder/x.png")));
    clickNamed("exportButton");
    ASSERT_EQ(messages().size(), before + 1);
    EXPECT_EQ(messages().back().message.icon, UiPlatform::Icon::Error);
    EXPECT_FALSE(QFile::exists(workDir.filePath(QStringLiteral("missing/folder/x.png"))));
}

TEST_F(PicturesPage, ExportOfALargePictureGoesInBlocks) {
    // 700,000 bytes are one full block of 524,288 plus 175,712, so an export interrupted between
    // the two writes leaves exactly one block.
    const QByteArray big = randomBytes(700000, 7);
    const QString source = workDir.filePath(QStringLiteral("big.jpg"));
    writeAll(source, big);
    readIntoWindow(mp3With({{"big", 3, "image/jpeg", source}}));
    // The bytes are random, so choosing the row shows an error box but still makes it current.
    clickRow(0); // not a real JPEG: the error box, but the row is chosen
    // Clearing the calls drops that box, so the export below must add no message.
    platform.calls.clear();
    const QString target = workDir.filePath(QStringLiteral("big.jpeg"));

    platform.fileAnswers.push_back(target);
    faults::resetCount();
    clickNamed("exportButton");
    // The number of file operations in one clean export; the loop below fails each of them in
    // turn.
    const long operations = faults::operationsSoFar();
    ASSERT_EQ(readAll(target), big);
    EXPECT_TRUE(messages().empty());

    // A failure at each file operation of the export in turn: what is left
    // behind is always a whole number of 524,288-byte blocks (or the whole
    // file, failing at the very end), and the failure is reported.
    std::set<qint64> sizesLeft;
    for (long k = 1; k <= operations; ++k) {
        QFile::remove(target);
        platform.calls.clear();
        platform.fileAnswers.push_back(target);
        // Fails only operation k of this export; failOperation(0) turns failures off again, so
        // later steps run normally.
        faults::failOperation(k);
        clickNamed("exportButton");
        faults::failOperation(0);
        EXPECT_EQ(messages().size(), 1u) << "operation " << k;
        // -1 stands for no file left; the other values are the sizes of the files that failures
        // left.
        sizesLeft.insert(QFile::exists(target) ? QFileInfo(target).size() : -1);
    }
    for (qint64 size : sizesLeft)
        EXPECT_TRUE(size == -1 || size == 0 || size == 524288 || size == 700000) << size;
    // At least one failure has to fall between the two block writes, or the test would not have
    // exercised partial output.
    EXPECT_TRUE(sizesLeft.count(524288)) << "no failure fell between the two blocks";
}

// A tag's description and MIME type come from anywhere: the dialog proposes a
// plain name in the export folder and a picture extension, so confirming it
// at once writes a picture file there and nowhere else.
TEST_F(PicturesPage, ExportOfAHostileEntryProposesAPlainNameInTheExportFolder) {
    const QString png = image(QStringLiteral("b.png"), 30, 40, "PNG", Qt::blue);
    const QString outside = workDir.filePath(QStringLiteral("outside/x.desktop"));
    ASSERT_TRUE(QDir().mkpath(workDir.filePath(QStringLiteral("outside"))));
    // One description is an absolute path into the outside folder, one climbs with ../, one is
    // empty; the type image/desktop is unknown, so the extension comes from the PNG bytes.
    readIntoWindow(mp3With({{outside.toStdString(), 3, "image/desktop", png},
                            {"../../.config/autostart/run", 3, "image/desktop", png},
                            {"", 3, "image/png", png}}));
    const QString exportDir = workDir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(exportDir));
    find<ImagesPage>("imagesPage")->exportFolder = exportDir;
    // What the proposal is made of: the absolute path with its separators
    // made plain, the extension that of the PNG bytes.
    QString plainOutside = outside;
    plainOutside.replace(QLatin1Char('/'), QLatin1Char('_'));
    // The absolute path becomes one plain name by turning each / into _; ../../ becomes _._. with
    // its runs of dots collapsed; the empty description falls back to picture, which has no
    // extension.
    const QString expected[] = {plainOutside + QStringLiteral(".png"), QStringLiteral("_._.config_autostart_run.png"),
                                QStringLiteral("picture")};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        clickRow(row);
        platform.calls.clear();
        // The user presses Return: the proposed name in the folder shown, with
        // the dialog's extension when the name has none.
        platform.fileAnswers.push_back(std::nullopt);
        clickNamed("exportButton");
        const auto saves = platform.callsOf(QStringLiteral("saveFile"));
        ASSERT_EQ(saves.size(), 1u);
        const UiPlatform::FileRequest request = saves[0].file;
        EXPECT_EQ(request.fileName, expected[row]);
        EXPECT_EQ(request.filter, QStringLiteral("Image file (*.png)"));
        EXPECT_EQ(request.defaultExtension, QStringLiteral("png"));
        EXPECT_EQ(request.initialFolder, exportDir);

        // The second export answers with what pressing Return would give: the proposed name in the
        // shown folder, plus .png when it lacks it.
        QString chosen = QDir(request.initialFolder).filePath(request.fileName);
        if (!request.fileName.endsWith(QStringLiteral(".png")))
            chosen += QStringLiteral(".png");
        platform.fileAnswers.push_back(chosen);
        clickNamed("exportButton");
        // Each file must land in the export folder itself, whatever the description held.
        EXPECT_EQ(QFileInfo(chosen).absolutePath(), QFileInfo(exportDir).absoluteFilePath());
        EXPECT_EQ(readAll(chosen), readAll(png));
    }
    // Nothing may appear in the outside folder, neither the named x.desktop file nor anything
    // else.
    EXPECT_FALSE(QFile::exists(outside));
    EXPECT_EQ(QDir(workDir.filePath(QStringLiteral("outside"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList());
    // Exactly the three proposed names, with picture.png from the empty description, are all the
    // export folder holds.
    QStringList exported = QDir(exportDir).entryList(QDir::Files);
    exported.sort();
    QStringList wanted{plainOutside + QStringLiteral(".png"), QStringLiteral("_._.config_autostart_run.png"),
                       QStringLiteral("picture.png")};
    wanted.sort();
    EXPECT_EQ(exported, wanted);
}

TEST_F(PicturesPage, ClipboardGetsTheShownPicture) {
    const QString a = image(QStringLiteral("a.jpg"), 1000, 600, "JPG", Qt::red);
    readIntoWindow(mp3With({{"a", 3, "image/jpeg", a}}));

    // Nothing shown: the clipboard stays as it was.
    clickNamed("clipboardButton");
    // With no picture shown the button leaves the clipboard untouched.
    EXPECT_FALSE(platform.clipboardSet);

    clickRow(0);
    clickNamed("clipboardButton");
    ASSERT_TRUE(platform.clipboardSet);
    // The clipboard gets the full 1000 x 600 picture, not the 257 x 154 view.
    EXPECT_EQ(platform.clipboard.size(), QSize(1000, 600)); // the picture, not the shrunken view
    EXPECT_EQ(platform.clipboard, view()->picture());

    // Hidden for the next read: the old picture does not go out.
    platform.clipboardSet = false;
    // Once the view is hidden, as it is before a read, the button sends nothing, even though the
    // view still holds the old picture.
    form->hidePicturePreview();
    clickNamed("clipboardButton");
    EXPECT_FALSE(platform.clipboardSet);
}
