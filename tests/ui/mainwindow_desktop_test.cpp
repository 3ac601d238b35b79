// The window as a desktop program: files and folders given on the command line
// or dropped onto it, the keyboard shortcuts and the tab order, the open file's
// name on the editor page and the result of a batch left in view.

#include "files_fixture.h"

#include "platform/File.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>

namespace tagvane::testing {
namespace {

// The fixture makes the window active before each test, because the key clicks below go to
// QApplication::focusWidget() and fall back to the form only when no widget has focus.
class DesktopTest : public FilesTest {
public:
    void SetUp() override {
        FilesTest::SetUp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Full paths of every selection row in order, read by number from 1 up to and including the
    // count.
    QStringList rows() const {
        QStringList out;
        for (int n = 1; n <= form->selectionCount(); ++n)
            out << form->selectionFullPath(n);
        return out;
    }

    // Only the platform calls recorded as "message" are returned, so each check sees the dialogs
    // shown and not other platform work.
    std::vector<ScriptedPlatform::Call> messages() const { return platform.callsOf(QStringLiteral("message")); }

    // Drops the URLs where the user lets go of them: on the selection list.
    bool drop(const QList<QUrl> &urls) const {
        // The mime data lives on the stack; that is enough because both events are sent and
        // handled before the function returns.
        QMimeData data;
        data.setUrls(urls);
        QWidget *target = find<QTreeView>("selectionList")->viewport();
        const QPoint at = target->rect().center();
        // A widget that refuses the enter event never gets the drop in a real drag, so the drop is
        // only sent once the enter event is accepted.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    }

    // Opens a row in the editor: it clicks view row `row`, counted from 0, then switches to the
    // "IdTag v. 2.4" tab.
    void openRow(int row) const {
        clickRow(find<QTreeView>("selectionList"), row);
        clickTab(QStringLiteral("IdTag v. 2.4"));
        ASSERT_EQ(find<QStackedWidget>("pageArea")->currentWidget(), find("editorPage"));
    }

    // The names Tab visits from the first left tab until it comes back to it.
    std::string tabChain() const {
        // The walk starts at the Mp3 File tab. The bound of 100 steps ends the walk even when Tab
        // never comes back to the start, and a null focus widget ends it early.
        find<QPushButton>("tabMp3File")->setFocus(Qt::TabFocusReason);
        QStringList names;
        for (int i = 0; i < 100; ++i) {
            QWidget *w = QApplication::focusWidget();
            if (w == nullptr)
                break;
            // An editable combo box hands the focus to its line edit.
            if (qobject_cast<QComboBox *>(w->parentWidget()) != nullptr)
                w = w->parentWidget();
            // At step 0 the start widget is the current one, so a return to it is only counted
            // from step 1 on.
            if (i > 0 && w == find<QPushButton>("tabMp3File"))
                break;
            names << w->objectName();
            QTest::keyClick(w, Qt::Key_Tab);
        }
        return names.join(QLatin1Char(' ')).toStdString();
    }
};

// Joins the names with single spaces, the same way tabChain joins the object names, so the two
// strings can be compared directly; {"a", "b"} gives "a b".
std::string names(std::initializer_list<const char *> list) {
    std::string out;
    for (const char *n : list)
        out += (out.empty() ? "" : " ") + std::string(n);
    return out;
}

} // namespace

// Besides one MP3 file, the paths given are a missing file, a folder, a text file and an empty
// folder. earlier.mp3 goes in through the model first, so the added rows start at row 2.
TEST_F(DesktopTest, GivenFilesAndFoldersJoinTheSelectionList) {
    makeFiles({QStringLiteral("b.mp3"), QStringLiteral("notes.txt")});
    QDir().mkpath(music(QStringLiteral("album")));
    makeFiles({QStringLiteral("Two.MP3"), QStringLiteral("one.mp3"), QStringLiteral("cover.jpg")},
              music(QStringLiteral("album")));
    QDir().mkpath(music(QStringLiteral("empty")));
    find<SelectionListModel>("selection")->append({QStringLiteral("earlier.mp3")}, musicDir.path() + QLatin1Char('/'));

    // album gives one.mp3 before Two.MP3 because sorting ignores case; cover.jpg is not among the
    // rows.
    form->openGivenPaths({music(QStringLiteral("b.mp3")), music(QStringLiteral("missing.mp3")),
                          music(QStringLiteral("album")), music(QStringLiteral("notes.txt")),
                          music(QStringLiteral("empty"))});

    // A folder gives its MP3 files sorted by name, letter case ignored.
    EXPECT_EQ(rows(), (QStringList{music(QStringLiteral("earlier.mp3")), music(QStringLiteral("b.mp3")),
                                   music(QStringLiteral("album/one.mp3")), music(QStringLiteral("album/Two.MP3"))}));
    // The first one added is the current item and the highlighted row.
    EXPECT_EQ(form->currentSelectionRow(), 2);
    // isRowSelected counts view rows from 0, so view row 1 is the same row as current row 2,
    // b.mp3.
    EXPECT_TRUE(find<QTreeView>("selectionList")->selectionModel()->isRowSelected(1, QModelIndex()));

    // One message names each path left out.
    const auto m = messages();
    // All left-out paths are gathered into one message titled "Error", each path followed by its
    // reason; the empty folder is named too.
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].message.title, QStringLiteral("Error"));
    const QString text = m[0].message.text;
    EXPECT_TRUE(text.contains(music(QStringLiteral("missing.mp3")) + QStringLiteral(": no such file or folder")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(music(QStringLiteral("notes.txt")) + QStringLiteral(": not an MP3 file")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(music(QStringLiteral("empty")))) << text.toStdString();
    // A path that was added is not named in the message.
    EXPECT_FALSE(text.contains(QStringLiteral("b.mp3"))) << text.toStdString();

    // The editor opens the current item.
    clickTab(QStringLiteral("IdTag v. 2.4"));
    EXPECT_EQ(form->currentFile(), music(QStringLiteral("b.mp3")));
}

// The working folder is set to the music folder so the relative names resolve there, and it is put
// back afterwards for later tests.
TEST_F(DesktopTest, AGivenFileThatCannotBeReadIsNamedAndTheOthersAreAdded) {
    makeFiles({QStringLiteral("a.mp3"), QStringLiteral("b.mp3")});
    // Relative names are taken from the working folder, as a shell passes them.
    const QString before = QDir::currentPath();
    QDir::setCurrent(musicDir.path());
    // failOperation(1) is reset with 0 right after the call, so later file access in the test
    // works as usual.
    faults::failOperation(1); // opening the first file fails
    form->openGivenPaths({QStringLiteral("a.mp3"), QStringLiteral("b.mp3")});
    faults::failOperation(0);
    QDir::setCurrent(before);

    // Only b.mp3 is added; being the first added, it is current row 1, and a.mp3 is named as
    // unreadable.
    EXPECT_EQ(rows(), QStringList{music(QStringLiteral("b.mp3"))});
    EXPECT_EQ(form->currentSelectionRow(), 1);
    const auto m = messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_TRUE(m[0].message.text.contains(music(QStringLiteral("a.mp3")) + QStringLiteral(": cannot be read")))
        << m[0].message.text.toStdString();
}

// The dropped folder gives b.mp3 and c.mp3 in name order, then a.mp3 follows in drop order; the
// first added row becomes current and nothing is reported.
TEST_F(DesktopTest, DroppedFilesAndFoldersJoinTheSelectionList) {
    makeFiles({QStringLiteral("a.mp3")});
    QDir().mkpath(music(QStringLiteral("more")));
    makeFiles({QStringLiteral("c.mp3"), QStringLiteral("b.mp3")}, music(QStringLiteral("more")));

    ASSERT_TRUE(drop(
        {QUrl::fromLocalFile(music(QStringLiteral("more"))), QUrl::fromLocalFile(music(QStringLiteral("a.mp3")))}));
    EXPECT_EQ(rows(), (QStringList{music(QStringLiteral("more/b.mp3")), music(QStringLiteral("more/c.mp3")),
                                   music(QStringLiteral("a.mp3"))}));
    EXPECT_EQ(form->currentSelectionRow(), 1);
    EXPECT_TRUE(messages().empty());

    // An address that is not a local file is named, nothing is added.
    ASSERT_TRUE(drop({QUrl(QStringLiteral("https://example.org/song.mp3"))}));
    EXPECT_EQ(form->selectionCount(), 3);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].message.text.contains(QStringLiteral("https://example.org/song.mp3")));

    // Plain text is not taken.
    QMimeData text;
    text.setText(QStringLiteral("a.mp3"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(find<QTreeView>("selectionList")->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(DesktopTest, ShortcutsRunTheirCommands) {
    makeSong(QStringLiteral("a.mp3"), {"A", "Song A"});
    makeSong(QStringLiteral("b.mp3"), {"B", "Song B"});
    makeSong(QStringLiteral("c.mp3"), {"C", "Song C"});
    select({0, 1, 2});
    // Each key press first clears the recorded platform calls, so messages() afterwards sees only
    // the dialogs that key caused.
    const auto key = [&](QKeyCombination k) {
        platform.calls.clear();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), k.key(),
                        k.keyboardModifiers());
    };
    // True only when exactly one message was shown and its text matches in full.
    const auto askedWith = [&](const char *text) {
        const auto m = messages();
        return m.size() == 1 && m[0].message.text == QString::fromLatin1(text);
    };

    // Browser page: Insert adds the file list's picks, Delete removes the current row.
    pickFiles({1});
    // Insert adds the pick, file list row 1, as the fourth row; clicking view row 3 then makes it
    // current, and Delete removes it.
    key(Qt::Key_Insert);
    EXPECT_EQ(form->selectionCount(), 4);
    EXPECT_EQ(form->selectionFile(4), QStringLiteral("b.mp3"));
    clickRow(find<QTreeView>("selectionList"), 3);
    key(Qt::Key_Delete);
    EXPECT_EQ(form->selectionCount(), 3);

    // Kill Tag and Delete File ask first; No leaves the file.
    clickRow(find<QTreeView>("selectionList"), 0);
    // Both keys show a question; the check on a.mp3 shows the file is still on disk after the
    // answers given.
    key(Qt::CTRL | Qt::Key_K);
    EXPECT_TRUE(askedWith("Do you realy want to kill tag from selected file?"));
    key(Qt::SHIFT | Qt::Key_Delete);
    EXPECT_TRUE(askedWith("Do you realy want to delete this file from your hard disk?"));
    EXPECT_TRUE(QFile::exists(music(QStringLiteral("a.mp3"))));

    // The editor's keys do nothing while browsing.
    key(Qt::CTRL | Qt::Key_S);
    EXPECT_EQ(find<QStackedWidget>("pageArea")->currentWidget(), find("fileBrowserPage"));
    EXPECT_TRUE(platform.calls.empty());

    // Editor: next and previous file, Cancel editing, Write Tag, Write for all.
    openRow(0);
    EXPECT_EQ(find<QLineEdit>("Edit1")->text(), QStringLiteral("Song A"));
    // Ctrl+PageDown opens the next row in the editor and stops at the last row; Ctrl+PageUp goes
    // back one row, and the editor page stays shown.
    key(Qt::CTRL | Qt::Key_PageDown);
    EXPECT_EQ(form->currentFile(), music(QStringLiteral("b.mp3")));
    EXPECT_EQ(find<QLineEdit>("Edit1")->text(), QStringLiteral("Song B"));
    key(Qt::CTRL | Qt::Key_PageDown);
    EXPECT_EQ(form->currentFile(), music(QStringLiteral("c.mp3")));
    key(Qt::CTRL | Qt::Key_PageDown); // no row after the last
    EXPECT_EQ(form->currentFile(), music(QStringLiteral("c.mp3")));
    key(Qt::CTRL | Qt::Key_PageUp);
    EXPECT_EQ(form->currentFile(), music(QStringLiteral("b.mp3")));
    EXPECT_EQ(find<QStackedWidget>("pageArea")->currentWidget(), find("editorPage"));

    // Ctrl+W leaves the editor for the browser page and selects the Mp3 File tab.
    key(Qt::CTRL | Qt::Key_W);
    EXPECT_EQ(find<QStackedWidget>("pageArea")->currentWidget(), find("fileBrowserPage"));
    EXPECT_EQ(form->leftTab(), TForm1::Mp3FileTab);

    openRow(2);
    EXPECT_EQ(form->currentFile(), music(QStringLiteral("c.mp3")));
    find<QLineEdit>("Edit1")->setText(QStringLiteral("Written by key"));
    // Ctrl+S writes the edited title and returns to the browser. The file is then read back with a
    // fresh tag object to check what is on disk.
    key(Qt::CTRL | Qt::Key_S);
    EXPECT_EQ(find<QStackedWidget>("pageArea")->currentWidget(), find("fileBrowserPage"));
    ID3v24 back;
    back.FileName = music(QStringLiteral("c.mp3")).toStdString();
    back.ReadTag(std::string(), false);
    EXPECT_EQ(back.Title, "Written by key");

    openRow(1);
    // Ctrl+Shift+S asks before writing to every row.
    key(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    EXPECT_TRUE(askedWith("Do you realy want to tag all files in the selection list?"));

    // Ctrl+Q closes the window, which is then no longer visible.
    key(Qt::CTRL | Qt::Key_Q);
    EXPECT_FALSE(form->isVisible());
}

// The tooltips of the write, cancel, list and tool buttons name the key for each command, some
// alone and some after the command's name.
TEST_F(DesktopTest, HintsNameTheShortcuts) {
    const std::pair<QAbstractButton *, const char *> cases[] = {
        {find<QPushButton>("writeTagButton"), "Write Tag For Selected File (Ctrl+S)"},
        {find<QPushButton>("writeForAllButton"), "Write Tag For All Files In selection List (Ctrl+Shift+S)"},
        {find<QPushButton>("cancelEditingButton"), "Ctrl+W"},
        {find<QPushButton>("addToListButton"), "Ins"},
        {find<QPushButton>("removeFromListButton"), "Del"},
        {find<QToolButton>("ToolButton10"), "Kill Tag (Ctrl+K)"},
        {find<QToolButton>("ToolButton11"), "Delete File (Shift+Del)"},
    };
    for (const auto &[button, hint] : cases)
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(hint)) << button->objectName().toStdString();
}

// Each expected chain is the left-side stops followed by the stops of the page shown. The Mp3 File
// side lists both page buttons, the Kill Tag and Delete File buttons and the About picture.
TEST_F(DesktopTest, TabFollowsTheVisualOrderOfEachPage) {
    // A group of toggles (the two tabs, the page buttons of a toolbar, the two
    // size radios) is one stop; the arrow keys move within it.
    const std::string mp3Side =
        names({"tabMp3File", "ToolButton13", "ToolButton9", "ToolButton10", "ToolButton11", "aboutPicture"});
    const std::string idTagSide = names({"tabMp3File", "ToolButton2", "aboutPicture"});
    const std::string foot =
        names({"writeTagButton", "writeForAllButton", "copyToV1Button", "copyFromV1Button", "cancelEditingButton"});

    EXPECT_EQ(tabChain(), mp3Side + " " +
                              names({"folderTree", "fileList", "addToListButton", "removeFromListButton",
                                     "removeAllButton", "selectionList"}));
    // ToolButton8 opens the renamer page, whose template controls follow the left side.
    clickNamed("ToolButton8");
    EXPECT_EQ(tabChain(), mp3Side + " " +
                              names({"prefixEdit", "frameNameCombo", "suffixEdit", "templateAddButton",
                                     "templateDeleteButton", "templateList", "renameButton"}));
    // The About picture opens its page from the keyboard too.
    find<ClickablePicture>("aboutPicture")->setFocus(Qt::TabFocusReason);
    // Space on the focused About picture opens the About page, as a click would.
    QTest::keyClick(find<ClickablePicture>("aboutPicture"), Qt::Key_Space);
    EXPECT_EQ(find<QStackedWidget>("pageArea")->currentWidget(), find("aboutPage"));
    EXPECT_EQ(tabChain(), mp3Side + " " + names({"registerButton", "reportBugButton", "checkVersionButton"}));
    // Down from "File Browser" presses "Turbo Renamer", the next page button.
    find<QToolButton>("ToolButton13")->setFocus(Qt::TabFocusReason);
    // The down arrow only moves the focus within the group, from ToolButton13 to ToolButton8;
    // Space then presses it and shows the renamer page.
    QTest::keyClick(find<QToolButton>("ToolButton13"), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), find<QToolButton>("ToolButton8"));
    QTest::keyClick(find<QToolButton>("ToolButton8"), Qt::Key_Space);
    EXPECT_EQ(find<QStackedWidget>("pageArea")->currentWidget(), find("renamerPage"));

    // One file is opened so that the editor page and its toolbar are shown for the loop below.
    makeFiles({QStringLiteral("a.mp3")});
    select({0});
    openRow(0);
    struct Case {
        QToolButton *button;
        std::string controls;
    };
    // On the editor side the toolbar is one stop, named ToolButton2 in every case, and the page's
    // own fields come between it and the five buttons at the foot.
    const Case cases[] = {
        {find<QToolButton>("ToolButton2"),
         names({"Edit4", "Edit8", "Edit1", "Edit2", "Edit3", "Edit6", "Edit7", "Edit5", "Edit9", "ComboBox1",
                "MaskEdit1", "MaskEdit2", "MaskEdit3", "Edit10", "Edit11", "Edit12"})},
        {find<QToolButton>("ToolButton5"),
         names({"Edit17", "Edit18", "Edit19", "Edit20", "Edit21", "Edit22", "Edit23", "Edit24", "Edit25", "Edit13"})},
        {find<QToolButton>("ToolButton1"),
         names({"Edit26", "Edit27", "Edit28", "Edit29", "Edit30", "Edit31", "Edit32", "Edit33", "ListView2",
                "userUrlAddButton", "userUrlEditButton", "userUrlRemoveButton"})},
        {find<QToolButton>("ToolButton4"),
         names({"ListView3", "lyricsAddButton", "lyricsEditButton", "lyricsRemoveButton", "ListView4",
                "commentsAddButton", "commentsEditButton", "commentsRemoveButton", "ListView7", "userTextAddButton",
                "userTextEditButton", "userTextRemoveButton"})},
        {find<QToolButton>("ToolButton3"),
         names({"ListView5", "pictureAddButton", "pictureEditButton", "pictureDeleteButton", "exportButton",
                "clipboardButton", "zoomInButton", "zoomOutButton", "originalSizeRadio", "imageBox"})},
        {find<QToolButton>("ToolButton6"), names({"Edit34", "Edit35", "Edit37", "Edit36", "ListView6", "termsAddButton",
                                                  "termsEditButton", "termsRemoveButton"})},
        {find<QToolButton>("ToolButton7"),
         names({"MaskEdit4", "Edit40", "MaskEdit5", "ComboBox2", "ComboBox3", "Edit41"})},
        {find<QToolButton>("ToolButton12"),
         names({"Edit42", "Edit43", "Edit44", "Edit46", "Edit45", "Edit47", "ComboBox4"})},
    };
    for (const Case &c : cases) {
        // The trace names the toolbar button in any failure, since all cases share one check.
        SCOPED_TRACE(c.button->objectName().toStdString());
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(tabChain(), idTagSide + " " + c.controls + " " + foot);
    }
}

TEST_F(DesktopTest, TheEditorNamesTheOpenFile) {
    makeFiles({QStringLiteral("first.mp3"), QStringLiteral("second.mp3")});
    select({0, 1});
    openRow(1);
    // The label shows the file name alone, and its tooltip shows the full path.
    EXPECT_TRUE(find<QLabel>("openFileLabel")->isVisible());
    EXPECT_EQ(find<QLabel>("openFileLabel")->text(), QStringLiteral("Open file: second.mp3"));
    EXPECT_EQ(find<QLabel>("openFileLabel")->toolTip(), music(QStringLiteral("second.mp3")));

    // After "Cancel editing" the current item is the first row; the editor says so.
    clickNamed("cancelEditingButton");
    clickTab(QStringLiteral("IdTag v. 2.4"));
    EXPECT_EQ(find<QLabel>("openFileLabel")->text(), QStringLiteral("Open file: first.mp3"));
}

TEST_F(DesktopTest, ABatchLeavesItsResultInView) {
    makeSong(QStringLiteral("a.mp3"), {"A", "a"});
    makeSong(QStringLiteral("b.mp3"), {"B", "b"});
    select({0, 1});
    openRow(0);
    // Yes answers the confirmation question; the batch then returns to the browser and leaves its
    // count in the result label.
    platform.messageAnswers = {UiPlatform::Button::Yes};
    clickNamed("writeForAllButton");
    EXPECT_EQ(find<QStackedWidget>("pageArea")->currentWidget(), find("fileBrowserPage"));
    EXPECT_TRUE(find<QLabel>("browserResultLabel")->isVisible());
    EXPECT_EQ(find<QLabel>("browserResultLabel")->text(),
              QStringLiteral("Write for all: tags written to 2 of 2 files"));
    // Until the user goes to another page.
    clickNamed("ToolButton8");
    EXPECT_TRUE(find<QLabel>("browserResultLabel")->text().isEmpty());

    // A template that uses the Artist frame lets Turbo Renamer rename both files once Yes is
    // answered, and its count replaces the label text.
    form->appendTemplate(QString(), QStringLiteral("Artist"), QString());
    platform.messageAnswers = {UiPlatform::Button::Yes};
    clickNamed("renameButton");
    EXPECT_EQ(find<QStackedWidget>("pageArea")->currentWidget(), find("fileBrowserPage"));
    EXPECT_EQ(find<QLabel>("browserResultLabel")->text(), QStringLiteral("Turbo Renamer: 2 of 2 files renamed"));
}

TEST_F(DesktopTest, LongAddressesShowTheirEnd) {
    // The address is well over 200 characters, far wider than the field.
    const std::string url = "http://www.example.org/" + std::string(200, 'p') + "/the-end.html";
    makeSong(QStringLiteral("a.mp3"), {"A", "a"});
    {
        // The block ends the tag object's life before the editor opens the same file.
        ID3v24 v2;
        v2.FileName = music(QStringLiteral("a.mp3")).toStdString();
        v2.ReadTag(std::string(), false);
        v2.ArtistUrl = url;
        v2.WriteTag();
    }
    select({0});
    openRow(0);
    clickNamed("ToolButton1");
    QLineEdit *edit = find<QLineEdit>("Edit26");
    ASSERT_EQ(edit->text(), QString::fromStdString(url));
    // Painting the field lets it lay out and scroll its text before the cursor rectangle is read.
    edit->grab(); // paints it, as the window shows it
    EXPECT_EQ(edit->cursorPosition(), edit->text().size());
    // The cursor, at the end of the text, stands inside the field.
    const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The centre of the cursor inside the field means the field is scrolled so that the end of the
    // address is visible.
    EXPECT_TRUE(edit->rect().contains(cursor.center())) << cursor.x() << " in " << edit->width();
}

} // namespace tagvane::testing
