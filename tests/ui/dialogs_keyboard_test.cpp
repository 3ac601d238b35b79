// The entry dialog and the picture dialog used from the keyboard alone: each
// showing starts in the first text field, Return confirms, Escape cancels.

#include "dialog_fixture.h"

#include "ui/addeditimage.h"
#include "ui/addlang.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tagvane;
using tagvane::testing::whenShown;
using Mode = TForm2::Mode;
using namespace std::string_literals;

namespace {

// Keys go where the keyboard would send them: to the focused widget.
QWidget *focused(QDialog &dialog) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QWidget *w = QApplication::focusWidget();
    EXPECT_NE(w, nullptr);
    return w != nullptr ? w : &dialog;
}

void typeAtFocus(QDialog &dialog, const char *text) {
    QTest::keyClicks(focused(dialog), QString::fromLatin1(text));
}

void keyAtFocus(QDialog &dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(focused(dialog), key, modifiers);
}

} // namespace

TEST(EntryDialogKeyboard, EachModeOpensInItsFirstTextField) {
    ScriptedPlatform platform;
    TForm2 dialog(platform);
    struct Case {
        Mode mode;
        bool startsInDescription; // else in the text box
    };
    const Case cases[] = {
        {Mode::AddLyric, true},    {Mode::AddComment, true}, {Mode::AddUserText, true}, {Mode::AddUserUrl, true},
        {Mode::AddTerms, false},   {Mode::EditLyric, true},  {Mode::EditComment, true}, {Mode::EditUserText, true},
        {Mode::EditUserUrl, true}, {Mode::EditTerms, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.mode));
        QWidget *expected = c.startsInDescription ? static_cast<QWidget *>(dialog.descriptionEdit())
                                                  : static_cast<QWidget *>(dialog.textEdit());
        QWidget *seen = nullptr;
        whenShown(dialog, [&] {
            seen = focused(dialog);
            // Leave through the button, so the next showing follows a click on it.
            QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        });
        dialog.execute(c.mode, {"d\0"s, "eng", "t"});
        EXPECT_EQ(seen, expected) << (seen ? seen->objectName().toStdString() : "none");
    }
}

TEST(EntryDialogKeyboard, TypingAfterAnAddGoesIntoTheNewEntry) {
    // The fault: the focus stayed on "Add", typing went nowhere and the first
    // Space pressed "Add" again, storing an empty comment.
    ScriptedPlatform platform;
    TForm2 dialog(platform);
    whenShown(dialog, [&] {
        typeAtFocus(dialog, "first");
        QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(dialog.execute(Mode::AddComment));

    std::optional<TForm2::Entry> second;
    whenShown(dialog, [&] {
        typeAtFocus(dialog, "x y");
        keyAtFocus(dialog, Qt::Key_Return);
    });
    second = dialog.execute(Mode::AddComment);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->description, "x y\0"s);
    EXPECT_EQ(second->text, "");
}

TEST(EntryDialogKeyboard, ReturnConfirmsEscapeCancels) {
    ScriptedPlatform platform;
    TForm2 dialog(platform);

    // Return in the description confirms with what was typed.
    whenShown(dialog, [&] {
        typeAtFocus(dialog, "About");
        keyAtFocus(dialog, Qt::Key_Tab); // the language list
        keyAtFocus(dialog, Qt::Key_Tab); // the text box
        typeAtFocus(dialog, "one");
        keyAtFocus(dialog, Qt::Key_Return); // a new line inside the text box
        typeAtFocus(dialog, "two");
        keyAtFocus(dialog, Qt::Key_Return, Qt::ControlModifier);
    });
    const auto stored = dialog.execute(Mode::AddLyric);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->description, "About\0"s);
    EXPECT_EQ(stored->text, "one\r\ntwo");

    whenShown(dialog, [&] {
        typeAtFocus(dialog, "no");
        keyAtFocus(dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.execute(Mode::AddUserUrl));

    // Return on a focused "Cancel" presses "Cancel", not the confirm button.
    whenShown(dialog, [&] {
        typeAtFocus(dialog, "no");
        dialog.cancelButton()->setFocus(Qt::TabFocusReason);
        keyAtFocus(dialog, Qt::Key_Return);
    });
    EXPECT_FALSE(dialog.execute(Mode::AddUserText));
}

TEST(PictureDialogKeyboard, OpensInTheDescriptionReturnConfirmsEscapeCancels) {
    ScriptedPlatform platform;
    TForm3 dialog(platform);

    std::optional<TForm3::Picture> stored;
    whenShown(dialog, [&] {
        EXPECT_EQ(focused(dialog), dialog.descriptionEdit());
        typeAtFocus(dialog, "Cover");
        keyAtFocus(dialog, Qt::Key_Return);
    });
    stored = dialog.executeAdd();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->description, "Cover\0"s);

    // After a click on a button the next showing still starts in the description.
    whenShown(dialog, [&] {
        QTest::mouseClick(dialog.zoomInButton(), Qt::LeftButton);
        EXPECT_EQ(focused(dialog), dialog.zoomInButton());
        keyAtFocus(dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.executeAdd());

    whenShown(dialog, [&] {
        EXPECT_EQ(focused(dialog), dialog.descriptionEdit());
        EXPECT_EQ(dialog.descriptionEdit()->text(), QStringLiteral("Back"));
        typeAtFocus(dialog, "!");
        keyAtFocus(dialog, Qt::Key_Enter, Qt::KeypadModifier);
    });
    stored = dialog.executeEdit({"Back\0"s, "Cover (back)", "image/png\0"s, ""});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->description, "Back!\0"s);
}
