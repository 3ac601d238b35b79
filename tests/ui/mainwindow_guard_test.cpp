// The command guard: errors end a command in the error box, never in Qt's event loop.

#include "mainwindow_fixture.h"

#include "platform/File.h"

#include <QPushButton>

#include <stdexcept>

namespace tagvane::testing {
namespace {

using GuardTest = MainWindowTest;

// Each case runs a failing command through runCommand and checks that exactly one message was
// recorded, with the program's title, the error icon and only an OK button. Clearing
// platform.calls first keeps earlier cases' messages out of the count.
TEST_F(GuardTest, ErrorsOfACommandShowInTheProgramsErrorBox) {
    const QString missing = QDir(musicDir.path()).filePath(QStringLiteral("gone/a.mp3"));
    struct Case {
        const char *what;
        std::function<void()> command;
        QString text; // empty: whatever the error says, not empty
    };
    // The first case opens a file in a folder "gone" that the test never creates, so the File
    // constructor fails on its own. That case and the thrown int need only some non-empty text.
    // The two exceptions that carry a text must show their what() string unchanged.
    const Case cases[] = {
        {"file error", [&] { File f(missing.toStdString(), File::Mode::Read); }, QString()},
        {"input/output error", [] { throw InOutError("Cannot open file \"x\": No such file"); },
         QStringLiteral("Cannot open file \"x\": No such file")},
        {"other standard exception", [] { throw std::out_of_range("position 101"); }, QStringLiteral("position 101")},
        {"anything else", [] { throw 42; }, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        platform.calls.clear();
        // after stays false only if the guard stopped the command at the throw and did not go on
        // to the line after c.command().
        bool after = false;
        form->runCommand([&] {
            c.command();
            after = true;
        });
        EXPECT_FALSE(after);
        const auto messages = platform.callsOf(QStringLiteral("message"));
        // ASSERT, not EXPECT, so that messages[0] below is never read from an empty list.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].message.title, QStringLiteral("Tagvane v. 1.2"));
        EXPECT_EQ(messages[0].message.icon, UiPlatform::Icon::Error);
        EXPECT_EQ(messages[0].message.buttons, int(UiPlatform::Button::Ok));
        if (c.text.isEmpty())
            EXPECT_FALSE(messages[0].message.text.isEmpty());
        else
            EXPECT_EQ(messages[0].message.text, c.text);
    }
    // The file error names the file.
    platform.calls.clear();
    // This runs again outside the loop because that loop's case checked only for non-empty text;
    // here the missing path itself must appear in the message.
    form->runCommand([&] { File f(missing.toStdString(), File::Mode::Read); });
    EXPECT_TRUE(platform.lastMessage()->message.text.contains(missing));
}

// A button added to the About page fails on every click while a BusyCursor is alive. The test
// checks that each click ran the command and showed an error, that the cursor depth unwound, and
// that other toolbar buttons still switch pages.
TEST_F(GuardTest, AFailingButtonLeavesTheWindowUsable) {
    auto *button = new QPushButton(QStringLiteral("Fail"), find("aboutPage"));
    button->setGeometry(0, 0, 60, 25);
    button->show();
    int runs = 0;
    form->command(button, [&] {
        ++runs;
        // The BusyCursor is created before the throw, so its destructor runs during unwinding;
        // busyDepth 0 afterwards shows the guard left no busy state behind.
        BusyCursor busy(form->platform());
        throw InOutError("Unable to write to x");
    });
    // Two clicks prove that the window still delivers clicks to the same button after its first
    // failure.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(platform.callsOf(QStringLiteral("message")).size(), 2u);
    EXPECT_EQ(platform.busyDepth, 0); // the busy cursor went with the error
    // Other commands still work.
    clickNamed("ToolButton8");
    EXPECT_EQ(find<QStackedWidget>("pageArea")->currentWidget(), find("renamerPage"));
}

// onProcessEvents fires whenever the batch yields through refreshform(). In each of the three
// yields it tries a button click, a direct click(), a nested runCommand and a tab switch, and all
// of them must be refused without any message.
TEST_F(GuardTest, WhileABatchRunsOtherCommandsAreRefused) {
    makeFiles({QStringLiteral("a.mp3")});
    form->showFolder(musicDir.path());
    addFiles({0});
    int inner = 0;
    int steps = 0;
    platform.onProcessEvents = [&] {
        // What the user might do between two files of the batch.
        clickNamed("removeAllButton");
        find<QPushButton>("removeAllButton")->click();
        form->runCommand([&] { ++inner; });
        clickTab(QStringLiteral("IdTag v. 2.4"));
    };
    form->runCommand([&] {
        TForm1::BatchScope batch(*form);
        EXPECT_TRUE(form->batchRunning());
        for (int i = 0; i < 3; ++i) {
            ++steps;
            form->refreshform();
        }
    });
    // The hook is cleared before the checks so that the commands below run without the interfering
    // clicks.
    platform.onProcessEvents = nullptr;
    EXPECT_EQ(steps, 3);
    // inner 0 means the nested runCommand body never ran; selectionCount 1 means both removeAll
    // attempts were refused, and the left tab staying Mp3FileTab means the tab switch was refused
    // too.
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(form->selectionCount(), 1);
    EXPECT_EQ(form->leftTab(), TForm1::Mp3FileTab);
    EXPECT_TRUE(platform.callsOf(QStringLiteral("message")).empty());
    EXPECT_FALSE(form->batchRunning());
    // Afterwards commands run again.
    form->runCommand([&] { ++inner; });
    // Once the BatchScope has ended, the same nested command and removeAll click take effect:
    // inner becomes 1 and the selection empties.
    EXPECT_EQ(inner, 1);
    clickNamed("removeAllButton");
    EXPECT_EQ(form->selectionCount(), 0);
}

} // namespace
} // namespace tagvane::testing
