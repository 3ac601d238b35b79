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
#include <optional>

namespace {

using tagvane::ScriptedPlatform;
using tagvane::TForm1;

void printMessages(const ScriptedPlatform &platform, size_t from) {
    const auto messages = platform.callsOf(QStringLiteral("message"));
    for (size_t i = from; i < messages.size(); ++i)
        std::printf("message: %s: %s\n", qPrintable(messages[i].message.title), qPrintable(messages[i].message.text));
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
    const int index = int(form.fileModel->names().indexOf(info.fileName()));
    if (index < 0) {
        std::printf("error: %s is not in the file list\n", qPrintable(info.fileName()));
        return 1;
    }
    form.fileList->selectionModel()->select(form.fileModel->index(index), QItemSelectionModel::ClearAndSelect);
    QTest::mouseClick(form.addToListButton, Qt::LeftButton);

    // The selection list's row, then the editor's tab.
    clickRow(form.selectionList, 0);
    QTest::mouseClick(form.tabIdTag, Qt::LeftButton);
    if (form.pageArea->currentWidget() != form.editorPage) {
        std::printf("not opened\n");
        printMessages(platform, 0);
        return 2;
    }
    std::printf("opened\n");
    if (form.keptFramesLabel != nullptr && form.keptFramesLabel->isVisibleTo(&form))
        std::printf("kept: %s\n", qPrintable(form.keptFramesLabel->text()));
    const size_t seen = platform.callsOf(QStringLiteral("message")).size();
    printMessages(platform, 0);

    if (album) {
        form.Edit3->setFocus();
        form.Edit3->selectAll();
        QTest::keyClick(form.Edit3, Qt::Key_Delete);
        QTest::keyClicks(form.Edit3, *album);
    }
    QTest::mouseClick(form.writeTagButton, Qt::LeftButton);
    const bool failed = platform.callsOf(QStringLiteral("message")).size() > seen;
    printMessages(platform, seen);
    if (failed || form.pageArea->currentWidget() == form.editorPage) {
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
