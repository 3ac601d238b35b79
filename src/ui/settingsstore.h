#pragma once

// The settings file "tagvane.ini": where it and the program's folders are,
// and what one run leaves there for the next.

#include "ui/renamerpage.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace tagvane {

// What a run reads at its start and writes at its end. Loaded, every value is
// set (from the file or its default); saved, a folder left unset is not written.
struct Settings {
    QPoint position;
    std::optional<QString> imageSaveDir;   // the picture export dialog's folder
    std::optional<QString> openPictureDir; // the picture dialog's file dialog's folder
    std::optional<QString> openTextDir;    // the entry dialog's import dialog's folder
    std::optional<QString> lastFolder;     // the browser's folder; empty when none was kept
    std::vector<TurboRenamerPage::Template> templates;
};

class SettingsStore {
public:
    // programFolder holds "Export Images", the export dialog's first folder.
    explicit SettingsStore(QString programFolder) : programFolder_(std::move(programFolder)) {}

    // Where the program keeps its files: the executable's folder when it may
    // write there (a build or a portable copy) and it is not the folder the
    // program is installed into, else the user's XDG folders
    // ("tagvane/tagvane.ini" under the config home, "tagvane/Temp" and
    // "tagvane/Export Images" under the data home). Missing folders are made.
    struct ProgramPlaces {
        QString programFolder; // holds "Temp" and "Export Images"
        QString settingsFile;  // full name of "tagvane.ini"
    };
    static ProgramPlaces findProgramPlaces(const QString &executableFolder);

    // The settings file; "tagvane.ini" in the program folder unless set.
    QString file() const;
    void setFile(const QString &path) { file_ = path; }

    // Reads the file once, whole. A missing or unreadable file, or a key
    // missing or out of range, gives the default.
    Settings load() const;
    // Changes the keys of the file as it is now, so keys another run wrote
    // meanwhile stay, and writes it in one piece. Throws InOutError "Unable to
    // write to" the file's name when it cannot be written.
    void save(const Settings &settings) const;

    // A stored window position moved onto the primary screen (the first of
    // `screens`) when the window's title strip would lie off every screen (a
    // screen unplugged since, or a damaged settings file).
    static QPoint placeOnScreens(QPoint position, QSize size, const QList<QRect> &screens);

private:
    QString programFolder_;
    QString file_;
};

} // namespace tagvane
