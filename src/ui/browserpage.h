#pragma once

#include "ui/browsermodels.h"

#include <QString>
#include <QWidget>

class QFileSystemModel;
class QLabel;
class QListView;
class QPushButton;
class QTreeView;

namespace tagvane {

class TForm1;

// The file browser page: the folder tree, the MP3 files of the chosen folder,
// and the selection list that every command of the window works on.
class BrowserPage : public QWidget {
    Q_OBJECT
public:
    BrowserPage(TForm1 &form, QWidget *parent);

    // ---- The selection list (positions are 1-based)
    int selectionCount() const;
    QString selectionFile(int n) const;
    QString selectionPath(int n) const;
    QString selectionFullPath(int n) const; // Path followed by File
    void setSelectionFile(int n, const QString &file);
    bool selectionHasSelectedRow() const;
    // Position of the current item when it is a selection-list row, else 0.
    int currentSelectionRow() const;
    void removeCurrentSelectionRow();
    // Makes row n the picked and current row, as a click on it would.
    void pickSelectionRow(int n);

    // ---- The folder and its files
    void rereadFileList();
    // Selects the folder in the tree, which makes the file list show it.
    void showFolder(const QString &folder);
    QString fileListFolder() const;

    // The line saying what the last batch did; it stays until the page is left.
    void showBatchResult(const QString &text);
    void clearBatchResult();

    QTreeView *folderTree;
    QFileSystemModel *folderModel;
    QListView *fileList;
    FileListModel *fileModel;
    QPushButton *addToListButton;
    QPushButton *removeFromListButton;
    QPushButton *removeAllButton;
    QLabel *selectionLabel;
    QTreeView *selectionList;
    SelectionListModel *selection;
    QLabel *browserResultLabel;

private:
    void build();
    void connectControls();
    void addSelectedFiles();
    void removeFromList();
    void removeAllFromList();
    void removeSelectionRow(int row);

    TForm1 &form_;
    // True from showFolder until the user scrolls the folder tree.
    bool followFolder_ = false;
};

} // namespace tagvane
