// The window's frame, its controls and the navigation between pages.

#include "fieldmapping.h"
#include "mainwindow_fixture.h"

#include "id3v1/Id3.h"
#include "languages/languages.h"
#include "platform/codepage.h"
#include "ui/pictureview.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <map>
#include <string>
#include <utility>

namespace tagvane::testing {
namespace {

// The tests here check by object name which page and sub-page are current, and which toolbar
// buttons are checked, after clicks and program calls.
class NavigationTest : public MainWindowTest {
protected:
    // A file in the selection list, its row selected, the editor open.
    void openEditor() {
        // This is a gtest helper, so a failing ASSERT below returns only from this helper, not
        // from the test that called it.
        makeFiles({QStringLiteral("a.mp3")});
        form->showFolder(musicDir.path());
        addFiles({0});
        // A selected row in the selection list is required before the editor tab is accepted;
        // EditorTabIsRefusedWithoutASelectedSelectionListRow shows the refusal.
        clickRow(find<QTreeView>("selectionList"), 0);
        clickTab(QStringLiteral("IdTag v. 2.4"));
        ASSERT_EQ(find<QStackedWidget>("pageArea")->currentWidget(), find("editorPage"));
    }
    // Pages are compared by objectName, so a test does not depend on the position of a page in its
    // stack.
    QString subPageName() const { return find<QStackedWidget>("editorPages")->currentWidget()->objectName(); }
    QString pageName() const { return find<QStackedWidget>("pageArea")->currentWidget()->objectName(); }
};

TEST_F(NavigationTest, WindowFrame) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tagvane v1.2 - by the Tagvane team"));
    // Equal minimum and maximum sizes mean the window cannot be resized, which matches the missing
    // maximize button.
    EXPECT_EQ(form->minimumSize(), form->maximumSize()); // fixed geometry
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    // These rectangles are exact pixel positions in the window and in editorPage, so any layout
    // change must update them here.
    EXPECT_EQ(find<QStackedWidget>("pageArea")->geometry(), QRect(80, 0, 585, 465));
    EXPECT_EQ(find("leftTabs")->geometry(), QRect(0, 0, 73, 361));
    EXPECT_EQ(find<ClickablePicture>("aboutPicture")->geometry(), QRect(0, 398, 73, 73));
    EXPECT_EQ(find<ClickablePicture>("aboutPicture")->toolTip(), QStringLiteral("About"));
    EXPECT_EQ(find<QStackedWidget>("editorPages")->geometry(), QRect(0, 8, 577, 369));
}

TEST_F(NavigationTest, StartsOnTheFileBrowserWithTheFirstButtonsPressed) {
    // At start the Mp3 File tab and the file browser are shown, while the hidden editor already
    // sits on its first sub-page with ToolButton2 pressed.
    EXPECT_EQ(form->leftTab(), TForm1::Mp3FileTab);
    EXPECT_TRUE(find<QPushButton>("tabMp3File")->isChecked());
    EXPECT_EQ(pageName(), QStringLiteral("fileBrowserPage"));
    EXPECT_EQ(subPageName(), QStringLiteral("audioDescriptionPage"));
    EXPECT_TRUE(find<QToolButton>("ToolButton13")->isChecked());
    EXPECT_TRUE(find<QToolButton>("ToolButton2")->isChecked());
    EXPECT_EQ(find<QLabel>("editorCounter")->text(), QStringLiteral("0 of 0"));
    // Showing the window loads the (empty) template list and refreshes the preview.
    EXPECT_EQ(find<QLabel>("renamePreview")->text(), QStringLiteral(".mp3"));
}

TEST_F(NavigationTest, ToolbarButtonsHaveTheirHintsAndKinds) {
    struct Case {
        const char *name;
        const char *hint;
        bool toggle;
    };
    const Case cases[] = {
        {"ToolButton13", "File Browser", true},
        {"ToolButton8", "Turbo Renamer", true},
        {"ToolButton9", "Play File", false},
        // A command with a keyboard shortcut names it in its hint.
        {"ToolButton10", "Kill Tag (Ctrl+K)", false},
        {"ToolButton11", "Delete File (Shift+Del)", false},
        {"ToolButton2", "Audio Description", true},
        {"ToolButton5", "Personal Information", true},
        {"ToolButton4", "Lyrics/Texts/Comments", true},
        {"ToolButton1", "WWW Pages", true},
        {"ToolButton3", "Images", true},
        {"ToolButton6", "Copyright Informations", true},
        {"ToolButton7", "Miscellaneous", true},
        {"ToolButton12", "ID3v1.1", true},
    };
    // lastTop holds the last y for toolbar 0 (mp3 file) and toolbar 1 (idTagToolbar). Starting at
    // -1 lets a first button at y 0 pass EXPECT_GT.
    int lastTop[2] = {-1, -1};
    for (const Case &c : cases) {
        auto *b = find<QToolButton>(c.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->toolTip(), QString::fromLatin1(c.hint)) << c.name;
        EXPECT_EQ(b->isCheckable(), c.toggle) << c.name;
        EXPECT_EQ(b->size(), QSize(39, 38)) << c.name;
        EXPECT_EQ(b->iconSize(), QSize(32, 32)) << c.name;
        EXPECT_TRUE(b->autoRaise()) << c.name;
        EXPECT_FALSE(b->icon().isNull()) << c.name;
        // Top to bottom in table order, per toolbar.
        const int bar = b->parentWidget()->objectName() == QStringLiteral("idTagToolbar") ? 1 : 0;
        // Each button must sit strictly lower than the one before it in the same toolbar, so the
        // table order is the visual order.
        EXPECT_GT(b->y(), lastTop[bar]) << c.name;
        lastTop[bar] = b->y();
    }
}

// ToolButton2 comes last so that the loop leaves the editor on its first sub-page. After each
// click, only the clicked button among the eight may be checked.
TEST_F(NavigationTest, EachSubPageButtonShowsItsSubPageByName) {
    openEditor();
    const std::pair<const char *, const char *> cases[] = {
        {"ToolButton5", "personalInformationPage"},
        {"ToolButton4", "lyricsTextsCommentsPage"},
        {"ToolButton1", "wwwPagesPage"},
        {"ToolButton3", "imagesPage"},
        {"ToolButton6", "copyrightInformationsPage"},
        {"ToolButton7", "miscellaneousPage"},
        {"ToolButton12", "id3v11Page"},
        {"ToolButton2", "audioDescriptionPage"},
    };
    for (const auto &[button, page] : cases) {
        auto *b = find<QToolButton>(button);
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(subPageName(), QString::fromLatin1(page)) << button;
        EXPECT_EQ(pageName(), QStringLiteral("editorPage")) << button;
        EXPECT_TRUE(b->isChecked()) << button;
        // One pressed button per toolbar.
        for (const auto &[other, unused] : cases) {
            // This compares pointers; both names come from the same cases array, so only the entry
            // for the clicked button is skipped.
            if (other != button) {
                EXPECT_FALSE(find<QToolButton>(other)->isChecked()) << other << " with " << button;
            }
        }
    }
    // Third and fourth buttons show the fourth and third sub-pages.
    EXPECT_EQ(find<QStackedWidget>("editorPages")->indexOf(form->findChild<QWidget *>(QStringLiteral("wwwPagesPage"))),
              2);
    // The stack indices confirm the swap: wwwPagesPage is at 2 and lyricsTextsCommentsPage is at
    // 3.
    EXPECT_EQ(find<QStackedWidget>("editorPages")
                  ->indexOf(form->findChild<QWidget *>(QStringLiteral("lyricsTextsCommentsPage"))),
              3);
}

// Clicking the About picture shows the About page but keeps the IdTag tab and the pressed sub-page
// button. Sub-page buttons clicked then switch the hidden editor stack without leaving About.
TEST_F(NavigationTest, AboutPictureShowsAboutWhileSubPageButtonsChangeOnlyTheHiddenSubPage) {
    openEditor();
    clickNamed("ToolButton6");
    QTest::mouseClick(find<ClickablePicture>("aboutPicture"), Qt::LeftButton);
    EXPECT_EQ(pageName(), QStringLiteral("aboutPage"));
    EXPECT_EQ(form->leftTab(), TForm1::IdTagTab);
    EXPECT_TRUE(find<QToolButton>("ToolButton6")->isChecked());
    clickNamed("ToolButton4");
    EXPECT_EQ(pageName(), QStringLiteral("aboutPage"));
    EXPECT_EQ(subPageName(), QStringLiteral("lyricsTextsCommentsPage"));
    // The About page has its buttons.
    for (const char *caption : {"Register", "Report bug", "Check new version"}) {
        // For each caption, the About page's push buttons are searched, and any_of passes if any
        // one has exactly that text.
        const auto buttons = find("aboutPage")->findChildren<QPushButton *>();
        EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [&](QPushButton *b) {
            return b->text() == QString::fromLatin1(caption);
        })) << caption;
    }
    // Back to the browser and into the editor again: the last sub-page stays chosen.
    clickTab(QStringLiteral("Mp3 File"));
    EXPECT_EQ(pageName(), QStringLiteral("fileBrowserPage"));
    EXPECT_TRUE(find<QToolButton>("ToolButton13")->isChecked());
    // The row is clicked again before the IdTag tab so the editor opens, and it must come back on
    // the sub-page chosen while About was shown.
    clickRow(find<QTreeView>("selectionList"), 0);
    clickTab(QStringLiteral("IdTag v. 2.4"));
    EXPECT_EQ(pageName(), QStringLiteral("editorPage"));
    EXPECT_EQ(subPageName(), QStringLiteral("lyricsTextsCommentsPage"));
}

TEST_F(NavigationTest, FileBrowserAndTurboRenamerButtons) {
    // The progress bar and counter are set to other values first, so the zero values read after
    // the click prove that opening the renamer resets them.
    find<QProgressBar>("renamerProgress")->setValue(60);
    find<QLabel>("renamerCounter")->setText(QStringLiteral("3 of 5"));
    clickNamed("ToolButton8");
    EXPECT_EQ(pageName(), QStringLiteral("renamerPage"));
    EXPECT_EQ(find<QProgressBar>("renamerProgress")->value(), 0);
    EXPECT_EQ(find<QLabel>("renamerCounter")->text(), QStringLiteral("0 of 0"));
    // Pressing ToolButton8 must release ToolButton13 because both switch pages.
    EXPECT_FALSE(find<QToolButton>("ToolButton13")->isChecked());
    QTest::mouseClick(find<ClickablePicture>("aboutPicture"), Qt::LeftButton);
    EXPECT_EQ(pageName(), QStringLiteral("aboutPage"));
    clickNamed("ToolButton13");
    EXPECT_EQ(pageName(), QStringLiteral("fileBrowserPage"));
}

TEST_F(NavigationTest, OpeningTheEditorResetsItsFoot) {
    find<QProgressBar>("editorProgress")->setValue(40);
    find<QLabel>("editorCounter")->setText(QStringLiteral("2 of 5"));
    // The image canvas is made visible first, so viewVisible() being false afterwards shows that
    // opening the editor hid it.
    find<PictureCanvas>("imageView")->show();
    openEditor();
    EXPECT_EQ(find<QProgressBar>("editorProgress")->value(), 0);
    EXPECT_EQ(find<QLabel>("editorCounter")->text(), QStringLiteral("0 of 0"));
    EXPECT_FALSE(find<ImageView>("imageBox")->viewVisible());
    EXPECT_TRUE(find<QPushButton>("tabIdTag")->isChecked());
    EXPECT_EQ(find<QStackedWidget>("toolbars")->currentWidget()->objectName(), QStringLiteral("idTagToolbar"));
}

// Each case builds a state in which no usable selection-list row is current, clicks the IdTag tab,
// and expects one warning with everything still on the Mp3 File side.
TEST_F(NavigationTest, EditorTabIsRefusedWithoutASelectedSelectionListRow) {
    struct Case {
        const char *what;
        std::function<void(NavigationTest &)> arrange;
    };
    const Case cases[] = {
        {"empty selection list", [](NavigationTest &) {}},
        {"rows, none selected",
         [](NavigationTest &t) {
             t.makeFiles({QStringLiteral("a.mp3")});
             t.form->showFolder(t.musicDir.path());
             t.addFiles({0});
         }},
        {"row selected, current item in another list",
         [](NavigationTest &t) {
             t.makeFiles({QStringLiteral("a.mp3")});
             t.form->showFolder(t.musicDir.path());
             t.addFiles({0});
             t.clickRow(t.find<QTreeView>("selectionList"), 0);
             // This adds one row to ListView3 on the lyrics sub-page and makes it current, so the
             // current item lies outside the selection list while its row stays selected.
             new QTreeWidgetItem(t.find<QTreeWidget>("ListView3"), {QStringLiteral("1")});
             t.find<QTreeWidget>("ListView3")->setCurrentItem(t.find<QTreeWidget>("ListView3")->topLevelItem(0));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // TearDown and SetUp rebuild the fixture for each case; the calls are cleared in between
        // so that only this case's messages are counted.
        TearDown();
        platform.calls.clear();
        SetUp();
        c.arrange(*this);
        clickTab(QStringLiteral("IdTag v. 2.4"));
        const auto messages = platform.callsOf(QStringLiteral("message"));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].message.title, QStringLiteral("Error"));
        EXPECT_EQ(messages[0].message.text, QStringLiteral("Please select file from selection list"));
        EXPECT_EQ(messages[0].message.icon, UiPlatform::Icon::Warning);
        EXPECT_EQ(messages[0].message.buttons, int(UiPlatform::Button::Ok));
        // After a refusal, the tab, its button, the page and the toolbar must all still show the
        // Mp3 File state.
        EXPECT_EQ(form->leftTab(), TForm1::Mp3FileTab);
        EXPECT_TRUE(find<QPushButton>("tabMp3File")->isChecked());
        EXPECT_EQ(pageName(), QStringLiteral("fileBrowserPage"));
        EXPECT_EQ(find<QStackedWidget>("toolbars")->currentWidget()->objectName(), QStringLiteral("mp3FileToolbar"));
    }
}

// setLeftTab and pressButton change only what is shown. The empty call list after setLeftTab shows
// that no refusal ran without a selected row, and the page stays fileBrowserPage after both calls.
TEST_F(NavigationTest, ProgramCodeSwitchesShowStateWithoutRunningActions) {
    form->setLeftTab(TForm1::IdTagTab);
    EXPECT_TRUE(find<QPushButton>("tabIdTag")->isChecked());
    EXPECT_TRUE(platform.calls.empty()); // no refusal: the tab-change event did not run
    EXPECT_EQ(pageName(), QStringLiteral("fileBrowserPage"));
    form->setLeftTab(TForm1::Mp3FileTab);
    form->pressButton(find<QToolButton>("ToolButton8"));
    EXPECT_TRUE(find<QToolButton>("ToolButton8")->isChecked());
    EXPECT_EQ(pageName(), QStringLiteral("fileBrowserPage"));
}

// Every field stands on its sub-page with its caption to its left.
TEST_F(NavigationTest, EveryFieldIsOnItsSubPageWithItsCaption) {
    // The keys are the page titles used in kMappedFields; pages.at throws std::out_of_range for a
    // field whose page is not listed here.
    const std::map<std::string, const char *> pages = {
        {"Audio Description", "audioDescriptionPage"},
        {"Personal Information", "personalInformationPage"},
        {"WWW Pages", "wwwPagesPage"},
        {"Copyright Informations", "copyrightInformationsPage"},
        {"Miscellaneous", "miscellaneousPage"},
        {"ID3v1.1", "id3v11Page"},
    };
    for (const MappedField &f : kMappedFields) {
        QWidget *control = find(f.name);
        QWidget *page = find(pages.at(f.page));
        ASSERT_NE(control, nullptr) << f.name;
        ASSERT_NE(page, nullptr) << f.page;
        EXPECT_EQ(control->parentWidget(), page) << f.name;
        QLabel *caption = label(QString::fromLatin1(f.caption), page);
        ASSERT_NE(caption, nullptr) << f.name;
        // QRect::right() is x + width - 1. For example, a caption at x 10 with width 90 has
        // right() 99, so its control may start at x 99 or further right.
        EXPECT_LE(caption->geometry().right(), control->x()) << f.name;
        // The caption and its field must share the same top edge.
        EXPECT_EQ(caption->y(), control->y()) << f.name;
    }
    // Sub-page headings.
    const std::pair<const char *, const char *> headings[8] = {{"audioDescriptionPage", "Audio Description"},
                                                               {"personalInformationPage", "Personal Information"},
                                                               {"wwwPagesPage", "WWW Pages"},
                                                               {"lyricsTextsCommentsPage", "Lyrics / Texts / Comments"},
                                                               {"imagesPage", "Images"},
                                                               {"copyrightInformationsPage", "Copyright Informations:"},
                                                               {"miscellaneousPage", "Miscellaneous"},
                                                               {"id3v11Page", "ID3v1.1"}};
    for (const auto &[page, text] : headings) {
        QLabel *h = label(QString::fromLatin1(text), find(page));
        ASSERT_NE(h, nullptr) << page;
        EXPECT_TRUE(h->font().bold()) << page;
        // pixelSize() returns -1 for a font sized in points, so this also requires the heading
        // size to be set in pixels.
        EXPECT_EQ(h->font().pixelSize(), 16) << page;
    }
}

TEST_F(NavigationTest, PickListsHoldTheirItemsInOrder) {
    QStringList genres;
    // Genre and language names are converted from code page 1252 to UTF-8, so non-ASCII names
    // compare equal to the combo texts.
    for (std::string_view g : Id3v1::GenreNames())
        genres << QString::fromStdString(cp1252ToUtf8(g));
    QStringList languages;
    for (const std::string &l : LanguageNames())
        languages << QString::fromStdString(cp1252ToUtf8(l));
    const QStringList keys = QStringLiteral("C C# Cb Cm C#m Cbm D D# Db D#m Dbm E Eb Em Ebm F F# Fm F#m G G# Gb G#m "
                                            "Gbm A A# Ab A#m Abm H Hb Hbm")
                                 .split(QLatin1Char(' '));
    // Fixed counts catch a genre or key list that was cut short or empty.
    ASSERT_EQ(genres.size(), 126);
    ASSERT_EQ(keys.size(), 32);
    struct Case {
        QComboBox *combo;
        const QStringList *items;
        bool editable;
    };
    // ComboBox1 and ComboBox4 both hold the genre list; only ComboBox4 accepts no typed text.
    const Case cases[] = {{find<QComboBox>("ComboBox1"), &genres, true},
                          {find<QComboBox>("ComboBox2"), &languages, true},
                          {find<QComboBox>("ComboBox3"), &keys, true},
                          {find<QComboBox>("ComboBox4"), &genres, false}};
    for (const Case &c : cases) {
        QStringList shown;
        for (int i = 0; i < c.combo->count(); ++i)
            shown << c.combo->itemText(i);
        EXPECT_EQ(shown, *c.items) << c.combo->objectName().toStdString();
        EXPECT_EQ(c.combo->isEditable(), c.editable) << c.combo->objectName().toStdString();
        // No item is chosen at start, so each combo shows empty text.
        EXPECT_EQ(c.combo->currentText(), QString()) << c.combo->objectName().toStdString();
    }
}

TEST_F(NavigationTest, Id3v1FieldsLimitTypingButKeepProgramText) {
    // Edit42 allows 3 characters and Edit45 allows 4; the other four fields allow 30.
    const std::pair<const char *, int> cases[] = {{"Edit42", 3},  {"Edit43", 30}, {"Edit44", 30},
                                                  {"Edit46", 30}, {"Edit45", 4},  {"Edit47", 30}};
    form->showSubPage(TForm1::Id3v11);
    // Forty characters exceed every limit, so typing must stop at the limit of each field.
    const QString typed(40, QLatin1Char('7'));
    for (const auto &[name, limit] : cases) {
        auto *edit = find<QLineEdit>(name);
        ASSERT_NE(edit, nullptr);
        edit->clear();
        QTest::keyClicks(edit, typed);
        EXPECT_EQ(edit->text().size(), limit) << name;

        // Text set by the program may be longer than the limit; for example, with a limit of 3 a
        // 13-character text is kept whole.
        const QString put(limit + 10, QLatin1Char('p'));
        edit->setText(put);
        EXPECT_EQ(edit->text(), put) << name;
        // end(false) moves the cursor to the end without selecting, so the typed "x" would be
        // appended and Backspace removes the last character, leaving limit + 9 (12 for a limit of
        // 3).
        edit->end(false);
        QTest::keyClicks(edit, QStringLiteral("x"));
        EXPECT_EQ(edit->text(), put) << name; // no growth past the limit
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(edit->text().size(), limit + 9) << name; // deleting still works
    }
    // Fields of the ID3v2.4 pages have no such limit.
    find<QLineEdit>("Edit1")->clear();
    // Edit1 keeps all forty typed characters, so the limit applies only to the ID3v1.1 fields.
    QTest::keyClicks(find<QLineEdit>("Edit1"), typed);
    EXPECT_EQ(find<QLineEdit>("Edit1")->text(), typed);
}

// Each entry list must sit on its sub-page with the given headers and widths in pixels, allow
// single selection only, and have a header that does not react to clicks.
TEST_F(NavigationTest, EntryListsHaveTheirColumnsAndButtons) {
    struct Case {
        QTreeWidget *list;
        QStringList columns;
        std::vector<int> widths;
        QWidget *page;
    };
    const Case cases[] = {
        {find<QTreeWidget>("ListView3"),
         {QStringLiteral("No."), QStringLiteral("Description"), QStringLiteral("Language"), QStringLiteral("Lyric")},
         {30, 200, 100, 200},
         find("lyricsTextsCommentsPage")},
        {find<QTreeWidget>("ListView4"),
         {QStringLiteral("No."), QStringLiteral("Description"), QStringLiteral("Language"), QStringLiteral("Comment")},
         {30, 200, 100, 200},
         find("lyricsTextsCommentsPage")},
        {find<QTreeWidget>("ListView7"),
         {QStringLiteral("No."), QStringLiteral("Description"), QStringLiteral("Text")},
         {30, 200, 300},
         find("lyricsTextsCommentsPage")},
        {find<QTreeWidget>("ListView2"),
         {QStringLiteral("No."), QStringLiteral("Description"), QStringLiteral("Url")},
         {30, 250, 250},
         find("wwwPagesPage")},
        {find<QTreeWidget>("ListView6"),
         {QStringLiteral("No."), QStringLiteral("Language"), QStringLiteral("Terms of Use")},
         {30, 100, 400},
         find("copyrightInformationsPage")},
        {find<QTreeWidget>("ListView5"),
         {QStringLiteral("No."), QStringLiteral("Description"), QStringLiteral("Format"), QStringLiteral("Type")},
         {30, 200, 80, 150},
         find("imagesPage")},
    };
    for (const Case &c : cases) {
        const std::string name = c.list->objectName().toStdString();
        EXPECT_EQ(c.list->parentWidget(), c.page) << name;
        // ASSERT on the column count so that the loop below never indexes past columns or widths;
        // in each case, those two lists are the same length.
        ASSERT_EQ(c.list->columnCount(), c.columns.size()) << name;
        for (int i = 0; i < c.list->columnCount(); ++i) {
            EXPECT_EQ(c.list->headerItem()->text(i), c.columns[i]) << name;
            EXPECT_EQ(c.list->columnWidth(i), c.widths[static_cast<size_t>(i)]) << name;
        }
        EXPECT_EQ(c.list->selectionMode(), QAbstractItemView::SingleSelection) << name;
        EXPECT_FALSE(c.list->header()->sectionsClickable()) << name;
    }
    // These captions are searched across the whole form, so each one only has to exist somewhere
    // in the window.
    for (const char *label :
         {"Texts/Lyrics:", "Comments:", "User Defined Text:", "User Defined URLs:", "Terms of Use:"}) {
        bool found = false;
        for (QLabel *l : form->findChildren<QLabel *>())
            found = found || l->text() == QString::fromLatin1(label);
        EXPECT_TRUE(found) << label;
    }
}

} // namespace
} // namespace tagvane::testing
