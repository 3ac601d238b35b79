#include "ui/picturefolder.h"

#include "id3v2/Idtag24.h"
#include "platform/File.h"
#include "platform/InOutError.h"
#include "ui/nativename.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <vector>

namespace tagvane {

PictureFolder::PictureFolder(const QString &programFolder, const QString &runFolder)
    : sharedFolder_(makerealpath(makerealpath(programFolder) + QStringLiteral("Temp"))), runFolder_(runFolder) {}

void PictureFolder::rememberExtracted(const ID3v24 &tag) {
    for (int i = 1; i <= tag.PictureList.Count; ++i)
        rememberExtracted(fromNativePath(tag.PictureList.PictureFile[i]));
}

void PictureFolder::rememberExtracted(const QString &path) {
    if (!path.isEmpty() && !extracted_.contains(path))
        extracted_ << path;
}

void PictureFolder::clean() {
    // The shared folder; this run's own folder goes whole when the run ends.
    const QDir folder(sharedFolder_);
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
            removeFile(toNativePath(f.absoluteFilePath()));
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
    for (const QString &path : std::as_const(extracted_)) {
        const QFileInfo f(path);
        if (f.isFile() && !f.isSymLink() && inPictureFolder(f))
            tryRemove(f);
    }
}

} // namespace tagvane
