// The file browser page: the file list, the selection list and the current item.

#include "mainwindow_fixture.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace tagvane::testing {
namespace {

using BrowserTest = MainWindowTest;

TEST_F(BrowserTest, FileListShowsMp3FilesOfTheFolderByNameWhateverTheirCase) {
    makeFiles({QStringLiteral("b.mp3"), QStringLiteral("A.MP3"), QStringLiteral("c.Mp3"), QStringLiteral("d.txt"),
               QStringLiteral("e.mp3.bak"), QStringLiteral("a.mp3")});
    QDir(musicDir.path()).mkdir(QStringLiteral("folder.mp3")); // folders are not files
    form->showFolder(musicDir.path());
    EXPECT_EQ(form->fileListFolder(), musicDir.path());
    EXPECT_EQ(fileListNames(), (QStringList{QStringLiteral("A.MP3"), QStringLiteral("a.mp3"), QStringLiteral("b.mp3"),
                                            QStringLiteral("c.Mp3")}));
    // Extended selection lets the user pick several files at once with ctrl- and shift-clicks,
    // which the add button then takes together.
    EXPECT_EQ(find<QListView>("fileList")->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(find<QListView>("fileList")->sizeHintForRow(0), 18);

    // A re-read shows files as they are now, and keeps what the user picked.
    pickFiles({2});
    makeFiles({QStringLiteral("0.mp3")});
    QFile::remove(QDir(musicDir.path()).filePath(QStringLiteral("c.Mp3")));
    form->rereadFileList();
    EXPECT_EQ(fileListNames(), (QStringList{QStringLiteral("0.mp3"), QStringLiteral("A.MP3"), QStringLiteral("a.mp3"),
                                            QStringLiteral("b.mp3")}));
    const QModelIndexList picked = find<QListView>("fileList")->selectionModel()->selectedRows();
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.first().data().toString(), QStringLiteral("b.mp3"));
}

// Making the tree's current index point at a folder is enough to show that folder, so no
// showFolder call is needed here.
TEST_F(BrowserTest, FolderTreeSelectionShowsThatFolderInTheFileList) {
    QDir(musicDir.path()).mkdir(QStringLiteral("sub"));
    const QString sub = QDir(musicDir.path()).filePath(QStringLiteral("sub"));
    makeFiles({QStringLiteral("one.mp3")}, sub);
    const QModelIndex index = find<QFileSystemModel>("folderModel")->index(sub);
    // The model returns an invalid index for a path it cannot place, and setting that as current
    // would not show the folder, so the test stops here.
    ASSERT_TRUE(index.isValid());
    find<QTreeView>("folderTree")->setCurrentIndex(index);
    EXPECT_EQ(form->fileListFolder(), sub);
    EXPECT_EQ(fileListNames(), QStringList{QStringLiteral("one.mp3")});
    // The tree holds folders only.
    EXPECT_FALSE(find<QFileSystemModel>("folderModel")->filter().testFlag(QDir::Files));
}

// Rows are appended in file list order, not pick order. The second call picks rows 4, 0 and 2 but
// adds a.mp3, c.mp3 and e.mp3, numbered 3 to 5 after the first two.
TEST_F(BrowserTest, AddedRowsFollowTheFileListOrderAndNumberOnFromTheEnd) {
    makeFiles({QStringLiteral("a.mp3"), QStringLiteral("b.mp3"), QStringLiteral("c.mp3"), QStringLiteral("d.mp3"),
               QStringLiteral("e.mp3")});
    form->showFolder(musicDir.path());
    addFiles({0, 1});
    addFiles({4, 0, 2}); // picked in another order than they stand
    EXPECT_EQ(selectionColumn(0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                               QStringLiteral("4"), QStringLiteral("5")}));
    EXPECT_EQ(selectionColumn(1),
              (QStringList{QStringLiteral("a.mp3"), QStringLiteral("b.mp3"), QStringLiteral("a.mp3"),
                           QStringLiteral("c.mp3"), QStringLiteral("e.mp3")}));
    // The path column holds the folder with a trailing slash, so the full path is that column plus
    // the file name.
    const QString path = musicDir.path() + QLatin1Char('/');
    EXPECT_EQ(selectionColumn(2), QStringList(5, path));
    // selectionFullPath counts from 1: row 4 is the second a.mp3's neighbour c.mp3, the fourth row
    // shown above.
    EXPECT_EQ(form->selectionFullPath(4), path + QStringLiteral("c.mp3"));
    // The file list keeps its picks; the new rows are not selected and the current item stays none.
    EXPECT_EQ(find<QListView>("fileList")->selectionModel()->selectedRows().size(), 3);
    EXPECT_FALSE(form->selectionHasSelectedRow());
    EXPECT_EQ(form->current.list(), nullptr);

    // Nothing picked: nothing added.
    find<QListView>("fileList")->selectionModel()->clearSelection();
    // With no pick, the add button leaves all five rows as they are.
    clickNamed("addToListButton");
    EXPECT_EQ(form->selectionCount(), 5);
}

// Adding is not checked for duplicates, so one file can fill two rows that share a full path.
TEST_F(BrowserTest, SameFileTwiceGivesTwoRows) {
    makeFiles({QStringLiteral("song.mp3")});
    form->showFolder(musicDir.path());
    addFiles({0});
    addFiles({0});
    EXPECT_EQ(selectionColumn(0), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(form->selectionFullPath(1), form->selectionFullPath(2));
}

// makerealpath adds a slash only when the path lacks one at the end, so the root stays a single
// slash and "/music/" is left as it is.
TEST_F(BrowserTest, PathOfTheRootFolderIsTakenAsItIs) {
    EXPECT_EQ(makerealpath(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(makerealpath(QStringLiteral("/music")), QStringLiteral("/music/"));
    EXPECT_EQ(makerealpath(QStringLiteral("/music/")), QStringLiteral("/music/"));
}

// clickRow takes a view row counted from 0, while currentSelectionRow counts from 1 and uses 0 for
// no current item, so clicking view row 1 gives 2.
TEST_F(BrowserTest, RemovingTheCurrentRowRenumbersTheRest) {
    makeFiles({QStringLiteral("a.mp3"), QStringLiteral("b.mp3"), QStringLiteral("c.mp3"), QStringLiteral("d.mp3")});
    form->showFolder(musicDir.path());
    addFiles({0, 1, 2, 3});
    clickRow(find<QTreeView>("selectionList"), 1);
    EXPECT_EQ(form->currentSelectionRow(), 2);
    clickNamed("removeFromListButton");
    EXPECT_EQ(selectionColumn(0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(selectionColumn(1),
              (QStringList{QStringLiteral("a.mp3"), QStringLiteral("c.mp3"), QStringLiteral("d.mp3")}));
    // The removed row was the current item; now there is none, so another removal does nothing.
    EXPECT_EQ(form->currentSelectionRow(), 0);
    // View row 2 is d.mp3, third after the removal, so the current row becomes 3.
    clickRow(find<QTreeView>("selectionList"), 2);
    find<QTreeView>("selectionList")->selectionModel()->clearSelection(); // deselecting sets the item too
    EXPECT_EQ(form->currentSelectionRow(), 3);
    // Removal needs a highlighted row as well as a current item; here the current item is set but
    // nothing is highlighted.
    clickNamed("removeFromListButton"); // no selected row: nothing happens
    EXPECT_EQ(form->selectionCount(), 3);
}

// After removing everything, the next added row is numbered 1 again; picking file list row 1 adds
// b.mp3 alone.
TEST_F(BrowserTest, RemoveAllEmptiesTheListAndNumberingStartsAgain) {
    makeFiles({QStringLiteral("a.mp3"), QStringLiteral("b.mp3")});
    form->showFolder(musicDir.path());
    addFiles({0, 1});
    clickRow(find<QTreeView>("selectionList"), 0);
    clickNamed("removeAllButton");
    EXPECT_EQ(form->selectionCount(), 0);
    EXPECT_EQ(form->current.list(), nullptr);
    // Neither button fails on an empty list; the count stays 0.
    clickNamed("removeFromListButton"); // right after: nothing
    clickNamed("removeAllButton");      // on an empty list: nothing
    EXPECT_EQ(form->selectionCount(), 0);
    addFiles({1});
    EXPECT_EQ(selectionColumn(0), QStringList{QStringLiteral("1")});
    EXPECT_EQ(selectionColumn(1), QStringList{QStringLiteral("b.mp3")});
}

// Coming back from the editor resets the current item to row 1, counted from 1, while the
// highlight stays on view row 2.
TEST_F(BrowserTest, BackOnTheMp3FileTabTheFirstRowIsCurrentWhateverIsHighlighted) {
    makeFiles({QStringLiteral("a.mp3"), QStringLiteral("b.mp3"), QStringLiteral("c.mp3")});
    form->showFolder(musicDir.path());
    addFiles({0, 1, 2});
    clickRow(find<QTreeView>("selectionList"), 2);
    clickTab(QStringLiteral("IdTag v. 2.4"));
    ASSERT_EQ(find<QStackedWidget>("pageArea")->currentWidget(), find("editorPage"));
    clickTab(QStringLiteral("Mp3 File"));
    EXPECT_EQ(find<QStackedWidget>("pageArea")->currentWidget(), find("fileBrowserPage"));
    EXPECT_EQ(form->currentSelectionRow(), 1);
    EXPECT_EQ(find<QTreeView>("selectionList")->selectionModel()->selectedRows().first().row(), 2);
    // "Remove form list" then removes row 1, not the highlighted row.
    clickNamed("removeFromListButton");
    EXPECT_EQ(selectionColumn(1), (QStringList{QStringLiteral("b.mp3"), QStringLiteral("c.mp3")}));
}

// The list shows numbered rows that the user cannot edit or sort by clicking a header, with one
// row picked at a time.
TEST_F(BrowserTest, SelectionListIsReadOnlySingleRowWithFixedColumns) {
    QTreeView *list = find<QTreeView>("selectionList");
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(list->header()->sectionsClickable());
    const std::pair<const char *, int> columns[] = {{"No.", 30}, {"File", 320}, {"Path", 200}};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(find<SelectionListModel>("selection")->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QString::fromLatin1(columns[c].first));
        EXPECT_EQ(list->columnWidth(c), columns[c].second);
    }
}

// One current item for all row lists: a row of an entry list takes it from the
// selection list, and refilling that list leaves none.
TEST_F(BrowserTest, CurrentItemIsSharedByAllRowListsAndDropsWithItsList) {
    // Two rows with view row 1 clicked make b.mp3 the current item, numbered 2.
    makeFiles({QStringLiteral("a.mp3"), QStringLiteral("b.mp3")});
    form->showFolder(musicDir.path());
    addFiles({0, 1});
    clickRow(find<QTreeView>("selectionList"), 1);
    EXPECT_EQ(form->currentSelectionRow(), 2);

    // Rows are put straight into the comments list of the editor page, without opening a file.
    QTreeWidget *comments = find<QTreeWidget>("ListView4");
    for (int i = 1; i <= 2; ++i)
        new QTreeWidgetItem(comments, {QString::number(i), QStringLiteral("d"), QString(), QStringLiteral("t")});
    // Picking the second comments row moves the current item there: its position counts from 1,
    // and the selection list loses its current row but keeps its highlight.
    comments->setCurrentItem(comments->topLevelItem(1));
    EXPECT_EQ(form->current.positionIn(comments), 2);
    EXPECT_EQ(form->currentSelectionRow(), 0);
    EXPECT_TRUE(form->selectionHasSelectedRow()); // its highlight stays
    // Clearing the list that holds the current item leaves no current item anywhere.
    comments->clear();
    EXPECT_EQ(form->current.positionIn(comments), 0);
    EXPECT_EQ(form->current.list(), nullptr);
}

} // namespace
} // namespace tagvane::testing
