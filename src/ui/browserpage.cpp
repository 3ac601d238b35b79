/*
 * Builds the file browser page at fixed positions and wires it to the main window. Choosing a
 * folder in the tree lists its MP3 files, and the buttons copy picked files into the selection
 * list or take rows out of it. The window's shared current item tracks the selection list. The
 * window reads and edits that list through 1-based accessors that map onto the model's 0-based
 * rows, and a right-aligned line beside the selection label shows the last batch's result.
 */
#include "ui/browserpage.h"

#include "ui/nativename.h"
#include "ui/pagebutton.h"
#include "ui/tagprog1.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTreeView>

#include <algorithm>

namespace tagvane {

// Controls are built before they are wired, and both happen before showFolder, which needs the
// models and the tree's selection model.
BrowserPage::BrowserPage(TForm1 &form, QWidget *parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("fileBrowserPage"));
    build();
    connectControls();
    // Start in the user's home folder.
    showFolder(QDir::homePath());
}

void BrowserPage::build() {
    QWidget *page = this;

    folderModel = new QFileSystemModel(this);
    folderModel->setObjectName(QStringLiteral("folderModel"));
    // Only folders and drives, hidden ones included, without "." and ".."; files never appear in
    // the tree.
    folderModel->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot | QDir::Hidden);
    folderModel->setReadOnly(true);
    // Rooted at the file-system root, so the tree can reach every folder.
    folderModel->setRootPath(QDir::rootPath());

    folderTree = new QTreeView(page);
    folderTree->setObjectName(QStringLiteral("folderTree"));
    folderTree->setGeometry(0, 0, 281, 228);
    folderTree->setModel(folderModel);
    // Only the name column stays visible; the model's other columns are hidden.
    for (int c = 1; c < folderModel->columnCount(); ++c)
        folderTree->hideColumn(c);
    folderTree->setHeaderHidden(true);
    folderTree->setSelectionMode(QAbstractItemView::SingleSelection);
    folderTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    folderTree->setUniformRowHeights(true);
    // The chosen folder stays highlighted when the tree loses the focus.
    QPalette pal = folderTree->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    folderTree->setPalette(pal);

    fileModel = new FileListModel(this);
    fileModel->setObjectName(QStringLiteral("fileModel"));
    fileList = new QListView(page);
    fileList->setObjectName(QStringLiteral("fileList"));
    fileList->setGeometry(288, 0, 289, 228);
    fileList->setModel(fileModel);
    // Several files can be picked at once for "Add to list".
    fileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fileList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fileList->setUniformItemSizes(true);

    addToListButton = makeButton(page, "addToListButton", QStringLiteral("Add to list"), {0, 236, 100, 25});
    removeFromListButton =
        makeButton(page, "removeFromListButton", QStringLiteral("Remove form list"), {108, 236, 120, 25});
    removeAllButton = makeButton(page, "removeAllButton", QStringLiteral("Remove all from list"), {236, 236, 140, 25});

    selectionLabel = new QLabel(QStringLiteral("Selection List:"), page);
    selectionLabel->setObjectName(QStringLiteral("selectionLabel"));
    selectionLabel->setGeometry(0, 268, 200, 16);

    selection = new SelectionListModel(this);
    selection->setObjectName(QStringLiteral("selection"));
    selectionList = new QTreeView(page);
    selectionList->setObjectName(QStringLiteral("selectionList"));
    selectionList->setGeometry(0, 286, 577, 176);
    selectionList->setModel(selection);
    selectionList->setRootIsDecorated(false);
    selectionList->setItemsExpandable(false);
    selectionList->setUniformRowHeights(true);
    selectionList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Only one whole row can be picked at a time; removeFromList and pickSelectionRow work on that
    // single row.
    selectionList->setSelectionMode(QAbstractItemView::SingleSelection);
    selectionList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    selectionList->setAllColumnsShowFocus(true);
    selectionList->header()->setSectionsClickable(false);
    selectionList->header()->setSectionsMovable(false);
    selectionList->header()->setStretchLastSection(false);
    selectionList->setColumnWidth(0, 30);
    selectionList->setColumnWidth(1, 320);
    selectionList->setColumnWidth(2, 200);
    // Registered only after setModel, because track reads the view's selection model.
    form_.current.track(selectionList);

    browserResultLabel = new QLabel(page);
    browserResultLabel->setObjectName(QStringLiteral("browserResultLabel"));
    browserResultLabel->setGeometry(208, 268, 369, 16);
    browserResultLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void BrowserPage::connectControls() {
    connect(folderTree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &now) {
        // The folder change runs through the window's runCommand; an invalid index empties the
        // file list.
        form_.runCommand([this, now] { fileModel->setFolder(now.isValid() ? folderModel->filePath(now) : QString()); });
    });
    // Each button's action is routed through the window's command wrapper.
    form_.command(addToListButton, [this] { addSelectedFiles(); });
    form_.command(removeFromListButton, [this] { removeFromList(); });
    form_.command(removeAllButton, [this] { removeAllFromList(); });

    // The tree reads folders in the background; once the chosen folder's
    // parent is read, its row has its final place and is brought into view.
    // Rows keep arriving and being sorted after that, on a real desktop well
    // after the window is up, so the tree keeps the chosen folder in view
    // until the user scrolls it.
    const auto keepInView = [this] {
        const QModelIndex now = folderTree->currentIndex();
        if (followFolder_ && now.isValid())
            folderTree->scrollTo(now, QAbstractItemView::PositionAtCenter);
    };
    // directoryLoaded scrolls at once. Layout and row changes are queued, so the scroll runs after
    // the view has taken in the model's change.
    connect(folderModel, &QFileSystemModel::directoryLoaded, this, keepInView);
    connect(folderModel, &QFileSystemModel::layoutChanged, this, keepInView, Qt::QueuedConnection);
    connect(folderModel, &QFileSystemModel::rowsInserted, this, keepInView, Qt::QueuedConnection);
    // Any scroll bar action by the user, such as a drag or a click on the bar, stops the
    // following.
    connect(folderTree->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { followFolder_ = false; });
}

void BrowserPage::showFolder(const QString &folder) {
    const QModelIndex index = folderModel->index(folder);
    // A path the folder model cannot find leaves the tree and the file list as they are.
    if (!index.isValid())
        return;
    // Every ancestor is expanded so the folder's row can be shown and scrolled to.
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        folderTree->expand(p);
    folderTree->setCurrentIndex(index);
    followFolder_ = true;
    folderTree->scrollTo(index, QAbstractItemView::PositionAtCenter);
    // The tree reports a change only for a different index; show the folder in any case.
    if (fileModel->folder() != folderModel->filePath(index))
        fileModel->setFolder(folderModel->filePath(index));
}

QString BrowserPage::fileListFolder() const {
    return fileModel->folder();
}

void BrowserPage::rereadFileList() {
    // Re-reading replaces the items; the user's picks in the list are kept by name.
    QSet<QString> picked;
    // Names are remembered because the rows' indexes are gone after the reset.
    for (const QModelIndex &i : fileList->selectionModel()->selectedRows())
        picked.insert(fileModel->names().at(i.row()));
    fileModel->reread();
    if (picked.isEmpty())
        return;
    QItemSelection keep;
    const QStringList &names = fileModel->names();
    // One range per run of picked rows: a selection of thousands of single rows is slow.
    for (int r = 0; r < names.size(); ++r) {
        if (!picked.contains(names.at(r)))
            continue;
        const int first = r;
        while (r + 1 < names.size() && picked.contains(names.at(r + 1)))
            ++r;
        // For example, picks at rows 2, 3, 4 and 7 become two ranges, 2 to 4 and 7 to 7.
        keep.select(fileModel->index(first), fileModel->index(r));
    }
    // Select adds to a selection that the reset has already emptied.
    fileList->selectionModel()->select(keep, QItemSelectionModel::Select);
}

void BrowserPage::addSelectedFiles() {
    // selectedRows gives one index per picked row, in column 0.
    QModelIndexList picked = fileList->selectionModel()->selectedRows();
    if (picked.isEmpty())
        return;
    // Rows are added in the order the files stand in the list, not the order they were picked.
    std::sort(picked.begin(), picked.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QStringList files;
    files.reserve(picked.size());
    for (const QModelIndex &i : picked)
        files << fileModel->names().at(i.row());
    // Every added row gets the same path, made by makerealpath from the folder the list shows.
    selection->append(files, makerealpath(fileModel->folder()));
}

void BrowserPage::removeFromList() {
    // Needs a picked row and needs the current item to be in this list; if the current item is
    // elsewhere its position is 0 and nothing is removed.
    if (!selectionHasSelectedRow())
        return;
    const int n = currentSelectionRow();
    if (n == 0)
        return;
    // Converts the 1-based position to the model's 0-based row.
    removeSelectionRow(n - 1);
}

void BrowserPage::removeSelectionRow(int row) {
    // The view would move its highlight to the next row and so select it; a removed
    // row leaves no selection and no current item behind.
    QItemSelectionModel *sel = selectionList->selectionModel();
    // For example, removing the picked row 2 of 5 clears the selection instead of letting row 3
    // become picked.
    if (sel->isRowSelected(row, QModelIndex()))
        sel->clear();
    else if (sel->currentIndex().row() == row)
        sel->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    selection->removeRowAt(row);
}

void BrowserPage::removeAllFromList() {
    selection->clear();
    // Also forgets the window's shared current item, whichever tracked list it belongs to.
    form_.current.clear();
}

int BrowserPage::selectionCount() const {
    return selection->count();
}

QString BrowserPage::selectionFile(int n) const {
    // Position n is 1-based. row() uses at(), so a position outside 1..count throws
    // std::out_of_range.
    return selection->row(n - 1).file;
}

QString BrowserPage::selectionPath(int n) const {
    return selection->row(n - 1).path;
}

QString BrowserPage::selectionFullPath(int n) const {
    const auto &r = selection->row(n - 1);
    // The path already ends with the folder separator, so the two parts join directly.
    return r.path + r.file;
}

void BrowserPage::setSelectionFile(int n, const QString &file) {
    selection->setFile(n - 1, file);
}

bool BrowserPage::selectionHasSelectedRow() const {
    return selectionList->selectionModel()->hasSelection();
}

int BrowserPage::currentSelectionRow() const {
    // 0 unless the shared current item is a row of this list.
    return form_.current.positionIn(selectionList);
}

void BrowserPage::removeCurrentSelectionRow() {
    const int n = currentSelectionRow();
    // Does nothing when the current item is in another list or has gone.
    if (n > 0)
        removeSelectionRow(n - 1);
}

void BrowserPage::pickSelectionRow(int n) {
    // Makes row n current and the only picked row, with the whole row selected; a resulting change
    // in the pick also moves the shared current item there.
    selectionList->selectionModel()->setCurrentIndex(selection->index(n - 1, 0),
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void BrowserPage::showBatchResult(const QString &text) {
    browserResultLabel->setText(text);
}

void BrowserPage::clearBatchResult() {
    browserResultLabel->clear();
}

} // namespace tagvane
