// The Qt implementation of the platform layer, answered by a timer that acts
// on the modal dialog it opens.

#include "ui/uiplatform.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace tagvane {
namespace {

// Runs `act` on the modal window as soon as it is up.
void whenModal(std::function<void(QWidget *)> act) {
    // The timer polls every 10 ms because the dialog's call blocks the test until the dialog
    // closes. The action must therefore be set up first, and it then runs from inside the dialog's
    // own event loop. The timer has no parent and frees itself only after it finds a modal window.
    auto *timer = new QTimer;
    timer->setInterval(10);
    // The timer is the connection's context object, so the connection ends when deleteLater frees
    // the timer. Stopping before `act` keeps the next tick from firing again while `act` is
    // closing the window.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}

TEST(QtPlatformTest, MessageBoxHasTheAskedTitleIconButtonsAndDefault) {
    using B = UiPlatform::Button;
    // Each case describes one request and one way of closing the box. A `press` of NoButton means
    // Escape is sent instead of a click, and `answer` is what `message` must return.
    struct Case {
        UiPlatform::Icon icon;
        QMessageBox::Icon qtIcon;
        int buttons;
        B defaultButton;
        QMessageBox::StandardButton press; // NoButton: Esc
        B answer;
    };
    // Escape gives the escape answer of the button set. Row two (Yes|No, default No) expects No,
    // and row four (Ok only, Error shown as Critical) still expects Ok.
    const Case cases[] = {
        {UiPlatform::Icon::Question, QMessageBox::Question, int(B::Yes) | int(B::No), B::No, QMessageBox::Yes, B::Yes},
        {UiPlatform::Icon::Question, QMessageBox::Question, int(B::Yes) | int(B::No), B::No, QMessageBox::NoButton,
         B::No},
        {UiPlatform::Icon::Warning, QMessageBox::Warning, int(B::Ok), B::Ok, QMessageBox::Ok, B::Ok},
        {UiPlatform::Icon::Error, QMessageBox::Critical, int(B::Ok), B::Ok, QMessageBox::NoButton, B::Ok},
    };
    auto platform = makeQtPlatform();
    for (const Case &c : cases) {
        bool checked = false;
        // The callback captures `c` and `checked` by reference. This holds because `message` below
        // blocks until the callback has closed the box within this same iteration.
        whenModal([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Caution"));
            EXPECT_EQ(box->text(), QStringLiteral("Sure?"));
            EXPECT_EQ(box->icon(), c.qtIcon);
            // A request of Ok alone must show one button, and Yes|No must show two.
            EXPECT_EQ(box->buttons().size(), c.buttons == int(B::Ok) ? 1 : 2);
            EXPECT_EQ(box->defaultButton(), box->button(c.defaultButton == B::No ? QMessageBox::No : QMessageBox::Ok));
            // This is set before the box is closed, so the check after `message` proves these
            // expectations actually ran against the box.
            checked = true;
            if (c.press == QMessageBox::NoButton)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->button(c.press)->click();
        });
        UiPlatform::MessageRequest r;
        r.title = QStringLiteral("Caution");
        r.text = QStringLiteral("Sure?");
        r.icon = c.icon;
        r.buttons = c.buttons;
        r.defaultButton = c.defaultButton;
        // `message` maps the Qt answer back to a UiPlatform button, for example Escape on a Yes/No
        // box returns No.
        EXPECT_EQ(platform->message(r), c.answer);
        EXPECT_TRUE(checked);
    }
}

TEST(QtPlatformTest, SaveDialogStartsInTheFolderWithTheProposedNameAndAddsTheExtension) {
    QTemporaryDir dir;
    auto platform = makeQtPlatform();
    whenModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        // Both sides go through canonicalPath, so a temporary path that runs through a symbolic
        // link still compares equal.
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
        EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Image file (*.jpeg)")});
        // Looking up the name edit by object name only works because the modal window is Qt's
        // widget-based QFileDialog.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), QStringLiteral("Front cover"));
        // Accepting with the proposed name unchanged is like pressing Save.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    UiPlatform::FileRequest r;
    r.initialFolder = dir.path();
    r.filter = QStringLiteral("Image file (*.jpeg)");
    r.defaultExtension = QStringLiteral("jpeg");
    r.fileName = QStringLiteral("Front cover");
    const auto picked = platform->saveFile(r);
    ASSERT_TRUE(picked.has_value());
    // The name "Front cover" has no extension, so defaultExtension "jpeg" is appended, giving
    // "Front cover.jpeg".
    EXPECT_EQ(QFileInfo(*picked).fileName(), QStringLiteral("Front cover.jpeg"));
    EXPECT_EQ(QFileInfo(*picked).dir().canonicalPath(), QDir(dir.path()).canonicalPath());

    // Cancelled: nothing.
    whenModal([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
    // A rejected dialog yields an empty optional, not an empty path.
    EXPECT_FALSE(platform->saveFile(r).has_value());
}

TEST(QtPlatformTest, PictureDialogReturnsThePickedFile) {
    QTemporaryDir dir;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString file = QDir(dir.path()).filePath(QStringLiteral("a.bmp"));
    ASSERT_TRUE(image.save(file));
    auto platform = makeQtPlatform();
    whenModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        // The proposed fileName "a.bmp" is resolved against initialFolder, so the first selected
        // file is the absolute path of the saved picture.
        EXPECT_EQ(dialog->selectedFiles().value(0), QFileInfo(file).absoluteFilePath());
        QMetaObject::invokeMethod(dialog, "accept");
    });
    UiPlatform::FileRequest r;
    r.initialFolder = dir.path();
    r.filter = QStringLiteral("Pictures (*.bmp *.jpg)");
    r.fileName = QStringLiteral("a.bmp");
    const auto picked = platform->openPicture(r);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(QFileInfo(*picked).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
}

// The preview reads what the user highlights; a named pipe would block the
// dialog (the alarm ends the test should it). It gets no preview; a picture does.
TEST(QtPlatformTest, PictureDialogPreviewsPicturesButNeverReadsANamedPipe) {
    QTemporaryDir dir;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString file = QDir(dir.path()).filePath(QStringLiteral("a.bmp"));
    ASSERT_TRUE(image.save(file));
    const QString pipe = QDir(dir.path()).filePath(QStringLiteral("pipe.bmp"));
    // The pipe is named with a .bmp suffix so that it passes the picture filter like a real image.
    // Opening it for reading would block with no writer.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    auto platform = makeQtPlatform();
    bool previewed = false, pipeCleared = false;
    whenModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        // The preview label is found only by its fixed 160×160 size, so changing that size breaks
        // this lookup.
        const auto preview = [dialog] {
            for (QLabel *label : dialog->findChildren<QLabel *>())
                if (label->size() == QSize(160, 160))
                    return label;
            return static_cast<QLabel *>(nullptr);
        };
        ASSERT_NE(preview(), nullptr);
        // If a read of the pipe hangs, SIGALRM ends the process after 30 seconds instead of
        // letting the test hang. Calling alarm(0) cancels it once both previews return.
        alarm(30);
        // Emitting currentChanged directly imitates the user highlighting a file, without driving
        // the file list.
        Q_EMIT dialog->currentChanged(file);
        previewed = !preview()->pixmap().isNull();
        Q_EMIT dialog->currentChanged(pipe);
        pipeCleared = preview()->pixmap().isNull();
        alarm(0);
        // The dialog is rejected, so openPicture must return nothing, as checked below.
        QMetaObject::invokeMethod(dialog, "reject");
    });
    UiPlatform::FileRequest r;
    r.initialFolder = dir.path();
    r.filter = QStringLiteral("Pictures (*.bmp *.jpg)");
    EXPECT_FALSE(platform->openPicture(r).has_value());
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(pipeCleared);
}

TEST(QtPlatformTest, BusyCursorAndClipboard) {
    auto platform = makeQtPlatform();
    {
        // The override cursor lasts only as long as `busy`. Leaving the block must restore it, so
        // that no override cursor remains.
        BusyCursor busy(*platform);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    platform->setClipboardImage(image);
    // The image is read back from the system clipboard, and its size and one pixel are compared,
    // to show the image itself arrived and not just any data.
    const QImage back = QGuiApplication::clipboard()->image();
    EXPECT_EQ(back.size(), image.size());
    EXPECT_EQ(back.pixelColor(1, 1), QColor(Qt::blue));
}

} // namespace
} // namespace tagvane

namespace tagvane {
namespace {

// Puts stand-ins for the desktop's xdg tools first in PATH while it lives.
class FakeXdgTools {
public:
    // The xdg-mime script prints the given handler only for "query default" and prints nothing
    // otherwise. An empty handler therefore means no default program.
    explicit FakeXdgTools(const QByteArray &defaultHandler) {
        EXPECT_TRUE(dir_.isValid());
        // xdg-mime answers the type query as a desktop would; xdg-open notes what it was given.
        write(QStringLiteral("xdg-mime"),
              "#!/bin/sh\n[ \"$1 $2\" = \"query default\" ] && printf '%s' '" + defaultHandler + "'\nexit 0\n");
        // xdg-open writes its first argument into `opened()`, so the existence of that file is the
        // evidence that the opener was started.
        write(QStringLiteral("xdg-open"), "#!/bin/sh\nprintf '%s' \"$1\" > \"" + QFile::encodeName(opened()) + "\"\n");
        oldPath_ = qgetenv("PATH");
        // The fake tools folder is put first in PATH so its scripts shadow the real tools. The
        // destructor puts the old PATH back.
        qputenv("PATH", QFile::encodeName(dir_.path()) + ':' + oldPath_);
    }
    ~FakeXdgTools() { qputenv("PATH", oldPath_); }

    QString opened() const { return dir_.filePath(QStringLiteral("opened")); }

private:
    void write(const QString &name, const QByteArray &script) {
        QFile f(dir_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script);
        f.close();
        // Owner execute permission is needed for the shell to run the script when it is found
        // through PATH.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QTemporaryDir dir_;
    QByteArray oldPath_;
};

} // namespace

TEST(QtPlatformTest, ShellOpenFailsWhenTheDesktopHasNoProgramForTheType) {
    QTemporaryDir music;
    const QString song = music.filePath(QStringLiteral("song.mp3"));
    QFile f(song);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The content starts with an ID3 tag header, so the file matches its .mp3 name by content too.
    f.write(QByteArray("ID3\x04\x00\x00\x00\x00\x00\x00", 10));
    f.close();

    const FakeXdgTools tools(""); // no default program for audio/mpeg
    const auto platform = makeQtPlatform();
    EXPECT_FALSE(platform->shellOpen(song, music.path()));
    // Waiting gives a detached opener time to write its file, so the absence check below means it
    // was never started.
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(tools.opened())) << "the opener was started all the same";
}

} // namespace tagvane
