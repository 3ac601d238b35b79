// The date fields' check on leaving, and the entry lists' buttons.

#include "edit_fixture.h"
#include "support/framelist.h"

#include <QFile>
#include <QPlainTextEdit>

#include <map>

using namespace std::string_literals;

namespace tagvane::testing {
namespace {

// Only the record time is stored, so MaskEdit2 opens with its empty mask "__.__.____", the display
// that Escape brings back at the end of this test.
TEST_F(EditTest, DateFieldWithOnlyADayComplainsAndEscapeRestores) {
    writeMp3("a.mp3", [](ID3v24 &t) { t.RecordTime = "2003"; });
    openEditor({0});
    // Program-set text is not checked: passing through the field says nothing.
    find<QLineEdit>("MaskEdit1")->setFocus();
    // The check runs when focus leaves a date field; the tab reason makes the move look like a
    // keyboard step, and processEvents lets the focus change be handled before the message list is
    // read.
    find<QLineEdit>("Edit1")->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(platform.callsOf(QStringLiteral("message")).empty());

    // Home puts the cursor at the start of the mask, so the keys 1 and 7 fill only the day, which
    // leaves an incomplete date.
    find<QLineEdit>("MaskEdit2")->setFocus();
    QTest::keyClick(find<QLineEdit>("MaskEdit2"), Qt::Key_Home);
    QTest::keyClick(find<QLineEdit>("MaskEdit2"), Qt::Key_1);
    QTest::keyClick(find<QLineEdit>("MaskEdit2"), Qt::Key_7);
    find<QLineEdit>("Edit1")->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const auto *m = platform.lastMessage();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->message.text, QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
    // The rejection comes with exactly one beep along with its message.
    EXPECT_EQ(platform.callsOf(QStringLiteral("beep")).size(), 1u);
    // Focus is kept in the rejected field, so the Escape below is sent to it.
    EXPECT_TRUE(find<QLineEdit>("MaskEdit2")->hasFocus());
    QTest::keyClick(find<QLineEdit>("MaskEdit2"), Qt::Key_Escape);
    // Escape drops the typed day and gives the field back the empty mask it had before.
    EXPECT_EQ(find<QLineEdit>("MaskEdit2")->displayText(), QStringLiteral("__.__.____"));
}

// A hundred user texts fill the list to its limit, so Add warns and stores nothing.
TEST_F(EditTest, EntriesAddEditRemoveAndTheLimit) {
    const QString path = writeMp3("a.mp3", [](ID3v24 &t) {
        for (int i = 1; i <= 100; ++i)
            t.SetUserText("d" + std::to_string(i) + "\0"s, "v", i);
    });
    openEditor({0});
    ASSERT_EQ(find<QTreeWidget>("ListView7")->topLevelItemCount(), 100);
    clickNamed("userTextAddButton");
    const auto *w = platform.lastMessage();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->message.title, QStringLiteral("Warning!"));
    // The count stays at 100 after the refused add.
    EXPECT_EQ(form->tag24->UserTextList.Count, 100);

    // Edit with nothing chosen warns.
    clickNamed("commentsEditButton");
    EXPECT_EQ(platform.lastMessage()->message.text, QStringLiteral("You have not chosen any comment to edit!"));

    // whenShown is always set up before the click that shows the dialog, so each pass types a new
    // entry and confirms it.
    for (const char *text : {"one", "two"}) {
        whenShown(*dialog, [&] {
            dialog->descriptionEdit()->setText(QString::fromLatin1(text));
            // The text is typed with a bare newline and comes back stored with a CR LF pair.
            dialog->textEdit()->setPlainText(QStringLiteral("a\nb"));
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        });
        clickNamed("commentsAddButton");
    }
    ASSERT_EQ(form->tag24->CommentList.Count, 2);
    // Entries are indexed from 1, so the second comment added sits at index 2, with its
    // description ending in a NUL.
    EXPECT_EQ(form->tag24->CommentList.Description[2], "two\0"s);
    EXPECT_EQ(form->tag24->CommentList.Text[2], "a\r\nb");

    // Row 1 is the second comment, whose values the edit dialog must show.
    clickRow(find<QTreeWidget>("ListView4"), 1);
    whenShown(*dialog, [&] {
        EXPECT_EQ(dialog->descriptionEdit()->text(), QStringLiteral("two"));
        dialog->textEdit()->setPlainText(QStringLiteral("changed"));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    });
    clickNamed("commentsEditButton");
    EXPECT_EQ(form->tag24->CommentList.Text[2], "changed");

    // Removing row 0 drops "one"; the list is refilled and "two" is renumbered 1 in the first
    // column.
    clickRow(find<QTreeWidget>("ListView4"), 0);
    clickNamed("commentsRemoveButton");
    ASSERT_EQ(form->tag24->CommentList.Count, 1);
    ASSERT_EQ(find<QTreeWidget>("ListView4")->topLevelItemCount(), 1);
    EXPECT_EQ(find<QTreeWidget>("ListView4")->topLevelItem(0)->text(0), QStringLiteral("1"));
    EXPECT_EQ(find<QTreeWidget>("ListView4")->topLevelItem(0)->text(1), QStringLiteral("two"));
    // Nothing chosen after the refill: remove does nothing.
    clickNamed("commentsRemoveButton");
    EXPECT_EQ(form->tag24->CommentList.Count, 1);
}

// Which list each list view and its "Add" button edit, told by the frame kind
// the entry is written as.
TEST_F(EditTest, EachEntryListPageWritesItsOwnFrameKind) {
    // Each row pairs a list view with its Add button, the title the dialog must show and the frame
    // ID the entry is written as.
    struct Row {
        const char *list;
        const char *addButton;
        const char *dialogTitle;
        const char *frame;
    };
    const Row rows[] = {
        {"ListView3", "lyricsAddButton", "Add Lyric", "USLT"},
        {"ListView4", "commentsAddButton", "Add Comment", "COMM"},
        {"ListView7", "userTextAddButton", "Add User Defined Text", "TXXX"},
        {"ListView2", "userUrlAddButton", "Add User Defined URL", "WXXX"},
        {"ListView6", "termsAddButton", "Add Terms Of Use", "USER"},
    };
    const QString path = writeMp3("a.mp3", {});
    openEditor({0});
    for (const Row &r : rows) {
        whenShown(*dialog, [&] {
            EXPECT_EQ(dialog->windowTitle(), QString::fromLatin1(r.dialogTitle)) << r.list;
            // The description is filled only where the dialog shows it; a hidden field is left
            // alone.
            if (dialog->descriptionEdit()->isVisibleTo(dialog.get()))
                dialog->descriptionEdit()->setText(QStringLiteral("d"));
            dialog->textEdit()->setPlainText(QStringLiteral("text of ") + QString::fromLatin1(r.list));
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        });
        clickNamed(r.addButton);
        auto *list = find<QTreeWidget>(r.list);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->topLevelItemCount(), 1) << r.list;
    }
    // One write after all five adds puts every entry into the file.
    clickNamed("writeTagButton");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    std::map<std::string, std::string> written;
    // Frame contents are joined per ID, so each kind is one map key and later checks search all
    // frames of that kind.
    for (const auto &[id, content] : tagtest::framesOf(bytes.toStdString()))
        written[id] += content;
    // The file had no tag before, so exactly the five expected kinds must be written and no
    // others.
    EXPECT_EQ(written.size(), std::size(rows));
    for (const Row &r : rows) {
        ASSERT_EQ(written.count(r.frame), 1u) << r.frame;
        EXPECT_NE(written[r.frame].find("text of "s + r.list), std::string::npos) << r.frame;
    }
}

} // namespace
} // namespace tagvane::testing
