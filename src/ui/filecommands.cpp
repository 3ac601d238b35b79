// The file commands of the "Mp3 File" toolbar, and the program's start and end.

#include "ui/tagprog1.h"

#include "id3v2/Idtag24.h"
#include "platform/File.h"
#include "platform/InOutError.h"
#include "platform/rename.h"
#include "ui/addeditimage.h"
#include "ui/addlang.h"
#include "ui/editorpage.h"
#include "ui/imagespage.h"
#include "ui/nativename.h"
#include "ui/renamerpage.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include <string>
#include <vector>

namespace tagvane {

// ---- Places and small helpers

QString TForm1::extractdialogpath(const QString &fileName) {
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : fileName.left(slash + 1);
}

// ---- Wiring

void TForm1::setupFileCommands() {
    command(ToolButton9, [this] { playFile(); });
    command(ToolButton10, [this] { killTag(); });
    command(ToolButton11, [this] { deleteFile(); });
}

// ---- File commands

void TForm1::playFile() {
    const int row = currentSelectionRow();
    if (!selectionHasSelectedRow() || row == 0) {
        showMessage(QStringLiteral("Error"), QStringLiteral("Please select file from selection list"),
                    UiPlatform::Icon::Warning);
        return;
    }
    // The player starts in the file's own folder. Silence would leave the
    // user waiting for a player that never comes.
    if (!platform().shellOpen(selectionFullPath(row), selectionPath(row)))
        showMessage(QStringLiteral("Error"),
                    QStringLiteral("No program is set up to play %1. Choose one for MP3 files in the "
                                   "desktop's settings.")
                        .arg(selectionFullPath(row)),
                    UiPlatform::Icon::Warning);
}

void TForm1::killTag() {
    if (!selectionHasSelectedRow())
        return;
    const auto answer = showMessage(
        QStringLiteral("Caution"), QStringLiteral("Do you realy want to kill tag from selected file?"),
        UiPlatform::Icon::Question, int(UiPlatform::Button::Yes) | int(UiPlatform::Button::No), UiPlatform::Button::No);
    if (answer != UiPlatform::Button::Yes)
        return;
    const int row = currentSelectionRow();
    if (row == 0)
        return;
    // The header read sets OldTagSize and Id3v2present for this file; the
    // values and lists of the editor stay as they are.
    const std::string path = toNativePath(selectionFullPath(row));
    requireRegularFile(path, true);
    tag24->FileName = path;
    tag24->ReadTag(toNativePath(pictureFolder_.path()), true);
    if (tag24->Id3v2present && tag24->OldTagSize() > 0)
        tag24->KillTag();
}

void TForm1::deleteFile() {
    const int row = currentSelectionRow();
    if (!selectionHasSelectedRow() || row == 0) {
        showMessage(QStringLiteral("Error"), QStringLiteral("Please select file from selection list"),
                    UiPlatform::Icon::Warning);
        return;
    }
    const auto answer = showMessage(
        QStringLiteral("Caution"), QStringLiteral("Do you realy want to delete this file from your hard disk?"),
        UiPlatform::Icon::Question, int(UiPlatform::Button::Yes) | int(UiPlatform::Button::No), UiPlatform::Button::No);
    if (answer != UiPlatform::Button::Yes)
        return;
    // Erased for good; a failure leaves through the error box and keeps the row.
    removeFile(toNativePath(selectionFullPath(row)));
    removeCurrentSelectionRow();
    rereadFileList();
}

// ---- Settings and the end of the run

void TForm1::FormShow() {
    const Settings s = settings_.load();

    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    const QSize outer = frameGeometry().size().isValid() ? frameGeometry().size() : size();
    placeFrameAt(SettingsStore::placeOnScreens(s.position, outer, screens));

    editor_->pictures->exportFolder = *s.imageSaveDir;
    // The browser comes back to the folder it showed at the end of the last run.
    if (!s.lastFolder->isEmpty() && QFileInfo(*s.lastFolder).isDir())
        showFolder(*s.lastFolder);
    startFolder_ = fileListFolder();
    if (Form3 != nullptr)
        Form3->setPictureFolder(*s.openPictureDir);
    if (Form2 != nullptr)
        Form2->setImportFolder(*s.openTextDir);
    renamer_->setTemplates(s.templates);

    pressButton(ToolButton13);
    pressButton(ToolButton2);
}

void TForm1::FormDestroy() {
    Settings s;
    s.position = pos();
    if (!editor_->pictures->lastExportFile.isEmpty())
        s.imageSaveDir = extractdialogpath(editor_->pictures->lastExportFile);
    if (Form3 != nullptr && !Form3->lastOpenedPicture().isEmpty())
        s.openPictureDir = extractdialogpath(Form3->lastOpenedPicture());
    if (Form2 != nullptr && !Form2->lastImportedFile().isEmpty())
        s.openTextDir = extractdialogpath(Form2->lastImportedFile());
    if (!fileListFolder().isEmpty() && fileListFolder() != startFolder_)
        s.lastFolder = fileListFolder();
    s.templates = renamer_->templates();
    settings_.save(s);

    pictureFolder_.rememberExtracted(*tag24);
    pictureFolder_.clean();
}

void TForm1::ShowRenamePreview() {
    renamer_->showPreview();
}

void TForm1::RenameSelection() {
    renamer_->renameSelection();
}

void TForm1::appendTemplate(const QString &prefix, const QString &frameName, const QString &suffix) {
    renamer_->appendTemplate(prefix, frameName, suffix);
}

} // namespace tagvane
