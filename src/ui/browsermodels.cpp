/*
 * Two item models for the browser page. One is the list of MP3 names in one folder, rebuilt whole
 * on each setFolder. The other is the selection table of file and folder rows, which grows by
 * appends and shrinks by single-row removal or clear. Both keep the names as fromNativePath gives
 * them and pass them through readableName only for display, so each stored name still gives back
 * its native bytes.
 */
#include "ui/browsermodels.h"

#include "platform/File.h"
#include "ui/nativename.h"

#include <QSize>

#include <algorithm>

namespace tagvane {

// ---- FileListModel

void FileListModel::setFolder(const QString &folder) {
    // Stays empty for an empty folder path, so the model then lists nothing.
    QStringList names;
    if (!folder.isEmpty()) {
        // Listed by the program itself, so that a name which is not valid
        // UTF-8 is listed too (Qt leaves such names out) and keeps its bytes.
        std::vector<FolderEntry> entries;
        // An InOutError from listing leaves the entries empty, so a folder that cannot be read
        // lists no files.
        try {
            entries = listFolder(toNativePath(folder));
        } catch (const InOutError &) {
        }
        for (const FolderEntry &e : entries) {
            // Folders, and names shorter than four bytes that cannot end in ".mp3", are skipped.
            if (e.folder || e.name.size() < 4)
                continue;
            std::string ending = e.name.substr(e.name.size() - 4);
            // Lowercases ASCII letters only, by adding 32, so "SONG.MP3" matches while other bytes
            // stay as they are.
            for (char &c : ending)
                c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            if (ending == ".mp3")
                names << fromNativePath(e.name);
        }
        // By name, letter case ignored; exact order breaks ties so the listing is stable.
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            const int c = QString::compare(a, b, Qt::CaseInsensitive);
            // For example, "a.mp3" and "A.mp3" are equal when case is ignored; the case-sensitive
            // compare then puts "A.mp3" first, since 'A' sorts before 'a'.
            return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
        });
    }
    // The whole list is replaced between begin and end of a reset, so attached views drop their
    // old items and selection.
    beginResetModel();
    folder_ = folder;
    names_ = std::move(names);
    endResetModel();
}

int FileListModel::rowCount(const QModelIndex &parent) const {
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant FileListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= names_.size())
        return {};
    if (role == Qt::DisplayRole)
        return readableName(names_.at(index.row()));
    // A fixed row height of 18 with no width preference.
    if (role == Qt::SizeHintRole)
        return QSize(0, 18);
    return {};
}

// ---- SelectionListModel

void SelectionListModel::append(const QStringList &files, const QString &path) {
    if (files.isEmpty())
        return;
    // New rows go after the last; for example, three files added to a list of 5 are announced as
    // rows 5 to 7.
    const int first = count();
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(files.size()) - 1);
    rows_.reserve(rows_.size() + static_cast<size_t>(files.size()));
    for (const QString &f : files)
        rows_.push_back({f, path});
    endInsertRows();
}

void SelectionListModel::removeRowAt(int row) {
    if (row < 0 || row >= count())
        return;
    // Out-of-range rows have been ignored above, so begin and end always name a real row.
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
    // Every later row's "No." moved down by one.
    if (row < count())
        Q_EMIT dataChanged(index(row, 0), index(count() - 1, 0));
}

void SelectionListModel::clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void SelectionListModel::setFile(int row, const QString &file) {
    if (row < 0 || row >= count())
        return;
    rows_[static_cast<size_t>(row)].file = file;
    // Only the File column of that row changes; No. and Path stay as they were.
    Q_EMIT dataChanged(index(row, 1), index(row, 1));
}

int SelectionListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : count();
}

int SelectionListModel::columnCount(const QModelIndex &parent) const {
    // Three columns: No., File and Path.
    return parent.isValid() ? 0 : 3;
}

QVariant SelectionListModel::data(const QModelIndex &index, int role) const {
    // Only display text is given; any other role gets an empty value.
    if (!index.isValid() || index.row() >= count() || role != Qt::DisplayRole)
        return {};
    const Row &r = rows_[static_cast<size_t>(index.row())];
    switch (index.column()) {
    case 0:
        // No. is the 1-based position, so row 0 shows "1".
        return QString::number(index.row() + 1);
    case 1:
        return readableName(r.file);
    case 2:
        return readableName(r.path);
    default:
        return {};
    }
}

QVariant SelectionListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only the horizontal header has text; rows have no header labels.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0:
        return QStringLiteral("No.");
    case 1:
        return QStringLiteral("File");
    case 2:
        return QStringLiteral("Path");
    default:
        return {};
    }
}

} // namespace tagvane
