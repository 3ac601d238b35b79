// The file commands "Play File", "Kill Tag" and "Delete File", and the About page's buttons.

#include "files_fixture.h"

#include "id3v2/Idtag24.h"
#include "ui/aboutpage.h"

#include <QToolButton>

namespace tagvane::testing {
namespace {

// CommandsTest adds checks on the fake platform's recorded calls, and on the bytes that Kill Tag
// leaves behind, to the file fixture.
class CommandsTest : public FilesTest {
public:
    // Exactly one message must be recorded: the warning with a single OK button. Call this after
    // press, because press clears the record, so the count covers only that click.
    void expectSelectFileError() const {
        const auto messages = platform.callsOf(QStringLiteral("message"));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].message.title, QStringLiteral("Error"));
        EXPECT_EQ(messages[0].message.text, QStringLiteral("Please select file from selection list"));
        EXPECT_EQ(messages[0].message.icon, UiPlatform::Icon::Warning);
        EXPECT_EQ(messages[0].message.buttons, int(UiPlatform::Button::Ok));
    }

    // Only the first recorded message is checked, and more may follow it, such as the error shown
    // after a Yes. The question must default to No, so pressing Enter by mistake leaves the file
    // alone.
    void expectCaution(const QString &text) const {
        const auto messages = platform.callsOf(QStringLiteral("message"));
        ASSERT_GE(messages.size(), 1u);
        EXPECT_EQ(messages[0].message.title, QStringLiteral("Caution"));
        EXPECT_EQ(messages[0].message.text, text);
        EXPECT_EQ(messages[0].message.icon, UiPlatform::Icon::Question);
        EXPECT_EQ(messages[0].message.buttons, int(UiPlatform::Button::Yes) | int(UiPlatform::Button::No));
        EXPECT_EQ(messages[0].message.defaultButton, UiPlatform::Button::No);
    }

    // Clearing the record first lets each check see only this click's calls. The answers are
    // queued for the fake platform's questions in order; the default empty deque queues none.
    void press(QToolButton *button, std::deque<UiPlatform::Button> answers = {}) {
        platform.calls.clear();
        platform.messageAnswers = std::move(answers);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // A song whose ID3v2 tag holds a title of the given length and padding.
    void makeTagged(const QString &name, size_t titleLength) const {
        // The artist is always "Artist", so only titleLength changes the size of the tag that
        // makeSong writes.
        makeSong(name, {"Artist", std::string(titleLength, 't')});
    }

    // Bytes 6 to 9 of an ID3v2 header hold the tag size as a syncsafe integer of 7 bits per byte.
    // For example, the bytes 00 00 02 01 decode to 2*128+1 = 257. The size counts the bytes after
    // the 10-byte header.
    static uint32_t tagSize(const QByteArray &file) {
        return DecodeSyncsafe(uint8_t(file[6]), uint8_t(file[7]), uint8_t(file[8]), uint8_t(file[9]));
    }

    // The file as Kill Tag leaves it: same length, a 2.4 header of the old
    // size, zeros to the old tag's end, the rest unchanged.
    static void expectBlanked(const QByteArray &before, const QByteArray &after) {
        // Lengths are compared first because every later check cuts both arrays at the same
        // offsets.
        ASSERT_EQ(after.size(), before.size());
        const uint32_t size = tagSize(before);
        // The header must read "ID3", version 4, revision 0 and flags 0, whatever the old header
        // said.
        EXPECT_EQ(after.left(6), QByteArray("ID3\x04\x00\x00", 6));
        EXPECT_EQ(tagSize(after), size);
        // With a size of 4096, bytes 10 to 4105 must be zero, and bytes from 4106 onward must
        // equal the old file.
        EXPECT_EQ(after.mid(10, size), QByteArray(int(size), '\0'));
        EXPECT_EQ(after.mid(10 + size), before.mid(10 + size));
    }
};

// select adds row 0 to the selection list without selecting it in the view, so the commands run
// with no selected row.
TEST_F(CommandsTest, WithoutASelectedRowPlayAndDeleteAskForOneAndKillTagIsSilent) {
    makeTagged(QStringLiteral("a.mp3"), 10);
    const QByteArray before = bytes(music(QStringLiteral("a.mp3")));
    select({0});
    ASSERT_FALSE(form->selectionHasSelectedRow());

    // Pressing ToolButton9 (Play) shows the error and must not reach the shell; ToolButton11
    // (Delete) shows the same error.
    press(find<QToolButton>("ToolButton9"));
    expectSelectFileError();
    EXPECT_TRUE(platform.callsOf(QStringLiteral("shellOpen")).empty());
    press(find<QToolButton>("ToolButton11"));
    expectSelectFileError();
    // Kill Tag (ToolButton10) records no calls at all here, not even its question, and the file
    // and its row stay.
    press(find<QToolButton>("ToolButton10"));
    EXPECT_TRUE(platform.calls.empty());
    EXPECT_EQ(bytes(music(QStringLiteral("a.mp3"))), before);
    EXPECT_EQ(form->selectionCount(), 1);

    // A selected row but a current item outside the selection list.
    clickRow(find<QTreeView>("selectionList"), 0);
    // With form->current cleared, Kill Tag is given a Yes answer, yet the bytes and the row count
    // still stay as they were.
    form->current.clear();
    press(find<QToolButton>("ToolButton9"));
    expectSelectFileError();
    press(find<QToolButton>("ToolButton11"));
    expectSelectFileError();
    press(find<QToolButton>("ToolButton10"), {UiPlatform::Button::Yes});
    EXPECT_EQ(bytes(music(QStringLiteral("a.mp3"))), before);
    EXPECT_EQ(form->selectionCount(), 1);
}

// Two files are added and row 1 is clicked, so the target is "b c.mp3", with its space, passed
// whole. The working folder is the music folder with a trailing slash.
TEST_F(CommandsTest, PlayHandsTheFileToTheShellInItsOwnFolder) {
    makeTagged(QStringLiteral("a.mp3"), 10);
    makeTagged(QStringLiteral("b c.mp3"), 10);
    select({0, 1});
    clickRow(find<QTreeView>("selectionList"), 1);
    press(find<QToolButton>("ToolButton9"));
    const auto opens = platform.callsOf(QStringLiteral("shellOpen"));
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].target, music(QStringLiteral("b c.mp3")));
    EXPECT_EQ(opens[0].workingFolder, musicDir.path() + QLatin1Char('/'));
    EXPECT_TRUE(platform.callsOf(QStringLiteral("message")).empty());
}

TEST_F(CommandsTest, PlayWithoutAPlayerSaysSo) {
    makeTagged(QStringLiteral("a.mp3"), 10);
    select({0});
    clickRow(find<QTreeView>("selectionList"), 0);
    // With shellResult false, the fake shellOpen reports failure; the call is still recorded once
    // before the error message.
    platform.shellResult = false; // the desktop names no program for the type
    press(find<QToolButton>("ToolButton9"));
    EXPECT_EQ(platform.callsOf(QStringLiteral("shellOpen")).size(), 1u);
    const auto messages = platform.callsOf(QStringLiteral("message"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message.title, QStringLiteral("Error"));
    // Only the start of the text is fixed, the words and the full path, so any text after the path
    // is allowed.
    EXPECT_TRUE(messages[0].message.text.startsWith(QStringLiteral("No program is set up to play ") +
                                                    music(QStringLiteral("a.mp3"))))
        << messages[0].message.text.toStdString();
    EXPECT_EQ(messages[0].message.buttons, int(UiPlatform::Button::Ok));
}

TEST_F(CommandsTest, AboutButtonsOpenMailAndWebAddresses) {
    struct Case {
        QPushButton *button;
        QString target;
    };
    const QString mail = QStringLiteral("mailto:") + QLatin1String(AboutPage::authorMail);
    const Case cases[] = {
        {find<QPushButton>("registerButton"), mail + QStringLiteral("?subject=Registration")},
        {find<QPushButton>("reportBugButton"), mail + QStringLiteral("?subject=Bug Report")},
        {find<QPushButton>("checkVersionButton"), QStringLiteral("https://") + QLatin1String(AboutPage::authorWebPage)},
    };
    form->showPage(TForm1::AboutPage);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        // The record is cleared for each case so that the count of one shellOpen belongs to this
        // button alone.
        platform.calls.clear();
        QTest::mouseClick(c.button, Qt::LeftButton);
        const auto opens = platform.callsOf(QStringLiteral("shellOpen"));
        ASSERT_EQ(opens.size(), 1u);
        EXPECT_EQ(opens[0].target, c.target);
        EXPECT_TRUE(opens[0].workingFolder.isEmpty());
    }
    EXPECT_FALSE(QString::fromLatin1(AboutPage::authorWebPage).contains(QStringLiteral("://")));
}

TEST_F(CommandsTest, KillTagBlanksTheTagOnYesOnly) {
    // A 40-character title gives a tag of real size, so the blanked region is not empty.
    makeTagged(QStringLiteral("a.mp3"), 40);
    const QByteArray before = bytes(music(QStringLiteral("a.mp3")));
    ASSERT_TRUE(before.startsWith("ID3"));
    select({0});
    clickRow(find<QTreeView>("selectionList"), 0);

    // The No answer comes first and must leave every byte; only the second press, answered Yes,
    // blanks the tag.
    press(find<QToolButton>("ToolButton10"), {UiPlatform::Button::No});
    expectCaution(QStringLiteral("Do you realy want to kill tag from selected file?"));
    EXPECT_EQ(bytes(music(QStringLiteral("a.mp3"))), before);

    press(find<QToolButton>("ToolButton10"), {UiPlatform::Button::Yes});
    const QByteArray after = bytes(music(QStringLiteral("a.mp3")));
    expectBlanked(before, after);
    // Read again, the tag holds no frames; the ID3v1 block is untouched.
    ID3v24 check;
    check.FileName = music(QStringLiteral("a.mp3")).toStdString();
    // The re-read still finds an ID3v2 tag, because the header stays; it is the frames that are
    // gone, so Title and LeadPerformer come back empty.
    check.ReadTag(std::string(), false);
    EXPECT_TRUE(check.Id3v2present);
    EXPECT_EQ(check.Title, "");
    EXPECT_EQ(check.LeadPerformer, "");
    // makeSong writes an ID3v1 block by default, and its last 128 bytes must still start with
    // "TAG".
    EXPECT_EQ(after.mid(after.size() - 128, 3), QByteArray("TAG"));
    // The selection list is as it was.
    EXPECT_EQ(selectionColumn(1), QStringList{QStringLiteral("a.mp3")});
}

TEST_F(CommandsTest, KillTagLeavesAFileWithoutID3v2Alone) {
    // With empty artist and title, makeSong writes no ID3v2 tag, only the ID3v1 block.
    makeSong(QStringLiteral("plain.mp3"), {"", "", true});
    const QByteArray before = bytes(music(QStringLiteral("plain.mp3")));
    ASSERT_FALSE(before.startsWith("ID3"));
    select({0});
    clickRow(find<QTreeView>("selectionList"), 0);
    press(find<QToolButton>("ToolButton10"), {UiPlatform::Button::Yes});
    EXPECT_EQ(bytes(music(QStringLiteral("plain.mp3"))), before);
    // Even after Yes, the only message is the question, and the file is not touched.
    EXPECT_EQ(platform.callsOf(QStringLiteral("message")).size(), 1u); // only the question
}

TEST_F(CommandsTest, KillTagOnFileBAfterFileAWasShownBlanksExactlyB) {
    // Both orders: A's tag larger and smaller than B's (grown tags come in
    // steps of 4096 bytes).
    for (const size_t aTitle : {size_t{9000}, size_t{5}}) {
        SCOPED_TRACE(aTitle);
        clickNamed("removeAllButton");
        makeTagged(QStringLiteral("a.mp3"), aTitle);
        makeTagged(QStringLiteral("b.mp3"), 5000);
        const QByteArray aBefore = bytes(music(QStringLiteral("a.mp3")));
        const QByteArray bBefore = bytes(music(QStringLiteral("b.mp3")));
        // If the two sizes were equal, the test could not tell whose size Kill Tag used.
        ASSERT_NE(tagSize(aBefore), tagSize(bBefore));
        // The editor showed A: the tag component holds A's tag in full.
        form->tag24->FileName = music(QStringLiteral("a.mp3")).toStdString();
        form->tag24->ReadTag(form->pictureFolder().path().toStdString(), false);
        ASSERT_EQ(form->tag24->Title.size(), aTitle);

        select({0, 1});
        clickRow(find<QTreeView>("selectionList"), 1);
        press(find<QToolButton>("ToolButton10"), {UiPlatform::Button::Yes});
        EXPECT_EQ(bytes(music(QStringLiteral("a.mp3"))), aBefore);
        expectBlanked(bBefore, bytes(music(QStringLiteral("b.mp3"))));
        // The header read left the component's values as they were.
        EXPECT_EQ(form->tag24->Title.size(), aTitle);
        EXPECT_EQ(form->tag24->OldTagSize(), tagSize(bBefore));
    }
}

TEST_F(CommandsTest, BackOnTheMp3FileTabCommandsActOnTheFirstRow) {
    for (const char *n : {"a.mp3", "b.mp3", "c.mp3"})
        makeTagged(QString::fromLatin1(n), 20);
    const QByteArray cBefore = bytes(music(QStringLiteral("c.mp3")));
    const QByteArray aBefore = bytes(music(QStringLiteral("a.mp3")));
    select({0, 1, 2});
    clickRow(find<QTreeView>("selectionList"), 2);
    // The view still shows row 2 as selected, yet Play and Kill Tag both act on row 0, a.mp3, and
    // c.mp3 stays unchanged.
    form->showBrowsingSide(); // as the return to the "Mp3 File" tab does
    ASSERT_TRUE(find<QTreeView>("selectionList")->selectionModel()->isRowSelected(2, QModelIndex()));

    press(find<QToolButton>("ToolButton9"));
    ASSERT_EQ(platform.callsOf(QStringLiteral("shellOpen")).size(), 1u);
    EXPECT_EQ(platform.callsOf(QStringLiteral("shellOpen"))[0].target, music(QStringLiteral("a.mp3")));
    press(find<QToolButton>("ToolButton10"), {UiPlatform::Button::Yes});
    expectBlanked(aBefore, bytes(music(QStringLiteral("a.mp3"))));
    EXPECT_EQ(bytes(music(QStringLiteral("c.mp3"))), cBefore);
}

TEST_F(CommandsTest, DeleteFileErasesTheFileAndItsRow) {
    for (const char *n : {"1.mp3", "2.mp3", "3.mp3", "4.mp3", "5.mp3"})
        makeTagged(QString::fromLatin1(n), 5);
    select({0, 1, 2, 3, 4});
    // Row 2 is 3.mp3, so the middle of five rows is removed.
    clickRow(find<QTreeView>("selectionList"), 2);

    press(find<QToolButton>("ToolButton11"), {UiPlatform::Button::No});
    expectCaution(QStringLiteral("Do you realy want to delete this file from your hard disk?"));
    EXPECT_TRUE(QFile::exists(music(QStringLiteral("3.mp3"))));
    EXPECT_EQ(form->selectionCount(), 5);

    press(find<QToolButton>("ToolButton11"), {UiPlatform::Button::Yes});
    EXPECT_FALSE(QFile::exists(music(QStringLiteral("3.mp3"))));
    // Column 0 is numbered again as 1 to 4 with no gap, while column 1 keeps the names in order
    // without 3.mp3.
    EXPECT_EQ(selectionColumn(0),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    EXPECT_EQ(selectionColumn(1), (QStringList{QStringLiteral("1.mp3"), QStringLiteral("2.mp3"),
                                               QStringLiteral("4.mp3"), QStringLiteral("5.mp3")}));
    EXPECT_FALSE(fileListNames().contains(QStringLiteral("3.mp3")));
    EXPECT_EQ(fileListNames().size(), 4);
    // A successful delete adds no message beyond the question.
    EXPECT_EQ(platform.callsOf(QStringLiteral("message")).size(), 1u);
}

TEST_F(CommandsTest, DeleteFileThatCannotBeErasedKeepsItsRow) {
    struct Case {
        const char *what;
        std::function<void(const QString &)> spoil;
    };
    // Both cases spoil the path after the row is added, so the delete fails. In one the file is
    // gone; in the other, a non-empty folder has taken its name.
    const Case cases[] = {
        {"missing", [](const QString &p) { QFile::remove(p); }},
        {"a folder took its name",
         [](const QString &p) {
             QFile::remove(p);
             QDir().mkpath(p + QStringLiteral("/inside"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clickNamed("removeAllButton");
        // This removes the folder left by the previous case, so makeTagged can create x.mp3 as a
        // file again.
        QDir(music(QStringLiteral("x.mp3"))).removeRecursively();
        makeTagged(QStringLiteral("x.mp3"), 5);
        select({0});
        clickRow(find<QTreeView>("selectionList"), 0);
        c.spoil(music(QStringLiteral("x.mp3")));
        press(find<QToolButton>("ToolButton11"), {UiPlatform::Button::Yes});
        const auto messages = platform.callsOf(QStringLiteral("message"));
        // The second message is the error; it must name the full path, and the row must stay in
        // the list.
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1].message.title, QStringLiteral("Tagvane v. 1.2"));
        EXPECT_EQ(messages[1].message.icon, UiPlatform::Icon::Error);
        EXPECT_TRUE(messages[1].message.text.contains(music(QStringLiteral("x.mp3"))));
        EXPECT_EQ(selectionColumn(1), QStringList{QStringLiteral("x.mp3")});
    }
    // After the loop, the last case's folder and its "inside" entry are still on disk, so the
    // failed delete removed nothing.
    EXPECT_TRUE(QDir(music(QStringLiteral("x.mp3"))).exists(QStringLiteral("inside")));
}

} // namespace
} // namespace tagvane::testing
