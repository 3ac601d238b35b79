#pragma once

// A main window whose runs can be ended and started again on one program
// folder, so a test sees what the settings file carries from run to run.

#include "files_fixture.h"

#include "ui/addeditimage.h"
#include "ui/addlang.h"

#include <QTreeWidget>

#include <functional>

namespace tagvane::testing {

class SettingsTest : public FilesTest {
public:
    QString ini() const { return QDir(programDir.path()).filePath(QStringLiteral("tagvane.ini")); }
    QString temp(const QString &name = {}) const {
        return QDir(programDir.path()).filePath(QStringLiteral("Temp/") + name);
    }

    // Ends the run (the settings are written), lets the test change the files,
    // then starts a new one with both dialogs, as the program does.
    void restart(const std::function<void()> &between = {}) {
        form.reset();
        if (between)
            between();
        form = std::make_unique<TForm1>(programDir.path(), platform);
        form->Form2 = new TForm2(platform, form.get());
        form->Form3 = new TForm3(platform, form.get());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // The folders the three file dialogs start in now.
    QString importDialogFolder() {
        platform.calls.clear();
        platform.fileAnswers = {std::nullopt};
        form->Form2->importText();
        const auto c = platform.callsOf(QStringLiteral("openFile"));
        return c.empty() ? QStringLiteral("<none>") : c[0].file.initialFolder;
    }
    QString pictureDialogFolder() {
        platform.calls.clear();
        platform.fileAnswers = {std::nullopt};
        form->Form3->loadFile();
        const auto c = platform.callsOf(QStringLiteral("openPicture"));
        return c.empty() ? QStringLiteral("<none>") : c[0].file.initialFolder;
    }

    QStringList templates() const {
        QStringList out;
        for (int r = 0; r < find<QTreeWidget>("templateList")->topLevelItemCount(); ++r) {
            const auto *row = find<QTreeWidget>("templateList")->topLevelItem(r);
            out << row->text(0) + QLatin1Char('|') + row->text(1) + QLatin1Char('|') + row->text(2);
        }
        return out;
    }

    QStringList tempFiles() const {
        return QDir(temp()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }
};

} // namespace tagvane::testing
