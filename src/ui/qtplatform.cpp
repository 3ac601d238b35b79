// The desktop's own dialogs and services behind UiPlatform.

#include "ui/uiplatform.h"

#include "platform/File.h"
#include "ui/nativename.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

namespace tagvane {

namespace {

// Whether the desktop names a program for the file's type (xdg-mime).
bool hasDesktopHandler(const QString &path) {
    // The type name comes from the file's name and content, and that name is what xdg-mime is
    // asked about.
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    // If the query times out after five seconds, if xdg-mime cannot be started, if it crashes or
    // if it exits with a nonzero code, the file counts as having no handler. In each of these
    // cases shellOpen returns false without trying to open anything.
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return false;
    // Output that is only whitespace means the desktop has no default program set for this type.
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

// Error maps to Critical. None falls out of the switch to NoIcon, and so does any value the switch
// does not list.
QMessageBox::Icon toQt(UiPlatform::Icon icon) {
    switch (icon) {
    case UiPlatform::Icon::Information:
        return QMessageBox::Information;
    case UiPlatform::Icon::Warning:
        return QMessageBox::Warning;
    case UiPlatform::Icon::Error:
        return QMessageBox::Critical;
    case UiPlatform::Icon::Question:
        return QMessageBox::Question;
    case UiPlatform::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Each entry pairs one of our button kinds with Qt's standard button.
struct ButtonPair {
    UiPlatform::Button ours;
    QMessageBox::StandardButton qt;
};
// Both toQt(Button) and message() read this table, in both directions. A button kind that is
// missing here can never be shown in a box or returned from one.
constexpr ButtonPair buttonPairs[] = {
    {UiPlatform::Button::Ok, QMessageBox::Ok},
    {UiPlatform::Button::Yes, QMessageBox::Yes},
    {UiPlatform::Button::No, QMessageBox::No},
    {UiPlatform::Button::Cancel, QMessageBox::Cancel},
};

// Any button not in the table gives NoButton. For NoButton, box.button() in message() finds
// nothing, so no default button is set.
QMessageBox::StandardButton toQt(UiPlatform::Button b) {
    for (const auto &p : buttonPairs)
        if (p.ours == b)
            return p.qt;
    return QMessageBox::NoButton;
}

// The folder to start in: the request's folder, with the proposed name inside it.
QString startPath(const UiPlatform::FileRequest &r) {
    // Examples: with no file name the result is just the folder. An absolute "/music/a.mp3" is
    // returned as it is. The folder "/music" with the name "a.mp3" gives "/music/a.mp3".
    if (r.fileName.isEmpty())
        return r.initialFolder;
    if (QFileInfo(r.fileName).isAbsolute() || r.initialFolder.isEmpty())
        return r.fileName;
    return QDir(r.initialFolder).filePath(r.fileName);
}

// Qt's dialog may hand back a name without the extension the filter asks for.
QString withExtension(const QString &path, const QString &extension) {
    // Only a name with no suffix at all gets the extension. With "mp3", "song" becomes "song.mp3",
    // but "song.old" stays "song.old".
    if (extension.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + extension;
}

// This may be null when none of the application's windows is active, and the dialog is then opened
// without a parent.
QWidget *dialogParent() {
    return QApplication::activeWindow();
}

// A file dialog whose preview at its side shows the picked picture.
std::optional<QString> pictureDialog(const UiPlatform::FileRequest &r) {
    // The start folder stays empty here and is set below only when the request names one.
    QFileDialog dialog(dialogParent(), r.title, QString(), r.filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true); // the preview needs Qt's own dialog
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!r.initialFolder.isEmpty())
        dialog.setDirectory(r.initialFolder);
    if (!r.fileName.isEmpty())
        dialog.selectFile(r.fileName);

    // The label is a child of the dialog on the stack, so it is destroyed together with the
    // dialog.
    auto *preview = new QLabel(&dialog);
    preview->setFixedSize(160, 160);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    // If the dialog's layout is not a grid, the label is never placed and no preview appears.
    // Otherwise it gets a new column to the right of all existing ones and spans every row.
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()))
        grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
    // Because the label is the context object, the connection ends when the label is destroyed.
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString &path) {
        // Reading a named pipe would block the dialog for good; only regular
        // files get a preview.
        try {
            requireRegularFile(toNativePath(path));
        } catch (const InOutError &) {
            preview->clear();
            return;
        }
        // Auto-transform applies the orientation stored in the image, such as EXIF rotation.
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        // A file that is not a readable image clears the preview, so the previous picture does not
        // linger.
        if (image.isNull()) {
            preview->clear();
            return;
        }
        // The image is scaled to fit 160x160 with its aspect ratio kept; for example, 640x480
        // becomes 160x120.
        preview->setPixmap(
            QPixmap::fromImage(image.scaled(preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    });
    // Cancelling, or accepting with nothing picked, returns nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(dialog.selectedFiles().first());
}

class QtPlatform : public UiPlatform {
public:
    // r.buttons is a bit mask of Button values. The buttons are added in the table's order,
    // whatever order the bits are in.
    Button message(const MessageRequest &r) override {
        QMessageBox box(toQt(r.icon), r.title, r.text, QMessageBox::NoButton, dialogParent());
        for (const auto &p : buttonPairs)
            if (r.buttons & int(p.ours))
                box.addButton(p.qt);
        // A mask with no known bits still gives an OK button, so the box can always be closed.
        if (box.buttons().isEmpty())
            box.addButton(QMessageBox::Ok);
        if (QAbstractButton *d = box.button(toQt(r.defaultButton)))
            box.setDefaultButton(static_cast<QPushButton *>(d));
        // exec() returns the StandardButton value of the button that was pressed.
        const int answer = box.exec();
        for (const auto &p : buttonPairs)
            if (answer == p.qt)
                return p.ours;
        // Closed by the window frame or Esc: the box's escape answer.
        if (r.buttons & int(Button::Cancel))
            return Button::Cancel;
        // When there is no Cancel, No takes its place as the escape answer; with neither one, the
        // answer is Ok.
        if (r.buttons & int(Button::No))
            return Button::No;
        return Button::Ok;
    }

    std::optional<QString> openFile(const FileRequest &r) override {
        // The static helper returns an empty string when the user cancels.
        const QString path = QFileDialog::getOpenFileName(dialogParent(), r.title, startPath(r), r.filter);
        if (path.isEmpty())
            return std::nullopt;
        return QDir::toNativeSeparators(path);
    }

    std::optional<QString> saveFile(const FileRequest &r) override {
        QFileDialog dialog(dialogParent(), r.title, QString(), r.filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt adds the suffix only to a typed name that has none.
        dialog.setDefaultSuffix(r.defaultExtension);
        // An existing file is replaced without a question.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (!r.initialFolder.isEmpty())
            dialog.setDirectory(r.initialFolder);
        if (!r.fileName.isEmpty())
            dialog.selectFile(r.fileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        // For example, with "mp3", a returned "/music/song" becomes "/music/song.mp3", written
        // with native separators.
        return QDir::toNativeSeparators(withExtension(dialog.selectedFiles().first(), r.defaultExtension));
    }

    std::optional<QString> openPicture(const FileRequest &r) override { return pictureDialog(r); }

    bool shellOpen(const QString &target, const QString &workingFolder) override {
        Q_UNUSED(workingFolder); // the desktop opener has no working folder
        // A relative name is resolved against the process's current folder. Text that carries a
        // scheme such as https gives a remote URL, which skips the handler check below.
        QUrl url = QUrl::fromUserInput(target, QDir::currentPath(), QUrl::AssumeLocalFile);
        // The opener starts and reports success even when nothing handles the
        // file's type; ask the desktop's table first, so the caller can say so.
        if (url.isLocalFile() && !hasDesktopHandler(url.toLocalFile()))
            return false;
        return QDesktopServices::openUrl(url);
    }

    void setClipboardImage(const QImage &image) override { QGuiApplication::clipboard()->setImage(image); }

    // Qt keeps override cursors on a stack, so each setBusy(true) needs one matching
    // setBusy(false); otherwise the wait cursor stays.
    void setBusy(bool busy) override {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }

    // Lets the window repaint and take input while a long job runs on this thread.
    void processEvents() override { QCoreApplication::processEvents(); }

    void beep() override { QApplication::beep(); }
};

} // namespace

// QtPlatform lives in an anonymous namespace, so this factory is the only way to create one.
std::unique_ptr<UiPlatform> makeQtPlatform() {
    return std::make_unique<QtPlatform>();
}

} // namespace tagvane
