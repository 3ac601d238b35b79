// The file commands of the "Mp3 File" toolbar, the About page's buttons, the
// program's places, and the settings file with the program's start and end.

#include "ui/tagprog1.h"

#include "id3v1/Id3.h"
#include "id3v2/Idtag24.h"
#include "platform/File.h"
#include "platform/InOutError.h"
#include "platform/codepage.h"
#include "platform/inifile.h"
#include "platform/rename.h"
#include "renamer/renamer.h"
#include "ui/addeditimage.h"
#include "ui/addlang.h"
#include "ui/nativename.h"
#include "ui/renamerpage.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QToolButton>
#include <QTreeWidget>

#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

namespace tagvane {

namespace {

const std::string positionSection = "Position";
const std::string pathSection = "Path";
const std::string templateSection = "Rename Template";

QString fromNative(const std::string &s) {
    return fromNativePath(s);
}

std::string toNative(const QString &s) {
    return toNativePath(s);
}

// The folder that stands in for the drive root of the old default "c:\".
QString homeFolder() {
    return makerealpath(QDir::homePath());
}

// An XDG base folder: the variable when it holds an absolute path, else the
// fallback under the home folder.
QString xdgFolder(const char *variable, const QString &fallback) {
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + fallback);
}

bool writableFolder(const QString &folder) {
    return QFileInfo(folder).isDir() && ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

// How much a span of the window and a span of a screen overlap; 0 or less
// when they do not. Wide types, so no stored number can overflow.
qint64 overlap(qint64 start, qint64 length, qint64 screenStart, qint64 screenLength) {
    return std::min(start + length, screenStart + screenLength) - std::max(start, screenStart);
}

// A stored window position farther out than this is no position at all.
constexpr int farthestPosition = 1 << 20;

// More template rows than anyone keeps; a file that claims more is damaged.
constexpr int maxTemplateRows = 10000;

// The number of template rows to read: "NumberOfItems", but never more than
// the last row that has a key in the file, nor more than maxTemplateRows.
int templateRowCount(const IniFile &ini) {
    const int claimed = ini.readInteger(templateSection, "NumberOfItems", 0);
    return ini.lastNumberedKey(templateSection, {"Prefix", "FrameName", "Suffix"}, std::min(claimed, maxTemplateRows));
}

} // namespace

// ---- Places and small helpers

TForm1::ProgramPlaces TForm1::findProgramPlaces(const QString &executableFolder) {
    ProgramPlaces places;
#ifdef TAGVANE_INSTALLED_BINDIR
    const bool installed = QDir(executableFolder) == QDir(QStringLiteral(TAGVANE_INSTALLED_BINDIR));
#else
    const bool installed = false;
#endif
    if (writableFolder(executableFolder) && !installed) {
        places.programFolder = QDir::cleanPath(executableFolder);
        places.settingsFile = QDir(places.programFolder).filePath(QStringLiteral("tagvane.ini"));
    } else {
        const QString config = xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/tagvane");
        places.programFolder = xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/tagvane");
        places.settingsFile = config + QStringLiteral("/tagvane.ini");
        QDir().mkpath(config);
    }
    // A build folder or a fresh user folder lacks them; the program needs both.
    QDir().mkpath(QDir(places.programFolder).filePath(QStringLiteral("Temp")));
    QDir().mkpath(QDir(places.programFolder).filePath(QStringLiteral("Export Images")));
    return places;
}

QString TForm1::settingsFile() const {
    if (!settingsFile_.isEmpty())
        return settingsFile_;
    return makerealpath(programFolder_) + QStringLiteral("tagvane.ini");
}

QString TForm1::extractdialogpath(const QString &fileName) {
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : fileName.left(slash + 1);
}

QPoint TForm1::placeOnScreens(QPoint position, QSize size, const QList<QRect> &screens) {
    if (screens.isEmpty())
        return position;
    // The title strip is what the user drags; a window is lost when no screen
    // shows enough of it.
    const qint64 stripHeight = std::min(size.height(), 20);
    const qint64 needWidth = std::min(size.width(), 40);
    const qint64 needHeight = std::min<qint64>(stripHeight, 10);
    for (const QRect &s : screens) {
        if (overlap(position.x(), size.width(), s.left(), s.width()) >= needWidth &&
            overlap(position.y(), stripHeight, s.top(), s.height()) >= needHeight)
            return position;
    }
    // Onto the primary screen, as near the stored place as it goes; a window
    // larger than the screen keeps its top left corner on it.
    const QRect &s = screens.first();
    const auto clamp = [](qint64 at, qint64 length, qint64 screenStart, qint64 screenLength) {
        return static_cast<int>(std::max(screenStart, std::min(at, screenStart + screenLength - length)));
    };
    return {clamp(position.x(), size.width(), s.left(), s.width()),
            clamp(position.y(), size.height(), s.top(), s.height())};
}

// ---- Wiring

void TForm1::setupFileCommands() {
    command(ToolButton9, [this] { playFile(); });
    command(ToolButton10, [this] { killTag(); });
    command(ToolButton11, [this] { deleteFile(); });

    const QString mail = QStringLiteral("mailto:") + QLatin1String(authorMail);
    command(registerButton, [this, mail] { platform().shellOpen(mail + QStringLiteral("?subject=Registration"), {}); });
    command(reportBugButton, [this, mail] { platform().shellOpen(mail + QStringLiteral("?subject=Bug Report"), {}); });
    // The desktop opener needs a scheme in front of the host name.
    command(checkVersionButton,
            [this] { platform().shellOpen(QStringLiteral("https://") + QLatin1String(authorWebPage), {}); });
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
    const std::string path = toNative(selectionFullPath(row));
    requireRegularFile(path, true);
    tag24->FileName = path;
    tag24->ReadTag(toNative(pictureFolder()), true);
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
    removeFile(toNative(selectionFullPath(row)));
    removeCurrentSelectionRow();
    rereadFileList();
}

// ---- Settings and the end of the run

void TForm1::FormShow() {
    // Read here once, whole; every value below comes from the copy in memory.
    const IniFile ini(toNative(settingsFile()));

    const QPoint stored(ini.readInteger(positionSection, "Left", 73, -farthestPosition, farthestPosition),
                        ini.readInteger(positionSection, "Top", 56, -farthestPosition, farthestPosition));
    QList<QRect> screens;
    for (const QScreen *s : QGuiApplication::screens())
        screens << s->availableGeometry();
    const QSize outer = frameGeometry().size().isValid() ? frameGeometry().size() : size();
    placeFrameAt(placeOnScreens(stored, outer, screens));

    const QString exportDefault = makerealpath(makerealpath(programFolder_) + QStringLiteral("Export Images"));
    const QString imageSaveDir = fromNative(ini.readString(pathSection, "ImageSaveDir", toNative(exportDefault)));
    const QString openPictureDir = fromNative(ini.readString(pathSection, "OpenPictureDir", toNative(homeFolder())));
    const QString openTextDir = fromNative(ini.readString(pathSection, "OpenTextDir", toNative(homeFolder())));
    exportFolder = imageSaveDir;
    // The browser comes back to the folder it showed at the end of the last run.
    const QString lastFolder = fromNative(ini.readString(pathSection, "LastFolder", {}));
    if (!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir())
        showFolder(lastFolder);
    startFolder_ = fileListFolder();
    if (Form3 != nullptr)
        Form3->setPictureFolder(openPictureDir);
    if (Form2 != nullptr)
        Form2->setImportFolder(openTextDir);

    const int count = templateRowCount(ini);
    std::vector<TurboRenamerPage::Template> templates;
    templates.reserve(size_t(count));
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        templates.push_back({fromNative(ini.readString(templateSection, n + "Prefix", {})),
                             fromNative(ini.readString(templateSection, n + "FrameName", {})),
                             fromNative(ini.readString(templateSection, n + "Suffix", {}))});
    }
    renamer_->setTemplates(templates);

    pressButton(ToolButton13);
    pressButton(ToolButton2);
}

void TForm1::FormDestroy() {
    // The file as it is now, read once, so keys another run wrote meanwhile
    // stay; the keys below change the copy, and save() writes it in one piece.
    IniFile ini(toNative(settingsFile()));
    try {
        ini.writeInteger(positionSection, "Left", x());
        ini.writeInteger(positionSection, "Top", y());

        if (!lastExportFile.isEmpty())
            ini.writeString(pathSection, "ImageSaveDir", toNative(extractdialogpath(lastExportFile)));
        if (Form3 != nullptr && !Form3->lastOpenedPicture().isEmpty())
            ini.writeString(pathSection, "OpenPictureDir", toNative(extractdialogpath(Form3->lastOpenedPicture())));
        if (Form2 != nullptr && !Form2->lastImportedFile().isEmpty())
            ini.writeString(pathSection, "OpenTextDir", toNative(extractdialogpath(Form2->lastImportedFile())));
        if (!fileListFolder().isEmpty() && fileListFolder() != startFolder_)
            ini.writeString(pathSection, "LastFolder", toNative(fileListFolder()));

        const std::vector<TurboRenamerPage::Template> templates = renamer_->templates();
        ini.writeInteger(templateSection, "NumberOfItems", int(templates.size()));
        for (size_t i = 0; i < templates.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            ini.writeString(templateSection, n + "Prefix", toNative(templates[i].prefix));
            ini.writeString(templateSection, n + "Framename", toNative(templates[i].frameName));
            ini.writeString(templateSection, n + "Suffix", toNative(templates[i].suffix));
        }
        ini.save();
    } catch (const InOutError &) {
        throw InOutError("Unable to write to " + ini.path());
    }
    rememberExtractedPictures();
    cleanPictureFolder();
}

void TForm1::rememberExtractedPictures() {
    for (int i = 1; i <= tag24->PictureList.Count; ++i) {
        const QString path = fromNative(tag24->PictureList.PictureFile[i]);
        if (!path.isEmpty() && !extractedPictures_.contains(path))
            extractedPictures_ << path;
    }
}

void TForm1::cleanPictureFolder() {
    // The shared folder; this run's own folder goes whole when the run ends.
    const QDir folder(makerealpath(makerealpath(programFolder_) + QStringLiteral("Temp")));
    if (!folder.exists())
        return;
    const QString canonicalFolder = QFileInfo(folder.path()).canonicalFilePath();
    const auto inPictureFolder = [&](const QFileInfo &f) {
        return !canonicalFolder.isEmpty() && QFileInfo(f.absolutePath()).canonicalFilePath() == canonicalFolder;
    };
    // Entries that would not go are skipped, so the cleanup always ends.
    QSet<QString> stuck;
    const auto tryRemove = [&](const QFileInfo &f) {
        if (stuck.contains(f.fileName()))
            return false;
        try {
            removeFile(toNative(f.absoluteFilePath()));
            return true;
        } catch (const InOutError &) {
            stuck.insert(f.fileName());
            return false;
        }
    };
    static const char *const patterns[] = {"*.jpg", "*.jpeg", "*.bmp", "*.wmf", "*.emf", "*.ico"};
    std::vector<QRegularExpression> matches;
    for (const char *pattern : patterns)
        matches.emplace_back(QRegularExpression::wildcardToRegularExpression(QString::fromLatin1(pattern)),
                             QRegularExpression::CaseInsensitiveOption);
    // One listing serves every deletion of a pass (a listing per deleted file
    // made thousands of leftovers take seconds); passes repeat until one
    // removes nothing, so whatever matches is gone at the end.
    for (bool removed = true; removed;) {
        removed = false;
        const QStringList names =
            folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QRegularExpression &match : matches) {
            for (const QString &name : names) {
                if (!match.match(name).hasMatch())
                    continue;
                const QFileInfo f(folder.filePath(name));
                if (f.isDir() && !f.isSymLink())
                    continue; // a folder named like a picture stays
                if (tryRemove(f))
                    removed = true;
            }
        }
    }

    // Pictures of other types that this run's reads extracted (".png",
    // ".gif" and what else a tag names). Only entries of the picture folder
    // itself: a picture the user added from elsewhere is the user's own file.
    for (const QString &path : std::as_const(extractedPictures_)) {
        const QFileInfo f(path);
        if (f.isFile() && !f.isSymLink() && inPictureFolder(f))
            tryRemove(f);
    }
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
