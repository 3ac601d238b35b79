// The Turbo Renamer page: the template list, its preview and the batch rename.

#include "files_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTreeWidget>

namespace tagvane::testing {
namespace {

// RenamerTest drives the renamer page's widgets and checks the batch's question, page and
// progress.
class RenamerTest : public FilesTest {
public:
    void addTemplate(const QString &prefix, const QString &frameName, const QString &suffix) const {
        find<QLineEdit>("prefixEdit")->setText(prefix);
        // An empty frameName sets the combo index to -1, meaning no frame chosen. findText also
        // returns -1 for a name the combo does not hold.
        find<QComboBox>("frameNameCombo")
            ->setCurrentIndex(frameName.isEmpty() ? -1 : find<QComboBox>("frameNameCombo")->findText(frameName));
        find<QLineEdit>("suffixEdit")->setText(suffix);
        clickNamed("templateAddButton");
    }

    QStringList templateRow(int r) const {
        const QTreeWidgetItem *row = find<QTreeWidget>("templateList")->topLevelItem(r);
        // The three columns are prefix, frame name and suffix, in the order that addTemplate fills
        // them.
        return {row->text(0), row->text(1), row->text(2)};
    }

    // Answers the "Caution" question and starts the batch.
    void rename(UiPlatform::Button answer = UiPlatform::Button::Yes) {
        // ToolButton8 shows the renamer page. Calls are cleared after that, so message checks
        // count only the batch's calls, and a single answer is queued for the one question.
        clickNamed("ToolButton8");
        platform.calls.clear();
        platform.messageAnswers = {answer};
        clickNamed("renameButton");
    }

    void expectCautionAsked() const {
        const auto messages = platform.callsOf(QStringLiteral("message"));
        ASSERT_GE(messages.size(), 1u);
        const auto &m = messages[0].message;
        EXPECT_EQ(m.title, QStringLiteral("Caution"));
        EXPECT_EQ(m.text, QStringLiteral("Do you realy want to rename all files in the selection list?"));
        EXPECT_EQ(m.icon, UiPlatform::Icon::Question);
        EXPECT_EQ(m.buttons, int(UiPlatform::Button::Yes) | int(UiPlatform::Button::No));
        EXPECT_EQ(m.defaultButton, UiPlatform::Button::No);
    }

    // The result is compared with TForm1's page constants.
    int page() const { return find<QStackedWidget>("pageArea")->currentIndex(); }
};

TEST_F(RenamerTest, PrefixOrSuffixWithAForbiddenCharacterIsRefused) {
    struct Case {
        QString prefix, suffix;
        bool refused;
    };
    // '?', '*', '\' and '/' are refused in either field, while '.', spaces, '-' and parentheses
    // are accepted.
    const Case cases[] = {
        {QStringLiteral("?"), QString(), true},
        {QString(), QStringLiteral("a*b"), true},
        {QStringLiteral("a\\b"), QString(), true},
        {QString(), QStringLiteral("\\"), true},
        {QStringLiteral("a.b"), QString(), false},
        // A folder separator in a file name: refused like the backslash.
        {QStringLiteral("a/b"), QStringLiteral(" - "), true},
        {QString(), QStringLiteral("/"), true},
        {QStringLiteral("a - "), QStringLiteral(" (b)"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prefix.toStdString() + "|" + c.suffix.toStdString());
        // The count is taken in each case, because accepted cases keep adding rows to the same
        // list.
        const int before = find<QTreeWidget>("templateList")->topLevelItemCount();
        platform.calls.clear();
        addTemplate(c.prefix, QStringLiteral("Title"), c.suffix);
        const auto messages = platform.callsOf(QStringLiteral("message"));
        if (c.refused) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].message.title, QStringLiteral("Warning"));
            EXPECT_EQ(messages[0].message.text,
                      QStringLiteral("File name cannot contain *, ?, \\. Please replace these chars."));
            EXPECT_EQ(messages[0].message.icon, UiPlatform::Icon::Error);
            EXPECT_EQ(messages[0].message.buttons, int(UiPlatform::Button::Ok));
            EXPECT_EQ(find<QTreeWidget>("templateList")->topLevelItemCount(), before);
        } else {
            EXPECT_TRUE(messages.empty());
            ASSERT_EQ(find<QTreeWidget>("templateList")->topLevelItemCount(), before + 1);
            // An accepted template is appended as the last row, at index before.
            EXPECT_EQ(templateRow(before), (QStringList{c.prefix, QStringLiteral("Title"), c.suffix}));
        }
        // The fields keep what the user typed.
        EXPECT_EQ(find<QLineEdit>("prefixEdit")->text(), c.prefix);
        EXPECT_EQ(find<QLineEdit>("suffixEdit")->text(), c.suffix);
    }
}

TEST_F(RenamerTest, PreviewShowsTheFrameNamesThemselves) {
    EXPECT_EQ(find<QLabel>("renamePreview")->text(), QStringLiteral(".mp3")); // the start builds it from no rows
    addTemplate(QString(), QStringLiteral("Artist"), QStringLiteral(" - "));
    // The preview joins each row's prefix, frame name and suffix, then adds ".mp3". Rows ("",
    // Artist, " - ") and ("", Title, "") give "Artist - Title.mp3".
    EXPECT_EQ(find<QLabel>("renamePreview")->text(), QStringLiteral("Artist - .mp3"));
    addTemplate(QString(), QStringLiteral("Title"), QString());
    EXPECT_EQ(find<QLabel>("renamePreview")->text(), QStringLiteral("Artist - Title.mp3"));
    // No frame name chosen: added all the same, with an empty frame name.
    addTemplate(QStringLiteral("["), QString(), QStringLiteral("]"));
    EXPECT_EQ(templateRow(2), (QStringList{QStringLiteral("["), QString(), QStringLiteral("]")}));
    EXPECT_EQ(find<QLabel>("renamePreview")->text(), QStringLiteral("Artist - Title[].mp3"));

    // Delete with no row selected does nothing; with one, removes it.
    find<QTreeWidget>("templateList")->clearSelection();
    clickNamed("templateDeleteButton");
    EXPECT_EQ(find<QTreeWidget>("templateList")->topLevelItemCount(), 3);
    find<QTreeWidget>("templateList")->topLevelItem(0)->setSelected(true);
    clickNamed("templateDeleteButton");
    ASSERT_EQ(find<QTreeWidget>("templateList")->topLevelItemCount(), 2);
    EXPECT_EQ(templateRow(0), (QStringList{QString(), QStringLiteral("Title"), QString()}));
    // Removing row 0, the Artist row, rebuilds the preview from the two rows left.
    EXPECT_EQ(find<QLabel>("renamePreview")->text(), QStringLiteral("Title[].mp3"));
}

TEST_F(RenamerTest, TwoFilesGetTheirOwnArtistAndTitle) {
    makeSong(QStringLiteral("a.mp3"), {"ABBA", "Waterloo"});
    // b.mp3 has no ID3v1 block, so both names come from the ID3v2 tag.
    makeSong(QStringLiteral("b.mp3"), {"Beatles", "Help!", false});
    const QByteArray aBytes = bytes(music(QStringLiteral("a.mp3")));
    addTemplate(QString(), QStringLiteral("Artist"), QStringLiteral(" - "));
    addTemplate(QString(), QStringLiteral("Title"), QString());
    select({0, 1});

    rename();
    expectCautionAsked();
    EXPECT_EQ(musicFiles(),
              (QStringList{QStringLiteral("ABBA - Waterloo.mp3"), QStringLiteral("Beatles - Help!.mp3")}));
    // The bytes equal those written before, so the file was moved, not rewritten.
    EXPECT_EQ(bytes(music(QStringLiteral("ABBA - Waterloo.mp3"))), aBytes); // renamed, not rewritten
    EXPECT_EQ(selectionColumn(1),
              (QStringList{QStringLiteral("ABBA - Waterloo.mp3"), QStringLiteral("Beatles - Help!.mp3")}));
    EXPECT_EQ(selectionColumn(0), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(find<QLabel>("renamerCounter")->text(), QStringLiteral("2 of 2"));
    EXPECT_EQ(find<QProgressBar>("renamerProgress")->value(), 100);
    // The end: file browser page, "File Browser" pressed, the list re-read.
    EXPECT_EQ(page(), TForm1::FileBrowserPage);
    EXPECT_TRUE(find<QToolButton>("ToolButton13")->isChecked());
    EXPECT_EQ(form->leftTab(), TForm1::Mp3FileTab);
    EXPECT_EQ(fileListNames(),
              (QStringList{QStringLiteral("ABBA - Waterloo.mp3"), QStringLiteral("Beatles - Help!.mp3")}));
    // The tag components hold the last file with its old name.
    EXPECT_EQ(form->tag24->FileName, music(QStringLiteral("b.mp3")).toStdString());
    EXPECT_EQ(form->tag24->Title, "Help!");

    // Showing the page again resets progress and counter; the list stays.
    clickNamed("ToolButton8");
    EXPECT_EQ(find<QProgressBar>("renamerProgress")->value(), 0);
    EXPECT_EQ(find<QLabel>("renamerCounter")->text(), QStringLiteral("0 of 0"));
    EXPECT_EQ(find<QTreeWidget>("templateList")->topLevelItemCount(), 2);
}

TEST_F(RenamerTest, ClashesGetTheRowNumberInFrontAndNeverReplaceAFile) {
    makeSong(QStringLiteral("a.mp3"), {"ABBA", "Waterloo"});
    makeSong(QStringLiteral("b.mp3"), {"ABBA", "Waterloo"});
    makeSong(QStringLiteral("c.mp3"), {"Queen", "Innuendo"});
    // Not in the list: a file already named like c's new name.
    const QString existing = music(QStringLiteral("Queen - Innuendo.mp3"));
    writeBytes(existing, QByteArray("precious bytes, not an MP3"));
    addTemplate(QString(), QStringLiteral("Artist"), QStringLiteral(" - "));
    addTemplate(QString(), QStringLiteral("Title"), QString());
    select({0, 1, 2});

    rename();
    // A clashing name gets the file's 1-based row number in front: a keeps "ABBA - Waterloo.mp3",
    // b gets "2", and c gets "3" because the other file already holds its name.
    EXPECT_EQ(selectionColumn(1),
              (QStringList{QStringLiteral("ABBA - Waterloo.mp3"), QStringLiteral("2ABBA - Waterloo.mp3"),
                           QStringLiteral("3Queen - Innuendo.mp3")}));
    // musicFiles sorts by name, so the numbered names come before the letters.
    EXPECT_EQ(musicFiles(),
              (QStringList{QStringLiteral("2ABBA - Waterloo.mp3"), QStringLiteral("3Queen - Innuendo.mp3"),
                           QStringLiteral("ABBA - Waterloo.mp3"), QStringLiteral("Queen - Innuendo.mp3")}));
    EXPECT_EQ(bytes(existing), QByteArray("precious bytes, not an MP3"));
    EXPECT_EQ(find<QLabel>("renamerCounter")->text(), QStringLiteral("3 of 3"));
    // Nothing is reported for a clash.
    EXPECT_EQ(platform.callsOf(QStringLiteral("message")).size(), 1u);
}

TEST_F(RenamerTest, EmptyValuesNameEveryFileDotMp3WithNumbersAfterTheFirst) {
    makeSong(QStringLiteral("a.mp3"), {"", "", false});
    makeSong(QStringLiteral("b.mp3"), {"", "", false});
    // Composer is empty in both files, so the first name is ".mp3" and the second clashes,
    // becoming "2.mp3".
    addTemplate(QString(), QStringLiteral("Composer"), QString());
    select({0, 1});
    rename();
    EXPECT_EQ(musicFiles(), (QStringList{QStringLiteral(".mp3"), QStringLiteral("2.mp3")}));
}

TEST_F(RenamerTest, AFileAlreadyCarryingItsNewNameKeepsIt) {
    // The only file already has the name that its template gives, so no number is added and no
    // clash is counted.
    makeSong(QStringLiteral("Waterloo.mp3"), {"ABBA", "Waterloo"});
    addTemplate(QString(), QStringLiteral("Title"), QString());
    select({0});
    rename();
    EXPECT_EQ(musicFiles(), QStringList{QStringLiteral("Waterloo.mp3")});
    EXPECT_EQ(selectionColumn(1), QStringList{QStringLiteral("Waterloo.mp3")});
}

TEST_F(RenamerTest, EmptyListAndNo) {
    addTemplate(QString(), QStringLiteral("Title"), QString());
    // An empty list: after "Yes" nothing is renamed and the browser page shows.
    rename();
    expectCautionAsked();
    EXPECT_EQ(page(), TForm1::FileBrowserPage);
    EXPECT_TRUE(find<QToolButton>("ToolButton13")->isChecked());
    EXPECT_EQ(find<QLabel>("renamerCounter")->text(), QStringLiteral("0 of 0"));

    // "No" leaves the files and the page as they are.
    makeSong(QStringLiteral("a.mp3"), {"ABBA", "Waterloo"});
    select({0});
    const QByteArray before = bytes(music(QStringLiteral("a.mp3")));
    rename(UiPlatform::Button::No);
    expectCautionAsked();
    EXPECT_EQ(musicFiles(), QStringList{QStringLiteral("a.mp3")});
    EXPECT_EQ(bytes(music(QStringLiteral("a.mp3"))), before);
    EXPECT_EQ(page(), TForm1::RenamerPage);
    EXPECT_EQ(selectionColumn(1), QStringList{QStringLiteral("a.mp3")});
    // No "events" call is recorded, so after No the batch loop never ran.
    EXPECT_TRUE(platform.callsOf(QStringLiteral("events")).empty());
}

TEST_F(RenamerTest, ProgressAndCounterMoveAfterEachFileWhileOtherCommandsWait) {
    for (const char *name : {"a.mp3", "b.mp3", "c.mp3"})
        makeSong(QString::fromLatin1(name), {"X", name});
    addTemplate(QStringLiteral("new "), QStringLiteral("Title"), QString());
    select({0, 1, 2});

    struct Seen {
        int progress;
        QString counter;
        bool batch;
        bool otherCommandRan;
    };
    std::vector<Seen> seen;
    // The hook runs once after each file. The command queued through runCommand must not run while
    // the batch is going, so ran stays false.
    platform.onProcessEvents = [&] {
        bool ran = false;
        form->runCommand([&] { ran = true; });
        seen.push_back({find<QProgressBar>("renamerProgress")->value(), find<QLabel>("renamerCounter")->text(),
                        form->batchRunning(), ran});
    };
    rename();
    platform.onProcessEvents = nullptr;
    ASSERT_EQ(seen.size(), 3u);
    // Progress is 100*k/3 rounded: 33.3 gives 33, 66.7 gives 67, and 100 stays 100.
    const int progress[] = {33, 67, 100};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].progress, progress[i]);
        EXPECT_EQ(seen[i].counter, QStringLiteral("%1 of 3").arg(i + 1));
        EXPECT_TRUE(seen[i].batch);
        EXPECT_FALSE(seen[i].otherCommandRan);
    }
    // One beep is expected for each of the three files.
    EXPECT_EQ(platform.callsOf(QStringLiteral("beep")).size(), 3u);
    EXPECT_FALSE(form->batchRunning());
    EXPECT_EQ(musicFiles(), (QStringList{QStringLiteral("new a.mp3.mp3"), QStringLiteral("new b.mp3.mp3"),
                                         QStringLiteral("new c.mp3.mp3")}));
}

TEST_F(RenamerTest, EightFilesRoundHalvesToEven) {
    for (int i = 0; i < 8; ++i)
        makeSong(QStringLiteral("%1.mp3").arg(i), {"X", "T" + std::to_string(i)});
    addTemplate(QString(), QStringLiteral("Title"), QString());
    select({0, 1, 2, 3, 4, 5, 6, 7});
    std::vector<int> seen;
    platform.onProcessEvents = [&] { seen.push_back(find<QProgressBar>("renamerProgress")->value()); };
    rename();
    platform.onProcessEvents = nullptr;
    // Halves round to even: 12.5 becomes 12, 37.5 becomes 38, 62.5 becomes 62 and 87.5 becomes 88.
    EXPECT_EQ(seen, (std::vector<int>{12, 25, 38, 50, 62, 75, 88, 100}));
}

TEST_F(RenamerTest, LongNamesAreCutAndNumberedNamesCutAgain) {
    // Ten files with one 300-character title: the first gets the cut name, rows
    // 2 to 9 one digit more (255, kept), row 10 two digits, cut again.
    const std::string title(300, 'x');
    for (int i = 0; i < 10; ++i)
        makeSong(QStringLiteral("%1.mp3").arg(QChar(QLatin1Char(char('a' + i)))), {"", title, false});
    addTemplate(QString(), QStringLiteral("Title"), QString());
    select({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    rename();
    const QStringList names = selectionColumn(1);
    ASSERT_EQ(names.size(), 10);
    // The cut name is 250 'x' plus ".mp3", 254 characters. One digit in front gives 255, which is
    // kept.
    const QString cut = QString(250, QLatin1Char('x')) + QStringLiteral(".mp3");
    EXPECT_EQ(names[0], cut);
    EXPECT_EQ(names[0].size(), 254);
    for (int i = 1; i < 9; ++i) {
        EXPECT_EQ(names[i], QString::number(i + 1) + cut);
        EXPECT_EQ(names[i].size(), 255);
    }
    // "10" in front of the cut name would make 256 characters, so 2 more 'x' are cut, leaving 248
    // and a total of 254.
    EXPECT_EQ(names[9], QStringLiteral("10") + QString(248, QLatin1Char('x')) + QStringLiteral(".mp3"));
    EXPECT_EQ(names[9].size(), 254);
    for (const QString &n : names)
        EXPECT_TRUE(QFile::exists(music(n))) << n.toStdString();
}

TEST_F(RenamerTest, AFailureStopsTheBatchAtThatFile) {
    struct Case {
        const char *what;
        std::function<void(RenamerTest &)> spoil; // spoils the second file's rename or read
    };
    // In the first case, folders hold both "Two.mp3" and the numbered "2Two.mp3", so b's rename
    // has no free name. In the second, b is deleted before its turn.
    const Case cases[] = {
        {"folders hold both names",
         [](RenamerTest &t) {
             QDir(t.musicDir.path()).mkdir(QStringLiteral("Two.mp3"));
             QDir(t.musicDir.path()).mkdir(QStringLiteral("2Two.mp3"));
         }},
        {"file gone before its turn", [](RenamerTest &t) { QFile::remove(t.music(QStringLiteral("b.mp3"))); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty music folder, an empty selection list and no templates,
        // since the previous case left files and folders behind.
        QDir(musicDir.path()).removeRecursively();
        QDir().mkpath(musicDir.path());
        clickNamed("removeAllButton");
        find<QTreeWidget>("templateList")->clear();
        makeSong(QStringLiteral("a.mp3"), {"X", "One"});
        makeSong(QStringLiteral("b.mp3"), {"X", "Two"});
        makeSong(QStringLiteral("c.mp3"), {"X", "Three"});
        addTemplate(QString(), QStringLiteral("Title"), QString());
        select({0, 1, 2});
        // The file is spoiled after select, so its row is already in the list when the batch
        // reaches it.
        c.spoil(*this);

        rename();
        const auto messages = platform.callsOf(QStringLiteral("message"));
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1].message.title, QStringLiteral("Tagvane v. 1.2"));
        EXPECT_EQ(messages[1].message.icon, UiPlatform::Icon::Error);
        // The error may name either the old name or the new one, depending on which step failed.
        EXPECT_TRUE(messages[1].message.text.contains(QStringLiteral("b.mp3")) ||
                    messages[1].message.text.contains(QStringLiteral("Two.mp3")))
            << messages[1].message.text.toStdString();
        // The file before stays renamed; the failing one and those after keep their names.
        EXPECT_EQ(selectionColumn(1),
                  (QStringList{QStringLiteral("One.mp3"), QStringLiteral("b.mp3"), QStringLiteral("c.mp3")}));
        EXPECT_TRUE(QFile::exists(music(QStringLiteral("One.mp3"))));
        EXPECT_TRUE(QFile::exists(music(QStringLiteral("c.mp3"))));
        EXPECT_FALSE(QFile::exists(music(QStringLiteral("Three.mp3"))));
        // Only the first file was counted: "1 of 3" and 33 percent.
        EXPECT_EQ(find<QLabel>("renamerCounter")->text(), QStringLiteral("1 of 3"));
        EXPECT_EQ(find<QProgressBar>("renamerProgress")->value(), 33);
        // Still on the renamer page; the file list was not re-read.
        EXPECT_EQ(page(), TForm1::RenamerPage);
        // The list still shows a.mp3 because a failure stops the batch before the list is read
        // again.
        EXPECT_TRUE(fileListNames().contains(QStringLiteral("a.mp3")));
        // batchRunning is false again after a failure, so other commands are no longer held back.
        EXPECT_FALSE(form->batchRunning());
    }
}

} // namespace
} // namespace tagvane::testing
