#include "ui/settingsstore.h"

#include "platform/InOutError.h"
#include "platform/inifile.h"
#include "ui/nativename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <algorithm>
#include <string>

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

SettingsStore::ProgramPlaces SettingsStore::findProgramPlaces(const QString &executableFolder) {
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

QString SettingsStore::file() const {
    if (!file_.isEmpty())
        return file_;
    return makerealpath(programFolder_) + QStringLiteral("tagvane.ini");
}

Settings SettingsStore::load() const {
    // Read here once, whole; every value below comes from the copy in memory.
    const IniFile ini(toNative(file()));
    Settings s;
    s.position = QPoint(ini.readInteger(positionSection, "Left", 73, -farthestPosition, farthestPosition),
                        ini.readInteger(positionSection, "Top", 56, -farthestPosition, farthestPosition));

    const QString exportDefault = makerealpath(makerealpath(programFolder_) + QStringLiteral("Export Images"));
    s.imageSaveDir = fromNative(ini.readString(pathSection, "ImageSaveDir", toNative(exportDefault)));
    s.openPictureDir = fromNative(ini.readString(pathSection, "OpenPictureDir", toNative(homeFolder())));
    s.openTextDir = fromNative(ini.readString(pathSection, "OpenTextDir", toNative(homeFolder())));
    s.lastFolder = fromNative(ini.readString(pathSection, "LastFolder", {}));

    const int count = templateRowCount(ini);
    s.templates.reserve(size_t(count));
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        s.templates.push_back({fromNative(ini.readString(templateSection, n + "Prefix", {})),
                               fromNative(ini.readString(templateSection, n + "FrameName", {})),
                               fromNative(ini.readString(templateSection, n + "Suffix", {}))});
    }
    return s;
}

void SettingsStore::save(const Settings &s) const {
    // The file as it is now, read once; the keys below change the copy, and
    // save() writes it in one piece.
    IniFile ini(toNative(file()));
    try {
        ini.writeInteger(positionSection, "Left", s.position.x());
        ini.writeInteger(positionSection, "Top", s.position.y());

        const auto writeFolder = [&](const char *key, const std::optional<QString> &folder) {
            if (folder)
                ini.writeString(pathSection, key, toNative(*folder));
        };
        writeFolder("ImageSaveDir", s.imageSaveDir);
        writeFolder("OpenPictureDir", s.openPictureDir);
        writeFolder("OpenTextDir", s.openTextDir);
        writeFolder("LastFolder", s.lastFolder);

        ini.writeInteger(templateSection, "NumberOfItems", int(s.templates.size()));
        for (size_t i = 0; i < s.templates.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            ini.writeString(templateSection, n + "Prefix", toNative(s.templates[i].prefix));
            ini.writeString(templateSection, n + "Framename", toNative(s.templates[i].frameName));
            ini.writeString(templateSection, n + "Suffix", toNative(s.templates[i].suffix));
        }
        ini.save();
    } catch (const InOutError &) {
        throw InOutError("Unable to write to " + ini.path());
    }
}

QPoint SettingsStore::placeOnScreens(QPoint position, QSize size, const QList<QRect> &screens) {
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

} // namespace tagvane
