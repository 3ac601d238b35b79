// Opens one MP3 file in the editor window as a user does and presses
// "Write Tag", optionally after typing a new album. Used by
// scripts/conformance.sh on copies of real-world files.
//
//   tagvane_window_driver FILE.mp3 [--album TEXT]
//
// Prints "opened" and "written" as the steps succeed, the editor's count of
// kept frames, and every message box the window showed. Exit status: 0 when
// the file was written, 2 when the editor did not open, 3 when the write
// showed an error, 1 on wrong use.

#include "ui/tagprog1.h"
#include "ui/uiplatform.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

using tagvane::ScriptedPlatform;
using tagvane::TForm1;

void printMessages(const ScriptedPlatform &platform, size_t from) {
    const auto messages = platform.callsOf(QStringLiteral("message"));
    for (size_t i = from; i < messages.size(); ++i)
        std::printf("message: %s: %s\n", qPrintable(messages[i].message.title), qPrintable(messages[i].message.text));
}

// The window's widget of that object name; the driver's steps need them all.
template <class W = QWidget> W *named(const TForm1 &form, const char *name) {
    W *w = form.findChild<W *>(QString::fromLatin1(name));
    if (w == nullptr) {
        std::printf("error: the window has no %s\n", name);
        std::exit(1);
    }
    return w;
}

void clickRow(QTreeView *list, int row) {
    list->scrollTo(list->model()->index(row, 0));
    const QRect r = list->visualRect(list->model()->index(row, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

int run(const QString &file, const std::optional<QString> &album) {
    QTemporaryDir programDir;
    if (!programDir.isValid() || !QDir(programDir.path()).mkdir(QStringLiteral("Temp"))) {
        std::printf("error: no program folder\n");
        return 1;
    }
    ScriptedPlatform platform;
    TForm1 form(programDir.path(), platform);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::printf("error: window not shown\n");
        return 1;
    }

    // The file browser: its folder, the file picked, "Add to list".
    const QFileInfo info(file);
    form.showFolder(info.absolutePath());
    const int index = int(named<tagvane::FileListModel>(form, "fileModel")->names().indexOf(info.fileName()));
    if (index < 0) {
        std::printf("error: %s is not in the file list\n", qPrintable(info.fileName()));
        return 1;
    }
    named<QListView>(form, "fileList")
        ->selectionModel()
        ->select(named<tagvane::FileListModel>(form, "fileModel")->index(index), QItemSelectionModel::ClearAndSelect);
    QTest::mouseClick(named<QPushButton>(form, "addToListButton"), Qt::LeftButton);

    // The selection list's row, then the editor's tab.
    clickRow(named<QTreeView>(form, "selectionList"), 0);
    QTest::mouseClick(named<QPushButton>(form, "tabIdTag"), Qt::LeftButton);
    if (named<QStackedWidget>(form, "pageArea")->currentWidget() != named(form, "editorPage")) {
        std::printf("not opened\n");
        printMessages(platform, 0);
        return 2;
    }
    std::printf("opened\n");
    if (auto *kept = form.findChild<QLabel *>(QStringLiteral("keptFramesLabel")); kept && kept->isVisibleTo(&form))
        std::printf("kept: %s\n", qPrintable(kept->text()));
    const size_t seen = platform.callsOf(QStringLiteral("message")).size();
    printMessages(platform, 0);

    if (album) {
        named<QLineEdit>(form, "Edit3")->setFocus();
        named<QLineEdit>(form, "Edit3")->selectAll();
        QTest::keyClick(named<QLineEdit>(form, "Edit3"), Qt::Key_Delete);
        QTest::keyClicks(named<QLineEdit>(form, "Edit3"), *album);
    }
    QTest::mouseClick(named<QPushButton>(form, "writeTagButton"), Qt::LeftButton);
    const bool failed = platform.callsOf(QStringLiteral("message")).size() > seen;
    printMessages(platform, seen);
    if (failed || named<QStackedWidget>(form, "pageArea")->currentWidget() == named(form, "editorPage")) {
        std::printf("not written\n");
        return 3;
    }
    std::printf("written\n");
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    std::optional<QString> album;
    QString file;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--album") && i + 1 < args.size())
            album = args[++i];
        else if (file.isEmpty())
            file = args[i];
        else
            file.clear();
    }
    if (file.isEmpty()) {
        std::fprintf(stderr, "usage: tagvane_window_driver FILE.mp3 [--album TEXT]\n");
        return 1;
    }
    return run(QFileInfo(file).absoluteFilePath(), album);
}
