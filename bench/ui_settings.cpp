// The start and the end of a run with a settings file of 3,000 rename
// templates and 3,000 pictures left in the picture folder: the time from
// creating the window to its being shown with the settings applied, and the
// time its destruction takes (settings written, picture folder cleaned).

#include "ui/tagprog1.h"
#include "ui/uiplatform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int templateCount = 3000;
constexpr int pictureCount = 3000;

QByteArray settingsWithTemplates() {
    QByteArray text = "[Position]\nLeft=100\nTop=80\n[Path]\nOpenTextDir=/tmp/\n[Rename Template]\nNumberOfItems=" +
                      QByteArray::number(templateCount) + "\n";
    for (int i = 1; i <= templateCount; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += n + "Prefix=prefix " + n + "\n" + n + "Framename=Title\n" + n + "Suffix= - \n";
    }
    return text;
}

struct Program {
    QTemporaryDir folder;
    tagvane::ScriptedPlatform platform;

    Program() { QDir(folder.path()).mkdir(QStringLiteral("Temp")); }

    void writeSettings() const {
        QFile f(QDir(folder.path()).filePath(QStringLiteral("tagvane.ini")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(settingsWithTemplates());
    }

    void leavePictures() const {
        const QDir temp(QDir(folder.path()).filePath(QStringLiteral("Temp")));
        for (int i = 0; i < pictureCount; ++i) {
            QFile f(temp.filePath(QStringLiteral("picture%1.jpg").arg(i)));
            f.open(QIODevice::WriteOnly);
            f.write("\xFF\xD8\xFF\xE0 not much of a picture");
        }
    }

    std::unique_ptr<tagvane::TForm1> start() {
        auto form = std::make_unique<tagvane::TForm1>(folder.path(), platform);
        form->show(); // reads the settings
        QCoreApplication::processEvents();
        return form;
    }
};

void BM_StartWith3000Templates(benchmark::State &state) {
    Program program;
    for (auto _ : state) {
        state.PauseTiming();
        program.writeSettings();
        state.ResumeTiming();
        auto form = program.start();
        state.PauseTiming();
        if (form->findChild<QTreeWidget *>(QStringLiteral("templateList"))->topLevelItemCount() != templateCount)
            state.SkipWithError("not every template was read");
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartWith3000Templates)->Unit(benchmark::kMillisecond);

// Only the reading and applying of the settings, without building the window.
void BM_ReadSettingsWith3000Templates(benchmark::State &state) {
    Program program;
    program.writeSettings();
    auto form = program.start();
    for (auto _ : state)
        form->FormShow();
    if (form->findChild<QTreeWidget *>(QStringLiteral("templateList"))->topLevelItemCount() != templateCount)
        state.SkipWithError("not every template was read");
}
BENCHMARK(BM_ReadSettingsWith3000Templates)->Unit(benchmark::kMillisecond);

void BM_EndWith3000TemplatesAnd3000Pictures(benchmark::State &state) {
    Program program;
    for (auto _ : state) {
        state.PauseTiming();
        program.writeSettings();
        auto form = program.start();
        program.leavePictures();
        state.ResumeTiming();
        form.reset(); // writes the settings and cleans the picture folder
        state.PauseTiming();
        if (!QDir(QDir(program.folder.path()).filePath(QStringLiteral("Temp"))).isEmpty())
            state.SkipWithError("pictures were left");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EndWith3000TemplatesAnd3000Pictures)->Unit(benchmark::kMillisecond);

} // namespace
