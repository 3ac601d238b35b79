#pragma once

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <vector>

namespace tagvane {

// The MP3 files of one folder, listed by the program itself so that a re-read
// is synchronous and gives the same order every time.
class FileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Lists the files of the folder whose names end in ".mp3", letter case
    // ignored, sorted by name; a folder that cannot be read lists nothing.
    // Names are kept as fromNativePath gives them and shown through
    // readableName (nativename.h), so every file is listed and reachable.
    void setFolder(const QString &folder);
    void reread() { setFolder(folder_); }
    const QString &folder() const { return folder_; }
    const QStringList &names() const { return names_; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QString folder_;
    QStringList names_;
};

// The selection list: rows of file name and folder path. "No." is always the
// row's position, so it is computed rather than stored.
class SelectionListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Native names as fromNativePath gives them; toNativePath gives the bytes back.
    struct Row {
        QString file;
        QString path; // ends with the folder separator
    };

    void append(const QStringList &files, const QString &path);
    void removeRowAt(int row); // 0-based
    void clear();
    void setFile(int row, const QString &file); // 0-based
    const Row &row(int row) const { return rows_.at(static_cast<size_t>(row)); }
    int count() const { return static_cast<int>(rows_.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<Row> rows_;
};

} // namespace tagvane
